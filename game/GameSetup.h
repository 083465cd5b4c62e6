#pragma once

// Every hook table the engine and the game's parts call through, filled in the order the parts
// wrap one another; the program runs it before RunGame, headless drivers and tests before StartGame.
void InstallGame();
