/*
 * Keeps one record per image name and loads pixels into the renderer on demand. Names are
 * registered first, LoadAtlases then ties member records to their atlas, and LoadTexture decodes
 * the file of the pixel owner, uploads it and refreshes the uv of what is drawn from it. The
 * sorted texture list and the atlas list own their objects, so pointers handed out last until the
 * Destroy functions or UnloadAtlas. One image can be decoded ahead on a worker thread; the loading
 * code sees its result only after FinishPrefetch has waited for it.
 */
#include "engine/graphics/TextureManager.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <set>

#include "engine/core/DescFile.h"
#include "engine/core/FileSystem.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/ImageDecoder.h"
#include "engine/graphics/Overdraw.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureAtlas.h"

namespace {

std::vector<Texture*> Textures;  // sorted by name, byte-wise
std::vector<TextureAtlas*> Atlases;
// The suffix of the last LoadAtlases; variant lookups append it to find the atlases of that load.
std::string AtlasSuffix;
bool AtlasesLoaded = false;
// Looked at only while pixels are loaded, so a name added later has no effect before the next
// load.
std::set<std::string> HitMaskNames;

std::vector<Texture*>::iterator LowerBound(const std::string& name) {
    return std::lower_bound(Textures.begin(), Textures.end(), name,
                            [](const Texture* texture, const std::string& n) { return texture->name < n; });
}

Texture* FindExact(const std::string& name) {
    auto it = LowerBound(name);
    return it != Textures.end() && (*it)->name == name ? *it : nullptr;
}

TextureAtlas* FindAtlasIn(const std::vector<TextureAtlas*>& atlases, const std::string& name) {
    for (TextureAtlas* atlas : atlases) {
        if (atlas->name == name) return atlas;
    }
    return nullptr;
}

// With suffix "_2x", "ui.atlas" looks for an atlas named "ui_2x" and then for "ui".
TextureAtlas* FindAtlasVariantIn(const std::vector<TextureAtlas*>& atlases, const std::string& fileName) {
    std::string base, extension;
    SplitFileExtension(fileName, base, extension);
    if (TextureAtlas* variant = FindAtlasIn(atlases, base + AtlasSuffix)) return variant;
    return FindAtlasIn(atlases, base);
}

bool IsAtlasImage(const Texture* texture) {
    for (const TextureAtlas* atlas : Atlases) {
        if (atlas->image == texture) return true;
    }
    return false;
}

void ReadAtlasList(std::vector<std::string>& files) {
    std::string text;
    FileSystemInstance.ReadText("textures.atlases", text, false);
    ReplaceLineBreaksWithSpaces(text);
    DescFile(text).GetStringList("TextureAtlases", files);
}

// A name listed in two atlases ends up in the later one. An atlas without its image keeps
// no members (they stay stand-alone), and an atlas image never becomes a member itself.
void AssignMembers() {
    for (TextureAtlas* atlas : Atlases) {
        for (const AtlasSprite& sprite : atlas->sprites) {
            // A member may have no file of its own; its record is made here so that lookups by
            // name find it.
            Texture* member = GetOrCreateTexture(sprite.texture);
            if (atlas->image && !IsAtlasImage(member)) member->atlas = atlas;
        }
    }
    // An image already in the renderer is not loaded again, so its members are mapped now.
    for (TextureAtlas* atlas : Atlases) {
        if (atlas->image && atlas->image->rendererId != -1) atlas->UpdateUVs();
    }
}

// An unknown extension gives null with both sizes 0. The PNG decoder reports its own format; the
// others have a fixed one.
std::unique_ptr<uint8_t[]> DecodeByExtension(const std::string& name, const uint8_t* bytes, size_t size,
                                             int& width, int& height, PixelFormat& format) {
    std::string extension = GetFileExtension(name);
    format = PixelFormat::RGBA;
    width = height = 0;
    if (extension == "webp") return DecodeWebP(bytes, size, width, height);
    if (extension == "jpg") return DecodeJPEG(bytes, size, width, height);
    if (extension == "png") return DecodePNG(bytes, size, width, height, format);
    if (extension == "pvr") {
        format = PixelFormat::RGBA4444;
        return DecodePVR(bytes, size, width, height);
    }
    return nullptr;
}

// Pairs of pixels from the left, least significant bit first; set when either has alpha.
void BuildHitMask(Texture& texture, const uint8_t* pixels, PixelFormat format) {
    int width = texture.imageWidth;
    // One byte covers 16 pixels: a width of 20 needs 2 bytes, and pixel 18 is in pair 9, bit 1 of
    // the second byte.
    size_t rowBytes = static_cast<size_t>((width + 15) / 16);
    texture.hitMask.assign(rowBytes * static_cast<size_t>(texture.imageHeight), 0);
    // Only four-byte RGBA pixels are tested; other formats count as hit everywhere.
    if (format != PixelFormat::RGBA) {
        std::fill(texture.hitMask.begin(), texture.hitMask.end(), 0xFF);
        return;
    }
    // Decoded rows are as wide as the padded texture, not as the image.
    size_t stride = static_cast<size_t>(texture.textureWidth) * 4;
    for (int y = 0; y < texture.imageHeight; ++y) {
        const uint8_t* row = pixels + stride * static_cast<size_t>(y);
        for (int pair = 0; pair * 2 < width; ++pair) {
            // In an odd width the last pair has one pixel, which is tested twice rather than
            // reading past the image.
            int second = pair * 2 + 1 < width ? pair * 2 + 1 : pair * 2;
            if (row[pair * 2 * 4 + 3] || row[second * 4 + 3]) {
                texture.hitMask[rowBytes * static_cast<size_t>(y) + pair / 8] |=
                    static_cast<uint8_t>(1 << (pair % 8));
            }
        }
    }
}

// The file's bytes are kept next to the pixels, so the first load can prove that it reads the same
// content.
struct PrefetchedImage {
    std::string extension;
    std::vector<uint8_t> bytes;
    std::unique_ptr<uint8_t[]> pixels;
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::RGBA;
};

// Valid from PrefetchFirstImage until FinishPrefetch takes the result. The worker returns its
// image through it and never writes Prefetched, so no lock is needed.
std::future<PrefetchedImage> Prefetch;
PrefetchedImage Prefetched;
int PrefetchesTaken = 0;

// On the worker: only the file and the decoders at the image size, which read no global state.
PrefetchedImage ReadAndDecode(const std::string& path) {
    PrefetchedImage image;
    image.extension = GetFileExtension(path);
    std::ifstream file(path, std::ios::binary);
    image.bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // A missing or empty file leaves pixels null, which TakePrefetched refuses.
    if (image.bytes.empty()) return image;
    const uint8_t* bytes = image.bytes.data();
    size_t size = image.bytes.size();
    if (image.extension == "jpg") image.pixels = DecodeJPEGImageSize(bytes, size, image.width, image.height);
    if (image.extension == "webp") image.pixels = DecodeWebPImageSize(bytes, size, image.width, image.height);
    if (image.extension == "png")
        image.pixels = DecodePNGImageSize(bytes, size, image.width, image.height, image.format);
    return image;
}

// The prefetched pixels when this first load reads the same bytes by the same decoder and the
// texture needs no padding: then they equal what decoding here would give.
std::unique_ptr<uint8_t[]> TakePrefetched(const Texture& texture, const uint8_t* bytes, size_t size,
                                          int& width, int& height, PixelFormat& format) {
    FinishPrefetch();
    // Emptied before the checks, so a first load that doesn't fit drops the image too and later
    // loads decode for themselves.
    PrefetchedImage image = std::move(Prefetched);
    Prefetched = PrefetchedImage();
    if (!image.pixels || image.extension != GetFileExtension(texture.name) || image.bytes.size() != size ||
        std::memcmp(image.bytes.data(), bytes, size) != 0)
        return nullptr;
    // The worker decoded without padding. If a width of 300 must become 512, its rows would have
    // the wrong stride, so the caller decodes the file again.
    if (RoundUpPow2(image.width) != image.width || RoundUpPow2(image.height) != image.height) return nullptr;
    width = image.width;
    height = image.height;
    format = image.format;
    ++PrefetchesTaken;
    // A member isn't moved on return by itself, and a unique_ptr can't be copied.
    return std::move(image.pixels);
}

// A picture big enough to hide a layer under it: a whole one, not an atlas sheet or a cut page.
bool MayHideOthers(const Texture& texture) {
    if (texture.usedRows > 0 || texture.imageWidth < 256 || texture.imageHeight < 64) return false;
    for (const TextureAtlas* atlas : Atlases)
        if (atlas->image == &texture) return false;
    return true;
}

void LoadPixels(Texture* texture) {
    int size = 0;
    const uint8_t* bytes = FileSystemInstance.ReadFile(texture->name, size);
    if (!bytes || size <= 0) return;
    int width = 0, height = 0;
    PixelFormat format = PixelFormat::RGBA;
    std::unique_ptr<uint8_t[]> pixels =
        TakePrefetched(*texture, bytes, static_cast<size_t>(size), width, height, format);
    if (!pixels)
        pixels = DecodeByExtension(texture->name, bytes, static_cast<size_t>(size), width, height, format);
    texture->imageWidth = width;
    texture->imageHeight = height;
    texture->textureWidth = RoundUpPow2(width);
    // The rows kept are the top of the decoded buffer, which holds at least as many.
    int rows = texture->usedRows > 0 && texture->usedRows < height ? texture->usedRows : height;
    // With 300 used rows of a 1024 row image and no NPOT support this is 512; imageHeight stays
    // 1024.
    texture->textureHeight = RoundUpPow2(rows);
    // RoundUpPow2 gives 0 for a side above the limit, and such an image isn't uploaded. Without a
    // renderer the sizes and the hit mask are still filled in.
    if (pixels && texture->textureWidth > 0 && texture->textureHeight > 0 && ActiveRenderer) {
        texture->rendererId =
            ActiveRenderer->CreateTexture(texture->textureWidth, texture->textureHeight, pixels.get(), format,
                                          RenderState.textureWrap, false);
    } else {
        texture->rendererId = -1;
    }
    if (pixels && HitMaskNames.count(texture->name)) BuildHitMask(*texture, pixels.get(), format);
    texture->opaqueArea = PixelRect();
    if (pixels && texture->rendererId != -1 && MayHideOthers(*texture)) {
        // A JPEG has no alpha to look at: its decoded alpha is full everywhere.
        size_t stride = static_cast<size_t>(texture->textureWidth) * (format == PixelFormat::RGBA ? 4 : 3);
        texture->opaqueArea = GetFileExtension(texture->name) == "jpg"
                                  ? PixelRect{0, 0, width, height}
                                  : LargestOpaqueArea(pixels.get(), width, height, stride, format);
    }
    pixels.reset();
    // The decoders and the prefetch comparison read the file's bytes directly, so they are
    // released last.
    FileSystemInstance.Release(texture->name);
}

}  // namespace

