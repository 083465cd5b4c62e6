#pragma once
// Engine platform: the top of the program; main() calls it once the game has filled its hook tables.

// The whole run: window, folders, StartGame, the loop, ShutdownGame. Returns the exit status.
int RunGame();
