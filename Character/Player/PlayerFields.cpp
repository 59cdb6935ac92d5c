/*
 * Turns changes of the player's mirrored fields into interface events, error texts, sounds and
 * window refreshes. Field rows pair a byte range with a handler; ForEachActiveRow walks the active
 * player's rows for both registration and removal, while the type rows and the visible equipment
 * slots are registered for player objects in general. A handler gets the old bytes and reads the
 * new value from the object. The mirror timer and item time messages arrive separately, check
 * their length first and then fire events or store times, also for items whose object has not come
 * yet.
 */
#include "PlayerFields.h"

#include <cstring>

#include "Base/CDataStore.h"
#include "CGItem_C.h"
#include "ConsoleOutput.h"
#include "CurrentLocale.h"
#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "GameErrors.h"
#include "GameUI.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "ObjectMirror.h"
#include "PlayerEvents.h"
#include "PlayerFarSight.h"
#include "PlayerInventory.h"
#include "PlayerMelee.h"
#include "PlayerObject.h"
#include "PlayerPanelHooks.h"
#include "PlayerQuest.h"
#include "SErr.h"
#include "SStr.h"
#include "ScriptEvents.h"
#include "Sound/SoundInterface.h"
#include "SpellTable.h"
#include "Tutorials.h"

namespace {

// Byte offsets in the player block.
#define PLAYER_GUILDRANK_OFFSET 20u
#define PLAYER_DUEL_TEAM_OFFSET 36u
#define PLAYER_FLAGS_OFFSET 28u
// Byte 31 is the top byte of the word at byte 28 (31 / 4 = 7), so OnRestStateChanged reads word 7
// and shifts it right by 24.
#define PLAYER_REST_STATE_OFFSET 31u
#define PLAYER_BYTES_3_BYTE1_OFFSET 33u
#define PLAYER_INV_SLOT_OFFSET 48u
#define PLAYER_BANK_SLOTS_OFFSET 360u
#define PLAYER_FARSIGHT_OFFSET 600u
#define PLAYER_BANK_BAG_SLOTS_OFFSET 552u
// A skill entry is three words: the skill line, then value and maximum, then the two
// bonuses; the reactions watch the second and third words.
#define PLAYER_SKILL_INFO_OFFSET 624u
#define PLAYER_SKILL_VALUE_OFFSET 628u
#define PLAYER_COINAGE_OFFSET 2568u
#define PLAYER_REST_EXPERIENCE_OFFSET 2564u
#define PLAYER_RESISTANCE_MODS_OFFSET 2612u
#define PLAYER_DAMAGE_DONE_MODS_OFFSET 2668u
#define PLAYER_COMBO_POINTS_OFFSET 2752u
#define PLAYER_ATTACK_POWER_MODS_OFFSET 2756u
// Byte offsets in the unit block.
#define UNIT_PETS_OFFSET 0u
#define UNIT_CHARMEDBY_OFFSET 16u
#define UNIT_FORM_OFFSET 530u

#define NUM_BANK_SLOTS 24u
#define NUM_BANK_BAG_SLOTS 6u
#define MAX_UNIT_SKILL_LINES 128u
#define SKILL_BYTES 12u
// Visible equipment: slots 0, 2-9 and 14-18.
#define VISIBLE_EQUIPMENT_MASK 0x7C3FDu
#define NUM_EQUIPMENT_SLOTS 19u
#define SLOT_MAIN_HAND 15u
#define SLOT_OFF_HAND 16u
#define SKILL_INFO_NO_MESSAGE 0x2u
#define REST_STATE_RESTED 1u

#define PERR_SKILL_GAINED_S 45u
#define PERR_SKILL_UP_SI 46u
#define PERR_CANTATTACK_NOTSTANDING 223u
#define PERR_EXHAUSTION_RESTED 330u

#define NUM_MIRROR_TIMER_KINDS 3u
#define MIRROR_LABEL_SIZE 64u

const char* const s_mirrorKinds[NUM_MIRROR_TIMER_KINDS] = {"EXHAUSTION", "BREATH", "FEIGNDEATH"};

const char* MirrorKindName(uint32_t kind) { return kind < NUM_MIRROR_TIMER_KINDS ? s_mirrorKinds[kind] : "UNKNOWN"; }

// A locale outside the table falls back to 0, so the result can index the localized columns
// directly.
uint32_t Locale() { return g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? uint32_t(g_currentLocale) : 0; }

// Null when the object is unknown or is not a player, so the cast is only made on a matching type.
CGPlayer_C* PlayerOf(uint64_t guid) {
  CGObject_C* object = ClntObjMgrFindObject(guid);
  return object && object->GetTypeID() == ID_PLAYER ? static_cast<CGPlayer_C*>(object) : nullptr;
}

uint64_t OldGuid(const void* oldBytes, uint32_t at) {
  uint64_t value = 0;
  memcpy(&value, static_cast<const uint8_t*>(oldBytes) + at, sizeof(value));
  return value;
}

// count must be at most 4; the bytes not copied stay 0. With count 2, the bytes 2C 01 read as 300
// on a little-endian machine.
uint32_t OldBytes(const void* oldBytes, uint32_t at, uint32_t count) {
  uint32_t value = 0;
  memcpy(&value, static_cast<const uint8_t*>(oldBytes) + at, count);
  return value;
}

uint16_t PlayerHalf(const CGPlayer_C* player, uint32_t byteOffset) {
  uint16_t value = 0;
  memcpy(&value, reinterpret_cast<const uint8_t*>(player->m_playerData) + byteOffset, sizeof(value));
  return value;
}

// Reads the inventory bag, not the field words; a slot past its size counts as empty.
uint64_t SlotGuid(const CGPlayer_C* player, uint32_t slot) {
  return slot < player->m_bag.NumSlots() ? player->m_bag.SlotGUID(slot) : 0;
}

// The trainer's and the trade-skill window's lists follow money and skills.
void RebuildTrainerAndTradeSkills() {
  const PLAYERPANELHOOKS& panels = PlayerPanelHooks();
  if (panels.classTrainerUpdateList) panels.classTrainerUpdateList();
  if (panels.tradeSkillUpdateList) panels.tradeSkillUpdateList(0);
  if (panels.skillInfoUpdateList) panels.skillInfoUpdateList();
}

// The event id travels in the handler's user pointer, where AddActive put it; this lets one
// function serve several rows.
int32_t FireForPlayer(uint64_t, uint32_t, uint32_t, const void*, void* param) {
  PlayerFireEventForPlayer(uint32_t(reinterpret_cast<uintptr_t>(param)));
  return 1;
}

int32_t OnBankSlotChanged(uint64_t guid, uint32_t, uint32_t, const void*, void*) {
  if (PlayerOf(guid)) FrameScript_SignalEvent(EVENT_PLAYERBANKSLOTS_CHANGED);
  return 1;
}

int32_t OnMoneyChanged(uint64_t, uint32_t, uint32_t, const void*, void*) {
  SoundInterfacePlayUISound("LOOTWINDOWCOINSOUND");
  if (PlayerPanelHooks().classTrainerUpdateList) PlayerPanelHooks().classTrainerUpdateList();
  FrameScript_SignalEvent(EVENT_PLAYER_MONEY);
  return 1;
}

int32_t OnCharmedByChanged(uint64_t guid, uint32_t, uint32_t, const void*, void*) {
  if (CGPlayer_C* player = PlayerOf(guid)) GameUISetPlayerHasControl(player->IsControlledByActivePlayer() ? 1 : 0);
  return 1;
}

// One row watches all 16 bytes, so a change of either GUID comes here with both old values: the
// charm at 0, the summon at 8. The event fires once, even when both changed.
int32_t OnPetChanged(uint64_t guid, uint32_t, uint32_t, const void* oldBytes, void*) {
  CGPlayer_C* player = PlayerOf(guid);
  if (!player) return 1;
  // The charm GUID, then the summon GUID.
  const uint32_t words[2] = {UNIT_FIELD_CHARM, UNIT_FIELD_SUMMON};
  for (uint32_t i = 0; i < 2; ++i) {
    uint64_t previous = OldGuid(oldBytes, 8 * i);
    uint64_t current = uint64_t(player->m_obj[words[i]]) | uint64_t(player->m_obj[words[i] + 1]) << 32;
    // Without this an unchanged pet would be unwatched and watched again whenever the other GUID
    // changed.
    if (previous == current) continue;
    if (previous && ClntObjMgrFindObject(previous)) ScriptEventsUnwatchUnit(previous);
    if (current && ClntObjMgrFindObject(current)) ScriptEventsWatchUnit(current);
  }
  FrameScript_SignalEvent(EVENT_PLAYER_PET_CHANGED);
  return 1;
}

int32_t OnFormChanged(uint64_t, uint32_t, uint32_t, const void*, void*) {
  FrameScript_SignalEvent(EVENT_SPELLS_CHANGED);
  FrameScript_SignalEvent(EVENT_ACTIONBAR_UPDATE_STATE);
  FrameScript_SignalEvent(EVENT_UPDATE_BONUS_ACTIONBAR);
  return 1;
}

void FireAttackAndDefense() {
  FrameScript_SignalEventArgs(EVENT_UNIT_ATTACK, "%s", "player");
  FrameScript_SignalEventArgs(EVENT_UNIT_DEFENSE, "%s", "player");
}

// The changed entry is found from its offset: 652 gives (652 - 628) / 12 = 2, whose entry starts
// at 624 + 24 = 648. An offset below 628 wraps to a huge index and is refused by the same range
// test.
int32_t OnSkillValueChanged(uint64_t guid, uint32_t offset, uint32_t, const void* oldBytes, void*) {
  CGPlayer_C* player = PlayerOf(guid);
  uint32_t skill = (offset - PLAYER_SKILL_VALUE_OFFSET) / SKILL_BYTES;
  if (!player || skill >= MAX_UNIT_SKILL_LINES) return 1;
  uint32_t base = PLAYER_SKILL_INFO_OFFSET + SKILL_BYTES * skill;
  uint32_t previous = OldBytes(oldBytes, 0, 2);
  uint32_t current = PlayerHalf(player, base + 4) + (player->IsActivePlayer() ? PlayerHalf(player, base + 10) : 0u);
  if (current == previous) {
    RebuildTrainerAndTradeSkills();
    return 1;
  }
  FireAttackAndDefense();
  uint32_t skillLine = PlayerHalf(player, base);
  ConsoleWriteFormat("Skill %d increased from %d to %d", int32_t(skillLine), int32_t(previous), int32_t(current));
  const SkillLineRec* line = g_skillLineDB.GetRecord(int32_t(skillLine));
  uint32_t bytes0 = player->m_obj[UNIT_FIELD_BYTES_0];
  const SkillRaceClassInfoRec* info = SpellTableGetSkillRaceClassInfo(bytes0 & 0xFF, bytes0 >> 8 & 0xFF, skillLine);
  // No text is shown when either record is missing or the flag forbids it; the lists are still
  // rebuilt below.
  if (line && info && !(uint32_t(info->m_col4) & SKILL_INFO_NO_MESSAGE)) {
    const char* name = line->m_col3[Locale()] ? line->m_col3[Locale()] : "";
    // From 0 the skill is new; a drop to 0 shows nothing.
    if (previous == 0)
      DisplayGameError(PERR_SKILL_GAINED_S, name);
    else if (current != 0)
      DisplayGameError(PERR_SKILL_UP_SI, name, int32_t(current));
  }
  RebuildTrainerAndTradeSkills();
  return 1;
}

int32_t OnSkillMaxChanged(uint64_t, uint32_t, uint32_t, const void*, void*) {
  RebuildTrainerAndTradeSkills();
  return 1;
}

int32_t OnSkillBonusChanged(uint64_t guid, uint32_t, uint32_t, const void*, void*) {
  if (PlayerOf(guid)) FireAttackAndDefense();
  return 1;
}

// The event goes out before the player is looked up, so it fires even when the object is not
// found.
int32_t OnRestStateChanged(uint64_t guid, uint32_t, uint32_t, const void*, void*) {
  FrameScript_SignalEvent(EVENT_UPDATE_EXHAUSTION);
  CGPlayer_C* player = PlayerOf(guid);
  if (!player) return 1;
  uint32_t state = player->m_playerData[PLAYER_REST_STATE_OFFSET / 4] >> 24;
  if (state == REST_STATE_RESTED) {
    DisplayGameError(PERR_EXHAUSTION_RESTED);
    TriggerTutorial(25);
  }
  const ExhaustionRec* record = g_exhaustionDB.GetRecord(int32_t(state));
  player->SetIdleEmote(record && record->m_col2 < 0);
  return 1;
}

int32_t OnBytes3Changed(uint64_t, uint32_t, uint32_t, const void*, void*) { return 1; }

int32_t OnGuildRankChanged(uint64_t, uint32_t, uint32_t, const void*, void*) {
  FrameScript_SignalEvent(EVENT_PLAYER_GUILD_UPDATE);
  return 1;
}

// depth bounds the walk through summons and charms that name each other.
void DuelTeamChanged(uint64_t guid, uint32_t depth) {
  CGObject_C* object = ClntObjMgrFindObject(guid);
  ScriptEventsSignalUnitEvent(guid, EVENT_UNIT_FACTION);
  if (!object || depth == 0 || !(object->GetTypeID() == ID_UNIT || object->GetTypeID() == ID_PLAYER)) return;
  uint64_t summon = uint64_t(object->m_obj[UNIT_FIELD_SUMMON]) | uint64_t(object->m_obj[UNIT_FIELD_SUMMON + 1]) << 32;
  uint64_t charm = uint64_t(object->m_obj[UNIT_FIELD_CHARM]) | uint64_t(object->m_obj[UNIT_FIELD_CHARM + 1]) << 32;
  if (summon && summon != guid) DuelTeamChanged(summon, depth - 1);
  if (charm && charm != guid) DuelTeamChanged(charm, depth - 1);
}

int32_t OnDuelTeamChanged(uint64_t guid, uint32_t, uint32_t, const void*, void*) {
  DuelTeamChanged(guid, 4);
  return 1;
}

int32_t OnPlayerFlagsChanged(uint64_t guid, uint32_t, uint32_t, const void* oldBytes, void*) {
  if (CGPlayer_C* player = PlayerOf(guid)) PlayerOnPlayerFlagsChanged(player, OldBytes(oldBytes, 0, 1));
  return 1;
}

// The slot comes from the offset: 168 gives (168 - 48) / 8 = 15, the main hand.
int32_t UpdateInventoryComponent(uint64_t guid, uint32_t offset, uint32_t, const void* oldBytes, void*) {
  CGPlayer_C* player = PlayerOf(guid);
  if (!player) return 1;
  uint32_t slot = (offset - PLAYER_INV_SLOT_OFFSET) / 8;
  if (OldGuid(oldBytes, 0) == SlotGuid(player, slot)) {
    ConsoleWrite("CGPlayer_C::UpdateInventoryComponent prevGuid == currGuid, update ignored", 0);
    return 1;
  }
  const PLAYERPANELHOOKS& panels = PlayerPanelHooks();
  if (panels.tradeSkillUpdateList) panels.tradeSkillUpdateList(0);
  if (panels.craftUpdateList) panels.craftUpdateList();
  if (slot == SLOT_MAIN_HAND || slot == SLOT_OFF_HAND) {
    FrameScript_SignalEventArgs(EVENT_UNIT_ATTACK, "%s", "player");
    if (slot == SLOT_MAIN_HAND) FrameScript_SignalEvent(EVENT_SPELLS_CHANGED);
  }
  // The old GUID goes along because the slot itself no longer holds it by now.
  player->ShowInventorySlot(slot, OldGuid(oldBytes, 0));
  return 1;
}

// One watched range: level picks the block that offset counts in, bytes is the length watched, and
// param reaches the handler as its user pointer. Offsets are in bytes, unlike the word indexes
// used on m_obj and m_playerData.
struct FIELDROW {
  uint32_t level;
  uint32_t offset;
  uint32_t bytes;
  MIRRORHANDLER handler;
  uintptr_t param;
};

// The active player's own reactions whose modules exist, in registration order.
const FIELDROW s_activeRows[] = {
    {LEVEL_PLAYER, PLAYER_RESISTANCE_MODS_OFFSET, 56, FireForPlayer, EVENT_UNIT_RESISTANCES},
    {LEVEL_PLAYER, PLAYER_COINAGE_OFFSET, 4, OnMoneyChanged, 0},
    {LEVEL_UNIT, UNIT_CHARMEDBY_OFFSET, 8, OnCharmedByChanged, 0},
    {LEVEL_UNIT, UNIT_PETS_OFFSET, 16, OnPetChanged, 0},
    {LEVEL_UNIT, UNIT_FORM_OFFSET, 1, OnFormChanged, 0},
    {LEVEL_PLAYER, PLAYER_FARSIGHT_OFFSET, 8, PlayerOnFarSightChanged, 0},
};
// Kept apart from s_activeRows because these come after the bank, quest and skill rows in the
// registration order.
const FIELDROW s_activeTailRows[] = {
    {LEVEL_PLAYER, PLAYER_REST_STATE_OFFSET, 1, OnRestStateChanged, 0},
    {LEVEL_PLAYER, PLAYER_REST_EXPERIENCE_OFFSET, 4, FireForPlayer, EVENT_UPDATE_EXHAUSTION},
    {LEVEL_PLAYER, PLAYER_DAMAGE_DONE_MODS_OFFSET, 84, FireForPlayer, EVENT_PLAYER_DAMAGE_DONE_MODS},
    {LEVEL_PLAYER, PLAYER_COMBO_POINTS_OFFSET, 1, FireForPlayer, EVENT_PLAYER_COMBO_POINTS},
    {LEVEL_PLAYER, PLAYER_BYTES_3_BYTE1_OFFSET, 1, OnBytes3Changed, 0},
    {LEVEL_PLAYER, PLAYER_ATTACK_POWER_MODS_OFFSET, 8, FireForPlayer, EVENT_UNIT_ATTACK_POWER},
};

// The handlers of every player object.
const FIELDROW s_typeRows[] = {
    {LEVEL_PLAYER, PLAYER_GUILDRANK_OFFSET, 4, OnGuildRankChanged, 0},
    {LEVEL_PLAYER, PLAYER_DUEL_TEAM_OFFSET, 4, OnDuelTeamChanged, 0},
    {LEVEL_PLAYER, PLAYER_FLAGS_OFFSET, 1, OnPlayerFlagsChanged, 0},
};

void AddActive(uint64_t guid, const FIELDROW& row) {
  ClntObjMgrAddObjectFieldHandler(guid, row.level, row.offset, row.bytes, row.handler,
                                  reinterpret_cast<void*>(row.param), 0);
}

// Removal names a row by level, offset, handler and param, so the param must equal the one
// registered; rows that share FireForPlayer differ in offset and event.
void RemoveActive(uint64_t guid, const FIELDROW& row) {
  ClntObjMgrRemoveObjectFieldHandler(guid, row.level, row.offset, row.handler, reinterpret_cast<void*>(row.param));
}

// Each bank slot and bank bag slot, then the skill words.
template <typename F>
void ForEachActiveRow(F visit) {
  for (const FIELDROW& row : s_activeRows) visit(row);
  for (uint32_t k = 0; k < NUM_BANK_SLOTS; ++k)
    visit(FIELDROW{LEVEL_PLAYER, PLAYER_BANK_SLOTS_OFFSET + 8 * k, 8, OnBankSlotChanged, 0});
  for (uint32_t k = 0; k < NUM_BANK_BAG_SLOTS; ++k)
    visit(FIELDROW{LEVEL_PLAYER, PLAYER_BANK_BAG_SLOTS_OFFSET + 8 * k, 8, OnBankSlotChanged, 0});
  // PLAYER_QUEST_LOG_1_1 is a word index, hence the factor 4; one row covers a whole quest entry.
  for (uint32_t q = 0; q < QUESTLOG_ENTRIES; ++q)
    visit(FIELDROW{LEVEL_PLAYER, PLAYER_QUEST_LOG_1_1 * 4 + QUESTLOG_ENTRY_BYTES * q, QUESTLOG_ENTRY_BYTES,
                   PlayerOnQuestLogChanged, 0});
  // Four rows per entry. Entry 1 starts at 636 and watches two bytes each at 640, 642, 646 and
  // 644.
  for (uint32_t s = 0; s < MAX_UNIT_SKILL_LINES; ++s) {
    uint32_t base = PLAYER_SKILL_INFO_OFFSET + SKILL_BYTES * s;
    visit(FIELDROW{LEVEL_PLAYER, base + 4, 2, OnSkillValueChanged, 0});
    visit(FIELDROW{LEVEL_PLAYER, base + 6, 2, OnSkillMaxChanged, 0});
    visit(FIELDROW{LEVEL_PLAYER, base + 10, 2, OnSkillMaxChanged, 0});
    visit(FIELDROW{LEVEL_PLAYER, base + 8, 2, OnSkillBonusChanged, 0});
  }
  for (const FIELDROW& row : s_activeTailRows) visit(row);
}

}  // namespace

