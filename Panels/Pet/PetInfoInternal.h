// The pet module's state and helpers, shared by the bar code and its script
// functions.
#pragma once

#include <cstdint>

#include "PetInfo.h"

class CGUnit_C;

struct PETINFOSTATE {
  uint64_t pet;
  uint32_t modeWord;  // byte 0 the behaviour mode, byte 1 the current order
  bool hasExpiry;
  uint32_t expiry;
  bool hasPetWindow;
  uint32_t actions[PET_NUM_ACTIONS];
};

extern PETINFOSTATE g_petInfo;

// The pet's unit object, null while it is not present.
CGUnit_C* PetInfoUnit();
// The unit is the active player, or the active player summoned or charms it.
bool PetInfoIsPlayerOrOwnPet(const CGUnit_C* unit);
uint64_t PetInfoFieldGuid(const CGUnit_C* unit, uint32_t word);
// Whether the pet carries a cancellable aura of the spell.
bool PetInfoHasCancellableAura(uint32_t spell);
// Toggles autocast of a slot whose word allows it.
void PetInfoToggleAutocast(uint32_t slot);
// Places a word from the cursor: autocast bits of the same action elsewhere kept.
void PetPlaceAction(uint32_t word, uint32_t slot);
// The names of the food types in a creature family's mask, pushed; the count.
struct lua_State;
int PetInfoPushFoodTypes(lua_State* L, uint32_t family);
uint32_t PetInfoLocale();
