// The targets of one cast and the spell target block that names them on the wire:
// after the fixed fields of the cast and item-use requests and of the server's
// spell start and spell go messages. The block is a 16-bit flag word followed by
// the fields its bits announce, always in one order; the writer and the reader test
// the bits in that order and mirror each other. Main thread only.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"
#include "SpellVisualDispatch.h"

class CDataStore;

// Target flag bits. In a block they say which fields follow; in the needed flags of
// a pending cast they say which kinds of target the spell still accepts.
enum SPELLTARGETFLAG : uint16_t {
  SPELL_TARGET_UNIT = 0x2,                   // any unit (block: a unit was chosen)
  SPELL_TARGET_PARTY = 0x8,                  // the caster or a member of its party
  SPELL_TARGET_ITEM = 0x10,                  // an item
  SPELL_TARGET_SOURCE_LOCATION = 0x20,       // a source point
  SPELL_TARGET_DEST_LOCATION = 0x40,         // a destination point
  SPELL_TARGET_ENEMY = 0x80,                 // a unit the caster may attack
  SPELL_TARGET_FRIENDLY = 0x100,             // a unit the caster may assist
  SPELL_TARGET_DEAD = 0x400,                 // the unit must be dead
  SPELL_TARGET_GAMEOBJECT = 0x800,           // a game object
  SPELL_TARGET_TRADE_ITEM = 0x1000,          // block only: the item in trade slot 6
  SPELL_TARGET_STRING = 0x2000,              // a text
  SPELL_TARGET_ITEM_OR_GAMEOBJECT = 0x4000,  // needed only; cleared by both
  SPELL_TARGET_CORPSE = 0x8000,              // a dead player or pet, or a corpse object
};

// The block's fields by the bits that announce them.
#define SPELL_TARGET_UNIT_GUID_MASK 0x8802u  // unit, game object, corpse
#define SPELL_TARGET_ITEM_GUID_MASK 0x1010u  // item, trade item
#define SPELL_TARGET_STRING_CHARS 128u
// Flags 0 give the shortest block, every field the longest.
#define SPELL_TARGET_BLOCK_MIN 2u
#define SPELL_TARGET_BLOCK_MAX 170u
// The trade window's slot whose item a trade-item target names.
#define SPELL_TRADE_ITEM_SLOT 6u

struct SpellCastTargets {
  // The item cast from, or the caster when none; only the request writer reads it.
  uint64_t sourceGuid;
  uint64_t casterGuid;
  uint32_t spellId;
  uint16_t targetFlags;
  uint64_t unitTarget;
  // With SPELL_TARGET_TRADE_ITEM the trade slot number instead of a GUID.
  uint64_t itemTarget;
  NQuorrel::C3Vector source;
  NQuorrel::C3Vector destination;
  char text[SPELL_TARGET_STRING_CHARS];
};

// Appends the block of targets' flags and fields.
void SpellWriteTargets(const SpellCastTargets& targets, CDataStore* msg);
// Zeroes targets, then reads one block. The text always ends inside its field.
// False when the message ends inside the block (a protocol error for the caller).
bool SpellReadTargets(SpellCastTargets* targets, CDataStore* msg);
// What of the block the cast visuals read.
SPELLVISUALTARGETS SpellVisualTargetsOf(const SpellCastTargets& targets);
