// Map-object group drawing: one group of a placed map object for every frustum
// through which the portal walk saw it, batch by batch with its materials, then its
// liquid (MapObjLiquidRender.h). The members are CMapObj's (MapObj.h).
//
// Batches, materials and arrays come from file data: a batch addressing indices or
// vertices past its group's arrays, or a material past the list, is not drawn; a
// blend mode the device does not know draws opaque. Main thread only.
#pragma once

#include <cstdint>

#include "Gx/CGxDevice/CGxTypes.h"

// MOMATERIAL::flags read by the drawing.
enum : uint32_t {
  MOMT_UNLIT = 0x1,
  MOMT_UNFOGGED = 0x2,
  MOMT_TWO_SIDED = 0x4,
  MOMT_NIGHT_GLOW = 0x10,
  MOMT_OUTDOOR_LIT = 0x20,
  MOMT_CLAMP_U = 0x40,
  MOMT_CLAMP_V = 0x80,
};

// MOBATCH::flags: the low nibble is the file's (bit 0 a strip batch), the high nibble
// marks a batch drawn in this frame.
#define MOBA_STRIP 0x01u
#define MOBA_DRAWN_MASK 0xF0u

// The vertex formats the groups are drawn with: exterior (position, normal, texture
// coordinates) and interior (with colours).
constexpr uint32_t MAPOBJ_EXTERIOR_FORMAT = GxVBF_PNT0;
constexpr uint32_t MAPOBJ_INTERIOR_FORMAT = GxVBF_PNCT0;
