// The script methods that describe an entry of a window the panels keep: an action
// slot, a buff of the player, a loot slot, a quest log item or spell, a merchant's
// item and both sides of a trade. Indexes outside a window's table (a buff past
// the table, a loot slot past the slots) find nothing and change nothing.
#include "ActionBarFrame.h"
#include "BuffFrame.h"
#include "CGBag_C.h"
#include "CGItem_C.h"
#include "CGObject_C.h"
#include "DBServerRecords.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "GameUIFormat.h"
#include "LootFrame.h"
#include "MerchantFrame.h"
#include "ObjectMgrClient.h"
#include "Os/OsTime.h"
#include "QuestLog.h"
#include "SStr.h"
#include "TooltipScriptInternal.h"
#include "Trade.h"
#include "TradeFrame.h"

namespace {

constexpr uint32_t kItemFlagWrapped = 0x00080000u;
constexpr uint32_t kMinuteMs = 60000;

// A script index counted from 1, made 0-based: negative for 0 or less.
int64_t Index0(lua_State* L, int index) {
  return int64_t(FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, index))) - 1;
}

// The same as an unsigned index: 0 or less wraps past every table.
uint32_t Slot0(lua_State* L, int index) {
  int64_t slot = Index0(L, index);
  return slot < 0 ? UINT32_MAX : uint32_t(slot);
}

uint32_t Remaining(uint32_t start, uint32_t duration) {
  int64_t left = int64_t(start) + int64_t(duration) - int64_t(OsGetTickCount());
  return left > 0 ? uint32_t(left) : 0;
}

CGItem_C* ItemOf(uint64_t guid) {
  CGObject_C* object = guid ? ClntObjMgrFindObject(guid) : nullptr;
  return object && object->IsA(TYPEMASK_ITEM) ? static_cast<CGItem_C*>(object) : nullptr;
}

// A localised text on its own white line, then shown.
void ShowWhiteText(CGTooltip* tooltip, const char* key) {
  char text[32];
  SStrCopy(text, FrameScript_GetText(key, -1, 0), sizeof(text));
  tooltip->AddColoredLine(text, &TOOLTIP_COLOR_WHITE, false);
  TooltipScriptShow(tooltip);
}

// The item action's tooltip: the first carried item of the id, with its cooldown,
// creator and the charges of all such items.
bool BuildActionItem(CGTooltip* tooltip, int32_t itemId, uint32_t start, uint32_t duration) {
  CGObject_C* player = ClntObjMgrObjectPtr(ClntObjMgrGetActivePlayer(), __FILE__, __LINE__);
  const CGBag_C* bag = player ? player->GetBag() : nullptr;
  CGItem_C* item = bag ? bag->FindItem(itemId, 0) : nullptr;
  if (!item) {
    ShowWhiteText(tooltip, "USE_ITEM");
    return false;
  }
  tooltip->ClearItemDetails();
  tooltip->m_itemCooldown = int32_t(start && duration ? Remaining(start, duration) : 0);
  tooltip->m_itemCreatorGUID = item->WordGUID(ITEM_WORD_CREATOR);
  const ItemStats_C* record = item->GetRecord();
  uint32_t charges = record ? record->m_spell[2][0] : 0;
  if (charges != 0 && charges != UINT32_MAX) tooltip->m_itemCharges = int32_t(bag->CountItemCharges(itemId, 0));
  int32_t entry = int32_t(item->GetEntryID());
  return tooltip->BuildItem(entry, item->GetGUID(), item->GetGUID(), false, false, true, false);
}

}  // namespace

