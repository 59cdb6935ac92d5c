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

// A party member seen through the party frame (not in sight).
struct TOOLTIPPARTYDATA {
  uint32_t health;
  uint32_t maxHealth;
  uint32_t level;
  uint32_t mapId;
  uint32_t zoneId;  // 0 when not known
};

// What the lock check tells of an object the active player points at.
struct TOOLTIPLOCKCHECK {
  uint32_t spell;    // the player's opening spell, 0 for none
  int32_t skill;     // the spell's skill
  int32_t required;  // the lock's required skill
  uint64_t keyItem;  // a carried key, 0 for none
};

struct TOOLTIPOBJECTHOOKS {
  // ---- Units
  // The party data of a member by GUID; false when it is no member.
  bool (*partyData)(uint64_t guid, TOOLTIPPARTYDATA* data);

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
