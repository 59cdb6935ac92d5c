// Targeting mode's questions, the placement preview and the spell script functions.
#include "SpellTargeting.h"

#include <cstring>

#include "CGGameObject_C.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ScriptEvents.h"
#include "SpellCast.h"
#include "SpellCastInternal.h"
#include "SpellValues.h"
#include "UnitReaction.h"
#include "World.h"

using NQuorrel::C3Vector;

namespace {

// Four of these sum to exactly kFullTurn in float, so four rotations from 0 bring the facing back
// to 0.
const float kQuarterTurn = 1.5707964f;
const float kFullTurn = 6.2831855f;

// At most one placement is held: ShowPreview releases the former before adding another, and the
// release clears the pointer.
CMapBaseObj* s_spellWorldModel;
// The spell whose placement record was asked for (a late record for another is dropped).
uint32_t s_previewSpell;
// Overwritten from the caster on a facing query unless s_keepFacing is set, in which case it
// starts at 0 and changes by rotation.
float s_facing;
bool s_keepFacing;

// The target kinds the pending cast still lacks, as SPELL_TARGET_ bits. Zero means targeting mode
// is off, and the questions below rest on that.
uint16_t Need() { return SpellGetNeededTargetFlags(); }

// Null when the pending id has no record, so callers test it before reading columns.
const SpellRec* Pending() { return g_spellDB.GetRecord(int32_t(SpellGetPendingCast().spellId)); }

CGObject_C* Player() { return ClntObjMgrFindObject(ClntObjMgrGetActivePlayer()); }

// Compares squares, which spares the square root; both limits are inclusive. Points 3 and 4 apart
// on two axes give 25 and pass a maximum of 5. A spell without a range row has both limits 0, so
// nothing but the same point passes.
bool WithinRange(const C3Vector& from, const C3Vector& to) {
  float minRange = 0.0f, maxRange = 0.0f;
  SpellGetRange(SpellGetPendingCast().spellId, &minRange, &maxRange);
  float dx = from.x - to.x, dy = from.y - to.y, dz = from.z - to.z;
  float d2 = dx * dx + dy * dy + dz * dz;
  return d2 >= minRange * minRange && d2 <= maxRange * maxRange;
}

// The effect kinds that create a game object.
bool CreatesGameObject(int32_t effect) {
  return effect == 50 || effect == 76 || effect == 81 || (effect >= 104 && effect <= 107);
}

void ShowPreview(const GameObjectStats_C* record) {
  CGObject_C* caster = ClntObjMgrFindObject(SpellGetPendingCast().casterGuid);
  const GameObjectDisplayInfoRec* display = g_gameObjectDisplayInfoDB.GetRecord(int32_t(record->m_displayId));
  // The display's m_col1 names what is placed; when it is null or empty, or the caster is not
  // found, nothing is placed.
  if (!caster || !display || !display->m_col1 || !display->m_col1[0]) return;
  // A cancel and a new cast may leave the first request's record on its way.
  SpellTargetingReleasePreview();
  // Placed at once, like any game object's placement.
  const C3Vector position = caster->GetPosition();
  s_spellWorldModel = CWorld::AddObject(display->m_col1, &position, caster->GetFacing(), 0, 0, 0, 1, 0, 0);
}

// Answers the request made in SpellTargetingBeginPreview; the spell id travels as the callback's
// user value. The record is dropped when it was not found, when a later preview replaced the
// request, when another spell is pending, or when targeting has ended.
int32_t OnPlacementObjectRecord(uint32_t, const uint64_t*, uintptr_t spell, int32_t found) {
  if (!found || spell != s_previewSpell || spell != SpellGetPendingCast().spellId || !Need()) return 0;
  int32_t entry = 0;
  // The callback carries the spell but not the effect, so the first creating effect is sought
  // again, the same choice SpellTargetingBeginPreview made.
  for (int32_t effect = 0; effect < 3 && !entry; ++effect)
    if (CreatesGameObject(Pending()->m_col56[effect])) entry = Pending()->m_effectMiscValue[effect];
  if (const GameObjectStats_C* record = g_gameObjectCache.GetRecord(entry, nullptr, nullptr, 0)) ShowPreview(record);
  return 0;
}

// The unit token argument of a script function; the usage error for anything but
// a string (a number is no token).
const char* TokenArgument(lua_State* L, const char* usage) {
  // The usage text goes in as an argument of "%s", so its characters are not read as a format.
  if (!FrameScriptApi_IsStrictString(L, 1)) FrameScriptApi_Error(L, "%s", usage);
  return FrameScriptApi_ToString(L, 1);
}

int Script_SpellIsTargeting(lua_State* L) { return FrameScriptApi_PushFlag(L, SpellIsTargetingActive()); }

// A token that names nobody gives GUID 0 and answers false; otherwise the range is part of the
// answer.
int Script_SpellCanTargetUnit(lua_State* L) {
  uint64_t guid = GetGUIDFromName(TokenArgument(L, "Usage: SpellCanTargetUnit(\"unit\")"));
  return FrameScriptApi_PushFlag(L, guid && SpellCanTargetObject(guid, true));
}

// A token without a GUID, or a GUID without an object, is ignored silently; the script gets no
// return value.
int Script_SpellTargetUnit(lua_State* L) {
  uint64_t guid = GetGUIDFromName(TokenArgument(L, "Usage: SpellTargetUnit(\"unit\")"));
  if (CGObject_C* object = guid ? ClntObjMgrFindObject(guid) : nullptr) SpellCastAtUnit(object);
  return 0;
}

int Script_SpellStopTargeting(lua_State* L) {
  // Read before the stop, because stopping changes the state; the script learns whether there was
  // anything to stop.
  const bool targeting = SpellIsTargetingActive();
  if (targeting) SpellStopTargetingMode();
  return FrameScriptApi_PushFlag(L, targeting);
}

int Script_SpellStopCasting(lua_State* L) {
  const bool casting = SpellIsCasting();
  if (casting) SpellCancelCurrent(false, true, SPELL_CANCEL_REASON_PLAYER);
  return FrameScriptApi_PushFlag(L, casting);
}

// Registering and unregistering both walk this table, so an entry added here is covered by both.
const FrameScript_Method s_functions[] = {
    {"SpellIsTargeting", Script_SpellIsTargeting}, {"SpellCanTargetUnit", Script_SpellCanTargetUnit},
    {"SpellTargetUnit", Script_SpellTargetUnit},   {"SpellStopTargeting", Script_SpellStopTargeting},
    {"SpellStopCasting", Script_SpellStopCasting},
};

}  // namespace

