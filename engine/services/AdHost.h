#pragma once
#include <vector>

class AdProvider;

// Host of the advertising providers, which it owns. None is registered on the desktop.
class AdHost {
public:
    AdHost() = default;
    virtual ~AdHost();
    AdHost(const AdHost&) = delete;
    AdHost& operator=(const AdHost&) = delete;

    // The first provider with a video ready shows one; nothing when none is ready.
    virtual void ShowVideo();
    // The first provider with an interstitial ready shows one.
    virtual void ShowInterstitial();
    virtual void Reserved(int /*value*/) {}
    // Providers call it when they have no video: the "no_video" warning box.
    virtual void OnNoVideo();

    void AddProvider(AdProvider* provider);
    void UpdateProviders(float frameTimeMs);
    // At process exit.
    void DeleteProviders();
    const std::vector<AdProvider*>& Providers() const { return providers; }

protected:
    std::vector<AdProvider*> providers;
};

// The game's advertising host; the game points it at its own subclass at start-up. Never null.
extern AdHost* GameAdHostObject;
