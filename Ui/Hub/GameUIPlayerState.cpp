/*
 * Turns changes around the player into interface events: life and death, invitations,
 * resurrection, screenshots and messages. World data comes through the GameUIWorld table, whose
 * entries are tested for null before use. Enchanting is the one flow with memory:
 * GameUISpellTargetItem either casts at the item or keeps it in s_enchantItem and signals, and
 * GameUIGetEnchantItem hands it out afterwards.
 */
#include "GameUIPlayerState.h"

#include "CSimpleTop.h"
#include "ClientDBRecords.h"
#include "CurrentLocale.h"
#include "CursorContents.h"
#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "GameUI.h"
#include "GameUIServices.h"
#include "ScriptEvents.h"

namespace {

const uint32_t kEventScreenshotSucceeded = 185;
const uint32_t kEventScreenshotFailed = 186;
const uint32_t kEventPlayerAlive = 244;
const uint32_t kEventPlayerDead = 245;
const uint32_t kEventResurrectRequest = 250;
const uint32_t kEventPartyInviteRequest = 251;
const uint32_t kEventPartyInviteCancel = 252;
const uint32_t kEventGuildInviteRequest = 253;
const uint32_t kEventGuildInviteCancel = 254;
const uint32_t kEventReplaceEnchant = 373;
const uint32_t kUnitHealth = 14;
const uint32_t kItemFlagNoEnchantReplace = 0x2000;
const int32_t kEffectEnchantPermanent = 53;
const int32_t kEffectEnchantTemporary = 54;

// Stays set until the next replacement overwrites it.
uint64_t s_enchantItem = 0;

// A locale out of range falls back to column 0 and a missing name to an empty string, so the
// event's "%s" gets a valid pointer.
const char* EnchantName(const SpellItemEnchantmentRec* rec) {
  int32_t locale = g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? g_currentLocale : 0;
  const char* name = rec->m_col13[locale];
  return name ? name : "";
}

}  // namespace

void GameUIUpdatePlayerAliveState() {
  const GAMEUIWORLDHOOKS& w = GameUIWorld();
  uint64_t player = w.activePlayer ? w.activePlayer() : 0;
  if (!player) return;
  // Health is compared as signed, and a world without unitField counts the player as dead.
  if (w.unitField && int32_t(w.unitField(player, kUnitHealth)) > 0) {
    FrameScript_SignalEvent(kEventPlayerAlive);
    return;
  }
  FrameScript_SignalEvent(kEventPlayerDead);
  CursorClear(true);
}

// Casts the current spell at the item unless an enchant effect would replace an enchantment
// already there. In that case the event goes out with the old and new names and the cast is left
// undone.
void GameUISpellTargetItem(uint64_t item) {
  const GAMEUIWORLDHOOKS& w = GameUIWorld();
  if (!item || !w.objectTypeMask || !w.objectTypeMask(item)) return;
  uint32_t spellId = w.spellCurrentCastId ? w.spellCurrentCastId() : 0;
  const SpellRec* spell = spellId ? g_spellDB.GetRecord(int32_t(spellId)) : nullptr;
  if (!spell) return;
  for (uint32_t i = 0; i < 3; ++i) {
    int32_t effect = spell->m_col56[i];
    if (effect != kEffectEnchantPermanent && effect != kEffectEnchantTemporary) continue;
    // A flagged item ends the call with neither event nor cast.
    if (w.itemFlags && (w.itemFlags(item) & kItemFlagNoEnchantReplace)) return;
    // Slot 0 holds the permanent enchantment and slot 1 the temporary one. An empty slot has
    // nothing to replace, so the search goes on.
    uint32_t current = w.itemEnchantment ? w.itemEnchantment(item, effect == kEffectEnchantPermanent ? 0 : 1) : 0;
    if (!current) continue;
    const SpellItemEnchantmentRec* old = g_spellItemEnchantmentDB.GetRecord(int32_t(current));
    const SpellItemEnchantmentRec* next = g_spellItemEnchantmentDB.GetRecord(spell->m_effectMiscValue[i]);
    if (!old || !next) continue;
    s_enchantItem = item;
    FrameScript_SignalEventArgs(kEventReplaceEnchant, "%s%s", EnchantName(old), EnchantName(next));
    return;
  }
  if (w.spellCastAtUnit) w.spellCastAtUnit(item);
}

uint64_t GameUIGetEnchantItem() { return s_enchantItem; }

void GameUIFireResurrectRequest(const char* name) {
  FrameScript_SignalEventArgs(kEventResurrectRequest, "%s", name ? name : "");
}

void GameUIFirePartyInviteRequest(const char* name) {
  FrameScript_SignalEventArgs(kEventPartyInviteRequest, "%s", name ? name : "");
}

void GameUIFirePartyInviteCancel() { FrameScript_SignalEvent(kEventPartyInviteCancel); }

void GameUIFireGuildInviteRequest(const char* name, const char* guild) {
  FrameScript_SignalEventArgs(kEventGuildInviteRequest, "%s%s", name ? name : "", guild ? guild : "");
}

void GameUIFireGuildInviteCancel() { FrameScript_SignalEvent(kEventGuildInviteCancel); }

void GameUIScreenshotDone(int32_t success) {
  FrameScript_SignalEvent(success ? kEventScreenshotSucceeded : kEventScreenshotFailed);
}

void GameUIShowInterface() {
  if (CSimpleTop* root = GameUIGetRoot()) root->m_showFrames = 1;
}

void GameUIHideInterface() {
  if (CSimpleTop* root = GameUIGetRoot()) root->m_showFrames = 0;
}

void GameUIShowMessage(const char* text, int32_t error) {
  if (!text || !*text) return;
  // The text travels as an argument, so a percent sign in it is not read as a directive.
  FrameScript_SignalEventArgs(error ? EVENT_UI_ERROR_MESSAGE : EVENT_UI_INFO_MESSAGE, "%s", text);
}
