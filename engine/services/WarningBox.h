#pragma once
// Engine services: the warning box and network check every network-bound action goes through.

#include <string>

// The warning boxes of the services (no network, no video). The platform layer installs the
// real box at start-up; without one the texts go to the debug log.
using WarningBoxHandler = void (*)(const std::u16string& title, const std::u16string& message);
void SetWarningBoxHandler(WarningBoxHandler handler);
void ShowWarningBox(const std::u16string& title, const std::u16string& message);

// Every network-bound action asks first. No network service exists on the desktop: the player
// sees "nonetwork_title" / "nonetwork_message" and the answer is false.
bool CheckNetwork();

// Tests (and a future platform layer) answer the network check instead: with a handler set,
// CheckNetwork returns its answer and shows no box. nullptr (the default) puts the box back.
using NetworkCheckHandler = bool (*)();
void SetNetworkCheckHandler(NetworkCheckHandler handler);
