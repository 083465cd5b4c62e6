/*
 * Turns TrueType outlines into pixels, either as a bitmap font on disk or as a line drawn straight
 * onto an image. Both paths render each character to its own small image with offsets from the pen
 * and baseline. The font path then assigns page positions, blits the glyphs, saves the pages and
 * writes the description that refers to them. The line path adds up the advances to centre the
 * text and blends the glyphs in order. FreeType objects are needed during rendering and measuring
 * alone, so both paths release them before they compose the result.
 */
#include "tools/datatool/FontMaker.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <sstream>

#include "tools/datatool/ContentImage.h"

namespace {

// The characters an English game shows: printable ASCII, Latin-1 and the common typographic marks.
std::vector<unsigned> WantedCharacters() {
    std::vector<unsigned> codes;
    for (unsigned c = 32; c < 127; ++c) codes.push_back(c);
    for (unsigned c = 160; c < 256; ++c) codes.push_back(c);
    for (unsigned c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu})
        codes.push_back(c);
    return codes;
}

// One character on its way to a page: RenderGlyph fills the picture and metrics, and PlaceGlyphs
// later sets Page, X and Y. The image owns its pixels and outlives the FreeType face.
struct RenderedGlyph {
    unsigned Code = 0;
    ContentImage Image;
    int Left = 0;  // from the pen position to the image's left edge
    int Top = 0;   // from the baseline up to the image's top edge
    int Advance = 0;
    int Page = 0, X = 0, Y = 0;
};

// Copies an 8-bit coverage bitmap into the glyph image as white (or the outline colour) with alpha.
void PaintCoverage(const FT_Bitmap& bitmap, int dx, int dy, const uint8_t rgb[3], ContentImage& image) {
    for (unsigned row = 0; row < bitmap.rows; ++row)
        for (unsigned col = 0; col < bitmap.width; ++col) {
            int x = dx + int(col), y = dy + int(row);
            if (x < 0 || y < 0 || x >= image.Width || y >= image.Height) continue;
            // Rows lie pitch bytes apart, which can be more than the width.
            int a = bitmap.buffer[row * bitmap.pitch + col];
            uint8_t* px = image.At(x, y);
            int under = px[3];
            // Source-over with straight alpha. Coverage 128 over an opaque pixel gives 128 + 255 *
            // 127 / 255 = 255, and white over an outline channel of 58 becomes (255 * 128 + 58 *
            // 127) / 255 = 156.
            int outA = a + under * (255 - a) / 255;
            // Dividing by the resulting alpha keeps the colour unmultiplied; a fully transparent
            // result is set to black to avoid a division by zero.
            for (int c = 0; c < 3; ++c)
                px[c] = outA == 0 ? 0 : uint8_t((rgb[c] * a + px[c] * under * (255 - a) / 255) / outA);
            px[3] = uint8_t(outA);
        }
}

bool RenderGlyph(FT_Library library, FT_Face face, unsigned code, int outline, RenderedGlyph& out) {
    FT_UInt index = FT_Get_Char_Index(face, code);
    // Index 0 means the font has no such character, so the code is left out. Space is let through
    // even then.
    if (index == 0 && code != 32) return false;
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP)) return false;
    FT_Glyph fill = nullptr, stroke = nullptr;
    if (FT_Get_Glyph(face->glyph, &fill)) return false;
    out.Code = code;
    // FreeType measures in 1/64 pixel: 1100 / 64 = 17.19 rounds to 17. The outline width is added
    // once to keep neighbours apart.
    out.Advance = int(std::lround(face->glyph->advance.x / 64.0)) + outline;
    if (outline > 0) {
        FT_Stroker stroker = nullptr;
        FT_Stroker_New(library, &stroker);
        // The radius is in 1/64 pixel too, so an outline of 2 is passed as 128.
        FT_Stroker_Set(stroker, outline * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
        // Stroking replaces the glyph it is given, so it works on a copy and leaves the fill
        // intact.
        FT_Glyph_Copy(fill, &stroke);
        FT_Glyph_StrokeBorder(&stroke, stroker, 0, 1);
        FT_Stroker_Done(stroker);
        FT_Glyph_To_Bitmap(&stroke, FT_RENDER_MODE_NORMAL, nullptr, 1);
    }
    // The last argument destroys the outline glyph and puts the bitmap glyph in its place, which
    // is why the pointers can be cast below.
    FT_Glyph_To_Bitmap(&fill, FT_RENDER_MODE_NORMAL, nullptr, 1);
    auto* fillBitmap = reinterpret_cast<FT_BitmapGlyph>(fill);
    auto* strokeBitmap = reinterpret_cast<FT_BitmapGlyph>(stroke);
    // The stroked shape encloses the fill, so with an outline it sets the image size and offsets.
    FT_BitmapGlyph outer = strokeBitmap ? strokeBitmap : fillBitmap;
    out.Left = outer->left;
    out.Top = outer->top;
    out.Image = ContentImage(int(outer->bitmap.width), int(outer->bitmap.rows));
    static const uint8_t kOutline[3] = {58, 34, 84};
    static const uint8_t kWhite[3] = {255, 255, 255};
    if (strokeBitmap) PaintCoverage(strokeBitmap->bitmap, 0, 0, kOutline, out.Image);
    // Shifts the fill into the image of the outer shape. With left 3 against 1 and top 20 against
    // 22, it lands 2 pixels right and 2 down. It is painted after the outline so that it covers
    // the inner part.
    PaintCoverage(fillBitmap->bitmap, fillBitmap->left - outer->left, outer->top - fillBitmap->top, kWhite,
                  out.Image);
    FT_Done_Glyph(fill);
    if (stroke) FT_Done_Glyph(stroke);
    return true;
}

