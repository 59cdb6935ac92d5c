// The hit filter of the moment, which objects it lets be picked, and the pick
// priority that settles overlapping candidates.
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "SpellTargeting.h"
#include "UnitReaction.h"
#include "UnitTracking.h"
#include "WorldFramePick.h"

namespace {

// Unit flags: owned (charmed or summoned) by another unit; not pickable by spells.
const uint32_t kUnitFlagOwned = 0x01000000u;
const uint32_t kUnitFlagSpellUnpickable = 0x100u;

// A GUID spans two 32-bit fields, low word first: words 0x5 and 0x1 make 0x100000005.
uint64_t FieldGuid(const CGObject_C* object, uint32_t word) {
  return uint64_t(object->m_obj[word]) | uint64_t(object->m_obj[word + 1]) << 32;
}

// Health is read as signed, so a negative value counts as dead just like zero.
bool IsAlive(const CGObject_C* unit) { return int32_t(unit->m_obj[UNIT_FIELD_HEALTH]) > 0; }

// Gathers the spell's state into plain bits, so that WorldPickSpellFilter depends on its argument
// alone.
uint32_t TargetingAllows() {
  uint32_t allows = 0;
  if (SpellTargetingWantsLocation()) allows |= PICKSPELL_LOCATION;
  if (SpellTargetingWantsGameObject()) allows |= PICKSPELL_GAMEOBJECTS;
  if (SpellTargetingWantsUnit()) allows |= PICKSPELL_UNITS;
  if (SpellTargetingWantsFriendly()) allows |= PICKSPELL_OWN_UNITS;
  if (SpellTargetingWantsPartyOrDead()) allows |= PICKSPELL_PARTY;
  if (SpellTargetingWantsFriendlyOrDead()) allows |= PICKSPELL_FRIENDLY;
  if (SpellTargetingWantsEnemyOrDead()) allows |= PICKSPELL_HOSTILE;
  if (SpellTargetingWantsDead()) allows |= PICKSPELL_DEAD;
  if (SpellTargetingWantsCorpse()) allows |= PICKSPELL_CORPSES;
  if (SpellIsTargetingItem()) allows |= PICKSPELL_ITEMS;
  if (SpellTargetingWantsString()) allows |= PICKSPELL_STRING;
  return allows;
}

}  // namespace

uint32_t WorldPickSpellFilter(uint32_t allows) {
  uint32_t filter = HIT_TEST_NOTHING;
  if (allows & PICKSPELL_LOCATION) filter |= HIT_TEST_WORLD;
  if (allows & PICKSPELL_GAMEOBJECTS) filter |= HIT_TEST_GAMEOBJECTS;
  if (allows & PICKSPELL_UNITS) {
    // 0x1C is creatures, players and self; 0xC is the same without self.
    filter |= (allows & PICKSPELL_OWN_UNITS) ? 0x1Cu : 0xCu;
    if (allows & PICKSPELL_PARTY) filter |= HIT_TEST_PARTY;
    if (allows & PICKSPELL_FRIENDLY) filter |= HIT_TEST_ASSIST;
    if (allows & PICKSPELL_HOSTILE) filter |= HIT_TEST_ATTACK;
    // Dead replaces living instead of joining it, so such a spell finds no living unit. For units
    // and hostile (0x44) the result is 0x14000C: creatures, players, attack, living.
    filter |= (allows & PICKSPELL_DEAD) ? (HIT_TEST_DEAD | HIT_TEST_CORPSES) : HIT_TEST_LIVING;
  }
  // Without the unit bit this gives 0x20020, and only corpses can be picked. With it, the assist
  // bit also joins the relations tested on units.
  if (allows & PICKSPELL_CORPSES) filter |= HIT_TEST_ASSIST | HIT_TEST_CORPSES;
  // A spell that takes none of these (spell table data) simply finds nothing under
  // the cursor: the empty filter tests nothing.
  return filter;
}

