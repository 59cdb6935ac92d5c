// Building a smaller mip level from a larger one by averaging boxes of source pixels.
#pragma once

#include <cstdint>

// Writes the destWidth x destHeight PIXEL_ARGB8888 level dest (rows of destWidth x 4 bytes)
// from the sourceWidth x sourceHeight PIXEL_ARGB8888 level source. Each destination pixel
// averages the box of (sourceWidth / destWidth) x (sourceHeight / destHeight) source pixels it
// covers: blue, green and red weighted by alpha, alpha plainly; a box with no alpha at all gets
// the plain colour average and alpha 0. Divisions truncate.
// Returns false, writing nothing, unless every side is at least 1 and each source side is an
// exact multiple of the destination side. Fatal for a null dest or source.
bool MipBoxFilter(void* dest, uint32_t destWidth, uint32_t destHeight, const void* source, uint32_t sourceWidth,
                  uint32_t sourceHeight);
