// A panel library installed by a test as the program installs it: its entries are
// written into copies of the tables installed now, and each copy is installed.
// Header-only, so that the fuzzers, which take the test helpers' headers, share it.
#pragma once

#include "GameObjectClientHooks.h"
#include "GameUICharacterHooks.h"
#include "GameUIServices.h"
#include "ItemClientHooks.h"
#include "ObjectClientServices.h"
#include "PanelJoins.h"
#include "PlayerPanelHooks.h"
#include "UnitClientHooks.h"

inline void PanelsTestInstall(void (*install)(const PANELJOINS& joins)) {
  PLAYERPANELHOOKS player = PlayerPanelHooks();
  GAMEUIWORLDHOOKS world = GameUIWorld();
  ITEMCLIENTHOOKS items = ItemClientHooks();
  UNITCLIENTHOOKS units = UnitClientHooks();
  OBJECTCLIENTHOOKS objects = ObjectClientHooks();
  GAMEOBJECTCLIENTHOOKS gameObjects = GameObjectClientHooks();
  GAMEUICHARACTERHOOKS character = GameUICharacter();
  install({&player, &world, &items, &units, &objects, &gameObjects, &character});
  PlayerSetPanelHooks(&player);
  GameUIWorldSetHooks(&world);
  ItemClientSetHooks(&items);
  UnitClientSetHooks(&units);
  ObjectClientSetHooks(&objects);
  GameObjectClientSetHooks(&gameObjects);
  GameUICharacterSetHooks(&character);
}
