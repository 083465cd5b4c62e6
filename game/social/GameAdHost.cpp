#include "game/social/GameAdHost.h"

#include <algorithm>

#include "engine/services/AdProvider.h"

GameAdHost GameAdHostInstance;

void GameAdHost::ShowVideo() {
    AdHost::ShowVideo();
    VideoTimer.Tick();
    VideoTimer.start = VideoTimer.now;
}

void GameAdHost::ShowInterstitial() {
    // The clock is read now, so an offer before the first frame's tick still measures real time.
    InterstitialTimer.Tick();
    const int64_t elapsed = InterstitialTimer.now.seconds - InterstitialTimer.start.seconds;
    const int64_t remaining = std::max<int64_t>(InterstitialSeconds - elapsed, 0);
    if (remaining > 0 && InterstitialCooldownLevels > 0) return;
    AdHost::ShowInterstitial();
    InterstitialTimer.start = InterstitialTimer.now;
    InterstitialCooldownLevels = InterstitialLevels;
}

void GameAdHost::Update(float frameTimeMs) {
    UpdateProviders(frameTimeMs);
    VideoTimer.Tick();
    InterstitialTimer.Tick();
}
