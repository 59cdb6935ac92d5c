// The object classes' calls up into the interface, the spells and the player code:
// the marker of the player's corpse and the minimap's, the spells and casts the
// locks of game objects ask for, the items' casts, loot, cursor and quest requests,
// the interface's alive or dead state, and the players' owner line, party presence
// and talent refresh. The entries are written into the tables
// the start-up builds before it installs each of them once; the corpse's table is
// the joins' own.
//
// Main thread only.
#pragma once

struct GAMEOBJECTCLIENTHOOKS;
struct GAMEUIWORLDHOOKS;
struct ITEMCLIENTHOOKS;
struct OBJECTCLIENTHOOKS;
struct PLAYERCLIENTHOOKS;

void ClientObjectJoinGameObjects(GAMEOBJECTCLIENTHOOKS* objects);
void ClientObjectJoinItems(ITEMCLIENTHOOKS* items);
void ClientObjectJoinObjects(OBJECTCLIENTHOOKS* objects);
void ClientObjectJoinPlayer(PLAYERCLIENTHOOKS* player);
void ClientObjectJoinWorld(GAMEUIWORLDHOOKS* world);
void ClientObjectJoinsInstall();
void ClientObjectJoinsRemove();
