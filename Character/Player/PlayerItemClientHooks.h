// The player module's entries of the items' table (ItemClientHooks.h): the active
// player's inventory calls on an item by GUID (held item times, the use check,
// opening, unwrapping, the gift wrap waiting for its target), a charter's
// signatures and an item's quest. Main thread only.
#pragma once

struct ITEMCLIENTHOOKS;

void PlayerFillItemHooks(ITEMCLIENTHOOKS* hooks);
