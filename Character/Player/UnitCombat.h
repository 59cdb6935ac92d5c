// Melee combat messages: who attacks whom, the swing of the attacker, the victim's
// reaction when the weapon lands (animations, sounds, blood, floating text,
// UNIT_COMBAT), environmental damage, the active player's swing requests and its
// half-second auto-attack check. Every swing is handed to the combat log.
//
// A swing is held on the attacker (the unit's pending hit) until its model reaches
// the hit moment, the next swing arrives or the unit code flushes it.
//
// Main thread only: the message dispatch and the model's animation events.
#pragma once

#include <cstdint>

#include "Net/NetClient.h"
#include "ObjectCombat.h"
#include "Quorrel/C3Vector.h"

class CDataStore;
class CGObject_C;
class CGUnit_C;

// ---- SMSG_ATTACKERSTATEUPDATE
// hitInfo bits.
#define HITINFO_MISS 0x1u
#define HITINFO_AFFECTS_VICTIM 0x2u
#define HITINFO_CRITICAL 0x8u
#define HITINFO_OFFHAND 0x200u
#define HITINFO_BLOOD_COLUMN2 0x400u
#define HITINFO_NO_ANIMATION 0x1000u
#define HITINFO_DEBUG_BLOCK 0x2000u
#define HITINFO_NO_LOG 0x4000u
#define HITINFO_ABSORB 0x10000u
#define HITINFO_NO_MISS_TEXT 0x20000u
#define HITINFO_GLANCING 0x80000u
#define HITINFO_CRUSHING 0x100000u

// Victim states; 9 or more is refused.
enum VICTIMSTATE : uint32_t {
  VICTIMSTATE_MISS = 0,
  VICTIMSTATE_WOUND = 1,
  VICTIMSTATE_DODGE = 2,
  VICTIMSTATE_PARRY = 3,
  VICTIMSTATE_INTERRUPT = 4,
  VICTIMSTATE_BLOCK = 5,
  VICTIMSTATE_EVADE = 6,
  VICTIMSTATE_IMMUNE = 7,
  VICTIMSTATE_DEFLECT = 8,
  NUM_VICTIMSTATES = 9,
};

// Reads the body of SMSG_ATTACKERSTATEUPDATE into a zeroed info (every school -1)
// and adjusts the victim state by the victim's equipment. False for a protocol
// error: a cut body, a GUID of 0, one GUID as attacker and victim, a state of 9 or
// more. Sub-damages past the fifth are read and dropped. The victim's object, looked
// up for the adjustment, goes to victimObject when one is given.
bool ReadAttackerStateUpdate(CDataStore* msg, AttackerStateInfo* info, CGObject_C** victimObject = nullptr);
// States 1, 4, 5 and 8 count as hits for the wound sound.
bool UnitCombatStateIsHit(uint32_t state);

// ---- Life cycle: the handlers of 321-328 and 506 and the combat-log parts,
// registered on each world entry and removed on leaving it.
void UnitCombatInitialize();
void UnitCombatShutdown();
// The one handler of 321-328 and 506.
int32_t UnitCombatOnMessage(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);

// ---- The unit's side
// SMSG_ATTACKSTART / SMSG_ATTACKSTOP on the attacker.
void UnitCombatOnAttackStart(CGUnit_C* unit, uint64_t victim);
void UnitCombatOnAttackStop(CGUnit_C* unit, uint64_t victim, uint32_t faceVictim);
// A swing of this attacker: its animation, held as the pending hit.
void UnitCombatOnAttackerStateUpdate(CGUnit_C* attacker, const AttackerStateInfo& info);
void UnitCombatPlayAttackAnim(CGUnit_C* attacker, const AttackerStateInfo& info);
// The victim's reaction at impact, and its sounds.
void UnitCombatApplyHit(CGUnit_C* victim, const AttackerStateInfo& info);
void UnitCombatPlayHitSounds(CGUnit_C* victim, const AttackerStateInfo& info);
// Applies a pending hit now (before the unit goes, or when the next swing comes).
void UnitCombatFlushPendingHit(CGUnit_C* unit);
// The unit code ends the unit's combat visuals (it leaves sight, its model is torn
// down, its cast visuals end): a swing still pending lands now.
void UnitCombatEndVisuals(uint64_t guid);
// A combat event of the unit's model (tag as a little-endian word, its digit, the
// event's position): the hit and defend moments, death, bow pull, swing sound.
void UnitCombatOnCombatAnimEvent(uint64_t guid, uint32_t tag, uint32_t number, const NQuorrel::C3Vector& position,
                                 int32_t argument);
// The unit died: its pending swing lands, the death line, animation and sound.
void UnitCombatStopMelee(uint64_t guid);
// The blood of a hit by attacker; the attacker is behind when it stands on the
// victim's back side.
void UnitCombatPlayBloodEffect(CGUnit_C* victim, const CGUnit_C* attacker, bool column2);
bool UnitCombatIsAttackerBehind(const CGUnit_C* victim, const CGUnit_C* attacker);
// The weapon-ready stance (force: even when unchanged) and the ranged one.
void UnitCombatUpdateReadyAnim(CGUnit_C* unit, bool force);
void UnitCombatStartRangedReadyAnim(CGUnit_C* unit, uint32_t hand);
void UnitCombatClearRangedReadyAnim(CGUnit_C* unit);
// Death: the log line, a pending kill's experience, the death animation and sound.
void UnitCombatPlayDeathAnim(CGUnit_C* unit);
void UnitCombatFlushKillExperience(CGUnit_C* unit);
// Environmental damage of a kind 0..5 on the unit.
void UnitCombatOnEnvironmentalDamage(CGUnit_C* unit, uint32_t type, int32_t damage);

// ---- Weapons (item class, subclass and inventory type of a hand's item)
struct UNITCOMBATWEAPON {
  uint32_t itemClass;
  uint32_t subClass;
  uint32_t inventoryType;
};
// The hand's weapon (hand 0 main, 1 off, 2 ranged) when it is of class 2 and the
// unit's weapons are usable (UNIT_FIELD_FLAGS lacks 0x40000000).
bool UnitCombatGetUsableWeapon(const CGUnit_C* unit, bool offHand, UNITCOMBATWEAPON* out);
// The item defending a parry (offHand false) or a block (true); false for none.
bool UnitCombatGetDefenseItem(const CGUnit_C* unit, bool offHand, UNITCOMBATWEAPON* out);
// Slot 6 / 7 become 9 when that hand has nothing to show; other slots pass.
uint32_t UnitCombatCheckWeaponHand(const CGUnit_C* unit, uint32_t slot);

// ---- Swing requests of the active player
// CMSG_ATTACKSWING for the victim when the record allows one; CMSG_ATTACKSTOP.
void UnitCombatSendAttackSwing(CGUnit_C* unit, uint64_t victim);
void UnitCombatSendAttackStop(CGUnit_C* unit);
// The half-second check: swing at the current target or stop.
void UnitCombatUpdateAutoAttack(CGUnit_C* unit);
void UnitCombatStartAutoAttack(CGUnit_C* unit, CGUnit_C* target);
