#pragma once

// The whole run: window, folders, StartGame, the loop, ShutdownGame. Returns the exit status.
int RunGame();
