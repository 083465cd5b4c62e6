#pragma once
// Game social: the game's advertising host and its interstitial pacing.

#include "engine/services/AdHost.h"
#include "game/progress/Settings.h"

// The game's advertising host: an interstitial at most every 150 seconds unless two levels were
// started since the last one. Its timers and countdown live in "settings.txt" (the settings
// reader and writer call ReadSettings and WriteSettings of SettingsAdEntries once installed).
class GameAdHost : public AdHost, public SettingsAdEntries {
public:
    static constexpr int InterstitialSeconds = 150;
    static constexpr int InterstitialLevels = 2;

    void ShowVideo() override;
    void ShowInterstitial() override;
    // The frame step: every provider, then the two timers' clocks.
    void Update(float frameTimeMs);
    // GameScene::StartLevel; a count at 0 or below already lets the interstitial through.
    void LowerInterstitialCooldown() {
        if (InterstitialCooldownLevels > 0) --InterstitialCooldownLevels;
    }
};

extern GameAdHost GameAdHostInstance;
