// The hub's entries of the object classes' tables (GameObjectClientHooks.h,
// ItemClientHooks.h): game errors with their optional text and number, the cursor
// kind a lock type names, the item on the cursor and its clear, and the loot's
// release. Main thread only.
#pragma once

struct GAMEOBJECTCLIENTHOOKS;
struct ITEMCLIENTHOOKS;

void GameUIHubFillGameObjectHooks(GAMEOBJECTCLIENTHOOKS* hooks);
void GameUIHubFillItemHooks(ITEMCLIENTHOOKS* hooks);
