/*
 * Turns the server's spell packets into client effects: visuals, animations, sounds, cooldown
 * history and script events. Each handler defined here reads its body into locals, checks the
 * read, and only then resolves the objects and records it needs, so a malformed packet changes
 * nothing. Start and release share one entry point, which reads their common header and passes the
 * rest on by message id. The only changing state kept here is the time of the next cooldown purge,
 * set at initialization and moved on by releases.
 */
#include "SpellMessages.h"

#include "Base/CDataStore.h"
#include "ClientServices/ClientServices.h"
#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "GameUITarget.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "Os/OsTime.h"
#include "ScriptEventIds.h"
#include "Sound/SoundInterface.h"
#include "SpellCast.h"
#include "SpellCooldowns.h"
#include "SpellFailure.h"
#include "SpellPlayerHooks.h"
#include "SpellTargets.h"
#include "SpellValues.h"
#include "SpellVisualDispatch.h"
#include "UnitAnimation.h"
#include "UnitReaction.h"

namespace {

// One row of the registration table. Setup and shutdown both walk the table, so a row added there
// is registered and removed together.
struct SPELLHANDLER {
  NETMESSAGE opcode;
  MESSAGE_HANDLER handler;
};

const SPELLHANDLER s_handlers[] = {
    {SMSG_CAST_RESULT, SpellOnCastResult},
    {SMSG_SPELL_START, SpellOnSpellStartOrGo},
    {SMSG_SPELL_GO, SpellOnSpellStartOrGo},
    {SMSG_SPELL_FAILURE, SpellOnSpellFailure},
    {SMSG_PET_CAST_FAILED, SpellOnPetCastFailed},
    {SMSG_SPELL_COOLDOWN, SpellOnSpellCooldown},
    {SMSG_ITEM_COOLDOWN, SpellOnItemCooldown},
    {SMSG_COOLDOWN_EVENT, SpellOnCooldownEvent},
    {SMSG_CLEAR_COOLDOWN, SpellOnCooldownEvent},
    {SMSG_COOLDOWN_CHEAT, SpellOnCooldownCheat},
    {SMSG_PET_TAME_FAILURE, SpellOnPetTameFailure},
    {SMSG_SPELL_DELAYED, SpellOnSpellDelayed},
    {MSG_CHANNEL_START, SpellOnChannelStart},
    {MSG_CHANNEL_UPDATE, SpellOnChannelUpdate},
    {MSG_ADD_DYNAMIC_TARGET, SpellOnAddDynamicTarget},
    {SMSG_PLAY_SPELL_VISUAL, SpellOnPlaySpellVisual},
    {SMSG_SET_FLAT_SPELL_MODIFIER, SpellOnSetSpellModifier},
    {SMSG_SET_PCT_SPELL_MODIFIER, SpellOnSetSpellModifier},
};

const uint8_t kCastResultFailed = 2;
// This bit and kAttributeTrackTarget are tested in the record's m_col5, but
// kAttributeExChannelName in m_col6, so the masks are not interchangeable.
const int32_t kAttributeRanged = 0x2;
const int32_t kAttributeTrackTarget = 0x400000;
const int32_t kAttributeExChannelName = 0x20000000;
const uint32_t kPurgeIntervalMs = 120000;
const uint32_t kMaxListed = 255;  // a count byte's range
const uint32_t kRangedHand = 2;

uint32_t s_nextPurge;

// The way the dispatcher words a message read over or under, or what else refused it.
void Refuse(NETMESSAGE msgId, CDataStore* msg, const char* what) {
  // A cursor away from the message's end explains the refusal by itself and is worded first. The
  // caller's text is used only when the body was read exactly, as for a caster that is not a unit.
  if (msg->m_read != msg->m_size)
    ObjectClientLogProtocol("Message ID %d %s read", int(msgId), msg->m_read > msg->m_size ? "over" : "under");
  else
    ObjectClientLogProtocol("Message ID %d: %s", int(msgId), what);
}

CGUnit_C* ActivePlayerUnit() {
  CGObject_C* object = ClntObjMgrFindObject(ClntObjMgrGetActivePlayer());
  return object && object->IsA(TYPEMASK_UNIT) ? static_cast<CGUnit_C*>(object) : nullptr;
}

// A null name becomes an empty string, so the %s of the script events never gets a null pointer.
// The record itself must not be null.
const char* SpellName(const SpellRec* rec) { return rec->m_col111[0] ? rec->m_col111[0] : ""; }

// The hold poses of a cast (the root bone's slot).
bool IsInCastHoldAnim(const CGUnit_C& unit) {
  // The values are not one closed range: 108 is missing between 105 and 112, so a range test would
  // change the result.
  switch (unit.m_currentAnims[ANIMBONE_ROOT]) {
    case 46:
    case 49:
    case 105:
    case 106:
    case 107:
    case 109:
    case 110:
    case 111:
    case 112: return true;
    default: return false;
  }
}

// The shared header is already consumed, so reading resumes at the cast flags.
void SpellOnSpellStart(NETMESSAGE msgId, uint64_t casterGuid, uint32_t spellId, CDataStore* msg) {
  uint16_t castFlags = 0;
  uint32_t castTime = 0;
  msg->Get16(castFlags).Get32(castTime);
  SpellCastTargets targets;
  // The outcome is kept and tested later, because the ammunition fields still follow the target
  // block.
  bool block = SpellReadTargets(&targets, msg);
  uint32_t ammoDisplay = 0, ammoInventoryType = 0;
  // Without the flag both values stay 0, and a display id of 0 leaves the caster's ammunition as
  // it is.
  if (castFlags & SPELL_CAST_FLAG_AMMO) msg->Get32(ammoDisplay).Get32(ammoInventoryType);
  if (!block || !msg->IsRead()) return Refuse(msgId, msg, "spell start");
  const SpellRec* rec = g_spellDB.GetRecord(int32_t(spellId));
  CGObject_C* object = ClntObjMgrFindObject(casterGuid);
  // An unknown spell or a caster without an object is dropped silently; only an object of the
  // wrong type is logged.
  if (!rec || !object) return;
  if (!object->IsA(TYPEMASK_UNIT)) return Refuse(msgId, msg, "the caster is not a unit");
  CGUnit_C* caster = static_cast<CGUnit_C*>(object);
  if (ammoDisplay && ammoDisplay != caster->m_projectileDisplayId)
    caster->SetAmmoDisplay(ammoDisplay, ammoInventoryType);
  bool namesUnit = targets.targetFlags & SPELL_TARGET_UNIT;
  if (!caster->IsActivePlayer()) {
    if (!(castFlags & SPELL_CAST_FLAG_NO_PRECAST)) {
      SPELLVISUALTARGETS visualTargets = SpellVisualTargetsOf(targets);
      SpellVisualOnCastStart(spellId, &visualTargets, caster, castTime);
    }
    uint64_t player = ClntObjMgrGetActivePlayer();
    // A unit that turns on the player with a spell becomes the selection when there is none.
    if (namesUnit && player && targets.unitTarget == player && !UnitCanAssist(casterGuid, player) && !GameUIGetTarget())
      GameUISetTarget(casterGuid, false);
  } else {
    // When the target block names no unit, tracking falls back to the current selection.
    if (rec->m_col5 & kAttributeTrackTarget)
      caster->StartTracking(namesUnit ? targets.unitTarget : GameUIGetTarget(), 0);
    // An instant cast (time 0) or a ranged spell fires no start event.
    if (castTime && !(rec->m_col5 & kAttributeRanged))
      FrameScript_SignalEventArgs(EVENT_SPELLCAST_START, "%s%d", SpellName(rec), int32_t(castTime));
  }
  const SPELLPLAYERHOOKS& player = SpellPlayerHooks();
  // Applies to the player and to other casters alike, after either branch above.
  if (!(rec->m_col5 & kAttributeRanged)) {
    if (player.unitClearRangedReadyAnim) player.unitClearRangedReadyAnim(caster);
  } else if (player.unitStartRangedReadyAnim) {
    player.unitStartRangedReadyAnim(caster, kRangedHand);
  }
}

// Works in two phases: the whole body is read into stack arrays, then acted on. Both counts are
// single bytes, so each list has at most 255 entries and the 510 slots hold both in either order.
void SpellOnSpellGo(NETMESSAGE msgId, uint64_t sourceGuid, uint64_t casterGuid, uint32_t spellId, CDataStore* msg) {
  uint16_t castFlags = 0;
  uint8_t hitCount = 0, missCount = 0;
  // Hits and misses in the order the caster is given them.
  uint64_t targets[2 * kMaxListed];
  // The miss reasons matter only to the release visuals.
  uint8_t missReasons[kMaxListed];
  msg->Get16(castFlags).Get8(hitCount);
  bool missesFirst = castFlags & SPELL_CAST_FLAG_MISSES_FIRST;
  // With misses first, the hits still arrive before the miss count is known, so they are parked
  // from slot 255 on. Otherwise they start at 0 and the misses follow directly.
  uint64_t* hits = targets + (missesFirst ? kMaxListed : 0);
  msg->GetArray64(hits, hitCount);
  msg->Get8(missCount);
  uint64_t* misses = missesFirst ? targets : targets + hitCount;
  // Each miss is a reason byte followed by a GUID, so the list cannot be read as one array the way
  // the hits are.
  for (uint32_t i = 0; i < missCount; ++i) msg->Get8(missReasons[i]).Get64(misses[i]);
  SpellCastTargets block;
  bool blockRead = SpellReadTargets(&block, msg);
  uint32_t ammoDisplay = 0, ammoInventoryType = 0;
  if (castFlags & SPELL_CAST_FLAG_AMMO) msg->Get32(ammoDisplay).Get32(ammoInventoryType);
  if (!blockRead || !msg->IsRead()) return Refuse(msgId, msg, "spell go");
  const SpellRec* rec = g_spellDB.GetRecord(int32_t(spellId));
  if (!rec) return;
  SPELLVISUALTARGETS visualTargets = SpellVisualTargetsOf(block);
  // A caster out of view has no unit state to change; a game object's release
  // plays its own visuals.
  CGObject_C* object = ClntObjMgrFindObject(casterGuid);
  if (!object) {
    CGObject_C* source = ClntObjMgrFindObject(sourceGuid);
    if (!source || !source->IsA(TYPEMASK_GAMEOBJECT)) return;
    bool skipLocation = castFlags & SPELL_CAST_FLAG_OBJECT_VISUAL;
    // The hits are still where they were read; the list is closed up only on the unit path below.
    SpellVisualOnCastGo(spellId, &visualTargets, source, hits, hitCount, skipLocation, true);
    if (missCount) SpellVisualOnCastGo(spellId, &visualTargets, source, misses, missCount, skipLocation, false);
    return;
  }
  if (!object->IsA(TYPEMASK_UNIT)) return Refuse(msgId, msg, "the caster is not a unit");
  CGUnit_C* caster = static_cast<CGUnit_C*>(object);
  // One tick value serves the cooldown start and the purge, so both work from the same moment.
  uint32_t now = OsGetTickCount();
  // With 3 hits and 2 misses, slots 255 to 257 move to 2 to 4. Copying upward from the first entry
  // is correct even if the ranges overlap, as missCount is at most 255 and the destination never
  // lies above the source.
  if (missesFirst) {
    // The hits were read behind the misses' room: close the gap.
    for (uint32_t i = 0; i < hitCount; ++i) targets[missCount + i] = hits[i];
  }
  // Must follow the move above, since it takes hits and misses as one unbroken list.
  caster->SetChannelTargets(spellId, targets, uint32_t(hitCount) + missCount);
  int32_t visual[16];
  // The player's own release skips the kit when visual[15] has bit 0x2 and the cast time is not
  // above 0; other casters play it whenever a visual is found.
  if (caster->GetSpellVisual(rec, visual) &&
      (!caster->IsActivePlayer() || !(visual[15] & 0x2) || SpellGetCastTime(spellId, false) > 0))
    caster->PlayKit(spellId, g_spellVisualKitDB.GetRecord(visual[2]), false);
  // The hits and misses now lie in their order of the caster's list.
  hits = targets + (missesFirst ? missCount : 0);
  // With 3 hits and 2 misses, misses first gives misses at 0 and hits at 2; otherwise hits are at
  // 0 and misses at 3.
  misses = targets + (missesFirst ? 0 : hitCount);
  // Called even when nothing was hit, unlike the call for misses.
  SpellVisualOnCastGoHits(rec, &visualTargets, caster, hits, hitCount, ammoDisplay, ammoInventoryType, castFlags);
  if (missCount)
    SpellVisualOnCastGoMisses(rec, &visualTargets, caster, misses, missReasons, missCount, ammoDisplay,
                              ammoInventoryType, castFlags);
  // Missiles are launched here only if the precast was suppressed or the caster is neither in a
  // cast animation nor in a hold pose.
  if ((castFlags & SPELL_CAST_FLAG_NO_PRECAST) ||
      (!caster->IsPlayingSpellCastAnimation() && !IsInCastHoldAnim(*caster)))
    caster->LaunchMissiles(nullptr);
  // The player's own release and its pet's start their cooldowns.
  SpellHistoryOnSpellGo(rec, casterGuid, sourceGuid, now);
  // The signed difference survives the wrap of the 32-bit tick count: now 0x10 against 0xFFFFFFF0
  // gives 32, so the purge is due. A plain comparison would wait almost a full cycle.
  if (int32_t(now - s_nextPurge) >= 0) {
    SpellHistoryPurge(SPELLHISTORY_PLAYER, now);
    SpellHistoryPurge(SPELLHISTORY_PET, now);
    s_nextPurge = now + kPurgeIntervalMs;
  }
}

}  // namespace

