// The spell-log messages of the server: reading them, refusing what cannot be
// read, writing their lines and showing their misses and damage now, at the
// impact they belong to, or when their delay has passed. Counts are bounded by the
// bytes the message holds; effects without per-target data may name at most
// kMaxBareTargets targets.
#include "PlayerSpellLog.h"

#include <cstring>

#include "Base/CDataStore.h"
#include "ConsoleOutput.h"
#include "ConsoleVar.h"
#include "DBClient.h"
#include "GameUICombat.h"
#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "SErr.h"
#include "SStr.h"
#include "UnitCombatLog.h"
#include "UnitCombatLogInternal.h"

namespace {

// An effect naming 257 such targets is refused together with the rest of its message.
const uint32_t kMaxBareTargets = 256;
const uint32_t kMaxDeferredMisses = 256;
// Longer delays are cut to this, which also keeps due times near enough to the clock for the
// signed comparison in PlayerProcessDeferredSpellMisses.
const int32_t kMaxMissDelayMs = 60000;
// Spells that strike with the next swing.
const int32_t kAttrNextSwing = 0x404;
const uint32_t kHitFlagCritical = 0x2;
// When the message's debug byte is set, each of the two debug flags announces one more pair of
// floats at its end.
const uint32_t kHitFlagDebugFirst = 0x1;
const uint32_t kHitFlagDebugSecond = 0x4;
// UNIT_COMBAT's hit kinds as GameUIFireUnitCombatWound takes them.
const uint32_t kWoundCritical = 0x8;
const uint32_t kWoundAbsorb = 0x10000;
const uint32_t kWoundBlock = 0x40000;
// Floating miss-text kinds of spell damage that did not wound.
const uint32_t kMissTextBlock = 3;
const uint32_t kMissTextAbsorb = 9;

// A miss on its way to the screen. In the pending slot a target of 0 means that the slot is empty.
struct SPELLMISS {
  uint64_t target;
  uint64_t caster;
  uint32_t reason;
  // The MovementNow() time after which a deferred miss is shown; left 0 and not read for held and
  // immediate ones.
  uint32_t due;
};

// PlayerOnSpellNonMeleeDamageLog fills this by position, so the field order matters: caster and
// target have the same type, and swapping them would still compile.
struct SPELLDAMAGE {
  uint64_t caster;
  uint64_t target;
  int32_t damage;
  uint32_t school;
  int32_t absorbed;
  bool critical;
  int32_t blocked;
};

// One held miss and one held damage wait here for PlayerFlushPendingSpellLog. A second held entry
// makes the first show at once, so none is overwritten unseen.
SPELLMISS s_pendingMiss;
SPELLDAMAGE s_pendingDamage;
// In arrival order.
SPELLMISS s_deferred[kMaxDeferredMisses];
// Entries at or beyond this count are leftovers and are not read.
uint32_t s_deferredCount = 0;

// Moves the read position to the end so that nothing of the refused message stays unread, and
// returns 1 just as a handled message does. Lines already written for its earlier targets remain.
int32_t Refuse(CDataStore* msg, NETMESSAGE msgId, const char* why) {
  ObjectClientLogProtocol("spell-log message %u: %s, dropped", uint32_t(msgId), why);
  msg->m_read = msg->m_size;
  return 1;
}

CGObject_C* ObjectOf(uint64_t guid) { return guid ? ClntObjMgrFindObject(guid) : nullptr; }

// The type test has to come before the cast, because a GUID may name an object that is no unit;
// that gives null, as an unknown GUID does.
CGUnit_C* UnitOf(uint64_t guid) {
  CGObject_C* object = ObjectOf(guid);
  return object && object->IsA(TYPEMASK_UNIT) ? static_cast<CGUnit_C*>(object) : nullptr;
}

// The lower index holds the low half: words 5 and 1 give 0x100000005.
uint64_t Word64(const CGObject_C& object, uint32_t word) {
  return uint64_t(object.m_obj[word]) | (uint64_t(object.m_obj[word + 1]) << 32);
}

// Either bit of the mask, 0x4 or 0x400, is enough. An unknown spell counts as not striking with
// the swing.
bool StrikesWithSwing(const SpellRec* rec) { return rec && (rec->m_col5 & kAttrNextSwing); }

// A miss on the active player becomes an interface event. On another unit it floats as text, and
// only when the caster is the player or a unit the player owns. A target that has left the object
// manager by now is skipped, which matters for misses shown late.
void ShowMiss(const SPELLMISS& miss) {
  CGUnit_C* target = UnitOf(miss.target);
  if (!target) return;
  if (miss.target == ClntObjMgrGetActivePlayer()) {
    GameUIFireUnitSpellMiss(miss.target, miss.reason);
    return;
  }
  int32_t isSelf = 0;
  if (PlayerIsSelfOrOwnedUnit(miss.caster, &isSelf)) target->ShowSpellMissText(isSelf != 0, miss.reason, false);
}

void ShowDamage(const SPELLDAMAGE& d) {
  if (d.target && d.target == ClntObjMgrGetActivePlayer()) {
    // The first match wins: damage 0 with 40 absorbed and 10 blocked reports an absorb, while
    // damage 120 with 30 absorbed reports a plain wound.
    uint32_t kind = d.critical   ? kWoundCritical
                    : d.damage   ? 0
                    : d.absorbed ? kWoundAbsorb
                    : d.blocked  ? kWoundBlock
                                 : 0;
    GameUIFireUnitCombatWound(d.target, d.damage, int32_t(d.school), kind);
    return;
  }
  int32_t isSelf = 0;
  CGUnit_C* target = d.target ? UnitOf(d.target) : nullptr;
  if (!target || !PlayerIsSelfOrOwnedUnit(d.caster, &isSelf)) return;
  bool own = isSelf != 0;
  // Zero damage is tested before the critical flag, so a fully absorbed critical shows the absorb
  // text and not a critical 0. With nothing absorbed or blocked either, no text appears.
  if (d.damage == 0) {
    if (d.absorbed)
      target->ShowMissText(own, kMissTextAbsorb, false);
    else if (d.blocked)
      target->ShowMissText(own, kMissTextBlock, false);
  } else if (d.critical) {
    target->ShowCriticalDamageText(own, d.damage, false);
  } else {
    target->ShowDamageText(own, d.damage, false);
  }
}

void Defer(const SPELLMISS& miss) {
  // A full table shows its oldest miss early rather than lose it.
  if (s_deferredCount == kMaxDeferredMisses) {
    SPELLMISS oldest = s_deferred[0];
    memmove(&s_deferred[0], &s_deferred[1], sizeof(s_deferred[0]) * (kMaxDeferredMisses - 1));
    --s_deferredCount;
    ShowMiss(oldest);
  }
  s_deferred[s_deferredCount++] = miss;
}

// Picks one of three ways to show a miss. Hold or a next-swing spell takes the pending slot and
// ignores the delay; otherwise a delay of 0 or less shows it now, and a positive one goes to the
// deferred table. A spell missing from the database shows nothing.
void QueueMiss(uint64_t target, uint64_t caster, uint32_t spell, uint32_t reason, int32_t delay, bool hold) {
  const SpellRec* rec = g_spellDB.GetRecord(int32_t(spell));
  if (!rec) return;
  SPELLMISS miss = {target, caster, reason, 0};
  if (hold || StrikesWithSwing(rec)) {
    if (s_pendingMiss.target) ShowMiss(s_pendingMiss);
    s_pendingMiss = miss;
  } else if (delay <= 0) {
    ShowMiss(miss);
  } else {
    // A delay of 1500 at time 10000 is due at 11500; a delay of 90000 is treated as 60000.
    miss.due = MovementNow() + uint32_t(delay < kMaxMissDelayMs ? delay : kMaxMissDelayMs);
    Defer(miss);
  }
}

// Unlike QueueMiss, this still shows the damage of a spell missing from the database, at once
// unless hold is set.
void QueueDamage(const SPELLDAMAGE& damage, uint32_t spell, bool hold) {
  if (hold || StrikesWithSwing(g_spellDB.GetRecord(int32_t(spell)))) {
    if (s_pendingDamage.target) ShowDamage(s_pendingDamage);
    s_pendingDamage = damage;
  } else {
    ShowDamage(damage);
  }
}

bool Owned(uint64_t guid) {
  int32_t isSelf = 0;
  return PlayerIsSelfOrOwnedUnit(guid, &isSelf);
}

// ---- SMSG_SPELLLOGEXECUTE's effects
enum EXECUTEDATA { EXECUTE_GUID, EXECUTE_HEAL, EXECUTE_ENERGIZE, EXECUTE_INTERRUPT, EXECUTE_CAST, EXECUTE_GO };

// The kind decides how many bytes ExecuteTarget takes per target: 8 for a GUID, 12 for a heal or
// an interrupt, 16 for an energize. Cast and go kinds take none. An effect sorted wrongly would
// shift the reading of everything after it.
EXECUTEDATA ExecuteData(uint32_t effect) {
  switch (effect) {
    case 1:
    case 18:
    case 38:
    case 63:
    case 91:
    case 108: return EXECUTE_GUID;
    case 10:
    case 67:
    case 75: return EXECUTE_HEAL;
    case 30: return EXECUTE_ENERGIZE;
    case 68: return EXECUTE_INTERRUPT;
    case 28:
    case 41:
    case 42:
    case 56:
    case 73:
    case 74:
    case 87:
    case 88:
    case 89:
    case 90:
    case 93:
    case 97: return EXECUTE_CAST;
    default: return EXECUTE_GO;
  }
}

// One target's data and reaction; false when the message ends inside it.
bool ExecuteTarget(CDataStore* msg, EXECUTEDATA data, uint64_t caster, uint32_t spell) {
  uint64_t target = 0;
  uint32_t value = 0, powerType = 0;
  msg->Get64(target);
  if (data == EXECUTE_HEAL || data == EXECUTE_INTERRUPT) msg->Get32(value);
  if (data == EXECUTE_ENERGIZE) msg->Get32(value).Get32(powerType);
  // Checked before anything is written or shown, so a cut target leaves no line made of partial
  // values.
  if (msg->IsOverread()) return false;
  switch (data) {
    case EXECUTE_GUID: CombatLogWriteSpellCastOn(caster, target, spell); break;
    case EXECUTE_HEAL:
      if (target && target == ClntObjMgrGetActivePlayer()) GameUIFireUnitCombatHeal(target, int32_t(value));
      CombatLogWriteHeal(caster, target, spell, int32_t(value));
      break;
    case EXECUTE_ENERGIZE: CombatLogWriteGenericPowerGain(target, int32_t(value), powerType); break;
    // Only interrupts arrive here, because PlayerOnSpellLogExecute handles the cast and go kinds
    // without calling this function.
    default: CombatLogWriteSpellInterrupt(caster, target, value); break;
  }
  return true;
}

const char* UnitNameOr(uint64_t guid, const char* fallback) {
  const CGUnit_C* unit = UnitOf(guid);
  const char* name = unit ? unit->GetUnitName() : nullptr;
  return name ? name : fallback;
}

}  // namespace

