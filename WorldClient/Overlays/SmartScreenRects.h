// Where floating world text reserves its screen rectangle. The game frames above this
// library fill the hook with their search that keeps texts from covering each other;
// until they do, a rectangle is only kept on the screen.
#pragma once

#include <cstdint>

#include "Quorrel/CRect.h"

// Grid 1 holds the floating world text, grid 0 the frames units place over the world.
constexpr uint32_t SMARTRECT_GRID_FRAMES = 0;
constexpr uint32_t SMARTRECT_GRID_WORLDTEXT = 1;

// rect is in layout units (x right from 0, y up from 0; maxy is the top) and is moved,
// never resized; the caller reads the final place.
using SMARTSCREENRECTSPLACERECTFN = void (*)(uint32_t grid, NQuorrel::CRect* rect);

// Installs the placement; null restores keeping on screen.
void SmartScreenRectsSetPlaceRect(SMARTSCREENRECTSPLACERECTFN fn);
void SmartScreenRectsPlaceRect(uint32_t grid, NQuorrel::CRect* rect);
// Moves rect inside the whole screen without resizing it (one taller or wider than the
// screen ends up on its bottom or right edge).
void SmartScreenRectsClampToScreen(NQuorrel::CRect* rect);
