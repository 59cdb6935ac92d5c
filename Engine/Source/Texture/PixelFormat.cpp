/*
 * Looks up per-format properties in tables indexed by the enum value, so the order of entries must
 * follow EPixelFormat.
 */
#include "Texture/PixelFormat.h"

#include "SErr.h"

EBlitFormat PixelFormatToBlitFormat(EPixelFormat pixelFormat) {
  static const EBlitFormat s_formats[NUM_PIXEL_FORMATS] = {
      BlitFormat_Dxt1,   BlitFormat_Dxt3,    BlitFormat_Argb8888, BlitFormat_Argb1555, BlitFormat_Argb4444,
      BlitFormat_Rgb565, BlitFormat_Unknown, BlitFormat_Dxt5,     BlitFormat_Unknown,  BlitFormat_Unknown,
  };
  BRASK_VALIDATE(pixelFormat < NUM_PIXEL_FORMATS, "pixelFormat < NUM_PIXEL_FORMATS");
  return s_formats[pixelFormat];
}

uint32_t GetBitDepth(EPixelFormat format) {
  static const uint32_t s_bitDepths[] = {4, 8, 32, 16, 16, 16, 8, 8};
  // The table ends at PIXEL_DXT5, so PIXEL_UNSPECIFIED and PIXEL_ARGB2565 stop here instead of
  // reading past it.
  BRASK_VALIDATE(format < sizeof(s_bitDepths) / sizeof(s_bitDepths[0]), "!\"GetBitDepth(): unhandled format\"");
  return s_bitDepths[format];
}
