/*
 * Checks the server's spell, action-button, pet and emote messages and passes them on. The
 * handlers refuse a body whose length does not match and leave stored state and panels as they
 * were. The spell list and buttons live in two file-level stores; PlayerApplyStoredSpells and
 * PlayerRestoreActionButtons later push them to the player object and the bar. Learned and
 * superseded spells go to the active player if it is found, otherwise into the stored list. Panel
 * hooks are optional, so each is tested before its call.
 */
#include "PlayerSpells.h"

#include "BTPLArray.h"
#include "Base/CDataStore.h"
#include "DBClient.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "Os/OsTime.h"
#include "PlayerCastUI.h"
#include "PlayerPanelHooks.h"
#include "SpellCooldowns.h"

namespace {

const uint32_t kStandStateSleep = 3;
const uint32_t kMoveFlagNoEmotes = 0x00100000;
const int32_t kAttributeHiddenFromBook = 0x80;
// Bytes of one cooldown entry of SMSG_INITIAL_SPELLS and of SMSG_PET_SPELLS.
const uint32_t kInitialCooldownBytes = 14;
// Two bytes less than the player's entry because no item id is sent: 2 + 2 + 4 + 4 = 12, against 2
// + 2 + 2 + 4 + 4 = 14.
const uint32_t kPetCooldownBytes = 12;
// Top bit of a category's remaining time, carried as a flag: 0x80001388 means 5000 with the flag
// set.
const uint32_t kHeldBit = 0x80000000u;

TSGrowableArray<uint32_t> s_initialSpells;  // spell id | spell-book value << 16, in arrival order
int32_t s_actionButtons[NUM_ACTION_BUTTONS];

void Refuse(NETMESSAGE msgId, CDataStore* msg) {
  ObjectClientLogProtocol("Message ID %d %s read", int(msgId), msg->m_read > msg->m_size ? "over" : "under");
}

// Skips count bytes; false (an over-read) when they are not there.
bool Skip(CDataStore* msg, uint32_t count) {
  void* bytes = nullptr;
  msg->GetDataInSitu(bytes, count);
  return msg->m_read <= msg->m_size;
}

CGPlayer_C* ActivePlayerInView() {
  CGObject_C* object = ClntObjMgrFindObject(ClntObjMgrGetActivePlayer());
  return object && object->IsA(TYPEMASK_PLAYER) ? static_cast<CGPlayer_C*>(object) : nullptr;
}

// Spell 300 with book value -1 packs to 0xFFFF012C; readers cast the high half back to int16_t to
// recover the sign.
uint32_t Entry(uint16_t spell, int16_t bookValue) { return spell | uint32_t(uint16_t(bookValue)) << 16; }

void RefreshTalentsAndTrainer() {
  const PLAYERPANELHOOKS& panels = PlayerPanelHooks();
  if (panels.talentInfoRefresh) panels.talentInfoRefresh();
  if (panels.classTrainerUpdateList) panels.classTrainerUpdateList();
}

}  // namespace

int32_t PlayerOnActionButtons(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  // Read into a local array first, so a body that is not exactly 480 bytes leaves the stored
  // buttons alone.
  int32_t buttons[NUM_ACTION_BUTTONS];
  msg->GetArray32(buttons, NUM_ACTION_BUTTONS);
  if (!msg->IsRead()) {
    Refuse(msgId, msg);
    return 1;
  }
  for (uint32_t slot = 0; slot < NUM_ACTION_BUTTONS; ++slot) s_actionButtons[slot] = buttons[slot];
  return 1;
}

