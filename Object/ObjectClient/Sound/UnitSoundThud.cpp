// Death thuds: per monster size class and TerrainTypeSounds id, the dry sound and
// the sound in water, from DeathThudLookups; played where a unit falls dead.
#include "BTPLArray.h"
#include "DBClient.h"
#include "ObjectClasses.h"
#include "Sound/SoundInterface.h"
#include "UnitClientHooks.h"
#include "UnitSound.h"
#include "UnitSoundInternal.h"

namespace {

// Zero in either member means no sound: the player skips id 0, so an entry with no lookup row
// stays silent.
struct DEATTHUDSOUNDINFO {
  int32_t dry = 0;
  int32_t water = 0;
};

const uint32_t kSizeClasses = 5;
const float kDeepLiquid = 2.0f;

// One per size class; the loader bounds the largest TerrainTypeSounds id.
TSFixedArray<DEATTHUDSOUNDINFO> s_thuds[kSizeClasses];

}  // namespace

// Empties and resizes the table of each size class to the largest id plus one, so that ids index
// directly: a largest id of 7 gives 8 entries. A negative largest id gives empty tables.
void UnitSoundBuildDeathThuds() {
  int32_t maxId = g_terrainTypeSoundsDB.GetMaxID();
  uint32_t entries = maxId < 0 ? 0 : uint32_t(maxId) + 1;
  for (auto& table : s_thuds) {
    table.Clear();
    table.SetCount(entries);
  }
  // Rows are walked from last to first, so when two rows name the same size and terrain, the one
  // with the lower index is written last and wins.
  for (int32_t r = g_deathThudLookupsDB.GetNumRecords(); r-- > 0;) {
    const DeathThudLookupsRec* rec = g_deathThudLookupsDB.GetRecordByIndex(r);
    uint32_t size = uint32_t(rec->m_col1), terrain = uint32_t(rec->m_col2);
    // A negative column turns into a huge unsigned number, so one comparison per index rejects
    // both ends of the range.
    if (size >= kSizeClasses || terrain >= entries) continue;
    s_thuds[size][terrain].dry = rec->m_col3;
    s_thuds[size][terrain].water = rec->m_col4;
  }
}

void UnitSoundFreeDeathThuds() {
  for (auto& table : s_thuds) table.Clear();
}

void UnitSoundPlayDeathThud(CGUnit_C* unit) {
  NQuorrel::C3Vector position = unit->GetPosition();
  const UNITCLIENTHOOKS& hooks = UnitClientHooks();
  int32_t liquidType;
  float level = 0.0f;
  // The && order matters: level counts only once the query has answered true.
  bool inLiquid = unit->m_worldEntity && hooks.worldGetEntityLiquid &&
                  hooks.worldGetEntityLiquid(unit->m_worldEntity, &liquidType, &level) && level > position.z;
  // With the body at z 10, a surface at 12.5 plays nothing, while one at 11 plays the water sound.
  if (inLiquid && level - position.z > kDeepLiquid) return;
  int32_t size = UnitSoundGetMonsterSizeClass(unit);
  if (size < 0) return;
  const TSFixedArray<DEATTHUDSOUNDINFO>& table = s_thuds[size];
  uint32_t terrainType = uint32_t(unit->m_groundTerrainType);
  const TerrainTypeRec* terrain =
      terrainType < table.Count() ? g_terrainTypeDB.GetRecord(int32_t(terrainType)) : nullptr;
  // The table is indexed by the terrain row's m_col4, not by the unit's ground terrain type.
  if (!terrain || uint32_t(terrain->m_col4) >= table.Count()) return;
  const DEATTHUDSOUNDINFO& thud = table[uint32_t(terrain->m_col4)];
  int32_t id = inLiquid ? thud.water : thud.dry;
  if (id) SoundInterfacePlay3DSound(id, position, -1, 1.0f);
}
