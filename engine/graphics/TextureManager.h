#pragma once
// Engine graphics: every texture and atlas of the data folder by name, loaded when first needed.

#include <string>
#include <vector>

class Texture;
class TextureAtlas;

// Registers every image of the data tree (no pixels are read).
void PreloadImageNames();
Texture* GetOrCreateTexture(const std::string& name);
// The ".webp" twin's record when there is one, else the exact name's; never creates.
Texture* FindTexture(const std::string& name);
// base + suffix + "." + extension.
Texture* FindTextureVariant(const std::string& name, const std::string& sizeSuffix);
Texture* FindTextureVariantOrPlain(const std::string& name, const std::string& sizeSuffix);
// Decodes and uploads now (for a member: its atlas image). A missing or bad file leaves id -1.
void LoadTexture(Texture* texture);
// Starts reading and decoding an image file (a path, the registry may not exist yet) on a worker
// thread. The first texture load takes the pixels when it reads the very same bytes and needs
// no padding; any other first load drops them. The launch uses it for its first picture while the
// window and the drawing context are made.
void PrefetchFirstImage(const std::string& path);
// Waits for the worker to end; what it made stays for the first load. A process that forks
// (message boxes run a helper program) must not have the worker running: a lock it holds at
// that moment would stay held in the child for ever.
void FinishPrefetch();
// Waits for a prefetch still running and drops what it made.
void DropPrefetchedImage();
// How many loads took prefetched pixels (tests and benchmarks).
int PrefetchedImagesTaken();
// Loads and binds each named texture that exists (the preload list).
void BindTextures(const std::vector<std::string>& names);
// n itself with NPOT support; else the power of two from 8 to 8192 at least n, 0 above 8192.
int RoundUpPow2(int n);

// Reads "textures.atlases" and (re)loads every atlas for the size suffix; nothing when the
// atlases of that suffix are loaded already.
void LoadAtlases(const std::string& sizeSuffix, const std::string& fallbackSuffix);
TextureAtlas* FindAtlas(const std::string& name);
TextureAtlas* FindAtlasVariant(const std::string& fileName);
// Its members become stand-alone; its image is released from the renderer; the record goes.
void UnloadAtlas(TextureAtlas* atlas);
const std::string& LoadedAtlasSuffix();

void DestroyTextures();
void DestroyAtlases();

// For tools and tests.
const std::vector<Texture*>& GetTextureList();
const std::vector<TextureAtlas*>& GetAtlasList();
// Names whose textures get a hit mask when loaded.
void AddHitMaskName(const std::string& name);
