/*
 * Shrinks a 32-bit image by whole factors, reducing each box of source pixels to one destination
 * pixel after checking that the boxes tile the source exactly.
 */
#include "Texture/MipBoxFilter.h"

#include "SErr.h"

#include <cstddef>

bool MipBoxFilter(void* dest, uint32_t destWidth, uint32_t destHeight, const void* source, uint32_t sourceWidth,
                  uint32_t sourceHeight) {
  BRASK_VALIDATE(dest, "dest");
  BRASK_VALIDATE(source, "source");
  if (destWidth == 0 || destHeight == 0 || sourceWidth == 0 || sourceHeight == 0) return false;
  uint32_t xScale = sourceWidth / destWidth;
  uint32_t yScale = sourceHeight / destHeight;
  // A remainder shows up here: 5 / 2 gives 2, and 2 x 2 is not 5. A source side smaller than the
  // destination gives scale 0 and fails too, so count is at least 1 below.
  if (uint64_t(destWidth) * xScale != sourceWidth || uint64_t(destHeight) * yScale != sourceHeight) return false;
  uint64_t count = uint64_t(yScale) * xScale;
  const uint8_t* src = static_cast<const uint8_t*>(source);
  uint8_t* dst = static_cast<uint8_t*>(dest);
  const size_t srcRow = size_t(sourceWidth) * 4;
  for (uint32_t dy = 0; dy < destHeight; ++dy) {
    for (uint32_t dx = 0; dx < destWidth; ++dx) {
      uint64_t sum[3] = {}, weighted[3] = {}, alpha = 0;
      const uint8_t* box = src + size_t(dy) * yScale * srcRow + size_t(dx) * xScale * 4;
      for (uint32_t y = 0; y < yScale; ++y, box += srcRow) {
        const uint8_t* p = box;
        for (uint32_t x = 0; x < xScale; ++x, p += 4) {
          for (int c = 0; c < 3; ++c) {
            sum[c] += p[c];
            weighted[c] += uint64_t(p[c]) * p[3];
          }
          alpha += p[3];
        }
      }
      uint8_t* d = dst + (size_t(dy) * destWidth + dx) * 4;
      // Weighting keeps invisible pixels from tinting the result: blue 200 at alpha 255 beside
      // blue 0 at alpha 0 gives 51000 / 255 = 200, not 100.
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(alpha ? weighted[c] / alpha : sum[c] / count);
      d[3] = static_cast<uint8_t>(alpha / count);
    }
  }
  return true;
}
