// A panel library installed by a test as the program installs it: its slots through
// its own install, and its answers (the entries the program's whole tables name for
// it, in the library's *TestJoins.h) written into copies of the tables installed now,
// each copy then installed. Header-only, so that the fuzzers, which take the test
// helpers' headers, share it.
#pragma once

#include "GameObjectClientHooks.h"
#include "GameUICharacterHooks.h"
#include "GameUIServices.h"
#include "ItemClientHooks.h"
#include "ObjectClientServices.h"
#include "PlayerPanelHooks.h"
#include "UnitClientHooks.h"

// The lower layers' tables the panels answer entries of.
struct PANELTESTTABLES {
  PLAYERPANELHOOKS player;
  GAMEUIWORLDHOOKS world;
  ITEMCLIENTHOOKS items;
  UNITCLIENTHOOKS units;
  OBJECTCLIENTHOOKS objects;
  GAMEOBJECTCLIENTHOOKS gameObjects;
  GAMEUICHARACTERHOOKS character;
};

inline void PanelsTestInstall(void (*install)(), void (*join)(PANELTESTTABLES& tables)) {
  install();
  PANELTESTTABLES t = {PlayerPanelHooks(),  GameUIWorld(),           ItemClientHooks(), UnitClientHooks(),
                       ObjectClientHooks(), GameObjectClientHooks(), GameUICharacter()};
  join(t);
  PlayerSetPanelHooks(&t.player);
  GameUIWorldSetHooks(&t.world);
  ItemClientSetHooks(&t.items);
  UnitClientSetHooks(&t.units);
  ObjectClientSetHooks(&t.objects);
  GameObjectClientSetHooks(&t.gameObjects);
  GameUICharacterSetHooks(&t.character);
}
