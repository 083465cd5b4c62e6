#pragma once

// The game's side of one frame: every entry of the engine's table that StartGame, UpdateFrame,
// RenderFrame and ShutdownGame run, installed in the order they run them.
void InstallFrameHooks();
