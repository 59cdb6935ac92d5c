#include "ClientUnitJoins.h"

#include "ChatFrame.h"
#include "DBClient.h"
#include "FrameScript/FrameScriptEvents.h"
#include "LoadingScreen.h"
#include "PetInfo.h"
#include "PlayerObject.h"
#include "Sound/SoundInterface.h"
#include "Sound/SoundInterfaceObject.h"
#include "SpellPlayerHooks.h"
#include "UnitClientHooks.h"
#include "UnitCombatHooks.h"
#include "UnitEffects.h"
#include "UnitSpellHooks.h"

namespace {

// The chat's system lines.
const uint32_t kChatSystem = 9;

// A standalone effect of a record at a place (no record: nothing).
void PlayEffectAt(int32_t recordId, const NQuorrel::C3Vector& position, float facing, float scale) {
  UnitEffectPlayAt(g_spellVisualEffectNameDB.GetRecord(recordId), position, nullptr, 0, facing, scale);
}

}  // namespace

void ClientUnitJoinUnits(UNITCLIENTHOOKS* units) {
  units->playerOnLevelUp = PlayerOnLevelChanged;
  units->loadingScreenShown = LoadingScreenIsShown;
  units->loadingScreenHide = LoadingScreenDisable;
  units->chatAddGlobalString = [](const char* name) {
    AddChatMessage(FrameScript_GetText(name, -1, 0), kChatSystem, nullptr, 0, nullptr, nullptr, nullptr);
  };
  // The breath puffs and the footstep effects are the hard-coded unit effects and the
  // ground's own; a footstep's splash and spray stand in the world where they fell.
  units->playBreathEffect = [](uint64_t guid, int32_t kind, bool mounted) {
    UnitEffectPlay(uint32_t(kind), guid, nullptr, 0.0f, 1.0f, mounted);
  };
  units->playFootstepSplash = [](const NQuorrel::C3Vector& position, float facing, float scale, uint32_t kind, bool) {
    if (kind > UNITEFFECT_FOOTSTEPWATERWALK) return;
    PlayEffectAt(UnitEffectGetRecordId(int32_t(kind)), position, facing, scale);
  };
  units->playFootstepEffect = [](int32_t effect, const NQuorrel::C3Vector& position, float facing, float scale, bool) {
    PlayEffectAt(effect, position, facing, scale);
  };
}

void ClientUnitJoinSpells(UNITSPELLHOOKS* spells) {
  // A looping entry of a continuous kit becomes the unit's spell loop (the unit
  // sound module's emitter), any other sound plays once at the unit.
  spells->playKitSound = [](uint64_t guid, uint32_t sound, uint32_t spell, bool continuous) {
    SoundInterfacePlayUnitSound(int32_t(sound), guid, int32_t(spell), continuous);
  };
  spells->activePetGuid = PetInfoGetPet;
}

// A cooldown message naming the pet is the pet's.
void ClientUnitJoinSpellPlayer(SPELLPLAYERHOOKS* spells) { spells->petGuid = PetInfoGetPet; }