void PlayerFireEventForPlayer(uint32_t event) { FrameScript_SignalEventArgs(event, "%s", "player"); }

void PlayerRegisterActiveFieldHandlers(CGPlayer_C* player) {
  uint64_t guid = player->GetGUID();
  ForEachActiveRow([guid](const FIELDROW& row) { AddActive(guid, row); });
}

// Must run with the GUID the handlers were added under, since removal looks them up by it.
void PlayerUnregisterActiveFieldHandlers(CGPlayer_C* player) {
  uint64_t guid = player->GetGUID();
  ForEachActiveRow([guid](const FIELDROW& row) { RemoveActive(guid, row); });
}

void PlayerAddTypeFieldHandlers() {
  for (uint32_t slot = 0; slot < NUM_EQUIPMENT_SLOTS; ++slot) {
    // Bit n stands for slot n: slot 1 gives 0x7C3FD >> 1 & 1 = 0 and gets no handler, slot 15
    // gives 1.
    if (VISIBLE_EQUIPMENT_MASK >> slot & 1)
      ClntObjMgrAddTypeFieldHandler(LEVEL_PLAYER, PLAYER_INV_SLOT_OFFSET + 8 * slot, 8, UpdateInventoryComponent,
                                    nullptr, 1);
  }
  // A type row's param is not passed on, so a handler that needs one, such as FireForPlayer,
  // cannot be used in s_typeRows.
  for (const FIELDROW& row : s_typeRows)
    ClntObjMgrAddTypeFieldHandler(row.level, row.offset, row.bytes, row.handler, nullptr, 0);
}

