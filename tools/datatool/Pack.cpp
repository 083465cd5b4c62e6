// `datatool pack CONTENT_DIR DATA_DIR`: the content build.

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/FileSystem.h"
#include "engine/core/StringUtils.h"
#include "tools/datatool/Commands.h"
#include "tools/datatool/ContentImage.h"
#include "tools/datatool/ContentRules.h"
#include "tools/datatool/FontMaker.h"
#include "tools/datatool/PackSteps.h"

namespace {

// Returns the names of regular files, without their folder. Names that start with a dot are
// skipped, and stat follows symbolic links, so a link to a file counts as one. A folder that
// cannot be opened gives an empty list, not an error.
std::vector<std::string> ListFolder(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            struct stat info {};
            if (name[0] == '.' || stat((folder + "/" + name).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
                continue;
            names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());  // same order on every machine
    return names;
}

// Creates the path one component at a time: "a//b/" makes "a/" and then "a/b/". A leading slash is
// kept, so absolute paths stay absolute.
bool MakeFolders(const std::string& path) {
    std::string partial;
    std::istringstream in(path);
    std::string part;
    if (!path.empty() && path[0] == '/') partial = "/";
    while (std::getline(in, part, '/')) {
        if (part.empty()) continue;
        partial += part + "/";
        // The result is ignored because mkdir also fails for a folder that already exists; the
        // stat at the end decides.
        mkdir(partial.c_str(), 0755);
    }
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// UTF-8 text to UTF-16LE with the mark FF FE; carriage returns dropped so the tables read the same.
std::vector<uint8_t> ToUtf16File(const std::string& utf8) {
    std::u16string wide = Utf8ToWide(utf8);
    std::vector<uint8_t> bytes{0xFF, 0xFE};
    for (char16_t unit : wide) {
        if (unit == u'\r') continue;
        // Low byte first, so U+00E9 becomes E9 00. A character outside the 16-bit range passes
        // through as its two surrogate units.
        bytes.push_back(uint8_t(unit & 0xFF));
        bytes.push_back(uint8_t(unit >> 8));
    }
    return bytes;
}

}  // namespace

// Prints nothing on failure and leaves out unchanged, so the caller decides whether and how to
// report it.
bool ReadContentFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    // For an empty file this sets the fail state of text, but str() still gives an empty string
    // and the result is true.
    text << in.rdbuf();
    out = text.str();
    return true;
}

// Reports a missing manifest itself, so a caller can simply return on false.
bool ReadManifest(PackContext& context, const std::string& relativePath, DescFile& out) {
    std::string text;
    if (!ReadContentFile(context.ContentDir + "/" + relativePath, text)) {
        context.Fail(relativePath, "missing");
        return false;
    }
    out.Load(text);
    return true;
}

// The text is taken by value because scrambling changes it in place; the caller's string stays
// readable.
void WriteDataText(PackContext& context, const std::string& name, std::string text, bool scrambled) {
    if (scrambled) ScrambleText(text);
    if (!SaveText(text, context.DataDir + "/" + name)) context.Fail(name, "cannot write");
}

// Vars is a list of name=value pairs split at white space, so a value cannot contain a space. The
// pair W=10 puts 10 in place of ${W}. Pairs apply in order, so a later one also reaches
// placeholders that an earlier value brought in.
std::string ApplySvgVars(std::string svg, const std::string& vars) {
    std::istringstream in(vars);
    std::string pair;
    while (in >> pair) {
        size_t eq = pair.find('=');
        if (eq == std::string::npos) continue;
        // The split is at the first equals sign, so the value may contain more of them.
        ReplaceAll(svg, "${" + pair.substr(0, eq) + "}", pair.substr(eq + 1));
    }
    return svg;
}

std::string DescString(const DescFile& desc, const std::string& key, const std::string& fallback) {
    // Starts as the fallback, which remains the result unless the lookup writes a value. The two
    // functions below work the same way.
    std::string value = fallback;
    desc.GetString(key, value);
    return value;
}

int DescInt(const DescFile& desc, const std::string& key, int fallback) {
    int value = fallback;
    desc.GetInt(key, value);
    return value;
}

float DescFloat(const DescFile& desc, const std::string& key, float fallback) {
    float value = fallback;
    desc.GetFloat(key, value);
    return value;
}

// content/data: desc, level, map and preload files, copied and scrambled as the game reads them;
// content/layouts: scene layouts, always scrambled.
void PackDataFiles(PackContext& context) {
    // Both folders are written flat into the data folder, so a layout with the same name as a data
    // file replaces it.
    for (const char* folder : {"data", "layouts"}) {
        std::string from = context.ContentDir + "/" + folder;
        bool layouts = std::string(folder) == "layouts";
        for (const std::string& name : ListFolder(from)) {
            std::string text;
            if (!ReadContentFile(from + "/" + name, text)) {
                context.Fail(std::string(folder) + "/" + name, "unreadable");
                // Goes on with the next file, so one run can report several unreadable files.
                continue;
            }
            WriteDataText(context, name, text, layouts || IsScrambledDataFile(name));
        }
    }
}

// content/strings: UTF-8 sources of the string tables and credits, stored as UTF-16LE.
void PackStringTables(PackContext& context) {
    std::string from = context.ContentDir + "/strings";
    for (const std::string& name : ListFolder(from)) {
        std::string text;
        ReadContentFile(from + "/" + name, text);
        if (!SaveBytes(ToUtf16File(text), context.DataDir + "/" + name)) context.Fail(name, "cannot write");
    }
}

// content/fonts.desc: one "<Font>" per game font, in the order of the game's font numbers.
void PackFonts(PackContext& context) {
    DescFile manifest;
    if (!ReadManifest(context, "fonts.desc", manifest)) return;
    std::string defaultFile = DescString(manifest, "FontFile");
    std::string tag;
    DescFile block;
    std::vector<std::string> names;
    while (manifest.NextBlock(tag, block)) {
        // The tag is compared with its angle brackets; blocks with other tags are ignored.
        if (tag != "<Font>") continue;
        FontRequest request;
        request.Name = DescString(block, "Name");
        request.FontFile = DescString(block, "FontFile", defaultFile);
        request.PixelSize = DescInt(block, "Size", 32);
        request.Outline = DescInt(block, "Outline", 0);
        request.PageSize = DescInt(block, "PageSize", 512);
        std::vector<std::string> written;
        std::string error;
        if (!MakeBitmapFont(request, context.DataDir, written, error))
            context.Fail("fonts.desc", request.Name + ": " + error);
        // The name is listed even when the font failed, so the fonts after it keep their numbers.
        names.push_back(request.Name);
    }
    std::string list = "Fonts = {";
    for (size_t i = 0; i < names.size(); ++i) list += (i ? ", " : " ") + names[i];
    // The result reads like "Fonts = { a.fnt, b.fnt }". It has the same target name as a
    // fonts.desc in content/data, which it would replace because PackFonts runs after
    // PackDataFiles.
    WriteDataText(context, "fonts.desc", list + " }\n", true);
}

namespace {

// Two names give "{ a, b }", and an empty list gives "{ }".
std::string BraceList(const std::vector<std::string>& names) {
    std::string list = "{";
    for (size_t i = 0; i < names.size(); ++i) list += (i ? ", " : " ") + names[i];
    return list + " }";
}

}  // namespace

// The list files that name generated files: "textures.atlases" (plain) and "sprites.preload" (scrambled).
void PackGeneratedLists(PackContext& context) {
    // Writes what the context lists hold at this moment, so the call has to stay behind the steps
    // that add to them.
    WriteDataText(context, "textures.atlases", "TextureAtlases = " + BraceList(context.AtlasFiles) + "\n",
                  false);
    WriteDataText(context, "sprites.preload", "PreloadedSprites = " + BraceList(context.SpriteFiles) + "\n",
                  true);
}

int RunPack(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: datatool pack CONTENT_DIR DATA_DIR\n");
        return 1;
    }
    PackContext context;
    context.ContentDir = argv[1];
    context.DataDir = argv[2];
    // Comes before the steps because they write straight into this folder and do not create it.
    if (!MakeFolders(context.DataDir)) {
        std::fprintf(stderr, "%s: cannot create the data folder\n", context.DataDir.c_str());
        return 1;
    }
    // The steps return no status and all of them run, even after a failure. Problems gather in the
    // context, are printed together at the end, and a single one makes the exit status 1.
    PackDataFiles(context);
    PackStringTables(context);
    PackFonts(context);
    PackImages(context);
    PackAtlases(context);
    PackSounds(context);
    PackGeneratedLists(context);
    for (const std::string& error : context.Errors) std::fprintf(stderr, "%s\n", error.c_str());
    return context.Errors.empty() ? 0 : 1;
}