void PreloadImageNames() {
    std::vector<std::string> names;
    FileSystemInstance.ListImages(names);
    for (const std::string& name : names) GetOrCreateTexture(name);
}

Texture* GetOrCreateTexture(const std::string& name) {
    auto it = LowerBound(name);
    if (it != Textures.end() && (*it)->name == name) return *it;
    // Inserting moves the list's pointers, not the records, so pointers handed out earlier stay
    // good.
    return *Textures.insert(it, new Texture(name));
}

// Asked for "a.png", it returns the record of "a.webp" if that is registered. An empty name gives
// null.
Texture* FindTexture(const std::string& name) {
    if (name.empty()) return nullptr;
    if (Texture* twin = FindExact(ToWebpFileName(name))) return twin;
    return FindExact(name);
}

Texture* FindTextureVariant(const std::string& name, const std::string& sizeSuffix) {
    std::string base, extension;
    SplitFileExtension(name, base, extension);
    return FindTexture(base + sizeSuffix + "." + extension);
}

Texture* FindTextureVariantOrPlain(const std::string& name, const std::string& sizeSuffix) {
    if (!sizeSuffix.empty()) {
        if (Texture* variant = FindTextureVariant(name, sizeSuffix)) return variant;
    }
    return FindTexture(name);
}

void LoadTexture(Texture* texture) {
    if (!texture) return;
    if (Texture* owner = PixelOwner(texture)) {
        LoadPixels(owner);
        // Members of every atlas drawn from this image take their uv from it now, whichever
        // name it was loaded by.
        for (TextureAtlas* atlas : Atlases) {
            if (atlas->image == owner) atlas->UpdateUVs();
        }
    }
    texture->UpdateUV();
}

