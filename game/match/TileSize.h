#pragma once

// Cell size in pixels and the art-variant scale, chosen from the screen size.
extern float TileSize;
extern float AssetScale;
