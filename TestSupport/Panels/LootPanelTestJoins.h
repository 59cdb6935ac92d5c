// The loot panel installed for a test, with its answers in the lower layers' tables as
// the program's whole tables name them (a test in the program's folder holds the two
// together): the loot window.
#pragma once

#include "LootFrame.h"
#include "LootPanelInstall.h"
#include "PanelsTestInstall.h"

inline void LootPanelTestJoin(PANELTESTTABLES& t) {
  t.player.lootFrameMoneyCleared = LootFrameMoneyCleared;
  t.world.lootGuid = LootFrameGetGuid;
  t.world.lootClose = LootFrameClose;
  t.world.lootOpen = LootFrameSetLoot;
  t.world.lootClearSlot = LootFrameClearSlot;
  t.world.lootIsEmpty = LootFrameIsEmpty;
}

inline void LootPanelTestInstall() { PanelsTestInstall(LootPanelInstall, LootPanelTestJoin); }
