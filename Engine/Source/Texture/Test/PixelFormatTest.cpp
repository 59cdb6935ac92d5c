/*
 * Checks the two lookups keyed by EPixelFormat, the one to EBlitFormat and the one to bits per
 * pixel, against one table, then checks that values outside them end the program.
 */
#include "Texture/PixelFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(PixelFormat, DeviceFormatsAndBitDepths) {
  struct Case {
    EPixelFormat format;
    EBlitFormat blitFormat;
    uint32_t bits;  // 0: GetBitDepth rejects the format
  };
  const Case cases[] = {
      {PIXEL_DXT1, BlitFormat_Dxt1, 4},           {PIXEL_DXT3, BlitFormat_Dxt3, 8},
      {PIXEL_ARGB8888, BlitFormat_Argb8888, 32},  {PIXEL_ARGB1555, BlitFormat_Argb1555, 16},
      {PIXEL_ARGB4444, BlitFormat_Argb4444, 16},  {PIXEL_RGB565, BlitFormat_Rgb565, 16},
      {PIXEL_8BPP, BlitFormat_Unknown, 8},        {PIXEL_DXT5, BlitFormat_Dxt5, 8},
      {PIXEL_UNSPECIFIED, BlitFormat_Unknown, 0}, {PIXEL_ARGB2565, BlitFormat_Unknown, 0},
  };
  // A format added to the enum stops the build here until it gets a row.
  static_assert(sizeof(cases) / sizeof(cases[0]) == NUM_PIXEL_FORMATS, "one case per format");
  for (const Case& c : cases) {
    EXPECT_EQ(PixelFormatToBlitFormat(c.format), c.blitFormat) << c.format;
    if (c.bits) {
      EXPECT_EQ(GetBitDepth(c.format), c.bits) << c.format;
    }
  }
}

TEST(PixelFormatDeathTest, FormatsOutsideTheTablesAreFatal) {
  // 8 and 9 are below NUM_PIXEL_FORMATS (10), so only GetBitDepth rejects them; the conversion
  // starts to fail at 10.
  for (uint32_t f : {8u, 9u, 10u, 0xFFFFFFFFu}) {
    EXPECT_DEATH(GetBitDepth(EPixelFormat(f)), "!\"GetBitDepth\\(\\): unhandled format\"") << f;
  }
  for (uint32_t f : {10u, 11u, 0xFFFFFFFFu}) {
    EXPECT_DEATH(PixelFormatToBlitFormat(EPixelFormat(f)), "pixelFormat < NUM_PIXEL_FORMATS") << f;
  }
}

}  // namespace