void PlayerRemoveTypeFieldHandlers() {
  for (uint32_t slot = 0; slot < NUM_EQUIPMENT_SLOTS; ++slot) {
    if (VISIBLE_EQUIPMENT_MASK >> slot & 1)
      ClntObjMgrRemoveTypeFieldHandler(LEVEL_PLAYER, PLAYER_INV_SLOT_OFFSET + 8 * slot, UpdateInventoryComponent,
                                       nullptr);
  }
  for (const FIELDROW& row : s_typeRows) ClntObjMgrRemoveTypeFieldHandler(row.level, row.offset, row.handler, nullptr);
}

int32_t PlayerOnMirrorTimer(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  // Body sizes in the order start, pause, stop: 4 + 4 + 4 + 4 + 1 + 4 = 21, then 4 + 1 = 5, then
  // 4.
  static const uint32_t kBody[3] = {21, 5, 4};
  // An id below the start message wraps to a large number, so one comparison turns away ids on
  // both sides of the three.
  uint32_t which = uint32_t(msgId) - uint32_t(SMSG_START_MIRROR_TIMER);
  if (which >= 3) return 0;
  // The first test keeps the unsigned subtraction from wrapping when the read position is already
  // past the end.
  if (msg->m_read > msg->m_size || msg->m_size - msg->m_read < kBody[which]) {
    ObjectClientLogProtocol("mirror timer message %u: cut body dropped", uint32_t(msgId));
    // Moving to the end leaves no half-read body behind.
    msg->m_read = msg->m_size;
    return 1;
  }
  uint32_t kind = 0;
  msg->Get32(kind);
  const char* name = MirrorKindName(kind);
  if (msgId == SMSG_STOP_MIRROR_TIMER) {
    FrameScript_SignalEventArgs(EVENT_MIRROR_TIMER_STOP, "%s", name);
    return 1;
  }
  uint8_t paused = 0;
  if (msgId == SMSG_PAUSE_MIRROR_TIMER) {
    msg->Get8(paused);
    FrameScript_SignalEventArgs(EVENT_MIRROR_TIMER_PAUSE, "%s%d", name, int32_t(paused));
    return 1;
  }
  uint32_t value = 0, maximum = 0, scale = 0, spell = 0;
  msg->Get32(value).Get32(maximum).Get32(scale).Get8(paused).Get32(spell);
  const char* label = nullptr;
  // The spell's text in the current locale is preferred; without a record or a text, the label is
  // looked up by kind, for example BREATH_LABEL.
  if (const SpellRec* rec = g_spellDB.GetRecord(int32_t(spell))) label = rec->m_col111[Locale()];
  if (!label) {
    char token[MIRROR_LABEL_SIZE];
    SStrPrintf(token, sizeof(token), "%s_LABEL", name);
    label = FrameScript_GetText(token, -1, 0);
  }
  FrameScript_SignalEventArgs(EVENT_MIRROR_TIMER_START, "%s%d%d%d%d%s", name, int32_t(value), int32_t(maximum),
                              int32_t(scale), int32_t(paused), label);
  return 1;
}