// Writes isSelf in every case, and sets it to 1 only for the player itself, so a true result with
// isSelf 0 means an owned unit.
bool PlayerIsSelfOrOwnedUnit(uint64_t guid, int32_t* isSelf) {
  *isSelf = 0;
  uint64_t player = ClntObjMgrGetActivePlayer();
  // Without this test GUID 0 would match an active player GUID of 0 and pass as the player.
  if (!guid) return false;
  if (guid == player) {
    *isSelf = 1;
    return true;
  }
  const CGUnit_C* unit = UnitOf(guid);
  if (!unit || !player) return false;
  // The charmer outranks the creator: a unit the player created but someone else has charmed is
  // not the player's. Only one step is followed, not the owner's owner.
  uint64_t owner = Word64(*unit, UNIT_FIELD_CHARMEDBY);
  if (!owner) owner = Word64(*unit, UNIT_FIELD_CREATEDBY);
  return owner == player;
}

void PlayerFlushPendingSpellLog() {
  SPELLMISS miss = s_pendingMiss;
  // The slot is emptied before the miss is shown, so the entry cannot be shown twice. The damage
  // below follows the same order.
  s_pendingMiss = SPELLMISS{};
  if (miss.target) ShowMiss(miss);
  SPELLDAMAGE damage = s_pendingDamage;
  s_pendingDamage = SPELLDAMAGE{};
  if (damage.target) ShowDamage(damage);
}

