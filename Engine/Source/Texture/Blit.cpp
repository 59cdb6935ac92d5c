/*
 * Converts pixel rectangles by looking up a routine in a table indexed by source format,
 * destination format and alpha mode. Blit checks its arguments, fetches the entry and forwards the
 * rectangle and strides to it; the pixel work is done by the routines themselves. The table is
 * built once, on first use, and is read-only afterwards. BlitRowSize stands apart from the table
 * and gives callers the byte length of a row.
 */
#include "Texture/Blit.h"

#include "SErr.h"
#include "Texture/BlitDxt.h"
#include "Texture/BlitPixels.h"

using NQuorrel::C2iVector;

namespace {

using BLITFUNC = void (*)(const C2iVector& size, const uint8_t* src, int32_t srcStride, uint8_t* dst,
                          int32_t dstStride);

using BLITTABLE = BLITFUNC[BlitFormats_Last][BlitFormats_Last][BlitAlphas_Last];

// Wraps the array because a function cannot return a bare array, and the table's initialiser
// returns it by value.
struct BlitTable {
  BLITTABLE entries = {};
};

// Every combination not listed stays empty.
void BlitInitTable(BLITTABLE& t) {
  // Alpha value 3 passes the range check in Blit but has no routine under any format pair, so it
  // ends at the null entry check.
  t[BlitFormat_Argb8888][BlitFormat_Argb8888][BlitAlpha_Copy] = BlitCopy32;
  t[BlitFormat_Argb8888][BlitFormat_Argb8888][BlitAlpha_ColorKey] = BlitColorKey32;
  t[BlitFormat_Argb8888][BlitFormat_Argb8888][BlitAlpha_Blend] = BlitBlend32;
  t[BlitFormat_Argb8888][BlitFormat_Argb4444][BlitAlpha_Copy] = BlitArgb8888ToArgb4444;
  t[BlitFormat_Argb8888][BlitFormat_Argb1555][BlitAlpha_Copy] = BlitArgb8888ToArgb1555;
  t[BlitFormat_Argb8888][BlitFormat_Rgb565][BlitAlpha_Copy] = BlitArgb8888ToRgb565;
  t[BlitFormat_Argb4444][BlitFormat_Argb4444][BlitAlpha_Copy] = BlitCopy16;
  t[BlitFormat_Argb1555][BlitFormat_Argb1555][BlitAlpha_Copy] = BlitCopy16;
  t[BlitFormat_Rgb565][BlitFormat_Rgb565][BlitAlpha_Copy] = BlitCopy16;
  t[BlitFormat_Dxt1][BlitFormat_Dxt1][BlitAlpha_Copy] = BlitCopyDxt1;
  // DXT3 and DXT5 share one copy routine, as both use 16-byte blocks.
  t[BlitFormat_Dxt3][BlitFormat_Dxt3][BlitAlpha_Copy] = BlitCopyDxt35;
  t[BlitFormat_Dxt5][BlitFormat_Dxt5][BlitAlpha_Copy] = BlitCopyDxt35;
  t[BlitFormat_Dxt1][BlitFormat_Argb8888][BlitAlpha_Copy] = BlitDxt1ToArgb8888;
  t[BlitFormat_Dxt1][BlitFormat_Argb1555][BlitAlpha_Copy] = BlitDxt1ToArgb1555;
  t[BlitFormat_Dxt1][BlitFormat_Rgb565][BlitAlpha_Copy] = BlitDxt1ToRgb565;
  t[BlitFormat_Dxt3][BlitFormat_Argb8888][BlitAlpha_Copy] = BlitDxt3ToArgb8888;
  t[BlitFormat_Dxt3][BlitFormat_Argb4444][BlitAlpha_Copy] = BlitDxt3ToArgb4444;
  // DXT5 textures fall back to Argb4444 on devices without DXT support.
  t[BlitFormat_Dxt5][BlitFormat_Argb8888][BlitAlpha_Copy] = BlitDxt5ToArgb8888;
  t[BlitFormat_Dxt5][BlitFormat_Argb4444][BlitAlpha_Copy] = BlitDxt5ToArgb4444;
}

const BLITTABLE& GetBlitTable() {
  // Filled on the first call; thread-safe by the language's rules for local statics.
  static const BlitTable s_table = [] {
    BlitTable t;
    BlitInitTable(t.entries);
    return t;
  }();
  return s_table.entries;
}

}  // namespace

uint32_t BlitRowSize(EBlitFormat format, uint32_t width) {
  BRASK_VALIDATE(format >= BlitFormat_Argb8888 && format < BlitFormats_Last,
                 "format >= BlitFormat_Argb8888 && format < BlitFormats_Last");
  // Indexed by format: bytes per pixel for 1 to 4, bytes per 4 x 4 block for 5 to 7. Entry 0 is
  // only a placeholder for the unknown format.
  static const uint32_t s_rowMul[BlitFormats_Last] = {0, 4, 2, 2, 2, 8, 16, 16};
  uint32_t rowSize;
  if (format >= BlitFormat_Dxt1) {
    // A partial block at the right edge still takes a whole block.
    uint32_t w = width < 4 ? 4 : width;
    // DXT1 at width 10 has 2 full blocks and a partial one: 3 * 8 = 24 bytes.
    rowSize = (w / 4 + (w % 4 != 0)) * s_rowMul[format];
  } else {
    rowSize = width * s_rowMul[format];
  }
  // Width 0 is caught here for the uncompressed formats; for DXT it was already raised to one
  // block.
  BRASK_VALIDATE(rowSize, "rowSize");
  return rowSize;
}

void Blit(const C2iVector& size, EBlitAlpha alpha, const void* src, int32_t srcStride, EBlitFormat srcFmt, void* dst,
          int32_t dstStride, EBlitFormat dstFmt) {
  // The three range checks must precede the lookup, which uses these values as array indices.
  BRASK_VALIDATE(alpha < BlitAlphas_Last, "alpha < BlitAlphas_Last");
  BRASK_VALIDATE(srcFmt < BlitFormats_Last, "srcFmt < BlitFormats_Last");
  BRASK_VALIDATE(dstFmt < BlitFormats_Last, "dstFmt < BlitFormats_Last");
  BRASK_VALIDATE(src, "src");
  BRASK_VALIDATE(dst, "dst");
  BLITFUNC blit = GetBlitTable()[srcFmt][dstFmt][alpha];
  BRASK_VALIDATE(blit, "blit");
  blit(size, static_cast<const uint8_t*>(src), srcStride, static_cast<uint8_t*>(dst), dstStride);
}
