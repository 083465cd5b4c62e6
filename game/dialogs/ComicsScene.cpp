/*
 * Loads the comic records and plays one comic as full-screen pages with captions. An entry ties a
 * level key and a condition to a sequence name, and the sequence of that name holds the page
 * textures. An opener calls PrepareComics, which stores the condition; Resume then works out the
 * level key itself and starts at page 0. Taps move through the pages, and the first missing page
 * ends the comic through OnBack, which picks the next scene from the condition.
 */
#include "game/dialogs/ComicsScene.h"

#include <algorithm>

#include "engine/core/DescFile.h"
#include "engine/core/FileSystem.h"
#include "engine/core/StringTable.h"
#include "engine/core/TileSize.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureManager.h"
#include "engine/platform/Frame.h"
#include "engine/ui/GameHooks.h"
#include "game/dialogs/DialogScene.h"
#include "game/dialogs/LevelEndScene.h"
#include "game/level/GameScene.h"
#include "game/level/LevelTexts.h"
#include "game/progress/LevelPack.h"

std::vector<ComicsSequence> ComicsSequences;
std::vector<ComicsEntry> ComicsEntries;
ComicsScene ComicsSceneInstance;

namespace {

constexpr float PageTapDelayMs = 500.0f;

// Passes over null pages, textures with a negative rendererId and the case of no active renderer,
// so callers can hand over whatever they hold.
void DeleteRendererTexture(Texture* texture) {
    if (texture && texture->rendererId >= 0 && ActiveRenderer) ActiveRenderer->DeleteTexture(texture);
}

}  // namespace

void ComicsSequence::Load(const DescFile& block) {
    block.GetString("Name", Name);
    std::vector<std::string> names;
    block.GetStringList("Pages", names);
    for (const std::string& name : names) Pages.push_back(FindTexture(name));
}

void ComicsEntry::Load(const DescFile& block) {
    block.GetString("Level", Level);
    block.GetString("Sequence", Sequence);
    // GetInt leaves the value alone for an empty one.
    block.GetInt("Condition", Condition);
}

void LoadComicsText(const std::string& text) {
    // Clears both lists first, so a reload replaces the records instead of adding to them.
    // Pointers returned earlier by FindComics or FindComicsSequence are invalid from here on.
    DestroyComics();
    DescFile doc(text);
    std::string tag;
    DescFile body;
    while (doc.NextBlock(tag, body)) {
        if (tag == "<Sequence>") {
            ComicsSequences.emplace_back();
            ComicsSequences.back().Load(body);
        } else if (tag == "<Comics>") {
            ComicsEntries.emplace_back();
            ComicsEntries.back().Load(body);
        }
    }
}

void LoadComics(const std::string& fileName) {
    FileEntry* entry = FileSystemInstance.Find(fileName);
    std::string text;
    // A file that cannot be found or read leaves the lists as they were.
    if (!entry || !entry->ReadText(text, true)) return;
    LoadComicsText(text);
}

const ComicsEntry* FindComics(const std::string& levelKey, int condition) {
    for (const ComicsEntry& entry : ComicsEntries)
        if (entry.Level == levelKey && entry.Condition == condition) return &entry;
    return nullptr;
}

const ComicsSequence* FindComicsSequence(const std::string& name) {
    for (const ComicsSequence& sequence : ComicsSequences)
        if (sequence.Name == name) return &sequence;
    return nullptr;
}

void ReleaseComicsTextures() {
    // Covers the pages of all sequences, not just the one last shown. The Texture pointers stay in
    // the lists.
    for (const ComicsSequence& sequence : ComicsSequences)
        for (Texture* page : sequence.Pages) DeleteRendererTexture(page);
}

// Drops the records only; renderer textures are released by ReleaseComicsTextures, which needs the
// lists and so has to run before this.
void DestroyComics() {
    ComicsSequences.clear();
    ComicsEntries.clear();
}

const std::vector<ComicsSequence>& GetComicsSequences() {
    return ComicsSequences;
}

bool PrepareComics(const std::string& levelKey, int condition) {
    if (!FindComics(levelKey, condition)) return false;
    // Only the condition is kept. Resume derives the key from the played pack and level, so
    // levelKey must be the key of that same level for the check to hold. An entry whose sequence
    // is missing also passes here and is caught in Resume.
    ComicsSceneInstance.Condition = condition;
    return true;
}

ComicsScene::ComicsScene() {
    layout.groups = {"comicsscene"};
}

