/*
 * Keeps an ordered list of the player's auras for the buff buttons, built from the unit's fields,
 * together with end times that arrive separately. After entering the world, field handlers watch
 * the aura words, and a real change leads to BuffFrameUpdate, which closes gaps, appends new
 * auras, settles the end times and signals the scripts. List entries follow a spell while end
 * times belong to an aura slot, so a remaining time is found through the slot stored in the entry.
 * The script functions work on list indices and read the same state.
 */
#include "BuffFrame.h"

#include <cstring>

#include "CGObject_C.h"
#include "ClientDBRecords.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectMirror.h"
#include "Os/OsTime.h"
#include "SStr.h"
#include "ScriptEventIds.h"
#include "SpellCast.h"

namespace {

const uint32_t kAuraFlagCancelable = 0x1;
// Any one of bits 1 to 3 marks a slot as in use; the cancelable bit alone doesn't.
const uint32_t kAuraFlagsInUse = 0xE;
// Slots 0 to 31 hold helpful auras, 32 to 39 harmful ones, and those from 40 on count as passive.
const uint32_t kHelpfulEnd = 32, kHarmfulEnd = 40;
const uint32_t kFilterHelpful = 0x1, kFilterHarmful = 0x2, kFilterPassive = 0x4, kFilterCancelable = 0x10,
               kFilterNotCancelable = 0x20;
const uint32_t kEffectAreaAura = 35;
const int32_t kSpellNotShown = 0x80;
const uint32_t kSpellNotShownEx = 0x10000000u;
// The watched words: the aura spells and, apart (the mirror keeps the levels and
// counts between them unwatched), the flag nibbles that say which slots are in use.
const struct {
  // Byte positions counted from the end of the object's own words, hence the subtraction and the
  // factor 4. Flags take half a byte per slot.
  uint32_t offset, bytes;
} kWatched[] = {
    {(UNIT_FIELD_AURA - OBJECT_FIELD_WORDS) * 4u, UNIT_FIELD_AURA_SLOTS * 4u},
    {(UNIT_FIELD_AURAFLAGS - OBJECT_FIELD_WORDS) * 4u, UNIT_FIELD_AURA_SLOTS / 2u},
};

static_assert(BUFF_FRAME_ENTRIES == UNIT_FIELD_AURA_SLOTS, "one entry per aura slot at most");

// An expiry belongs to the aura its slot holds when it arrives, or, when the slot is
// empty then (the duration can come before the aura's fields), to the next aura
// that shows up there. When the slot later holds another aura or none, the expiry
// is dropped: a new aura in that slot never shows the old one's time.
const int32_t kNoExpiry = -1;
// 0 can serve as a marker because a slot in use always has a spell above 0, and SlotSpell returns
// this same 0 for a free slot.
const int32_t kExpiryUnclaimed = 0;

struct BUFFSTATE {
  BUFFENTRY buffs[BUFF_FRAME_ENTRIES];
  uint32_t expiry[UNIT_FIELD_AURA_SLOTS];
  int32_t expiryOwner[UNIT_FIELD_AURA_SLOTS];  // kNoExpiry, kExpiryUnclaimed or the aura's spell
  uint64_t watched;                            // the player whose fields are watched, 0 for none
  // The aura and flag words the list was last built from.
  uint32_t seen[UNIT_FIELD_AURA_SLOTS + UNIT_FIELD_AURA_SLOTS / 8];
};

// The slot of -1 is what marks an entry as free; the other fields mean nothing then.
const BUFFENTRY kEmptyEntry = {-1, 0, 0, 0, 0, 0};

// Zeroed memory alone would be wrong: slot 0 is a real aura slot, and an owner of 0 means an
// expiry waiting for its aura. Both need their -1 set by hand.
BUFFSTATE EmptyState() {
  BUFFSTATE state = {};
  for (BUFFENTRY& entry : state.buffs) entry = kEmptyEntry;
  for (int32_t& owner : state.expiryOwner) owner = kNoExpiry;
  return state;
}

// Empty before the first Initialize too: the tooltip may ask at any time.
BUFFSTATE s_state = EmptyState();

CGObject_C* ActivePlayer() {
  CGObject_C* player = ClntObjMgrObjectPtr(ClntObjMgrGetActivePlayer(), __FILE__, __LINE__);
  // The whole unit mask must match, since the callers go on to read unit fields from this object.
  return player && (player->GetTypeMask() & TYPEMASK_UNIT) == TYPEMASK_UNIT ? player : nullptr;
}

// Takes bytes out of 32-bit words from the lowest up: index 6 is in the second word, shifted down
// by 16.
uint8_t ByteAt(const CGObject_C* unit, uint32_t firstWord, uint32_t byteIndex) {
  return uint8_t(unit->m_obj[firstWord + byteIndex / 4] >> (8 * (byteIndex % 4)));
}

uint8_t SlotFlags(const CGObject_C* unit, uint32_t slot) {
  // Two slots share a byte, the even one in the low half: slot 5 is the high half of byte 2.
  return uint8_t((ByteAt(unit, UNIT_FIELD_AURAFLAGS, slot / 2) >> (4 * (slot % 2))) & 0xFu);
}

// The spell of a slot in use, 0 for a free slot.
int32_t SlotSpell(const CGObject_C* unit, uint32_t slot) {
  int32_t spell = int32_t(unit->m_obj[UNIT_FIELD_AURA + slot]);
  // A spell id in the field isn't enough; without an in-use flag the slot counts as free.
  return spell > 0 && (SlotFlags(unit, slot) & kAuraFlagsInUse) ? spell : 0;
}

bool IsShown(int32_t spell) {
  const SpellRec* row = g_spellDB.GetRecord(spell);
  // A spell without a database row is shown; otherwise either of the two flags hides it.
  return !row || (!(row->m_col5 & kSpellNotShown) && !(uint32_t(row->m_col6) & kSpellNotShownEx));
}

void Refresh(BUFFENTRY* entry, const CGObject_C* unit, uint32_t slot) {
  entry->auraSlot = int32_t(slot);
  entry->spell = int32_t(unit->m_obj[UNIT_FIELD_AURA + slot]);
  entry->level = ByteAt(unit, UNIT_FIELD_AURALEVELS, slot);
  // The field holds one less than the number of applications: a raw 0 is shown as 1, a raw 4 as 5.
  entry->applications = uint8_t(ByteAt(unit, UNIT_FIELD_AURAAPPLICATIONS, slot) + 1);
  entry->flags = SlotFlags(unit, slot);
  const SpellRec* row = g_spellDB.GetRecord(entry->spell);
  // Without a row untilCancelled keeps its earlier value, which is 0 for an entry just added.
  if (!row) return;
  const SpellDurationRec* duration = g_spellDurationDB.GetRecord(row->m_col26);
  // A missing duration row and a negative duration both mean the aura has no end of its own.
  entry->untilCancelled = !duration || duration->m_col1 < 0;
  // An area aura the player can't cancel is marked as lasting until cancelled even when its spell
  // has a duration.
  if (!(entry->flags & kAuraFlagCancelable)) {
    for (uint32_t effect = 0; effect < 3; ++effect)
      if (uint32_t(row->m_col56[effect]) == kEffectAreaAura) entry->untilCancelled = 1;
  }
}

// The first slot in use holding spell, -1 for none.
int32_t FindSlot(const CGObject_C* unit, int32_t spell) {
  // SlotSpell gives 0 for free slots, so searching for 0 would find the first free one.
  if (spell <= 0) return -1;
  for (uint32_t slot = 0; slot < UNIT_FIELD_AURA_SLOTS; ++slot)
    if (SlotSpell(unit, slot) == spell) return int32_t(slot);
  return -1;
}

bool Listed(int32_t spell) {
  for (const BUFFENTRY& entry : s_state.buffs)
    if (entry.auraSlot >= 0 && entry.spell == spell) return true;
  return false;
}

// Settles each slot's expiry against what the slot holds now. Starting unclaimed, an empty slot
// leaves it waiting; spell 100 appearing makes 100 the owner; the slot emptying or changing to
// spell 200 then drops the time.
void FollowExpiries(const CGObject_C* unit) {
  for (uint32_t slot = 0; slot < UNIT_FIELD_AURA_SLOTS; ++slot) {
    int32_t& owner = s_state.expiryOwner[slot];
    if (owner == kNoExpiry) continue;
    int32_t spell = SlotSpell(unit, slot);
    if (!spell) {
      if (owner != kExpiryUnclaimed) owner = kNoExpiry;
    } else if (owner == kExpiryUnclaimed) {
      owner = spell;
    } else if (owner != spell) {
      owner = kNoExpiry;
    }
  }
}

// The aura words, then the flag words, of the unit.
void AuraWords(const CGObject_C* unit, uint32_t* words) {
  std::memcpy(words, &unit->m_obj[UNIT_FIELD_AURA], UNIT_FIELD_AURA_SLOTS * sizeof(uint32_t));
  // Eight slots' flags fit in one word, which is why the buffer needs an extra eighth beyond the
  // aura words.
  std::memcpy(words + UNIT_FIELD_AURA_SLOTS, &unit->m_obj[UNIT_FIELD_AURAFLAGS],
              UNIT_FIELD_AURA_SLOTS / 8 * sizeof(uint32_t));
}

// Both watched ranges report one update message: the second report finds the list
// built from these words already and is not a change of its own.
int32_t OnAurasChanged(uint64_t, uint32_t, uint32_t, const void*, void*) {
  const CGObject_C* player = ActivePlayer();
  if (!player) return 1;
  uint32_t words[sizeof(s_state.seen) / sizeof(s_state.seen[0])];
  AuraWords(player, words);
  if (std::memcmp(words, s_state.seen, sizeof(words)) != 0) BuffFrameUpdate();
  return 1;
}

// Handlers are removed with the same guid, offsets and callback they were added with, so the guid
// must still be stored here. Once it is 0, a further call does nothing.
void StopWatching() {
  if (!s_state.watched) return;
  for (const auto& range : kWatched)
    ClntObjMgrRemoveObjectFieldHandler(s_state.watched, LEVEL_UNIT, range.offset, OnAurasChanged, nullptr);
  s_state.watched = 0;
}

const BUFFENTRY* EntryAt(uint32_t buffIndex) {
  return buffIndex < BUFF_FRAME_ENTRIES && s_state.buffs[buffIndex].auraSlot >= 0 ? &s_state.buffs[buffIndex] : nullptr;
}

// A buff index argument: false (after pushing nothing) past the list's bounds.
bool BuffIndexArgument(lua_State* L, const char* usage, uint32_t* buffIndex) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "%s", usage);
  double value = FrameScriptApi_ToNumber(L, 1);
  // The lower bound is -1, not 0, because the cast cuts toward zero: -0.5 becomes index 0.
  // Checking before the cast keeps out NaN and values too large to convert.
  if (!(value > -1.0 && value < double(BUFF_FRAME_ENTRIES))) return false;
  *buffIndex = uint32_t(int32_t(value));
  return true;
}

