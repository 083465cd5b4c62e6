#pragma once
// Game progress: the first scene, splash and loading screen, then the first level or the map.

#include "engine/graphics/Geometry.h"
#include "engine/ui/BaseScene.h"

class Texture;

// The first scene: the splash images after the fonts are ready, the menu music, the loading
// screen with its bar, then the first level on a first launch, else the map.
class TitleScreen : public BaseScene {
public:
    TitleScreen();

    void Resume() override;
    void Suspend() override;
    void Update() override;
    void DrawOverlay() override;
    void Relayout() override;
    void LoadLayout(bool noBind) override;
    void UnloadTextures() override;

    void SplashTick();
    // "splash" + SplashIndex + ".jpg", the large variant first on big screens.
    Texture* GetSplashTexture() const;
    // "titlescreen.jpg", looked up the same way.
    Texture* GetBackgroundTexture() const;

    // The number of the splash image last tried.
    int SplashIndex = 0;
    // Above 0 while a splash is shown; -1 once a splash image was missing.
    float SplashTimeLeft = -1.0f;

private:
    void StartTitleMusic();
    void FinishLoading();
    void StartFirstLaunch();
    void DrawSplash();
    void DrawLoadingScreen();
    void DrawBackground();
    void DrawLogo();
    void DrawBar();

    // The first-launch road runs once; its scene is then asked for until the switch happens.
    bool firstLaunchTried = false;
    BaseScene* firstLevelScene = nullptr;
};

extern TitleScreen TitleScreenInstance;

// The plain file of the first splash image (large screens take its "_156" variant).
extern const char* const FirstSplashFile;

// The texture window of a square image cropped to fill a width x height screen.
RectF CentredSquareCrop(float width, float height);
// The title background's window: the centred crop, moved so that the picture's subject stays in
// view (left edge at most 0.14 in portrait, lower edge at least 0.95 in landscape).
RectF TitleBackgroundWindow(float width, float height);
// The head of the loading bar after steps of LoadingStepCount.
PointF LoadingBarHead(const RectF& edge1, const RectF& edge2, int steps);
