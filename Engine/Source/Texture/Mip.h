// Sizes of mip levels and the image block: one allocation holding a table of level pointers
// followed by every level of an image, back to back from level 0 down to 1 x 1.
//
// Sizes are 64-bit and saturate at UINT64_MAX, so widths and heights read from files cannot
// wrap them. A side of 0 counts as 1.
#pragma once

#include "Texture/PixelFormat.h"

#include <cstdint>

// Number of levels from width x height down to 1 x 1: 1, plus one for each halving until both
// sides are 1 (a side already at 1 stays 1). 512 x 512 has 10 levels, 256 x 32 has 9; never more
// than 32.
uint32_t MipLevelCount(uint32_t width, uint32_t height);

// Bytes of level `level` of a width x height image: each side is shifted right by the level, at
// least 1. DXT formats (PIXEL_DXT1, PIXEL_DXT3, PIXEL_DXT5) round each side up to whole 4 x 4
// blocks; PIXEL_ARGB2565 is w x h x 2 plus one byte per 4 pixels (a partial byte counts);
// every other format is w x h x GetBitDepth(format) / 8 (fatal for formats GetBitDepth rejects).
uint64_t MipLevelSize(uint32_t level, uint32_t width, uint32_t height, EPixelFormat format);

// Bytes of levels 0 ... count - 1 (0 for a count of 0). Levels past the 1 x 1 level count as 1 x 1.
uint64_t MipChainSize(uint32_t count, uint32_t width, uint32_t height, EPixelFormat format);

// Bytes of the image block: the pointer table of MipLevelCount(width, height) entries plus
// MipChainSize of that many levels.
uint64_t MipBitsSize(EPixelFormat format, uint32_t width, uint32_t height);

// Allocates an image block with SMemAlloc under the caller's file and line and lays it out
// (MipBitsLayout). Returns null, allocating nothing, when the block needs 2^32 bytes or more.
// Release with SMemFree.
void** MipBitsAlloc(EPixelFormat format, uint32_t width, uint32_t height, const char* file, int32_t line);

// Lays an image block out over bits, a block of bitsSize bytes: entry i of the pointer table
// gets the address of level i. Returns false, writing nothing, when the layout needs more than
// bitsSize bytes. Fatal for a null bits ("bits").
bool MipBitsLayout(EPixelFormat format, uint32_t width, uint32_t height, void** bits, uint64_t bitsSize);
