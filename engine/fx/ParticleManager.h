#pragma once
// Engine effects: our particle engine, the emitters of one effect file and their drawing.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/fx/ParticleAtlas.h"
#include "engine/fx/ParticleEmitter.h"

// Our particle engine: the emitters of one effect file, their copies, their update and their
// drawing per layer through atlases of packed particle images.
class MP_Manager {
public:
    using AtlasFactory = std::function<std::unique_ptr<MP_Atlas>(int width, int height)>;
    // The size of a particle image; false when it cannot be had.
    using ImageSizeFunction = std::function<bool(const std::string& name, int& width, int& height)>;

    static constexpr int AtlasSide = 1024;
    // Larger images are shrunk to fit a frame of this side.
    static constexpr int MaxFrameSide = 256;

    MP_Manager() = default;
    MP_Manager(const MP_Manager&) = delete;
    MP_Manager& operator=(const MP_Manager&) = delete;

    // Adds every "<Emitter>" block of the desc text, in file order; returns how many.
    int LoadEffectText(const std::string& text);

    // In file order, copies after the originals.
    const std::vector<std::unique_ptr<MP_Emitter>>& GetEmitters() const { return emitters_; }
    MP_Emitter* FindFirst(const std::string& name) const;
    // The first of that name that neither plays nor belongs to a live effect, or null.
    MP_Emitter* FindFree(const std::string& name) const;
    // A stopped copy with the same description and image, kept by the manager.
    MP_Emitter* Duplicate(const MP_Emitter& source);

    // Every emitter stopped and cleared.
    void StopAll();
    void Update(float milliseconds);

    // Packs the emitters' images into atlases AtlasSide wide and loads their frames. Each call
    // starts a new page; a page is as tall as its frames reach, rounded up to a power of two.
    void BuildAtlases(const AtlasFactory& factory, const ImageSizeFunction& sizeOf);
    const std::vector<std::unique_ptr<MP_Atlas>>& GetAtlases() const { return atlases_; }
    // The particles of every emitter of that layer, one emitter after the other in list order.
    void DrawLayer(int layer);
    // Gives the atlases' textures back to the renderer (they come back at the next draw).
    void ReleaseTextures();

private:
    struct PackedImage {
        std::string name;
        MP_Frame frame;
        MP_FrameRef ref;
    };

    // The image's place on the shelves; ref.atlas is first its page among pageHeights, which
    // grows by a page when one is full and keeps how far down each page is used.
    PackedImage* PlaceImage(const std::string& name, const ImageSizeFunction& sizeOf,
                            std::vector<int>& pageHeights);
    void DrawEmitter(const MP_Emitter& emitter, MP_Atlas& atlas);

    std::vector<std::unique_ptr<MP_Emitter>> emitters_;
    std::vector<std::unique_ptr<MP_Atlas>> atlases_;
    std::vector<PackedImage> packed_;
    // Shelf packing in the newest page.
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
};