void PrefetchFirstImage(const std::string& path) {
    DropPrefetchedImage();
    // The async policy forces a real thread; a deferred task would run only when its result is
    // asked for.
    Prefetch = std::async(std::launch::async, ReadAndDecode, path);
}

void FinishPrefetch() {
    // Taking the result leaves the future invalid, so a second call does nothing and keeps
    // Prefetched.
    if (Prefetch.valid()) Prefetched = Prefetch.get();
}

void DropPrefetchedImage() {
    FinishPrefetch();
    Prefetched = PrefetchedImage();
}

int PrefetchedImagesTaken() {
    return PrefetchesTaken;
}

void BindTextures(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        Texture* texture = FindTexture(name);
        if (!texture || texture == CurrentTexture) continue;
        SetTexture(texture);
    }
}

int RoundUpPow2(int n) {
    if (ActiveRenderer && ActiveRenderer->SupportsNPOT()) return n;
    // Without NPOT support 5 gives 8 and 300 gives 512. 0 or less also gives 8, so a failed decode
    // has to be told by its missing pixels.
    for (int size = 8; size <= MaxImageSide; size *= 2) {
        if (size >= n) return size;
    }
    return 0;
}

void LoadAtlases(const std::string& sizeSuffix, const std::string& fallbackSuffix) {
    if (AtlasesLoaded && sizeSuffix == AtlasSuffix) return;
    std::vector<std::string> files;
    ReadAtlasList(files);
    // Only atlases of the earlier load that are still alive are searched: an unloaded one is
    // gone from this list before the next file is looked up.
    std::vector<TextureAtlas*> previous = Atlases;
    for (const std::string& file : files) {
        // Searched with the suffix of the earlier load, since AtlasSuffix changes only after the
        // loop.
        TextureAtlas* old = FindAtlasVariantIn(previous, file);
        TextureAtlas* atlas = new TextureAtlas();
        atlas->Load(file, sizeSuffix, fallbackSuffix);
        Atlases.push_back(atlas);
        if (old) {
            // Taken out of the search list first, because UnloadAtlas deletes the object.
            previous.erase(std::find(previous.begin(), previous.end(), old));
            UnloadAtlas(old);
        }
    }
    // Runs after the whole loop: a file listed later may bring an atlas image that an earlier
    // atlas names as a member, and unloading clears member pointers.
    AssignMembers();
    AtlasSuffix = sizeSuffix;
    AtlasesLoaded = true;
    InvalidateTextureCache();
}

