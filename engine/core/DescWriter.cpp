/*
 * Builds desc text in memory, narrow through a string stream and wide through a plain string. A
 * nested block is written into a separate child writer between BeginBlock and EndBlock, and its
 * lines reach the parent only at EndBlock. Anything written to the parent in between would
 * therefore land before the block's contents.
 */
#include "engine/core/DescWriter.h"

#include "engine/core/StringUtils.h"

#include <iomanip>
#include <locale>

namespace {

// A new stream does not take over the writer's settings, so the locale is set again: digit
// grouping would put commas inside a number, and the reader splits lists at commas. String
// elements holding a comma or space are split there too.
template <class T>
std::string JoinList(const std::vector<T>& values) {
    if (values.empty()) return "{ }";
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "{ ";
    for (size_t i = 0; i < values.size(); ++i) out << (i ? ", " : "") << values[i];
    out << " }";
    return out.str();
}

}  // namespace

DescWriter::DescWriter() {
    // The classic locale keeps "." as the decimal point whatever the global locale is; with six
    // fixed decimals 0.5 is written as 0.500000.
    stream_.imbue(std::locale::classic());
    stream_ << std::fixed << std::setprecision(6);
}

void DescWriter::BeginBlock(DescWriter& parent, DescWriter& child, const std::string& tag) {
    const std::string indent(size_t(parent.indent_), ' ');
    parent.stream_ << indent << tag << '\n' << indent << "{\n";
    // Empties a child used before, so one writer can serve several blocks in turn. Its locale and
    // number format stay.
    child.stream_.str(std::string());
    child.stream_.clear();
    child.indent_ = parent.indent_ + 3;
}

void DescWriter::EndBlock(DescWriter& parent, DescWriter& child) {
    // The child's lines already carry their deeper indent, so they are appended unchanged; only
    // the closing brace needs the parent's.
    parent.stream_ << child.GetText() << std::string(size_t(parent.indent_), ' ') << "}\n";
}

void DescWriter::BeginLine(const std::string& key) {
    stream_ << std::string(size_t(indent_), ' ') << key << '=';
}

void DescWriter::WriteIntKey(const std::string& key, int value) {
    BeginLine(key);
    stream_ << value << '\n';
}

void DescWriter::WriteUnsignedKey(const std::string& key, uint64_t value) {
    BeginLine(key);
    stream_ << value << '\n';
}

void DescWriter::WriteBoolKey(const std::string& key, bool value) {
    BeginLine(key);
    stream_ << (value ? "1" : "0") << '\n';
}

void DescWriter::WriteFloatKey(const std::string& key, float value) {
    BeginLine(key);
    stream_ << value << '\n';
}

void DescWriter::WriteStringKey(const std::string& key, const std::string& value) {
    BeginLine(key);
    stream_ << value << '\n';
}

void DescWriter::WriteIntListKey(const std::string& key, const std::vector<int>& values) {
    BeginLine(key);
    WriteIntList(values);
    stream_ << '\n';
}

void DescWriter::WriteStringListKey(const std::string& key, const std::vector<std::string>& values) {
    BeginLine(key);
    WriteStringList(values);
    stream_ << '\n';
}

void DescWriter::WriteIntList(const std::vector<int>& values) {
    stream_ << JoinList(values);
}

void DescWriter::WriteStringList(const std::vector<std::string>& values) {
    stream_ << JoinList(values);
}

void WideDescWriter::BeginBlock(WideDescWriter& parent, WideDescWriter& child, const std::string& tag) {
    const std::u16string indent(size_t(parent.indent_), u' ');
    parent.text_ += indent + StringToWide(tag) + u"\n" + indent + u"{\n";
    child.text_.clear();
    child.indent_ = parent.indent_ + 3;
}

// The child keeps its text after this; the next BeginBlock clears it.
void WideDescWriter::EndBlock(WideDescWriter& parent, WideDescWriter& child) {
    parent.text_ += child.text_ + std::u16string(size_t(parent.indent_), u' ') + u"}\n";
}

void WideDescWriter::WriteLine(const std::string& key, const std::u16string& value) {
    text_ += std::u16string(size_t(indent_), u' ') + StringToWide(key) + u"=" + value + u"\n";
}

void WideDescWriter::WriteIntKey(const std::string& key, int value) {
    WriteLine(key, StringToWide(std::to_string(value)));
}

void WideDescWriter::WriteUnsignedKey(const std::string& key, uint64_t value) {
    WriteLine(key, StringToWide(std::to_string(value)));
}

void WideDescWriter::WriteStringKey(const std::string& key, const std::string& value) {
    WriteLine(key, StringToWide(value));
}

void WideDescWriter::WriteWideStringKey(const std::string& key, const std::u16string& value) {
    WriteLine(key, value);
}
