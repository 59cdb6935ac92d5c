// The stable master window's script functions, registered by the hub after every
// other module's.
#include "CursorContents.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "PetInfoInternal.h"
#include "PlayerWords.h"
#include "StableInfoInternal.h"

namespace {

// Q3: the stable sells no slot beyond the second.
const uint32_t kMaxPurchasedSlots = 2;

// The range test comes before the cast because converting a huge double to an integer is
// undefined. Values outside it, and NaN, whose comparisons are false, become -1, which PetAt
// treats as absent. Fractions are cut: 1.9 gives 1.
int64_t IndexArg(lua_State* L, const char* usage) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "%s", usage);
  double index = FrameScriptApi_ToNumber(L, 1);
  return index > -1e12 && index < 1e12 ? int64_t(index) : -1;
}

// The pet at a place (0 the current pet, 1.. the stabled ones), null when absent.
const STABLEPET* PetAt(int64_t index) {
  // The bounds are checked on the 64-bit value; cast first, 4294967296 would wrap to 0 and name
  // the current pet.
  return index >= 0 && index <= int64_t(STABLE_MAX_PETS) ? StableInfoPet(uint32_t(index)) : nullptr;
}

// True when the player's charm or summon field holds a GUID. Stabling needs this to be true and
// unstabling needs it to be false.
bool PlayerControlsUnit() {
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  return player && (PetInfoFieldGuid(player, UNIT_FIELD_CHARM) || PetInfoFieldGuid(player, UNIT_FIELD_SUMMON));
}

// Price rows are keyed by the slot to be bought: with 1 slot owned, row 2 is the next price.
const StableSlotPricesRec* NextSlotPrice() { return g_stableSlotPricesDB.GetRecord(int32_t(g_stable.slots + 1)); }

int Script_ClosePetStables(lua_State*) {
  StableClose();
  return 0;
}

int Script_StablePet(lua_State*) {
  if (PlayerControlsUnit() && g_stable.master) StableSend(CMSG_STABLE_PET, nullptr);
  return 0;
}

int Script_UnstablePet(lua_State* L) {
  int64_t index = IndexArg(L, "Usage: UnstablePet(index)");
  // Place 0 is the pet already with the player, so only stabled places count here.
  const STABLEPET* pet = index >= 1 ? PetAt(index) : nullptr;
  if (!PlayerControlsUnit() && pet && g_stable.master) StableSend(CMSG_UNSTABLE_PET, &pet->petNumber);
  return 0;
}

int Script_BuyStableSlot(lua_State*) {
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  const StableSlotPricesRec* price = NextSlotPrice();
  // The slot limit is tested apart from the price, since the table may hold a row beyond it; a
  // missing row also ends the purchase.
  if (!player || !player->m_playerData || !g_stable.master || g_stable.slots == kMaxPurchasedSlots || !price) return 0;
  // Both sides are compared as 64-bit values, so a large unsigned coin amount does not turn
  // negative.
  if (int64_t(player->m_playerData[PLAYER_FIELD_COINAGE]) >= price->m_col1) StableSend(CMSG_BUY_STABLE_SLOT, nullptr);
  return 0;
}

// The current pet is not counted; it is reached as place 0.
int Script_GetNumStablePets(lua_State* L) {
  FrameScriptApi_PushNumber(L, g_stable.count);
  return 1;
}

int Script_GetNumStableSlots(lua_State* L) {
  FrameScriptApi_PushNumber(L, g_stable.slots);
  return 1;
}

int Script_GetStablePetInfo(lua_State* L) {
  const STABLEPET* pet = PetAt(IndexArg(L, "Usage: GetStablePetInfo(index)"));
  uint32_t family = 0;
  const CreatureFamilyRec* rec =
      StableCreatureFamily(pet, STABLE_EVENT_UPDATE, &family) ? g_creatureFamilyDB.GetRecord(int32_t(family)) : nullptr;
  // An empty place and a creature record still on its way look the same to the script: five
  // results with level 0. In the second case the update event tells it to ask again.
  if (!rec) {
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNumber(L, 0);
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNil(L);
    return 5;
  }
  const PetLoyaltyRec* loyalty = g_petLoyaltyDB.GetRecord(int32_t(pet->loyalty));
  FrameScriptApi_PushString(L, rec->m_col17);
  FrameScriptApi_PushString(L, pet->name);
  FrameScriptApi_PushNumber(L, pet->level);
  FrameScriptApi_PushString(L, rec->m_col8[PetInfoLocale()]);
  // A loyalty without a table row gives nil here while the other four results stay valid.
  FrameScriptApi_PushStringOrNil(L, loyalty ? loyalty->m_col1[PetInfoLocale()] : nullptr);
  return 5;
}

int Script_GetNextStableSlotCost(lua_State* L) {
  const StableSlotPricesRec* price = NextSlotPrice();
  FrameScriptApi_PushNumber(L, price ? price->m_col1 : 0);
  return 1;
}

