/*
 * Parses bitmap font descriptions and turns UTF-16 text into textured quads, one batch per font
 * page. Parse keeps glyphs_ and kernings_ sorted for binary search, then decides how many rows of
 * each page to ask for. Draw splits the text, lays each line into immediate_, and either flushes
 * at once or appends to deferred_, which stays until ResetDeferred. The free text functions work
 * on the font at CurrentFontIndex and draw nothing or give 0 without one. StartFontPageSweep must
 * come before the draws by which FreeFontPagesNotDrawnSinceSweep judges what to keep.
 */
#include "engine/graphics/Font.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DescFile.h"
#include "engine/core/FileSystem.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureManager.h"

std::vector<std::unique_ptr<Font>> FontList;
int CurrentFontIndex = -1;
bool FontsLoaded = false;
bool FontIsJa66 = false;

namespace {

// Counts the sweeps; 0 is never current, so a page not yet drawn is never drawn in it.
unsigned CurrentSweep = 1;

std::string Attribute(const std::string& line, const char* key) {
    std::string out;
    GetAttribute(line, key, out);
    return out;
}

int IntAttribute(const std::string& line, const char* key) {
    return ReadDecimalInt(Attribute(line, key));
}

float FloatAttribute(const std::string& line, const char* key) {
    return ReadDecimalFloat(Attribute(line, key));
}

// A font without a "common" line has no page size; its glyphs get empty texture coordinates.
float TexCoord(float pixels, float pageSize) {
    return pageSize != 0.0f ? pixels / pageSize : 0.0f;
}

// Pixel rows a glyph's bottom edge reaches. A hostile file's edge can be far beyond any page
// (or not a number), which must not turn into an undefined conversion; the upload clamps the
// rows to the image anyway.
int RowsDownTo(float bottom) {
    constexpr float MaxRows = 1 << 20;
    // The negated test also catches a NaN, which fails the comparison, and gives 0 rows for it.
    // Other values round up: 40.2 needs 41 rows.
    if (!(bottom > 0.0f)) return 0;
    return bottom >= MaxRows ? static_cast<int>(MaxRows) : static_cast<int>(std::ceil(bottom));
}

bool IsBreakAt(const std::u16string& text, size_t i) {
    // Besides a real line feed, the two characters backslash and n count as a break. The length
    // test keeps a backslash at the very end of the text an ordinary character.
    return text[i] == u'\n' || (text[i] == u'\\' && i + 1 < text.size() && text[i + 1] == u'n');
}

size_t BreakLength(const std::u16string& text, size_t i) {
    // Called only where IsBreakAt holds, so a backslash here is sure to be followed by n.
    if (text[i] == u'\\') return 2;
    return (i + 1 < text.size() && text[i + 1] == u'\r') ? 2 : 1;
}

void AddLine(std::vector<std::u16string>& lines, const std::u16string& text, size_t start, size_t end) {
    // Tested before the trimming: an empty segment gives no line, but one made of spaces alone
    // gives an empty line that still counts in the height.
    if (end <= start) return;
    std::u16string line = text.substr(start, end - start);
    while (!line.empty() && IsSpace(line.back())) line.pop_back();
    lines.push_back(line);
}

// Compares a glyph with a bare id, as lower_bound allows, so a lookup builds no key glyph.
bool GlyphIdLess(const Glyph& glyph, int id) {
    return glyph.id < id;
}

// Ordered by the pair itself, so code units of any size never collide.
bool KerningLess(const Kerning& kerning, const Kerning& key) {
    if (kerning.first != key.first) return kerning.first < key.first;
    return kerning.second < key.second;
}

}  // namespace

std::vector<std::u16string> SplitTextLines(const std::u16string& text) {
    std::vector<std::u16string> lines;
    size_t start = 0;
    size_t i = 0;
    // For A, line feed, B the loop adds A, moves start to the B and steps past it. With two line
    // feeds in between, the second is stepped over as text and leads the next line, so the result
    // is two lines and not three.
    while (i < text.size()) {
        if (!IsBreakAt(text, i)) {
            ++i;
            continue;
        }
        AddLine(lines, text, start, i);
        i += BreakLength(text, i);
        start = i;
        // The character after a break belongs to the next line whatever it is.
        if (i < text.size()) ++i;
    }
    AddLine(lines, text, start, text.size());
    return lines;
}

