#include "engine/platform/Frame.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/audio/SoundManager.h"
#include "engine/core/GameTimer.h"
#include "engine/fx/FXHost.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/TextureManager.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/services/Services.h"
#include "engine/services/StoreService.h"
#include "engine/ui/BaseScene.h"
#include "engine/ui/GUIElementList.h"
#include "engine/ui/GameHooks.h"

float FrameTimeMs = 1.0f;

// A scene switch frees the last scene's pictures and the new one's decode buffers: much of the
// heap is then free but still held. It goes back to the system here.
void ReturnFreedHeapPages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

namespace {

bool clockStarted = false;
UnixTime clockStart;
uint32_t previousFrameClock = 0;

// Two seconds into a scene (at 60 frames a second) the font pages it has not drawn belong to the
// scenes before it and are freed; the heap its first frames freed (the driver's shader builds
// among it) goes back to the system with them.
constexpr int FontSweepFrames = 120;
int framesToFontSweep = -1;

constexpr uint32_t MaxRawFrameMs = 10000;
constexpr float MaxFrameTimeMs = 66.0f;

// Spins until the clock has moved by at least 1 ms; a jump backwards counts as a long stall.
uint32_t MeasureFrameTime() {
    uint32_t raw = 0;
    uint32_t now = 0;
    do {
        now = ClockMs();
        raw = now - previousFrameClock;
        if (raw >= MaxRawFrameMs) raw = MaxRawFrameMs;
    } while (raw == 0);
    previousFrameClock = now;
    return raw;
}

// Everything after the scene's own update, in this order.
void UpdateServices() {
    const GameHooks& hooks = GameHookTable;
    GUIElementList::Update();
    // The effect host is an engine object; the game's host subclass overrides its update.
    if (hooks.updateEffects)
        hooks.updateEffects();
    else if (ActiveFXHost)
        ActiveFXHost->Update(FrameTimeMs);
    if (ActiveStoreService) ActiveStoreService->Update();
    if (hooks.checkEnergyRefill) hooks.checkEnergyRefill();
    if (hooks.updateBoosterFromFriendsTimers) hooks.updateBoosterFromFriendsTimers();
    UpdateSounds(FrameTimeMs);
    if (hooks.updateSessionSendCountdown) hooks.updateSessionSendCountdown(FrameTimeMs);
    if (hooks.addTotalGameTime) hooks.addTotalGameTime(int(FrameTimeMs));
    if (hooks.updateAds) hooks.updateAds(FrameTimeMs);
}

// Shown until the game supplies its title screen.
BaseScene BareScene;

void DrawEffectLayer(int layer) {
    if (GameHookTable.drawEffectLayer)
        GameHookTable.drawEffectLayer(layer);
    else if (ActiveFXHost)
        ActiveFXHost->DrawLayer(layer);
}

}  // namespace

uint32_t ClockMs() {
    UnixTime now;
    now.SetNow();
    if (!clockStarted) {
        clockStarted = true;
        clockStart = now;
    }
    int64_t ms =
        (now.seconds - clockStart.seconds) * 1000 + (now.microseconds - clockStart.microseconds) / 1000;
    return uint32_t(ms);
}

void ResetFrameClock() {
    framesToFontSweep = -1;
    clockStarted = false;
    previousFrameClock = 0;
    FrameTimeMs = 1.0f;
}

void UpdateFrame() {
    float raw = float(MeasureFrameTime());
    FrameTimeMs = raw > MaxFrameTimeMs ? MaxFrameTimeMs : raw;
    if (!CurrentScene) return;
    MainThreadQueue::RunOne();
    BaseScene* before = CurrentScene;
    PerformPendingSwitch();
    if (CurrentScene != before) {
        ReturnFreedHeapPages();
        StartFontPageSweep();
        framesToFontSweep = FontSweepFrames;
    } else if (framesToFontSweep > 0 && --framesToFontSweep == 0) {
        FreeFontPagesNotDrawnSinceSweep();
        ReturnFreedHeapPages();
    }
    CurrentScene->Update();
    UpdateServices();
}

void RenderFrame() {
    if (!CurrentScene) return;
    Renderer* renderer = ActiveRenderer;
    if (renderer) {
        renderer->SetViewport();
        renderer->SetWorldMatrix(RenderState.world);
        renderer->SetProjectionMatrix(RenderState.projection);
        renderer->BeginFrame();
        renderer->Clear(ColorF(0.0f, 0.0f, 0.0f, 1.0f));
    }
    CurrentScene->Draw();
    // The elements of the scenes under a pop-up lie below the effects.
    GUIElementList::DrawCovered();
    DrawEffectLayer(0);
    DrawEffectLayer(1);
    DrawEffectLayer(2);
    CurrentScene->DrawOverlay();
    GUIElementList::DrawUncovered();
    DrawEffectLayer(3);
    if (renderer) renderer->EndFrame();
}

void StartGame() {
    if (CurrentScene) return;
    const GameHooks& hooks = GameHookTable;
    if (hooks.runFirstLoadStep) hooks.runFirstLoadStep();
    BaseScene* first = hooks.titleScreen ? hooks.titleScreen : &BareScene;
    first->SwitchTo();
    if (hooks.startAnalytics) hooks.startAnalytics();
}

void ShutdownGame() {
    const GameHooks& hooks = GameHookTable;
    if (hooks.deleteField) hooks.deleteField();
    if (ActiveFXHost) ActiveFXHost->ShutdownParticles();
    ShutdownServices();
    DestroyFonts();
    if (hooks.destroyObstacleDescs) hooks.destroyObstacleDescs();
    FreeSprites();
    DestroyTextures();
    DestroyAtlases();
    if (ActiveRenderer) ActiveRenderer->Shutdown();
    // The mixer's device thread must end before the globals it reads are destroyed.
    ShutdownSoundManager();
}