void SpellClientInitialize() {
  for (const SPELLHANDLER& h : s_handlers) ClientServices_SetMessageHandler(h.opcode, h.handler, nullptr);
  SpellCastReset();
  SpellModifiersClear();
  // Due immediately, so the first release that reaches the check purges.
  s_nextPurge = OsGetTickCount();
}

// Cast state and spell modifiers are left to the reset in the next initialization.
void SpellClientShutdown() {
  for (const SPELLHANDLER& h : s_handlers) ClientServices_ClearMessageHandler(h.opcode);
  SpellClearAllHistory();
}

bool SpellReadCastResult(CDataStore* msg, SPELLCASTRESULT* result) {
  *result = SPELLCASTRESULT{0, 0, 0, -1, -1};
  msg->Get32(result->spellId).Get8(result->status);
  // For another status no code or details are read, so leftover bytes make the final check fail.
  if (result->status == kCastResultFailed) {
    msg->Get8(result->code);
    // Each detail is read only if bytes remain, which lets a missing one keep its -1.
    if (msg->m_read < msg->m_size) msg->Get32(result->first);
    if (msg->m_read < msg->m_size) msg->Get32(result->second);
  }
  return msg->IsRead();
}

int32_t SpellOnCastResult(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  SPELLCASTRESULT result;
  if (!SpellReadCastResult(msg, &result)) {
    Refuse(msgId, msg, "cast result");
    return 1;
  }
  uint32_t spellId = result.spellId;
  uint8_t status = result.status;
  if (status == kCastResultFailed) SpellReportFailure(spellId, result.code, result.first, result.second);
  if (CGUnit_C* player = ActivePlayerUnit()) SpellVisualOnCastStop(spellId, player, status, result.code);
  SpellForgetPreviousCast(spellId);
  // The test for zero keeps a result without a spell id from matching the current cast.
  if (spellId && spellId == SpellGetCurrentCastId()) {
    // Ends the cast locally: no event is fired and no cancel is sent, as the server has already
    // answered.
    SpellCancelCurrent(false, false, SPELL_CANCEL_REASON_PLAYER);
    const SpellRec* rec = g_spellDB.GetRecord(int32_t(spellId));
    // The record's m_col34 names a follow-up spell; 0 means none, and one that is already
    // auto-repeating is not cast again.
    uint32_t next = rec ? uint32_t(rec->m_col34) : 0;
    if (next && next != SpellGetAutoRepeatSpell()) SpellCastSpell(next, nullptr, 0);
  } else if (!SpellIsCasting() && status != kCastResultFailed) {
    // Reached when the result is not for the current cast. Scripts hear of a stop only if nothing
    // else is being cast, and a failure was already reported above.
    FrameScript_SignalEvent(EVENT_SPELLCAST_STOP);
  }
  return 1;
}

