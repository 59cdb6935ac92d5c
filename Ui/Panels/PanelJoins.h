// The tables of the layers below the panels whose entries the panels answer. The
// program builds each table, every panel library's install writes its own entries
// into it, and the program then installs each table once. A panel library's remove
// empties only its own slots: the program installs the tables again without it.
//
// Main thread only.
#pragma once

struct GAMEOBJECTCLIENTHOOKS;
struct GAMEUICHARACTERHOOKS;
struct GAMEUIWORLDHOOKS;
struct ITEMCLIENTHOOKS;
struct OBJECTCLIENTHOOKS;
struct PLAYERPANELHOOKS;
struct UNITCLIENTHOOKS;

struct PANELJOINS {
  PLAYERPANELHOOKS* player;
  GAMEUIWORLDHOOKS* world;
  ITEMCLIENTHOOKS* items;
  UNITCLIENTHOOKS* units;
  OBJECTCLIENTHOOKS* objects;
  GAMEOBJECTCLIENTHOOKS* gameObjects;
  GAMEUICHARACTERHOOKS* character;
};
