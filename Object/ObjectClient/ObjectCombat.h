// The combat record every unit carries (whom it attacks) and the seats of a chair.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"

struct CMovementInit;

struct COMBATRECORD {
  uint64_t victim = 0;
  uint32_t pending = 0;   // CMSG_ATTACKSWING sent, the server has not answered yet
  uint32_t stopSent = 0;  // CMSG_ATTACKSTOP sent: a new swing may go out to the same victim
};

// One swing as SMSG_ATTACKERSTATEUPDATE reports it; the attacker keeps a copy until
// its weapon lands. School -1 marks an empty sub-damage entry.
#define ATTACKER_SUBDAMAGES 5u
struct ATTACKERSUBDAMAGE {
  int32_t school;
  float damage;
  int32_t amount;  // carried, not interpreted
  int32_t absorbed;
};
struct AttackerStateInfo {
  uint64_t attacker;
  uint64_t victim;
  uint32_t hitInfo;
  int32_t totalDamage;
  ATTACKERSUBDAMAGE subDamage[ATTACKER_SUBDAMAGES];
  uint32_t newVictimState;  // 0..8
  uint32_t notInterpreted;
  uint32_t specialValue;
  uint32_t specialSpell;
  int32_t blocked;
};
// Zeroed, every school empty.
void AttackerStateInfoClear(AttackerStateInfo& info);

#define MAX_CHAIR_SLOTS 5u

// Fatal for GUID 0 (clearing is done by writing the record).
void CombatSetVictim(COMBATRECORD& record, uint64_t guid);
void CombatRequestVictim(COMBATRECORD& record, uint64_t guid);
void CombatSetVictimFromCreate(COMBATRECORD& record, const CMovementInit& init);
uint64_t CombatGetVictim(const COMBATRECORD& record);
// Seat i of slots at the chair's transform applied to (0, (1 - slots) / 2 + i, 0).
// Fatal for a null out, 0 slots or more than MAX_CHAIR_SLOTS.
void ChairGetSeatPositions(const NQuorrel::C44Matrix& transform, uint32_t slots, NQuorrel::C3Vector* out);
