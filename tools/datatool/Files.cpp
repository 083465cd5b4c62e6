/*
 * Moves whole files between disk and a string in binary mode, so newlines stay as they are; the
 * state of the stream after the transfer decides the result.
 */
#include "tools/datatool/Commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "datatool: cannot read %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        std::fprintf(stderr, "datatool: cannot read %s\n", path.c_str());
        return false;
    }
    return true;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(bytes.data(), std::streamsize(bytes.size()));
    // Closing flushes the buffer, so an error that appears only then, such as a full disk, is
    // still caught by the next test.
    if (out) out.close();
    if (!out) {
        std::fprintf(stderr, "datatool: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}
