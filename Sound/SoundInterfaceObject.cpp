// Object sounds: the impact, swing, sheath and footstep tables and the plays that
// read them.
#include "Sound/SoundInterfaceObject.h"

#include "BTPLArray.h"
#include "BTPLHash.h"
#include "CGItem_C.h"
#include "ConsoleOutput.h"
#include "ConsoleVar.h"
#include "DBClient.h"
#include "ObjectMgrClient.h"
#include "Os/W32/OsSound.h"
#include "SErr.h"
#include "Sound/SoundDefinitions.h"
#include "Sound/SoundInterface.h"

namespace {

// Turns physical item, weapon and footstep events into sound ids and hands them to the play
// functions. The builders fill the file's static tables from client database rows, and the play
// functions only read them, so the builders have to run first. A weapon event goes from its info
// bytes through WeaponEntry to an impact row, a step from its terrain to a cached row, and other
// sounds come straight from a record. An id of 0 means silence in these paths.
const int32_t kImpactCategory = 10;
const int32_t kSwingCategory = 6;
const int32_t kFootstepCategory = 9;
// The special sounds, by their index in SoundInterfaceGetSpecialSoundId.
const int32_t kSpecialAbsorb = 0, kSpecialShieldWood = 1, kSpecialWrappedPickup = 2, kSpecialWrappedDrop = 3;
// A weapon info byte names the class and the material: slots past a byte are never read.
const uint32_t kInfoByteValues = 256;
// The terrain sound ids of a footstep are bits of a 32-bit mask elsewhere.
const uint32_t kMaxTerrains = 31;
// Squared distances, compared without a square root: 400 is 20 squared and 2500 is 50 squared.
const float kFootstepRange2 = 400.0f, kLoudFootstepRange2 = 2500.0f;
const float kRaise = 2.0f;

// One weapon subclass: per impact slot and parry sound type, the normal and the
// critical sound.
struct IMPACTSOUNDARRAY {
  // Indexed by slot, then by the 0 or 1 of MaterialIndex, then by critical.
  int32_t ids[NUM_IMPACTSLOTS][NUM_WEAPONMATERIALS][2];
};

// Keyed by item class. Both arrays get the same count when the entry is made, so a bound check on
// one covers the other.
struct SHEATHSOUNDHASH : TSHashObject<SHEATHSOUNDHASH, HASHKEY_NONE> {
  TSGrowableArray<int32_t> sheath;    // per Material id
  TSGrowableArray<int32_t> unsheath;  // per Material id
};

// Keyed by footstep id. Both arrays are sized to the terrain sound count of the build that made
// the entry.
struct FOOTSTEPSNDCACHE : TSHashObject<FOOTSTEPSNDCACHE, HASHKEY_NONE> {
  TSGrowableArray<int32_t> dry;     // per terrain sound id
  TSGrowableArray<int32_t> splash;  // per terrain sound id
};

TSFixedArray<IMPACTSOUNDARRAY> s_impactSounds;
// First index is the swing size, second is 0 for normal and 1 for critical.
int32_t s_swingSounds[NUM_SWINGSIZES][2];
TSHashTable<SHEATHSOUNDHASH, HASHKEY_NONE> s_sheathSounds;
TSHashTable<FOOTSTEPSNDCACHE, HASHKEY_NONE> s_footstepSounds;

bool EffectsOn() {
  CVar* effects = CVar_Lookup("MasterSoundEffects");
  return effects && effects->m_intValue != 0;
}

// Reduces a Material id to bit 0 of its row's m_col1, so the result is 0 or 1 and fits the
// NUM_WEAPONMATERIALS dimension. An id without a row counts as 0.
uint32_t MaterialIndex(uint32_t material) {
  const MaterialRec* row = g_materialDB.GetRecord(int32_t(material));
  return row ? uint32_t(row->m_col1) & 0x1 : 0;
}

NQuorrel::C3Vector Raised(const NQuorrel::C3Vector& position) {
  return NQuorrel::C3Vector(position.x, position.y, position.z + kRaise);
}

void PlaySpecial(int32_t which, const NQuorrel::C3Vector& position) {
  int32_t id = SoundInterfaceGetSpecialSoundId(which);
  if (id) SoundInterfacePlay3DSound(id, Raised(position), -1, 1.0f);
}

// A weapon's impact-table entry; null for values the table does not cover (unit
// data from the server may name any class or subclass).
const IMPACTSOUNDARRAY* WeaponEntry(const uint8_t* info, uint32_t* material) {
  // Null info passes this test, because it stands for the bare hand and still gets a type below.
  // On this early return the material is left unwritten, so callers must look at the entry before
  // they use it.
  if (!s_impactSounds.Count() || (info && info[0] != ITEM_WEAPON)) return nullptr;
  uint32_t type;
  SoundInterfaceGetWeaponSoundInfo(info, &type, material);
  return type < s_impactSounds.Count() ? &s_impactSounds[type] : nullptr;
}

void SetAll(TSGrowableArray<int32_t>* array, int32_t id) {
  for (uint32_t i = 0; i < array->Count(); ++i) (*array)[i] = id;
}

}  // namespace

