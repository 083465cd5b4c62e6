#include "engine/ui/GameHooks.h"

GameHooks GameHookTable;
