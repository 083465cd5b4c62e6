#pragma once
// datatool: its commands (scramble, unscramble, dump, strings, pack, validate) and their shared file access.

#include <string>

// Each command gets its own argument list: argv[0] is the command name, argv[1..] its
// arguments. It returns the exit status (0 success, 1 error) and writes the reason for an
// error to standard error.
int RunScramble(int argc, char** argv);
int RunUnscramble(int argc, char** argv);
int RunDump(int argc, char** argv);
int RunStrings(int argc, char** argv);
int RunPack(int argc, char** argv);
int RunValidate(int argc, char** argv);

// Whole files as bytes; false (with the reason on standard error) when they cannot be read or written.
bool ReadWholeFile(const std::string& path, std::string& bytes);
bool WriteWholeFile(const std::string& path, const std::string& bytes);
