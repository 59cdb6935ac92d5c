// The object classes' calls up into the interface, the world, the spells and the
// player code, one whole table each: the interface's alive or dead state; game
// objects' fades and sounds; items' panels, the windows each reaches (the party, the
// item-text reader, the mailbox, the bags, trade, the lists an item changes). The hub
// (errors, the cursor, loot), the spell code, the spell book and the player module
// fill their own entries (GameUIHubObjectHooks.h, SpellObjectClientHooks.h,
// SpellBookUnitHooks.h, PlayerItemClientHooks.h). The corpse's table is installed
// here whole.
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