Texture* ComicsScene::PageAt(int index) const {
    // Looked up by name on each call, so no pointer into the lists is held between frames.
    const ComicsEntry* entry = FindComics(LevelKey, Condition);
    const ComicsSequence* sequence = entry ? FindComicsSequence(entry->Sequence) : nullptr;
    if (!sequence || index < 0 || index >= static_cast<int>(sequence->Pages.size())) return nullptr;
    return sequence->Pages[index];
}

void ComicsScene::Resume() {
    PopupResume(*this);
    LevelKey = LevelPackPath(PlayedPackIndex(), PlayedLevelNumber());
    PageIndex = 0;
    TapDelay = PageTapDelayMs;
    // An entry without a usable first page goes straight on to the next scene instead of showing
    // an empty one.
    if (!HasPage(0)) OnBack();
}

void ComicsScene::Suspend() {
    ReleaseComicsTextures();
    UnloadTextBoxTextures();
    controlsCreated = false;
}

void ComicsScene::Update() {
    TapDelay = std::max(0.0f, TapDelay - FrameTimeMs);
}

void ComicsScene::OnMouseUp(float, float) {
    // Taps are ignored for 500 ms after a page appears, so one hurried double tap does not skip a
    // page. At 16 ms a frame the wait lasts 32 frames.
    if (TapDelay > 0.0f) return;
    ++PageIndex;
    TapDelay = PageTapDelayMs;
    if (!HasPage(PageIndex)) OnBack();
}

bool ComicsScene::OnBack() {
    // Also reached by going back in the middle of a comic, which skips the remaining pages. Any
    // condition other than ComicsBeforeLevel leads to the level end.
    if (Condition == ComicsBeforeLevel)
        GameSceneInstance.SwitchTo();
    else
        LevelEndSceneInstance.SwitchTo();
    return true;
}

GUIControl* ComicsScene::GetTextBox() {
    return FindControl("text_mount_v");
}

void ComicsScene::UnloadTextBoxTextures() {
    for (const char* name : {"text_mount_v", "text_mount_h"})
        if (GUIControl* control = FindControl(name)) DeleteRendererTexture(control->GetTexture());
}

namespace {

// Never larger than eighteen capital letters across the box.
float CaptionScale(const std::u16string& caption, float innerWidth) {
    float width = 0.0f, height = 0.0f, widest = 0.0f;
    MeasureText(1.0f, caption, width, height);
    MeasureText(1.0f, u"QQQQQQQQQQQQQQQQQQ", widest, height);
    if (width <= 0.0f || widest <= 0.0f) return 0.0f;
    // The smaller ratio wins. With an inner width of 900 and the capitals 600 wide, a caption 300
    // wide gets 1.5 rather than 3, while one 1200 wide gets 0.75 and just fits.
    return std::min(innerWidth / width, innerWidth / widest);
}

void DrawCaption(GUIControl* box, const std::u16string& caption) {
    if (!box) return;
    RectF rect = box->GetRect();
    // Moves the box right by the width it leaves free on the screen. A box 1000 wide laid out at x
    // 0 on a screen of 1280 moves by 280 and ends at the right edge.
    float shift = ScreenWidth - rect.GetWidth();
    rect.x1 += shift;
    rect.x2 += shift;
    DrawTextureOn(box->GetTexture(), rect);
    UseDialogFont(0);
    DrawText(CaptionScale(caption, rect.GetWidth() * 0.9f), caption, rect.GetCenter(), true, true);
}

}  // namespace

void ComicsScene::DrawOverlay() {
    if (Texture* page = PageAt(PageIndex)) {
        SetTexture(page);
        DrawFullScreen();
    }
    // Caption numbers start at 1 while pages start at 0.
    std::u16string caption = GetComicsText(PageIndex + 1);
    if (!caption.empty()) DrawCaption(GetTextBox(), caption);
    // The hint to go on appears only once a tap would be accepted.
    if (TapDelay > 0.0f) return;
    UseDialogFont(3);
    Font* font = GetFont(3);
    if (!font || font->lineHeight <= 0.0f) return;
    // Scales the line to half a tile high: a tile of 64 and a line height of 40 give 0.8.
    DrawText(TileSize * 0.5f / font->lineHeight, LocalizeForPlatform("comicsskippage"),
             PointF(ScreenWidth * 0.5f, ScreenHeight - TileSize * 0.5f), true, true);
}
