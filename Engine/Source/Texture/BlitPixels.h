// Routines of the blit table for uncompressed pixels: copies, colour key and blend of Argb8888,
// and packing of Argb8888 into the 16-bit formats (channels truncated). Each converts
// size.x x size.y pixels, rows srcStride and dstStride bytes apart, and touches nothing outside
// the two rectangles; a width or height of 0 or less does nothing.
#pragma once

#include "Quorrel/C2Vector.h"

#include <cstdint>

void BlitCopy32(const NQuorrel::C2iVector& size, const uint8_t* src, int32_t srcStride, uint8_t* dst,
                int32_t dstStride);
void BlitColorKey32(const NQuorrel::C2iVector& size, const uint8_t* src, int32_t srcStride, uint8_t* dst,
                    int32_t dstStride);
void BlitBlend32(const NQuorrel::C2iVector& size, const uint8_t* src, int32_t srcStride, uint8_t* dst,
                 int32_t dstStride);
void BlitArgb8888ToArgb4444(const NQuorrel::C2iVector& size, const uint8_t* src, int32_t srcStride, uint8_t* dst,
                            int32_t dstStride);
void BlitArgb8888ToArgb1555(const NQuorrel::C2iVector& size, const uint8_t* src, int32_t srcStride, uint8_t* dst,
                            int32_t dstStride);
void BlitArgb8888ToRgb565(const NQuorrel::C2iVector& size, const uint8_t* src, int32_t srcStride, uint8_t* dst,
                          int32_t dstStride);
void BlitCopy16(const NQuorrel::C2iVector& size, const uint8_t* src, int32_t srcStride, uint8_t* dst,
                int32_t dstStride);

// Packing of one Argb8888 word; shared by the packers and the DXT decoders.
inline uint16_t BlitPackArgb4444(uint32_t p) {
  return static_cast<uint16_t>((p >> 28) << 12 | ((p >> 20) & 0xF) << 8 | ((p >> 12) & 0xF) << 4 | ((p >> 4) & 0xF));
}
inline uint16_t BlitPackArgb1555(uint32_t p) {
  return static_cast<uint16_t>((p >> 31) << 15 | ((p >> 19) & 0x1F) << 10 | ((p >> 11) & 0x1F) << 5 |
                               ((p >> 3) & 0x1F));
}
inline uint16_t BlitPackRgb565(uint32_t p) {
  return static_cast<uint16_t>(((p >> 19) & 0x1F) << 11 | ((p >> 10) & 0x3F) << 5 | ((p >> 3) & 0x1F));
}
