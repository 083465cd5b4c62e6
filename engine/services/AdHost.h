#pragma once
// Engine services: the advertising host and its providers (none on the desktop).

#include <vector>

class AdProvider;

// The host of the advertising providers; the game's GameAdHost adds its timers. No provider is
// registered on the desktop.
class AdHost {
public:
    AdHost() = default;
    virtual ~AdHost();
    AdHost(const AdHost&) = delete;
    AdHost& operator=(const AdHost&) = delete;

    // The first provider with a video (interstitial) ready shows it; nothing when none is.
    virtual void ShowVideo();
    virtual void ShowInterstitial();
    // Providers call it when they have no video: "no_video_title" / "no_video_message".
    virtual void OnNoVideo();

    // Every provider's per-frame update.
    void UpdateProviders(float frameTimeMs);
    // Deletes every provider.
    void DeleteProviders();

    // Owned.
    std::vector<AdProvider*> providers;
};
