// The services' fuzzer families "pet" and "stable": the pet's spells through the
// player module's SMSG_PET_SPELLS handler into the pet bar, server action words in
// any slot, and the stable master's list and results through the stable's handlers;
// after each message the pet and stable script functions read what was kept.
#include <cstdint>
#include <vector>

#include "Base/CDataStore.h"
#include "FrameScript.h"
#include "Net/Opcodes.h"
#include "PanelFuzzFamily.h"
#include "PetInfo.h"
#include "PetPanelsInstall.h"
#include "PetPanelsTestJoins.h"
#include "PlayerSpells.h"
#include "StableInfo.h"

namespace {

const char kPetReads[] =
    "for i = 0, 11 do GetPetActionInfo(i) GetPetActionCooldown(i) end PetHasActionBar() HasPetUI() "
    "GetPetLoyalty() GetPetHappiness() GetPetFoodTypes() GetPetIcon() GetPetTimeRemaining() "
    "GetPetTrainingPoints() GetPetExperience() PetDefensiveMode() PetWait() PetAttack() "
    "pcall(CastPetAction, 1) pcall(TogglePetAutocast, 4) pcall(PickupPetAction, 11)";

const char kStableReads[] =
    "for i = 0, 40 do GetStablePetInfo(i) GetStablePetFoodTypes(i) ClickStablePet(i) end "
    "GetNumStablePets() GetNumStableSlots() GetSelectedStablePet() GetNextStableSlotCost() "
    "UnstablePet(1) StablePet() BuyStableSlot() PickupStablePet(1) ClickStablePet(0) "
    "SetPetStablePaperdoll('PetStableModel')";

void SetUp() {
  static bool s_ready = false;
  if (s_ready) return;
  s_ready = true;
  PanelFuzzStartScripts();
  PanelFuzzRecordHandlers();
  PetPanelsTestInstall();
  PetInfoInitialize();
  StableInfoInitialize();
  PetInfoRegisterScriptFunctions();
  StableInfoRegisterScriptFunctions();
}

void RunPet(const uint8_t* data, size_t size) {
  SetUp();
  if (size == 0) return;
  std::vector<uint8_t> body(data + 1, data + size);
  CDataStore msg;
  if (data[0] & 1) {
    PlayerOnPetSpells(nullptr, SMSG_PET_SPELLS, 0, PanelFuzzBorrow(msg, body.data(), body.size()));
  } else {
    // Words of any type and id, sent and not, in slots in and out of range.
    PetSetPet(PanelFuzzWord(data, size, 1) | 1, 0);
    for (size_t at = 1; at + 5 <= size && at < 200; at += 5)
      PetSetAction(data[at] % 12, PanelFuzzWord(data, size, at + 1), (data[at] & 0x80) != 0);
  }
  FrameScript_ExecuteText(kPetReads, "PanelFuzzPet");
  PetInfoLeaveWorld();
  PetInfoInitialize();
}

void RunStable(const uint8_t* data, size_t size) {
  SetUp();
  if (size == 0) return;
  PanelFuzzDeliver(data[0] & 1 ? SMSG_STABLE_RESULT : MSG_LIST_STABLED_PETS, data + 1, size - 1);
  FrameScript_ExecuteText(kStableReads, "PanelFuzzStable");
  StableInfoLeaveWorld();
  StableInfoEnterWorld();
}

const bool s_pet = PanelFuzzRegister("pet", RunPet);
const bool s_stable = PanelFuzzRegister("stable", RunStable);

}  // namespace
