/*
 * Answers the sound code's questions about world objects and plays the sheath and footstep sounds
 * that units ask for. The two fill functions at the end put these helpers into tables owned by the
 * caller, and the sound or unit code then calls them through those tables. The guid helpers look
 * the object up afresh on each call and keep no pointer between calls.
 */
#include "ClientObjectSounds.h"

#include "CGItem_C.h"
#include "ConsoleVar.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "Sound/SoundInterface.h"
#include "Sound/SoundInterfaceObject.h"
#include "UnitClientHooks.h"

namespace {

CGObject_C* Object(uint64_t guid) { return guid && ClntObjMgrGetCurrent() ? ClntObjMgrFindObject(guid) : nullptr; }

uint32_t TypeMask(uint64_t guid) {
  CGObject_C* object = Object(guid);
  return object ? object->GetTypeMask() : 0;
}

// On false neither output is written, so callers must test the result first.
bool ItemSounds(uint64_t guid, bool* wrapped, const ItemGroupSoundsRec** group) {
  CGObject_C* object = Object(guid);
  if (!object || !object->IsA(TYPEMASK_ITEM)) return false;
  const CGItem_C* item = static_cast<const CGItem_C*>(object);
  *wrapped = (item->Word(ITEM_WORD_FLAGS) & ITEM_FLAG_WRAPPED) != 0;
  *group = item->m_soundGroup;
  return true;
}

// UNIT_FIELD_BYTES_0: race in the first byte, gender in the third.
bool PlayerRaceSex(uint64_t guid, uint32_t* race, uint32_t* sex) {
  CGObject_C* object = Object(guid);
  // The field index is checked against the object's word count before m_obj is read.
  if (!object || !object->IsA(TYPEMASK_PLAYER) || UNIT_FIELD_BYTES_0 >= object->m_fieldWords) return false;
  // For example, 0x00010204 gives race 4 and sex 1; the second byte, 2, is skipped.
  uint32_t bytes = object->m_obj[UNIT_FIELD_BYTES_0];
  *race = bytes & 0xFF;
  *sex = (bytes >> 16) & 0xFF;
  return true;
}

// The unit hands a weapon's info as the low bytes of a word: class, subclass, material.
void PlaySheathSound(uint64_t info, bool sheathed, const NQuorrel::C3Vector& position) {
  // For example, 0x070F02 becomes {2, 15, 7}; higher bytes are dropped.
  const uint8_t bytes[3] = {uint8_t(info), uint8_t(info >> 8), uint8_t(info >> 16)};
  SoundInterfacePlaySheathSound(bytes, sheathed, position);
}

// FootstepSounds 0 silences every unit's steps.
void PlayFootstep(int32_t footstepId, const NQuorrel::C3Vector& position, int32_t terrainType, bool splash, bool loud) {
  // The variable is read at each step, so a change takes effect at once. If it isn't registered,
  // steps still sound.
  CVar* footsteps = CVar_Lookup("FootstepSounds");
  if (!footsteps || footsteps->m_intValue)
    SoundInterfacePlayFootstepSound(footstepId, position, terrainType, splash, loud);
}

}  // namespace

void ClientObjectSoundHooks(SOUNDWORLDHOOKS* sound) {
  sound->objectTypeMask = TypeMask;
  sound->itemSounds = ItemSounds;
  sound->activePlayer = ClntObjMgrGetActivePlayerIfPresent;
  sound->playerRaceSex = PlayerRaceSex;
  sound->sendVocalCategory = CGPlayer_C::SendVoiceMacro;
}

void ClientObjectSoundUnitHooks(UNITCLIENTHOOKS* units) {
  units->playSheathSound = PlaySheathSound;
  units->playFootstep = PlayFootstep;
}
