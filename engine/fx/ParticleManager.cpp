#include "engine/fx/ParticleManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DescFile.h"
#include "engine/core/Log.h"

namespace {

// Transparent pixels between frames, so linear filtering never reaches a neighbour.
constexpr int FrameGap = 2;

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
        c.x = centre.x + x * cosine - y * sine;
        c.y = centre.y + x * sine + y * cosine;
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

const MP_Manager::PackedImage* MP_Manager::PackImage(const std::string& name, const AtlasFactory& factory,
                                                     const ImageSizeFunction& sizeOf) {
    for (const PackedImage& packed : packed_) {
        if (packed.name == name) return &packed;
    }
    int width = 0, height = 0;
    if (!sizeOf(name, width, height) || width <= 0 || height <= 0) {
        DebugLog("Particle image %s is missing or unreadable", name.c_str());
        return nullptr;
    }
    float shrink = std::min(1.0f, float(MaxFrameSide) / float(std::max(width, height)));
    MP_Frame frame;
    frame.fileName = name;
    frame.width = std::max(1, int(width * shrink));
    frame.height = std::max(1, int(height * shrink));
    if (shelfX_ + frame.width > AtlasSide) {
        shelfY_ += shelfHeight_ + FrameGap;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (atlases_.empty() || shelfY_ + frame.height > AtlasSide) {
        std::unique_ptr<MP_Atlas> atlas = factory(AtlasSide, AtlasSide);
        if (!atlas) return nullptr;
        atlases_.push_back(std::move(atlas));
        shelfX_ = shelfY_ = shelfHeight_ = 0;
    }
    frame.x = shelfX_;
    frame.y = shelfY_;
    MP_Atlas& atlas = *atlases_.back();
    atlas.LoadFrame(frame);
    shelfX_ += frame.width + FrameGap;
    shelfHeight_ = std::max(shelfHeight_, frame.height);
    // Half a texel in from each edge: the quad's border samples its own frame only.
    float w = float(atlas.GetWidth());
    float h = float(atlas.GetHeight());
    PackedImage packed;
    packed.name = name;
    packed.ref.atlas = int(atlases_.size()) - 1;
    packed.ref.uv = RectF((frame.x + 0.5f) / w, (frame.y + 0.5f) / h, (frame.x + frame.width - 0.5f) / w,
                          (frame.y + frame.height - 0.5f) / h);
    packed_.push_back(packed);
    return &packed_.back();
}

void MP_Manager::BuildAtlases(const AtlasFactory& factory, const ImageSizeFunction& sizeOf) {
    for (const auto& emitter : emitters_) {
        const std::string& image = emitter->GetDesc().image;
        if (image.empty()) continue;
        const PackedImage* packed = PackImage(image, factory, sizeOf);
        if (packed) emitter->frame = packed->ref;
    }
}

void MP_Manager::DrawEmitter(const MP_Emitter& emitter, MP_Atlas& atlas) {
    const std::vector<MP_Particle>& particles = emitter.GetParticles();
    atlas.SetBlendMode(emitter.GetDesc().additive);
    atlas.BeginEmitter(emitter);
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
    for (const auto& atlas : atlases_) atlas->DestroyTexture();
}
