// Where floating world text and the frames units place over the world reserve their
// screen rectangles. The game frames above this library fill the table with their
// search that keeps rectangles from covering each other, and the world's entry, its
// frames and its leave reach the grids through it; until then a rectangle is only
// kept on the screen and the other entries do nothing.
// Main thread only.
#pragma once

#include <cstdint>

#include "Quorrel/CRect.h"

// Grid 1 holds the floating world text, grid 0 the frames units place over the world.
constexpr uint32_t SMARTRECT_GRID_FRAMES = 0;
constexpr uint32_t SMARTRECT_GRID_WORLDTEXT = 1;

struct SMARTSCREENRECTSHOOKS {
  // rect is in layout units (x right from 0, y up from 0; maxy is the top) and is
  // moved, never resized, then recorded in the grid; the caller reads the final place.
  void (*placeRect)(uint32_t grid, NQuorrel::CRect* rect);
  // With the world's entry (the grids' state and the setting), and at shutdown.
  void (*initialize)();
  void (*destroy)();
  // Empties both grids (their memory is kept); one grid, at each world frame.
  void (*clearAll)();
  void (*clearGrid)(uint32_t grid);
};

// Installs the table (copied); null restores the empty one.
void SmartScreenRectsSetHooks(const SMARTSCREENRECTSHOOKS* hooks);
const SMARTSCREENRECTSHOOKS& SmartScreenRectsHooks();

// The installed placement, else the clamp below.
void SmartScreenRectsPlaceRect(uint32_t grid, NQuorrel::CRect* rect);
// Moves rect inside the whole screen without resizing it (one taller or wider than the
// screen ends up on its bottom or right edge).
void SmartScreenRectsClampToScreen(NQuorrel::CRect* rect);