int32_t SpellOnSpellStartOrGo(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  uint64_t source = 0, caster = 0;
  uint32_t spellId = 0;
  // The read is not checked here, because both functions check the whole message once they reach
  // its end.
  msg->Get64(source).Get64(caster).Get32(spellId);
  if (msgId == SMSG_SPELL_START)
    SpellOnSpellStart(msgId, caster, spellId, msg);
  else
    SpellOnSpellGo(msgId, source, caster, spellId, msg);
  return 1;
}

int32_t SpellOnSpellFailure(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  uint64_t casterGuid = 0;
  uint32_t spellId = 0;
  uint8_t code = 0;
  msg->Get64(casterGuid).Get32(spellId).Get8(code);
  if (!msg->IsRead()) {
    Refuse(msgId, msg, "spell failure");
    return 1;
  }
  CGObject_C* caster = ClntObjMgrFindObject(casterGuid);
  if (!caster) return 1;
  SoundInterfacePlaySpellFizzleSound(spellId, casterGuid);
  // This message has no status byte, so the failed status, 2, is passed in its place.
  SpellVisualOnCastStop(spellId, caster, 2, code);
  return 1;
}

int32_t SpellOnSpellDelayed(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  uint64_t casterGuid = 0;
  uint32_t delay = 0;
  msg->Get64(casterGuid).Get32(delay);
  if (!msg->IsRead()) {
    Refuse(msgId, msg, "spell delayed");
    return 1;
  }
  CGObject_C* object = ClntObjMgrFindObject(casterGuid);
  if (!object) return 1;
  if (!object->IsA(TYPEMASK_UNIT)) {
    Refuse(msgId, msg, "the caster is not a unit");
    return 1;
  }
  CGUnit_C* caster = static_cast<CGUnit_C*>(object);
  // The timer moves for whichever unit is casting, but only the active player's delay reaches the
  // scripts.
  caster->DelayCastTimer(delay);
  if (caster->IsActivePlayer()) FrameScript_SignalEventArgs(EVENT_SPELLCAST_DELAYED, "%d", int32_t(delay));
  return 1;
}

