// The melee messages of the server: reading them, refusing what cannot be acted
// on, and handing each to the unit it names.
#include "UnitCombat.h"
#include "UnitCombatInternal.h"

#include "Base/CDataStore.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "PlayerFields.h"
#include "PlayerMelee.h"
#include "SErr.h"
#include "UnitCombatLog.h"
#include "UnitCombatLogMessages.h"

namespace {

// Registration and removal both walk this list. An id added here also needs a case in
// UnitCombatOnMessage, whose default branch treats it as an error.
const NETMESSAGE s_messages[] = {SMSG_ATTACKSTART,
                                 SMSG_ATTACKSTOP,
                                 SMSG_ATTACKERSTATEUPDATE,
                                 SMSG_ATTACKSWING_NOTINRANGE,
                                 SMSG_ATTACKSWING_BADFACING,
                                 SMSG_ATTACKSWING_NOTSTANDING,
                                 SMSG_ATTACKSWING_DEADTARGET,
                                 SMSG_ATTACKSWING_CANT_ATTACK,
                                 SMSG_ENVIRONMENTALDAMAGELOG};

const uint32_t kEnvironmentalTypes = 6;

// A refused message: one line, and the rest of it is not read.
int32_t Refuse(CDataStore* msg, NETMESSAGE msgId, const char* why) {
  ObjectClientLogProtocol("melee message %u: %s, dropped", uint32_t(msgId), why);
  msg->m_read = msg->m_size;
  return 1;
}

// The debug roll block: 32-bit, 8 floats, 5 x 2 floats, a float, 32-bit; unused.
void SkipDebugBlock(CDataStore* msg) {
  uint32_t word;
  float value;
  msg->Get32(word);
  // 19 floats, so the block is 4 + 76 + 4 = 84 bytes. The values land in scratch variables; only
  // the read position matters.
  for (uint32_t i = 0; i < 8 + 10 + 1; ++i) msg->GetFloat(value);
  msg->Get32(word);
}

// Corrects the server's state by what the victim is seen to hold. A parry without a usable
// main-hand weapon becomes a deflection. The second test runs afterwards and overrides the first:
// damage 0 with 4 blocked becomes a block or a deflection whatever state was sent, while damage 3
// with 4 blocked keeps its state. Without a victim object the state stays as sent.
void AdjustVictimState(const CGUnit_C* victim, AttackerStateInfo* info) {
  if (!victim) return;
  UNITCOMBATWEAPON weapon;
  if (info->newVictimState == VICTIMSTATE_PARRY &&
      (!victim->GetWeaponDisplayId(0) || !UnitCombatGetUsableWeapon(victim, false, &weapon)))
    info->newVictimState = VICTIMSTATE_DEFLECT;
  if (info->totalDamage == 0 && info->blocked != 0)
    info->newVictimState =
        UnitCombatCheckWeaponHand(victim, 7) != 9 ? uint32_t(VICTIMSTATE_BLOCK) : uint32_t(VICTIMSTATE_DEFLECT);
}

int32_t OnAttackStart(NETMESSAGE msgId, CDataStore* msg) {
  uint64_t attacker = 0, victim = 0;
  msg->Get64(attacker).Get64(victim);
  if (msg->IsOverread()) return Refuse(msg, msgId, "cut body");
  if (!victim) return Refuse(msg, msgId, "victim 0");
  if (CGUnit_C* unit = UnitCombatUnitPtr(attacker)) {
    // The server has answered, so the attacker's pending mark is dropped before the unit code
    // runs. OnAttackerStateUpdate does the same.
    unit->m_combat.pending = 0;
    UnitCombatOnAttackStart(unit, victim);
  }
  return 1;
}

int32_t OnAttackStop(NETMESSAGE msgId, CDataStore* msg) {
  uint64_t attacker = 0, victim = 0;
  uint32_t faceVictim = 0;
  msg->Get64(attacker).Get64(victim).Get32(faceVictim);
  if (msg->IsOverread()) return Refuse(msg, msgId, "cut body");
  // A victim of 0 is passed on here, while OnAttackStart refuses it.
  if (CGUnit_C* unit = UnitCombatUnitPtr(attacker)) UnitCombatOnAttackStop(unit, victim, faceVictim);
  return 1;
}

// The server's refusals of the active player's swing.
int32_t OnSwingFailure(NETMESSAGE msgId, CDataStore* msg) {
  uint64_t attacker = 0, victim = 0;
  msg->Get64(attacker).Get64(victim);
  if (msg->IsOverread()) return Refuse(msg, msgId, "cut body");
  // Refusals for other units are ignored without a log line. The test for 0 matters when there is
  // no active player: a GUID of 0 could otherwise match.
  if (!attacker || attacker != ClntObjMgrGetActivePlayer()) return 1;
  CGUnit_C* player = UnitCombatUnitPtr(attacker);
  // The type check is what allows the casts to CGPlayer_C below.
  if (!player || !player->IsA(TYPEMASK_PLAYER)) return Refuse(msg, msgId, "no active player object");
  switch (msgId) {
    case SMSG_ATTACKSWING_NOTINRANGE: PlayerOnAttackNotInRange(player); break;
    case SMSG_ATTACKSWING_BADFACING: PlayerOnAttackBadFacing(player); break;
    case SMSG_ATTACKSWING_NOTSTANDING: PlayerOnSwingNotStanding(static_cast<CGPlayer_C*>(player)); break;
    // Takes the dead-target and cannot-attack refusals; UnitCombatOnMessage sends no other ids
    // here.
    default: PlayerOnSwingCannotAttack(static_cast<CGPlayer_C*>(player)); break;
  }
  return 1;
}

int32_t OnAttackerStateUpdate(NETMESSAGE msgId, CDataStore* msg) {
  AttackerStateInfo info;
  CGObject_C* victimObject = nullptr;
  if (!ReadAttackerStateUpdate(msg, &info, &victimObject)) return Refuse(msg, msgId, "bad swing");
  // Each side is looked up once, for the swing and its log line: every look-up is a
  // pair of clock reads, and nothing in between removes an object.
  CGObject_C* attackerObject = ClntObjMgrObjectPtr(info.attacker, __FILE__, __LINE__);
  // With an attacking unit, the swing goes to it and may be held until its hit moment. Without one
  // there is no animation to wait for, so the victim takes the hit now. If neither is a unit, only
  // the combat log hears of the swing.
  if (CGUnit_C* attacker = UnitCombatAsUnit(attackerObject)) {
    attacker->m_combat.pending = 0;
    UnitCombatOnAttackerStateUpdate(attacker, info);
  } else if (CGUnit_C* victim = UnitCombatAsUnit(victimObject)) {
    UnitCombatApplyHit(victim, info);
  }
  CombatLogOnAttackerStateUpdate(info, attackerObject, victimObject);
  return 1;
}

int32_t OnEnvironmentalDamage(NETMESSAGE msgId, CDataStore* msg) {
  uint64_t victim = 0;
  uint8_t type = 0;
  int32_t damage = 0;
  msg->Get64(victim).Get8(type).Get32(damage);
  // Checked before the type: in a body too short for its type the value could still be 0, which is
  // a valid type.
  if (msg->IsOverread()) return Refuse(msg, msgId, "cut body");
  if (type >= kEnvironmentalTypes) return Refuse(msg, msgId, "unknown damage type");
  if (CGUnit_C* unit = UnitCombatUnitPtr(victim)) UnitCombatOnEnvironmentalDamage(unit, type, damage);
  return 1;
}

}  // namespace

