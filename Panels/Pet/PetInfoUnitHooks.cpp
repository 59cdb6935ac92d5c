#include "PetInfoUnitHooks.h"

#include "PetInfo.h"
#include "SpellPlayerHooks.h"
#include "UnitSpellHooks.h"

void PetInfoFillUnitSpellHooks(UNITSPELLHOOKS* hooks) { hooks->activePetGuid = PetInfoGetPet; }

// A cooldown message naming the pet is the pet's.
void PetInfoFillSpellPlayerHooks(SPELLPLAYERHOOKS* hooks) { hooks->petGuid = PetInfoGetPet; }
