// What the player drags with the mouse: one kind of contents (an item, money, a
// spell, a pet action, a merchant item, an action button, a macro, an inventory
// slot or a stable pet) with its data, shown as the game cursor's icon. Picking
// anything up drops what was held first; dropping plays the matching sound and
// fires CURSOR_UPDATE. Items being moved carry the lock bit of their object.
//
// Main thread only.
#pragma once

#include <cstdint>

struct CMouseEvent;

enum CURSORKIND : uint32_t {
  CURSOR_EMPTY = 0,
  CURSOR_ITEM = 1,
  CURSOR_MONEY = 2,
  CURSOR_SPELL = 3,
  CURSOR_PETSPELL = 4,
  CURSOR_PETACTION = 5,
  CURSOR_MERCHANT = 6,
  CURSOR_ACTIONBUTTON = 8,
  CURSOR_MACRO = 9,
  CURSOR_INVENTORY = 10,
  CURSOR_STABLEPET = 11,
};

void CursorPickupItem(uint64_t item, uint64_t source, uint32_t slot, bool unlock, uint32_t count);
// What the cursor holds (CURSORKIND).
uint32_t CursorGetKind();
// The held item when the cursor holds one, else 0.
uint64_t CursorGetItemGuid();
// What a world click sees held (GAMEUICURSORCONTENTS): an item only when it was
// taken from a slot, money, anything else, or nothing.
uint32_t CursorGetClickContents();
// The item fields whatever the kind.
void CursorGetItem(uint64_t* item, uint64_t* source, uint32_t* slot);
// The count of the held item's stack, and the copper held (0 unless money is held).
uint32_t CursorGetItemCount();
uint32_t CursorGetMoney();
// 0 drops held money; with anything else held it does nothing.
void CursorPickupMoney(uint32_t copper);
void CursorPickupSpell(uint32_t spell, bool pet);
void CursorClearSpell();
// The held spell (book or pet), else 0.
uint32_t CursorGetSpellSlot();
// bits 24..29 the action's kind: 1..5 a spell (bits 0..15 its id), 6 a command,
// 7 a pet mode (bits 0..15 their index).
void CursorPickupPetAction(uint32_t action);
void CursorClearPetAction();
// The held pet action's word, else 0.
uint32_t CursorGetPetAction();
void CursorPickupMacro(uint32_t index);
void CursorClearMacro();
// The held macro's index, else 0.
uint32_t CursorGetMacro();
// A stable slot, or -1 for the current pet.
void CursorPickupStablePet(int32_t slot);
void CursorClearStablePet();
// The held stable slot (-1 the current pet); false when no stable pet is held.
bool CursorGetStablePet(int32_t* slot);
// kind is CURSOR_MERCHANT, CURSOR_ACTIONBUTTON or CURSOR_INVENTORY.
void CursorPickupSlot(uint32_t value, uint32_t displayId, uint32_t id, uint32_t kind);
uint32_t CursorGetSlotValue();
void CursorGetSlot(uint32_t* value, uint32_t* id);
// Drops whatever is held; unlock also releases a held item's lock.
void CursorClear(bool unlock);
// Asks the player to confirm destroying the held item (or reports that it can't be).
void CursorRequestDeleteItem();

// Set or clear the lock bit of the item's object (when it exists) and fire
// ITEM_LOCK_CHANGED; GUID 0 does nothing.
void ItemSetLock(uint64_t item);
void ItemClearLock(uint64_t item);
// Unlocks every item the active player carries, bags' contents too.
void GameUIUnlockAllItems();
// The frame root's press hook: a right press while the cursor holds something
// (or an item use waits) drops it and is taken (1); otherwise 0.
int32_t GameUIOnRootMouseDown(const CMouseEvent& e);

// Forgets the contents without sounds or events (interface load, tests).
void CursorContentsReset();
