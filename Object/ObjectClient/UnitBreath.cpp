// The kind of breath puff a unit's model shows at its "$BTH" event: a drunk
// player's, a diver's bubbles, the cold air of the world's breath areas, or none.
#include "AreaList.h"
#include "DBClient.h"
#include "Map.h"
#include "ObjectClasses.h"
#include "ObjectPresentation.h"

namespace {

const uint32_t kPlayerBytes3 = 164u + 8u;  // byte 1: drunkenness 0..100
const int32_t kNoBreath = -1, kUnderWater = 2, kBreathArea = 3, kDrunk = 7;

}  // namespace

int32_t CGUnit_C::GetBreathEffectKind() const {
  // Model data flag 0x2: the creature has no breath.
  if (!m_modelData || (m_modelData->m_col1 & 0x2)) return kNoBreath;
  if (IsA(TYPEMASK_PLAYER)) {
    uint32_t drunk = (m_obj[kPlayerBytes3] >> 8) & 0xFF;
    if (drunk > 100) drunk = 100;
    if (drunk * 0.01f >= 0.5f) return kDrunk;
  }
  NQuorrel::C3Vector position = GetPosition();
  int32_t liquidType = 0;
  float level = 0.0f;
  if (ObjectEntityLiquid(m_worldEntity, &liquidType, &level) && level - position.z > m_modelHeight * GetScale() + 5.0f)
    return kUnderWater;
  if (AreaListShowsBreath(static_cast<CMapEntity*>(m_worldEntity), CMap::s_mapId, &position)) return kBreathArea;
  return kNoBreath;
}
