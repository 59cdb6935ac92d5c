#include "PetPanelsInstall.h"

#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "GameUIServices.h"
#include "PanelJoins.h"
#include "PetInfo.h"
#include "PlayerPanelHooks.h"
#include "StableInfo.h"

namespace {

// The server's slots are stored as they come: nothing is sent back.
void SetServerAction(uint32_t slot, uint32_t word) { PetSetAction(slot, word, false); }

void SetServerPet(uint64_t guid, uint32_t endTick, uint32_t modeWord) {
  PetSetModeWord(modeWord);
  PetSetPet(guid, endTick);
}

// ---- Skills, talents, the pet and the stable
// The pet's and the stable's hooks and script functions in their slots (the stable's
// functions are registered last); the player's pet messages fill the bar through its
// table, the cursor asks the stable for a place's family.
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

void SetPetAndStableEntries(const PANELJOINS& joins) {
  joins.player->petBarClear = PetClearActions;
  joins.player->petBarSetAction = SetServerAction;
  joins.player->petBarSetPet = SetServerPet;
  joins.world->stableSlotFamily = StableSlotFamily;
}

}  // namespace

void PetPanelsInstall(const PANELJOINS& joins) {
  // ---- Skills, talents, the pet and the stable
  SetPetAndStableEntries(joins);
  SetPetAndStable(true);
}

void PetPanelsRemove() {
  // ---- Skills, talents, the pet and the stable
  SetPetAndStable(false);
}
