#pragma once

// Connects the engine, the loading steps and match play to the progression: the frame loop's
// energy, booster and session steps, the scene base's purse and packs, the loading road's files,
// the game scene's level start and settlement, and the field's statistics, achievements and gold.
// Call once at start-up, after the field hooks of the game scene are installed: those are kept
// for everything but statistics and gold.
void InstallProgressHooks();
