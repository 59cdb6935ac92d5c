// The spell code's entries of the object classes' tables (GameObjectClientHooks.h,
// ItemClientHooks.h): a spell row's effects and range, casting from a game object's
// key or an item, casting at an object, and the item whose cast is under way.
// Main thread only.
#pragma once

struct GAMEOBJECTCLIENTHOOKS;
struct ITEMCLIENTHOOKS;

void SpellFillGameObjectHooks(GAMEOBJECTCLIENTHOOKS* hooks);
void SpellFillItemHooks(ITEMCLIENTHOOKS* hooks);
