/*
 * Holds the pet bar in g_petInfo and keeps the server and the script interface in step with it.
 * Pet messages fill it through PetSetPet, PetSetModeWord and PetSetAction with send false; the
 * player's changes arrive through PetPlaceAction, PetInfoToggleAutocast and PetInfoCommand, which
 * change the state at once and send a message without waiting for an answer. A slot set with send
 * false fires no event, so whoever fills the bar that way needs a later one, such as the bar
 * update PetSetPet fires. Only the pet's guid is kept; PetInfoUnit looks the object up at each use
 * and may find none.
 */
#include "PetInfo.h"

#include "Base/CDataStore.h"
#include "CurrentLocale.h"
#include "DBClient.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "GameErrors.h"
#include "GameUIServices.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "Os/OsTime.h"
#include "PetInfoInternal.h"
#include "UnitReaction.h"

PETINFOSTATE g_petInfo;

namespace {

enum : uint32_t {
  PET_EVENT_BAR_UPDATE = 325,
  PET_EVENT_BAR_UPDATE_COOLDOWN = 326,
  PET_EVENT_BAR_SHOWGRID = 327,
  PET_EVENT_BAR_HIDEGRID = 328,
  PET_EVENT_UI_UPDATE = 396,
  PET_EVENT_UI_CLOSE = 397,
};

const uint32_t kErrNoAttackTarget = 148;
const uint32_t kErrInvalidAttackTarget = 149;
const int32_t kAttributePassive = 0x40;
// The pet's auras a command looks at, and the flag of a cancellable one.
const uint32_t kPetAuraSlots = 40;
const uint32_t kAuraCancellable = 0x1;

// The index is the id in the action word, so the order of the tokens matters.
// Script_GetPetActionInfo builds names from them: mode 1 becomes PET_MODE_DEFENSIVE.
const char* const s_petModeTokens[] = {"PASSIVE", "DEFENSIVE", "AGGRESSIVE"};
const char* const s_petOrdersTokens[] = {"WAIT", "FOLLOW", "ATTACK", "DISMISS"};

bool IsModeOrOrder(uint32_t word) {
  return PET_ACTION_TYPE(word) == PET_TYPE_MODE || PET_ACTION_TYPE(word) == PET_TYPE_ORDER;
}

// A mode or order word whose id names no token is an empty slot.
uint32_t Sanitized(uint32_t word) {
  // 0x06000003 is mode 3, past the three tokens, and becomes 0; 0x07000003 is order 3, DISMISS,
  // and stays.
  if (PET_ACTION_TYPE(word) == PET_TYPE_MODE && !PetGetModeToken(PET_ACTION_ID(word))) return 0;
  if (PET_ACTION_TYPE(word) == PET_TYPE_ORDER && !PetGetOrderToken(PET_ACTION_ID(word))) return 0;
  return word;
}

// A spell missing from the spell table counts as not passive, so PetSetAction still accepts its
// word.
bool IsPassiveSpell(uint32_t word) {
  if (PET_ACTION_TYPE(word) != PET_TYPE_SPELL) return false;
  const SpellRec* spell = g_spellDB.GetRecord(int32_t(PET_ACTION_ID(word)));
  return spell && (spell->m_col5 & 0xFF & kAttributePassive);
}

// The other slot holding the same action, or PET_NUM_ACTIONS.
uint32_t SameActionSlot(uint32_t slot, uint32_t word) {
  // The mask drops the two autocast bits: 0xC1000123 and 0x81000123 are the same action.
  for (uint32_t i = 0; i < PET_NUM_ACTIONS; ++i)
    if (i != slot && (g_petInfo.actions[i] & PET_ACTION_SAME_MASK) == (word & PET_ACTION_SAME_MASK)) return i;
  return PET_NUM_ACTIONS;
}

// Writes the pet's guid and then slot and word pairs. No count is written, so the length alone
// tells one change (20 bytes) from an exchange (28 bytes).
void SendSetAction(const uint32_t* slots, const uint32_t* words, uint32_t count) {
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_PET_SET_ACTION)).Put64(g_petInfo.pet);
  for (uint32_t i = 0; i < count; ++i) msg.Put32(slots[i]).Put32(words[i]);
  msg.Finalize();
  GameUISend(&msg);
}

