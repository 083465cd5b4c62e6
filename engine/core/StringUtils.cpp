/*
 * Stateless text helpers: trimming, line splitting, conversion between narrow, UTF-8 and UTF-16
 * text, formatting for display, and number reading. Character tests cover ASCII alone and ignore
 * the locale, so results are the same on every machine. Narrow and UTF-16 overloads forward to
 * shared templates, which keeps both forms in step. Bad input is not reported: conversions
 * substitute a character or return empty text, and the number readers clamp or return 0.
 */
#include "engine/core/StringUtils.h"

#include <utf8.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

bool IsSpace(char c) {
    // The range from tab to CR also takes in line feed, vertical tab and form feed.
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

char ToLower(char c) {
    // Bytes outside A to Z pass unchanged, so UTF-8 sequences survive.
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

std::string ToLower(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = ToLower(c);
    return out;
}

std::u16string StringToWide(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    // Widens byte by byte with sign extension and decodes nothing: 0x41 becomes 0x0041, but 0xE9
    // becomes 0xFFE9. Use Utf8ToWide for UTF-8 text.
    for (char c : text) out.push_back(char16_t(int16_t(static_cast<signed char>(c))));
    return out;
}

std::string WideToString(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text) out.push_back(c < 0x80 ? char(c) : '?');
    return out;
}

std::u16string Utf8ToWide(const std::string& text) {
    std::u16string out;
    try {
        std::string valid;
        // Malformed sequences become U+FFFD first, because utf8to16 throws on them.
        utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
        utf8::utf8to16(valid.begin(), valid.end(), std::back_inserter(out));
    } catch (...) {
        // A throw part way may leave half a text in out; the caller gets an empty one instead.
        out.clear();
    }
    return out;
}

namespace {

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Pairs kept, lone surrogates replaced, so the conversion below has nothing to reject.
std::u16string ReplaceLoneSurrogates(const std::u16string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            out.push_back(c);
            // The low half is consumed here too, or the next pass would take it for a lone
            // surrogate.
            out.push_back(text[++i]);
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            out.push_back(0xFFFD);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

std::string WideToUtf8(const std::u16string& text) {
    std::string out;
    try {
        std::u16string valid = ReplaceLoneSurrogates(text);
        utf8::utf16to8(valid.begin(), valid.end(), std::back_inserter(out));
    } catch (...) {
        out.clear();
    }
    return out;
}

namespace {

template <class Str>
Str& TrimLeftT(Str& text) {
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    text.erase(0, i);
    return text;
}

template <class Str>
Str& TrimRightT(Str& text) {
    size_t n = text.size();
    while (n > 0 && IsSpace(text[n - 1])) --n;
    text.erase(n);
    return text;
}

// Trims without changing the text: returns the new end, which equals first when all is space.
template <class Ch>
const Ch* FindTrimEndT(const Ch* first, const Ch* last) {
    while (last != first && IsSpace(last[-1])) --last;
    return last;
}

template <class Str>
void SplitLinesT(const Str& text, std::vector<Str>& out) {
    using Ch = typename Str::value_type;
    out.clear();
    Str clean = text;
    // One CR LF anywhere removes every CR, lone ones included; without one, CRs stay in the lines.
    if (clean.find(Str{Ch('\r'), Ch('\n')}) != Str::npos) {
        size_t w = 0;
        for (Ch c : clean)
            if (c != Ch('\r')) clean[w++] = c;
        clean.resize(w);
    }
    size_t start = 0;
    for (size_t end = clean.find(Ch('\n')); end != Str::npos; end = clean.find(Ch('\n'), start)) {
        out.push_back(clean.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace

std::string& TrimLeft(std::string& text) {
    return TrimLeftT(text);
}
std::u16string& TrimLeft(std::u16string& text) {
    return TrimLeftT(text);
}
std::string& TrimRight(std::string& text) {
    return TrimRightT(text);
}
std::u16string& TrimRight(std::u16string& text) {
    return TrimRightT(text);
}
const char* FindTrimEnd(const char* first, const char* last) {
    return FindTrimEndT(first, last);
}
const char16_t* FindTrimEnd(const char16_t* first, const char16_t* last) {
    return FindTrimEndT(first, last);
}

void SplitLines(const std::string& text, std::vector<std::string>& out) {
    SplitLinesT(text, out);
}
void SplitLines(const std::u16string& text, std::vector<std::u16string>& out) {
    SplitLinesT(text, out);
}

// Length is kept, so a CR LF turns into two spaces.
void ReplaceLineBreaksWithSpaces(std::string& text) {
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
}

// Counts real line feeds and also the two characters "\" and "n" as written in text files; empty
// text is one line.
int CountLines(const std::u16string& text) {
    int lines = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n') {
            ++lines;
        } else if (text[i] == u'\\' && i + 1 < text.size() && text[i + 1] == u'n') {
            ++lines;
            ++i;
        }
    }
    return lines;
}

namespace {

void RemoveCarriageReturnsIfCrLf(std::u16string& text) {
    // A text with lone CRs only is left alone, since CR may be its line break.
    if (text.find(u"\r\n") == std::u16string::npos) return;
    size_t w = 0;
    for (char16_t c : text)
        if (c != u'\r') text[w++] = c;
    text.resize(w);
}

}  // namespace

// One pass, the kept text written over the text itself: "//" cuts to the end of its line (the
// line break stays), "/*" to just after the next "*/" on any later line, or to the end of the
// text when none follows. What a block comment leaves joins its line, whose comments are then
// cut the same way; a cut never makes a new comment mark, since a "/" just before one would
// itself have begun a line comment.
void StripComments(std::u16string& text) {
    RemoveCarriageReturnsIfCrLf(text);
    const char16_t separator = text.find(u'\n') != std::u16string::npos ? u'\n' : u'\r';
    const size_t size = text.size();
    size_t write = 0;
    size_t read = 0;
    while (read < size) {
        char16_t c = text[read];
        char16_t next = read + 1 < size ? text[read + 1] : u'\0';
        // Quotes and values give no protection: a "//" inside a value cuts the rest of that line
        // as well.
        if (c == u'/' && next == u'/') {
            size_t end = text.find(separator, read + 2);
            read = end == std::u16string::npos ? size : end;
        } else if (c == u'/' && next == u'*') {
            size_t close = text.find(u"*/", read + 2);
            read = close == std::u16string::npos ? size : close + 2;
        } else {
            // write never passes read, so the searches above still see the unread text unaltered.
            text[write++] = c;
            ++read;
        }
    }
    text.resize(write);
}

std::string GetFileExtension(const std::string& name) {
    size_t dot = name.rfind('.');
    if (dot == std::string::npos) return std::string();
    return ToLower(name.substr(dot + 1));
}

// The name keeps its case while the extension is lower-cased: "Art/Hero.PNG" gives "Art/Hero" and
// "png".
void SplitFileExtension(const std::string& path, std::string& name, std::string& extension) {
    size_t dot = path.rfind('.');
    if (dot == std::string::npos) {
        name = path;
        extension.clear();
        return;
    }
    name = path.substr(0, dot);
    extension = ToLower(path.substr(dot + 1));
}

// A name without a dot just gains the ending: "Hero" and "Hero.png" both give "Hero.webp".
std::string ToWebpFileName(const std::string& path) {
    std::string name, extension;
    SplitFileExtension(path, name, extension);
    return name + ".webp";
}

// Hours appear from 3600 on: 75 gives "01:15" and 3661 gives "01:01:01".
std::u16string FormatTime(int seconds) {
    char buffer[32];
    if (seconds < 3600) {
        std::snprintf(buffer, sizeof buffer, "%02d:%02d", seconds / 60 % 60, seconds % 60);
    } else {
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
    }
    return StringToWide(buffer);
}

// Division cuts rather than rounds: 9999 stays whole, 12999 gives "12K" and 1999999 gives "1M".
// Negative numbers are written in full.
std::u16string FormatShortNumber(int value) {
    if (value <= 9999) return StringToWide(std::to_string(value));
    if (value <= 999999) return StringToWide(std::to_string(value / 1000) + "K");
    return StringToWide(std::to_string(value / 1000000) + "M");
}

void ReplaceAll(std::string& text, const std::string& pattern, const std::string& replacement) {
    // An empty pattern matches at every position, so the loop might never end.
    if (pattern.empty()) return;
    // The search resumes after the inserted text, so replacing "a" with "aa" ends and does not
    // replace its own output.
    for (size_t pos = text.find(pattern); pos != std::string::npos;
         pos = text.find(pattern, pos + replacement.size())) {
        text.replace(pos, pattern.size(), replacement);
    }
}

// Works on bytes, so a UTF-8 character becomes several escapes; a space gives "%20" and "/" gives
// "%2f".
std::string UrlEncode(const std::string& text) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (char ch : text) {
        // Unsigned, so that bytes from 0x80 up do not give negative indexes into hex.
        unsigned char c = static_cast<unsigned char>(ch);
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~';
        if (plain) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

namespace {

// Skips spaces, takes one optional sign and stops at the first non-digit: "12abc" reads 12, and
// text without digits reads 0. Results are clamped to low and high.
template <class Str>
int64_t ReadLeadingNumber(const Str& text, int64_t low, int64_t high) {
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;  // kept negative while reading, so the low end fits
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        int digit = int(text[i] - '0');
        // Tests for overflow before multiplying. For int with value -214748364, digit 8 gives a
        // limit of -214748364 and the step lands exactly on low; digit 9 gives -214748363, so
        // value is held at low. Further digits keep it there.
        if (value < (low + digit) / 10) {
            value = low;
        } else {
            value = value * 10 - digit;
        }
    }
    // Low has no positive counterpart, so it is caught before negating: "2147483648" reads as
    // 2147483647.
    if (!negative) return value < -high ? high : -value;
    return value;
}

}  // namespace

// The limits passed are those of int, so the cast loses nothing.
int ReadDecimalInt(const std::string& text) {
    return int(ReadLeadingNumber(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
int ReadDecimalInt(const std::u16string& text) {
    return int(ReadLeadingNumber(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
int64_t ReadDecimalInt64(const std::string& text) {
    return ReadLeadingNumber(text, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
}
int64_t ReadDecimalInt64(const std::u16string& text) {
    return ReadLeadingNumber(text, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
}

float ReadDecimalFloat(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    // from_chars accepts a leading minus but no plus, so the plus is skipped here.
    if (i < text.size() && text[i] == '+') ++i;
    double value = 0.0;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    // Ignores the locale, so the decimal mark is always a point; text after the number is ignored,
    // and "1.5e2x" reads 150.
    auto result = std::from_chars(first, last, value, std::chars_format::general);
    // Out of range, infinite or not a number reads as 0, so no caller converts a wild value.
    if (result.ec != std::errc() || !(std::fabs(value) <= std::numeric_limits<float>::max())) return 0.0f;
    return float(value);
}