// Stops all three kinds whether or not they run, since no running state is kept here.
void PlayerStopMirrorTimers() {
  for (const char* kind : s_mirrorKinds) FrameScript_SignalEventArgs(EVENT_MIRROR_TIMER_STOP, "%s", kind);
}

int32_t PlayerClampItemSeconds(uint32_t seconds) {
  // 2147483647 / 1000 gives 2147483 seconds, about 24.8 days: 2592000 (30 days) is cut to it, 3600
  // passes unchanged.
  const uint64_t kLongest = 0x7FFFFFFFull / 1000u;
  return int32_t(seconds < kLongest ? seconds : kLongest);
}

int32_t PlayerOnItemTimeUpdate(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  bool enchant = msgId == SMSG_ITEM_ENCHANT_TIME_UPDATE;
  if (!enchant && msgId != SMSG_ITEM_TIME_UPDATE) return 0;
  // The enchantment form carries a slot between GUID and time: 8 + 4 + 4 = 16 against 8 + 4 = 12.
  uint32_t need = enchant ? 16u : 12u;
  if (msg->m_read > msg->m_size || msg->m_size - msg->m_read < need) {
    ObjectClientLogProtocol("item time message %u: cut body dropped", uint32_t(msgId));
    msg->m_read = msg->m_size;
    return 1;
  }
  uint64_t guid = 0;
  uint32_t slot = 0, seconds = 0;
  msg->Get64(guid);
  if (enchant) msg->Get32(slot);
  msg->Get32(seconds);
  CGObject_C* object = ClntObjMgrFindObject(guid);
  // A negative time from the server is no time.
  int32_t clamped = int32_t(seconds) < 0 ? 0 : PlayerClampItemSeconds(seconds);
  if (!object) {
    // The item's object comes later: its times wait for it.
    ITEMEXPIRATION* entry = PlayerFindOrAddItemExpiration(guid);
    // The slot is the server's number, so it is tested before it indexes the array; one out of
    // range is dropped, though an entry may already have been added for the item.
    if (!enchant)
      entry->duration = clamped;
    else if (slot < NUM_ITEM_ENCHANTMENTS)
      entry->enchantments[slot] = clamped;
    return 1;
  }
  // A container is an item too, so both type ids allow the cast; a GUID of anything else is
  // ignored.
  if (!(object->GetTypeID() == ID_ITEM || object->GetTypeID() == ID_CONTAINER)) return 1;
  auto* item = static_cast<CGItem_C*>(object);
  if (!enchant)
    item->SetExpiration(clamped);
  else if (slot < NUM_ITEM_ENCHANTMENTS)
    item->SetEnchantExpiration(int32_t(slot), clamped);
  return 1;
}

// The caller must pass the active player. Only the error is shown and the attack is not stopped
// here, while PlayerOnSwingCannotAttack ends it without a text of its own.
void PlayerOnSwingNotStanding(CGPlayer_C* player) {
  BRASK_VALIDATE(player && player->IsActivePlayer(), "IsActivePlayer()");
  DisplayGameError(PERR_CANTATTACK_NOTSTANDING);
}

void PlayerOnSwingCannotAttack(CGPlayer_C* player) {
  BRASK_VALIDATE(player && player->IsActivePlayer(), "IsActivePlayer()");
  PlayerStopAttack(player);
}
