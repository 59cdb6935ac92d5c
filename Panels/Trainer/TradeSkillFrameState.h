// The trade-skill module's one state and the steps its script functions share
// with the list code. Main thread only.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "TradeSkillFrame.h"

struct TRADESKILLSTATE {
  int32_t skillLine;  // 0 while closed
  int32_t lastSkillLine;
  int32_t selection;  // the selected recipe's spell, 0 for none
  TSGrowableArray<TRADESKILLINFO*> rows;
  uint32_t rowCount;  // recipes plus headers
  uint32_t visibleCount;
  TSGrowableArray<TRADESKILLSUBCLASSINFO*> groups;
  uint32_t groupCount;
  uint32_t pending;  // item records the last rebuild waits for
  // The slot bits of every recipe met since this profession was opened after another.
  uint32_t presentSlots;
  // Bit k: the group at sorted position k is shown / expanded; bit n: slot bit n passes.
  uint32_t subClassFilter = 0xFFFFFFFFu;
  uint32_t slotFilter = 0xFFFFFFFFu;
  uint32_t expandedMask = 0xFFFFFFFFu;
  // Made items the server has no record of, not asked for again while this profession stays.
  TSGrowableArray<int32_t> missingItems;
};
extern TRADESKILLSTATE s_tradeSkill;

// Applies the filters with the flags taken from the masks, then fires TRADE_SKILL_UPDATE.
void TradeSkillApplyMasks();
// The group position of a header row, -1 for a recipe or a header of no group.
int32_t TradeSkillHeaderGroup(const TRADESKILLINFO* row);
// The ItemSubClass name (verbose, else display) of a class and sub-class; null without a row.
const char* TradeSkillSubClassName(int32_t itemClass, int32_t itemSubClass);
// The record callback of the per-recipe functions: a held record rebuilds the rows.
int32_t TradeSkillItemRecordArrived(uint32_t item, const uint64_t* guid, uintptr_t userArg, int32_t found);