// Words are separated by spaces or bars, case is ignored and unknown words are skipped.
// "HELPFUL|CANCELABLE" gives 0x11.
uint32_t FilterMask(const char* filter) {
  uint32_t mask = 0;
  const char* rest = filter;
  while (*rest) {
    char word[32];
    SStrTokenize(&rest, word, sizeof(word), " |");
    if (!SStrCmpI(word, "HELPFUL"))
      mask |= kFilterHelpful;
    else if (!SStrCmpI(word, "HARMFUL"))
      mask |= kFilterHarmful;
    else if (!SStrCmpI(word, "PASSIVE"))
      mask |= kFilterPassive;
    else if (!SStrCmpI(word, "CANCELABLE"))
      mask |= kFilterCancelable;
    else if (!SStrCmpI(word, "NOT_CANCELABLE"))
      mask |= kFilterNotCancelable;
  }
  return mask;
}

bool Qualifies(const BUFFENTRY& entry, uint32_t mask) {
  if (entry.auraSlot < 0) return false;
  uint32_t slot = uint32_t(entry.auraSlot);
  uint32_t kind = slot < kHelpfulEnd ? kFilterHelpful : slot < kHarmfulEnd ? kFilterHarmful : kFilterPassive;
  // A filter that names no kind lets nothing through: "CANCELABLE" alone is 0x10 and matches none
  // of the three kinds.
  if (!(mask & kind)) return false;
  bool cancelable = entry.flags & kAuraFlagCancelable;
  if ((mask & kFilterCancelable) && !cancelable) return false;
  // Asking for both cancelable and not cancelable leaves no entry that passes.
  return !((mask & kFilterNotCancelable) && cancelable);
}

