/*
 * Keeps a page of RGBA particle images in memory, mirrors it into a renderer texture and turns
 * particle quads into indexed triangle draws. Frame changes touch only the pixels and mark the
 * page dirty; the upload waits for BeginEmitter, which then binds the page. Drawing runs
 * BeginEmitter, BeginBatch, AddParticle for the quads, then FlushBatch, without which the last
 * quads are not drawn. With no active renderer the pixel and batch bookkeeping still works, and
 * nothing is uploaded or drawn.
 */
#include "engine/fx/ParticleAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/ImageDecoder.h"

namespace {

constexpr float ParticleDepth = 2.0f;

int ClampSide(int side) {
    return std::clamp(side, 1, MaxImageSide);
}

// Widened to size_t before multiplying, so a large page cannot overflow int. Pixel (2, 1) of a
// page 4 wide starts at byte (1 * 4 + 2) * 4 = 24.
size_t PixelIndex(int x, int y, int width) {
    return (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
}

}  // namespace

MP_Atlas::MP_Atlas(int width, int height, const std::string& fileName)
    : width_(ClampSide(width)), height_(ClampSide(height)), fileName_(fileName) {}

MP_Atlas::~MP_Atlas() = default;

// Quad 1 gets 4, 5, 6, 7, 4, 6. The clamp keeps indices within 16 bits: the last of 16384 quads
// starts at 65532 and ends at 65535.
void BuildQuadIndices(std::vector<uint16_t>& indices, int quadCount) {
    quadCount = std::clamp(quadCount, 0, MaxBatchQuads);
    indices.resize(static_cast<size_t>(quadCount) * 6);
    for (int q = 0; q < quadCount; ++q) {
        uint16_t base = static_cast<uint16_t>(q * 4);
        uint16_t* out = &indices[static_cast<size_t>(q) * 6];
        out[0] = base;
        out[1] = static_cast<uint16_t>(base + 1);
        out[2] = static_cast<uint16_t>(base + 2);
        out[3] = static_cast<uint16_t>(base + 3);
        out[4] = base;
        out[5] = static_cast<uint16_t>(base + 2);
    }
}

// The casts drop the higher bits, so 0x80FF4020 gives FF, 40, 20, 80.
void ParticleColorToBytes(uint32_t color, uint8_t out[4]) {
    out[0] = static_cast<uint8_t>(color >> 16);
    out[1] = static_cast<uint8_t>(color >> 8);
    out[2] = static_cast<uint8_t>(color);
    out[3] = static_cast<uint8_t>(color >> 24);
}

void ResampleNearest(const uint8_t* image, int imageWidth, int imageHeight, uint8_t* out, int width,
                     int height) {
    // Source positions in double precision, clamped: integer ratios of the sides would divide by
    // zero for a shrinking image and run past the row for sides that are not multiples.
    double stepX = static_cast<double>(imageWidth) / width;
    // Shrinking 4 pixels to 2 gives a step of 2 and takes pixels 0 and 2; stretching 2 to 4 gives
    // 0.5 and takes 0, 0, 1, 1.
    double stepY = static_cast<double>(imageHeight) / height;
    for (int j = 0; j < height; ++j) {
        int sy = std::min(static_cast<int>(j * stepY), imageHeight - 1);
        for (int i = 0; i < width; ++i) {
            int sx = std::min(static_cast<int>(i * stepX), imageWidth - 1);
            std::memcpy(out + PixelIndex(i, j, width), image + PixelIndex(sx, sy, imageWidth), 4);
        }
    }
}

MP_Atlas_WRAP::MP_Atlas_WRAP(int width, int height, const std::string& fileName)
    : MP_Atlas(width, height, fileName), texture_("particle atlas") {
    // The sides come from the getters because the base class has clamped them; the raw arguments
    // could be zero or too large.
    const int w = GetWidth();
    const int h = GetHeight();
    pixels_.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    texture_.imageWidth = texture_.textureWidth = w;
    texture_.imageHeight = texture_.textureHeight = h;
    if (!fileName.empty()) {
        int imageWidth = 0, imageHeight = 0;
        std::unique_ptr<uint8_t[]> image = LoadParticleImage(fileName, imageWidth, imageHeight);
        if (image) {
            // A smaller image sits at the top left with transparent pixels round it; a larger one is cut.
            MP_Frame whole;
            whole.width = std::min(imageWidth, w);
            whole.height = std::min(imageHeight, h);
            // Copied row by row because the image and the page have different row lengths.
            for (int y = 0; y < whole.height; ++y) {
                std::memcpy(&pixels_[PixelIndex(0, y, w)], image.get() + PixelIndex(0, y, imageWidth),
                            static_cast<size_t>(whole.width) * 4);
            }
        }
    }
    Upload();
}

MP_Atlas_WRAP::~MP_Atlas_WRAP() = default;

// Only the renderer's copy goes. The pixels stay here, so the page can be rebuilt without loading
// its images again.
void MP_Atlas_WRAP::DestroyTexture() {
    if (ActiveRenderer && texture_.rendererId != -1) ActiveRenderer->DeleteTexture(&texture_);
    texture_.rendererId = -1;
    // Bring the pixels back at the next draw.
    dirty_ = true;
}

// Replaces the whole texture: the old one is deleted first, while texture_ still holds its id, and
// -1 means there is none.
void MP_Atlas_WRAP::Upload() {
    // Without a renderer yet (a headless start) the pixels wait for the first draw.
    if (!ActiveRenderer) {
        dirty_ = true;
        return;
    }
    dirty_ = false;
    if (texture_.rendererId != -1) ActiveRenderer->DeleteTexture(&texture_);
    texture_.rendererId = ActiveRenderer->CreateTexture(GetWidth(), GetHeight(), pixels_.data(),
                                                        PixelFormat::RGBA, TextureWrap::Clamp, false);
    // The upload bound the atlas behind SetTexture's back.
    InvalidateTextureCache();
}

// The frame must already lie inside the page, since nothing is checked here. rgba is tightly
// packed at the frame's own width; null clears the rectangle to transparent. Marking the page
// dirty instead of uploading lets many frame changes share one upload.
void MP_Atlas_WRAP::WritePixels(const MP_Frame& frame, const uint8_t* rgba) {
    for (int y = 0; y < frame.height; ++y) {
        uint8_t* row = &pixels_[PixelIndex(frame.x, frame.y + y, GetWidth())];
        size_t bytes = static_cast<size_t>(frame.width) * 4;
        if (rgba) {
            std::memcpy(row, rgba + static_cast<size_t>(y) * bytes, bytes);
        } else {
            std::memset(row, 0, bytes);
        }
    }
    dirty_ = true;
}

namespace {

// Subtracts the frame's size from the page's instead of adding it to the position, so a huge x or
// y cannot overflow. On a page 256 wide, a frame 64 wide fits up to x = 192.
bool FrameFits(const MP_Frame& frame, int width, int height) {
    return frame.width > 0 && frame.height > 0 && frame.x >= 0 && frame.y >= 0 &&
           frame.x <= width - frame.width && frame.y <= height - frame.height;
}

}  // namespace

// A frame outside the page, or an image that does not load, leaves the page as it was. An image of
// another size is resampled to fill the frame exactly.
void MP_Atlas_WRAP::LoadFrame(const MP_Frame& frame) {
    if (!FrameFits(frame, GetWidth(), GetHeight())) return;
    int imageWidth = 0, imageHeight = 0;
    std::unique_ptr<uint8_t[]> image = LoadParticleImage(frame.fileName, imageWidth, imageHeight);
    if (!image || imageWidth <= 0 || imageHeight <= 0) return;
    if (imageWidth == frame.width && imageHeight == frame.height) {
        WritePixels(frame, image.get());
        return;
    }
    std::vector<uint8_t> resampled(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height) * 4);
    ResampleNearest(image.get(), imageWidth, imageHeight, resampled.data(), frame.width, frame.height);
    WritePixels(frame, resampled.data());
}

