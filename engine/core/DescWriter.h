#pragma once
// Engine core: the writer side of the desc format, for saves and the tools; narrow and UTF-16 text.

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

// Writes desc text: one "key=value" line each, no escaping, three more spaces of indent per
// block level, line feeds only. A value must not hold a line break, "//", a leading brace or
// surrounding white space if it is to read back unchanged.
class DescWriter {
public:
    DescWriter();
    std::string GetText() const { return stream_.str(); }

    // Writes the tag and "{" lines to parent and makes child an empty writer one level deeper.
    static void BeginBlock(DescWriter& parent, DescWriter& child, const std::string& tag);
    // Appends child's text and the closing "}" line to parent.
    static void EndBlock(DescWriter& parent, DescWriter& child);

    void WriteIntKey(const std::string& key, int value);
    void WriteUnsignedKey(const std::string& key, uint64_t value);
    void WriteBoolKey(const std::string& key, bool value);
    void WriteFloatKey(const std::string& key, float value);
    void WriteStringKey(const std::string& key, const std::string& value);
    void WriteIntListKey(const std::string& key, const std::vector<int>& values);
    void WriteStringListKey(const std::string& key, const std::vector<std::string>& values);
    // The value part only: "{ }" or "{ 1, 2, 3 }".
    void WriteIntList(const std::vector<int>& values);
    void WriteStringList(const std::vector<std::string>& values);

private:
    void BeginLine(const std::string& key);

    std::ostringstream stream_;
    int indent_ = 0;
};

// The same over UTF-16 text; keys and tags are given narrow and widened.
class WideDescWriter {
public:
    const std::u16string& GetText() const { return text_; }

    static void BeginBlock(WideDescWriter& parent, WideDescWriter& child, const std::string& tag);
    static void EndBlock(WideDescWriter& parent, WideDescWriter& child);

    void WriteIntKey(const std::string& key, int value);
    void WriteUnsignedKey(const std::string& key, uint64_t value);
    void WriteStringKey(const std::string& key, const std::string& value);
    void WriteWideStringKey(const std::string& key, const std::u16string& value);

private:
    void WriteLine(const std::string& key, const std::u16string& value);

    std::u16string text_;
    int indent_ = 0;
};
