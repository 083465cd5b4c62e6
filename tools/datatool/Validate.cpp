// `datatool validate DATA_DIR`: checks a data folder the way the game will read it.

#include <dirent.h>

#include <cstdio>
#include <cstring>

#include "engine/core/FileSystem.h"
#include "engine/core/StringTable.h"
#include "engine/core/StringUtils.h"
#include "game/RequiredAssets.h"
#include "tools/datatool/Commands.h"
#include "tools/datatool/ContentRules.h"
#include "tools/datatool/ValidateContext.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

// Collects the names in one data folder, runs a fixed series of checks over them and turns the
// errors found into the exit status. An error does not end the run: it is added to the shared
// context and the next check goes on, so one run shows many problems at once. RunValidate drives
// everything, and the reading helpers record their own "missing" error, which lets a caller simply
// skip a file that fails. The order of calls matters, because the atlas, sprite and effects checks
// fill name sets that later checks search.
bool ValidateContext::Read(const std::string& name, bool scrambled, std::string& out) {
    std::string bytes;
    if (!Has(name) || !ReadWholeFile(DataDir + "/" + name, bytes)) {
        Fail(name, "missing");
        return false;
    }
    BytesToText(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out, scrambled);
    return true;
}

// When this returns false, Read has already recorded the error, so callers return or continue
// without adding another. The blanks must go in before Load, so that the parser sees the joined
// text.
bool ValidateContext::ReadDesc(const std::string& name, bool scrambled, DescFile& out, bool listFile) {
    std::string text;
    if (!Read(name, scrambled, text)) return false;
    if (listFile) ReplaceLineBreaksWithSpaces(text);
    out.Load(text);
    return true;
}

// Looks in Files only, so an atlas member does not satisfy it. The error is filed under the owner,
// which is where the reference has to be corrected. An empty name fails too, since no folder entry
// has one.
void ValidateContext::Require(const std::string& owner, const std::string& name, const std::string& what) {
    if (!Has(name)) Fail(owner, "needs the " + what + " \"" + name + "\", which the data folder lacks");
}

// Depends on AtlasMembers, so it gives the right answer only after the atlas files have been read.
// Before that, a texture held only by an atlas would be reported as lacking.
void ValidateContext::RequireTexture(const std::string& owner, const std::string& name) {
    if (!HasTexture(name)) Fail(owner, "needs the texture \"" + name + "\", which no image or atlas holds");
}

namespace {

// How the game reads each desc-format file: scrambled or plain.
bool ReadsScrambled(const std::string& name) {
    // Either test is enough: scene layouts are stored scrambled and are recognised by their own
    // function.
    return IsScrambledDataFile(name) || IsLayoutFile(name);
}

// Braces are counted by the reader; an unbalanced file silently loses its last records.
void CheckBraces(ValidateContext& context, const std::string& name, const DescFile& desc) {
    // Adds 1 for "{" and takes 1 for "}", so a balanced file ends at 0.
    int depth = 0;
    for (char c : desc.GetText()) {
        depth += c == '{' ? 1 : c == '}' ? -1 : 0;
        // Stopping below zero keeps the error visible: "}{" would add up to 0 at the end, but here
        // it stops at -1 and is reported.
        if (depth < 0) break;
    }
    if (depth != 0) context.Fail(name, "braces do not balance");
}

}  // namespace

void ValidateDescFiles(ValidateContext& context) {
    for (const std::string& name : context.Files) {
        std::string ext = GetFileExtension(name);
        // Other extensions, such as images, sounds and fonts, are not in the desc format and have
        // their own checks.
        if (ext != "desc" && ext != "lvl" && ext != "m" && ext != "preload" && ext != "sprites" &&
            ext != "atlas" && ext != "atlases" && ext != "ptc")
            continue;
        DescFile desc;
        if (!context.ReadDesc(name, ReadsScrambled(name), desc)) continue;
        // Load gives no result to test, so a file without a single pair or block is taken as
        // unreadable. Text descrambled when it should not be, or the reverse, typically ends up
        // here.
        if (desc.Pairs().empty() && desc.Blocks().empty())
            context.Fail(name, "holds nothing the game can read (is it scrambled as the game expects?)");
        CheckBraces(context, name, desc);
    }
}

