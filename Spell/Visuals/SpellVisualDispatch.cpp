/*
 * Turns the start, stop and release of a cast into calls on the units concerned. Each start or
 * release handler looks up the 16 words of the spell's visual and picks kits and flags from them
 * by index. On a unit's release the spell's speed decides the path: above 0 the targets get
 * missiles that carry the impact kit with them, otherwise hit units get the kit directly or
 * through a queue on the caster. Nothing is remembered here between calls; timers, missiles and
 * queued impacts are handed to the unit or to the location-impact list.
 */
#include "SpellVisualDispatch.h"

#include <cstdio>
#include <cstring>

#include "DBClient.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "Services/SysMsg/SysMsg.h"
#include "SpellVisualHooks.h"
#include "UnitTracking.h"

namespace {

const int32_t kAttributeTrackTarget = 0x400000;
const uint32_t kTrackFaceTarget = 0;
// Effect and aura types the impact rules look at.
const int32_t kEffectApplyAura = 6;
const int32_t kEffectPersistentAura = 27;
const int32_t kEffectAreaAura = 35;
const int32_t kAuraTransform = 36;
const int32_t kAuraModShapeshift = 56;

void SysMsg(const char* format, uint32_t value) {
  SysMsgPrintf(SYSMSG_WARNING, SYSMSG_CAT_WORLD, format, int32_t(value));
}

// The column holds the bits of a float, so they are copied, not converted: 0x41A00000 reads as
// 20.0, where a numeric conversion would give about 1.1 billion.
float SpellSpeed(const SpellRec* spell) {
  float speed;
  memcpy(&speed, &spell->m_col33, sizeof(speed));
  return speed;
}

CGUnit_C* AsUnit(CGObject_C* object) {
  return object && object->IsA(TYPEMASK_UNIT) ? static_cast<CGUnit_C*>(object) : nullptr;
}

CGUnit_C* FindUnit(uint64_t guid) { return AsUnit(ClntObjMgrFindObject(guid)); }

// The visual the unit uses for the spell; a visual the spell names but the table
// lacks is reported (a spell without one is quiet).
bool UnitVisual(const CGUnit_C* caster, const SpellRec* spell, int32_t visual[16]) {
  if (caster->GetSpellVisual(spell, visual)) return true;
  if (spell->m_col107) SysMsg("SPELLVISUALIDNOTFOUND|%d", uint32_t(spell->m_ID));
  return false;
}

int32_t CastTime(uint32_t spell) {
  return SpellVisualHooks().spellCastTime ? SpellVisualHooks().spellCastTime(spell) : 0;
}

// The release's location impact, unless the server plays it or the block names no
// destination.
void QueueReleaseLocationImpact(const SpellRec* spell, const SPELLVISUALTARGETS* targets, CGObject_C* caster,
                                const int32_t visual[16], uint32_t castFlags) {
  if (castFlags & (SPELLVISUAL_CAST_OBJECT_VISUAL | SPELLVISUAL_CAST_NO_PRECAST)) return;
  if (!targets || !(targets->targetFlags & SPELLVISUAL_TARGET_DEST)) return;
  SpellVisualQueueLocationImpact(caster->GetPosition(), targets->destination, visual, SpellSpeed(spell));
}

// Clearing the struct first leaves any field not set here at zero. For a missile flown to a fixed
// point the launcher passes a target of 0, so only the point says where it goes.
MISSILESTRUCT Missile(const SpellRec* spell, const int32_t visual[16], uint32_t itemDisplayId,
                      uint32_t itemInventoryType, uint64_t target, const NQuorrel::C3Vector& point, bool hit,
                      uint32_t missReason) {
  MISSILESTRUCT m = {};
  m.spell = uint32_t(spell->m_ID);
  m.target = target;
  m.targetPoint = point;
  m.speed = SpellSpeed(spell);
  m.itemDisplayId = itemDisplayId;
  m.itemInventoryType = itemInventoryType;
  m.missileEffect = uint32_t(visual[7]);
  m.impactKit = uint32_t(visual[3]);
  m.pathMode = uint32_t(visual[8]);
  m.hit = hit ? 1 : 0;
  m.missReason = missReason;
  m.sound = uint32_t(visual[10]);
  return m;
}

}  // namespace

bool SpellSkipsImpactKit(const SpellRec* spell) {
  if (!spell) return false;
  // Effect and aura type are paired by slot: aura 36 in slot 1 counts only if the effect in slot 1
  // is 6.
  for (uint32_t i = 0; i < 3; ++i)
    if (spell->m_col56[i] == kEffectApplyAura &&
        (spell->m_col83[i] == kAuraTransform || spell->m_col83[i] == kAuraModShapeshift))
      return true;
  return false;
}

