// The craft module's one state, shared by its list code and script functions.
// Main thread only.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "CraftInfo.h"

struct CRAFTSTATE {
  int32_t craftType;  // 0 while closed
  int32_t selection;
  TSGrowableArray<CRAFTINFO*> rows;
  uint32_t rowCount;
  uint32_t visibleCount;
  TSGrowableArray<CRAFTSKILLLINEINFO*> groups;
  uint32_t groupCount;
  uint32_t expandedMask = 0xFFFFFFFFu;  // bit k: the group at position k is expanded
};
extern CRAFTSTATE s_craft;

// Applies the expanded mask and fires CRAFT_UPDATE.
void CraftApplyMasks();
// The group position of a header row, -1 for a recipe or a header of no group.
int32_t CraftHeaderGroup(const CRAFTINFO* row);
// The record callback of the per-row functions: a held record rebuilds the list.
int32_t CraftItemRecordArrived(uint32_t item, const uint64_t* guid, uintptr_t userArg, int32_t found);