bool ReadAttackerStateUpdate(CDataStore* msg, AttackerStateInfo* info, CGObject_C** victimObject) {
  // Parts the message does not carry keep their cleared values, with school -1, so a reused info
  // shows nothing of an earlier swing.
  AttackerStateInfoClear(*info);
  uint8_t count = 0;
  msg->Get32(info->hitInfo).Get64(info->attacker).Get64(info->victim).Get32(info->totalDamage).Get8(count);
  // The count is a byte, up to 255, and comes from the message. Stopping at the first overread
  // keeps a cut body from running through all of them.
  for (uint32_t i = 0; i < count && !msg->IsOverread(); ++i) {
    // Room for five: the surplus is read and dropped.
    ATTACKERSUBDAMAGE surplus;
    // Parts from the sixth on go to a scratch record. They still have to be read, since the victim
    // state and the rest follow them.
    ATTACKERSUBDAMAGE& part = i < ATTACKER_SUBDAMAGES ? info->subDamage[i] : surplus;
    msg->Get32(part.school).GetFloat(part.damage).Get32(part.amount).Get32(part.absorbed);
  }
  msg->Get32(info->newVictimState).Get32(info->notInterpreted).Get32(info->specialValue).Get32(info->specialSpell);
  msg->Get32(info->blocked);
  if (info->hitInfo & HITINFO_DEBUG_BLOCK) SkipDebugBlock(msg);
  // One check after all the reads covers a cut anywhere, including inside the debug block. On
  // false, info may be partly filled and victimObject has not been written.
  if (msg->IsOverread() || !info->attacker || !info->victim || info->attacker == info->victim ||
      info->newVictimState >= NUM_VICTIMSTATES)
    return false;
  CGObject_C* victim = ClntObjMgrObjectPtr(info->victim, __FILE__, __LINE__);
  // Hands the object back so the caller need not look it up again; callers that only want the
  // values leave the argument out.
  if (victimObject) *victimObject = victim;
  AdjustVictimState(UnitCombatAsUnit(victim), info);
  return true;
}

