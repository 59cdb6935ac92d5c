// The trade-skill window's module: the recipes of one profession the active player
// knows, grouped under a header per item class and sub-class of what they make, with
// their difficulty for the player's skill, how often the bags allow them, and the
// sub-class, equipment-slot and collapse filters. Opened and closed on the client
// alone, by casting the profession's spell; no server message feeds it.
//
// Rows and groups are pooled records reused by every rebuild; the list waits for the
// item records of the made items before it groups and sorts (a record the server
// does not have counts as arrived, its recipe then stands under no header).
// Main thread only.
#pragma once

#include <cstdint>

struct TRADESKILLINFO {
  int32_t spellId;     // -1 marks a header row
  int32_t difficulty;  // 0 optimal, 1 medium, 2 easy, 3 trivial
  int32_t itemClass;
  int32_t itemSubClass;
  uint32_t slotMask;  // equipment-slot bits of the made item
  int32_t itemLevel;
  int32_t craftableCount;
  int32_t visible;
  // Filled before the rows are sorted: the row's group position and whether it shows.
  int32_t sortGroup;
  int32_t sortShown;
};

struct TRADESKILLSUBCLASSINFO {
  int32_t itemClass;
  int32_t itemSubClass;
  int32_t passingCount;
  int32_t shown;
  int32_t collapsed;
};

// Opens the window on a skill line, closes it when that line is open, switches it
// otherwise. A negative id or one without a SkillLine row changes nothing.
void TradeSkillSetSkillLine(int32_t skillLine);
// Rebuilds the rows (rebuildGroups: the groups too, keeping each kept group's
// shown and collapsed settings); fires TRADE_SKILL_UPDATE once the list is settled.
void TradeSkillUpdateList(bool rebuildGroups);
// Clears the open skill line and fires TRADE_SKILL_CLOSE (also when closed).
void TradeSkillClose();
// The selection becomes the recipe at a 0-based row position, or none.
void TradeSkillSelect(uint32_t position);
// The open skill line (0 while closed).
int32_t TradeSkillGetSkillLine();

// The rows in list order (the first *visibleCount are what the scripts see) and the
// number of rows; null while there are none.
TRADESKILLINFO* const* TradeSkillList(uint32_t* visibleCount, uint32_t* rowCount);

// Life-cycle hooks: entering the world closes the window without an event; leaving
// cancels the waiting record requests; shutdown frees the pools.
void TradeSkillFrameEnterWorld();
void TradeSkillFrameLeaveWorld();
void TradeSkillFrameShutdown();
void TradeSkillFrameRegisterScriptFunctions();
void TradeSkillFrameUnregisterScriptFunctions();
