#pragma once

// Every hook table the engine and the game parts read, filled in the order the parts rely on.
// The program calls it before RunGame; headless drivers call it before their own loop and may
// then replace the window entries.
void InstallGameHooks();