// ---- Tables

void SoundImpactTableBuild() {
  // The count sizes the table and bounds the rows, so a row's subclass can index the table
  // directly once it has passed the check.
  uint32_t subclasses = ClientDBGetNumWeaponSubclasses();
  s_impactSounds.Clear();
  s_impactSounds.SetCount(subclasses);
  // Rows run from last to first, so where two rows share a subclass and parry sound type, the one
  // with the lower index is written last and stays.
  for (int32_t r = g_weaponImpactSoundsDB.GetNumRecords(); r-- > 0;) {
    const WeaponImpactSoundsRec* rec = g_weaponImpactSoundsDB.GetRecordByIndex(r);
    // The cast turns a negative column into a huge value, -1 into 4294967295, so one comparison
    // rejects both ends of the range.
    if (uint32_t(rec->m_WeaponSubClassID) >= subclasses || uint32_t(rec->m_ParrySoundType) >= NUM_WEAPONMATERIALS) {
      ConsoleWriteFormat("WeaponImpactSounds %d: subclass %d, parry sound type %d out of range; row skipped", rec->m_ID,
                         rec->m_WeaponSubClassID, rec->m_ParrySoundType);
      continue;
    }
    IMPACTSOUNDARRAY& entry = s_impactSounds[uint32_t(rec->m_WeaponSubClassID)];
    for (uint32_t slot = 0; slot < NUM_IMPACTSLOTS; ++slot) {
      entry.ids[slot][rec->m_ParrySoundType][0] = rec->m_col3[slot];
      entry.ids[slot][rec->m_ParrySoundType][1] = rec->m_col13[slot];
    }
  }
}

void SoundSwingTableBuild() {
  // The array is static and has no Clear, so it is zeroed by hand; otherwise sizes without a row
  // would keep the ids of an earlier build.
  for (auto& size : s_swingSounds) size[0] = size[1] = 0;
  for (int32_t r = g_weaponSwingSounds2DB.GetNumRecords(); r-- > 0;) {
    const WeaponSwingSounds2Rec* rec = g_weaponSwingSounds2DB.GetRecordByIndex(r);
    if (uint32_t(rec->m_col1) < NUM_SWINGSIZES && rec->m_col2 <= 1)
      s_swingSounds[rec->m_col1][rec->m_col2 != 0 ? 1 : 0] = rec->m_col3;
  }
}