// List files are read with line breaks turned into blanks: a comment would swallow the rest of the
// file, a "[" would start a section, and a second key needs the first value closed by braces.
void ValidateListFiles(ValidateContext& context) {
    for (const std::string& name : context.Files) {
        std::string ext = GetFileExtension(name);
        if (name != "fonts.desc" && name != "effects.desc" && ext != "preload" && name != "textures.atlases")
            continue;
        std::string text;
        // Read is used instead of ReadDesc because the key count below needs the line breaks that
        // ReadDesc would replace.
        if (!context.Read(name, ReadsScrambled(name), text)) continue;
        if (text.find("//") != std::string::npos) context.Fail(name, "a list file must hold no \"//\"");
        if (text.find('[') != std::string::npos) context.Fail(name, "a list file must hold no \"[\"");
        std::vector<std::string> lines;
        SplitLines(text, lines);
        int keys = 0;
        bool allBraced = true;
        // Counts the lines with "=" as keys. "A = x" followed by "B = {y}" gives two keys with one
        // unbraced, which fails, while "A = x" alone passes. The brace must stand on the same line
        // as the "=", because an empty value counts as unbraced.
        for (std::string line : lines) {
            size_t eq = line.find('=');
            if (eq == std::string::npos) continue;
            ++keys;
            std::string value = line.substr(eq + 1);
            TrimLeft(value);
            if (value.empty() || value[0] != '{') allBraced = false;
        }
        if (keys > 1 && !allBraced)
            context.Fail(name, "with more than one key every value must be in braces");
    }
}

void ValidateNames(ValidateContext& context) {
    // Both tests run for each name, so one name can give two errors. For a file the owner is the
    // file itself; atlas members and sprites have no file recorded here, so a general label stands
    // in.
    auto check = [&context](const std::string& owner, const std::string& name) {
        std::string found;
        if (HasBehaviourSubstring(name, found))
            context.Fail(owner, "the name \"" + name + "\" holds \"" + found +
                                    "\", which changes how the game treats it");
        if (ToLower(name) != name) context.Fail(owner, "the name \"" + name + "\" must be lower case");
    };
    // AtlasMembers and Sprites are filled by ValidateAtlasesAndSprites, so this check has to run
    // after it.
    for (const std::string& name : context.Files) check(name, name);
    for (const std::string& name : context.AtlasMembers) check("atlas member", name);
    for (const std::string& name : context.Sprites) check("sprite", name);
}

void ValidateStrings(ValidateContext& context) {
    for (const char* name :
         {"strings.txt", "achievements.txt", "tutorial.txt", "boosters.txt", "comics.txt", "credits.txt"}) {
        // These tables are read as raw bytes, not through Read, because the byte order mark and
        // the UTF-16 form are themselves being checked.
        std::string bytes;
        if (!context.Has(name) || !ReadWholeFile(context.DataDir + "/" + name, bytes)) {
            context.Fail(name, "missing");
            continue;
        }
        // The size test comes first so that a file of one byte is not indexed past its end. The
        // casts are needed where char is signed: the byte FF would then compare as -1 and never
        // equal 255.
        if (bytes.size() < 2 || uint8_t(bytes[0]) != 0xFF || uint8_t(bytes[1]) != 0xFE)
            context.Fail(name, "must be UTF-16LE starting with the mark FF FE");
        std::u16string wide;
        if (!BytesToWideText(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), wide, false))
            context.Fail(name, "is not UTF-16 text");
    }
    // Reads the file again after the loop, whose buffers are gone by now. If it is missing, the
    // loop has already said so and the caption error follows as well.
    std::string bytes;
    ReadWholeFile(context.DataDir + "/strings.txt", bytes);
    std::u16string wide;
    BytesToWideText(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), wide, false);
    std::vector<StringTableEntry> entries;
    ParseStringTable(wide, entries);
    bool caption = false;
    // One matching key is enough, and its position in the table does not matter.
    for (const auto& e : entries) caption = caption || e.first == "credits";
    if (!caption) context.Fail("strings.txt", "needs the key \"credits\" (the window caption)");
}

