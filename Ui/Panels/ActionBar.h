// The action bar's answers to the tooltip: what each of the 120 action slots holds
// (the buttons the server sent, which the player module keeps), whether a slot is
// the attack action, and its cooldown. Main thread only.
#pragma once

#include <cstdint>

// Action values: below ACTION_BAR_ITEM_LIMIT a spell id; top four bits 1000 an item
// (id in the low 31 bits); top four bits 0100 a macro (id with bit 30 cleared).
#define ACTION_BAR_SPELL_LIMIT 0x10000000u
#define ACTION_BAR_KIND_MASK 0xF0000000u
#define ACTION_BAR_KIND_ITEM 0x80000000u
#define ACTION_BAR_KIND_MACRO 0x40000000u

// The value of action slot (0-based); 0 for an empty slot and past the bar.
uint32_t ActionBarSlots(uint32_t slot);
// True when the slot holds a spell whose first effect is the attack effect.
bool ActionBarIsAttackAction(uint32_t slot);
// The cooldown of the slot's spell or item; all 0 for an empty slot or a macro.
void ActionBarGetCooldown(uint32_t slot, uint32_t* start, uint32_t* duration, int32_t* enabled);