TextureAtlas* FindAtlas(const std::string& name) {
    return FindAtlasIn(Atlases, name);
}

TextureAtlas* FindAtlasVariant(const std::string& fileName) {
    return FindAtlasVariantIn(Atlases, fileName);
}

// Textures are cut loose from the atlas even if it isn't in the list; only a listed atlas is
// deleted.
void UnloadAtlas(TextureAtlas* atlas) {
    if (!atlas) return;
    for (Texture* texture : Textures) {
        if (texture->atlas == atlas) texture->atlas = nullptr;
    }
    auto it = std::find(Atlases.begin(), Atlases.end(), atlas);
    if (it == Atlases.end()) return;
    if (atlas->image && atlas->image->rendererId != -1 && ActiveRenderer)
        ActiveRenderer->DeleteTexture(atlas->image);
    InvalidateTextureCache();
    Atlases.erase(it);
    delete atlas;
}

const std::string& LoadedAtlasSuffix() {
    return AtlasSuffix;
}

void DestroyTextures() {
    DropPrefetchedImage();
    for (Texture* texture : Textures) delete texture;
    Textures.clear();
    InvalidateTextureCache();
}

void DestroyAtlases() {
    // Cut before the atlases are deleted, so no texture keeps a pointer to a dead one.
    for (Texture* texture : Textures) texture->atlas = nullptr;
    for (TextureAtlas* atlas : Atlases) delete atlas;
    Atlases.clear();
    AtlasSuffix.clear();
    // Lets the next LoadAtlases read the files again even for the same suffix.
    AtlasesLoaded = false;
}

const std::vector<Texture*>& GetTextureList() {
    return Textures;
}
const std::vector<TextureAtlas*>& GetAtlasList() {
    return Atlases;
}
void AddHitMaskName(const std::string& name) {
    HitMaskNames.insert(name);
}
