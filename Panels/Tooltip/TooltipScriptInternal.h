// Helpers the tooltip's script-method files share. Not for other folders.
// Main thread only.
#pragma once

#include <cstdint>

#include "FrameScript.h"
#include "Tooltip.h"

// The live frame behind argument index, or null for anything else.
CSimpleFrame* TooltipScriptFrameArg(lua_State* L, int index);
// Reads r, g, b [, a] from index when it holds a number (non-numbers count as 0,
// alpha defaults to 1; components below 0 give 0); returns the index after them,
// or index unchanged when no colour is there.
int TooltipScriptColorArgs(lua_State* L, int index, CImVector* color);
// Sets the shown flag and shows.
void TooltipScriptShow(CGTooltip* tooltip);

// The methods that fill the tooltip from links, units and the interface's windows.
int TooltipScript_SetHyperlink(lua_State* L);
int TooltipScript_SetAction(lua_State* L);
int TooltipScript_SetPlayerBuff(lua_State* L);
int TooltipScript_SetSpell(lua_State* L);
int TooltipScript_SetInventoryItem(lua_State* L);
int TooltipScript_SetLootItem(lua_State* L);
int TooltipScript_SetQuestItem(lua_State* L);
int TooltipScript_SetQuestLogItem(lua_State* L);
int TooltipScript_SetTrainerService(lua_State* L);
int TooltipScript_SetTradeSkillItem(lua_State* L);
int TooltipScript_SetCraftItem(lua_State* L);
int TooltipScript_SetCraftSpell(lua_State* L);
int TooltipScript_SetMerchantItem(lua_State* L);
int TooltipScript_SetTradePlayerItem(lua_State* L);
int TooltipScript_SetTradeTargetItem(lua_State* L);
int TooltipScript_SetBagItem(lua_State* L);
int TooltipScript_SetUnit(lua_State* L);
int TooltipScript_SetUnitBuff(lua_State* L);
int TooltipScript_SetUnitDebuff(lua_State* L);
int TooltipScript_SetTalent(lua_State* L);
int TooltipScript_SetSendMailItem(lua_State* L);
int TooltipScript_SetInboxItem(lua_State* L);
int TooltipScript_SetAuctionSellItem(lua_State* L);
int TooltipScript_SetAuctionItem(lua_State* L);
int TooltipScript_SetQuestRewardSpell(lua_State* L);
int TooltipScript_SetQuestLogRewardSpell(lua_State* L);
// The number of rows of the method table.
constexpr uint32_t TOOLTIP_SCRIPT_METHODS = 36;
