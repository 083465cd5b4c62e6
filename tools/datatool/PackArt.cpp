// Images of the content build: stand-alone pictures, the cursor, the window icon and the sprite atlases.

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/StringUtils.h"
#include "tools/datatool/AtlasPacker.h"
#include "tools/datatool/ContentImage.h"
#include "tools/datatool/CurWriter.h"
#include "tools/datatool/FontMaker.h"
#include "tools/datatool/PackSteps.h"
#include "tools/datatool/SvgRender.h"

namespace {

// Art paths are relative to art/ in the content folder. Vars are filled in after reading, so one
// template file can serve many blocks with different values. A missing file is reported under
// owner, and callers decide whether to stop.
bool LoadSvg(PackContext& context, const DescFile& block, const std::string& owner, std::string& svg) {
    std::string file = DescString(block, "Svg");
    if (!ReadContentFile(context.ContentDir + "/art/" + file, svg)) {
        context.Fail(owner, "missing SVG art/" + file);
        return false;
    }
    svg = ApplySvgVars(svg, DescString(block, "Vars"));
    return true;
}

// Moves RenderSvg's error text into context.Errors under owner, so callers only have to check the
// result.
bool Render(PackContext& context, const std::string& owner, const std::string& svg, int w, int h,
            const SvgFrameTransform& transform, ContentImage& out) {
    std::string error;
    if (RenderSvg(svg, w, h, transform, out, error)) return true;
    context.Fail(owner, error);
    return false;
}

// The format follows the extension of name, in either letter case: jpg uses quality, anything else
// is written as PNG and ignores it. A failed write is recorded and does not stop the caller.
void SaveImage(PackContext& context, const ContentImage& image, const std::string& name, int quality) {
    std::string ext = GetFileExtension(ToLower(name));
    bool ok = ext == "jpg" ? SaveJpg(image, context.DataDir + "/" + name, quality)
                           : SavePng(image, context.DataDir + "/" + name);
    if (!ok) context.Fail(name, "cannot write");
}

// "Size = 64" or "Size = 64, 32".
void ReadSize(const DescFile& block, const std::string& key, int& w, int& h) {
    std::vector<int> size;
    block.GetIntList(key, size);
    // An absent key gives 0 x 0, which PackImage relies on to tell that there is no large picture.
    // A single number makes a square: 64 gives 64 x 64.
    w = size.empty() ? 0 : size[0];
    h = size.size() > 1 ? size[1] : w;
}

// The suffix goes before the extension, so SaveImage still picks the same format: "back.jpg" with
// "_156" becomes "back_156.jpg".
std::string VariantName(const std::string& name, const std::string& suffix) {
    std::string base, ext;
    SplitFileExtension(name, base, ext);
    return base + suffix + "." + ext;
}

// "Text", "TextFont", "TextSize" and "TextY" (fractions of the height) put a line of text over the picture.
void AddText(PackContext& context, const DescFile& block, const std::string& name, ContentImage& image) {
    std::string text = DescString(block, "Text");
    if (text.empty()) return;
    // Size and position are fractions, so the text keeps its proportions in both the normal and
    // the large picture. With the defaults a height of 64 gives 19 pixel text at y = 51, and a
    // height of 156 gives 46 pixels at y = 124.
    float size = DescFloat(block, "TextSize", 0.3f), y = DescFloat(block, "TextY", 0.8f);
    int pixels = std::max(4, int(size * image.Height));
    std::string error;
    if (!DrawTextLine(DescString(block, "TextFont"), pixels, std::max(1, pixels / 14), text, image.Width / 2,
                      int(y * image.Height), image, error))
        context.Fail(name, error);
}

// Straight-alpha "over": top drawn onto base, both of one size.
void DrawOver(const ContentImage& top, ContentImage& base) {
    for (int y = 0; y < base.Height; ++y)
        for (int x = 0; x < base.Width; ++x) {
            const uint8_t* t = top.At(x, y);
            uint8_t* b = base.At(x, y);
            // ba is the part of the base that still shows through the top. With top alpha 128 over
            // an opaque base, ta is about 0.502, ba about 0.498 and a is 1, so the colours mix
            // half and half. Dividing by a keeps the colours straight rather than premultiplied,
            // and the test for a > 0 avoids a division by zero where both are clear.
            float ta = t[3] / 255.0f, ba = b[3] / 255.0f * (1.0f - ta), a = ta + ba;
            for (int c = 0; c < 3; ++c)
                b[c] = a > 0.0f ? uint8_t(std::lround((t[c] * ta + b[c] * ba) / a)) : 0;
            b[3] = uint8_t(std::lround(a * 255.0f));
        }
}

// The picture, over the optional "Under" art (a toggled twin shares the normal picture that way).
bool RenderImage(PackContext& context, const std::string& name, const std::string& svg,
                 const std::string& under, int w, int h, ContentImage& out) {
    // With under art, that is drawn into out first and the picture is laid over it. If the second
    // render fails, out already holds the under art alone, so it must not be used after a false
    // result.
    if (under.empty()) return Render(context, name, svg, w, h, {}, out);
    ContentImage top;
    return Render(context, name, under, w, h, {}, out) && Render(context, name, svg, w, h, {}, top) &&
           (DrawOver(top, out), true);
}

void PackImage(PackContext& context, const DescFile& block) {
    std::string name = DescString(block, "Name"), svg, under;
    if (!LoadSvg(context, block, name, svg)) return;
    std::string underFile = DescString(block, "Under");
    // The under art is used as it stands in its file: the block's Vars are applied to Svg only.
    if (!underFile.empty() && !ReadContentFile(context.ContentDir + "/art/" + underFile, under)) {
        context.Fail(name, "missing SVG art/" + underFile);
        return;
    }
    int quality = DescInt(block, "Quality", 90);
    int w, h;
    ReadSize(block, "Size", w, h);
    ContentImage image;
    // A failed render skips this size only; the large one below is still tried.
    if (RenderImage(context, name, svg, under, w, h, image)) {
        AddText(context, block, name, image);
        SaveImage(context, image, name, quality);
    }
    // The large picture is rendered from the SVG again instead of being scaled up, and its text is
    // laid out anew. Its suffix is fixed, whatever size Large gives.
    ReadSize(block, "Large", w, h);
    if (w > 0 && RenderImage(context, name, svg, under, w, h, image)) {
        AddText(context, block, name, image);
        SaveImage(context, image, VariantName(name, "_156"), quality);
    }
}

// Renders the SVG once per entry of Sizes and stores the results together in one cursor file. One
// failed size abandons the whole cursor, so no file with a size left out is written.
void PackCursor(PackContext& context, const DescFile& block) {
    std::string name = DescString(block, "Name"), svg;
    if (!LoadSvg(context, block, name, svg)) return;
    std::vector<int> sizes;
    std::vector<float> hot;
    block.GetIntList("Sizes", sizes);
    block.GetFloatList("Hot", hot);
    std::vector<CursorImage> images;
    for (int size : sizes) {
        CursorImage c;
        if (!Render(context, name, svg, size, size, {}, c.Image)) return;
        // Hot is a pair of fractions of the size, so the hot spot stays on the same point of the
        // picture: 0.25 gives 8 at size 32 and 16 at size 64. With fewer than two numbers it falls
        // to the top left corner.
        c.HotX = hot.size() > 1 ? int(hot[0] * size) : 0;
        c.HotY = hot.size() > 1 ? int(hot[1] * size) : 0;
        images.push_back(std::move(c));
    }
    if (!SaveBytes(WriteCursorFile(images), context.DataDir + "/" + name)) context.Fail(name, "cannot write");
}

}  // namespace

