// Map lights: a device light record with the radii that limit its reach. The map
// owns one global light, the outdoor light the day/night state drives; lights placed
// in the world join when their placements do.
#pragma once

#include <cstdint>

#include "Gx/CGxDevice/CGxTypes.h"
#include "MapBaseObj.h"

struct DNState;

class CMapLight : public CMapBaseObj {
public:
  CMapLight();

  // A light with zero position and radii and a default (disabled, directional)
  // record; the two bytes are the creator's. The caller destroys it.
  static CMapLight* Create(uint8_t a, uint8_t b);
  static void Destroy(CMapLight* light);

  CGxLight m_light;
  float m_innerRadius = 0.0f;
  float m_outerRadius = 0.0f;
  float m_falloffScale = 0.0f;
  uint8_t m_a = 0;
  uint8_t m_b = 0;
};

// The map's global light takes the day/night light: direction, ambient and direct
// colours, and the sun colour at full intensity. Nothing without a map light.
void MapLightUpdateGlobal(const DNState& state);
