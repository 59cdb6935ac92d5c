#include "Texture/PixelFormat.h"

#include "SErr.h"

EGxTexFormat PixelFormatToGxFormat(EPixelFormat pixelFormat) {
  static const EGxTexFormat s_gxFormats[NUM_PIXEL_FORMATS] = {
      GxTex_Dxt1,   GxTex_Dxt3,    GxTex_Argb8888, GxTex_Argb1555, GxTex_Argb4444,
      GxTex_Rgb565, GxTex_Unknown, GxTex_Dxt5,     GxTex_Unknown,  GxTex_Unknown,
  };
  BRASK_VALIDATE(pixelFormat < NUM_PIXEL_FORMATS, "pixelFormat < NUM_PIXEL_FORMATS");
  return s_gxFormats[pixelFormat];
}

uint32_t GetBitDepth(EPixelFormat format) {
  static const uint32_t s_bitDepths[] = {4, 8, 32, 16, 16, 16, 8, 8};
  BRASK_VALIDATE(format < sizeof(s_bitDepths) / sizeof(s_bitDepths[0]), "!\"GetBitDepth(): unhandled format\"");
  return s_bitDepths[format];
}