int Script_GetPlayerBuff(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "Usage: GetPlayerBuff(index [, \"filter\"])");
  double n = FrameScriptApi_ToNumber(L, 1);
  uint32_t mask = FrameScriptApi_IsString(L, 2) ? FilterMask(FrameScriptApi_ToString(L, 2))
                                                : kFilterHelpful | kFilterHarmful | kFilterPassive;
  int32_t found = -1, untilCancelled = 0;
  if (n > -1.0 && n < double(BUFF_FRAME_ENTRIES)) {
    uint32_t wanted = uint32_t(int32_t(n));
    for (uint32_t i = 0; i < BUFF_FRAME_ENTRIES; ++i) {
      // The countdown runs only for entries that qualify, so the result is the place in the whole
      // list, not among the matches. With a harmful filter and a list of helpful, harmful,
      // helpful, harmful, index 1 returns 3.
      if (!Qualifies(s_state.buffs[i], mask) || wanted--) continue;
      found = int32_t(i);
      untilCancelled = s_state.buffs[i].untilCancelled;
      break;
    }
  }
  FrameScriptApi_PushNumber(L, found);
  FrameScriptApi_PushNumber(L, untilCancelled);
  return 2;
}

int Script_GetPlayerBuffTexture(lua_State* L) {
  uint32_t index = 0;
  const BUFFENTRY* entry =
      BuffIndexArgument(L, "Usage: GetPlayerBuffTexture(buffIndex)", &index) ? EntryAt(index) : nullptr;
  const SpellRec* row = entry ? g_spellDB.GetRecord(entry->spell) : nullptr;
  const SpellIconRec* icon = row ? g_spellIconDB.GetRecord(row->m_col108) : nullptr;
  return FrameScriptApi_PushStringOrNil(L, icon ? icon->m_col1 : nullptr);
}

