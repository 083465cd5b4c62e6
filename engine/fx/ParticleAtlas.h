#pragma once
// Engine effects: the particle engine's image atlases and quad batches, drawn over the Renderer.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"

class MP_Emitter;

// A particle image's place in an atlas, in atlas pixels.
struct MP_Frame {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string fileName;
};

struct MP_ParticleCorner {
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
};

// Corners in order round the quad; colour 0xAARRGGBB (alpha on top, blue lowest).
struct MP_ParticleQuad {
    MP_ParticleCorner corners[4];
    uint32_t color = 0;
};

// What the particle manager draws through: one texture page of frames.
class MP_Atlas {
public:
    MP_Atlas(int width, int height, const std::string& fileName);
    virtual ~MP_Atlas();
    MP_Atlas(const MP_Atlas&) = delete;
    MP_Atlas& operator=(const MP_Atlas&) = delete;

    virtual void DestroyTexture() = 0;
    virtual void LoadFrame(const MP_Frame& frame) = 0;
    virtual void CleanRectangle(const MP_Frame& frame) = 0;
    virtual void BeginEmitter(const MP_Emitter& emitter) = 0;
    virtual void BeginBatch(int quadCount) = 0;
    virtual void FlushBatch() = 0;
    virtual void AddParticle(const MP_ParticleQuad& quad) = 0;
    virtual void SetBlendMode(bool additive) = 0;

    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    const std::string& GetFileName() const { return fileName_; }

private:
    int width_;
    int height_;
    std::string fileName_;
};

// 16-bit indices reach 65536 vertices: 16384 quads per draw at most.
constexpr int MaxBatchQuads = 65536 / 4;

// Writes the index pattern of quads first..count-1 (triangles 0-1-2 and 3-0-2 of each).
void BuildQuadIndices(std::vector<uint16_t>& indices, int quadCount);
// 0xAARRGGBB into the vertex's red, green, blue, alpha bytes.
void ParticleColorToBytes(uint32_t color, uint8_t out[4]);
// Nearest-neighbour copy of an RGBA image into a width x height buffer (every index clamped).
void ResampleNearest(const uint8_t* image, int imageWidth, int imageHeight, uint8_t* out, int width,
                     int height);

// The atlas over the renderer. The page's pixels are kept here and uploaded again whenever a
// frame changed them, just before the next emitter draws from the page.
class MP_Atlas_WRAP : public MP_Atlas {
public:
    // With a file name the image is placed at the top left, the rest transparent.
    MP_Atlas_WRAP(int width, int height, const std::string& fileName);
    ~MP_Atlas_WRAP() override;

    void DestroyTexture() override;
    void LoadFrame(const MP_Frame& frame) override;
    void CleanRectangle(const MP_Frame& frame) override;
    void BeginEmitter(const MP_Emitter& emitter) override;
    void BeginBatch(int quadCount) override;
    void FlushBatch() override;
    void AddParticle(const MP_ParticleQuad& quad) override;
    void SetBlendMode(bool additive) override;

    // For tests.
    int GetTextureId() const { return texture_.rendererId; }
    const std::vector<uint8_t>& GetPixels() const { return pixels_; }
    const std::vector<Vertex>& GetBatchVertices() const { return vertices_; }
    const std::vector<uint16_t>& GetBatchIndices() const { return indices_; }
    int GetBatchCount() const { return quadCount_; }

private:
    void WritePixels(const MP_Frame& frame, const uint8_t* rgba);
    void Upload();

    Texture texture_;
    std::vector<uint8_t> pixels_;
    bool dirty_ = false;
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    int capacity_ = 0;
    int quadCount_ = 0;
};