void SoundSheathTableBuild() {
  s_sheathSounds.Clear();
  uint32_t materials = uint32_t(g_materialDB.GetMaxID() + 1);
  // Materials are looked up by an info byte, so a highest id of 300 gives 301 slots, cut to 256
  // here.
  if (materials > kInfoByteValues) materials = kInfoByteValues;
  for (int32_t r = g_sheatheSoundLookupsDB.GetNumRecords(); r-- > 0;) {
    const SheatheSoundLookupsRec* rec = g_sheatheSoundLookupsDB.GetRecordByIndex(r);
    uint32_t itemClass = uint32_t(rec->m_col1);
    if (itemClass >= kInfoByteValues) {
      ConsoleWriteFormat("SheatheSoundLookups %d: item class %d out of range; row skipped", rec->m_ID, rec->m_col1);
      continue;
    }
    SHEATHSOUNDHASH* entry = s_sheathSounds.Ptr(itemClass);
    if (!entry) {
      entry = s_sheathSounds.New(itemClass);
      entry->sheath.SetCount(materials);
      entry->unsheath.SetCount(materials);
    }
    // A row with m_col4 at 0 applies to the whole class and overwrites each material slot. Rows
    // come last to first, so a row for a single material survives only if its index is lower than
    // that of the class-wide row.
    if (rec->m_col4 == 0) {
      SetAll(&entry->sheath, rec->m_col5);
      SetAll(&entry->unsheath, rec->m_col6);
    } else if (uint32_t(rec->m_col3) < entry->sheath.Count()) {
      entry->sheath[uint32_t(rec->m_col3)] = rec->m_col5;
      entry->unsheath[uint32_t(rec->m_col3)] = rec->m_col6;
    }
  }
}

// Leaves the footstep cache alone; SoundInterfaceDestroyFootstepCache clears that one.
void SoundObjectTablesDestroy() {
  s_impactSounds.Clear();
  for (auto& size : s_swingSounds) size[0] = size[1] = 0;
  s_sheathSounds.Clear();
}

void SoundInterfaceBuildFootstepCache() {
  s_footstepSounds.Clear();
  uint32_t numTerrains = uint32_t(g_terrainTypeSoundsDB.GetMaxID() + 1);
  // Ids 0 to 30 fit a count of 31. A table whose highest id is 40 would ask for 41 slots and is
  // cut to 31, after which rows naming 31 to 40 are skipped below.
  if (numTerrains > kMaxTerrains) {
    ConsoleWriteFormat("TerrainTypeSounds: %u terrain sounds, only the first %u are used", numTerrains, kMaxTerrains);
    numTerrains = kMaxTerrains;
  }
  for (int32_t r = g_footstepTerrainLookupDB.GetNumRecords(); r-- > 0;) {
    const FootstepTerrainLookupRec* rec = g_footstepTerrainLookupDB.GetRecordByIndex(r);
    if (uint32_t(rec->m_TerrainSoundID) >= numTerrains) {
      ConsoleWriteFormat("FootstepTerrainLookup %d: terrain sound %d out of range; row skipped", rec->m_ID,
                         rec->m_TerrainSoundID);
      continue;
    }
    FOOTSTEPSNDCACHE* entry = s_footstepSounds.Ptr(uint32_t(rec->m_col1));
    // The first row of a footstep id creates its entry; later rows with that id fill other terrain
    // slots of the same entry.
    if (!entry) {
      entry = s_footstepSounds.New(uint32_t(rec->m_col1));
      entry->dry.SetCount(numTerrains);
      entry->splash.SetCount(numTerrains);
    }
    entry->dry[uint32_t(rec->m_TerrainSoundID)] = rec->m_col3;
    entry->splash[uint32_t(rec->m_TerrainSoundID)] = rec->m_col4;
  }
}

void SoundInterfaceDestroyFootstepCache() { s_footstepSounds.Clear(); }

// ---- Lookups

void SoundInterfaceGetWeaponSoundInfo(const uint8_t* info, uint32_t* weaponType, uint32_t* material) {
  BRASK_VALIDATE(weaponType, "weaponType");
  BRASK_VALIDATE(material, "material");
  if (!info) {
    *weaponType = uint32_t(ClientDBGetUnarmedWeaponSubclass());
    *material = 0;
    return;
  }
  *weaponType = info[1];
  *material = MaterialIndex(info[2]);
}

