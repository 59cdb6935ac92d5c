// Smart screen rectangles: texts and frames the game places over the 3-D view reserve
// rectangles in one of two grids during a frame; before a new one is recorded, a
// breadth-first search pushes it off the rectangles already in its grid until it
// overlaps none of them, inside the usable screen area (the screen less a margin at
// its top and bottom). Grid 1 holds the floating world text, grid 0 the frames units
// place over the world (SMARTRECT_GRID_* of the world overlays' header).
//
// Coordinates are layout units: x right from 0 to W = ScreenNormToDiagonalX(1), y up
// from 0 to H = ScreenNormToDiagonalY(1); of an NQuorrel::CRect, maxy is the top (t),
// minx the left (l), miny the bottom (b), maxx the right (r). The screen size is read
// at every test, so a resize takes effect at once.
//
// Failure tiers: a grid number of 2 or more is a fatal assertion (a program error)
// except in SmartScreenRectsClearGrid, which ignores it. Rectangles are computed from
// text and frame sizes: one upside down, empty, not a number or too large for the
// usable area is not searched but placed as it is; one that is not on the screen
// after placing is not recorded.
// Main thread only.
#pragma once

#include <cstdint>

#include "Quorrel/CRect.h"

class CLayoutFrame;

constexpr uint32_t NUM_SRECTGRIDS = 2;

// Hit flags of RectOutsideBorder.
constexpr uint32_t SRECT_HIT_LEFT = 1;
constexpr uint32_t SRECT_HIT_RIGHT = 2;
constexpr uint32_t SRECT_HIT_TOP = 4;
constexpr uint32_t SRECT_HIT_BOTTOM = 8;
constexpr uint32_t HORZ_FLAGS = SRECT_HIT_LEFT | SRECT_HIT_RIGHT;
constexpr uint32_t VERT_FLAGS = SRECT_HIT_TOP | SRECT_HIT_BOTTOM;

// The usable area's margins below the top and above the bottom of the screen.
constexpr float SRECT_BORDER_TOP = 0.0375f;
constexpr float SRECT_BORDER_BOTTOM = 0.01875f;

// Test directions of a search pattern.
enum SRECTDIRECTION : uint8_t { SRECTDIR_UP = 0, SRECTDIR_LEFT = 1, SRECTDIR_RIGHT = 2, SRECTDIR_DOWN = 3 };
constexpr uint32_t NUM_TESTDIRECTIONS = 4;

// Registers the "showsmartrects" setting; the grids start empty. Repeating it is harmless.
void SmartScreenRectsInitialize();
// Frees the grids' and the search's memory.
void SmartScreenRectsDestroy();
// Empties both grids / one grid (a grid of 2 or more is ignored); memory is kept.
void SmartScreenRectsClearAll();
void SmartScreenRectsClearGrid(uint32_t grid);
uint32_t SmartScreenRectsGridCount(uint32_t grid);

// The world text's entry (installed behind SmartScreenRectsPlaceRect): moves rect off
// the grid's rectangles, keeps it on the screen and records it; rect is the result.
void SmartScreenRectsPlaceInGrid(uint32_t grid, NQuorrel::CRect* rect);
// The units' entry: the frame's own size centred horizontally on position.x with its
// top at position.y is placed as above; the frame is then anchored by its CENTER
// (centered) or TOP to relative's BOTTOMLEFT at the result (x centre, y top). False,
// and the frame untouched, without a frame or a relative it may anchor to.
bool SmartScreenRectsPlaceFrame(uint32_t grid, CLayoutFrame* frame, CLayoutFrame* relative, float x, float y,
                                bool centered);

// The steps of the two entries.
// The first place at or near rect that overlaps none of the grid's rectangles inside
// the usable area, else rect itself.
NQuorrel::CRect SmartScreenRectsFindFreeRect(uint32_t grid, const NQuorrel::CRect& rect);
// The found place's top centre; repositioned tells whether it differs from rect.
void SmartScreenRectsFindFreePosition(uint32_t grid, const NQuorrel::CRect& rect, bool* repositioned, float* x,
                                      float* y);
// Records rect (ignored unless well formed and on the screen).
void SmartScreenRectsAddRect(uint32_t grid, const NQuorrel::CRect& rect);
// Well formed (t >= b, r >= l) and, with onScreen, inside the whole screen.
bool CheckRect(const NQuorrel::CRect& rect, bool onScreen);
// The hit flags of a well-formed rect against the usable area; without testOnly,
// clippedRect gets a copy moved inside it, same size.
uint32_t RectOutsideBorder(const NQuorrel::CRect& rect, NQuorrel::CRect* clippedRect, bool testOnly);
// The search pattern (0-8) for a start rectangle's hit flags, and its directions.
uint32_t SmartScreenRectsSearchPattern(uint32_t flags);
const SRECTDIRECTION* SmartScreenRectsPatternDirections(uint32_t pattern);
// Pushes rect off the first of the grid's rectangles it overlaps, in direction;
// false (rect unchanged) when it overlaps none. Shared edges do not overlap.
bool SmartScreenRectsTestOverlap(uint32_t grid, NQuorrel::CRect* rect, SRECTDIRECTION direction);
// The search's budget: about as many places as rectangles of that size fit on the
// screen (0 for an empty rectangle; at most SRECT_MAX_SEARCH_NODES).
constexpr uint32_t SRECT_MAX_SEARCH_NODES = 65536;
uint32_t SmartScreenRectsMaxSearchNodes(const NQuorrel::CRect& rect);
