#pragma once
// Engine services: the interface of one advertising network.

// One advertising network. The ad host owns its providers; none is registered on the desktop.
class AdProvider {
public:
    virtual ~AdProvider() = default;
    // Every frame, so the provider can update its ready flags.
    virtual void Update(float frameTimeMs) = 0;
    // A provider without a video calls AdHost::OnNoVideo.
    virtual void ShowVideo() = 0;
    virtual void ShowInterstitial() = 0;

    bool videoReady = false;
    bool interstitialReady = false;
};