// Shelf packing in code order, one pixel of air around every glyph; a full page opens the next.
void PlaceGlyphs(std::vector<RenderedGlyph>& glyphs, int pageSize, int& pageCount) {
    int x = 1, y = 1, shelf = 0, page = 0;
    for (RenderedGlyph& g : glyphs) {
        int w = g.Image.Width, h = g.Image.Height;
        // The shelf break has to come before the page test, because it moves y. On a 512 page, a
        // glyph 40 high at y = 480 needs 521 and so opens the next page at (1, 1).
        if (x + w + 1 > pageSize) x = 1, y += shelf + 1, shelf = 0;
        if (y + h + 1 > pageSize) x = 1, y = 1, shelf = 0, ++page;
        g.Page = page, g.X = x, g.Y = y;
        x += w + 1;
        shelf = std::max(shelf, h);
    }
    pageCount = page + 1;
}

std::string PageName(const std::string& fontName, int page) {
    // Without a dot, rfind gives npos and the whole name becomes the base.
    std::string base = fontName.substr(0, fontName.rfind('.'));
    return base + "_" + std::to_string(page) + ".png";
}

}  // namespace

bool MakeBitmapFont(const FontRequest& request, const std::string& folder, std::vector<std::string>& written,
                    std::string& error) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The comma expression stores the reason and then returns false.
    if (FT_Init_FreeType(&library)) return error = "FreeType failed to start", false;
    if (FT_New_Face(library, request.FontFile.c_str(), 0, &face)) {
        FT_Done_FreeType(library);
        return error = "cannot open font file " + request.FontFile, false;
    }
    // A width of 0 tells FreeType to use the same value as the height.
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(request.PixelSize));
    std::vector<RenderedGlyph> glyphs;
    for (unsigned code : WantedCharacters()) {
        RenderedGlyph g;
        if (RenderGlyph(library, face, code, request.Outline, g)) glyphs.push_back(std::move(g));
    }
    int base = int(std::lround(face->size->metrics.ascender / 64.0)) + request.Outline;
    // The outline adds to the line both above and below, while the baseline above moves down by
    // one outline width.
    int lineHeight = int(std::lround(face->size->metrics.height / 64.0)) + request.Outline * 2;
    std::vector<std::pair<std::pair<unsigned, unsigned>, int>> kernings;
    // Tries each ordered pair of rendered glyphs, up to 200 * 200 lookups, and keeps those that
    // still differ from zero after rounding to whole pixels. This needs the open face.
    if (FT_HAS_KERNING(face))
        for (const RenderedGlyph& a : glyphs)
            for (const RenderedGlyph& b : glyphs) {
                FT_Vector k{};
                FT_Get_Kerning(face, FT_Get_Char_Index(face, a.Code), FT_Get_Char_Index(face, b.Code),
                               FT_KERNING_DEFAULT, &k);
                int amount = int(std::lround(k.x / 64.0));
                if (amount != 0) kernings.push_back({{a.Code, b.Code}, amount});
            }
    // The name belongs to the face, so it is copied before the face is released.
    std::string family = face->family_name ? face->family_name : "font";
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    int pageCount = 0;
    PlaceGlyphs(glyphs, request.PageSize, pageCount);
    std::vector<ContentImage> pages(size_t(pageCount), ContentImage(request.PageSize, request.PageSize));
    for (const RenderedGlyph& g : glyphs) BlitImage(g.Image, pages[size_t(g.Page)], g.X, g.Y);

    std::ostringstream fnt;
    fnt << "info face=\"" << family << "\" size=" << request.PixelSize
        << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=0,0"
        << " outline=" << request.Outline << "\n";
    fnt << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << request.PageSize
        << " scaleH=" << request.PageSize << " pages=" << pageCount << " packed=0\n";
    for (int p = 0; p < pageCount; ++p) {
        std::string name = PageName(request.Name, p);
        fnt << "page id=" << p << " file=\"" << name << "\"\n";
        // A failure here leaves the pages saved so far on disk and in the written list.
        if (!SavePng(pages[size_t(p)], folder + "/" + name)) return error = "cannot write " + name, false;
        written.push_back(name);
    }
    fnt << "chars count=" << glyphs.size() << "\n";
    // The format counts yoffset down from the top of the line: with a base of 40, a glyph whose
    // top is 30 above the baseline gets 10.
    for (const RenderedGlyph& g : glyphs)
        fnt << "char id=" << g.Code << " x=" << g.X << " y=" << g.Y << " width=" << g.Image.Width
            << " height=" << g.Image.Height << " xoffset=" << g.Left << " yoffset=" << (base - g.Top)
            << " xadvance=" << g.Advance << " page=" << g.Page << " chnl=15\n";
    fnt << "kernings count=" << kernings.size() << "\n";
    for (const auto& k : kernings)
        fnt << "kerning first=" << k.first.first << " second=" << k.first.second << " amount=" << k.second
            << "\n";
    if (!SaveText(fnt.str(), folder + "/" + request.Name))
        return error = "cannot write " + request.Name, false;
    written.push_back(request.Name);
    return true;
}

