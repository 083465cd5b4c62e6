/*
 * Loads particle emitters from desc text, packs their images onto shared atlas pages and turns
 * live particles into textured quads. The order is LoadEffectText, then BuildAtlases, which gives
 * each emitter whose image could be placed an index into atlases_ and a uv rectangle, then Update
 * and DrawLayer as time passes. Emitters loaded after BuildAtlases need another call to it, while
 * Duplicate hands the copy its source's frame. packed_ outlives a call, so an image name placed
 * once is not packed again.
 */
#include "engine/fx/ParticleManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DescFile.h"
#include "engine/core/Log.h"

namespace {

// Transparent pixels between frames, so linear filtering never reaches a neighbour.
constexpr int FrameGap = 2;

// ColorToBytes fills b[0] to b[3]; the result holds b[3] in its top byte, then b[0], b[1] and
// b[2], so bytes 0x11, 0x22, 0x33, 0xFF become 0xFF112233.
uint32_t PackColor(const ColorF& color) {
    uint8_t b[4];
    ColorToBytes(b, color);
    return (uint32_t(b[3]) << 24) | (uint32_t(b[0]) << 16) | (uint32_t(b[1]) << 8) | uint32_t(b[2]);
}

// Corners top-left, top-right, bottom-right, bottom-left of the turned square.
MP_ParticleQuad MakeQuad(const PointF& centre, float size, float rotation, const RectF& uv, uint32_t color) {
    static const float kCornerX[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
    static const float kCornerY[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
    float sine = 0.0f, cosine = 1.0f;
    SinCos(rotation * DegToRad, sine, cosine);
    float half = size * 0.5f;
    MP_ParticleQuad quad;
    quad.color = color;
    for (int i = 0; i < 4; ++i) {
        float x = kCornerX[i] * half;
        float y = kCornerY[i] * half;
        MP_ParticleCorner& c = quad.corners[i];
        // Turns the corner about the centre: with size 8 the first corner starts at (-4, -4) from
        // it, and a rotation of 90 lands it at (4, -4), where the second corner sat.
        c.x = centre.x + x * cosine - y * sine;
        c.y = centre.y + x * sine + y * cosine;
        // Picked by the unturned corner, so the image turns together with the square.
        c.u = kCornerX[i] < 0.0f ? uv.x1 : uv.x2;
        c.v = kCornerY[i] < 0.0f ? uv.y1 : uv.y2;
    }
    return quad;
}

}  // namespace

int MP_Manager::LoadEffectText(const std::string& text) {
    DescFile file(text);
    std::string tag;
    DescFile block;
    int count = 0;
    while (file.NextBlock(tag, block)) {
        if (tag != "<Emitter>") continue;
        MP_EmitterDesc desc;
        if (!ReadEmitterDesc(block, desc)) continue;
        // Each emitter is its own heap object, so pointers from the finders and from Duplicate
        // survive the growth of emitters_.
        emitters_.push_back(std::make_unique<MP_Emitter>(desc));
        ++count;
    }
    return count;
}

MP_Emitter* MP_Manager::FindFirst(const std::string& name) const {
    for (const auto& emitter : emitters_) {
        if (emitter->GetName() == name) return emitter.get();
    }
    return nullptr;
}

MP_Emitter* MP_Manager::FindFree(const std::string& name) const {
    for (const auto& emitter : emitters_) {
        if (emitter->GetName() == name && !emitter->IsPlaying() && !emitter->IsAttached())
            return emitter.get();
    }
    return nullptr;
}

MP_Emitter* MP_Manager::Duplicate(const MP_Emitter& source) {
    auto copy = std::make_unique<MP_Emitter>(source.GetDesc());
    copy->frame = source.frame;
    emitters_.push_back(std::move(copy));
    return emitters_.back().get();
}

void MP_Manager::StopAll() {
    for (const auto& emitter : emitters_) emitter->Interrupt();
}

void MP_Manager::Update(float milliseconds) {
    for (const auto& emitter : emitters_) {
        if (emitter->IsPlaying()) emitter->Update(milliseconds);
    }
}

namespace {

// The page height for shelves reaching down to used: a power of two, so that drivers without
// free texture sizes take it as it is.
int PageHeightFor(int used) {
    // Doubles from 1 until it covers used: 300 gives 512, while 256 stays 256. PlaceImage keeps
    // each page within AtlasSide, so the cap cuts no frame off.
    int height = 1;
    while (height < used && height < MP_Manager::AtlasSide) height *= 2;
    return height;
}

}  // namespace

MP_Manager::PackedImage* MP_Manager::PlaceImage(const std::string& name, const ImageSizeFunction& sizeOf,
                                                std::vector<int>& pageHeights) {
    // A name packed in this call or an earlier one is reused. That includes an image whose atlas
    // could not be made: its ref.atlas stays -1 and later calls do not try it again.
    for (PackedImage& packed : packed_) {
        if (packed.name == name) return &packed;
    }
    int width = 0, height = 0;
    // Nothing is recorded for a failed image, so the next emitter that names it asks sizeOf again.
    if (!sizeOf(name, width, height) || width <= 0 || height <= 0) {
        DebugLog("Particle image %s is missing or unreadable", name.c_str());
        return nullptr;
    }
    // Scales by the longer side and never enlarges: 512 x 128 shrinks by 0.5 to 256 x 64. The max
    // with 1 keeps a very thin image, such as 1000 x 1, from truncating to no height.
    float shrink = std::min(1.0f, float(MaxFrameSide) / float(std::max(width, height)));
    MP_Frame frame;
    frame.fileName = name;
    frame.width = std::max(1, int(width * shrink));
    frame.height = std::max(1, int(height * shrink));
    // A frame too wide for the rest of the shelf opens a new shelf below the tallest frame of this
    // one. No frame is wider than MaxFrameSide, so an empty shelf has room for it.
    if (shelfX_ + frame.width > AtlasSide) {
        shelfY_ += shelfHeight_ + FrameGap;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    // The first new image of a BuildAtlases call finds no page and opens one. So does a frame that
    // would reach below AtlasSide; the rest of the old page then stays unused.
    if (pageHeights.empty() || shelfY_ + frame.height > AtlasSide) {
        pageHeights.push_back(0);
        shelfX_ = shelfY_ = shelfHeight_ = 0;
    }
    frame.x = shelfX_;
    frame.y = shelfY_;
    shelfX_ += frame.width + FrameGap;
    shelfHeight_ = std::max(shelfHeight_, frame.height);
    pageHeights.back() = std::max(pageHeights.back(), frame.y + frame.height);
    PackedImage packed;
    packed.name = name;
    packed.frame = frame;
    packed.ref.atlas = int(pageHeights.size()) - 1;
    packed_.push_back(packed);
    return &packed_.back();
}

void MP_Manager::BuildAtlases(const AtlasFactory& factory, const ImageSizeFunction& sizeOf) {
    // Places first, pixels after: each page is made only as tall as its shelves reach, which for
    // the usual handful of sparks is a small part of a square page.
    const size_t firstImage = packed_.size();
    std::vector<int> pageHeights;
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    // Holds indices into packed_ and not pointers, since a later PlaceImage may reallocate the
    // vector.
    std::vector<std::pair<MP_Emitter*, size_t>> users;
    for (const auto& emitter : emitters_) {
        const std::string& image = emitter->GetDesc().image;
        if (image.empty()) continue;
        if (const PackedImage* packed = PlaceImage(image, sizeOf, pageHeights))
            users.emplace_back(emitter.get(), size_t(packed - packed_.data()));
    }
    std::vector<int> pageIndex;
    for (int used : pageHeights) {
        std::unique_ptr<MP_Atlas> atlas = factory(AtlasSide, PageHeightFor(used));
        // Maps each page of this call to its slot in atlases_, or to -1 when the factory gave
        // none. The slot number is taken before the push_back that fills it.
        pageIndex.push_back(atlas ? int(atlases_.size()) : -1);
        if (atlas) atlases_.push_back(std::move(atlas));
    }
    // Images of earlier calls already hold atlases_ indices; sending them through pageIndex would
    // point them at the wrong atlas.
    for (size_t i = firstImage; i < packed_.size(); ++i) {
        PackedImage& packed = packed_[i];
        packed.ref.atlas = pageIndex[size_t(packed.ref.atlas)];
        if (packed.ref.atlas < 0) continue;
        MP_Atlas& atlas = *atlases_[size_t(packed.ref.atlas)];
        const MP_Frame& frame = packed.frame;
        atlas.LoadFrame(frame);
        // Half a texel in from each edge: the quad's border samples its own frame only.
        float w = float(atlas.GetWidth());
        float h = float(atlas.GetHeight());
        // For a frame at x 0 that is 64 wide on a 1024 wide atlas, u runs from 0.5/1024 to
        // 63.5/1024.
        packed.ref.uv = RectF((frame.x + 0.5f) / w, (frame.y + 0.5f) / h, (frame.x + frame.width - 0.5f) / w,
                              (frame.y + frame.height - 0.5f) / h);
    }
    for (const auto& [emitter, index] : users) {
        // An emitter whose page could not be made keeps the frame it had before.
        if (packed_[index].ref.atlas >= 0) emitter->frame = packed_[index].ref;
    }
}

void MP_Manager::DrawEmitter(const MP_Emitter& emitter, MP_Atlas& atlas) {
    const std::vector<MP_Particle>& particles = emitter.GetParticles();
    atlas.SetBlendMode(emitter.GetDesc().additive);
    atlas.BeginEmitter(emitter);
    // The cap limits the count announced here; the loop below still hands over each particle.
    atlas.BeginBatch(int(std::min<size_t>(particles.size(), MaxBatchQuads)));
    for (const MP_Particle& p : particles) {
        atlas.AddParticle(MakeQuad(p.position, emitter.SizeAt(p), p.rotation, emitter.frame.uv,
                                   PackColor(emitter.ColorAt(p))));
    }
    atlas.FlushBatch();
}

void MP_Manager::DrawLayer(int layer) {
    for (const auto& emitter : emitters_) {
        if (emitter->GetLayer() != layer || emitter->GetParticles().empty()) continue;
        int index = emitter->frame.atlas;
        if (index < 0 || index >= int(atlases_.size())) continue;
        DrawEmitter(*emitter, *atlases_[size_t(index)]);
    }
}

void MP_Manager::ReleaseTextures() {
    // The atlases themselves stay in the list, so the indices in the emitters' frames remain
    // valid.
    for (const auto& atlas : atlases_) atlas->DestroyTexture();
}
