// The action bar: the player's 120 action buttons, each holding one action code
// (0 empty, 1..0x0FFFFFFF a spell, 0x40000000 | a macro id, 0x80000000 | an item
// id). The player's handlers fill it from the server's list; the player changes it
// with the cursor (each change is sent at once as CMSG_SET_ACTION_BUTTON) and uses
// its actions by click or key; spell and item events refresh it. The tooltip reads
// the slots. Slots are 0..119 here and 1..120 in the scripts. Main thread only.
#pragma once

#include <cstdint>

#ifndef NUM_ACTION_BUTTONS
#define NUM_ACTION_BUTTONS 120u
#endif
#define ACTION_BAR_SPELL_LIMIT 0x10000000u
#define ACTION_BAR_KIND_MASK 0xF0000000u
#define ACTION_BAR_KIND_ITEM 0x80000000u
#define ACTION_BAR_KIND_MACRO 0x40000000u

// Empties the 120 slots; EnterWorld updates the bonus bar.
void ActionBarFrameInitialize();
void ActionBarFrameEnterWorld();
// The 14 script functions (GetActionTexture ... ChangeActionBarPage).
void ActionBarFrameRegisterScriptFunctions();
void ActionBarFrameUnregisterScriptFunctions();

// The server's button (a slot past the bar is ignored): an item only while the
// player carries one; send tells the server.
void ActionBarSetActionFromServer(uint32_t slot, uint32_t code, bool send);
// Sends the slot when asked (fatal outside the bar) and fires ACTIONBAR_SLOT_CHANGED.
void ActionBarSlotChanged(uint32_t slot, bool send);
// Empties a slot and tells the server.
void ActionBarClearSlot(uint32_t slot);
// Every slot of a spell the player lost is cleared; a superseded spell's slots get
// the new rank (a clear and the new code sent for each).
void ActionBarRemoveSpell(uint32_t spell);
void ActionBarReplaceSpell(uint32_t oldSpell, uint32_t newSpell);
// An item's count changed: its slots refresh, or clear when none is left.
void ActionBarUpdateItemCount(uint32_t item);
// A macro changed or was deleted: its first slot refreshes or clears.
void ActionBarMacroChanged(uint32_t macro);
void ActionBarMacroDeleted(uint32_t macro);
// The form's bonus bar column; fires UPDATE_BONUS_ACTIONBAR.
void ActionBarUpdateBonusBar();
int32_t ActionBarGetBonusBarOffset();

// Using, picking up and placing (slot fatal outside the bar). Use acts only as the
// player's own action; with checkCursor a held spell, item or macro is placed instead.
void ActionBarUseAction(uint32_t slot, bool checkCursor, bool onSelf);
void ActionBarPickupAction(uint32_t slot);
void ActionBarPlaceAction(uint32_t slot);

// The code of a slot; 0 for an empty slot and past the bar.
uint32_t ActionBarSlots(uint32_t slot);
// True when the slot holds a spell whose first effect is the attack effect.
bool ActionBarIsAttackAction(uint32_t slot);
// The cooldown of the slot's spell or item (ms); all 0 for an empty slot or a macro.
void ActionBarGetCooldown(uint32_t slot, uint32_t* start, uint32_t* duration, int32_t* enabled);
// The attack's icon path (the form's, a wand's reset or the main hand's); valid
// until the next texture call; null without an active player.
const char* ActionBarGetAttackTexture();
// The number of such items the player carries (their charges when the item has them).
uint32_t ActionBarItemCount(uint32_t item);