namespace {

// Source-over blending of a glyph image onto the target.
void BlendOver(const ContentImage& source, ContentImage& target, int x, int y) {
    // Differs from PaintCoverage in that the source brings its own colour and alpha for each
    // pixel; the arithmetic is the same.
    for (int row = 0; row < source.Height; ++row)
        for (int col = 0; col < source.Width; ++col) {
            int tx = x + col, ty = y + row;
            if (tx < 0 || ty < 0 || tx >= target.Width || ty >= target.Height) continue;
            const uint8_t* s = source.At(col, row);
            uint8_t* t = target.At(tx, ty);
            int sa = s[3], ta = t[3];
            int outA = sa + ta * (255 - sa) / 255;
            for (int c = 0; c < 3; ++c)
                t[c] = outA == 0 ? 0 : uint8_t((s[c] * sa + t[c] * ta * (255 - sa) / 255) / outA);
            t[3] = uint8_t(outA);
        }
}

}  // namespace

bool DrawTextLine(const std::string& fontFile, int pixelSize, int outline, const std::string& text,
                  int centreX, int baselineY, ContentImage& target, std::string& error) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library)) return error = "FreeType failed to start", false;
    if (FT_New_Face(library, fontFile.c_str(), 0, &face)) {
        FT_Done_FreeType(library);
        return error = "cannot open font file " + fontFile, false;
    }
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize));
    std::vector<RenderedGlyph> glyphs;
    int width = 0;
    // Each byte is one character code. The unsigned type keeps bytes from 0x80 up from turning
    // into negative values.
    for (unsigned char c : text) {
        RenderedGlyph g;
        // A character that cannot be rendered is skipped and adds no width.
        if (!RenderGlyph(library, face, c, outline, g)) continue;
        width += g.Advance;
        glyphs.push_back(std::move(g));
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    // The full width has to be known before the first glyph is drawn, hence the two passes. A
    // width of 101 centred at 200 starts the pen at 150.
    int pen = centreX - width / 2;
    for (const RenderedGlyph& g : glyphs) {
        BlendOver(g.Image, target, pen + g.Left, baselineY - g.Top);
        pen += g.Advance;
    }
    return true;
}
