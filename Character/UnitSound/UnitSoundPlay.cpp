// A unit's own sounds: the sound types, the model data's foley sound, the sound
// material, the "$FD" model events, footsteps and the splash of wading.
#include "ConsoleVar.h"
#include "DBClient.h"
#include "MovementWorldHooks.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "PlayerSound.h"
#include "Sound/SoundInterface.h"
#include "Sound/SoundInterfaceObject.h"
#include "UnitSound.h"
#include "UnitSoundInternal.h"

namespace {

const float kEventRaise = 2.0f;
const uint32_t kSplashChannel = 2;
// Byte 3 of UNIT_FIELD_BYTES_1: bit 0x2 silences the unit's steps (stealth).
const uint32_t kSilentSteps = 0x2u << 24;
// Size classes above this, 3 and 4, step as big creatures; the -1 of an unknown size does not.
const int32_t kBigSizeClass = 2;
const uint32_t kMaterials[4] = {0, 8, 7, 9};

NQuorrel::C3Vector Raised(NQuorrel::C3Vector position, float by) {
  position.z += by;
  return position;
}

bool FootstepSoundsOn() {
  CVar* footsteps = CVar_Lookup("FootstepSounds");
  // An unregistered setting counts as on.
  return !footsteps || footsteps->m_intValue != 0;
}

}  // namespace

CGUnit_C* UnitSoundFindUnit(uint64_t guid) {
  // GUID 0 or no current object manager gives null without a search. The type check below makes
  // the cast valid, since other kinds of object share the same lookup.
  CGObject_C* object = guid && ClntObjMgrGetCurrent() ? ClntObjMgrFindObject(guid) : nullptr;
  uint32_t type = object ? object->GetTypeID() : 0;
  return type == ID_UNIT || type == ID_PLAYER ? static_cast<CGUnit_C*>(object) : nullptr;
}

void UnitSoundPlayUnitSound(CGUnit_C* unit, const CreatureSoundDataRec* sounds, uint32_t type, bool force) {
  if (type == UNITSOUND_FOOTSTEP) return;
  // The roll comes before the repeat clock, so a failed roll does not push the type's next allowed
  // time back. A row without the sound still moves the clock, as the id is read last.
  if (!force && !UnitSoundRollChance(type)) return;
  if (!UnitSoundCheckRepeatDelay(type)) return;
  int32_t id = UnitSoundGetSoundId(sounds, type);
  if (id) SoundInterfacePlay3DSoundEx(int32_t(UnitSoundGetChannel(type)), id, unit->GetPosition(), -1, 1.0f);
}

void UnitSoundPlayModelDataSound(CGUnit_C* unit) {
  if (unit->m_modelData) SoundInterfacePlaySoundEntryAt(unit->m_modelData->m_col10, unit->GetPosition());
}

uint32_t UnitSoundGetSoundMaterial(const CreatureSoundDataRec* sounds) {
  uint32_t index = sounds ? uint32_t(sounds->m_col24) : 0;
  // The unsigned index makes a negative column value large, so it fails the range test and gives
  // 0.
  return index < 4 ? kMaterials[index] : 0;
}

uint32_t UnitSoundGetUnitSoundMaterial(const CGUnit_C* unit) {
  if (unit->IsA(TYPEMASK_PLAYER)) return PlayerSoundGetSoundMaterial(static_cast<const CGPlayer_C*>(unit));
  return UnitSoundGetSoundMaterial(unit->m_soundData);
}

void UnitSoundOnModelEvent(CGUnit_C* unit, const char* key) {
  if (!key || !key[0] || !key[1] || !key[2] || !key[3]) return;
  if (key[3] == 'X') {
    // The active player's own model does not fidget aloud.
    if (!unit->IsActivePlayer()) unit->PlayUnitSound(UNITSOUND_FIDGET, 0, 0);
    return;
  }
  // '1' gives index 0 and '4' gives 3. '5' and above fall outside the four columns, and a
  // character below '1' wraps to a huge index; both give sound 0.
  int32_t id = UnitSoundGetFootstepSoundId(unit->GetSoundData(), uint32_t(key[3] - '1'));
  if (id) SoundInterfacePlay3DSound(id, Raised(unit->GetPosition(), kEventRaise), -1, 1.0f);
}

void UnitSoundPlayFootstep(CGUnit_C* unit, const NQuorrel::C3Vector& point) {
  // Silent steps and ghosts return before the model data sound too, whereas turning the footstep
  // setting off mutes only the step itself.
  if ((unit->m_obj[UNIT_FIELD_BYTES_1] & kSilentSteps) ||
      (unit->IsA(TYPEMASK_PLAYER) && MovementIsGhost(unit->GetGUID())))
    return;
  int32_t id = UnitSoundGetSoundId(unit->GetSoundData(), UNITSOUND_FOOTSTEP);
  if (id && FootstepSoundsOn())
    SoundInterfacePlayFootstepSound(id, point, unit->m_groundTerrainType, false,
                                    UnitSoundGetMonsterSizeClass(unit) > kBigSizeClass);
  unit->PlayModelDataSound();
}

void UnitSoundPlaySplash(CGUnit_C* unit, const NQuorrel::C3Vector& point) {
  // The race value is itself the sound id; 0 means no splash.
  if (unit->m_raceValue) SoundInterfacePlay3DSoundEx(int32_t(kSplashChannel), unit->m_raceValue, point, -1, 1.0f);
}

// The display's size class, else the model data's; the tables name any value.
int32_t UnitSoundGetMonsterSizeClass(const CGUnit_C* unit) {
  if (!unit->m_modelData || !unit->m_displayInfo) return -1;
  int32_t size = unit->m_displayInfo->m_col9;
  // Only -1 falls back to the model data. With display -1 and model 3 the class is 3, but a
  // display value of 7 gives -1 without trying the model.
  if (size == -1) size = unit->m_modelData->m_col3;
  return size >= 0 && size < 5 ? size : -1;
}
