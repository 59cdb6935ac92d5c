// The object classes' calls up into the interface, the world, the spells and the
// player code, one whole table each: the interface's alive or dead state; game
// objects' sounds, errors, cursors, locks and casts; items' loot, cursor, casts and
// the player's inventory calls, and the panels' windows each reaches (the party, the
// item-text reader, the mailbox, the bags, trade, the lists an item changes). The
// corpse's table is installed here whole.
//
// Main thread only.
#pragma once

#include "GameObjectClientHooks.h"
#include "ItemClientHooks.h"
#include "ObjectClientServices.h"

OBJECTCLIENTHOOKS ClientObjectClientHooks();
GAMEOBJECTCLIENTHOOKS ClientGameObjectClientHooks();
ITEMCLIENTHOOKS ClientItemClientHooks();
void ClientObjectJoinsInstall();
void ClientObjectJoinsRemove();
