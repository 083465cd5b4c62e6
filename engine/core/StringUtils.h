#pragma once
// Engine core: text helpers for everyone above it, with ASCII rules for case and white space, never the
// locale.

#include <cstdint>
#include <string>
#include <vector>

// Text helpers shared by the whole game. Narrow strings hold data, keys and file names;
// wide strings (UTF-16) hold what the player sees. Case and white space follow ASCII rules.

// Space, tab, line feed, vertical tab, form feed and carriage return.
bool IsSpace(char c);
bool IsSpace(char16_t c);
char ToLower(char c);
std::string ToLower(const std::string& text);

// Byte to unit, sign-extended: only ASCII is meant to pass through.
std::u16string StringToWide(const std::string& text);
// Units of 0x80 and above become "?".
std::string WideToString(const std::u16string& text);
// Invalid input never fails: bad sequences and lone surrogates become U+FFFD.
std::u16string Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::u16string& text);

std::string& TrimLeft(std::string& text);
std::u16string& TrimLeft(std::u16string& text);
std::string& TrimRight(std::string& text);
std::u16string& TrimRight(std::u16string& text);
// Just past the last non-white character of [first, last), or first when all are white.
const char* FindTrimEnd(const char* first, const char* last);
const char16_t* FindTrimEnd(const char16_t* first, const char16_t* last);

// Pieces ending in a line feed, without it; text after the last line feed is dropped.
void SplitLines(const std::string& text, std::vector<std::string>& out);
void SplitLines(const std::u16string& text, std::vector<std::u16string>& out);
void ReplaceLineBreaksWithSpaces(std::string& text);
// Line feeds and the two characters backslash, "n" both break a line.
int CountLines(const std::u16string& text);
// Removes "//" and "/* */" comments from string-table text, keeping the line structure.
void StripComments(std::u16string& text);

std::string GetFileExtension(const std::string& name);
void SplitFileExtension(const std::string& path, std::string& name, std::string& extension);
std::string ToWebpFileName(const std::string& path);

// "mm:ss" below an hour, else "hh:mm:ss".
std::u16string FormatTime(int seconds);
// 9999, 10K, 2M.
std::u16string FormatShortNumber(int value);
void ReplaceAll(std::string& text, const std::string& pattern, const std::string& replacement);
std::string UrlEncode(const std::string& text);

// The leading-number rule of atoi (white space, sign, digits, stop at anything else, no digits
// give 0), clamped to the type's range instead of overflowing.
int ReadDecimalInt(const std::string& text);
int ReadDecimalInt(const std::u16string& text);
int64_t ReadDecimalInt64(const std::string& text);
int64_t ReadDecimalInt64(const std::u16string& text);
// atof in the classic locale: a full stop is the decimal point.
float ReadDecimalFloat(const std::string& text);