void PlayerProcessDeferredSpellMisses() {
  uint32_t now = MovementNow();
  for (uint32_t i = 0; i < s_deferredCount;) {
    // The signed difference survives the clock's wrap: due 0xFFFFFFFB and now 5 differ by 10, so
    // the miss is shown. One due exactly now waits for a later call.
    if (int32_t(now - s_deferred[i].due) <= 0) {
      ++i;
      continue;
    }
    SPELLMISS miss = s_deferred[i];
    // Closes the gap and keeps arrival order. The index stays put, since the next entry has moved
    // into its place.
    memmove(&s_deferred[i], &s_deferred[i + 1], sizeof(s_deferred[0]) * (s_deferredCount - i - 1));
    --s_deferredCount;
    ShowMiss(miss);
  }
}

void PlayerSpellLogClear() {
  s_pendingMiss = SPELLMISS{};
  s_pendingDamage = SPELLDAMAGE{};
  s_deferredCount = 0;
}

uint32_t PlayerDeferredSpellMissCount() { return s_deferredCount; }

// Matches exact values, not bits: a kind of 3 is "Unknown" even though 1 and 2 both have names.
const char* ProcKindName(uint32_t kind) {
  switch (kind) {
    case 1: return "DealPhysicalDamage";
    case 2: return "TakePhysicalDamage";
    case 4: return "Kill";
    case 8: return "Heartbeat";
    case 16: return "Dodge";
    case 32: return "Parry";
    case 64: return "Block";
    case 128: return "Swing";
    case 256: return "SpellCast";
    case 1024: return "SpellHit";
    case 2048: return "SpellHitSchool";
    default: return "Unknown";
  }
}

