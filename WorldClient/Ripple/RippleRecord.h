// A water ripple's slot, the sizes of the slot table and the device vertex ripples are
// drawn with: what the ripple start-up, ageing and drawing build on (Ripple.h).
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "BTPLList.h"
#include "Quorrel/C2Vector.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/CImVector.h"

constexpr uint32_t RIPPLE_COUNT = 128;
constexpr uint32_t RIPPLE_PLAYER_COUNT = 32;
// Both kinds spend this fraction of their life fading in.
constexpr float RIPPLE_RISE_FRACTION = 0.4f;

enum ERippleKind : uint32_t { RIPPLE_SPLASH, RIPPLE_WAKE, RIPPLE_KINDS };

struct Water0Ripple {
  NQuorrel::C3Vector position;  // centre, world coordinates
  float angle = 0.0f;           // turn of the texture about z
  float radius = 0.0f;
  float growth = 0.0f;  // radius per second
  float alpha = 0.0f;
  float peakAlpha = 0.0f;
  float riseRate = 0.0f;  // per second while fading in; 0 after the peak
  float fallRate = 0.0f;  // per second after the peak (negative)
  float deathTime = 0.0f;
  uint32_t kind = RIPPLE_SPLASH;
  TSLink<Water0Ripple> activeLink;
  TSLink<Water0Ripple> kindLink;
  // The water triangles' corners under the ripple, world coordinates, three a triangle.
  TSGrowableArray<NQuorrel::C3Vector> vertices;
};

// The device vertex of a ripple (vertex format PNCT0).
struct SRippleVertex {
  NQuorrel::C3Vector position;
  NQuorrel::C3Vector normal;
  NQuorrel::CImVector color;
  NQuorrel::C2Vector texCoord;
};
static_assert(sizeof(SRippleVertex) == 36);
