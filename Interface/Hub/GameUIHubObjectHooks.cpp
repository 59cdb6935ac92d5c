/*
 * Fills hook tables with small adapters that turn the tables' integer and optional arguments into
 * the hub's own calls.
 */
#include "GameUIHubObjectHooks.h"

#include "Cursor/Cursor.h"
#include "CursorContents.h"
#include "GameErrors.h"
#include "GameObjectClientHooks.h"
#include "GameUILoot.h"
#include "ItemClientHooks.h"

void GameUIHubFillGameObjectHooks(GAMEOBJECTCLIENTHOOKS* hooks) {
  hooks->displayGameError = [](uint32_t error, const char* text, int32_t number) {
    // Null text and number 0 mean "not given". The number is passed on only together with a text,
    // so the overload chosen matches the arguments present.
    if (text && number)
      DisplayGameError(error, text, number);
    else if (text)
      DisplayGameError(error, text);
    else
      DisplayGameError(error);
  };
  hooks->cursorGetIdByName = [](const char* name) { return int32_t(CursorKindFromName(name)); };
}

void GameUIHubFillItemHooks(ITEMCLIENTHOOKS* hooks) {
  // The table's flags are integers; any nonzero value counts as true.
  hooks->lootReleaseCurrent = [](uint32_t send, uint32_t keepItemLoot) {
    LootReleaseCurrent(send != 0, keepItemLoot != 0);
  };
  hooks->cursorGetItem = CursorGetItemGuid;
  hooks->cursorClear = [](uint32_t unlock) { CursorClear(unlock != 0); };
  hooks->displayGameError = [](uint32_t error, int32_t number) {
    if (number)
      DisplayGameError(error, number);
    else
      DisplayGameError(error);
  };
}
