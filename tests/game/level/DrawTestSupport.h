#pragma once
// Level scene tests: the drawing fixture, draw calls as the null renderer records them.

#include <memory>
#include <string>
#include <vector>

#include <ostream>
#include "engine/core/DescFile.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/NullRenderer.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureAtlas.h"
#include "engine/graphics/TextureManager.h"
#include "game/level/ChipSprites.h"
#include "game/level/GameTextures.h"
#include "tests/game/field/MatchTestSupport.h"

// One draw call: the texture id bound when it was made and its vertex count.
struct Draw {
    int texture;
    int vertices;
    bool operator==(const Draw& other) const {
        return texture == other.texture && vertices == other.vertices;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Draw& draw) {
    return out << "(texture " << draw.texture << ", " << draw.vertices << " vertices)";
}

// The match fixture with a null renderer and a small chip atlas "chip.png" (512 x 512) whose
// members are 64 x 64 cells laid out in name order, row by row.
class DrawTest : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        ActiveRenderer = &renderer;
        ResetGraphicsStartValues();
        ASSERT_TRUE(InitGraphics());
    }
    void TearDown() override {
        DestroyFonts();
        FreeSprites();
        ChipSprites::Free();
        GameTextures::UnloadPackStyle();
        GameTextures::Free();
        for (Texture* texture : GetTextureList()) texture->atlas = nullptr;
        DestroyTextures();
        ActiveRenderer = nullptr;
        ResetGraphicsStartValues();
        MatchTest::TearDown();
    }

    // A stand-alone texture, uploaded, of the given size.
    Texture* MakeTexture(const std::string& name, int width, int height) {
        Texture* texture = GetOrCreateTexture(name);
        texture->imageWidth = texture->textureWidth = width;
        texture->imageHeight = texture->textureHeight = height;
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 255);
        texture->rendererId = renderer.CreateTexture(width, height, pixels.data(), PixelFormat::RGBA,
                                                     TextureWrap::Clamp, false);
        texture->UpdateOwnUV();
        return texture;
    }

    // Members of the chip atlas, each a 64 x 64 cell (256 x 128 for sprite sheets of 4 x 2 frames).
    void MakeAtlas(const std::vector<std::string>& members, const std::vector<std::string>& sheets = {}) {
        atlas.name = "chip";
        atlas.textureName = "chip.png";
        atlas.image = MakeTexture("chip.png", 512, 512);
        int x = 0, y = 0;
        auto add = [&](const std::string& name, int w, int h) {
            if (x + w > 512) {
                x = 0;
                y += 128;
            }
            Texture* member = GetOrCreateTexture(name);
            member->atlas = &atlas;
            atlas.AddSprite(AtlasSprite{name, x, y, w, h});
            x += w;
        };
        for (const std::string& name : members) add(name, 64, 64);
        for (const std::string& name : sheets) add(name, 256, 128);
        atlas.UpdateUVs();
    }

    static Sprite* MakeSprite(const std::string& name, const std::string& texture, int cols = 1, int rows = 1,
                              int time = 500) {
        std::string text = "Name = " + name + "\nTexture = " + texture + "\nSizeX = " + std::to_string(cols) +
                           "\nSizeY = " + std::to_string(rows) + "\nTime = " + std::to_string(time) + "\n";
        return AddSprite(DescFile(text));
    }

    // The chip set "chip" for Subset 1, 2: chips, wildcard, hidden chip, field frames and the
    // lightning-row overlay of colour 2 only.
    void MakeChipSet() {
        MakeAtlas({"chip1.png", "chip2.png", "chipa.png", "chipb.png", "chipf0.png", "chipf1.png",
                   "chipf2.png", "chipf3.png", "chipfs.png", "chip2_bonus1.png"});
        for (const char* name : {"chip1", "chip2", "chipa", "chipb", "chip2_bonus1"})
            MakeSprite(name, std::string(name) + ".png");
    }

    // Draw calls that put triangles on the screen: the vertex count of each, in order.
    std::vector<int> TriangleDraws() const {
        std::vector<int> counts;
        for (const RendererCall& call : renderer.calls) {
            if (call.name == "DrawTriangles" || call.name == "DrawTriangleStrip")
                counts.push_back(static_cast<int>(call.vertices.size()));
        }
        return counts;
    }
    // Each draw with the texture id bound when it was made.
    std::vector<Draw> DrawsWithTextures() const {
        std::vector<Draw> draws;
        int bound = -1;
        for (const RendererCall& call : renderer.calls) {
            if (call.name == "BindTexture" || call.name == "CreateTexture") bound = call.ints.back();
            if (call.name == "DrawTriangles" || call.name == "DrawTriangleStrip")
                draws.push_back({bound, static_cast<int>(call.vertices.size())});
        }
        return draws;
    }
    // The vertices of the n-th triangle draw.
    const std::vector<Vertex>& DrawVertices(size_t n) const {
        static const std::vector<Vertex> none;
        size_t seen = 0;
        for (const RendererCall& call : renderer.calls) {
            if (call.name != "DrawTriangles" && call.name != "DrawTriangleStrip") continue;
            if (seen++ == n) return call.vertices;
        }
        return none;
    }
    std::vector<const RendererCall*> CallsNamed(const std::string& name) const {
        std::vector<const RendererCall*> out;
        for (const RendererCall& call : renderer.calls)
            if (call.name == name) out.push_back(&call);
        return out;
    }

    NullRenderer renderer;
    TextureAtlas atlas;
};

// A 2 x 2 block of chips in the top-left corner, every other cell a hole.
inline std::vector<std::string> CornerBlockRows() {
    std::vector<std::string> rows = {"1 2 - - - - - -", "2 1 - - - - - -"};
    for (int i = 0; i < 6; ++i) rows.push_back("- - - - - - - -");
    return rows;
}

inline const char* ChipLevelKeys() {
    return "SetName = chip\nSubset = { 1, 2 }\nRandom = { 50, 50 }\nFullMoves = 10\nCompleteScore = 100\n"
           "SilverScore = 200\nGoldScore = 300";
}