void Fire(uint32_t event) { FrameScript_SignalEvent(event); }

}  // namespace

// Falls back to 0 for a locale out of range, because the result indexes the name columns directly.
uint32_t PetInfoLocale() {
  return g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? uint32_t(g_currentLocale) : 0;
}

const char* PetGetModeToken(uint32_t id) {
  return id < sizeof(s_petModeTokens) / sizeof(s_petModeTokens[0]) ? s_petModeTokens[id] : nullptr;
}

const char* PetGetOrderToken(uint32_t id) {
  return id < sizeof(s_petOrdersTokens) / sizeof(s_petOrdersTokens[0]) ? s_petOrdersTokens[id] : nullptr;
}

uint64_t PetInfoGetPet() { return g_petInfo.pet; }
uint32_t PetInfoGetAction(uint32_t slot) { return slot < PET_NUM_ACTIONS ? g_petInfo.actions[slot] : 0; }
uint32_t PetInfoGetModeWord() { return g_petInfo.modeWord; }

// A guid fills two neighbouring words, low half first. The cast to 64 bits has to come before the
// shift by 32.
uint64_t PetInfoFieldGuid(const CGUnit_C* unit, uint32_t word) {
  return unit->m_obj[word] | uint64_t(unit->m_obj[word + 1]) << 32;
}

CGUnit_C* PetInfoUnit() {
  CGObject_C* object = g_petInfo.pet ? ClntObjMgrObjectPtr(g_petInfo.pet, __FILE__, __LINE__) : nullptr;
  return object && object->IsA(TYPEMASK_UNIT) ? static_cast<CGUnit_C*>(object) : nullptr;
}

bool PetInfoIsPlayerOrOwnPet(const CGUnit_C* unit) {
  uint64_t player = ClntObjMgrGetActivePlayer();
  // Without the test for player 0, a unit nobody summoned would match, since its summoner guid is
  // 0 too.
  if (!unit || !player) return false;
  return unit->GetGUID() == player || PetInfoFieldGuid(unit, UNIT_FIELD_SUMMONEDBY) == player ||
         PetInfoFieldGuid(unit, UNIT_FIELD_CHARMEDBY) == player;
}

bool PetInfoHasCancellableAura(uint32_t spell) {
  const SpellRec* rec = g_spellDB.GetRecord(int32_t(spell));
  CGUnit_C* pet = PetInfoUnit();
  // m_col109 is the icon Script_GetPetActionInfo shows while the aura is on; a spell without one
  // is never treated as cancellable here.
  if (!rec || !rec->m_col109 || !pet) return false;
  for (uint32_t i = 0; i < kPetAuraSlots; ++i) {
    // Each word packs the flags of eight auras, four bits apiece: aura 10 is in the second word,
    // shifted down by 8.
    uint32_t flags = pet->m_obj[UNIT_FIELD_AURAFLAGS + i / 8] >> (4 * (i % 8)) & 0xF;
    if (pet->m_obj[UNIT_FIELD_AURA + i] == spell && (flags & kAuraCancellable)) return true;
  }
  return false;
}

void PetInfoInitialize() { g_petInfo = PETINFOSTATE{}; }

// Only asks the server for the pet's data, and only when the player charms or, failing that,
// summons a unit. g_petInfo is filled when the answer comes.
void PetInfoEnterWorld() {
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  if (!player) return;
  uint64_t controlled = PetInfoFieldGuid(player, UNIT_FIELD_CHARM);
  if (!controlled) controlled = PetInfoFieldGuid(player, UNIT_FIELD_SUMMON);
  if (!controlled) return;
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_REQUEST_PET_INFO));
  msg.Finalize();
  GameUISend(&msg);
}