int32_t PlayerOnSpellLogMiss(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  uint32_t spell = 0, count = 0;
  uint64_t caster = 0;
  uint8_t hold = 0, debug = 0;
  msg->Get32(spell).Get64(caster).Get8(hold).Get8(debug).Get32(count);
  if (msg->IsOverread()) return Refuse(msg, msgId, "cut body");
  uint64_t player = ClntObjMgrGetActivePlayer();
  // Each target holds at least 13 bytes: the message's end bounds the loop.
  for (uint32_t i = 0; i < count; ++i) {
    uint64_t target = 0;
    uint8_t reason = 0;
    int32_t delay = 0;
    float rolls[2];
    msg->Get64(target).Get8(reason).Get32(delay);
    // The rolls are read only to step over them; skipping this would misalign the next target.
    if (debug) msg->GetFloat(rolls[0]).GetFloat(rolls[1]);
    if (msg->IsOverread()) return Refuse(msg, msgId, "cut target");
    CombatLogWriteSpellMiss(reason, spell, caster, target);
    // Every miss gets its log line, but only one with the player on exactly one side is shown. The
    // player missing itself, or two strangers, is only logged.
    if ((caster == player) != (target == player)) QueueMiss(target, caster, spell, reason, delay, hold != 0);
  }
  return 1;
}

int32_t PlayerOnSpellLogExecute(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  uint64_t caster = 0;
  uint32_t spell = 0, effects = 0;
  msg->Get64(caster).Get32(spell).Get32(effects);
  if (msg->IsOverread()) return Refuse(msg, msgId, "cut body");
  bool bareGoWritten = false;
  // Each effect holds at least 8 bytes: the message's end bounds the loop.
  for (uint32_t e = 0; e < effects; ++e) {
    uint32_t effect = 0, targets = 0;
    msg->Get32(effect).Get32(targets);
    if (msg->IsOverread()) return Refuse(msg, msgId, "cut effect");
    // However many effects name no target, they share a single go line per message; three of them
    // still write one.
    if (!targets) {
      if (!bareGoWritten) CombatLogWriteSpellGo(caster, 0, spell);
      bareGoWritten = true;
      continue;
    }
    EXECUTEDATA data = ExecuteData(effect);
    if (data == EXECUTE_CAST || data == EXECUTE_GO) {
      // Nothing is read per target: the count alone would drive the loop.
      if (targets > kMaxBareTargets) return Refuse(msg, msgId, "too many targets");
      for (uint32_t t = 0; t < targets; ++t) {
        if (data == EXECUTE_CAST)
          CombatLogWriteSpellCast(caster, spell);
        else
          CombatLogWriteSpellGo(caster, 0, spell);
      }
      continue;
    }
    for (uint32_t t = 0; t < targets; ++t)
      if (!ExecuteTarget(msg, data, caster, spell)) return Refuse(msg, msgId, "cut target");
  }
  return 1;
}

int32_t PlayerOnDebugAuraProc(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  uint64_t caster = 0, target = 0;
  uint32_t kind = 0, aura = 0;
  int32_t rolled = 0, needed = 0;
  uint8_t hit = 0;
  msg->Get64(caster).Get64(target).Get32(kind).Get32(aura).Get32(rolled).Get32(needed).Get8(hit);
  if (msg->IsOverread()) return Refuse(msg, msgId, "cut body");
  // The aura may be missing from the database; the line is then written with "Unknown" as its
  // name.
  const SpellRec* rec = g_spellDB.GetRecord(int32_t(aura));
  const char* auraName = rec ? CombatLogSpellName(rec) : nullptr;
  char line[512];
  SStrPrintf(line, sizeof(line), "%d: \"%s\" triggered \"%s\" proc on %s (aura \"%s\") %s rolled/needed: %d/%d",
             int32_t(MovementNow()), UnitNameOr(caster, "Unknown Caster"), ProcKindName(kind),
             UnitNameOr(target, "Unknown Target"), auraName ? auraName : "Unknown", hit ? "[HIT]" : "[MISS]", rolled,
             needed);
  ConsoleWrite(line, DEFAULT_COLOR);
  return 1;
}

