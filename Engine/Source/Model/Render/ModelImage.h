// Reading a model image's fields: the image comes from a file and need not be
// aligned, so every field is copied out.
#pragma once

#include <cstdint>
#include <cstring>

#include "Quorrel/C3Vector.h"

inline uint32_t ImageU32(const uint8_t* p) {
  uint32_t v;
  memcpy(&v, p, 4);
  return v;
}
inline int32_t ImageI32(const uint8_t* p) { return int32_t(ImageU32(p)); }
inline float ImageF32(const uint8_t* p) {
  float v;
  memcpy(&v, p, 4);
  return v;
}
inline NQuorrel::C3Vector ImageVector(const uint8_t* p) {
  return NQuorrel::C3Vector(ImageF32(p), ImageF32(p + 4), ImageF32(p + 8));
}
