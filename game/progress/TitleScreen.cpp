#include "game/progress/TitleScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/SoundManager.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/TileSize.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureManager.h"
#include "game/RequiredAssets.h"
#include "game/level/SoundCues.h"
#include "game/progress/LoadingSteps.h"

TitleScreen TitleScreenInstance;
const char* const FirstSplashFile = "splash1.jpg";

namespace {

constexpr float SplashDurationMs = 1500.0f;
constexpr float QuadDepth = 2.0f;
const RectF FullWindow(0.0f, 0.0f, 1.0f, 1.0f);

float CurrentFrameTime() {
    // Without a frame clock (tests, headless runs) every frame counts as the shortest one.
    return LoadingHookTable.frameTimeMs ? *LoadingHookTable.frameTimeMs : 1.0f;
}

void DrawTexture(Texture* texture, const RectF& rect, const RectF& uv) {
    if (!texture) return;
    SetTexture(texture);
    DrawRect(rect, uv, WhiteColor, QuadDepth);
}

RectF ScreenRect() {
    return RectF(0.0f, 0.0f, ScreenWidth, ScreenHeight);
}

// Its pixels leave the renderer; the next bind loads them again.
void ReleaseFromRenderer(Texture* texture) {
    Texture* owner = PixelOwner(texture);
    if (owner && owner->rendererId != -1 && ActiveRenderer) ActiveRenderer->DeleteTexture(owner);
}

}  // namespace

RectF CentredSquareCrop(float width, float height) {
    if (width < height)
        return RectF(0.5f - width / (2.0f * height), 0.0f, 0.5f + width / (2.0f * height), 1.0f);
    return RectF(0.0f, 0.5f - height / (2.0f * width), 1.0f, 0.5f + height / (2.0f * width));
}

RectF TitleBackgroundWindow(float width, float height) {
    RectF uv = CentredSquareCrop(width, height);
    if (width < height && uv.x1 > 0.14f) {
        float shift = uv.x1 - 0.14f;
        uv.x1 -= shift;
        uv.x2 -= shift;
    } else if (uv.y2 < 0.95f) {
        float shift = 0.95f - uv.y2;
        uv.y1 += shift;
        uv.y2 += shift;
    }
    return uv;
}

PointF LoadingBarHead(const RectF& edge1, const RectF& edge2, int steps) {
    float p = std::min(float(steps) * 0.0625f, 1.0f);
    PointF a = edge1.GetCenter();
    PointF b = edge2.GetCenter();
    return PointF(a.x * (1.0f - p) + b.x * p, a.y * (1.0f - p) + b.y * p);
}

TitleScreen::TitleScreen() {
    layout.groups.push_back("titlescreen");
}

void TitleScreen::Resume() {
    Relayout();
    controlsCreated = true;
}

void TitleScreen::Suspend() {
    controlsCreated = false;
}

void TitleScreen::Update() {
    if (LoadingStep != LoadingStepCount) {
        // The first splash goes up before anything else loads, so the first frame shows it.
        if (SplashPending && SplashIndex == 0)
            SplashTick();
        else if (SplashTimeLeft > 0.0f)
            SplashTick();
        else
            LoadStep();
        // The first splash starts in the frame of the step that made it pending.
        if (!(SplashTimeLeft > 0.0f) && SplashPending) SplashTick();
        if (TitleMusicPending) StartTitleMusic();
        return;
    }
    FinishLoading();
}

void TitleScreen::StartTitleMusic() {
    int stream = LoadMusic(SoundFileNames[0]);
    if (stream >= 0) SwitchMusic(stream, false, true);
}

// Asked every frame until the switch takes effect at the start of the next one.
void TitleScreen::FinishLoading() {
    const LoadingHooks& hooks = LoadingHookTable;
    // Until the map exists, every launch goes on to the first level.
    if (!CurrentLoadingOptions().firstLaunch && hooks.mapScene) {
        hooks.mapScene->SwitchTo();
        return;
    }
    if (!firstLevelScene) StartFirstLaunch();
    if (firstLevelScene) firstLevelScene->SwitchTo();
}

void TitleScreen::StartFirstLaunch() {
    const LoadingHooks& hooks = LoadingHookTable;
    if (firstLaunchTried) return;
    firstLaunchTried = true;
    int pack = -1;
    int levelIndex = 0;
    if (hooks.locateLevel) hooks.locateLevel(FirstLevelFileName, pack, levelIndex);
    if (pack < 0) {
        // A data error: the first pack must hold the first level. The map still works.
        DebugLog("no level pack holds %s\n", FirstLevelFileName.c_str());
        firstLevelScene = hooks.mapScene;
        return;
    }
    if (hooks.currentPackIndex) *hooks.currentPackIndex = pack;
    if (hooks.nextPackIndex) *hooks.nextPackIndex = -1;
    if (hooks.currentLevelNumber) *hooks.currentLevelNumber = levelIndex + 1;
    // An unreadable first level must not start an empty game scene.
    if (hooks.loadPackLevel && !hooks.loadPackLevel(pack, levelIndex + 1)) {
        DebugLog("%s cannot be read\n", FirstLevelFileName.c_str());
        firstLevelScene = hooks.mapScene;
        return;
    }
    if (hooks.unloadPackStyle) hooks.unloadPackStyle();
    if (hooks.loadPackStyle && hooks.globalLevelNumber)
        hooks.loadPackStyle(hooks.globalLevelNumber(pack, levelIndex));
    if (hooks.firstLevelScene) firstLevelScene = hooks.firstLevelScene(FirstLevelFileName);
}