int32_t PlayerOnInitialSpells(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  // The lengths are checked before anything changes: a cut list keeps the old one.
  uint32_t start = msg->m_read;
  uint8_t ignored = 0;
  uint16_t spells = 0, cooldowns = 0;
  msg->Get8(ignored).Get16(spells);
  // If the spell block is cut, cooldowns stays 0 and the next check refuses the message. Two
  // spells and one cooldown need 1 + 2 + 8 + 2 + 14 = 27 bytes.
  if (Skip(msg, 4u * spells)) msg->Get16(cooldowns);
  if (!Skip(msg, kInitialCooldownBytes * cooldowns) || !msg->IsRead()) {
    Refuse(msgId, msg);
    return 1;
  }
  // Second pass over the same bytes; the lengths are proven, so the loops below need no checks of
  // their own.
  msg->m_read = start;
  msg->Get8(ignored).Get16(spells);
  // Replaces the whole list, including spells appended earlier by PlayerOnLearnedSpell.
  s_initialSpells.SetCount(spells);
  for (uint32_t i = 0; i < spells; ++i) {
    uint16_t spell = 0;
    int16_t bookValue = 0;
    msg->Get16(spell).Get16(bookValue);
    s_initialSpells[i] = Entry(spell, bookValue);
  }
  msg->Get16(cooldowns);
  for (uint32_t i = 0; i < cooldowns; ++i) {
    uint16_t spell = 0, item = 0, category = 0;
    uint32_t spellRemaining = 0, categoryRemaining = 0;
    msg->Get16(spell).Get16(item).Get16(category).Get32(spellRemaining).Get32(categoryRemaining);
    SpellSetInitialCooldown(spell, item, category, int32_t(spellRemaining), int32_t(categoryRemaining & ~kHeldBit),
                            (categoryRemaining & kHeldBit) != 0, false);
  }
  return 1;
}

int32_t PlayerOnLearnedSpell(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  uint16_t spell = 0;
  int16_t bookValue = 0;
  msg->Get16(spell).Get16(bookValue);
  if (!msg->IsRead()) {
    Refuse(msgId, msg);
    return 1;
  }
  // With a player present the stored list is not touched; without one the spell is appended with
  // no check for duplicates.
  if (CGPlayer_C* player = ActivePlayerInView())
    PlayerAddSpellToCastUI(player, spell, bookValue, 1, true, true);
  else
    *s_initialSpells.New() = Entry(spell, bookValue);
  return 1;
}

int32_t PlayerOnSupercededSpell(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  uint16_t oldSpell = 0, newSpell = 0;
  msg->Get16(oldSpell).Get16(newSpell);
  if (!msg->IsRead()) {
    Refuse(msgId, msg);
    return 1;
  }
  const PLAYERPANELHOOKS& panels = PlayerPanelHooks();
  if (panels.actionBarReplaceSpell) panels.actionBarReplaceSpell(oldSpell, newSpell);
  if (panels.spellBookReplaceSpell) panels.spellBookReplaceSpell(oldSpell, newSpell);
  if (CGPlayer_C* player = ActivePlayerInView()) {
    PlayerRemoveSpellFromCastUI(player, oldSpell, true);
    PlayerAddSpellToCastUI(player, newSpell, 0, 0, false, false);
  } else {
    uint32_t i = 0;
    while (i < s_initialSpells.Count() && (s_initialSpells[i] & 0xFFFF) != oldSpell) ++i;
    // Only the low half changes, so the new rank keeps the old one's place and book value:
    // 0xFFFF012C becomes 0xFFFF012D for spell 301. An old spell not in the list means the new one
    // is appended with value 0.
    if (i < s_initialSpells.Count())
      s_initialSpells[i] = (s_initialSpells[i] & 0xFFFF0000u) | newSpell;
    else
      *s_initialSpells.New() = Entry(newSpell, 0);
  }
  RefreshTalentsAndTrainer();
  return 1;
}