namespace {

// Gives the size in w and h, which are meaningful only when it returns true. The stb call reads
// the image header and does not decode the pixels, so checking a whole folder stays cheap.
bool ImageSize(ValidateContext& context, const std::string& name, int& w, int& h) {
    std::string bytes;
    if (!ReadWholeFile(context.DataDir + "/" + name, bytes)) return false;
    int channels = 0;
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()), &w, &h,
                               &channels)) {
        context.Fail(name, "is not a PNG or JPEG image");
        return false;
    }
    return true;
}

}  // namespace

// Image names end in ".png" or ".jpg"; backgrounds and splash images are square.
void ValidateImages(ValidateContext& context) {
    for (const std::string& name : context.Files) {
        std::string ext = GetFileExtension(name);
        if (ext != "png" && ext != "jpg") {
            // These image types get an error of their own; other extensions are not images and are
            // passed over.
            if (ext == "jpeg" || ext == "webp" || ext == "pvr" || ext == "bmp")
                context.Fail(name, "images must be \".png\" or \".jpg\"");
            continue;
        }
        int w = 0, h = 0;
        if (!ImageSize(context, name, w, h)) continue;
        // rfind with position 0 is a prefix test, so "back3.jpg" must be square, while
        // "feedback.png" is not affected.
        bool square =
            name.rfind("back", 0) == 0 || name.rfind("splash", 0) == 0 || name.rfind("titlescreen", 0) == 0;
        if (square && w != h) context.Fail(name, "backgrounds and splash images must be square");
    }
    // Asks for back0.jpg to back8.jpg. This list and the ones below use Require, so each name must
    // be a file of its own and cannot come from an atlas.
    for (int i = 0; i < 9; ++i)
        context.Require("game textures", "back" + std::to_string(i) + ".jpg", "background");
    for (const char* name : {"tilelocked.png", "lightning.png", "lightning2.png", "titlescreen.jpg",
                             "cursor.cur", "icon.png", "border_4.png", "border_4_hl.png", "border_8.png",
                             "border_8_hl.png", "border_16.png", "border_16_hl.png"})
        context.Require("game textures", name, "file");
    for (const char* name :
         {"avatar.png", "map_clouds.jpg", "button_ask_energy.png", "button_ask_energy_hl.png",
          "button_ask_energy_gray.png", "button_send_energy.png", "button_send_energy_hl.png",
          "button_send_energy_gray.png"})
        context.Require("common textures", name, "texture");
    // Each of the 17 ids, 0 to 16, needs a normal icon and a "_hl" one.
    for (int id = 0; id <= 16; ++id) {
        context.Require("booster icons", "booster" + std::to_string(id) + ".png", "icon");
        context.Require("booster icons", "booster" + std::to_string(id) + "_hl.png", "icon");
    }
    for (const char* action : {"0", "10", "11", "12", "13", "2", "3", "4", "5"}) {
        context.Require("action icons", std::string("ingame") + action + ".png", "icon");
        context.Require("action icons", std::string("ingame") + action + "_hl.png", "icon");
    }
}

void ValidateSounds(ValidateContext& context) {
    // Empty entries in the table are skipped, since Require would report an empty name as missing.
    for (const char* name : RequiredSoundFiles)
        if (*name) context.Require("sound table", name, "sound");
    for (const std::string& name : context.Files) {
        if (GetFileExtension(name) != "ogg") continue;
        std::string bytes;
        ReadWholeFile(context.DataDir + "/" + name, bytes);
        // An Ogg page starts with "OggS", and the Vorbis headers carry the word "vorbis", so an
        // Ogg file with another codec fails the second test. An empty or unreadable file fails the
        // first, as comparing from position 0 is valid on an empty string.
        if (bytes.compare(0, 4, "OggS") != 0 || bytes.find("vorbis") == std::string::npos)
            context.Fail(name, "is not an Ogg Vorbis file");
    }
    DescFile preload;
    if (!context.ReadDesc("sounds.preload", true, preload, true)) return;
    std::vector<std::string> names;
    if (!preload.GetStringList("PreloadedSounds", names))
        context.Fail("sounds.preload", "needs \"PreloadedSounds\"");
    for (const std::string& name : names) context.Require("sounds.preload", name, "sound");
}