// SetAction(slot) -> 1 or nil.
int TooltipScript_SetAction(lua_State* L) {
  CGTooltip* tooltip = FrameScript_GetThis<CGTooltip>(L);
  if (!FrameScriptApi_IsNumber(L, 2)) FrameScriptApi_Error(L, "Usage: SetAction(slot)");
  uint32_t slot = Slot0(L, 2);
  uint32_t start = 0, duration = 0;
  int32_t enabled = 0;
  ActionBarGetCooldown(slot, &start, &duration, &enabled);
  tooltip->ClearLines();
  bool timed = false;
  uint32_t value = ActionBarSlots(slot);
  if (ActionBarIsAttackAction(slot)) {
    ShowWhiteText(tooltip, "ATTACK");
  } else if ((value & ACTION_BAR_KIND_MASK) == ACTION_BAR_KIND_ITEM) {
    timed = BuildActionItem(tooltip, int32_t(value & 0x7FFFFFFFu), start, duration);
  } else if ((value & ACTION_BAR_KIND_MASK) == ACTION_BAR_KIND_MACRO) {
    tooltip->BuildMacro(value & ~ACTION_BAR_KIND_MACRO);
  } else if (value && value < ACTION_BAR_SPELL_LIMIT) {
    bool running = enabled && start && duration;
    timed = tooltip->BuildSpell(int32_t(value), true, running ? Remaining(start, duration) : 0, false, nullptr);
    timed = timed && running;
  }
  FrameScriptApi_PushFlag(L, timed);
  return 1;
}

// SetPlayerBuff(buffIndex): the index counts from 0.
int TooltipScript_SetPlayerBuff(lua_State* L) {
  CGTooltip* tooltip = FrameScript_GetThis<CGTooltip>(L);
  if (!FrameScriptApi_IsNumber(L, 2)) FrameScriptApi_Error(L, "Usage: SetPlayerBuff(buffIndex)");
  int64_t index = Index0(L, 2) + 1;
  BUFFENTRY buff;
  if (index < 0 || !BuffFrameGetBuff(uint32_t(index), &buff) || buff.spell <= 0) return 0;
  tooltip->BuildAura(buff.spell, buff.level, buff.applications, buff.flags);
  if (BuffFrameHasExpiry(uint32_t(index))) {
    uint32_t left = BuffFrameGetTimeLeft(uint32_t(index));
    char format[64];
    char line[32];
    if (left >= kMinuteMs) {
      SStrCopy(format, FrameScript_GetText("SPELL_TIME_REMAINING_MIN", -1, 0), sizeof(format));
      GameUIFormat(line, sizeof(line), format, "I", int32_t(double(left) / kMinuteMs + 0.99));
    } else {
      SStrCopy(format, FrameScript_GetText("SPELL_TIME_REMAINING_SEC", -1, 0), sizeof(format));
      GameUIFormat(line, sizeof(line), format, "I", int32_t(left / 1000));
    }
    tooltip->AddDefaultLine(line, nullptr, false);
  }
  TooltipScriptShow(tooltip);
  return 0;
}

// SetLootItem(slot): the money slot and empty slots show nothing.
int TooltipScript_SetLootItem(lua_State* L) {
  CGTooltip* tooltip = FrameScript_GetThis<CGTooltip>(L);
  if (!FrameScriptApi_IsNumber(L, 2)) FrameScriptApi_Error(L, "Usage: SetLootItem(slot)");
  uint32_t slot = Slot0(L, 2);
  int32_t item = int32_t(LootFrameGetSlotItem(slot));
  if (item <= 0) return 0;
  tooltip->ClearItemDetails();
  tooltip->m_itemPropertySeed = LootFrameGetSlotUniqueValue(slot);
  tooltip->m_itemRandomProperty = LootFrameGetSlotSuffix(slot);
  tooltip->BuildItem(item, LootFrameGetGuid(), 0, false, false, true, false);
  return 0;
}

