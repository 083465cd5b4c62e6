/*
 * Hands a video or interstitial request to the first provider whose ready flag is set, so the
 * order of the vector is the order of preference. The host frees its providers when it is
 * destroyed.
 */
#include "engine/services/AdHost.h"

#include "engine/core/StringTable.h"
#include "engine/services/AdProvider.h"
#include "engine/services/WarningBox.h"

AdHost::~AdHost() {
    DeleteProviders();
}

void AdHost::ShowVideo() {
    for (AdProvider* provider : providers) {
        if (provider->videoReady) {
            provider->ShowVideo();
            return;
        }
    }
}

void AdHost::ShowInterstitial() {
    for (AdProvider* provider : providers) {
        if (provider->interstitialReady) {
            provider->ShowInterstitial();
            return;
        }
    }
}

void AdHost::OnNoVideo() {
    ShowWarningBox(Localize("no_video_title"), Localize("no_video_message"));
}

void AdHost::UpdateProviders(float frameTimeMs) {
    for (AdProvider* provider : providers) provider->Update(frameTimeMs);
}

void AdHost::DeleteProviders() {
    for (AdProvider* provider : providers) delete provider;
    // Emptied so that a later call, such as the destructor's, deletes nothing twice.
    providers.clear();
}