int32_t PlayerOnSpellDamageShield(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  uint64_t owner = 0, damaged = 0;
  int32_t damage = 0;
  uint32_t school = 0;
  msg->Get64(owner).Get64(damaged).Get32(damage).Get32(school);
  if (msg->IsOverread()) return Refuse(msg, msgId, "cut body");
  CombatLogWriteDamageShield(owner, damaged, damage, school);
  int32_t isSelf = 0;
  CGUnit_C* unit = UnitOf(damaged);
  // Shown at once, without the hold or delay of other spell damage. The text floats over the
  // damaged unit when the shield's owner is the player or its unit; the event below covers damage
  // to the player itself.
  if (unit && PlayerIsSelfOrOwnedUnit(owner, &isSelf)) unit->ShowDamageText(isSelf != 0, damage, false);
  if (damaged && damaged == ClntObjMgrGetActivePlayer()) GameUIFireUnitCombatWound(damaged, damage, int32_t(school), 0);
  return 1;
}

int32_t PlayerOnSpellNonMeleeDamageLog(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  uint64_t target = 0, caster = 0;
  uint32_t spell = 0, hitFlags = 0;
  int32_t damage = 0, absorbed = 0, blocked = 0;
  uint8_t school = 0, periodic = 0, hold = 0, debug = 0;
  msg->Get64(target).Get64(caster).Get32(spell).Get32(damage).Get8(school).Get32(absorbed).Get8(periodic);
  msg->Get8(hold).Get32(blocked).Get32(hitFlags).Get8(debug);
  float rolls[2];
  // Both pairs go into the same array and are dropped. They are read so that the cut check below
  // covers the whole body: flags of 5 with debug set add 16 bytes.
  if (debug && (hitFlags & kHitFlagDebugFirst)) msg->GetFloat(rolls[0]).GetFloat(rolls[1]);
  if (debug && (hitFlags & kHitFlagDebugSecond)) msg->GetFloat(rolls[0]).GetFloat(rolls[1]);
  if (msg->IsOverread()) return Refuse(msg, msgId, "cut body");
  const CVar* var = CVar_Lookup("CombatLogPeriodicSpells");
  // With the variable at 0, periodic damage gets neither a log line nor text.
  if (!var || (periodic && var->m_intValue == 0)) return 1;
  CombatLogWriteSpellDamage(target, caster, spell, damage, school, absorbed, blocked, hitFlags);
  // Shown when just one side belongs to the player: its pet hitting an enemy qualifies, its pet
  // hitting the player does not. The message names the target first, the structure the caster.
  if (Owned(caster) != Owned(target))
    QueueDamage({caster, target, damage, school, absorbed, (hitFlags & kHitFlagCritical) != 0, blocked}, spell,
                hold != 0);
  uint64_t player = ClntObjMgrGetActivePlayer();
  // Damage the player does to itself fails the test above, as both sides are owned, so its wound
  // event is sent here, at once and with kind 0.
  if (caster && caster == player && target == player) GameUIFireUnitCombatWound(player, damage, school, 0);
  return 1;
}

int32_t PlayerOnSpellDispelLog(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  uint64_t target = 0;
  uint32_t count = 0;
  msg->Get64(target).Get32(count);
  if (msg->IsOverread()) return Refuse(msg, msgId, "cut body");
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t spell = 0;
    msg->Get32(spell);
    // Each spell id takes 4 bytes, so a count larger than the message holds ends here.
    if (msg->IsOverread()) return Refuse(msg, msgId, "cut spell id");
    CombatLogWriteAuraDispel(target, spell);
  }
  return 1;
}

int32_t PlayerOnSpellOrDamageImmune(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  uint64_t caster = 0, target = 0;
  uint32_t spell = 0;
  uint8_t flag = 0;
  msg->Get64(caster).Get64(target).Get32(spell).Get8(flag);
  if (msg->IsOverread()) return Refuse(msg, msgId, "cut body");
  CombatLogWriteSpellImmune(caster, target, spell, flag != 0);
  return 1;
}
