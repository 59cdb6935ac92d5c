// The pet panels installed for a test, with their answers in the lower layers' tables as
// the program's whole tables name them (a test in the program's folder holds the two
// together): the pet bar and a stable place's family.
#pragma once

#include "PanelsTestInstall.h"
#include "PetInfo.h"
#include "PetPanelsInstall.h"
#include "StableInfo.h"

inline void PetPanelsTestJoin(PANELTESTTABLES& t) {
  t.player.petBarClear = PetClearActions;
  t.player.petBarSetAction = PetBarSetServerAction;
  t.player.petBarSetPet = PetBarSetServerPet;
  t.world.stableSlotFamily = StableSlotFamily;
}

inline void PetPanelsTestInstall() { PanelsTestInstall(PetPanelsInstall, PetPanelsTestJoin); }