Font::Font(const std::string& fileName) {
    std::string text;
    if (FileSystemInstance.ReadText(fileName, text, false)) Parse(text);
}

void Font::Parse(const std::string& text) {
    size_t start = 0;
    // The last line needs no line feed: end then becomes the size of the text, and the step to end
    // + 1 finishes the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        // Tags are matched anywhere in the line with their trailing space, so a "chars count" or
        // "kernings count" line matches nothing. The info line is tested first, so a font name in
        // it that holds another tag's word does not send it elsewhere.
        if (line.find("info ") != std::string::npos) {
            ParseInfo(line);
        } else if (line.find("common ") != std::string::npos) {
            ParseCommon(line);
        } else if (line.find("page ") != std::string::npos) {
            ParsePage(line);
        } else if (line.find("char ") != std::string::npos) {
            ParseChar(line);
        } else if (line.find("kerning ") != std::string::npos) {
            ParseKerning(line);
        }
        start = end + 1;
    }
    // Most text is plain ASCII, whose glyphs a generator packs first, at the top of the page; the
    // rows of the other glyphs are uploaded when one of them is first drawn.
    std::vector<int> asciiRows(pages_.size(), 0);
    for (const Glyph& glyph : glyphs_) {
        if (glyph.id >= 0 && glyph.id < 0x80 && glyph.page >= 0 && size_t(glyph.page) < pages_.size())
            asciiRows[size_t(glyph.page)] = std::max(asciiRows[size_t(glyph.page)], glyph.bottomRow);
    }
    // Zero marks a page whose reach is not known, and LayOutLine asks for no further rows of such
    // a page.
    pageReach_.assign(pages_.size(), 0);
    for (size_t page = 0; page < pages_.size() && page < pageBottoms_.size(); ++page) {
        if (pageBottoms_[page] <= 0.0f) continue;
        int whole = RowsDownTo(pageBottoms_[page]);
        // A page whose glyphs reach row 900 but whose ASCII glyphs end at row 200 asks for 200
        // first; a page without ASCII glyphs asks for all 900 at once. ReachDown adds its one row
        // to either.
        ReachDown(page, asciiRows[page] > 0 ? asciiRows[page] : whole);
    }
}

void Font::ReachDown(size_t page, int rows) {
    // One row more than the glyphs reach: filtering at a glyph's lower edge reads the row below.
    ++rows;
    pageReach_[page] = rows;
    Texture* texture = pages_[page];
    // usedRows only grows here: fonts may share the texture, and a smaller request must not cut
    // off rows another font needs.
    if (!texture || rows <= texture->usedRows) return;
    bool cutShort = texture->rendererId != -1 && texture->textureHeight < texture->imageHeight &&
                    texture->textureHeight < rows;
    texture->usedRows = rows;
    // A page uploaded shorter, for this font or another, comes back deep enough at its next bind.
    if (cutShort && ActiveRenderer) ActiveRenderer->DeleteTexture(texture);
}

void Font::ParseInfo(const std::string& line) {
    GetAttributeFloatPair(line, "spacing=", spacing);
    outline = FloatAttribute(line, "outline=");
}

void Font::ParseCommon(const std::string& line) {
    lineHeight = FloatAttribute(line, "lineHeight=");
    base = FloatAttribute(line, "base=");
    scaleW_ = FloatAttribute(line, "scaleW=");
    scaleH_ = FloatAttribute(line, "scaleH=");
}

void Font::ParsePage(const std::string& line) {
    // Loaded at its first draw: a font the scenes never use costs no texture memory.
    pages_.push_back(FindTexture(Attribute(line, "file=")));
    // These vectors grow together with pages_, so one page number indexes all of them. No id is
    // read from the line: a page's number is its position among the page lines.
    immediate_.emplace_back();
    deferred_.emplace_back();
    pageDrawnIn_.push_back(0);
}

