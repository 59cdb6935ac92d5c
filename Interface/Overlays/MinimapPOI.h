// The points of interest the minimap draws: the continent's towns and landmarks, the
// quest target, the gossip point and the corpse; arrows at the rim towards the most
// important ones out of view. Main thread only.
#pragma once

#include <cstdint>

#include "BTPLArray.h"

struct AreaPOIRec;

constexpr uint32_t NUM_CUSTOMPOI = 3;
constexpr uint32_t CUSTOMPOI_QUEST = 0;
constexpr uint32_t CUSTOMPOI_GOSSIP = 1;
constexpr uint32_t CUSTOMPOI_CORPSE = 2;
constexpr uint32_t NUM_DISTANTPOI = 3;

// AreaPOI flags.
constexpr int32_t AREAPOI_LISTED = 0x1;
constexpr int32_t AREAPOI_DRAWN = 0x2;

// An arrow at the minimap's rim.
struct MINIMAPDIRECTION {
  char name[64];
  float direction;
  int32_t special;      // 1 for the gossip and corpse points
  int32_t customIndex;  // 0 to 2 for the run-time points, else -2
};

void MinimapSetPOI(uint32_t index, int32_t flags, float x, float y, int32_t icon, int32_t importance, const char* name);
void MinimapSetQuestPOI(float x, float y, int32_t importance, const char* name);
// (0, 0) when the corpse is not on the player's map.
void MinimapSetCorpsePOI(float x, float y);
// The points drawn inside the view; changed receives (and clears) whether they changed.
const TSGrowableArray<const AreaPOIRec*>& MinimapGetShownPOIs(bool* changed);
// Fills the rim arrows, or refreshes their directions when the set did not change.
// Returns 1 when it changed.
int32_t MinimapGetDistantPOIs(TSFixedArray<MINIMAPDIRECTION>* directionData);
