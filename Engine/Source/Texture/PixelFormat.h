// CPU-side pixel formats of the texture code: the formats of CPU images and of texture file
// data, with their bit depths and the device texture formats they upload as.
#pragma once

#include <cstdint>

#include "Texture/Blit.h"

enum EPixelFormat : uint32_t {
  PIXEL_DXT1 = 0,         // DXT1 blocks of 4 x 4 texels, 8 bytes each
  PIXEL_DXT3 = 1,         // DXT3 blocks, 16 bytes each
  PIXEL_ARGB8888 = 2,     // bytes blue, green, red, alpha (the little-endian word 0xAARRGGBB)
  PIXEL_ARGB1555 = 3,     // 16-bit word: alpha bit 15, red 10-14, green 5-9, blue 0-4
  PIXEL_ARGB4444 = 4,     // 16-bit word: alpha 12-15, red 8-11, green 4-7, blue 0-3
  PIXEL_RGB565 = 5,       // 16-bit word: red 11-15, green 5-10, blue 0-4
  PIXEL_8BPP = 6,         // one byte per pixel; nothing reads, writes or converts it
  PIXEL_DXT5 = 7,         // DXT5 blocks, 16 bytes each
  PIXEL_UNSPECIFIED = 8,  // no image: a choice still to be made
  PIXEL_ARGB2565 = 9,     // an Rgb565 plane, then 2-bit alpha, 4 per byte, pixel j in bits 2 (j mod 4) and up
  NUM_PIXEL_FORMATS = 10,
};

// The blit format of a CPU image of this format, whose value is the device texture format it
// uploads as (the texture manager's PixelFormatToGxFormat); BlitFormat_Unknown for PIXEL_8BPP,
// PIXEL_UNSPECIFIED and PIXEL_ARGB2565. Fatal for a format of NUM_PIXEL_FORMATS or more
// ("pixelFormat < NUM_PIXEL_FORMATS").
EBlitFormat PixelFormatToBlitFormat(EPixelFormat pixelFormat);

// Bits per pixel of formats 0-7: 4, 8, 32, 16, 16, 16, 8, 8. Any other format is fatal
// ("!\"GetBitDepth(): unhandled format\"").
uint32_t GetBitDepth(EPixelFormat format);