int32_t SpellOnChannelStart(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  uint32_t spellId = 0;
  int32_t duration = 0;
  msg->Get32(spellId).Get32(duration);
  if (!msg->IsRead()) {
    Refuse(msgId, msg, "channel start");
    return 1;
  }
  // A channel without a positive duration is well formed but starts nothing.
  if (duration <= 0) return 1;
  // The spell's own name is shown only if its record carries the flag; an unknown spell also gets
  // the generic text.
  const SpellRec* rec = g_spellDB.GetRecord(int32_t(spellId));
  const char* name =
      rec && (rec->m_col6 & kAttributeExChannelName) ? SpellName(rec) : FrameScript_GetText("CHANNELING", -1, 0);
  FrameScript_SignalEventArgs(EVENT_SPELLCAST_CHANNEL_START, "%d%s", duration, name);
  return 1;
}

int32_t SpellOnChannelUpdate(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  int32_t remaining = 0;
  msg->Get32(remaining);
  if (!msg->IsRead()) {
    Refuse(msgId, msg, "channel update");
    return 1;
  }
  // Unlike the start, a remaining time of 0 is still passed on to the scripts.
  FrameScript_SignalEventArgs(EVENT_SPELLCAST_CHANNEL_UPDATE, "%d", remaining);
  return 1;
}