int32_t SoundInterfaceGetFootstepSound(int32_t footstepId, int32_t terrainType, bool splash) {
  const TerrainTypeRec* terrain = g_terrainTypeDB.GetRecord(terrainType);
  // A terrain type without a row falls back to terrain sound 0 and does not end the lookup.
  uint32_t terrainSound = terrain ? uint32_t(terrain->m_col4) : 0;
  const FOOTSTEPSNDCACHE* entry = s_footstepSounds.Ptr(uint32_t(footstepId));
  if (!entry) return 0;
  const TSGrowableArray<int32_t>& sounds = splash ? entry->splash : entry->dry;
  // TerrainType may name a terrain sound the lookup table has no slot for.
  return terrainSound < sounds.Count() ? sounds[terrainSound] : 0;
}

// ---- Playing

void SoundInterfacePlayItemSound(uint32_t kind, int32_t itemDisplayId) {
  BRASK_VALIDATE(kind < NUM_ITEMSOUNDS, "soundType < NUM_ITEMSOUNDS");
  const ItemDisplayInfoRec* display = g_itemDisplayInfoDB.GetRecord(itemDisplayId);
  // Goes from the display id to its display row and from m_col11 to the sound group. A gap at
  // either step leaves group null and nothing plays.
  const ItemGroupSoundsRec* group = display ? g_itemGroupSoundsDB.GetRecord(display->m_col11) : nullptr;
  if (group && group->m_col1[kind]) SoundInterfacePlaySoundById(group->m_col1[kind]);
}

void SoundInterfacePlayObjectItemSound(uint32_t kind, uint64_t item) {
  BRASK_VALIDATE(kind < NUM_ITEMSOUNDS, "soundType < NUM_ITEMSOUNDS");
  CGObject_C* object = ClntObjMgrFindObject(item);
  // The type test must come before the cast, since the GUID may belong to an object that is not an
  // item.
  if (!object || !object->IsA(TYPEMASK_ITEM)) return;
  const CGItem_C* found = static_cast<const CGItem_C*>(object);
  bool wrapped = (found->Word(ITEM_WORD_FLAGS) & ITEM_FLAG_WRAPPED) != 0;
  const ItemGroupSoundsRec* group = found->m_soundGroup;
  // Wrapping wins over the item's own sound group. Any kind but a drop then takes the pickup
  // sound, so using a wrapped item asks for special sound 2.
  int32_t id =
      wrapped ? SoundInterfaceGetSpecialSoundId(kind == ITEMSOUND_DROP ? kSpecialWrappedDrop : kSpecialWrappedPickup)
      : group ? group->m_col1[kind]
              : 0;
  if (id) SoundInterfacePlaySoundById(id);
}

void SoundInterfacePlayWeaponImpactSound(const uint8_t* info, uint32_t impactSlot, bool critical,
                                         const NQuorrel::C3Vector& position) {
  uint32_t material;
  const IMPACTSOUNDARRAY* entry = WeaponEntry(info, &material);
  // The entry is tested first, because material may be unset when it is null.
  if (!entry || impactSlot >= NUM_IMPACTSLOTS) return;
  int32_t id = entry->ids[impactSlot][material][critical ? 1 : 0];
  if (id) SoundInterfacePlay3DSoundEx(kImpactCategory, id, position, -1, 1.0f);
}

void SoundInterfacePlayParrySound(const uint8_t* info, const uint8_t* parryingInfo, bool critical,
                                  const NQuorrel::C3Vector& position) {
  if (!parryingInfo) return;
  // The parrying item's material picks the slot, while the striking weapon's info picks the table
  // entry and the material index. A flagged piece of armor gives slot 3, an unflagged weapon slot
  // 6.
  bool flagged = MaterialIndex(parryingInfo[2]) != 0;
  uint32_t slot;
  if (parryingInfo[0] == ITEM_WEAPON)
    slot = flagged ? 5 : 6;
  else if (parryingInfo[0] == ITEM_ARMOR)
    slot = flagged ? 3 : 4;
  else
    return;
  uint32_t material;
  const IMPACTSOUNDARRAY* entry = WeaponEntry(info, &material);
  int32_t id = entry ? entry->ids[slot][material][critical ? 1 : 0] : 0;
  if (id) SoundInterfacePlay3DSoundEx(kImpactCategory, id, Raised(position), -1, 1.0f);
}

