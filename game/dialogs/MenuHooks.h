#pragma once

// Connects the menu scenes (shop, energy refill, settings, credits, comics, achievement list,
// rate prompt) to the engine's resource bar, the map, the game scene's level end, loading and the
// dialog hooks. Call once at start-up, after InstallDialogHooks.
void InstallMenuHooks();
