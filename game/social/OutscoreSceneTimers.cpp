/*
 * Limits how often a friend may be pushed, using the shared list RemotePushTimers.
 * AddRemotePushTimers works in a fixed order: expire old timers, filter the ids against those
 * still running, then start new ones and save. Filtering first would hold back friends whose
 * cooldown has just ended.
 */
#include "game/social/OutscoreScene.h"

#include <algorithm>

#include "game/field/GameplayParams.h"
#include "game/progress/Settings.h"

bool HasRemotePushTimer(const std::string& id) {
    return std::any_of(RemotePushTimers.begin(), RemotePushTimers.end(),
                       [&id](const GameTimerAndId& timer) { return timer.Id == id; });
}

namespace {

// moved: some start lay after now and was moved to it, which the settings must keep.
bool ExpireTimers(bool& moved) {
    // Hours become whole seconds: 0.5 gives 1800.
    const int64_t cooldown = int64_t(Gameplay.RemotePushCooldown * 3600.0f);
    bool removed = false;
    // Going backwards, an erase shifts only entries already visited.
    for (size_t i = RemotePushTimers.size(); i-- > 0;) {
        GameTimerAndId& timer = RemotePushTimers[i];
        const int64_t start = timer.start.seconds;
        timer.Tick();
        moved = moved || timer.start.seconds != start;
        // A timer ends at the very second the cooldown is reached.
        if (timer.start.seconds + cooldown - timer.now.seconds > 0) continue;
        RemotePushTimers.erase(RemotePushTimers.begin() + long(i));
        removed = true;
    }
    return removed;
}

}  // namespace

bool ExpireRemotePushTimers() {
    bool moved = false;
    return ExpireTimers(moved);
}

int AddRemotePushTimers(std::vector<std::string>& ids) {
    bool moved = false;
    const bool expired = ExpireTimers(moved);
    std::vector<std::string> remaining;
    // The second test drops an id repeated within the list itself, which has no timer yet.
    for (const std::string& id : ids)
        if (!HasRemotePushTimer(id) && std::find(remaining.begin(), remaining.end(), id) == remaining.end())
            remaining.push_back(id);
    ids.swap(remaining);
    for (const std::string& id : ids) {
        GameTimerAndId timer;
        timer.Id = id;
        // Tick comes first because start is copied from now.
        timer.Tick();
        timer.start = timer.now;
        // Only plain ids are kept: they are written into "settings.txt".
        AppendRemotePushTimer(timer);
    }
    if (expired || moved || !ids.empty()) SaveSettings();
    return int(ids.size());
}

void FreeRemotePushTimers() {
    RemotePushTimers.clear();
}