// The flag halves only the scale given to the play call; the sound id is the same either way.
void SoundInterfacePlaySwingSound(uint32_t size, bool critical, const NQuorrel::C3Vector& position, bool halfVolume) {
  if (size >= NUM_SWINGSIZES) return;
  int32_t id = s_swingSounds[size][critical ? 1 : 0];
  if (id) SoundInterfacePlay3DSoundEx(kSwingCategory, id, position, -1, halfVolume ? 0.5f : 1.0f);
}

void SoundInterfacePlayShieldImpactSound(const NQuorrel::C3Vector& position) {
  PlaySpecial(kSpecialShieldWood, position);
}

void SoundInterfacePlayAbsorbSound(const NQuorrel::C3Vector& position) { PlaySpecial(kSpecialAbsorb, position); }

// Takes a Material id, not a sound id; the sound comes from that row's m_col2.
void SoundInterfacePlaySoundEntryAt(int32_t material, const NQuorrel::C3Vector& position) {
  const MaterialRec* row = g_materialDB.GetRecord(material);
  if (row && row->m_col2) SoundInterfacePlay3DSound(row->m_col2, Raised(position), -1, 1.0f);
}

void SoundInterfacePlaySheathSound(const uint8_t* info, bool sheathed, const NQuorrel::C3Vector& position) {
  // Null info plays nothing here, unlike the impact lookup, where it selects the unarmed entry.
  if (!info || !EffectsOn()) return;
  const SHEATHSOUNDHASH* entry = s_sheathSounds.Ptr(info[0]);
  if (!entry) return;
  const TSGrowableArray<int32_t>& sounds = sheathed ? entry->sheath : entry->unsheath;
  // The raw material byte is the index, without the reduction to 0 or 1 that the impact table
  // uses. The bound check is needed because the arrays may hold fewer than 256 slots.
  if (info[2] < sounds.Count() && sounds[info[2]])
    SoundInterfacePlay3DSound(sounds[info[2]], Raised(position), -1, 1.0f);
}

void SoundInterfacePlayFootstepSound(int32_t footstepId, const NQuorrel::C3Vector& position, int32_t terrainType,
                                     bool splash, bool loud) {
  if (!EffectsOn()) return;
  NQuorrel::C3Vector listener;
  OsSoundGetListenerPosition(&listener);
  NQuorrel::C3Vector d = position - listener;
  // An offset of (12, 16, 0) gives 144 + 256 = 400, which is not greater than the limit, so a step
  // at exactly 20 still plays. At 30 the square is 900: a normal step is dropped and a loud one is
  // kept. The test runs before the table lookups.
  if (d.x * d.x + d.y * d.y + d.z * d.z > (loud ? kLoudFootstepRange2 : kFootstepRange2)) return;
  int32_t id = SoundInterfaceGetFootstepSound(footstepId, terrainType, splash);
  if (id) SoundInterfacePlay3DSoundEx(kFootstepCategory, id, position, -1, 1.0f);
}

void SoundInterfacePlayUnitSound(int32_t id, uint64_t unit, int32_t argument, bool emitterAllowed) {
  // Negative ids are refused before the cast, which would turn them into large unsigned ids.
  const SOUNDDEFINITION* def = id < 0 ? nullptr : SoundDefinitionGet(uint32_t(id));
  CGObject_C* object = ClntObjMgrFindObject(unit);
  if (!def || !object || !object->IsA(TYPEMASK_UNIT)) return;
  if (emitterAllowed && (def->m_flags & SOUNDDEF_EMITTER)) {
    const SOUNDWORLDHOOKS& world = SoundWorldHooks();
    if (world.unitPlayEmitterSound) world.unitPlayEmitterSound(unit, id, argument);
    // Returns whether or not a hook is set, so a sound handed to the emitter path is never played
    // a second time as a one-shot.
    return;
  }
  SoundInterfacePlay3DSound(id, object->GetPosition(), -1, 1.0f);
}
