// A unit's blood: its UnitBlood record for the violence level, and the splats
// combat hits leave beside it for half a second.
#include <cmath>

#include "DBClient.h"
#include "Movement.h"
#include "ObjectClasses.h"
#include "Quorrel/CRandom.h"
#include "ViolenceLevel.h"

namespace {

const uint32_t kSplatMs = 500;
// Hits arrive at the server's rate: a unit keeps at most this many splats.
const uint32_t kMaxSplats = 32;

NQuorrel::CRandom s_random;

// Up to a sixth of a yard either way.
float Jitter() {
  float r;
  NQuorrel::CRandom::FillUniformSigned(&r, 1, s_random);
  return r / 6.0f;
}

}  // namespace

const UnitBloodRec* CGUnit_C::GetBloodRecord() const {
  if (!m_bloodRec) return nullptr;
  int32_t level = ViolenceLevelGet();
  if (level < 0 || level > 2) return nullptr;
  return g_unitBloodDB.GetRecord(m_bloodRec->m_col1[level]);
}

void CGUnit_C::SpawnBloodSplat(uint32_t side) {
  uint32_t now = MovementNow();
  ExpireBloodSplats(now);
  if (m_bloodSplats.Count() >= kMaxSplats) return;
  // Two thirds of a yard to the unit's side, turned with the facing it shows.
  float sideways = side == 1 ? -0.6666667f : 0.6666667f;
  float facing = GetRenderFacing();
  NQuorrel::C3Vector position = GetPosition();
  position.x += Jitter() - sideways * std::sin(facing);
  position.y += Jitter() + sideways * std::cos(facing);
  BLOODSPLATNODE* node = m_bloodSplats.New();
  node->expiry = now + kSplatMs;
  node->position = position;
}

void CGUnit_C::ExpireBloodSplats(uint32_t now) {
  uint32_t kept = 0;
  for (uint32_t i = 0; i < m_bloodSplats.Count(); ++i)
    if (int32_t(m_bloodSplats[i].expiry - now) > 0) m_bloodSplats[kept++] = m_bloodSplats[i];
  m_bloodSplats.SetCount(kept);
}