void ValidateFonts(ValidateContext& context) {
    DescFile list;
    if (!context.ReadDesc("fonts.desc", true, list, true)) return;
    std::vector<std::string> fonts;
    list.GetStringList("Fonts", fonts);
    // Indices 0 to 5 need six entries, so a list of five is an error. The fonts that are listed
    // are still checked below.
    if (fonts.size() < 6)
        context.Fail("fonts.desc",
                     "the game uses fonts 0 to 5; the list has " + std::to_string(fonts.size()));
    for (const std::string& font : fonts) {
        std::string text;
        if (!context.Read(font, false, text)) continue;
        std::vector<std::string> lines;
        SplitLines(text, lines);
        int chars = 0;
        bool common = false;
        // Gathers three things from the lines: whether there is a "common" line, how many "char"
        // lines there are, and the image each "page" line names. A font with 89 "char" lines is
        // refused and one with 90 passes.
        for (const std::string& line : lines) {
            if (line.find("common ") != std::string::npos) common = true;
            if (line.find("char ") != std::string::npos && line.find("chars ") == std::string::npos) ++chars;
            if (line.find("page ") == std::string::npos) continue;
            std::string page;
            GetAttribute(line, "file=", page);
            // A page image must be a file in the folder; Require does not look in the atlases.
            context.Require(font, page, "page image");
        }
        if (!common || chars < 90) context.Fail(font, "is not a complete BMFont text file");
    }
}

int RunValidate(int argc, char** argv) {
    // argv[0] is the first of the two, so exactly one argument, the folder, is accepted.
    if (argc != 2) {
        std::fprintf(stderr, "usage: datatool validate DATA_DIR\n");
        return 1;
    }
    ValidateContext context;
    context.DataDir = argv[1];
    DIR* dir = opendir(context.DataDir.c_str());
    if (!dir) {
        std::fprintf(stderr, "%s: cannot open the data folder\n", context.DataDir.c_str());
        return 1;
    }
    // Skips "." and ".." along with other names that start with a dot. Files is a sorted set, so
    // the checks visit names in the same order whatever order readdir gives.
    while (dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.') context.Files.insert(entry->d_name);
    closedir(dir);
    ValidateDescFiles(context);
    ValidateListFiles(context);
    // Fills AtlasMembers, Sprites and SpriteTextures. It has to come before the checks of
    // obstacles, levels, layouts and names, which look there.
    ValidateAtlasesAndSprites(context);
    ValidateFonts(context);
    ValidateImages(context);
    ValidateSounds(context);
    // Fills Emitters, which the obstacle and level checks below search, so it must stay ahead of
    // them.
    ValidateEffects(context);
    ValidateObstacles(context);
    ValidateGameplay(context);
    ValidateLevels(context);
    ValidateAchievementReach(context);
    ValidateStrings(context);
    ValidateLayouts(context);
    ValidateSceneLayouts(context);
    ValidateDialogPlacement(context);
    ValidateMapFiles(context);
    ValidateRewards(context);
    ValidateComics(context);
    ValidateAutoTests(context);
    ValidateSceneTexts(context);
    ValidateCredits(context);
    ValidateNames(context);
    for (const std::string& error : context.Errors) std::fprintf(stderr, "%s\n", error.c_str());
    if (!context.Errors.empty())
        std::fprintf(stderr, "datatool validate: %zu errors\n", context.Errors.size());
    // The status is 0 only when no check recorded an error, so a script can stop on a failed run.
    return context.Errors.empty() ? 0 : 1;
}
