// The player's state as interface events: alive or dead, spells given an item
// or the trade's untraded item as their target (the enchantment-replacement
// questions), invitations, screenshots and messages.
//
// Main thread only.
#pragma once

#include <cstdint>

void GameUIUpdatePlayerAliveState();
void GameUISpellTargetItem(uint64_t item);
uint64_t GameUIGetEnchantItem();
// The trade's untraded item (the other player's) as the target of the spell being
// cast; a permanent enchantment it would replace is asked about first
// (TRADE_REPLACE_ENCHANT).
void GameUISpellTargetTradeItem();
void GameUIFireResurrectRequest(const char* name);
void GameUIFirePartyInviteRequest(const char* name);
void GameUIFirePartyInviteCancel();
void GameUIFireGuildInviteRequest(const char* name, const char* guild);
void GameUIFireGuildInviteCancel();
void GameUIScreenshotDone(int32_t success);
void GameUIShowMessage(const char* text, int32_t error);
// The interface's frames drawn or not (they keep updating).
void GameUIShowInterface();
void GameUIHideInterface();