void TitleScreen::SplashTick() {
    SplashTimeLeft = std::max(SplashTimeLeft - CurrentFrameTime(), 0.0f);
    if (SplashTimeLeft != 0.0f) return;
    // A splash is shown once: a full-screen picture is not kept for the rest of the game.
    ReleaseFromRenderer(GetSplashTexture());
    ++SplashIndex;
    SplashTimeLeft = GetSplashTexture() ? SplashDurationMs : -1.0f;
}

Texture* TitleScreen::GetSplashTexture() const {
    return FindTextureVariantOrPlain("splash" + std::to_string(SplashIndex) + ".jpg", GetLargeTileSuffix());
}

Texture* TitleScreen::GetBackgroundTexture() const {
    return FindTextureVariantOrPlain(TitleScreenFile, GetLargeTileSuffix());
}

void TitleScreen::DrawOverlay() {
    if (SplashTimeLeft > 0.0f)
        DrawSplash();
    else
        DrawLoadingScreen();
}

void TitleScreen::DrawSplash() {
    DrawTexture(GetSplashTexture(), ScreenRect(), CentredSquareCrop(ScreenWidth, ScreenHeight));
}

void TitleScreen::DrawLoadingScreen() {
    if (layout.controls.empty()) return;
    DrawBackground();
    DrawLogo();
    if (GUIControl* mount = FindControl("loading_mount")) mount->Draw();
    DrawBar();
}

void TitleScreen::DrawBackground() {
    DrawTexture(GetBackgroundTexture(), ScreenRect(), TitleBackgroundWindow(ScreenWidth, ScreenHeight));
}

void TitleScreen::DrawLogo() {
    GUIControl* logo = FindControl("game_logo");
    if (!logo || !logo->GetTexture()) return;
    Texture* texture = logo->GetTexture();
    std::string localized = FileSystemInstance.LocalizedName(texture->name);
    if (localized != texture->name) {
        if (Texture* variant = FindTexture(localized)) texture = variant;
    }
    DrawTexture(texture, logo->GetRect(), FullWindow);
}

void TitleScreen::DrawBar() {
    GUIControl* bar = FindControl("loading");
    GUIControl* edge1 = FindControl("loading_edge1");
    GUIControl* edge2 = FindControl("loading_edge2");
    if (!edge1 || !edge2) return;
    PointF head = LoadingBarHead(edge1->GetRect(), edge2->GetRect(), LoadingStep);
    if (bar) {
        const RectF& r = bar->GetRect();
        float width = std::fabs(r.x2 - r.x1);
        float u = width > 0.0f ? (head.x - r.x1) / width : 0.0f;
        DrawTexture(bar->GetTexture(), RectF(r.x1, r.y1, head.x, r.y2), RectF(0.0f, 0.0f, u, 1.0f));
    }
    if (Texture* knob = edge1->GetTexture()) {
        SetTexture(knob);
        DrawSprite(head, edge1->GetSize(), FullWindow);
    }
}

void TitleScreen::LoadLayout(bool noBind) {
    BaseScene::LoadLayout(noBind);
    GUIControl* mount = FindControl("loading_mount");
    if (!mount) return;
    // The loading controls move together: the mount centred at the bottom, 0.01 of its height up.
    PointF centre = mount->GetRect().GetCenter();
    float dx = ScreenWidth * 0.5f - centre.x;
    float dy = ScreenHeight - 0.51f * mount->GetSize().y - centre.y;
    for (GUIControl& control : layout.controls) {
        if (control.Name.find("loading") == std::string::npos) continue;
        control.rect.x1 += dx;
        control.rect.x2 += dx;
        control.rect.y1 += dy;
        control.rect.y2 += dy;
    }
}

void TitleScreen::Relayout() {
    // While the splashes are still to come, the loading screen's pictures wait for its first draw:
    // decoding them would only delay the first picture.
    LoadLayout(SplashPending || SplashTimeLeft > 0.0f);
    CreateControls();
    if (Parent) Parent->Relayout();
}

void TitleScreen::UnloadTextures() {
    BaseScene::UnloadTextures();
    ReleaseFromRenderer(GetBackgroundTexture());
}