// A targeting spell decides alone. Otherwise walkable ground gives 0x400001 and an active player
// adds 0x2E, so both together make 0x40002F.
uint32_t WorldPickGetHitTestFilter(bool cursorEmpty) {
  if (SpellIsTargetingActive()) return WorldPickSpellFilter(TargetingAllows());
  uint32_t filter = (UnitIsAutoInteractOn() && cursorEmpty) ? (HIT_TEST_WALKABLE | HIT_TEST_WORLD) : 0u;
  if (ClntObjMgrGetActivePlayer()) filter |= HIT_TEST_OBJECTS & ~HIT_TEST_SELF;
  return filter;
}

// A null object ranks 0, since a candidate's object may be gone by the time hits are compared. A
// dead unit with nothing to loot also ranks 0, below a usable game object.
uint32_t WorldPickPriority(CGObject_C* object, uint32_t now) {
  if (!object) return 0;
  if (object->IsA(TYPEMASK_UNIT)) {
    if (IsAlive(object)) return 3;
    return static_cast<CGUnit_C*>(object)->IsLootable(now) ? 2 : 0;
  }
  if (object->IsA(TYPEMASK_GAMEOBJECT)) return static_cast<CGGameObject_C*>(object)->CanUse() ? 1 : 0;
  return 0;
}

bool WorldPickIsUnitPickable(CGUnit_C* unit, uint32_t filter) {
  uint64_t player = ClntObjMgrGetActivePlayer();
  uint64_t guid = unit->GetGUID();
  if (!(filter & HIT_TEST_SELF)) {
    if (guid == player) return false;
    // The charmer comes before the creator: a unit the player created but another has charmed
    // counts as the other's and stays pickable.
    uint64_t owner = FieldGuid(unit, UNIT_FIELD_CHARMEDBY);
    if (!owner) owner = FieldGuid(unit, UNIT_FIELD_CREATEDBY);
    if ((unit->m_obj[UNIT_FIELD_FLAGS] & kUnitFlagOwned) && owner == player) return false;
  }
  // One matching relation is enough. With no relation bit set, the test is skipped and any
  // relation passes.
  if (filter & HIT_TEST_RELATIONS) {
    bool passes = ((filter & HIT_TEST_PARTY) && UnitIsInPartyWith(player, guid)) ||
                  ((filter & HIT_TEST_ASSIST) && UnitCanAssist(player, guid)) ||
                  ((filter & HIT_TEST_ATTACK) && UnitCanAttack(player, guid));
    if (!passes) return false;
  }
  // Skipped when neither life bit is set, so the ordinary mouse-over filter accepts living and
  // dead units alike.
  if (filter & HIT_TEST_LIFE) {
    bool alive = IsAlive(unit);
    if (alive && !(filter & HIT_TEST_LIVING)) return false;
    if (!alive && !(filter & HIT_TEST_DEAD)) return false;
  }
  // The flag matters only while a spell seeks its target; otherwise the unit can still be picked.
  if (SpellIsTargetingActive() && (unit->m_obj[UNIT_FIELD_FLAGS] & kUnitFlagSpellUnpickable)) return false;
  return true;
}

// Relation and life bits are tested for units and players only. Game objects and corpses need
// their own type bit and, during targeting, the spell's consent.
bool WorldPickIsObjectPickable(CGObject_C* object, uint32_t filter) {
  switch (object->GetTypeMask()) {
    case TYPEMASK_UNIT:
      return (filter & HIT_TEST_CREATURES) && WorldPickIsUnitPickable(static_cast<CGUnit_C*>(object), filter);
    case TYPEMASK_PLAYER:
      return (filter & HIT_TEST_PLAYERS) && WorldPickIsUnitPickable(static_cast<CGUnit_C*>(object), filter);
    case TYPEMASK_GAMEOBJECT:
      return (filter & HIT_TEST_GAMEOBJECTS) && (!SpellIsTargetingActive() || SpellCanTargetGameObject(object));
    case TYPEMASK_CORPSE:
      return (filter & HIT_TEST_CORPSES) && (!SpellIsTargetingActive() || SpellCanTargetCorpse(object));
    default: return false;
  }
}