// Works on the state after AdjustVictimState, so a parry turned into a deflection counts as a hit,
// while a parry left as sent does not.
bool UnitCombatStateIsHit(uint32_t state) {
  return state == VICTIMSTATE_WOUND || state == VICTIMSTATE_INTERRUPT || state == VICTIMSTATE_BLOCK ||
         state == VICTIMSTATE_DEFLECT;
}

int32_t UnitCombatOnMessage(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  switch (msgId) {
    case SMSG_ATTACKSTART: return OnAttackStart(msgId, msg);
    case SMSG_ATTACKSTOP: return OnAttackStop(msgId, msg);
    case SMSG_ATTACKSWING_NOTINRANGE:
    case SMSG_ATTACKSWING_BADFACING:
    case SMSG_ATTACKSWING_NOTSTANDING:
    case SMSG_ATTACKSWING_DEADTARGET:
    case SMSG_ATTACKSWING_CANT_ATTACK: return OnSwingFailure(msgId, msg);
    case SMSG_ATTACKERSTATEUPDATE: return OnAttackerStateUpdate(msgId, msg);
    case SMSG_ENVIRONMENTALDAMAGELOG: return OnEnvironmentalDamage(msgId, msg);
    // Refused and handled messages both return 1; only an id with no case here gives 0.
    default: BRASK_VALIDATE(false, "Error, unrecognized message ID!"); return 0;
  }
}

void UnitCombatInitialize() {
  // Without a connection only the melee handlers are left out; the combat log is set up either
  // way.
  if (NetClient* connection = ClntObjMgrGetConnection())
    for (NETMESSAGE message : s_messages) NetClientSetMessageHandler(connection, message, UnitCombatOnMessage, nullptr);
  CombatLogRegisterMessages();
  CombatLogInitialize();
}

void UnitCombatShutdown() {
  // Mirrors UnitCombatInitialize: the handlers go first, then the combat log's messages, then the
  // log itself.
  if (NetClient* connection = ClntObjMgrGetConnection())
    for (NETMESSAGE message : s_messages) NetClientClearMessageHandler(connection, message);
  CombatLogUnregisterMessages();
  CombatLogShutdown();
}
