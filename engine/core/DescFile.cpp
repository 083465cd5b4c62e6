/*
 * Parses desc text in one forward pass and answers typed lookups on the result. DescFile and
 * WideDescFile each copy the text into text_, and one DescParser template walks that copy line by
 * line, handing what it finds to a sink that writes straight into the owner's vectors. Comments on
 * the lines it reads are cut from the copy, so GetText can differ from the text that was loaded.
 * Block bodies stay raw until NextBlock loads one into another file object. Values stay text until
 * a getter or a free Parse function converts them.
 */
#include "engine/core/DescFile.h"

#include "engine/core/StringUtils.h"

#include <algorithm>

namespace {

// A single CR LF pair makes every CR go, lone ones included. Text that has only lone CRs keeps
// them, because Run then uses them as line breaks.
template <class Str>
void RemoveCarriageReturnsIfCrLf(Str& text) {
    using Ch = typename Str::value_type;
    if (text.find(Str{Ch('\r'), Ch('\n')}) == Str::npos) return;
    text.erase(std::remove(text.begin(), text.end(), Ch('\r')), text.end());
}

template <class Str>
Str TrimBoth(Str value) {
    TrimRight(value);
    TrimLeft(value);
    return value;
}

// One parse over narrow or wide text; the sink decides how keys and values are stored.
template <class Str, class Sink>
class DescParser {
    using Ch = typename Str::value_type;
    static constexpr size_t npos = Str::npos;

public:
    // Both references are kept, so the text and the sink must outlive the parser, and Run edits
    // the text in place.
    DescParser(Str& text, Sink& sink) : text_(text), sink_(sink) {}

    void Run() {
        RemoveCarriageReturnsIfCrLf(text_);
        if (text_.empty()) return;
        // Chosen after the CRs of CR LF text are gone; a CR separates lines only when there is no
        // LF at all.
        separator_ = text_.find(Ch('\n')) != npos ? Ch('\n') : Ch('\r');
        size_t pos = 0;
        while (pos < text_.size()) pos = ParseLine(pos);
        // The holes are offsets into the text at its full length, so they can be closed only after
        // the last line is read.
        CloseGaps();
    }

private:
    // Searches stay inside the line: a search to the end of the text made every line cost
    // the length of the whole document.
    size_t FindInLine(Ch c, size_t from, size_t lineEnd) const {
        for (size_t at = from; at < lineEnd; ++at)
            if (text_[at] == c) return at;
        return npos;
    }

    // Two slashes count anywhere on the line, also inside a value: "path=a//b" is read as
    // "path=a".
    size_t FindCommentInLine(size_t from, size_t lineEnd) const {
        for (size_t at = from; at + 1 < lineEnd; ++at)
            if (text_[at] == Ch('/') && text_[at + 1] == Ch('/')) return at;
        return npos;
    }

    // A comment is cut from the text. Instead of closing the hole at once (which moves the
    // whole rest of the text, once per comment), the start of the line moves up against the
    // line break and the hole left before it is closed in one pass at the end. Nothing before
    // the line being read is read again, so the parse sees the text as if the cut were made.
    size_t CutComment(size_t lineStart, size_t comment, size_t lineEnd) {
        // For "a=1//x" at lineStart 0, comment is 3 and lineEnd 6: "a=1" moves to 3..5, the hole
        // (0, 3) is noted and the line now starts at 3. The ranges can overlap, hence the backward
        // move. lineEnd stays where it was, so offsets of later lines still hold.
        size_t width = lineEnd - comment;
        std::move_backward(text_.begin() + lineStart, text_.begin() + comment, text_.begin() + lineEnd);
        gaps_.emplace_back(lineStart, width);
        return lineStart + width;
    }

    // Slides the kept text after each hole down to write. "a=1//x\nb//\n" has the holes (0, 3) and
    // (7, 2), so 3..6 and 9..10 are kept and the text becomes "a=1\nb\n". write never passes at,
    // so nothing is overwritten before it is copied.
    void CloseGaps() {
        if (gaps_.empty()) return;
        size_t write = gaps_.front().first;
        for (size_t i = 0; i < gaps_.size(); ++i) {
            size_t from = gaps_[i].first + gaps_[i].second;
            size_t to = i + 1 < gaps_.size() ? gaps_[i + 1].first : text_.size();
            for (size_t at = from; at < to; ++at) text_[write++] = text_[at];
        }
        text_.resize(write);
    }