bool SpellHasOnlyAuraEffects(const SpellRec* spell) {
  if (!spell) return false;
  // One other type is enough to fail: 6, 27, 35 gives true and 6, 6, 2 gives false.
  for (int32_t type : spell->m_col56)
    if (type != kEffectApplyAura && type != kEffectPersistentAura && type != kEffectAreaAura) return false;
  return true;
}

void SpellVisualOnCastStart(uint32_t spell, const SPELLVISUALTARGETS* targets, CGObject_C* caster,
                            uint32_t castTimeMs) {
  CGUnit_C* unit = AsUnit(caster);
  if (!unit) return;
  // The log line comes before the table lookup, so a spell missing from the table is still logged.
  if (SpellVisualHooks().combatLogSpellStart) SpellVisualHooks().combatLogSpellStart(spell, unit->m_guid);
  const SpellRec* rec = g_spellDB.GetRecord(int32_t(spell));
  if (!rec) return SysMsg("NOSPELLIDFOUND|%d", spell);
  // A visual the tables lack stops here; a spell without any still casts.
  int32_t visual[16];
  bool shown = UnitVisual(unit, rec, visual);
  if (!shown && rec->m_col107) return;
  unit->StartCastTimer(spell, castTimeMs);
  if (!shown) return;
  bool player = unit->IsActivePlayer();
  // The hook's cast time decides here, not castTimeMs, which only feeds the timer. With no hook
  // installed the time is 0, so every spell takes the instant branch and no precast kit plays.
  if (CastTime(spell) < 1) {
    if (player && (visual[15] & SPELLVISUAL_FLAG_INSTANT_CAST_KIT))
      unit->PlayKit(spell, g_spellVisualKitDB.GetRecord(visual[2]), false);
    return;
  }
  if (!visual[1]) return;
  unit->PlayKit(spell, g_spellVisualKitDB.GetRecord(visual[1]), true);
  // Reached only for a spell with a cast time and a precast kit; tracking also needs a unit in the
  // target block and the active player as caster.
  if ((rec->m_col5 & kAttributeTrackTarget) && targets && (targets->targetFlags & SPELLVISUAL_TARGET_UNIT) && player)
    unit->StartTracking(targets->unitTarget, kTrackFaceTarget);
}

void SpellVisualOnCastStop(uint32_t spell, CGObject_C* caster, uint32_t kind, uint32_t reason) {
  CGUnit_C* unit = AsUnit(caster);
  if (!unit) return;
  // The timer ends for every kind of stop, before the channel case returns.
  unit->EndCastTimer(spell, kind);
  // An interrupted channel keeps its visual: the unit ends it with the channel.
  if (kind == SPELLVISUAL_STOP_FAILURE && reason == SPELLVISUAL_STOP_REASON_CHANNEL) return unit->EndChannel(spell);
  // The kind is checked first so that automatic movement of another kind is not cancelled by the
  // end of a cast.
  if (unit->IsActivePlayer() && UnitGetAutoMoveKind() == kTrackFaceTarget) unit->StopTracking(false, false);
}

void SpellVisualOnCastGoHits(const SpellRec* spell, const SPELLVISUALTARGETS* targets, CGUnit_C* caster,
                             const uint64_t* hits, uint32_t hitCount, uint32_t itemDisplayId,
                             uint32_t itemInventoryType, uint32_t castFlags) {
  if (!spell || !caster) return;
  int32_t visual[16];
  if (!UnitVisual(caster, spell, visual)) return;
  QueueReleaseLocationImpact(spell, targets, caster, visual, castFlags);
  // The missiles take the impact kit along in their own data, so this path returns before the loop
  // below, which would otherwise give each victim the kit a second time.
  if (SpellSpeed(spell) > 0.0f)
    return SpellVisualLaunchMissiles(caster, spell, visual, itemDisplayId, itemInventoryType, targets, hits, hitCount,
                                     nullptr);
  const SpellVisualKitRec* kit = g_spellVisualKitDB.GetRecord(visual[3]);
  if (!kit) return;
  uint32_t id = uint32_t(spell->m_ID);
  bool released = castFlags & SPELLVISUAL_CAST_NO_PRECAST;
  // Only a release without precast can ask for an immediate impact, and only if some effect is not
  // an aura: with the flag set, effects 6, 6, 2 give true and 6, 27, 35 give false.
  bool now = released && !SpellHasOnlyAuraEffects(spell);
  bool skip = SpellSkipsImpactKit(spell);
  for (uint32_t i = 0; i < hitCount; ++i) {
    CGUnit_C* victim = FindUnit(hits[i]);
    if (!victim) continue;
    // With a cast kit in the visual, the impact is handed to the caster as a deferred one instead
    // of going through ImpactOrQueue.
    if (released && visual[2])
      caster->AddDeferredProcImpact(id, victim->m_guid, kit);
    else if (!skip)
      CGUnit_C::ImpactOrQueue(caster, id, victim, kit, now);
  }
}

