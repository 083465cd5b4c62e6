/*
 * Defines the one hook table and reads its level pointers, with fallbacks for null.
 */
#include "engine/ui/GameHooks.h"

GameHooks GameHookTable;

int PlayedPackIndex() {
    return GameHookTable.currentPackIndex ? *GameHookTable.currentPackIndex : -1;
}

int PlayedLevelNumber() {
    return GameHookTable.currentLevelNumber ? *GameHookTable.currentLevelNumber : 0;
}