    // Returns where the next line starts (the text size or beyond ends the parse).
    size_t ParseLine(size_t lineStart) {
        size_t lineEnd = text_.find(separator_, lineStart);
        if (lineEnd == npos) lineEnd = text_.size();
        size_t comment = FindCommentInLine(lineStart, lineEnd);
        // The cut comes before the kind of line is chosen: a line with nothing but a comment ends
        // up with start equal to lineEnd and is skipped as blank.
        if (comment != npos) lineStart = CutComment(lineStart, comment, lineEnd);
        size_t start = lineStart;
        while (start < lineEnd && IsSpace(text_[start])) ++start;
        if (start == lineEnd) return lineEnd + 1;
        if (text_[start] == Ch('[')) {
            // The section keeps its brackets. Text after the "]" is ignored, and a line without
            // one adds nothing.
            size_t close = FindInLine(Ch(']'), start, lineEnd);
            if (close != npos) sink_.AddSection(text_.substr(start, close + 1 - start));
            return lineEnd + 1;
        }
        if (text_[start] == Ch('<')) return ParseBlock(start, lineEnd);
        return ParsePair(lineStart, start, lineEnd);
    }

    // The ">" must be on the tag's own line, but the search for the "{" runs on past lineEnd,
    // since DescWriter puts it on the next line. A tag followed by anything else adds nothing, and
    // reading goes on with the line after it.
    size_t ParseBlock(size_t start, size_t lineEnd) {
        size_t close = FindInLine(Ch('>'), start, lineEnd);
        if (close == npos) return lineEnd + 1;
        Str tag = text_.substr(start, close + 1 - start);
        size_t open = close + 1;
        while (open < text_.size() && IsSpace(text_[open])) ++open;
        if (open >= text_.size() || text_[open] != Ch('{')) return lineEnd + 1;
        return ParseBlockBody(tag, open, lineEnd);
    }

    // Braces are counted in the raw text, comments and values included.
    size_t ParseBlockBody(const Str& tag, size_t open, size_t lineEnd) {
        // The first brace found is the opening one, which takes level from 0 to 1, so level cannot
        // go negative before the block closes. In "<A>\n{\nb=1\n}\nc=2" open is 4 and the match is
        // at 10: the body is "\nb=1\n" and reading goes on at 12, the "c".
        const Str braces{Ch('{'), Ch('}')};
        int level = 0;
        size_t at = open;
        for (;;) {
            at = text_.find_first_of(braces, at);
            // Other text follows the last brace while the block is still open. Unlike the case
            // below, no block is added.
            if (at == npos) {
                sink_.SetDamaged();
                return lineEnd + 1;  // never closed: its lines are read as top-level lines
            }
            level += text_[at] == Ch('{') ? 1 : -1;
            if (level == 0) {
                sink_.AddBlock(tag, text_.substr(open + 1, at - open - 1));
                return at + 2;  // the character after the brace, normally its line break, is skipped
            }
            // The text ends on a brace that leaves the block open: the body is kept up to that
            // last brace, so "<A>{ b { c }" gives " b { c ". When the "{" itself is the last
            // character the body is empty; the length test keeps the subtraction from wrapping
            // below zero.
            if (at + 1 == text_.size()) {
                sink_.SetDamaged();
                size_t bodyEnd = text_.size() - 1;
                sink_.AddBlock(tag, bodyEnd > open + 1 ? text_.substr(open + 1, bodyEnd - open - 1) : Str());
                return text_.size();
            }
            ++at;
        }
    }

    // A text with no closing brace after some point answers at once from there on, so that many
    // unclosed values do not each search the rest of the text.
    size_t FindClosingBrace(size_t from) {
        // noCloseFrom_ starts as npos, which no position reaches, so the first call always
        // searches. After a failed search from 50, a call from 80 answers npos without one.
        if (from >= noCloseFrom_) return npos;
        size_t close = text_.find(Ch('}'), from);
        if (close == npos) noCloseFrom_ = from;
        return close;
    }