void Font::ParseChar(const std::string& line) {
    Glyph glyph;
    glyph.id = IntAttribute(line, "id=");
    glyph.xoffset = FloatAttribute(line, "xoffset=");
    glyph.yoffset = FloatAttribute(line, "yoffset=");
    glyph.xadvance = FloatAttribute(line, "xadvance=");
    glyph.page = IntAttribute(line, "page=");
    float x = FloatAttribute(line, "x=");
    float y = FloatAttribute(line, "y=");
    glyph.width = FloatAttribute(line, "width=");
    glyph.height = FloatAttribute(line, "height=");
    // Needs the common line to come first, as scaleW_ and scaleH_ are 0 until then. A glyph at x
    // 64 that is 32 wide on a 256 wide page spans u 0.25 to 0.375.
    glyph.leftU = TexCoord(x, scaleW_);
    glyph.topV = TexCoord(y, scaleH_);
    glyph.rightU = TexCoord(x + glyph.width, scaleW_);
    glyph.bottomV = TexCoord(y + glyph.height, scaleH_);
    glyph.bottomRow = RowsDownTo(y + glyph.height);
    // The upper bound keeps a wild page number from growing pageBottoms_ without limit. The glyph
    // is stored either way, and LayOutLine checks its page again before making a quad.
    if (glyph.page >= 0 && glyph.page < 4096) {
        if (pageBottoms_.size() <= static_cast<size_t>(glyph.page)) pageBottoms_.resize(glyph.page + 1, 0.0f);
        pageBottoms_[glyph.page] = std::max(pageBottoms_[glyph.page], y + glyph.height);
    }
    // Before any glyph of the same id, so a repeated id replaces the earlier one in lookups.
    glyphs_.insert(std::lower_bound(glyphs_.begin(), glyphs_.end(), glyph.id, GlyphIdLess), glyph);
}

void Font::ParseKerning(const std::string& line) {
    Kerning kerning;
    kerning.first = IntAttribute(line, "first=");
    kerning.second = IntAttribute(line, "second=");
    kerning.amount = FloatAttribute(line, "amount=");
    // Goes in before an equal pair, so the amount read last is the one FindKerning returns.
    kernings_.insert(std::lower_bound(kernings_.begin(), kernings_.end(), kerning, KerningLess), kerning);
}

const Glyph* Font::FindGlyph(int id) const {
    // lower_bound gives the first id not below the wanted one, which may be a larger id or the
    // end, hence both tests.
    auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), id, GlyphIdLess);
    return (it != glyphs_.end() && it->id == id) ? &*it : nullptr;
}

float Font::FindKerning(int first, int second) const {
    Kerning key;
    key.first = first;
    key.second = second;
    auto it = std::lower_bound(kernings_.begin(), kernings_.end(), key, KerningLess);
    return (it != kernings_.end() && it->first == first && it->second == second) ? it->amount : 0.0f;
}

float Font::Advance(const Glyph& glyph, char16_t next) const {
    // The unscaled step from this glyph to the next character. With xadvance 10, spacing 1 and a
    // kerning of -2 the step is 9.
    return glyph.xadvance + spacing[0] + FindKerning(glyph.id, next);
}

float Font::LineWidth(const std::u16string& line, float scale) const {
    float width = 0.0f;
    for (size_t i = 0; i < line.size(); ++i) {
        const Glyph* glyph = FindGlyph(line[i]);
        if (!glyph) continue;
        // The last character counts by its width and not its advance, so no trailing gap enters
        // the measure. At scale 2, a step of 9 and then a last glyph 8 wide give 18 + 16 = 34.
        // Characters without a glyph add nothing, just as in LayOutLine.
        width += (i + 1 < line.size() ? Advance(*glyph, line[i + 1]) : glyph->width) * scale;
    }
    return width;
}

void Font::Measure(float scale, const std::u16string& text, float& width, float& height) const {
    std::vector<std::u16string> lines = SplitTextLines(text);
    width = 0.0f;
    for (const std::u16string& line : lines) width = std::max(width, LineWidth(line, scale));
    height = static_cast<float>(lines.size()) * lineHeight * scale;
}