int32_t SpellOnAddDynamicTarget(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  uint64_t first = 0, second = 0;
  msg->Get64(first).Get64(second);
  if (!msg->IsRead()) {
    Refuse(msgId, msg, "dynamic target");
    return 1;
  }
  // The lookups report a GUID without an object; nothing else changes.
  ClntObjMgrObjectPtr(first, __FILE__, __LINE__);
  ClntObjMgrObjectPtr(second, __FILE__, __LINE__);
  return 1;
}

int32_t SpellOnPlaySpellVisual(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  uint64_t guid = 0;
  uint32_t kitId = 0;
  msg->Get64(guid).Get32(kitId);
  if (!msg->IsRead()) {
    Refuse(msgId, msg, "spell visual");
    return 1;
  }
  CGObject_C* object = ClntObjMgrFindObject(guid);
  const SpellVisualKitRec* kit = g_spellVisualKitDB.GetRecord(int32_t(kitId));
  // The message names a kit but no spell, hence the spell id of 0. A missing object, a non-unit or
  // an unknown kit is ignored without a log line.
  if (object && object->IsA(TYPEMASK_UNIT) && kit) static_cast<CGUnit_C*>(object)->ApplyImpactKit(0, kit, true);
  return 1;
}

// Tests only for reading past the end, so trailing bytes are accepted here. On false the record
// may be partly filled and must not be used.
bool SpellReadResistLog(SPELLRESISTLOG* record, CDataStore* msg) {
  *record = SPELLRESISTLOG{};
  msg->Get64(record->attacker).Get64(record->victim).Get32(record->spellId);
  msg->GetFloat(record->values[0]).GetFloat(record->values[1]).Get32(record->words[0]).Get32(record->words[1]);
  if (msg->m_read > msg->m_size || !record->attacker || !record->victim) {
    ObjectClientLogProtocol("resist log: %s", msg->m_read > msg->m_size ? "over read" : "no attacker or victim");
    return false;
  }
  return true;
}