// Clears the pet and fires the events for it; the action words and the mode word keep their
// values.
void PetInfoLeaveWorld() { PetSetPet(0, 0); }

void PetClearActions() {
  for (uint32_t& word : g_petInfo.actions) word = 0;
}

void PetSetPet(uint64_t pet, uint32_t endTick) {
  bool changed = pet != g_petInfo.pet;
  g_petInfo.pet = pet;
  g_petInfo.hasExpiry = pet && endTick;
  g_petInfo.expiry = endTick;
  Fire(PET_EVENT_BAR_UPDATE);
  if (!changed) return;
  // Has to follow the assignment of the new guid, because PetInfoUnit reads it from g_petInfo.
  // WindowPet in the script functions relies on this flag.
  g_petInfo.hasPetWindow = PetInfoIsPlayerOrOwnPet(PetInfoUnit());
  Fire(g_petInfo.hasPetWindow ? PET_EVENT_UI_UPDATE : PET_EVENT_UI_CLOSE);
}

void PetSetModeWord(uint32_t word) { g_petInfo.modeWord = word; }

void PetSetAction(uint32_t slot, uint32_t word, bool send) {
  if (slot >= PET_NUM_ACTIONS) return;
  uint32_t given = word;
  word = Sanitized(word);
  if (word != given)
    ObjectClientLogProtocol("Pet action %#x of slot %u names no mode or order: slot left empty", given, slot);
  uint32_t old = g_petInfo.actions[slot];
  if (word == old || IsPassiveSpell(word)) return;
  // A spell word with id 0 is what picking up a spell leaves behind. It must not look for a
  // partner, or two slots emptied this way would count as the same action and be exchanged.
  bool emptySpell = PET_ACTION_TYPE(word) == PET_TYPE_SPELL && PET_ACTION_ID(word) == 0;
  uint32_t other = emptySpell ? PET_NUM_ACTIONS : SameActionSlot(slot, word);
  // A mode or order leaves its slot only in exchange for an action already on the bar.
  if (other == PET_NUM_ACTIONS && IsModeOrOrder(old)) return;
  // A spell the player newly puts on the bar starts with autocast on; one moved from another slot
  // keeps the bits it had there.
  if (send && other == PET_NUM_ACTIONS && PET_ACTION_TYPE(word) == PET_TYPE_SPELL) word |= PET_AUTOCAST_ON;
  g_petInfo.actions[slot] = word;
  // If slot 4 holds A and slot 7 holds B, placing B in slot 4 puts A in slot 7, so the action is
  // not on the bar twice.
  if (other != PET_NUM_ACTIONS) g_petInfo.actions[other] = old;
  if (!send) return;
  if (other != PET_NUM_ACTIONS) {
    // Both halves of an exchange travel in one message, the other slot first.
    const uint32_t slots[] = {other, slot}, words[] = {old, word};
    SendSetAction(slots, words, 2);
  } else {
    SendSetAction(&slot, &word, 1);
  }
  Fire(PET_EVENT_BAR_UPDATE);
}

void PetPlaceAction(uint32_t word, uint32_t slot) {
  uint32_t other = SameActionSlot(slot, word);
  // A word from the cursor may lack the autocast bits: 0x01000123 placed while another slot holds
  // 0xC1000123 becomes 0xC1000123. With no such slot the word goes on as given.
  if (other != PET_NUM_ACTIONS)
    word = (word & PET_ACTION_SAME_MASK) | (g_petInfo.actions[other] & (PET_AUTOCAST_ON | PET_AUTOCAST_ALLOWED));
  PetSetAction(slot, word, true);
}