bool SpellIsTargetingActive() { return Need() != 0; }
// The unit, party, enemy, friendly, dead and corpse bits together.
bool SpellTargetingWantsUnit() { return Need() & 0x858A; }
bool SpellTargetingWantsFriendly() {
  const SpellRec* spell = Pending();
  // Unit, party, friendly or dead. The m_col6 bit is the one that makes SpellCanTargetObject
  // refuse the caster itself.
  return (Need() & 0x50A) && !(spell && (spell->m_col6 & 0x80000));
}
bool SpellTargetingWantsPartyOrDead() { return Need() & 0x408; }
bool SpellTargetingWantsFriendlyOrDead() { return Need() & 0x500; }
bool SpellTargetingWantsEnemyOrDead() { return Need() & 0x480; }
bool SpellTargetingWantsDead() { return Need() & 0x8400; }
bool SpellTargetingWantsCorpse() { return Need() & SPELL_TARGET_CORPSE; }
// Game object, or item-or-game-object; the latter bit also makes SpellIsTargetingItem true, so
// both can hold at once.
bool SpellTargetingWantsGameObject() { return Need() & 0x4800; }
bool SpellTargetingWantsLocation() { return Need() & 0x60; }
bool SpellIsTargetingItem() { return Need() & 0x4010; }
bool SpellTargetingWantsString() { return Need() & SPELL_TARGET_STRING; }

uint32_t SpellGetTargetingSpellId() { return Need() ? SpellGetPendingCast().spellId : 0; }

// Tests the object by its type first and by distance last. The distance runs from the active
// player, even when casterGuid names another unit. An object that is not a unit, item or game
// object is refused.
bool SpellCanTargetObject(uint64_t guid, bool checkRange) {
  CGObject_C* object = ClntObjMgrFindObject(guid);
  CGObject_C* player = Player();
  const SpellRec* spell = Pending();
  if (!object || !player || !spell) return false;
  if (guid == SpellGetPendingCast().casterGuid && (spell->m_col6 & 0x80000)) return false;
  uint16_t need = Need();
  if (object->IsA(TYPEMASK_UNIT)) {
    // Health is read as signed, and 0 or less counts as dead. The state must equal the dead bit: a
    // living unit fails when the bit is set, a dead one when it is clear.
    bool dead = int32_t(object->m_obj[UNIT_FIELD_HEALTH]) <= 0;
    if (dead != bool(need & SPELL_TARGET_DEAD)) return false;
    // One matching kind is enough. 0x62 (unit, source or destination point) takes any unit; the
    // dead bit alone fits nobody. With 0x480 a dead unit passes if the player can attack it.
    bool fits = ((need & SPELL_TARGET_PARTY) && UnitIsInPartyWith(player->GetGUID(), guid)) ||
                ((need & SPELL_TARGET_FRIENDLY) && UnitCanAssist(player->GetGUID(), guid)) ||
                ((need & SPELL_TARGET_ENEMY) && UnitCanAttack(player->GetGUID(), guid)) || (need & 0x62);
    if (!fits) return false;
    uint32_t mask = uint32_t(spell->m_col10);
    if (mask) {
      uint32_t type = static_cast<CGUnit_C*>(object)->GetCreatureType();
      // Creature type n is bit n - 1, so type 7 tests 0x40. Types 0 and above 32 are refused
      // before the shift, which would be undefined for them. A mask of 0 skips this test.
      if (!type || type > 32 || !(mask >> (type - 1) & 1)) return false;
    }
  } else if (object->IsA(TYPEMASK_ITEM)) {
    if (!(need & 0x4010)) return false;
  } else if (object->IsA(TYPEMASK_GAMEOBJECT)) {
    if (!SpellCanTargetGameObject(object)) return false;
  } else {
    return false;
  }
  return !checkRange || WithinRange(player->GetPosition(), object->GetPosition());
}

