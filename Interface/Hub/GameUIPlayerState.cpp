/*
 * Raises script events for the player's state and gives an item to the spell being cast. Both
 * spell paths scan the spell's three effects for an enchanting one. If it would replace an
 * enchantment, they fire a question event with the old and new names and return without casting;
 * otherwise the target goes on to a world hook. Only GameUISpellTargetItem remembers which item it
 * asked about, in s_enchantItem.
 */
#include "GameUIPlayerState.h"

#include "CSimpleTop.h"
#include "ClientDBRecords.h"
#include "CurrentLocale.h"
#include "CursorContents.h"
#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "GameUI.h"
#include "GameUIItem.h"
#include "GameUIServices.h"
#include "ObjectMgrClient.h"
#include "ScriptEvents.h"

namespace {

const uint32_t kUnitHealth = 14;
const uint32_t kItemFlagNoEnchantReplace = 0x2000;
const int32_t kEffectEnchantPermanent = 53;
const int32_t kEffectEnchantTemporary = 54;

// Set just before EVENT_REPLACE_ENCHANT fires and kept until the next such question, so it means
// something only after that event.
uint64_t s_enchantItem = 0;

// A locale outside the table falls back to column 0 and a null name becomes "", so the result can
// go straight to a "%s" argument. rec must not be null.
const char* EnchantName(const SpellItemEnchantmentRec* rec) {
  int32_t locale = g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? g_currentLocale : 0;
  const char* name = rec->m_col13[locale];
  return name ? name : "";
}

}  // namespace

void GameUIUpdatePlayerAliveState() {
  uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
  if (!player) return;
  // Health is compared as signed, so 0 and negative values both count as dead. The event fires on
  // every call, not only when the state changes.
  if (int32_t(GameUIUnitField(player, kUnitHealth)) > 0) {
    FrameScript_SignalEvent(EVENT_PLAYER_ALIVE);
    return;
  }
  FrameScript_SignalEvent(EVENT_PLAYER_DEAD);
  CursorClear(true);
}

void GameUISpellTargetItem(uint64_t item) {
  const GAMEUIWORLDHOOKS& w = GameUIWorld();
  if (!GameUIObjectTypeMask(item)) return;
  uint32_t spellId = w.spellCurrentCastId ? w.spellCurrentCastId() : 0;
  const SpellRec* spell = spellId ? g_spellDB.GetRecord(int32_t(spellId)) : nullptr;
  // With no spell being cast, or no hook to ask, the id is 0 and the item is ignored.
  if (!spell) return;
  for (uint32_t i = 0; i < 3; ++i) {
    int32_t effect = spell->m_col56[i];
    if (effect != kEffectEnchantPermanent && effect != kEffectEnchantTemporary) continue;
    // An item with this flag ends the whole attempt: no question and no cast.
    if (GameUIItemFlags(item) & kItemFlagNoEnchantReplace) return;
    // Effect 53 reads enchantment slot 0, effect 54 reads slot 1.
    uint32_t current = GameUIItemEnchantment(item, effect == kEffectEnchantPermanent ? 0 : 1);
    if (!current) continue;
    const SpellItemEnchantmentRec* old = g_spellItemEnchantmentDB.GetRecord(int32_t(current));
    const SpellItemEnchantmentRec* next = g_spellItemEnchantmentDB.GetRecord(spell->m_effectMiscValue[i]);
    if (!old || !next) continue;
    // Stored before the event so that a handler calling GameUIGetEnchantItem gets this item.
    s_enchantItem = item;
    FrameScript_SignalEventArgs(EVENT_REPLACE_ENCHANT, "%s%s", EnchantName(old), EnchantName(next));
    return;
  }
  // Reached when no effect raised a question. The item's guid goes through the same hook as a unit
  // target.
  if (w.spellCastAtUnit) w.spellCastAtUnit(item);
}

uint64_t GameUIGetEnchantItem() { return s_enchantItem; }

void GameUISpellTargetTradeItem() {
  const GAMEUIWORLDHOOKS& w = GameUIWorld();
  uint32_t spellId = w.spellCurrentCastId ? w.spellCurrentCastId() : 0;
  const SpellRec* spell = spellId ? g_spellDB.GetRecord(int32_t(spellId)) : nullptr;
  if (spell && w.tradePartner && w.tradePartner()) {
    for (uint32_t i = 0; i < 3; ++i) {
      // Only permanent enchantments are asked about in a trade; a temporary one goes straight to
      // the hook.
      if (spell->m_col56[i] != kEffectEnchantPermanent) continue;
      uint32_t current = w.tradeTargetItemEnchantment ? w.tradeTargetItemEnchantment() : 0;
      const SpellItemEnchantmentRec* old = current ? g_spellItemEnchantmentDB.GetRecord(int32_t(current)) : nullptr;
      const SpellItemEnchantmentRec* next = g_spellItemEnchantmentDB.GetRecord(spell->m_effectMiscValue[i]);
      // The player confirms the replacement first (ReplaceTradeEnchant).
      if (old && next) {
        FrameScript_SignalEventArgs(EVENT_TRADE_REPLACE_ENCHANT, "%s%s", EnchantName(old), EnchantName(next));
        return;
      }
      // The first permanent effect decides; later effects are not looked at.
      break;
    }
  }
  if (w.spellTargetTradeItem) w.spellTargetTradeItem();
}

void GameUIFireResurrectRequest(const char* name) {
  FrameScript_SignalEventArgs(EVENT_RESURRECT_REQUEST, "%s", name ? name : "");
}

void GameUIFirePartyInviteRequest(const char* name) {
  FrameScript_SignalEventArgs(EVENT_PARTY_INVITE_REQUEST, "%s", name ? name : "");
}

void GameUIFirePartyInviteCancel() { FrameScript_SignalEvent(EVENT_PARTY_INVITE_CANCEL); }

void GameUIFireGuildInviteRequest(const char* name, const char* guild) {
  FrameScript_SignalEventArgs(EVENT_GUILD_INVITE_REQUEST, "%s%s", name ? name : "", guild ? guild : "");
}

void GameUIFireGuildInviteCancel() { FrameScript_SignalEvent(EVENT_GUILD_INVITE_CANCEL); }

void GameUIScreenshotDone(int32_t success) {
  FrameScript_SignalEvent(success ? EVENT_SCREENSHOT_SUCCEEDED : EVENT_SCREENSHOT_FAILED);
}

void GameUIShowInterface() {
  // Without a root there is nothing to switch and the call has no effect.
  if (CSimpleTop* root = GameUIGetRoot()) root->m_showFrames = 1;
}

void GameUIHideInterface() {
  if (CSimpleTop* root = GameUIGetRoot()) root->m_showFrames = 0;
}

void GameUIShowMessage(const char* text, int32_t error) {
  if (!text || !*text) return;
  // The text is an argument, not the format, so a percent sign in it is harmless.
  FrameScript_SignalEventArgs(error ? EVENT_UI_ERROR_MESSAGE : EVENT_UI_INFO_MESSAGE, "%s", text);
}
