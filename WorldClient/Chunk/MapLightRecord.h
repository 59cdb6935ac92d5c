// A map light: a device light record with the radii that limit its reach. Point
// lights are linked into the terrain chunks (and exterior map-object group
// placements) their reach overlaps, so the objects standing there choose them;
// directional lights are kept in a list of their own for what is lit without a map.
// What lights the chunks, placements and entities reads this record alone; the light
// management that creates, links and moves lights is MapLight.h.
#pragma once

#include <cstdint>

#include "Gx/CGxDevice/CGxTypes.h"
#include "MapBaseObj.h"
#include "Quorrel/C3Vector.h"

// CMapBaseObj::m_flags of a light: enabled (mirrors its record's enabled bit).
#define MAPLIGHT_FLAG_ENABLED 0x0080u

class CMapLight : public CMapBaseObj {
public:
  // m_light is given the device's defaults by MapLightCreate (MapLight.h).
  CMapLight() { m_type |= MAPOBJ_TYPE_LIGHT; }

  CGxLight m_light;
  float m_innerRadius = 0.0f;
  float m_outerRadius = 0.0f;
  float m_falloffScale = 0.0f;  // 1 / (outer − inner); 0: no fading with distance
  uint8_t m_a = 0;
  uint8_t m_b = 0;
};

// Sets device light 0 from the map's global light, seen from camera; the slot is off
// without one or while it is disabled (the device takes only enabled lights).
void MapLightSetGlobalSlot(const NQuorrel::C3Vector& camera);