int Script_GetPlayerBuffTimeLeft(lua_State* L) {
  uint32_t index = 0;
  // An index out of bounds gives nil, whereas a free entry within bounds gives 0 seconds.
  if (!BuffIndexArgument(L, "Usage: GetPlayerBuffTimeLeft(buffIndex)", &index)) {
    FrameScriptApi_PushNil(L);
    return 1;
  }
  FrameScriptApi_PushNumber(L, BuffFrameGetTimeLeft(index) * 0.001);
  return 1;
}

int Script_CancelPlayerBuff(lua_State* L) {
  uint32_t index = 0;
  if (!BuffIndexArgument(L, "Usage: CancelPlayerBuff(buffIndex)", &index) || !ActivePlayer()) return 0;
  const BUFFENTRY* entry = EntryAt(index);
  // Only auras in the helpful slots with the cancelable flag are passed on; anything else is
  // ignored without a message.
  if (entry && uint32_t(entry->auraSlot) < kHelpfulEnd && (entry->flags & kAuraFlagCancelable))
    SpellCancelAura(uint32_t(entry->spell));
  return 0;
}

const struct {
  const char* name;
  FrameScript_Function function;
} kFunctions[] = {
    {"GetPlayerBuff", Script_GetPlayerBuff},
    {"GetPlayerBuffTexture", Script_GetPlayerBuffTexture},
    {"GetPlayerBuffTimeLeft", Script_GetPlayerBuffTimeLeft},
    {"CancelPlayerBuff", Script_CancelPlayerBuff},
};

}  // namespace

void BuffFrameInitialize() {
  // Must come before the reset, which wipes the guid needed to remove the handlers.
  StopWatching();
  s_state = EmptyState();
}

void BuffFrameEnterWorld() {
  // Drops handlers from an earlier entry first, so the callback is never registered twice.
  StopWatching();
  uint64_t guid = ClntObjMgrGetActivePlayer();
  if (guid && ActivePlayer()) {
    for (const auto& range : kWatched)
      ClntObjMgrAddObjectFieldHandler(guid, LEVEL_UNIT, range.offset, range.bytes, OnAurasChanged, nullptr, 0);
    s_state.watched = guid;
  }
  BuffFrameUpdate();
}