// The slot is used as an index unchecked, so the caller must pass one below PET_NUM_ACTIONS.
void PetInfoToggleAutocast(uint32_t slot) {
  uint32_t word = g_petInfo.actions[slot];
  if (!(word & PET_AUTOCAST_ALLOWED)) return;
  word ^= PET_AUTOCAST_ON;
  g_petInfo.actions[slot] = word;
  SendSetAction(&slot, &word, 1);
  Fire(PET_EVENT_BAR_UPDATE);
}

void PetInfoCommand(uint32_t word, uint64_t target) {
  uint32_t type = PET_ACTION_TYPE(word), id = PET_ACTION_ID(word);
  // Using a spell whose cancellable aura is already on the pet takes the aura off instead of
  // casting again.
  if (type >= 1 && type <= 5 && PetInfoHasCancellableAura(id)) {
    CDataStore msg;
    msg.Put32(uint32_t(CMSG_PET_CANCEL_AURA)).Put64(g_petInfo.pet).Put32(id);
    msg.Finalize();
    GameUISend(&msg);
    return;
  }
  if (type == PET_TYPE_MODE) {
    // Replaces byte 0 only: 0x0100 with mode 2 becomes 0x0102, the order in byte 1 untouched.
    g_petInfo.modeWord = (g_petInfo.modeWord & ~0xFFu) | (id & 0xFF);
    Fire(PET_EVENT_BAR_UPDATE);
  } else if (type == PET_TYPE_ORDER && id <= 1) {
    // Only WAIT and FOLLOW are remembered in byte 1; ATTACK and DISMISS are sent without changing
    // it.
    g_petInfo.modeWord = (g_petInfo.modeWord & ~0xFF00u) | (id & 0xFF) << 8;
    Fire(PET_EVENT_BAR_UPDATE);
  } else if (type == PET_TYPE_ORDER && id == 2 && ClntObjMgrGetActivePlayerObject()) {
    // The target must exist as an object before UnitCanAttack is asked. Either error ends the
    // command with nothing sent.
    if (!target || !ClntObjMgrFindObject(target)) {
      DisplayGameError(kErrNoAttackTarget);
      return;
    }
    if (!UnitCanAttack(ClntObjMgrGetActivePlayer(), target)) {
      DisplayGameError(kErrInvalidAttackTarget);
      return;
    }
  }
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_PET_ACTION)).Put64(g_petInfo.pet).Put32(word).Put64(target);
  msg.Finalize();
  GameUISend(&msg);
}

void PetInfoCommandHeldPet(uint32_t word, uint64_t target) {
  if (PetInfoGetPet()) PetInfoCommand(word, target);
}

void PetFireShowGrid() { Fire(PET_EVENT_BAR_SHOWGRID); }
void PetFireHideGrid() { Fire(PET_EVENT_BAR_HIDEGRID); }
void PetFireUpdateCooldown() { Fire(PET_EVENT_BAR_UPDATE_COOLDOWN); }

// The food types of a family: bit (id - 1) of its food mask; an id past the mask's
// 32 bits matches nothing.
int PetInfoPushFoodTypes(lua_State* L, uint32_t family) {
  const CreatureFamilyRec* rec = g_creatureFamilyDB.GetRecord(int32_t(family));
  if (!rec) return 0;
  uint32_t mask = uint32_t(rec->m_col7);
  int pushed = 0;
  for (int32_t i = 0; i < g_itemPetFoodDB.GetNumRecords(); ++i) {
    const ItemPetFoodRec* food = g_itemPetFoodDB.GetRecordByIndex(i);
    // Food id 3 tests bit 2, so a mask of 0x5 stands for ids 1 and 3. The range test comes first
    // because a shift by 32 or more is undefined.
    if (food->m_ID < 1 || food->m_ID > 32 || !(mask >> (food->m_ID - 1) & 1)) continue;
    // The number of names is not known beforehand, so stack room is requested for each one.
    FrameScriptApi_CheckStack(L, 1);
    FrameScriptApi_PushString(L, food->m_col1[PetInfoLocale()]);
    ++pushed;
  }
  return pushed;
}