// A place holds a stable pet when the cursor drops it there.
void Drop(int32_t from, int64_t to) {
  // The cursor carries the current pet as -1. With 1 pet stabled and 2 slots, dropping it on place
  // 1 swaps, on place 2 stables it, and on place 3 does nothing.
  if (from == -1) {
    const STABLEPET* target = to >= 1 ? PetAt(to) : nullptr;
    if (target)
      StableSend(CMSG_STABLE_SWAP_PET, &target->petNumber);
    else if (to > int64_t(g_stable.count) && to <= int64_t(g_stable.slots))
      StableSend(CMSG_STABLE_PET, nullptr);
    return;
  }
  const STABLEPET* picked = from >= 1 ? PetAt(from) : nullptr;
  // A stabled pet can only be dropped on the current pet's place; moving it between stabled places
  // sends nothing.
  if (to != 0 || !picked) return;
  // With a pet out the two change places, otherwise the picked one is simply taken out. Both
  // requests name the stabled pet by its number.
  StableSend(PetInfoGetPet() ? CMSG_STABLE_SWAP_PET : CMSG_UNSTABLE_PET, &picked->petNumber);
}

int Script_ClickStablePet(lua_State* L) {
  int64_t index = IndexArg(L, "Usage: ClickStablePet(index)");
  int32_t from = 0;
  // With no stable pet on the cursor a click selects: place 0 stores -1, a stabled place its pet
  // number, and an empty place 0, which clears the selection.
  if (!CursorGetStablePet(&from)) {
    const STABLEPET* pet = index >= 1 ? PetAt(index) : nullptr;
    g_stable.selection = index == 0 ? -1 : pet ? int64_t(pet->petNumber) : 0;
    return 0;
  }
  // Maps the cursor's -1 to place 0 so both use one numbering. A pet dropped where it came from
  // sends nothing, yet the cursor is still cleared.
  int64_t fromPlace = from == -1 ? 0 : from;
  if (fromPlace != index) Drop(from, index);
  CursorClear(true);
  return 0;
}

int Script_PickupStablePet(lua_State* L) {
  int64_t index = IndexArg(L, "Usage: PickupStablePet(index)");
  if (index == 0) {
    // The current pet is picked up only while the pet panel has one, whatever the last list said.
    if (PetInfoGetPet()) CursorPickupStablePet(-1);
  } else if (const STABLEPET* pet = index >= 1 ? PetAt(index) : nullptr) {
    if (pet->petNumber) CursorPickupStablePet(int32_t(index));
  }
  return 0;
}

int Script_GetSelectedStablePet(lua_State* L) {
  // The script gets a place, not a pet number: 0 for the current pet, 1 and up for stabled ones,
  // -1 when nothing matches.
  int64_t found = -1;
  if (g_stable.selection == -1) found = 0;
  for (uint32_t i = 0; g_stable.selection > 0 && i < g_stable.count && found < 0; ++i)
    if (int64_t(g_stable.pets[i].petNumber) == g_stable.selection) found = i + 1;
  FrameScriptApi_PushNumber(L, double(found));
  return 1;
}

// The model frame itself shows the pet once the character model frame type is in
// the interface; the record is asked for so the frame can refresh on its arrival.
int Script_SetPetStablePaperdoll(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScriptApi_Error(L, "Usage: SetPetStablePaperdoll(\"modelFrame\")");
  const STABLEPET* pet = nullptr;
  if (g_stable.selection == -1) {
    pet = PetAt(0);
  } else {
    for (uint32_t i = 0; g_stable.selection > 0 && i < g_stable.count; ++i)
      if (int64_t(g_stable.pets[i].petNumber) == g_stable.selection) pet = &g_stable.pets[i];
  }
  uint32_t family = 0;
  // The family is not used; the call is made for its record request, whose arrival signals the
  // paperdoll event.
  StableCreatureFamily(pet, STABLE_EVENT_UPDATE_PAPERDOLL, &family);
  return 0;
}

int Script_GetStablePetFoodTypes(lua_State* L) {
  const STABLEPET* pet = PetAt(IndexArg(L, "Usage: GetStablePetFoodTypes(index)"));
  uint32_t family = 0;
  // Returns no values at all while the place is empty or its record is unknown.
  return StableCreatureFamily(pet, STABLE_EVENT_UPDATE, &family) ? PetInfoPushFoodTypes(L, family) : 0;
}

// Registering and unregistering both walk this table, so a function added here is also removed
// again.
const struct {
  const char* name;
  FrameScript_Function function;
} kFunctions[] = {
    {"ClosePetStables", Script_ClosePetStables},
    {"StablePet", Script_StablePet},
    {"UnstablePet", Script_UnstablePet},
    {"BuyStableSlot", Script_BuyStableSlot},
    {"GetNumStablePets", Script_GetNumStablePets},
    {"GetNumStableSlots", Script_GetNumStableSlots},
    {"GetStablePetInfo", Script_GetStablePetInfo},
    {"GetNextStableSlotCost", Script_GetNextStableSlotCost},
    {"ClickStablePet", Script_ClickStablePet},
    {"PickupStablePet", Script_PickupStablePet},
    {"GetSelectedStablePet", Script_GetSelectedStablePet},
    {"SetPetStablePaperdoll", Script_SetPetStablePaperdoll},
    {"GetStablePetFoodTypes", Script_GetStablePetFoodTypes},
};
static_assert(sizeof(kFunctions) / sizeof(kFunctions[0]) == 13, "the stable has 13 script functions");

}  // namespace

void StableInfoRegisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_RegisterFunction(row.name, row.function);
}

void StableInfoUnregisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_UnregisterFunction(row.name);
}
