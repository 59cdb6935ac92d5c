// The map grid: 64 × 64 areas of 16 × 16 chunks of 8 × 8 cells. Chunk columns (gx)
// run along world Y and chunk rows (gy) along world X, both growing as the
// coordinate falls from the map's largest corner (half the map size on each axis).
#pragma once

#include <cstdint>

#define MAP_AREAS_PER_SIDE 64
#define MAP_AREA_COUNT (MAP_AREAS_PER_SIDE * MAP_AREAS_PER_SIDE)
#define MAP_CHUNKS_PER_AREA_SIDE 16
#define MAP_CHUNKS_PER_AREA (MAP_CHUNKS_PER_AREA_SIDE * MAP_CHUNKS_PER_AREA_SIDE)
#define MAP_CHUNKS_PER_SIDE (MAP_AREAS_PER_SIDE * MAP_CHUNKS_PER_AREA_SIDE)
#define MAP_CELLS_PER_CHUNK_SIDE 8
#define MAP_CHUNK_VERTEX_COUNT 145  // 9 × 9 corners and 8 × 8 cell centres

// The float nearest to 100/3.
constexpr float MAP_CHUNK_EDGE = 33.333332f;
constexpr float MAP_AREA_EDGE = 533.3333f;
// The float nearest to 51200/3: the map's corner with the largest coordinates.
constexpr float MAP_HALF_SIZE = 17066.666f;
// The float nearest to 25/6.
constexpr float MAP_CELL_EDGE = 4.1666665f;
constexpr float MAP_INV_CHUNK_EDGE = 0.03f;

// A rectangle of global chunk coordinates, both bounds inclusive, stored rows first.
struct CiRect {
  int32_t miny = 0;  // minimum row (gy)
  int32_t minx = 0;  // minimum column (gx)
  int32_t maxy = 0;  // maximum row
  int32_t maxx = 0;  // maximum column
};

// The global chunk index along one axis for a world coordinate (gx from world Y,
// gy from world X): the nearest integer to f − 0.5, ties to even, where
// f = (MAP_HALF_SIZE − coord) × 0.03 in single precision. Not clamped: positions
// off the map give indices outside 0..1023.
int32_t MapChunkIndexFromWorld(float coord);

// The area's corner (its largest X and Y), computed in extended precision and
// stored as floats.
void MapAreaCorner(int32_t ax, int32_t ay, float* x, float* y);

// The chunk's corner (its largest X and Y).
void MapChunkCorner(int32_t gx, int32_t gy, float* x, float* y);

// True when (gx, gy) lies inside the rectangle.
inline bool MapRectContains(const CiRect& rect, int32_t gx, int32_t gy) {
  return gx >= rect.minx && gx <= rect.maxx && gy >= rect.miny && gy <= rect.maxy;
}