// SetQuestLogItem(type, index): an item of the quest selected in the quest log.
int TooltipScript_SetQuestLogItem(lua_State* L) {
  CGTooltip* tooltip = FrameScript_GetThis<CGTooltip>(L);
  const char* invalid = "Invalid quest item in SetQuestLogItem(\"type\", index)";
  if (!FrameScriptApi_IsString(L, 2) || !FrameScriptApi_IsNumber(L, 3)) FrameScriptApi_Error(L, "%s", invalid);
  int32_t item = QuestLogGetItem(FrameScriptApi_ToString(L, 2), Slot0(L, 3));
  if (item <= 0) FrameScriptApi_Error(L, "%s", invalid);
  tooltip->BuildItem(item, 0, 0, false, false, false, false);
  return 0;
}

int TooltipScript_SetQuestLogRewardSpell(lua_State* L) {
  CGTooltip* tooltip = FrameScript_GetThis<CGTooltip>(L);
  int32_t spell = QuestLogGetRewardSpell();
  if (spell > 0) tooltip->BuildSpell(spell, false, 0, false, nullptr);
  return 0;
}

// SetMerchantItem(slot): an item of the open merchant's list.
int TooltipScript_SetMerchantItem(lua_State* L) {
  CGTooltip* tooltip = FrameScript_GetThis<CGTooltip>(L);
  if (!FrameScriptApi_IsNumber(L, 2)) FrameScriptApi_Error(L, "Invalid merchant slot in SetMerchantItem");
  uint64_t merchant = MerchantFrameGetVendor();
  int32_t item = merchant ? int32_t(MerchantItems(Slot0(L, 2))) : 0;
  if (item) tooltip->BuildItem(item, merchant, 0, false, false, false, false);
  return 0;
}

// SetTradePlayerItem(slot): the player's own item in a trade slot.
int TooltipScript_SetTradePlayerItem(lua_State* L) {
  CGTooltip* tooltip = FrameScript_GetThis<CGTooltip>(L);
  if (!FrameScriptApi_IsNumber(L, 2)) FrameScriptApi_Error(L, "Invalid trade slot in SetTradePlayerItem");
  CGItem_C* item = ItemOf(TradeWindowSlotsPlayerItem(Slot0(L, 2)));
  if (!item) return 0;
  tooltip->ClearItemDetails();
  tooltip->m_itemCreatorGUID = item->WordGUID(ITEM_WORD_CREATOR);
  tooltip->m_itemGiftCreatorGUID = item->WordGUID(ITEM_WORD_GIFTCREATOR);
  tooltip->m_itemFlags = (item->Word(ITEM_WORD_FLAGS) & kItemFlagWrapped) ? 1 : 0;
  tooltip->m_itemProposedEnchant = int32_t(TradeGetEnchantSpell(1));
  tooltip->BuildItem(int32_t(item->GetEntryID()), item->GetGUID(), item->GetGUID(), false, false, true, false);
  return 0;
}

// SetTradeTargetItem(slot): the partner's item in a trade slot, as the server listed it.
int TooltipScript_SetTradeTargetItem(lua_State* L) {
  CGTooltip* tooltip = FrameScript_GetThis<CGTooltip>(L);
  if (!FrameScriptApi_IsNumber(L, 2)) FrameScriptApi_Error(L, "Invalid trade slot in SetTradeTargetItem");
  TRADETARGETSLOT slot;
  if (!TradeWindowSlotsTarget(Slot0(L, 2), &slot) || slot.itemId <= 0) return 0;
  tooltip->ClearItemDetails();
  tooltip->m_itemEnchants[0] = slot.enchantment;
  tooltip->m_itemCreatorGUID = slot.creator;
  tooltip->m_itemFlags = slot.wrapped ? 1 : 0;
  tooltip->m_itemGiftCreatorGUID = slot.giftCreator;
  tooltip->m_itemPropertySeed = slot.propertySeed;
  tooltip->m_itemRandomProperty = slot.randomProperty;
  tooltip->m_itemCharges = slot.charges;
  tooltip->m_itemProposedEnchant = int32_t(TradeGetEnchantSpell(0));
  tooltip->BuildItem(slot.itemId, TradeFrameGetTrader(), 0, false, false, true, false);
  return 0;
}