void Font::LayOutLine(const std::u16string& line, float scale, float x, float y) {
    for (size_t i = 0; i < line.size(); ++i) {
        const Glyph* glyph = FindGlyph(line[i]);
        if (!glyph) continue;
        char16_t next = i + 1 < line.size() ? line[i + 1] : u' ';
        // A glyph on a page the file never declared has nothing to draw from.
        if (glyph->page >= 0 && static_cast<size_t>(glyph->page) < immediate_.size()) {
            size_t page = static_cast<size_t>(glyph->page);
            // A glyph below the rows asked for so far makes the page ask for its whole reach in
            // one step. pageReach_ then lies one past the lowest row, so the test does not hold
            // for this page again. A reach above 0 also implies that pageBottoms_ has an entry for
            // the page.
            if (page < pageReach_.size() && pageReach_[page] > 0 && glyph->bottomRow >= pageReach_[page])
                ReachDown(page, RowsDownTo(pageBottoms_[page]));
            FontQuad quad;
            quad.left = x + glyph->xoffset * scale;
            quad.top = y + glyph->yoffset * scale;
            quad.right = quad.left + glyph->width * scale;
            quad.bottom = quad.top + glyph->height * scale;
            // Coordinates stay relative to the full page and are scaled only in Flush, so quads
            // laid out before a deeper upload remain right.
            quad.leftU = glyph->leftU;
            quad.topV = glyph->topV;
            quad.rightU = glyph->rightU;
            quad.bottomV = glyph->bottomV;
            quad.angle = 0.0f;
            quad.color = colour;
            immediate_[glyph->page].push_back(quad);
        }
        x += Advance(*glyph, next) * scale;
    }
}

void Font::Draw(float scale, const std::u16string& text, PointF position, bool centerX, bool centerY,
                bool deferred) {
    std::vector<std::u16string> lines = SplitTextLines(text);
    float y = position.y;
    // Moves up by half the block: two lines of height 20 at scale 1 start 20 above position.y.
    if (centerY) y -= static_cast<float>(lines.size()) * lineHeight * scale * 0.5f;
    // Flush leaves the quads in place, so without this the text of the previous Draw would be
    // drawn or deferred a second time.
    for (std::vector<FontQuad>& batch : immediate_) batch.clear();
    for (const std::u16string& line : lines) {
        float x = position.x;
        if (centerX && !line.empty()) {
            x -= LineWidth(line, scale) * 0.5f;
            // LayOutLine adds the first glyph's xoffset; taking it off here puts that glyph's left
            // edge exactly on the centred start.
            if (const Glyph* first = FindGlyph(line[0])) x -= first->xoffset * scale;
        }
        LayOutLine(line, scale, x, y);
        y += lineHeight * scale;
    }
    if (!deferred) {
        Flush(true);
        return;
    }
    for (size_t page = 0; page < immediate_.size(); ++page) {
        // Appends, so several deferred draws gather into one batch per page.
        deferred_[page].insert(deferred_[page].end(), immediate_[page].begin(), immediate_[page].end());
    }
}

void Font::Flush(bool immediate) {
    std::vector<std::vector<FontQuad>>& batches = immediate ? immediate_ : deferred_;
    for (size_t page = 0; page < batches.size(); ++page) {
        // Skipped before the bind, so a page without quads is neither loaded nor counted as drawn
        // in this sweep.
        if (batches[page].empty()) continue;
        // Binding loads the page; its uv scale maps page rows onto a texture cut short.
        Texture* texture = pages_[page];
        pageDrawnIn_[page] = CurrentSweep;
        SetTexture(texture);
        // uvScale must be read after SetTexture, since the upload may change it. A page without a
        // texture, or one with an atlas, is drawn at scale 1.
        DrawQuadBatch(batches[page], texture && !texture->atlas ? texture->uvScale : PointF(1.0f, 1.0f));
    }
}

bool Font::PageDrawnSinceSweep(size_t page) const {
    return page < pageDrawnIn_.size() && pageDrawnIn_[page] == CurrentSweep;
}

void Font::ResetDeferred() {
    for (std::vector<FontQuad>& batch : deferred_) batch.clear();
}

