// Device textures: the flag word, the texture record filled on demand through a
// callback, and the plain parameter records.
#pragma once

#include <cstdint>

#include "BTPLList.h"
#include "Gx/CGxDevice/CGxTypes.h"

// Fill callback: (command, width, height, face, mip level, user argument, out row pitch,
// out pixels). GxTex_Lock and GxTex_Unlock come with the full size and level 0;
// GxTex_Latch asks for one level's pixels in the texture's data format.
typedef void (*GxTexCallback)(EGxTexCommand command, uint32_t width, uint32_t height, uint32_t face, uint32_t level,
                              void* userArg, uint32_t& pitch, const void*& pixels);

class CGxTexFlags {
public:
  // All zero: nearest filter, clamped, no mips, no render target.
  CGxTexFlags()
      : m_filter(0),
        m_wrapU(0),
        m_wrapV(0),
        m_baseLevelOnly(0),
        m_generateMipMaps(0),
        m_renderTarget(0),
        m_maxAnisotropy(0),
        m_unused(0) {}
  // Takes the low bits of each argument and clamps the anisotropy to the device's
  // largest; an anisotropic filter on a device without it is fatal. Needs the device.
  CGxTexFlags(EGxTexFilter filter, uint32_t wrapU, uint32_t wrapV, uint32_t baseLevelOnly, uint32_t generateMipMaps,
              uint32_t renderTarget, uint32_t maxAnisotropy);

  uint32_t Word() const;
  bool operator==(const CGxTexFlags& o) const { return Word() == o.Word(); }
  bool operator!=(const CGxTexFlags& o) const { return Word() != o.Word(); }

  uint32_t m_filter : 3;
  uint32_t m_wrapU : 1;
  uint32_t m_wrapV : 1;
  uint32_t m_baseLevelOnly : 1;
  uint32_t m_generateMipMaps : 1;
  uint32_t m_renderTarget : 1;
  uint32_t m_maxAnisotropy : 5;
  uint32_t m_unused : 19;
};
static_assert(sizeof(CGxTexFlags) == 4);

struct CGxTexParms {
  uint32_t width;
  uint32_t height;
  uint32_t format;
  CGxTexFlags flags;
  void* userArg;
  GxTexCallback userFunc;
};

struct CGxTexParmsEx {
  uint32_t target;
  uint32_t width;
  uint32_t height;
  uint32_t depth;
  uint32_t format;
  uint32_t dataFormat;
  CGxTexFlags flags;
  void* userArg;
  GxTexCallback userFunc;
};

class CGxTex {
public:
  uint8_t m_needsUpdate = 1;      // a dirty rectangle waits for the flush
  uint8_t m_needsCreate = 1;      // the next upload defines the whole image
  uint8_t m_needsFlagUpdate = 1;  // the flag word changed since the last upload
  CGxIRect m_updateRect;          // dirty rectangle in texels
  uint32_t m_lastFrameUsed = 0xFFFFFFFFu;
  uint32_t m_width = 0;
  uint32_t m_height = 0;
  uint32_t m_depth = 0;
  uint32_t m_target = GxTex_2d;
  uint32_t m_format = GxTex_Unknown;
  uint32_t m_dataFormat = GxTex_Unknown;  // format in which the callback delivers pixels
  CGxTexFlags m_flags;
  void* m_userArg = nullptr;
  GxTexCallback m_userFunc = nullptr;
  void* m_apiSpecificData = nullptr;  // the interface texture; null until the first upload
  TSLink<CGxTex> m_link;              // in the device's m_texList

  // The whole texture becomes the dirty rectangle.
  void MarkAllDirty() { m_updateRect = CGxIRect{0, 0, int32_t(m_height), int32_t(m_width)}; }
  // The empty rectangle the next union starts from.
  void ResetRect() { m_updateRect = CGxIRect{int32_t(m_height), int32_t(m_width), 0, 0}; }
};

// Bits per pixel of a texture format (0 for unknown and beyond the table).
uint32_t GxTexFormatBitsPerPixel(uint32_t format);
