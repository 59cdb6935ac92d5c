// The pet bar and the pet's status: the unit the player controls (a tamed or
// summoned pet, or a charmed creature), its behaviour mode and current order, the
// end of a temporary pet, and the ten action words of the bar. The player's pet
// messages fill it through the entry points below; the script functions send the
// player's commands, slot changes, renames and abandons. Main thread only.
#pragma once

#include <cstdint>

#define PET_NUM_ACTIONS 10u

// Action word: bits 0-15 the id (a spell, or the mode or order number), bits 24-29
// the type, bit 30 autocast on, bit 31 autocast allowed; 0 is an empty slot.
#define PET_ACTION_ID(word) ((word)&0xFFFFu)
#define PET_ACTION_TYPE(word) (((word) >> 24) & 0x3Fu)
#define PET_ACTION_SAME_MASK 0x3FFFFFFFu
#define PET_AUTOCAST_ON 0x40000000u
#define PET_AUTOCAST_ALLOWED 0x80000000u
#define PET_TYPE_SPELL 1u
#define PET_TYPE_MODE 6u
#define PET_TYPE_ORDER 7u

// The module's hooks; the 25 script functions.
void PetInfoInitialize();
void PetInfoEnterWorld();
void PetInfoLeaveWorld();
void PetInfoRegisterScriptFunctions();
void PetInfoUnregisterScriptFunctions();

// The entry points of the player's pet messages.
void PetClearActions();
// The pet (0 for none) and the tick at which a temporary pet ends (0 for none);
// fires PET_BAR_UPDATE, and PET_UI_UPDATE or PET_UI_CLOSE when the pet changed.
void PetSetPet(uint64_t pet, uint32_t endTick);
void PetSetModeWord(uint32_t word);
// A slot's word (slot below PET_NUM_ACTIONS); send: the player's own change, told to
// the server. A mode or order id outside its token list becomes an empty slot.
void PetSetAction(uint32_t slot, uint32_t word, bool send);
void PetFireShowGrid();
void PetFireHideGrid();
void PetFireUpdateCooldown();

// The token of a mode (0-2) or order (0-3); null for another id.
const char* PetGetModeToken(uint32_t id);
const char* PetGetOrderToken(uint32_t id);

// Runs a command word at a target (0: none): a mode or order changes the bar's state,
// an attack needs a target the player may attack, and the word goes to the server
// for the pet.
void PetInfoCommand(uint32_t word, uint64_t target);
// The command goes to the pet the pet bar holds; without one there is none to give.
void PetInfoCommandHeldPet(uint32_t word, uint64_t target);

uint64_t PetInfoGetPet();
uint32_t PetInfoGetAction(uint32_t slot);
uint32_t PetInfoGetModeWord();