// The list and the end times stay as they are; only the watching ends.
void BuffFrameLeaveWorld() { StopWatching(); }

void BuffFrameUpdate() {
  const CGObject_C* player = ActivePlayer();
  if (!player) return;
  // The entries still there keep their place; the ones gone close up.
  uint32_t i = 0;
  while (i < BUFF_FRAME_ENTRIES && s_state.buffs[i].auraSlot >= 0) {
    // Looked up by spell rather than by slot, so an aura that moved to another slot keeps its
    // button.
    int32_t slot = FindSlot(player, s_state.buffs[i].spell);
    if (slot >= 0) {
      Refresh(&s_state.buffs[i], player, uint32_t(slot));
      ++i;
      continue;
    }
    // The index isn't advanced after the shift, because the next entry now sits at this place and
    // needs its own check. For the last entry the length is 0 and nothing moves.
    std::memmove(&s_state.buffs[i], &s_state.buffs[i + 1], (BUFF_FRAME_ENTRIES - 1 - i) * sizeof(BUFFENTRY));
    // The shift leaves a second copy at the end; emptying it keeps all free entries behind the
    // used ones, which the loop above relies on to stop.
    s_state.buffs[BUFF_FRAME_ENTRIES - 1] = kEmptyEntry;
  }
  // New auras go to the end in slot order, each spell once.
  for (uint32_t slot = 0; slot < UNIT_FIELD_AURA_SLOTS && i < BUFF_FRAME_ENTRIES; ++slot) {
    int32_t spell = SlotSpell(player, slot);
    // Listed also sees entries added earlier in this loop, so a spell held in two slots gets one
    // button.
    if (!spell || !IsShown(spell) || Listed(spell)) continue;
    s_state.buffs[i] = kEmptyEntry;
    Refresh(&s_state.buffs[i++], player, slot);
  }
  FollowExpiries(player);
  // Recorded before the event, so a later report of the same words compares equal and doesn't
  // rebuild the list again.
  AuraWords(player, s_state.seen);
  FrameScript_SignalEvent(EVENT_PLAYER_AURAS_CHANGED);
}

void BuffFrameSetAuraDuration(uint32_t auraSlot, uint32_t durationMs) {
  BuffFrameSetEndTime(auraSlot, OsGetTickCount() + durationMs);
}

void BuffFrameSetEndTime(uint32_t auraSlot, uint32_t endTime) {
  if (auraSlot >= UNIT_FIELD_AURA_SLOTS) return;
  const CGObject_C* player = ActivePlayer();
  s_state.expiry[auraSlot] = endTime;
  // An empty slot yields 0, the same value as kExpiryUnclaimed, so the time waits for the next
  // aura there; without a player it waits too.
  s_state.expiryOwner[auraSlot] = player ? SlotSpell(player, auraSlot) : kExpiryUnclaimed;
}

bool BuffFrameGetBuff(uint32_t buffIndex, BUFFENTRY* entry) {
  const BUFFENTRY* found = EntryAt(buffIndex);
  *entry = found ? *found : kEmptyEntry;
  return found != nullptr;
}

// Tells an aura with no known end from one whose time has run out; BuffFrameGetTimeLeft returns 0
// for both.
bool BuffFrameHasExpiry(uint32_t buffIndex) {
  const BUFFENTRY* entry = EntryAt(buffIndex);
  return entry && s_state.expiryOwner[entry->auraSlot] != kNoExpiry;
}

uint32_t BuffFrameGetTimeLeft(uint32_t buffIndex) {
  if (!BuffFrameHasExpiry(buffIndex)) return 0;
  // Subtracting unsigned and reading the result as signed carries it across the tick counter's
  // wrap: an end of 100 with the clock at 0xFFFFFFF0 leaves 116 ms. A passed end comes out
  // negative and is returned as 0; the remaining time must stay below 2^31 ms to be read
  // correctly.
  int32_t left = int32_t(s_state.expiry[s_state.buffs[buffIndex].auraSlot] - OsGetTickCount());
  return left > 0 ? uint32_t(left) : 0;
}

void BuffFrameRegisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_RegisterFunction(row.name, row.function);
}

void BuffFrameUnregisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_UnregisterFunction(row.name);
}
