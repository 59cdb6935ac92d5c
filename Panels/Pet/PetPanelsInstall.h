// Installs the pet's action bar and status and the stable: their life-cycle hooks' and script functions'
// slots in the game UI. Their answers to the lower layers' tables are the functions
// the program names in the whole tables it builds. Called once at start-up after
// PanelsInstall; PetPanelsRemove empties the slots. Main thread only.
#pragma once

#include <cstdint>

void PetPanelsInstall();
void PetPanelsRemove();

// The pet bar's slot and its pet as the server sets them, in the shape of the
// player's panel table: nothing is sent back.
void PetBarSetServerAction(uint32_t slot, uint32_t word);
void PetBarSetServerPet(uint64_t guid, uint32_t endTick, uint32_t modeWord);
