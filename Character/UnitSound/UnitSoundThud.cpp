// Death thuds: per monster size class and TerrainTypeSounds id, the dry sound and
// the sound in water, from DeathThudLookups; played where a unit falls dead.
#include <unordered_map>

#include "DBClient.h"
#include "ObjectClasses.h"
#include "ObjectPresentation.h"
#include "Sound/SoundInterface.h"
#include "UnitSound.h"
#include "UnitSoundInternal.h"

namespace {

struct DEATTHUDSOUNDINFO {
  int32_t dry = 0;
  int32_t water = 0;
};

const uint32_t kSizeClasses = 5;
const float kDeepLiquid = 2.0f;

// One per size class, by TerrainTypeSounds id: only the ids a lookup names, so a
// few rows at high ids stay small. Ids above the table's largest have no thud.
std::unordered_map<uint32_t, DEATTHUDSOUNDINFO> s_thuds[kSizeClasses];
uint32_t s_terrainSoundIds = 0;

}  // namespace

void UnitSoundBuildDeathThuds() {
  int32_t maxId = g_terrainTypeSoundsDB.GetMaxID();
  s_terrainSoundIds = maxId < 0 ? 0 : uint32_t(maxId) + 1;
  for (auto& table : s_thuds) table.clear();
  for (int32_t r = g_deathThudLookupsDB.GetNumRecords(); r-- > 0;) {
    const DeathThudLookupsRec* rec = g_deathThudLookupsDB.GetRecordByIndex(r);
    uint32_t size = uint32_t(rec->m_col1), terrain = uint32_t(rec->m_col2);
    if (size >= kSizeClasses || terrain >= s_terrainSoundIds) continue;
    s_thuds[size][terrain].dry = rec->m_col3;
    s_thuds[size][terrain].water = rec->m_col4;
  }
}

void UnitSoundFreeDeathThuds() {
  for (auto& table : s_thuds) table.clear();
  s_terrainSoundIds = 0;
}

void UnitSoundPlayDeathThud(CGUnit_C* unit) {
  NQuorrel::C3Vector position = unit->GetPosition();
  int32_t liquidType;
  float level = 0.0f;
  bool inLiquid = ObjectEntityLiquid(unit->m_worldEntity, &liquidType, &level) && level > position.z;
  if (inLiquid && level - position.z > kDeepLiquid) return;
  int32_t size = UnitSoundGetMonsterSizeClass(unit);
  if (size < 0) return;
  const auto& table = s_thuds[size];
  uint32_t terrainType = uint32_t(unit->m_groundTerrainType);
  const TerrainTypeRec* terrain =
      terrainType < s_terrainSoundIds ? g_terrainTypeDB.GetRecord(int32_t(terrainType)) : nullptr;
  if (!terrain) return;
  auto thud = table.find(uint32_t(terrain->m_col4));
  if (thud == table.end()) return;
  int32_t id = inLiquid ? thud->second.water : thud->second.dry;
  if (id) SoundInterfacePlay3DSound(id, position, -1, 1.0f);
}
