// The craft window's module: the spells of one of the active player's three craft
// lists (training a pet, disguises, enscribing), grouped under a header per skill
// line when there is more than one, with their difficulty, reagents and counts.
// Opened and closed on the client alone, by casting the spell that opens the craft
// type. No server message feeds it; no record waits hold the list back.
// Main thread only.
#pragma once

#include <cstdint>

struct CRAFTINFO {
  int32_t spellId;  // -1 marks a header row
  int32_t skillLine;
  int32_t craftableCount;
  int32_t difficulty;  // 0 none, 1 optimal, 2 medium, 3 easy, 4 trivial, 5 used
  // Filled before the rows are sorted: the row's group position and whether it shows.
  int32_t sortGroup;
  int32_t sortShown;
};

struct CRAFTSKILLLINEINFO {
  int32_t skillLine;
  int32_t rowCount;
  int32_t collapsed;
};

// Opens the window of a craft type (the same type again closes it).
void CraftSetType(int32_t craftType);
// Rebuilds the rows and fires CRAFT_UPDATE; nothing while closed or without the list.
void CraftUpdateList();
// Clears the open craft type and fires CRAFT_CLOSE (also when closed).
void CraftClose();
void CraftSelect(uint32_t position);
int32_t CraftGetType();

// The rows in list order (the first *visibleCount are what the scripts see) and the
// number of rows; null while there are none.
CRAFTINFO* const* CraftList(uint32_t* visibleCount, uint32_t* rowCount);

void CraftInfoEnterWorld();
void CraftInfoShutdown();
void CraftInfoRegisterScriptFunctions();
void CraftInfoUnregisterScriptFunctions();
