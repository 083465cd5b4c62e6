/*
 * Defines the two shared sizing globals with their starting values.
 */
#include "game/match/TileSize.h"

float TileSize = 88.0f;
float AssetScale = 1.0f;
