#pragma once

// Connects the social side to the engine and the rest of the game: the advertising host's frame
// step, the callback objects handed to the services at loading, "players.txt" at loading, the
// user and friends for scores and the map, the settings' ad entries. Call once at start-up.
void InstallSocialHooks();
