// Player sounds: the player's chances and voice channel for the unit sound types,
// its chest armour's material, and the sound of a unit's spell visual.
#include "PlayerSound.h"

#include <cstdio>

#include "CGBag_C.h"
#include "CGItem_C.h"
#include "DBClient.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "Quorrel/CRandom.h"
#include "SErr.h"
#include "Services/SysMsg/SysMsg.h"
#include "Sound/SoundInterface.h"
#include "Sound/SoundInterfaceObject.h"
#include "UnitSound.h"

namespace {

// Indexed by sound type. A roll passes when it is at most the chance, so 35 lets through 36 of the
// 101 rolls and 100 lets through all.
const uint32_t kChances[NUM_UNITSOUNDTYPES] = {35,  100, 30,  100, 100, 100, 40,  100,
                                               100, 100, 100, 100, 100, 100, 100, 100};
const uint32_t kRollSides = 101;
const uint32_t kChestEntry = 4;
const uint32_t kItemArmor = 4;
const uint32_t kVoiceChannel = 8;
const float kRaise = 2.0f, kVisualRaise = 1.0f;
// The SpellVisual column of the sound the visual's model event plays.
const uint32_t kVisualSoundColumn = 14;

NQuorrel::CRandom s_random;

NQuorrel::C3Vector Raised(NQuorrel::C3Vector position, float by) {
  position.z += by;
  return position;
}

// The item object of the chest entry of the visible item list, or null.
const CGItem_C* ChestItem(const CGPlayer_C* player) {
  const CGBag_C* inventory = player->GetVisibleItemList();
  BRASK_VALIDATE(inventory, "inventory");
  // A list of four slots or fewer has no chest entry; the count is checked first so that SlotGUID
  // is not asked for a slot beyond the end.
  uint64_t guid = inventory->NumSlots() > kChestEntry ? inventory->SlotGUID(kChestEntry) : 0;
  CGObject_C* object = guid ? ClntObjMgrFindObject(guid) : nullptr;
  return object && object->IsA(TYPEMASK_ITEM) ? static_cast<const CGItem_C*>(object) : nullptr;
}

void SysMsg(const char* format, int32_t value) { SysMsgPrintf(SYSMSG_WARNING, SYSMSG_CAT_WORLD, format, value); }

}  // namespace

bool PlayerSoundChanceAllows(uint32_t type, uint32_t roll) {
  BRASK_VALIDATE(type < NUM_UNITSOUNDTYPES, "soundType < NUM_UNITSOUNDTYPES");
  return kChances[type] >= roll;
}

bool PlayerSoundRoll(uint32_t type) {
  BRASK_VALIDATE(type < NUM_UNITSOUNDTYPES, "soundType < NUM_UNITSOUNDTYPES");
  return PlayerSoundChanceAllows(type, NQuorrel::CRandom::Roll(kRollSides, s_random));
}

void PlayerSoundPlayUnitSound(CGPlayer_C* player, const CreatureSoundDataRec* sounds, uint32_t type, bool force) {
  if (type == UNITSOUND_FOOTSTEP) return;
  // Force skips the chance but not the repeat delay. The roll comes first because the delay check
  // restarts its wait on every attempt, so a failed roll must not reach it.
  if (!force && !PlayerSoundRoll(type)) return;
  if (!UnitSoundCheckRepeatDelay(type)) return;
  int32_t id = UnitSoundGetSoundId(sounds, type);
  if (!id) return;
  uint32_t channel = UnitSoundGetChannel(type);
  // These types move to the voice channel for the active player only; other players keep the unit
  // sound's channel.
  if ((type == 2 || type == 3 || type == 12) && player->IsActivePlayer()) channel = kVoiceChannel;
  SoundInterfacePlay3DSoundEx(int32_t(channel), id, Raised(player->GetPosition(), kRaise), -1, 1.0f);
}

void PlayerSoundPlayModelDataSound(CGPlayer_C* player) {
  // Takes the material of whatever item fills the chest entry, without the armour class check that
  // PlayerSoundGetSoundMaterial makes.
  if (const CGItem_C* chest = ChestItem(player))
    SoundInterfacePlaySoundEntryAt(int32_t(chest->GetMaterial()), player->GetPosition());
}

uint32_t PlayerSoundGetSoundMaterial(const CGPlayer_C* player) {
  const CGItem_C* chest = ChestItem(player);
  if (!chest || chest->GetItemClass() != kItemArmor) return 0;
  const MaterialRec* material = g_materialDB.GetRecord(int32_t(chest->GetMaterial()));
  if (!material) return 0;
  // Bit 0x2 is tested first and wins: flags 0x6 give 2, 0x4 gives 1, and 0x1 alone gives 0.
  return (material->m_col1 & 0x2) ? 2 : (material->m_col1 & 0x4) ? 1 : 0;
}

void UnitSoundPlaySpellVisualSound(CGUnit_C* unit) {
  uint32_t spellId = unit->m_currentSpell;
  // No current spell is an ordinary state and stays silent, while an id without a row, or a spell
  // without a visual, is reported as a warning.
  if (!spellId) return;
  const SpellRec* spell = g_spellDB.GetRecord(int32_t(spellId));
  if (!spell) {
    SysMsg("NOSPELLIDFOUND|%d", int32_t(spellId));
    return;
  }
  int32_t words[16];
  // Fills words with the visual's columns, which may be read only after it succeeds. The second
  // warning carries the spell's m_col107, not the spell id.
  if (!unit->GetSpellVisual(spell, words)) {
    SysMsg("SPELLVISUALIDNOTFOUND|%d", spell->m_col107);
    return;
  }
  int32_t sound = words[kVisualSoundColumn];
  // A visual whose sound column is 0 plays nothing and is not reported.
  if (sound) SoundInterfacePlay3DSound(sound, Raised(unit->GetPosition(), kVisualRaise), -1, 1.0f);
}