void LoadFonts(const std::vector<std::string>& fileNames) {
    for (const std::string& name : fileNames) {
        // A font is added even when its file cannot be read, so the fonts after it keep their
        // numbers.
        FontList.push_back(std::make_unique<Font>(name));
        if (name.find("ja_66") != std::string::npos) FontIsJa66 = true;
    }
    CurrentFontIndex = 0;
    FontsLoaded = true;
}

void SetCurrentFont(int index) {
    CurrentFontIndex = index;
}

Font* GetFont(int index) {
    // Also covers the -1 that CurrentFontIndex holds while no font is chosen.
    if (index < 0 || static_cast<size_t>(index) >= FontList.size()) return nullptr;
    return FontList[index].get();
}

Font* GetCurrentFont() {
    return GetFont(CurrentFontIndex);
}

void DrawText(float scale, const std::u16string& text, PointF position, bool centerX, bool centerY) {
    if (Font* font = GetCurrentFont()) font->Draw(scale, text, position, centerX, centerY, false);
}

void MeasureText(float scale, const std::u16string& text, float& width, float& height) {
    width = 0.0f;
    height = 0.0f;
    if (const Font* font = GetCurrentFont()) font->Measure(scale, text, width, height);
}

float GetTextScaleToFitWidth(float width, const std::u16string& text) {
    float textWidth = 0.0f;
    float textHeight = 0.0f;
    MeasureText(1.0f, text, textWidth, textHeight);
    // Width grows in proportion to scale, so the ratio to the width at scale 1 is the answer: text
    // 200 wide gets 0.5 for a width of 100.
    return textWidth > 0.0f ? width / textWidth : 0.0f;
}

float GetTextScaleForHeight(float height) {
    const Font* font = GetCurrentFont();
    // Fits a single line, whatever the text: a line height of 32 and a height of 16 give 0.5.
    return (font && font->lineHeight > 0.0f) ? height / font->lineHeight : 0.0f;
}

float GetTextScaleToFitRect(const std::u16string& text, const RectF& rect) {
    float textWidth = 0.0f;
    float textHeight = 0.0f;
    MeasureText(1.0f, text, textWidth, textHeight);
    if (textWidth <= 0.0f || textHeight <= 0.0f) return 0.0f;
    // The smaller ratio satisfies both sides: text of 200 by 20 in a rect of 100 by 40 gives
    // min(2, 0.5) = 0.5.
    return std::min(rect.GetHeight() / textHeight, rect.GetWidth() / textWidth);
}

void ResetDeferredText() {
    // Every font: a batch left full in any of them would be drawn again every frame.
    if (!FontsLoaded) return;
    for (const std::unique_ptr<Font>& font : FontList) font->ResetDeferred();
}

void DestroyFonts() {
    // Destroys the fonts along with their deferred quads, so pointers obtained from GetFont must
    // not be used afterwards. The page textures belong to the texture manager and are not freed
    // here.
    FontList.clear();
    CurrentFontIndex = -1;
    FontsLoaded = false;
}

void StartFontPageSweep() {
    ++CurrentSweep;
    // When the counter wraps it steps over 0, the value a page holds before its first draw;
    // otherwise such pages would count as drawn.
    if (CurrentSweep == 0) ++CurrentSweep;
}

void FreeFontPagesNotDrawnSinceSweep() {
    if (!ActiveRenderer) return;
    // Two fonts may share a page: it stays when either drew it.
    std::vector<Texture*> drawn;
    // The drawn pages of all fonts are gathered before the first one is freed, since a later font
    // may have drawn a page that an earlier one did not.
    for (const std::unique_ptr<Font>& font : FontList) {
        for (size_t page = 0; page < font->Pages().size(); ++page)
            if (font->PageDrawnSinceSweep(page)) drawn.push_back(font->Pages()[page]);
    }
    for (const std::unique_ptr<Font>& font : FontList) {
        for (Texture* texture : font->Pages()) {
            // A rendererId of -1 means nothing is uploaded, so there is nothing to free.
            if (!texture || texture->rendererId == -1) continue;
            if (std::find(drawn.begin(), drawn.end(), texture) == drawn.end())
                ActiveRenderer->DeleteTexture(texture);
        }
    }
}