bool SpellCanTargetCorpse(CGObject_C* corpse) {
  CGObject_C* player = Player();
  // The type test must come before the cast to CGCorpse_C, whose words are read next.
  if (!player || !corpse || !(Need() & SPELL_TARGET_CORPSE) || !corpse->IsA(TYPEMASK_CORPSE)) return false;
  const CGCorpse_C* body = static_cast<const CGCorpse_C*>(corpse);
  return !(body->Word(CORPSE_WORD_FLAGS) & 0x1) && UnitGetReaction(player->GetGUID(), corpse->GetGUID()) > 1;
}

bool SpellCanTargetGameObject(CGObject_C* object) {
  if (!object || !(Need() & 0x4800) || !object->IsA(TYPEMASK_GAMEOBJECT)) return false;
  // The object's lock decides; an item-key spell opens with the item it is cast from.
  const SpellCastTargets& pending = SpellGetPendingCast();
  return static_cast<CGGameObject_C*>(object)->CanSpellOpenLock(pending.spellId, pending.sourceGuid);
}

bool SpellCanTargetLocation(const C3Vector& point, bool checkRange) {
  CGObject_C* player = Player();
  if (!(Need() & 0x60) || !player) return false;
  return !checkRange || WithinRange(player->GetPosition(), point);
}

// Takes the larger radius of the effects looked at, then applies the radius modifier once. A base
// of 8 with 0.1 per level gives 10 at level 20. The result is 0 without a spell record or player.
float SpellGetTargetingRadius() {
  const SpellRec* spell = Pending();
  CGObject_C* player = Player();
  if (!spell || !player) return 0.0f;
  float radius = 0.0f;
  for (uint32_t i = 0; i < 2; ++i) {
    const SpellRadiusRec* row = g_spellRadiusDB.GetRecord(spell->m_col80[i]);
    if (!row) continue;
    float base = 0.0f, perLevel = 0.0f;
    // The columns hold the bits of a float, so they are copied rather than converted.
    memcpy(&base, &row->m_col1, sizeof(base));
    memcpy(&perLevel, &row->m_col2, sizeof(perLevel));
    float r = base + perLevel * float(player->m_obj[UNIT_FIELD_LEVEL]);
    if (r > radius) radius = r;
  }
  SpellApplyModifierFloat(spell, &radius, SPELLMOD_RADIUS);
  return radius;
}

void* SpellGetPlacementModel() { return s_spellWorldModel; }

// Follows the caster on each call unless the facing is kept; if the caster is gone, the last value
// stands.
float SpellGetTargetingFacing() {
  if (!s_keepFacing)
    if (CGObject_C* caster = ClntObjMgrFindObject(SpellGetPendingCast().casterGuid)) s_facing = caster->GetFacing();
  return s_facing;
}

bool SpellTargetingKeepsFacing() { return s_keepFacing; }

// Lasts only while s_keepFacing is set, since otherwise the next SpellGetTargetingFacing replaces
// it.
void SpellRotateTargetingFacing() {
  s_facing += kQuarterTurn;
  if (s_facing >= kFullTurn) s_facing -= kFullTurn;
}

// Resets everything first, so a spell that creates no object leaves no old preview and matches no
// late record. A record already at hand is shown at once; otherwise OnPlacementObjectRecord shows
// it. The first creating effect alone counts.
void SpellTargetingBeginPreview(CGPlayer_C* caster, const SpellRec* spell) {
  SpellTargetingReleasePreview();
  s_facing = 0.0f;
  s_keepFacing = false;
  s_previewSpell = 0;
  for (uint32_t i = 0; i < 3; ++i) {
    if (!CreatesGameObject(spell->m_col56[i])) continue;
    if (spell->m_col56[i] == 81) s_keepFacing = true;
    // Must be set before the request, because the callback compares its spell with it.
    s_previewSpell = uint32_t(spell->m_ID);
    uint64_t guid = caster->GetGUID();
    const GameObjectStats_C* record = g_gameObjectCache.GetRecord(spell->m_effectMiscValue[i], &guid,
                                                                  OnPlacementObjectRecord, uintptr_t(spell->m_ID));
    if (record) ShowPreview(record);
    return;
  }
}

// Clearing the pointer makes a repeated call harmless and keeps the placement from being released
// twice.
void SpellTargetingReleasePreview() {
  if (s_spellWorldModel) CWorld::ReleaseObject(s_spellWorldModel);
  s_spellWorldModel = nullptr;
}

void SpellRegisterScriptFunctions() {
  for (const FrameScript_Method& f : s_functions) FrameScript_RegisterFunction(f.name, f.method);
}

void SpellUnregisterScriptFunctions() {
  for (const FrameScript_Method& f : s_functions) FrameScript_UnregisterFunction(f.name);
}
