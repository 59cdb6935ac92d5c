#include "PetPanelsInstall.h"

#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "PetInfo.h"
#include "StableInfo.h"

namespace {

// ---- Skills, talents, the pet and the stable
// The pet's and the stable's hooks and script functions in their slots (the stable's
// functions are registered last).
void SetPetAndStable(bool installed) {
  const GAMEUIMODULEHOOKS pet = {PetInfoInitialize, nullptr, PetInfoEnterWorld, PetInfoLeaveWorld, nullptr, nullptr};
  const GAMEUIMODULEHOOKS stable = {StableInfoInitialize, StableInfoShutdown, StableInfoEnterWorld,
                                    StableInfoLeaveWorld, StableGetNpc,       StableClose};
  const GAMEUISCRIPTMODULEFUNCS petScript = {PetInfoRegisterScriptFunctions, PetInfoUnregisterScriptFunctions};
  const GAMEUISCRIPTMODULEFUNCS stableScript = {StableInfoRegisterScriptFunctions, StableInfoUnregisterScriptFunctions};
  GameUISetModule(GAMEUIMODULE_PET, installed ? &pet : nullptr);
  GameUISetModule(GAMEUIMODULE_PET_STABLE, installed ? &stable : nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_PET, installed ? &petScript : nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_PET_STABLE, installed ? &stableScript : nullptr);
}

}  // namespace

// The server's slots are stored as they come: nothing is sent back.
void PetBarSetServerAction(uint32_t slot, uint32_t word) { PetSetAction(slot, word, false); }

void PetBarSetServerPet(uint64_t guid, uint32_t endTick, uint32_t modeWord) {
  PetSetModeWord(modeWord);
  PetSetPet(guid, endTick);
}

void PetPanelsInstall() {
  // ---- Skills, talents, the pet and the stable
  SetPetAndStable(true);
}

void PetPanelsRemove() {
  // ---- Skills, talents, the pet and the stable
  SetPetAndStable(false);
}
