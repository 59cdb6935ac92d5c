#include "SoundUnitHooks.h"

#include "ConsoleVar.h"
#include "SoundInterfaceObject.h"
#include "UnitClientHooks.h"
#include "UnitSpellHooks.h"

namespace {

// The unit hands a weapon's info as the low bytes of a word: class, subclass, material.
void PlaySheathSound(uint64_t info, bool sheathed, const NQuorrel::C3Vector& position) {
  const uint8_t bytes[3] = {uint8_t(info), uint8_t(info >> 8), uint8_t(info >> 16)};
  SoundInterfacePlaySheathSound(bytes, sheathed, position);
}

// FootstepSounds 0 silences every unit's steps.
void PlayFootstep(int32_t footstepId, const NQuorrel::C3Vector& position, int32_t terrainType, bool splash, bool loud) {
  CVar* footsteps = CVar_Lookup("FootstepSounds");
  if (!footsteps || footsteps->m_intValue)
    SoundInterfacePlayFootstepSound(footstepId, position, terrainType, splash, loud);
}

}  // namespace

void SoundFillUnitHooks(UNITCLIENTHOOKS* hooks) {
  hooks->playSheathSound = PlaySheathSound;
  hooks->playFootstep = PlayFootstep;
}

void SoundFillUnitSpellHooks(UNITSPELLHOOKS* hooks) {
  // A looping entry of a continuous kit becomes the unit's spell loop (the unit
  // sound module's emitter), any other sound plays once at the unit.
  hooks->playKitSound = [](uint64_t guid, uint32_t sound, uint32_t spell, bool continuous) {
    SoundInterfacePlayUnitSound(int32_t(sound), guid, int32_t(spell), continuous);
  };
}
