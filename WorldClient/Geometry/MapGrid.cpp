#include "MapGrid.h"

#include <cmath>

int32_t MapChunkIndexFromWorld(float coord) {
  // f is rounded to single precision before the half is taken off, and the
  // nearest-integer step rounds ties to even, as the stored maps were cut.
  volatile float f = (MAP_HALF_SIZE - coord) * MAP_INV_CHUNK_EDGE;
  float shifted = f - 0.5f;
  if (!(std::fabs(shifted) < 2147483520.0f)) return shifted < 0.0f ? INT32_MIN : INT32_MAX;
  return static_cast<int32_t>(std::nearbyint(shifted));
}

void MapAreaCorner(int32_t ax, int32_t ay, float* x, float* y) {
  long double edge = MAP_CHUNK_EDGE;
  long double half = MAP_HALF_SIZE;
  *x = static_cast<float>(half - edge * (16 * ay));
  *y = static_cast<float>(half - edge * (16 * ax));
}

void MapChunkCorner(int32_t gx, int32_t gy, float* x, float* y) {
  *x = MAP_HALF_SIZE - static_cast<float>(gy) * MAP_CHUNK_EDGE;
  *y = MAP_HALF_SIZE - static_cast<float>(gx) * MAP_CHUNK_EDGE;
}
