// The unit's melee state: the swing whose weapon has not landed yet and the impact
// sound a model event chose for it.
#include "ObjectClasses.h"

void CGUnit_C::SetPendingHit(const AttackerStateInfo& info) {
  m_pendingHit = info;
  m_unitFlags |= UNITFLAG_COMBAT_RECORD;
}

const AttackerStateInfo* CGUnit_C::TakePendingHit() {
  if (!HasPendingHit()) return nullptr;
  m_unitFlags &= ~UNITFLAG_COMBAT_RECORD;
  return &m_pendingHit;
}

void CGUnit_C::SetPendingImpactSound(int32_t sound, const NQuorrel::C3Vector& position) {
  m_pendingImpactSound = sound;
  m_pendingImpactPosition = position;
}
