/*
 * Classifies names against fixed lists. The scramble test ignores case and compares the extension
 * or the whole name, while the substring test respects case and matches anywhere in the name.
 */
#include "tools/datatool/ContentRules.h"

#include "engine/core/StringUtils.h"

bool IsScrambledDataFile(const std::string& fileName) {
    std::string name = ToLower(fileName);
    std::string ext = GetFileExtension(name);
    if (ext == "lvl" || ext == "m" || ext == "preload" || ext == "sprites") return true;
    for (const char* scrambled :
         {"levelpacks.desc", "fonts.desc", "effects.desc", "gameplay.desc", "obstacles.desc", "ar.desc",
          "comics.desc", "settings.txt", "statistics.txt", "sessions.txt", "scores.txt"})
        if (name == scrambled) return true;
    return false;
}

bool HasBehaviourSubstring(const std::string& name, std::string& found) {
    for (const char* special : {"res_", "fol_", "ls_", "common_", "resources_"})
        if (name.find(special) != std::string::npos) {
            // The order of the list decides, not the position in the name: "common_res_1" reports
            // "res_".
            found = special;
            return true;
        }
    return false;
}
