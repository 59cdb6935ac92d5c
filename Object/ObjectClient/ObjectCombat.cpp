/*
 * Edits a unit's combat record by plain writes and places a chair's seats in a row centred on its
 * origin.
 */
#include "ObjectCombat.h"

#include "MovementTypes.h"
#include "SErr.h"

using NQuorrel::C3Vector;

void AttackerStateInfoClear(AttackerStateInfo& info) {
  info = AttackerStateInfo();
  // Zeroing alone would leave school 0, which does not read as empty.
  for (ATTACKERSUBDAMAGE& sub : info.subDamage) sub.school = -1;
}

void CombatSetVictim(COMBATRECORD& record, uint64_t guid) {
  BRASK_VALIDATE(guid, "victim");
  record.victim = guid;
}

void CombatRequestVictim(COMBATRECORD& record, uint64_t guid) {
  record.victim = guid;
  record.pending = 1;
}

void CombatSetVictimFromCreate(COMBATRECORD& record, const CMovementInit& init) { record.victim = init.victim; }

uint64_t CombatGetVictim(const COMBATRECORD& record) { return record.victim; }

void ChairGetSeatPositions(const NQuorrel::C44Matrix& transform, uint32_t slots, C3Vector* out) {
  BRASK_VALIDATE(out, "out");
  BRASK_VALIDATE(slots, "slots");
  BRASK_VALIDATE(slots <= MAX_CHAIR_SLOTS, "slots <= MAX_CHAIR_SLOTS");
  for (uint32_t i = 0; i < slots; ++i) {
    // Seats lie one unit apart: three slots give y = -1, 0, 1 and two give -0.5, 0.5.
    C3Vector local(0.0f, (1.0f - float(slots)) * 0.5f + float(i), 0.0f);
    out[i] = local * transform;
  }
}