    size_t ParsePair(size_t lineStart, size_t start, size_t lineEnd) {
        // The first "=" splits the line, so "a=b=c" has the key "a" and the value "b=c". A line
        // without one is ignored.
        size_t equals = FindInLine(Ch('='), start, lineEnd);
        if (equals == npos) return lineEnd + 1;
        Str key = text_.substr(start, equals - start);
        TrimRight(key);
        Str value = text_.substr(equals + 1, lineEnd - equals - 1);
        // A one-line value is trimmed on the left only: "a=1 // x" gives "1 " with its trailing
        // space.
        TrimLeft(value);
        size_t next = lineEnd + 1;
        if (!value.empty() && value[0] == Ch('{')) {
            size_t open = text_.find(Ch('{'), lineStart);
            // The value runs to the first "}", over line breaks if need be and without nesting.
            // Only the first line has had its comment cut; "//" on later lines stays in the value.
            size_t close = FindClosingBrace(open + 1);
            if (close == npos) {
                // Cut before its "}": reading "{" as a value would shift every item after it.
                sink_.SetDamaged();
                sink_.AddUnclosed(key, text_, open + 1, lineEnd);
                return next;
            }
            // "{ 1, 2 }" becomes "1, 2", and the "{ }" of an empty list becomes an empty value, so
            // the key still counts as present.
            value = TrimBoth(text_.substr(open + 1, close - open - 1));
            // Reading resumes right after the "}", not at the next line; the rest of that line is
            // then parsed as a line of its own, normally a blank one.
            next = close + 1;
        }
        sink_.AddPair(key, value);
        return next;
    }

