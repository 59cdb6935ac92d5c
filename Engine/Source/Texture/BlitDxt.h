// Routines of the blit table for DXT blocks: contiguous copies of the ceil(w / 4) x ceil(h / 4)
// blocks of a rectangle (strides ignored) and decoders into uncompressed formats (source stride
// per row of blocks). Nothing outside the two rectangles is read or written; a width or height
// of 0 or less does nothing.
#pragma once

#include "Quorrel/C2Vector.h"

#include <cstdint>

void BlitCopyDxt1(const NQuorrel::C2iVector& size, const uint8_t* src, int32_t srcStride, uint8_t* dst,
                  int32_t dstStride);
void BlitCopyDxt35(const NQuorrel::C2iVector& size, const uint8_t* src, int32_t srcStride, uint8_t* dst,
                   int32_t dstStride);
void BlitDxt1ToArgb8888(const NQuorrel::C2iVector& size, const uint8_t* src, int32_t srcStride, uint8_t* dst,
                        int32_t dstStride);
void BlitDxt1ToArgb1555(const NQuorrel::C2iVector& size, const uint8_t* src, int32_t srcStride, uint8_t* dst,
                        int32_t dstStride);
void BlitDxt1ToRgb565(const NQuorrel::C2iVector& size, const uint8_t* src, int32_t srcStride, uint8_t* dst,
                      int32_t dstStride);
void BlitDxt3ToArgb8888(const NQuorrel::C2iVector& size, const uint8_t* src, int32_t srcStride, uint8_t* dst,
                        int32_t dstStride);
void BlitDxt3ToArgb4444(const NQuorrel::C2iVector& size, const uint8_t* src, int32_t srcStride, uint8_t* dst,
                        int32_t dstStride);
void BlitDxt5ToArgb8888(const NQuorrel::C2iVector& size, const uint8_t* src, int32_t srcStride, uint8_t* dst,
                        int32_t dstStride);
void BlitDxt5ToArgb4444(const NQuorrel::C2iVector& size, const uint8_t* src, int32_t srcStride, uint8_t* dst,
                        int32_t dstStride);