void SpellVisualOnCastGoMisses(const SpellRec* spell, const SPELLVISUALTARGETS* targets, CGUnit_C* caster,
                               const uint64_t* misses, uint8_t* missReasons, uint32_t missCount, uint32_t itemDisplayId,
                               uint32_t itemInventoryType, uint32_t castFlags) {
  if (!spell || !caster || !missCount) return;
  int32_t visual[16];
  if (!UnitVisual(caster, spell, visual)) return;
  QueueReleaseLocationImpact(spell, targets, caster, visual, castFlags);
  // The reasons are adjusted before the launch because each missile copies its reason when it is
  // built; a later change would not reach it. Missed targets get no impact kit from this function.
  for (uint32_t i = 0; i < missCount; ++i) {
    CGUnit_C* victim = FindUnit(misses[i]);
    if (victim && SpellVisualHooks().checkWeaponHand)
      missReasons[i] = uint8_t(SpellVisualHooks().checkWeaponHand(victim, missReasons[i]));
  }
  if (SpellSpeed(spell) > 0.0f)
    SpellVisualLaunchMissiles(caster, spell, visual, itemDisplayId, itemInventoryType, targets, misses, missCount,
                              missReasons);
}

void SpellVisualOnCastGo(uint32_t spell, const SPELLVISUALTARGETS* targets, CGObject_C* caster, const uint64_t* guids,
                         uint32_t count, bool skipLocation, bool hitList) {
  if (!caster) return;
  const SpellRec* rec = g_spellDB.GetRecord(int32_t(spell));
  if (!rec) return SysMsg("NOSPELLIDFOUND|%d", spell);
  const SpellVisualRec* row = g_spellVisualDB.GetRecord(rec->m_col107);
  if (!row) return rec->m_col107 ? SysMsg("SPELLVISUALIDNOTFOUND|%d", spell) : void();
  // The row is copied as raw words so that it can be indexed like the array a unit fills in. The
  // assert stops the build if the record's size no longer matches that array.
  static_assert(sizeof(SpellVisualRec) == 16 * sizeof(int32_t), "the visual record is 16 words");
  int32_t visual[16];
  memcpy(visual, row, sizeof(visual));
  // The negated comparison also counts a speed that is not a number as no speed.
  if (count && !(SpellSpeed(rec) > 0.0f) && hitList) {
    if (const SpellVisualKitRec* kit = g_spellVisualKitDB.GetRecord(visual[3]))
      for (uint32_t i = 0; i < count; ++i)
        if (CGUnit_C* victim = FindUnit(guids[i])) victim->ApplyImpactKit(spell, kit, true);
  }
  if (skipLocation || !targets || !(targets->targetFlags & SPELLVISUAL_TARGET_DEST)) return;
  SpellVisualQueueLocationImpact(caster->GetPosition(), targets->destination, visual, SpellSpeed(rec));
}

void SpellVisualLaunchMissiles(CGUnit_C* caster, const SpellRec* spell, const int32_t visual[16],
                               uint32_t itemDisplayId, uint32_t itemInventoryType, const SPELLVISUALTARGETS* targets,
                               const uint64_t* guids, uint32_t count, const uint8_t* missReasons) {
  // Without a missile word in the visual, an item to display is enough to launch; with neither,
  // nothing flies.
  if (!caster || !spell || !targets || (!visual[6] && !itemDisplayId)) return;
  uint32_t flags = targets->targetFlags;
  // A spell aimed at a place sends one missile to that place unless its visual allows one per
  // target. With target flags 0x42 and three targets found, visual flag 0x1 gives three missiles;
  // without it a single one flies to the destination.
  bool pointsAllowed = !(flags & (SPELLVISUAL_TARGET_SOURCE | SPELLVISUAL_TARGET_DEST)) ||
                       (visual[15] & SPELLVISUAL_FLAG_POINT_MISSILES);
  bool hit = !missReasons;
  if (count && (flags & SPELLVISUAL_TARGET_OBJECTS) && pointsAllowed) {
    for (uint32_t i = 0; i < count; ++i) {
      CGObject_C* target = ClntObjMgrFindObject(guids[i]);
      // A target the object manager does not find is skipped, and no point missile replaces it,
      // since the branch is already chosen.
      if (!target) continue;
      caster->AddMissile(Missile(spell, visual, itemDisplayId, itemInventoryType, guids[i], target->GetPosition(), hit,
                                 missReasons ? missReasons[i] : 1));
    }
  } else if (flags & SPELLVISUAL_TARGET_DEST) {
    // The destination is tested before the source, so flags 0x60 send the missile to the
    // destination.
    caster->AddMissile(Missile(spell, visual, itemDisplayId, itemInventoryType, 0, targets->destination, hit, 1));
  } else if (flags & SPELLVISUAL_TARGET_SOURCE) {
    caster->AddMissile(Missile(spell, visual, itemDisplayId, itemInventoryType, 0, targets->source, hit, 1));
  }
}