int32_t PlayerOnPetSpells(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  uint64_t pet = 0;
  uint32_t duration = 0, state = 0;
  uint32_t actions[NUM_PET_ACTIONS] = {};
  uint8_t spells = 0, cooldowns = 0;
  uint32_t start = msg->m_read;
  msg->Get64(pet);
  // A zero guid ends the body after 8 bytes and means no pet: the bar and pet spells are then
  // cleared and nothing is added. With a pet, two spells and one cooldown take 8 + 4 + 4 + 40 + 1
  // + 4 + 1 + 12 = 74 bytes.
  if (pet) {
    msg->Get32(duration).Get32(state).GetArray32(actions, NUM_PET_ACTIONS).Get8(spells);
    if (Skip(msg, 2u * spells)) msg->Get8(cooldowns);
    Skip(msg, kPetCooldownBytes * cooldowns);
  }
  if (!msg->IsRead()) {
    Refuse(msgId, msg);
    return 1;
  }
  const PLAYERPANELHOOKS& panels = PlayerPanelHooks();
  if (panels.petBarClear) panels.petBarClear();
  if (pet && panels.petBarSetAction)
    for (uint32_t i = 0; i < NUM_PET_ACTIONS; ++i) panels.petBarSetAction(i, actions[i]);
  if (panels.spellBookClearPetSpells) panels.spellBookClearPetSpells();
  if (pet) {
    msg->m_read = start;
    msg->Get64(pet).Get32(duration).Get32(state).GetArray32(actions, NUM_PET_ACTIONS).Get8(spells);
    for (uint32_t i = 0; i < spells; ++i) {
      uint16_t spell = 0;
      msg->Get16(spell);
      // Spells without a record or marked hidden are left out of the book, but their ids are still
      // consumed to keep the reader aligned.
      const SpellRec* rec = g_spellDB.GetRecord(spell);
      if (rec && !(rec->m_col5 & kAttributeHiddenFromBook) && panels.spellBookAddPetSpell)
        panels.spellBookAddPetSpell(spell);
    }
    msg->Get8(cooldowns);
    for (uint32_t i = 0; i < cooldowns; ++i) {
      uint16_t spell = 0, category = 0;
      uint32_t spellRemaining = 0, categoryRemaining = 0;
      msg->Get16(spell).Get16(category).Get32(spellRemaining).Get32(categoryRemaining);
      SpellSetInitialCooldown(spell, 0, category, int32_t(spellRemaining), int32_t(categoryRemaining & ~kHeldBit),
                              (categoryRemaining & kHeldBit) != 0, true);
    }
  }
  if (panels.spellBookFireSpellsChanged) panels.spellBookFireSpellsChanged();
  // The duration becomes an end tick, so 5000 received at tick 10000 gives 15000; 0 stands for no
  // pet or no time limit.
  uint32_t end = pet && duration ? OsGetTickCount() + duration : 0;
  if (panels.petBarSetPet) panels.petBarSetPet(pet, end, state);
  if (panels.classTrainerUpdateList) panels.classTrainerUpdateList();
  return 1;
}

int32_t PlayerOnEmote(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  uint32_t emote = 0;
  uint64_t guid = 0;
  msg->Get32(emote).Get64(guid);
  if (!msg->IsRead()) {
    Refuse(msgId, msg);
    return 1;
  }
  CGObject_C* object = ClntObjMgrFindObject(guid);
  const EmotesRec* rec = g_emotesDB.GetRecord(int32_t(emote));
  if (!object || !object->IsA(TYPEMASK_UNIT) || !rec) return 1;
  CGUnit_C* unit = static_cast<CGUnit_C*>(object);
  if (unit->GetStandState() != kStandStateSleep && !(unit->m_move.m_flags & kMoveFlagNoEmotes))
    unit->PlayAnimation(uint32_t(rec->m_col1));
  return 1;
}

void PlayerApplyStoredSpells(CGPlayer_C* player) {
  // Emptied first, so applying the list again does not pile onto an earlier book.
  if (PlayerPanelHooks().spellBookReset) PlayerPanelHooks().spellBookReset();
  for (uint32_t i = 0; i < s_initialSpells.Count(); ++i) {
    uint32_t entry = s_initialSpells[i];
    PlayerAddSpellToCastUI(player, entry & 0xFFFF, int16_t(entry >> 16), 0, true, true);
  }
}

void PlayerRestoreActionButtons(CGPlayer_C* player) {
  const PLAYERPANELHOOKS& panels = PlayerPanelHooks();
  if (!panels.actionBarSetButton) return;
  for (uint32_t slot = 0; slot < NUM_ACTION_BUTTONS; ++slot) {
    // The unsigned compare below lets negative values through as non-spells: -1 becomes
    // 0xFFFFFFFF, above the limit, while an unknown spell 300 becomes 0.
    int32_t value = s_actionButtons[slot];
    // A spell the player no longer knows stays off the bar; every slot is set, so no
    // button of an earlier character stays.
    if (uint32_t(value) < ACTION_BUTTON_SPELL_LIMIT && !player->HasSpell(uint32_t(value))) value = 0;
    panels.actionBarSetButton(slot, value);
  }
}

// The action buttons are not reset here; they stay until the next accepted PlayerOnActionButtons.
void PlayerSpellsClear() {
  s_initialSpells.SetCount(0);
  PlayerForgetDualWield();
}

uint32_t PlayerStoredSpellCount() { return s_initialSpells.Count(); }

// An index past the end gives 0, so callers should bound their loops with PlayerStoredSpellCount.
uint32_t PlayerStoredSpell(uint32_t index) { return index < s_initialSpells.Count() ? s_initialSpells[index] : 0; }

int32_t PlayerStoredActionButton(uint32_t slot) { return slot < NUM_ACTION_BUTTONS ? s_actionButtons[slot] : 0; }
