// What the item, unit, object and corpse builders read of the world through a
// table: the client objects' own answers and the party's
// data (the rest they ask of its owner directly). The
// program's entries (TooltipObjectHooks.cpp) ask the object manager, the spells and
// the hub, tests install their own. A null entry answers "nothing there" (0, false,
// an empty text).
//
// Main thread only.
#pragma once

#include <cstdint>

class CGTooltip;
struct LockRec;

// What the lock check tells of an object the active player points at.
struct TOOLTIPLOCKCHECK {
  uint32_t spell;    // the player's opening spell, 0 for none
  int32_t skill;     // the spell's skill
  int32_t required;  // the lock's required skill
  uint64_t keyItem;  // a carried key, 0 for none
};

struct TOOLTIPOBJECTHOOKS {
  // ---- Units

  // ---- Game objects
  // The Lock row of the object's type; null for none.
  const LockRec* (*objectLock)(uint64_t object);
  // True when an applicable lock slot is not satisfied by the active player; fills check.
  bool (*objectCheckLock)(uint64_t object, TOOLTIPLOCKCHECK* check);
  // Whether the lock slot's action applies to the object's state.
  bool (*objectLockActionApplies)(uint64_t object, uint32_t action);
};

// Installs the table (copied); null restores the program's entries.
void TooltipObjectSetHooks(const TOOLTIPOBJECTHOOKS* hooks);
const TOOLTIPOBJECTHOOKS& TooltipObjects();
