#pragma once
// Engine graphics: bitmap fonts (BMFont text files) and the text layout and drawing over them.

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Geometry.h"
#include "engine/graphics/Graphics.h"

class Texture;

struct Glyph {
    int id = 0;
    float width = 0.0f;
    float height = 0.0f;
    float xoffset = 0.0f;
    float yoffset = 0.0f;
    float xadvance = 0.0f;
    int page = 0;
    float leftU = 0.0f;
    float topV = 0.0f;
    float rightU = 0.0f;
    float bottomV = 0.0f;
    // The page rows the glyph's pixels reach down to.
    int bottomRow = 0;
};

struct Kerning {
    int first = 0;
    int second = 0;
    float amount = 0.0f;
};

// A bitmap font read from a BMFont text file; its pages are textures of the texture manager,
// loaded at their first draw and only as far down as the glyphs reach: at first the glyphs of
// plain ASCII text, the whole reach once a glyph below those is drawn.
class Font {
public:
    Font() = default;
    // Reads the file from the data tree; a missing file gives a font without glyphs.
    explicit Font(const std::string& fileName);
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    void Parse(const std::string& text);
    // Width of the widest line; height of all lines at the line height.
    void Measure(float scale, const std::u16string& text, float& width, float& height) const;
    float LineWidth(const std::u16string& line, float scale) const;
    void Draw(float scale, const std::u16string& text, PointF position, bool centerX, bool centerY,
              bool deferred);
    // Sends each page's immediate or deferred batch as one draw; the batches keep their quads.
    void Flush(bool immediate);
    void ResetDeferred();

    const Glyph* FindGlyph(int id) const;
    float FindKerning(int first, int second) const;

    const std::vector<Texture*>& Pages() const { return pages_; }
    // True when the page drew a batch since the last StartFontPageSweep().
    bool PageDrawnSinceSweep(size_t page) const;
    const std::vector<std::vector<FontQuad>>& ImmediateBatches() const { return immediate_; }
    const std::vector<std::vector<FontQuad>>& DeferredBatches() const { return deferred_; }
    size_t GlyphCount() const { return glyphs_.size(); }

    // Written directly by text-drawing code before drawing; applies to quads laid out from then on.
    ColorF colour = WhiteColor;
    float lineHeight = 0.0f;
    float base = 0.0f;
    float spacing[2] = {0.0f, 0.0f};
    float outline = 0.0f;

private:
    void ParseInfo(const std::string& line);
    void ParseCommon(const std::string& line);
    void ParsePage(const std::string& line);
    void ParseChar(const std::string& line);
    void ParseKerning(const std::string& line);
    float Advance(const Glyph& glyph, char16_t next) const;
    void LayOutLine(const std::u16string& line, float scale, float x, float y);
    // Asks for the page's top rows, uploading it again at its next bind when it holds fewer.
    void ReachDown(size_t page, int rows);

    std::vector<Texture*> pages_;
    // Per page, the lowest pixel row any glyph of the page reaches.
    std::vector<float> pageBottoms_;
    // Per page, the rows asked of it so far: glyphs above that draw without a new upload.
    std::vector<int> pageReach_;
    // Per page, the sweep during which it last drew.
    std::vector<unsigned> pageDrawnIn_;
    std::vector<std::vector<FontQuad>> immediate_;
    std::vector<std::vector<FontQuad>> deferred_;
    std::vector<Glyph> glyphs_;
    std::vector<Kerning> kernings_;
    float scaleW_ = 0.0f;
    float scaleH_ = 0.0f;
};

// Breaks at line feed (with a following carriage return) and at backslash-n; empty segments make
// no line and each line loses its trailing white space.
std::vector<std::u16string> SplitTextLines(const std::u16string& text);

// Fonts in the order of "fonts.desc": that order is the font numbering of the whole game.
extern std::vector<std::unique_ptr<Font>> FontList;
extern int CurrentFontIndex;
extern bool FontsLoaded;
// Some Japanese font sets need the wow messages drawn differently.
extern bool FontIsJa66;

void LoadFonts(const std::vector<std::string>& fileNames);
void SetCurrentFont(int index);
// Null for an index outside the list, so callers draw nothing and measure 0.
Font* GetFont(int index);
Font* GetCurrentFont();
void DrawText(float scale, const std::u16string& text, PointF position, bool centerX, bool centerY);
void MeasureText(float scale, const std::u16string& text, float& width, float& height);
// The fitting scales give 0 when the text measures nothing, never an infinite scale.
float GetTextScaleToFitWidth(float width, const std::u16string& text);
float GetTextScaleForHeight(float height);
float GetTextScaleToFitRect(const std::u16string& text, const RectF& rect);
void ResetDeferredText();
void DestroyFonts();
// A new scene starts: pages are counted as drawn again from here.
void StartFontPageSweep();
// Frees the textures of the pages no font drew since the sweep started; the next draw loads
// them again. A scene leaves the pages of the scenes before it behind this way.
void FreeFontPagesNotDrawnSinceSweep();