void MP_Atlas_WRAP::CleanRectangle(const MP_Frame& frame) {
    if (FrameFits(frame, GetWidth(), GetHeight())) WritePixels(frame, nullptr);
}

void MP_Atlas_WRAP::BeginEmitter(const MP_Emitter&) {
    if (dirty_) Upload();
    if (!ActiveRenderer) return;
    ActiveRenderer->BindTexture(&texture_);
    InvalidateTextureCache();
}

// Buffers only grow, and the indices are rebuilt only then, because their pattern depends on
// nothing but the quad's number. Resetting the count drops quads not yet flushed.
void MP_Atlas_WRAP::BeginBatch(int quadCount) {
    quadCount = std::clamp(quadCount, 1, MaxBatchQuads);
    if (quadCount > capacity_) {
        capacity_ = quadCount;
        vertices_.resize(static_cast<size_t>(capacity_) * 4);
        BuildQuadIndices(indices_, capacity_);
    }
    quadCount_ = 0;
}

void MP_Atlas_WRAP::FlushBatch() {
    if (quadCount_ > 0 && ActiveRenderer) {
        // Four vertices and two triangles per quad: 3 quads send 12 vertices and 6 triangles.
        ActiveRenderer->DrawIndexedTriangles(vertices_.data(), indices_.data(), quadCount_ * 4,
                                             quadCount_ * 2, -1);
    }
    quadCount_ = 0;
}

void MP_Atlas_WRAP::AddParticle(const MP_ParticleQuad& quad) {
    // A full batch doubles, starting from 16, until it reaches MaxBatchQuads. From there it is
    // drawn and filled again from the start, so particles beyond the limit cost another draw but
    // are not lost.
    if (quadCount_ >= capacity_) {
        if (capacity_ >= MaxBatchQuads) {
            FlushBatch();
        } else {
            // BeginBatch zeroes the count, while the resize keeps the vertices already written;
            // putting the count back keeps those quads in the batch.
            int keep = quadCount_;
            BeginBatch(std::min(std::max(capacity_ * 2, 16), MaxBatchQuads));
            quadCount_ = keep;
        }
    }
    uint8_t bytes[4];
    ParticleColorToBytes(quad.color, bytes);
    Vertex* out = &vertices_[static_cast<size_t>(quadCount_) * 4];
    for (int i = 0; i < 4; ++i) {
        const MP_ParticleCorner& c = quad.corners[i];
        out[i].x = c.x;
        out[i].y = c.y;
        out[i].z = ParticleDepth;
        out[i].u = c.u;
        out[i].v = c.v;
        out[i].r = bytes[0];
        out[i].g = bytes[1];
        out[i].b = bytes[2];
        out[i].a = bytes[3];
    }
    ++quadCount_;
}

void MP_Atlas_WRAP::SetBlendMode(bool additive) {
    if (ActiveRenderer) ActiveRenderer->SetBlendMode(additive ? BlendMode::Additive : BlendMode::Alpha);
}
