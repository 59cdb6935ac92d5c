// The weapon trails' records, shared by the module's files and its tests.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "BTPLList.h"
#include "Quorrel/C3Vector.h"
#include "WeaponTrails.h"

#define WEAPON_TRAIL_EMITTING 0x1u
#define WEAPON_TRAIL_DISCONTINUING 0x2u
#define WEAPON_SWING_HAS_XFORM 0x1u
// The most vertices one swing holds: the device draws a swing in one immediate draw.
#define WEAPON_SWING_MAX_VERTICES 16384u

struct WTVERTEX {
  NQuorrel::C3Vector position;  // world coordinates
  NQuorrel::CImVector color;
};

struct SWING : public TSLinkedNode<SWING> {
  TSGrowableArray<WTVERTEX> vertices;
  TSGrowableArray<uint16_t> indices;
  uint32_t flags = 0;
  NQuorrel::C44Matrix lastXform;
};

struct WTOBJECT {
  TSLink<WTOBJECT> link;  // the owner's
  TSList<SWING> swings;   // newest first
  HMODEL model = nullptr;
  int32_t geosetId = -1;
  NQuorrel::C3Vector basePoint;
  NQuorrel::C3Vector tipPoint;
  NQuorrel::CImVector color = NQuorrel::CImVector(0xFF, 0xFF, 0xFF, 0xFF);
  int32_t fadeOutRate = -1;
  uint32_t flags = 0;
  uint32_t discontinueTimer = 0;
  int32_t sourceAlpha = 0;
};

// The trail switch of "weapontrails".
int32_t WeaponTrailsEnabled();
SWING* WeaponTrailNewSwing(WTOBJECT* trail);
void WeaponTrailFreeSwing(SWING* swing);
// The model's world placement W: the segments from the stored one up to it.
void WeaponTrailAddSegments(WTOBJECT* trail, SWING* swing, const NQuorrel::C44Matrix& placement, uint8_t alpha);
void WeaponTrailFade(WTOBJECT* trail);
