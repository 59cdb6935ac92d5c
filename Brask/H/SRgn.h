// Regions: areas of the plane built from axis-aligned rectangles, combined one
// rectangle at a time. Each added rectangle carries a caller's parameter, so a
// region also answers which parameters cover a query rectangle, oldest first.
//
// Regions are named by handles of one process-wide table; every call holds the
// table's lock from lookup to return, so calls may come from any thread. A handle
// that names no region makes a call do nothing: counts come back 0, rectangles all
// zero, tests false. Argument errors (null pointers, a zero handle, a bad mode or a
// nonzero reserved value) are fatal.
#pragma once

#include <cstdint>

struct HSRGN__ {
  int unused;
};
typedef HSRGN__* HSRGN;

// A rectangle is empty when maxx <= minx or maxy <= miny.
struct RECTF {
  float minx;
  float miny;
  float maxx;
  float maxy;
};

// The integer form of the calls without the f suffix.
struct RECT {
  int32_t minx;
  int32_t miny;
  int32_t maxx;
  int32_t maxy;
};

// Combine modes.
#define SRGN_AND 1        // keep only what lies in both the region and the rectangle
#define SRGN_OR 2         // add the rectangle
#define SRGN_XOR 3        // keep what lies in exactly one of them
#define SRGN_DIFF 4       // remove the rectangle's area
#define SRGN_COPY 5       // the region becomes the rectangle
#define SRGN_PARAMONLY 6  // add the rectangle's parameter without area

// *handle = 0, then the handle of a new empty region. reserved must be 0.
void SRgnCreate(HSRGN* handle, uint32_t reserved);
// Returns the region's entry to the table for reuse.
void SRgnDelete(HSRGN handle);
// Empties the region.
void SRgnClear(HSRGN handle);
// *handle = 0, then a new region holding a copy of orighandle's region (nothing when
// orighandle names none). reserved must be 0.
void SRgnDuplicate(HSRGN orighandle, HSRGN* handle, uint32_t reserved);

// Combines rect (with its parameter) with the region in combinemode (1 to 6).
void SRgnCombineRectf(HSRGN handle, const RECTF* rect, uint32_t param, int32_t combinemode);
void SRgnCombineRect(HSRGN handle, const RECT* rect, uint32_t param, int32_t combinemode);

// The smallest rectangle holding the region's area; all zero when it is empty. The
// integer form truncates toward zero, saturating at the int32_t range.
void SRgnGetBoundingRectf(HSRGN handle, RECTF* rect);
void SRgnGetBoundingRect(HSRGN handle, RECT* rect);

// The parameters of the rectangles that intersect rect (parameter-only ones too),
// each once, oldest add first. *numparams in: the capacity of params; out: the
// number stored, or with params null the number found. An empty rect finds none.
void SRgnGetRectParamsf(HSRGN handle, const RECTF* rect, uint32_t* numparams, uint32_t* params);
void SRgnGetRectParams(HSRGN handle, const RECT* rect, uint32_t* numparams, uint32_t* params);

// Non-overlapping rectangles covering the region, sorted by maxy, then minx.
// *numrects in: the capacity of buffer; out: the number stored, or with buffer null
// the total. The integer form truncates toward zero like SRgnGetBoundingRect.
void SRgnGetRectsf(HSRGN handle, uint32_t* numrects, RECTF* buffer);
void SRgnGetRects(HSRGN handle, uint32_t* numrects, RECT* buffer);

// 1 when the point lies in the region's area (minx <= x < maxx, miny <= y < maxy).
int32_t SRgnIsPointInRegionf(HSRGN handle, float x, float y);
int32_t SRgnIsPointInRegion(HSRGN handle, int32_t x, int32_t y);
// 1 when rect overlaps the region's area (touching edges do not count).
int32_t SRgnIsRectInRegionf(HSRGN handle, const RECTF* rect);
int32_t SRgnIsRectInRegion(HSRGN handle, const RECT* rect);

// Moves the region by dx, dy.
void SRgnOffsetf(HSRGN handle, float dx, float dy);
void SRgnOffset(HSRGN handle, int32_t dx, int32_t dy);

// Deletes every region and empties the table's reuse pool.
void SRgnDestroy();
