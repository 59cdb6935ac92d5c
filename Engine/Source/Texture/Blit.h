// Conversion of pixel rectangles between the device texture formats: copies, colour key and
// blend of 32-bit pixels, packing into the 16-bit formats and decoding of DXT blocks.
//
// Pixel words are little-endian: Argb8888 is the word 0xAARRGGBB (bytes b, g, r, a),
// Argb4444 a4 r4 g4 b4, Argb1555 a1 r5 g5 b5, Rgb565 r5 g6 b5 from the top bit down.
// A DXT rectangle of w x h texels is ceil(w / 4) x ceil(h / 4) blocks of 4 x 4 texels.
#pragma once

#include "Quorrel/C2Vector.h"

#include <cstdint>

// Blit formats carry the numbers of the device texture formats.
enum EBlitFormat : uint32_t {
  BlitFormat_Unknown = 0,
  BlitFormat_Argb8888 = 1,
  BlitFormat_Argb4444 = 2,
  BlitFormat_Argb1555 = 3,
  BlitFormat_Rgb565 = 4,
  BlitFormat_Dxt1 = 5,
  BlitFormat_Dxt3 = 6,
  BlitFormat_Dxt5 = 7,
  BlitFormats_Last = 8,
};

// How source alpha treats the destination; only Argb8888 to Argb8888 knows 1 and 2.
enum EBlitAlpha : uint32_t {
  BlitAlpha_Copy = 0,      // the source replaces the destination
  BlitAlpha_ColorKey = 1,  // pixels with source alpha 0 are left alone
  BlitAlpha_Blend = 2,     // blue, green and red blend by source alpha
  BlitAlphas_Last = 4,
};

// Bytes of one row of pixels, or for the DXT formats of one row of blocks: a width below 4
// counts as 4 and a partial block as a whole one. format must be 1-7 and the result
// nonzero (fatal otherwise).
uint32_t BlitRowSize(EBlitFormat format, uint32_t width);

// Converts size.x x size.y pixels from src to dst. Strides are bytes from one row to the next,
// per row of blocks for a DXT source or destination; the DXT-to-DXT copies take the blocks as
// one contiguous run and ignore the strides. Reads and writes stay inside the two rectangles
// so described; a width or height of 0 or less converts nothing.
// Routines (alpha 0 unless given):
//   Argb8888 -> Argb8888 with alpha 0, 1 or 2; Argb8888 -> Argb4444, Argb1555, Rgb565
//   (channels truncated); each 16-bit format and each DXT format -> itself;
//   Dxt1 -> Argb8888, Argb1555, Rgb565; Dxt3 and Dxt5 -> Argb8888, Argb4444.
// Fatal: alpha >= BlitAlphas_Last, a format >= BlitFormats_Last, a null src or dst, or a
// combination without a routine ("blit").
void Blit(const NQuorrel::C2iVector& size, EBlitAlpha alpha, const void* src, int32_t srcStride, EBlitFormat srcFmt,
          void* dst, int32_t dstStride, EBlitFormat dstFmt);
