// The services' fuzzer families "pet" and "stable": the pet's spells through the
// player module's SMSG_PET_SPELLS handler into the pet bar, server action words in
// any slot, and the stable master's list and results through the stable's handlers;
// after each message the pet and stable script functions read what was kept.
#include <cstdint>
#include <map>
#include <vector>

#include "Base/CDataStore.h"
#include "FrameScript.h"
#include "GameUIServices.h"
#include "Net/Opcodes.h"
#include "PanelFuzzFamily.h"
#include "PetInfo.h"
#include "PetPanelsInstall.h"
#include "PlayerSpells.h"
#include "StableInfo.h"

namespace {

std::map<uint32_t, MESSAGE_HANDLER> s_handlers;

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
  static const GAMEUINETHOOKS net = {
      [](CDataStore*) { return int32_t(1); },
      [](NETMESSAGE id, MESSAGE_HANDLER handler, void*) { s_handlers[uint32_t(id)] = handler; },
      [](NETMESSAGE id) { s_handlers.erase(uint32_t(id)); }};
  GameUINetSetHooks(&net);
  PetPanelsInstall();
  PetInfoInitialize();
  StableInfoInitialize();
  PetInfoRegisterScriptFunctions();
  StableInfoRegisterScriptFunctions();
}

CDataStore* Borrow(CDataStore& msg, std::vector<uint8_t>& body) {
  msg.m_data = body.data();
  msg.m_alloc = CDataStore::BORROWED;
  msg.m_size = uint32_t(body.size());
  msg.m_read = 0;
  return &msg;
}

uint32_t Word(const uint8_t* data, size_t size, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4 && at + i < size; ++i) value |= uint32_t(data[at + i]) << (8 * i);
  return value;
}

void RunPet(const uint8_t* data, size_t size) {
  SetUp();
  if (size == 0) return;
  std::vector<uint8_t> body(data + 1, data + size);
  CDataStore msg;
  if (data[0] & 1) {
    PlayerOnPetSpells(nullptr, SMSG_PET_SPELLS, 0, Borrow(msg, body));
  } else {
    // Words of any type and id, sent and not, in slots in and out of range.
    PetSetPet(Word(data, size, 1) | 1, 0);
    for (size_t at = 1; at + 5 <= size && at < 200; at += 5)
      PetSetAction(data[at] % 12, Word(data, size, at + 1), (data[at] & 0x80) != 0);
  }
  FrameScript_ExecuteText(kPetReads, "PanelFuzzPet");
  PetInfoLeaveWorld();
  PetInfoInitialize();
}

void RunStable(const uint8_t* data, size_t size) {
  SetUp();
  if (size == 0) return;
  std::vector<uint8_t> body(data + 1, data + size);
  CDataStore msg;
  const uint32_t opcode = data[0] & 1 ? SMSG_STABLE_RESULT : MSG_LIST_STABLED_PETS;
  auto found = s_handlers.find(opcode);
  if (found != s_handlers.end()) found->second(nullptr, NETMESSAGE(opcode), 0, Borrow(msg, body));
  FrameScript_ExecuteText(kStableReads, "PanelFuzzStable");
  StableInfoLeaveWorld();
  StableInfoEnterWorld();
}

const bool s_pet = PanelFuzzRegister("pet", RunPet);
const bool s_stable = PanelFuzzRegister("stable", RunStable);

}  // namespace