    Str& text_;
    Sink& sink_;
    Ch separator_ = Ch('\n');
    // Holes left by cut comments: where each starts and how wide it is, in text order.
    std::vector<std::pair<size_t, size_t>> gaps_;
    size_t noCloseFrom_ = npos;
};

// The members refer to the vectors of the DescFile being loaded, so the results need no copying
// back after Run.
struct NarrowSink {
    std::vector<std::string>& sections;
    std::vector<DescPair>& pairs;
    std::vector<DescPair>& blocks;
    std::vector<DescUnclosedValue>& unclosed;
    DescUnclosedTail& tail;
    bool& damaged;
    void SetDamaged() { damaged = true; }
    // Everything after the "{" to the end of the text, without a copy of that rest per value:
    // the value's own line, and the text after it from one copy of the text that follows the
    // first such line. No "}" follows any of them, and nothing there has been cut yet.
    void AddUnclosed(const std::string& k, const std::string& text, size_t from, size_t lineEnd) {
        if (unclosed.empty()) {
            // start and every tailFrom are offsets into the text before CloseGaps shortens it.
            // Only their difference is used later, so they stay valid afterwards.
            tail.start = lineEnd;
            tail.text = text.substr(std::min(lineEnd, text.size()));
        }
        unclosed.push_back(DescUnclosedValue{k, text.substr(from, lineEnd - from), lineEnd});
    }
    void AddSection(const std::string& s) { sections.push_back(s); }
    void AddPair(const std::string& k, const std::string& v) { pairs.emplace_back(k, v); }
    void AddBlock(const std::string& t, const std::string& b) { blocks.emplace_back(t, b); }
};

struct WideSink {
    std::vector<std::string>& sections;
    std::vector<WideDescPair>& pairs;
    std::vector<WideDescPair>& blocks;
    bool& damaged;
    void SetDamaged() { damaged = true; }
    // WideDescFile stores no unclosed values. The parser calls SetDamaged before this, so the cut
    // still shows in IsDamaged.
    void AddUnclosed(const std::u16string&, const std::u16string&, size_t, size_t) {}
    void AddSection(const std::u16string& s) { sections.push_back(WideToString(s)); }
    void AddPair(const std::u16string& k, const std::u16string& v) { pairs.emplace_back(WideToString(k), v); }
    void AddBlock(const std::u16string& t, const std::u16string& b) {
        blocks.emplace_back(WideToString(t), b);
    }
};

// Scans in text order, so an earlier pair hides later ones of the same key. The pointer leads into
// the vector and is good only until the next Load.
template <class Pair>
const typename Pair::second_type* FindPairValue(const std::vector<Pair>& pairs, const std::string& key) {
    for (const Pair& pair : pairs)
        if (pair.first == key) return &pair.second;
    return nullptr;
}

// The list tokenizer: tokens end at a comma or a space; spaces before a token are skipped.
template <class Convert>
void Tokenize(const std::string& value, Convert convert) {
    // "1, 2" gives "1" and "2": the space after the comma is skipped. Two separators with a comma
    // second leave an empty token, so "1,,2" and "1 , 2" both give three tokens, while a comma at
    // the very end adds none.
    size_t pos = 0;
    for (;;) {
        while (pos < value.size() && value[pos] == ' ') ++pos;
        if (pos >= value.size()) return;
        size_t end = value.find_first_of(", ", pos);
        convert(value.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        if (end == std::string::npos) return;
        pos = end + 1;
    }
}

}  // namespace

DescFile::DescFile(const std::string& text) {
    Load(text);
}

// Clears all results first, because one object is often loaded again, as the body given to
// NextBlock is. The parser gets the member copy, since it changes the text it reads.
void DescFile::Load(const std::string& text) {
    text_ = text;
    sections_.clear();
    pairs_.clear();
    blocks_.clear();
    unclosed_.clear();
    damaged_ = false;
    blockCursor_ = 0;
    unclosedTail_ = DescUnclosedTail();
    // The initialisers follow the order of the sink's members. pairs_ and blocks_ have the same
    // type, so swapping them would still compile.
    NarrowSink sink{sections_, pairs_, blocks_, unclosed_, unclosedTail_, damaged_};
    DescParser<std::string, NarrowSink>(text_, sink).Run();
}

// Walks the blocks of this level only; nested ones are reached by calling NextBlock on body.
// Nothing but Load moves the cursor back to the first block.
bool DescFile::NextBlock(std::string& tag, DescFile& body) {
    if (blockCursor_ >= blocks_.size()) return false;
    const DescPair& block = blocks_[blockCursor_++];
    tag = block.first;
    body.Load(block.second);
    return true;
}

const std::string* DescFile::FindValue(const std::string& key) const {
    return FindPairValue(pairs_, key);
}

// A key with an empty value gives true and an empty out, unlike the number getters.
bool DescFile::GetString(const std::string& key, std::string& out) const {
    const std::string* value = FindValue(key);
    if (!value) return false;
    out = *value;
    return true;
}

// True says only that there was some text to convert; out is then whatever ReadDecimalInt makes of
// it.
bool DescFile::GetInt(const std::string& key, int& out) const {
    const std::string* value = FindValue(key);
    if (!value || value->empty()) return false;
    out = ReadDecimalInt(*value);
    return true;
}

bool DescFile::GetInt64(const std::string& key, int64_t& out) const {
    const std::string* value = FindValue(key);
    if (!value || value->empty()) return false;
    out = ReadDecimalInt64(*value);
    return true;
}

bool DescFile::GetFloat(const std::string& key, float& out) const {
    const std::string* value = FindValue(key);
    if (!value || value->empty()) return false;
    out = ReadDecimalFloat(*value);
    return true;
}

// ParseIntList always returns true, so the result tells only whether the key exists. An empty
// value gives true and an empty list.
bool DescFile::GetIntList(const std::string& key, std::vector<int>& out) const {
    const std::string* value = FindValue(key);
    return value && ParseIntList(*value, out);
}

bool DescFile::GetFloatList(const std::string& key, std::vector<float>& out) const {
    const std::string* value = FindValue(key);
    return value && ParseFloatList(*value, out);
}

bool DescFile::GetStringList(const std::string& key, std::vector<std::string>& out) const {
    const std::string* value = FindValue(key);
    return value && ParseStringList(*value, out);
}

// In "a={1\nb={2\nc" the tail is kept once from offset 4, as "\nb={2\nc". For "b", line is "2" and
// tailFrom is 9, so skip is 5 and out becomes "2\nc"; for "a" skip is 0 and the whole tail follows
// "1".
bool DescFile::GetUnclosedValue(const std::string& key, std::string& out) const {
    for (const DescUnclosedValue& value : unclosed_) {
        if (value.key != key) continue;
        out = value.line;
        size_t skip = value.tailFrom - unclosedTail_.start;
        if (skip < unclosedTail_.text.size()) out.append(unclosedTail_.text, skip, std::string::npos);
        return true;
    }
    return false;
}

WideDescFile::WideDescFile(const std::u16string& text) {
    Load(text);
}

void WideDescFile::Load(const std::u16string& text) {
    text_ = text;
    sections_.clear();
    pairs_.clear();
    blocks_.clear();
    damaged_ = false;
    blockCursor_ = 0;
    WideSink sink{sections_, pairs_, blocks_, damaged_};
    DescParser<std::u16string, WideSink>(text_, sink).Run();
}

bool WideDescFile::NextBlock(std::string& tag, WideDescFile& body) {
    if (blockCursor_ >= blocks_.size()) return false;
    const WideDescPair& block = blocks_[blockCursor_++];
    tag = block.first;
    body.Load(block.second);
    return true;
}

const std::u16string* WideDescFile::FindValue(const std::string& key) const {
    return FindPairValue(pairs_, key);
}

bool WideDescFile::GetString(const std::string& key, std::string& out) const {
    const std::u16string* value = FindValue(key);
    if (!value) return false;
    out = WideToString(*value);
    return true;
}

bool WideDescFile::GetWideString(const std::string& key, std::u16string& out) const {
    const std::u16string* value = FindValue(key);
    if (!value) return false;
    out = *value;
    return true;
}

bool WideDescFile::GetInt(const std::string& key, int& out) const {
    const std::u16string* value = FindValue(key);
    if (!value || value->empty()) return false;
    out = ReadDecimalInt(*value);
    return true;
}

bool WideDescFile::GetInt64(const std::string& key, int64_t& out) const {
    const std::u16string* value = FindValue(key);
    if (!value || value->empty()) return false;
    out = ReadDecimalInt64(*value);
    return true;
}

// Passing the position after a match as first finds the next pair of the same key, which the
// getters never return.
std::vector<DescPair>::const_iterator FindDescValue(std::vector<DescPair>::const_iterator first,
                                                    std::vector<DescPair>::const_iterator last,
                                                    const std::string& key) {
    for (; first != last; ++first)
        if (first->first == key) return first;
    return last;
}

// Only the exact texts "0" and "false" turn out false; "False" and "00" read as true. An empty
// value leaves out alone.
bool ParseBool(const std::string& value, bool& out) {
    if (value.empty()) return false;
    out = !(value == "0" || value == "false");
    return true;
}

bool ParseColor(const std::string& value, uint8_t out[4]) {
    std::vector<int> numbers;
    ParseIntList(value, numbers);
    if (numbers.size() != 3 && numbers.size() != 4) return false;
    // Red and blue change places: "255, 128, 0" is stored as 0, 128, 255. The mask keeps the low
    // eight bits, so 256 wraps to 0 instead of being clamped.
    out[0] = uint8_t(numbers[2] & 0xFF);
    out[1] = uint8_t(numbers[1] & 0xFF);
    out[2] = uint8_t(numbers[0] & 0xFF);
    if (numbers.size() == 4) out[3] = uint8_t(numbers[3] & 0xFF);
    return true;
}

bool ParseRect(const std::string& value, float out[4]) {
    // Parsed into a list of its own first, so out stays untouched unless there are exactly four
    // numbers.
    std::vector<float> numbers;
    ParseFloatList(value, numbers);
    if (numbers.size() != 4) return false;
    std::copy(numbers.begin(), numbers.end(), out);
    return true;
}

bool ParseIntList(const std::string& value, std::vector<int>& out) {
    out.clear();
    // Empty tokens are converted too, so "1,,2" gives three elements and positions in the list are
    // kept.
    Tokenize(value, [&out](const std::string& token) { out.push_back(ReadDecimalInt(token)); });
    return true;
}

bool ParseFloatList(const std::string& value, std::vector<float>& out) {
    out.clear();
    Tokenize(value, [&out](const std::string& token) { out.push_back(ReadDecimalFloat(token)); });
    return true;
}

bool ParseStringList(const std::string& value, std::vector<std::string>& out) {
    out.clear();
    // Tokenize splits at commas and spaces alone; the trim is for other white space a token may
    // still carry.
    Tokenize(value, [&out](std::string token) { out.push_back(TrimBoth(token)); });
    return true;
}

// The key is matched as plain text anywhere in the line, so callers pass it with its "=": for
// id="a" w=2 the key "id=" gives a.
void GetAttribute(const std::string& line, const std::string& key, std::string& out) {
    size_t at = line.find(key);
    if (at != std::string::npos) {
        size_t start = at + key.size();
        size_t end = line.find(' ', start);
        out = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    // This also runs when the key is missing, so a default already in out loses its quotes as
    // well.
    out.erase(std::remove(out.begin(), out.end(), '"'), out.end());
}

void GetAttributeFloatPair(const std::string& line, const std::string& key, float out[2]) {
    size_t at = line.find(key);
    if (at == std::string::npos) return;
    size_t start = at + key.size();
    size_t comma = line.find(',', start);
    if (comma == std::string::npos) return;
    out[0] = ReadDecimalFloat(line.substr(start, comma - start));
    // The rest of the line is handed over whole, so where the second number ends is up to
    // ReadDecimalFloat.
    out[1] = ReadDecimalFloat(line.substr(comma + 1));
}
