#include "engine/core/FileSystem.h"
#include "tools/datatool/Commands.h"

#include <cstdio>
#include <cstring>

namespace {

// UTF-16 units of the file: little-endian after an optional mark FF FE, byte-swapped after FE FF.
bool ReadUnits(const std::string& bytes, std::u16string& units) {
    if (bytes.size() % 2 != 0) return false;
    units.clear();
    for (size_t i = 0; i < bytes.size(); i += 2)
        units.push_back(char16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8)));
    if (!units.empty() && units[0] == 0xFFFE) {
        for (char16_t& unit : units) unit = char16_t((unit >> 8) | (unit << 8));
    }
    if (!units.empty() && units[0] == 0xFEFF) units.erase(0, 1);
    return true;
}

// As the game writes UTF-16 saves: the mark FF FE in clear, then the units little-endian.
std::string WriteUnits(const std::u16string& units) {
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : units) {
        bytes.push_back(char(unit & 0xFF));
        bytes.push_back(char(unit >> 8));
    }
    return bytes;
}

// The scrambler is its own inverse, so both commands are this one.
int ScrambleFile(int argc, char** argv) {
    bool wide = argc == 4 && std::strcmp(argv[1], "--wide") == 0;
    if (argc != (wide ? 4 : 3)) {
        std::fprintf(stderr, "usage: datatool %s [--wide] IN OUT\n", argv[0]);
        return 1;
    }
    const char* in = argv[wide ? 2 : 1];
    const char* out = argv[wide ? 3 : 2];
    std::string bytes;
    if (!ReadWholeFile(in, bytes)) return 1;
    if (!wide) {
        ScrambleText(bytes);
        return WriteWholeFile(out, bytes) ? 0 : 1;
    }
    std::u16string units;
    if (!ReadUnits(bytes, units)) {
        std::fprintf(stderr, "datatool: %s is not UTF-16 text (odd byte count)\n", in);
        return 1;
    }
    ScrambleText(units);
    return WriteWholeFile(out, WriteUnits(units)) ? 0 : 1;
}

}  // namespace

int RunScramble(int argc, char** argv) {
    return ScrambleFile(argc, argv);
}
int RunUnscramble(int argc, char** argv) {
    return ScrambleFile(argc, argv);
}