// content/images.desc: "<Image>" blocks (SVG, size, optional "_156" size) and "<Cursor>" blocks.
void PackImages(PackContext& context) {
    DescFile manifest;
    if (!ReadManifest(context, "images.desc", manifest)) return;
    std::string tag;
    DescFile block;
    // A block that fails leaves its errors in context and the loop goes on, so one run reports the
    // problems of many blocks. Other tags are passed over.
    while (manifest.NextBlock(tag, block)) {
        if (tag == "<Image>") PackImage(context, block);
        if (tag == "<Cursor>") PackCursor(context, block);
    }
}

namespace {

// One member of an atlas: a sheet of Cols x Rows frames of one SVG, animated by a named motion.
struct AtlasMember {
    std::string Texture;  // member texture name, "chip1.png"
    std::string Svg;
    // One of the names FrameTransform knows; any other name, like "none", leaves the frames
    // unchanged.
    std::string Anim = "none";
    // ReadMember keeps both at 1 or more, which the division for the row count depends on.
    int Frames = 1, Cols = 1;
    float Aspect = 1.0f;  // frame width / height
};

// The frames share one full cycle, and the step after the last frame would be frame 0 again, so
// the animation loops without a jump. With 4 frames, wave is 0, 1, 0, -1.
SvgFrameTransform FrameTransform(const std::string& anim, int frame, int frames) {
    SvgFrameTransform t;
    double phase = frames > 0 ? 2.0 * M_PI * frame / frames : 0.0;
    float wave = float(std::sin(phase));
    if (anim == "pulse") {
        // Over 4 frames the scale runs 1, 1.07, 1, 0.93, while the brightening runs 0, 0.06, 0.12,
        // 0.06 and so peaks half a cycle in.
        t.Scale = 1.0f + 0.07f * wave;
        t.Brighten = 0.12f * (1.0f - float(std::cos(phase))) * 0.5f;
    } else if (anim == "spin") {
        // Even steps instead of a wave: 8 frames turn by 45 degrees each.
        t.Angle = 360.0f * frame / float(std::max(1, frames));
    } else if (anim == "bob") {
        // The offset is positive downwards, so the picture is smallest at its lowest point and
        // largest at its highest.
        t.OffsetY = 0.04f * wave;
        t.Scale = 1.0f - 0.02f * wave;
    } else if (anim == "flicker") {
        // Opacity moves between 0.6 and 1 and brightening between 0 and 0.2, both rising together,
        // so the picture is whitest when it is most solid.
        t.Opacity = 0.8f + 0.2f * wave;
        t.Brighten = 0.2f * (1.0f + wave) * 0.5f;
    } else if (anim == "wobble") {
        t.Angle = 8.0f * wave;
    }
    return t;
}

// Gathered from the manifest's blocks first, then used for output: Members is rendered anew for
// each variant, while SpriteText is written once for all of them.
struct AtlasBuild {
    std::string Name;
    std::vector<AtlasMember> Members;
    std::string SpriteText;  // the generated sprite file
};

// Keeps the text and the list in step: the record goes into this atlas's sprite file and also into
// context.Sprites, which runs on across atlases and is where AddAliasSet looks for sprites.
void AddSpriteRecord(PackContext& context, AtlasBuild& atlas, const PackedSprite& sprite) {
    std::ostringstream s;
    s << "<Sprite>\n{\n   Name=" << sprite.Name << "\n   Texture=" << sprite.Texture
      << "\n   SizeX=" << sprite.Cols << "\n   SizeY=" << sprite.Rows << "\n   Time=" << sprite.Time << "\n";
    if (!sprite.Color.empty()) s << "   Color=" << sprite.Color << "\n";
    s << "}\n";
    atlas.SpriteText += s.str();
    context.Sprites.push_back(sprite);
}

void AddSpriteRecord(PackContext& context, AtlasBuild& atlas, const std::string& name,
                     const std::string& texture, int cols, int rows, int time, const std::string& color) {
    PackedSprite sprite;
    sprite.Name = name;
    sprite.Texture = texture;
    sprite.Cols = cols;
    sprite.Rows = rows;
    sprite.Time = time;
    sprite.Color = color;
    AddSpriteRecord(context, atlas, sprite);
}

// A chip set that draws with another set's chips: every sprite made so far whose name begins with From
// gets a twin that begins with Set instead, over the same texture.
void AddAliasSet(PackContext& context, AtlasBuild& atlas, const DescFile& block) {
    std::string set = DescString(block, "Set"), from = DescString(block, "From");
    // An empty From would match the name of every sprite, so it is refused here.
    if (set.empty() || from.empty())
        return context.Fail("atlases/" + atlas.Name, "<AliasSet> needs Set and From");
    // The twins are collected before they are added, because AddSpriteRecord appends to
    // context.Sprites and could invalidate the loop over it.
    std::vector<PackedSprite> twins;
    for (const PackedSprite& sprite : context.Sprites)
        if (sprite.Name.rfind(from, 0) == 0) {
            PackedSprite twin = sprite;
            // With From "red_" and Set "blue_", "red_5" gets the twin "blue_5". The rest of the
            // record, including texture and grid, is copied unchanged.
            twin.Name = set + sprite.Name.substr(from.size());
            twins.push_back(twin);
        }
    if (twins.empty()) context.Fail("atlases/" + atlas.Name, "no sprite begins with \"" + from + "\"");
    for (const PackedSprite& twin : twins) AddSpriteRecord(context, atlas, twin);
}

AtlasMember ReadMember(PackContext& context, const DescFile& block, const std::string& texture) {
    AtlasMember m;
    m.Texture = texture;
    // A member whose SVG is missing is still returned, with empty text. It keeps its place and
    // size in the atlas, and RenderMemberSheet draws no frames for it.
    if (!LoadSvg(context, block, texture, m.Svg)) m.Svg.clear();
    m.Anim = DescString(block, "Anim", "none");
    m.Frames = std::max(1, DescInt(block, "Frames", 1));
    // Without Cols the frames lie in a single row.
    m.Cols = std::max(1, DescInt(block, "Cols", m.Frames));
    m.Aspect = DescFloat(block, "Aspect", 1.0f);
    return m;
}

// "<Sprite>": a member with its sprite; "<Image>": a member without one; "<Alias>": a sprite on a member
// made elsewhere; "<Family>": one sprite per set and variant over shared members (bonus overlays);
// "<AliasSet>": a chip set over another set's sprites.
void ReadAtlasBlock(PackContext& context, AtlasBuild& atlas, const std::string& tag, const DescFile& block) {
    std::string name = DescString(block, "Name");
    if (tag == "<Image>") {
        // An image gives its texture name in full, while a sprite's texture is its own name plus
        // ".png".
        atlas.Members.push_back(ReadMember(context, block, name));
    } else if (tag == "<Sprite>") {
        AtlasMember m = ReadMember(context, block, name + ".png");
        // Rounds up so that a partly filled last row counts: 10 frames in 4 columns need (10 + 3)
        // / 4 = 3 rows. RenderMemberSheet uses the same formula, and the two must agree or the
        // sprite's grid would not fit its sheet.
        int rows = (m.Frames + m.Cols - 1) / m.Cols;
        AddSpriteRecord(context, atlas, name, m.Texture, m.Cols, rows, DescInt(block, "Time", 500),
                        DescString(block, "Color"));
        atlas.Members.push_back(m);
    } else if (tag == "<Alias>") {
        // The grid is taken from this block alone and is not compared with the member, so Cols and
        // Rows have to repeat that member's layout.
        AddSpriteRecord(context, atlas, name, DescString(block, "Texture"), DescInt(block, "Cols", 1),
                        DescInt(block, "Rows", 1), DescInt(block, "Time", 500), DescString(block, "Color"));
    } else if (tag == "<Family>") {
        std::vector<std::string> sets, svgs;
        block.GetStringList("Sets", sets);
        block.GetStringList("Variants", svgs);
        std::string prefix = DescString(block, "Prefix");
        for (size_t v = 0; v < svgs.size(); ++v) {
            // Each variant is the family's own text with an Svg line added, so ReadMember finds
            // Anim, Frames, Vars and the rest as in a normal block.
            DescFile variant(block.GetText() + "\nSvg = " + svgs[v] + "\n");
            std::string texture = prefix + "_bonus" + std::to_string(v) + ".png";
            AtlasMember m = ReadMember(context, variant, texture);
            int rows = (m.Frames + m.Cols - 1) / m.Cols;
            // The sets share the variant's sheet: 3 sets and 4 variants make 12 sprite records but
            // only 4 members.
            for (const std::string& set : sets)
                AddSpriteRecord(context, atlas, prefix + set + "_bonus" + std::to_string(v), texture, m.Cols,
                                rows, DescInt(block, "Time", 500), "");
            atlas.Members.push_back(m);
        }
    } else if (tag == "<AliasSet>") {
        AddAliasSet(context, atlas, block);
    }
}

void RenderMemberSheet(PackContext& context, const AtlasMember& m, int cell, ContentImage& sheet) {
    // The cell size is the frame height, and Aspect gives the width: cell 48 with Aspect 1.5 makes
    // frames of 72 x 48.
    int fw = int(std::lround(cell * m.Aspect)), fh = cell;
    int rows = (m.Frames + m.Cols - 1) / m.Cols;
    sheet = ContentImage(fw * m.Cols, fh * rows);
    for (int f = 0; f < m.Frames && !m.Svg.empty(); ++f) {
        ContentImage frame;
        // The sheet already has its full size here, so after a failed frame the atlas layout still
        // holds and only the remaining frames stay undrawn.
        if (!Render(context, m.Texture, m.Svg, fw, fh, FrameTransform(m.Anim, f, m.Frames), frame)) return;
        // Frames fill the sheet row by row: with 4 columns of 72 x 48, frame 5 lands in column 1
        // of row 1, at (72, 48).
        BlitImage(frame, sheet, (f % m.Cols) * fw, (f / m.Cols) * fh);
    }
}

void WriteAtlasVariant(PackContext& context, const AtlasBuild& atlas, const std::string& suffix, int cell) {
    std::vector<ContentImage> sheets(atlas.Members.size());
    std::vector<AtlasSlot> slots;
    // The sheets are rendered before packing because their sizes are the input of the layout.
    for (size_t i = 0; i < atlas.Members.size(); ++i) {
        RenderMemberSheet(context, atlas.Members[i], cell, sheets[i]);
        slots.push_back({atlas.Members[i].Texture, sheets[i].Width, sheets[i].Height});
    }
    int w = 0, h = 0;
    PackAtlasSlots(slots, w, h);
    ContentImage image(w, h);
    std::string variantName = atlas.Name + suffix;
    std::ostringstream file;
    file << "<TextureAtlas>\n{\n   Name=" << variantName << "\n   Texture=" << variantName << ".png\n}\n";
    // sheets[i] is drawn at slots[i], so PackAtlasSlots has to leave the slots in member order and
    // only fill in their positions.
    for (size_t i = 0; i < slots.size(); ++i) {
        BlitImage(sheets[i], image, slots[i].X, slots[i].Y);
        file << "<Sprite>\n{\n   Texture=" << slots[i].Name << "\n   OffsetX=" << slots[i].X
             << "\n   OffsetY=" << slots[i].Y << "\n   Width=" << slots[i].Width
             << "\n   Height=" << slots[i].Height << "\n}\n";
    }
    SaveImage(context, image, variantName + ".png", 0);
    WriteDataText(context, variantName + ".atlas", file.str(), false);
}

void PackAtlas(PackContext& context, const std::string& manifestName) {
    DescFile manifest;
    if (!ReadManifest(context, "atlases/" + manifestName, manifest)) return;
    AtlasBuild atlas;
    atlas.Name = DescString(manifest, "Name");
    std::string tag;
    DescFile block;
    while (manifest.NextBlock(tag, block)) ReadAtlasBlock(context, atlas, tag, block);
    // "Variants = :48, _156:156, ..." — the size suffix and the frame size in pixels of each variant.
    std::vector<std::string> variants;
    manifest.GetStringList("Variants", variants);
    for (const std::string& v : variants) {
        size_t colon = v.find(':');
        if (colon == std::string::npos) continue;
        // ":48" gives an empty suffix and a cell of 48, "_156:156" gives "_156" and 156. Entries
        // without a colon were skipped above without an error.
        WriteAtlasVariant(context, atlas, v.substr(0, colon), ReadDecimalInt(v.substr(colon + 1)));
    }
    // One sprite file serves all variants, since its records hold frame counts and no pixel sizes.
    WriteDataText(context, atlas.Name + ".sprites", atlas.SpriteText, true);
    context.SpriteFiles.push_back(atlas.Name + ".sprites");
    // Only the name without a suffix is listed, and the variant with the empty suffix is what
    // writes that file.
    context.AtlasFiles.push_back(atlas.Name + ".atlas");
}

}  // namespace

// content/atlases.desc names the atlas manifests in content/atlases, in the order of "textures.atlases".
void PackAtlases(PackContext& context) {
    DescFile list;
    if (!ReadManifest(context, "atlases.desc", list)) return;
    std::vector<std::string> names;
    list.GetStringList("Atlases", names);
    // The order matters beyond the list of files: an <AliasSet> finds only sprites added before
    // it, in its own atlas or an earlier one.
    for (const std::string& name : names) PackAtlas(context, name);
}
