#pragma once
#include <string>
#include <vector>

// The remote-push cooldowns: one timer per friend id (RemotePushTimers, kept with the settings),
// each living RemotePushCooldown hours.

bool HasRemotePushTimer(const std::string& id);
// Removes the timers whose cooldown has passed; true when any was removed.
bool ExpireRemotePushTimers();
// Drops the ids that still have a timer, starts one for each remaining id, saves the settings when
// anything changed; returns how many ids remain (the friends that may be pushed now).
int AddRemotePushTimers(std::vector<std::string>& ids);
void FreeRemotePushTimers();
