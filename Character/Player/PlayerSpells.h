// The player's spell lists and action buttons as the server sends them: the
// known spells once on world entry (with their remaining cooldowns), each learned
// or superseded spell, the 120 action-button values, the pet's spells and bar,
// and emotes played by units. Until the active player object exists the spells
// and buttons are stored and its creation applies them; afterwards spell changes
// go to the player at once. Main thread only.
#pragma once

#include <cstdint>

#include "Net/Opcodes.h"

class CDataStore;
class CGPlayer_C;

#define NUM_ACTION_BUTTONS 120u
#define NUM_PET_ACTIONS 10u
// Action-button values below this are spell ids; the action bar reads the others.
#define ACTION_BUTTON_SPELL_LIMIT 0x10000000

// SMSG_ACTION_BUTTONS (295), SMSG_INITIAL_SPELLS (296), SMSG_LEARNED_SPELL (297),
// SMSG_SUPERCEDED_SPELL (298), SMSG_PET_SPELLS (375), SMSG_EMOTE (257).
int32_t PlayerOnActionButtons(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t PlayerOnInitialSpells(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t PlayerOnLearnedSpell(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t PlayerOnSupercededSpell(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t PlayerOnPetSpells(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t PlayerOnEmote(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);

// The active player's creation: the spell book rebuilt from the stored spells in
// arrival order, and the stored buttons restored to the action bar (a spell only
// while the player knows it).
void PlayerApplyStoredSpells(CGPlayer_C* player);
void PlayerRestoreActionButtons(CGPlayer_C* player);
// The module stops: the stored spells and the dual-wield spell are forgotten.
void PlayerSpellsClear();

// The stored spells (spell id in the low half, signed spell-book value in the high
// half) and buttons.
uint32_t PlayerStoredSpellCount();
uint32_t PlayerStoredSpell(uint32_t index);
int32_t PlayerStoredActionButton(uint32_t slot);
