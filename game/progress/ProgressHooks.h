#pragma once

// Connects match play and the engine to the progression: the frame loop's energy, booster and
// session steps, the scene base's purse and packs, and the field's statistics, achievements and
// gold. Call once at start-up, after the effect hooks of match play are installed: the field
// hooks installed before are kept for everything but statistics and gold.
void InstallProgressHooks();
