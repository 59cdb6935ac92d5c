// The combat record every unit carries (whom it attacks) and the seats of a chair.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"

struct CMovementInit;

struct COMBATRECORD {
  uint64_t victim = 0;
  uint32_t pending = 0;
};

#define MAX_CHAIR_SLOTS 5u

// Fatal for GUID 0 (clearing is done by writing the record).
void CombatSetVictim(COMBATRECORD& record, uint64_t guid);
void CombatRequestVictim(COMBATRECORD& record, uint64_t guid);
void CombatSetVictimFromCreate(COMBATRECORD& record, const CMovementInit& init);
uint64_t CombatGetVictim(const COMBATRECORD& record);
// Seat i of slots at the chair's transform applied to (0, (1 - slots) / 2 + i, 0).
// Fatal for a null out, 0 slots or more than MAX_CHAIR_SLOTS.
void ChairGetSeatPositions(const NQuorrel::C44Matrix& transform, uint32_t slots, NQuorrel::C3Vector* out);
