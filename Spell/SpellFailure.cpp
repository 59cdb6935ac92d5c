// Spell failure reporting: the failure codes' tokens, the game error of a code,
// the texts with their details, and the pet's failure messages.
#include "SpellFailure.h"

#include <cstdio>

#include "Base/CDataStore.h"
#include "CurrentLocale.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "GameErrors.h"
#include "GameUIFormat.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "SStr.h"
#include "ScriptEventIds.h"
#include "Sound/SoundInterface.h"
#include "SpellCast.h"
#include "SpellCooldowns.h"
#include "SpellInternal.h"
#include "SpellPlayerHooks.h"
#include "UnitTracking.h"

// All of these count the terminating null, since the buffers are passed on with sizeof. The joined
// form names may take 512 characters, but the finished message is still bounded by the 256 of its
// own buffer.
#define PLAIN_TEXT_CHARS 128u
#define FORMATTED_TEXT_CHARS 256u
#define FORM_NAMES_CHARS 512u
#define PET_TOKEN_CHARS 64u

// Game errors the reporter shows.
enum SPELLGAMEERROR : uint32_t {
  // The values are the ids that DisplayGameError and GameErrorGetEntry take, so they must stay in
  // step with the game error table. GERR_SPELL_FAILED_S is the general one: it carries whatever
  // text the reporter passes, and serves every failure code without an error of its own.
  GERR_SPELL_FAILED_S = 38,
  GERR_ITEM_COOLDOWN = 39,
  GERR_POTION_COOLDOWN = 40,
  GERR_FOOD_COOLDOWN = 41,
  GERR_SPELL_COOLDOWN = 42,
  GERR_ABILITY_COOLDOWN = 43,
  GERR_HUNGER_SATIATED = 159,
  GERR_THIRST_SATIATED = 164,
  GERR_GENERIC_NO_TARGET = 179,
  GERR_SPELL_FAILED_TOTEMS = 203,
  GERR_SPELL_FAILED_REAGENTS = 204,
  GERR_SPELL_FAILED_EQUIPPED_ITEM = 205,
  GERR_SPELL_FAILED_EQUIPPED_ITEM_CLASS_S = 206,
  GERR_SPELL_FAILED_SHAPESHIFT_FORM_S = 207,
  GERR_TAME_FAILED = 229,
  GERR_OUT_OF_MANA = 276,
  GERR_OUT_OF_RAGE = 277,
  GERR_OUT_OF_FOCUS = 278,
  GERR_OUT_OF_ENERGY = 279,
  GERR_OUT_OF_HEALTH = 280,
  GERR_SPELL_OUT_OF_RANGE = 294,
  GERR_NOAMMO_S = 296,
  GERR_INVALID_ITEM_TARGET = 305,
  GERR_SPELL_FAILED_NOTUNSHEATHED = 309,
  GERR_PET_SPELL_OUT_OF_RANGE = 319,
  GERR_PET_SPELL_NOT_BEHIND = 320,
  GERR_PET_SPELL_DEAD = 321,
  GERR_NOT_HAPPY_ENOUGH = 344,
};

// Failure codes the reporter treats apart.
enum : uint32_t {
  // Each value is the index of the same name in kFailureNames, e.g. 46 is
  // "SPELL_FAILED_NOT_READY". The codes arrive as numbers from the server, so neither list can be
  // reordered alone.
  FAIL_BAD_IMPLICIT_TARGETS = 6,
  FAIL_BAD_TARGETS = 7,
  FAIL_CASTER_DEAD = 13,
  FAIL_DONT_REPORT = 16,
  FAIL_EQUIPPED_ITEM = 17,
  FAIL_EQUIPPED_ITEM_CLASS = 18,
  FAIL_HUNGER_SATIATED = 23,
  FAIL_INTERRUPTED = 24,
  FAIL_INTERRUPTED_COMBAT = 25,
  FAIL_ITEM_NOT_READY = 29,
  FAIL_NEED_AMMO = 36,
  FAIL_NEED_EXOTIC_AMMO = 38,
  FAIL_NOT_BEHIND = 40,
  FAIL_NOT_READY = 46,
  FAIL_NOT_UNSHEATHED = 51,
  FAIL_NO_POWER = 61,
  FAIL_ONLY_SHAPESHIFT = 68,
  FAIL_OUT_OF_RANGE = 71,
  FAIL_REAGENTS = 73,
  FAIL_REQUIRES_SPELL_FOCUS = 74,
  FAIL_SPELL_IN_PROGRESS = 77,
  FAIL_THIRST_SATIATED = 97,
  FAIL_TOTEMS = 100,
};

// Indexed directly by failure code, so position is meaning: a token inserted in the middle would
// shift every code after it. A list shorter than NUM_SPELL_FAILURE_NAMES would still compile and
// leave null tokens at the end.
static const char* const kFailureNames[NUM_SPELL_FAILURE_NAMES] = {
    "SPELL_FAILED_AFFECTING_COMBAT",
    "SPELL_FAILED_ALREADY_HAVE_CHARM",
    "SPELL_FAILED_ALREADY_HAVE_SUMMON",
    "SPELL_FAILED_ALREADY_OPEN",
    "SPELL_FAILED_AURA_BOUNCED",
    "SPELL_FAILED_AUTOTRACK_INTERRUPTED",
    "SPELL_FAILED_BAD_IMPLICIT_TARGETS",
    "SPELL_FAILED_BAD_TARGETS",
    "SPELL_FAILED_CANT_BE_CHARMED",
    "SPELL_FAILED_CANT_BE_DISENCHANTED",
    "SPELL_FAILED_CANT_CAST_ON_TAPPED",
    "SPELL_FAILED_CANT_STEALTH",
    "SPELL_FAILED_CASTER_AURASTATE",
    "SPELL_FAILED_CASTER_DEAD",
    "SPELL_FAILED_CHEST_IN_USE",
    "SPELL_FAILED_CONFUSED",
    "SPELL_FAILED_DONT_REPORT",
    "SPELL_FAILED_EQUIPPED_ITEM",
    "SPELL_FAILED_EQUIPPED_ITEM_CLASS",
    "SPELL_FAILED_ERROR",
    "SPELL_FAILED_FIZZLE",
    "SPELL_FAILED_FLEEING",
    "SPELL_FAILED_HIGHLEVEL",
    "SPELL_FAILED_HUNGER_SATIATED",
    "SPELL_FAILED_INTERRUPTED",
    "SPELL_FAILED_INTERRUPTED_COMBAT",
    "SPELL_FAILED_ITEM_ALREADY_ENCHANTED",
    "SPELL_FAILED_ITEM_GONE",
    "SPELL_FAILED_ITEM_NOT_FOUND",
    "SPELL_FAILED_ITEM_NOT_READY",
    "SPELL_FAILED_LEVEL_REQUIREMENT",
    "SPELL_FAILED_LINE_OF_SIGHT",
    "SPELL_FAILED_LOWLEVEL",
    "SPELL_FAILED_LOW_CASTLEVEL",
    "SPELL_FAILED_MAINHAND_EMPTY",
    "SPELL_FAILED_MOVING",
    "SPELL_FAILED_NEED_AMMO",
    "SPELL_FAILED_NEED_AMMO_POUCH",
    "SPELL_FAILED_NEED_EXOTIC_AMMO",
    "SPELL_FAILED_NOPATH",
    "SPELL_FAILED_NOT_BEHIND",
    "SPELL_FAILED_NOT_FISHABLE",
    "SPELL_FAILED_NOT_HERE",
    "SPELL_FAILED_NOT_INFRONT",
    "SPELL_FAILED_NOT_KNOWN",
    "SPELL_FAILED_NOT_MOUNTED",
    "SPELL_FAILED_NOT_READY",
    "SPELL_FAILED_NOT_SHAPESHIFT",
    "SPELL_FAILED_NOT_STANDING",
    "SPELL_FAILED_NOT_TRADEABLE",
    "SPELL_FAILED_NOT_TRADING",
    "SPELL_FAILED_NOT_UNSHEATHED",
    "SPELL_FAILED_NOT_WHILE_GHOST",
    "SPELL_FAILED_NO_AMMO",
    "SPELL_FAILED_NO_CHARGES_REMAIN",
    "SPELL_FAILED_NO_COMBO_POINTS",
    "SPELL_FAILED_NO_ENDURANCE",
    "SPELL_FAILED_NO_FISH",
    "SPELL_FAILED_NO_ITEMS_WHILE_SHAPESHIFTED",
    "SPELL_FAILED_NO_MOUNTS_ALLOWED",
    "SPELL_FAILED_NO_PET",
    "SPELL_FAILED_NO_POWER",
    "SPELL_FAILED_ONLY_ABOVEWATER",
    "SPELL_FAILED_ONLY_DAYTIME",
    "SPELL_FAILED_ONLY_INDOORS",
    "SPELL_FAILED_ONLY_MOUNTED",
    "SPELL_FAILED_ONLY_NIGHTTIME",
    "SPELL_FAILED_ONLY_OUTDOORS",
    "SPELL_FAILED_ONLY_SHAPESHIFT",
    "SPELL_FAILED_ONLY_STEALTHED",
    "SPELL_FAILED_ONLY_UNDERWATER",
    "SPELL_FAILED_OUT_OF_RANGE",
    "SPELL_FAILED_PACIFIED",
    "SPELL_FAILED_REAGENTS",
    "SPELL_FAILED_REQUIRES_SPELL_FOCUS",
    "SPELL_FAILED_ROOTED",
    "SPELL_FAILED_SILENCED",
    "SPELL_FAILED_SPELL_IN_PROGRESS",
    "SPELL_FAILED_SPELL_LEARNED",
    "SPELL_FAILED_SPELL_UNAVAILABLE",
    "SPELL_FAILED_STUNNED",
    "SPELL_FAILED_TARGETS_DEAD",
    "SPELL_FAILED_TARGET_AFFECTING_COMBAT",
    "SPELL_FAILED_TARGET_AURASTATE",
    "SPELL_FAILED_TARGET_DUELING",
    "SPELL_FAILED_TARGET_ENEMY",
    "SPELL_FAILED_TARGET_ENRAGED",
    "SPELL_FAILED_TARGET_FRIENDLY",
    "SPELL_FAILED_TARGET_IN_COMBAT",
    "SPELL_FAILED_TARGET_IS_PLAYER",
    "SPELL_FAILED_TARGET_NOT_DEAD",
    "SPELL_FAILED_TARGET_NOT_IN_PARTY",
    "SPELL_FAILED_TARGET_NOT_LOOTED",
    "SPELL_FAILED_TARGET_NOT_PLAYER",
    "SPELL_FAILED_TARGET_NO_POCKETS",
    "SPELL_FAILED_TARGET_NO_WEAPONS",
    "SPELL_FAILED_TARGET_UNSKINNABLE",
    "SPELL_FAILED_THIRST_SATIATED",
    "SPELL_FAILED_TOO_CLOSE",
    "SPELL_FAILED_TOO_MANY_OF_ITEM",
    "SPELL_FAILED_TOTEMS",
    "SPELL_FAILED_TRAINING_POINTS",
    "SPELL_FAILED_TRY_AGAIN",
    "SPELL_FAILED_UNIT_NOT_BEHIND",
    "SPELL_FAILED_UNIT_NOT_INFRONT",
    "SPELL_FAILED_WRONG_PET_FOOD",
};

// Indexed by the tame failure reason, 0 to 11. Entry 0 is also the fallback for reasons beyond the
// table.
static const char* const kPetTameNames[] = {
    "PETTAME_UNKNOWNERROR",  "PETTAME_INVALIDCREATURE",     "PETTAME_TOOMANY",       "PETTAME_CREATUREALREADYOWNED",
    "PETTAME_NOTTAMEABLE",   "PETTAME_ANOTHERSUMMONACTIVE", "PETTAME_UNITSCANTTAME", "PETTAME_NOPETAVAILABLE",
    "PETTAME_INTERNALERROR", "PETTAME_TOOHIGHLEVEL",        "PETTAME_DEAD",          "PETTAME_NOTDEAD",
};

// Only the low byte counts: 0x12E becomes 0x2E = 46, "SPELL_FAILED_NOT_READY". Codes past the
// table give a token too, so callers need no null check.
const char* SpellFailureReasonName(uint32_t code) {
  code &= 0xFF;
  return code < NUM_SPELL_FAILURE_NAMES ? kFailureNames[code] : "SPELL_FAILED_UNKNOWN";
}

// An unset or out-of-range locale reads column 0, which keeps the index inside the localised text
// arrays.
static uint32_t Locale() {
  return g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? uint32_t(g_currentLocale) : 0;
}

// A localised table text, or null when empty.
static const char* Named(const char* const* texts) {
  // An empty text in the current locale is not replaced by another locale's; callers treat null as
  // "no name".
  const char* text = texts[Locale()];
  return text && *text ? text : nullptr;
}

static void TokenText(const char* token, char* out, uint32_t chars) {
  SStrCopy(out, FrameScript_GetText(token, -1, 0), chars);
}

// Maps the spell's power type to the error naming what ran out. The type is signed because health
// is -2; an unlisted type gets the general error.
static uint32_t PowerError(int32_t powerType) {
  switch (powerType) {
    case 0: return GERR_OUT_OF_MANA;
    case 1: return GERR_OUT_OF_RAGE;
    case 2: return GERR_OUT_OF_FOCUS;
    case 3: return GERR_OUT_OF_ENERGY;
    case 4: return GERR_NOT_HAPPY_ENOUGH;
    case -2: return GERR_OUT_OF_HEALTH;
    default: return GERR_SPELL_FAILED_S;
  }
}

// Shared by the player's and the pet's reports, so both word a cooldown alike: bit 0x10 of m_col5
// picks the ability wording over the spell wording.
static uint32_t CooldownError(const SpellRec* spell) {
  return (spell->m_col5 & 0x10) ? GERR_ABILITY_COOLDOWN : GERR_SPELL_COOLDOWN;
}

// Needs a spell record; the caller keeps the general error when there is none. The choice depends
// on the code first and on the record only for cooldowns, bad targets and power.
static uint32_t GameErrorFor(const SpellRec* spell, uint32_t code) {
  switch (code) {
    case FAIL_NOT_READY:
      // The narrower wordings are tried before the general one. For code 46, m_col2 = 11 gives the
      // food error (41), m_col2 = 4 the potion error (40), and any value outside the two pairs
      // gives 42 or 43 from CooldownError.
      if (spell->m_col2 == 10 || spell->m_col2 == 11) return GERR_FOOD_COOLDOWN;
      if (spell->m_col2 == 4 || spell->m_col2 == 9) return GERR_POTION_COOLDOWN;
      return CooldownError(spell);
    case FAIL_ITEM_NOT_READY: return GERR_ITEM_COOLDOWN;
    case FAIL_HUNGER_SATIATED: return GERR_HUNGER_SATIATED;
    case FAIL_THIRST_SATIATED: return GERR_THIRST_SATIATED;
    case FAIL_TOTEMS: return GERR_SPELL_FAILED_TOTEMS;
    case FAIL_REAGENTS: return GERR_SPELL_FAILED_REAGENTS;
    case FAIL_EQUIPPED_ITEM: return GERR_SPELL_FAILED_EQUIPPED_ITEM;
    case FAIL_EQUIPPED_ITEM_CLASS: return GERR_SPELL_FAILED_EQUIPPED_ITEM_CLASS_S;
    case FAIL_BAD_IMPLICIT_TARGETS: return GERR_GENERIC_NO_TARGET;
    case FAIL_OUT_OF_RANGE: return GERR_SPELL_OUT_OF_RANGE;
    case FAIL_NEED_AMMO: return GERR_NOAMMO_S;
    case FAIL_ONLY_SHAPESHIFT: return GERR_SPELL_FAILED_SHAPESHIFT_FORM_S;
    case FAIL_BAD_TARGETS: return (spell->m_col9 & 0x10) ? GERR_INVALID_ITEM_TARGET : GERR_SPELL_FAILED_S;
    case FAIL_NOT_UNSHEATHED: return GERR_SPELL_FAILED_NOTUNSHEATHED;
    case FAIL_NO_POWER: return PowerError(spell->m_col27);
    default: return GERR_SPELL_FAILED_S;
  }
}

// Spells that teach a pet have texts of their own ("_PET" tokens).
static bool TeachesPet(const SpellRec* spell) {
  // Only the first element of each array is looked at. The value 36 is not enough by itself: it
  // counts only together with m_col74[0] == 5.
  return spell->m_col56[0] == 57 || (spell->m_col56[0] == 36 && spell->m_col74[0] == 5);
}

// The names of the forms in the spell's stance mask (bit = form id - 1), joined.
static bool FormNames(const SpellRec* spell, char* out, uint32_t chars, bool firstOnly) {
  *out = 0;
  // Form id 1 is bit 0, so a mask of 0x11 selects the forms with ids 1 and 5. The names come out
  // in record order, not in bit order.
  uint32_t mask = uint32_t(spell->m_col8);
  for (int32_t i = 0; i < g_spellShapeshiftFormDB.GetNumRecords(); ++i) {
    const SpellShapeshiftFormRec* form = g_spellShapeshiftFormDB.GetRecordByIndex(i);
    const char* name = Named(form->m_col2);
    // The id is tested before the shift because an id of 0 would wrap when 1 is subtracted; the &
    // 31 keeps the shift count below the width of the mask. Forms without a name in the current
    // locale are skipped.
    if (form->m_ID < 1 || !(mask >> ((uint32_t(form->m_ID) - 1) & 31) & 1) || !name) continue;
    // The output is empty until the first name is in, so the separator lands only between names.
    if (*out) SStrAppend(out, ", ", chars);
    SStrAppend(out, name, chars);
    if (firstOnly) break;
  }
  // False for an empty mask and also when no selected form has a name; out is then an empty
  // string.
  return *out != 0;
}

// With byMask the second argument is a set of subclass bits, otherwise a single subclass id.
static const char* ItemSubClassName(int32_t itemClass, uint32_t subclassMask, bool byMask) {
  // A row for exactly this class and mask names the whole group, so it is preferred to a single
  // subclass. Once such a row is found its answer is final, even when its name is empty.
  for (int32_t i = 0; byMask && i < g_itemSubClassMaskDB.GetNumRecords(); ++i) {
    const ItemSubClassMaskRec* row = g_itemSubClassMaskDB.GetRecordByIndex(i);
    if (row->m_col0 == itemClass && uint32_t(row->m_col1) == subclassMask) return Named(row->m_col2);
  }
  // Without a group row, the first subclass in record order that is in the mask stands for all of
  // them: for mask 0x6 that is subclass 1 or 2, whichever row comes first.
  for (int32_t i = 0; i < g_itemSubClassDB.GetNumRecords(); ++i) {
    const ItemSubClassRec* row = g_itemSubClassDB.GetRecordByIndex(i);
    if (row->m_classID != itemClass) continue;
    bool match =
        byMask ? (subclassMask >> (uint32_t(row->m_subClassID) & 31) & 1) : uint32_t(row->m_subClassID) == subclassMask;
    if (match) return Named(row->m_col10);
  }
  return nullptr;
}

// The line is dropped when no hook is installed or there is no player unit. The callers pass text
// from their stack buffers, so a hook that keeps it must copy it.
static void CombatLogLine(uint32_t spellId, const char* text) {
  const SPELLPLAYERHOOKS& hooks = SpellPlayerHooks();
  CGUnit_C* player = SpellCasterUnit(false);
  if (hooks.combatLogSpellFailed && player) hooks.combatLogSpellFailed(player, spellId, text);
}

// Picks the error and the text, then looks for a detail to put into the text. What first and
// second mean depends on the code: item class and subclass mask for 18, ammunition subclass for
// 38, item id for 73 and 100, spell focus id for 74. Other codes ignore them.
void SpellReportFailure(uint32_t spellId, uint32_t code, int32_t first, int32_t second) {
  code &= 0xFF;
  // Signalled ahead of every return, so it also goes out for failures that show no message.
  FrameScript_SignalEvent(EVENT_UPDATE_SHAPESHIFT_FORMS);
  const SpellRec* spell = SpellRecord(spellId);
  uint64_t playerGuid = ClntObjMgrGetActivePlayer();
  uint32_t error = GERR_SPELL_FAILED_S;
  bool petText = false;
  // A spell without a record makes no fizzle sound and keeps the general error, but is still
  // reported by its code's text.
  if (spell) {
    SoundInterfacePlaySpellFizzleSound(spellId, playerGuid);
    error = GameErrorFor(spell, code);
    petText = TeachesPet(spell);
  }
  CGUnit_C* player = SpellCasterUnit(false);
  // Comes before the silent code's return below, so a failure that is not reported still ends
  // automatic movement.
  if (player && UnitGetAutoMoveKind() != TRACKTYPE_NONE) player->StopTracking(false, false);
  if (code == FAIL_DONT_REPORT) return;

  char text[PLAIN_TEXT_CHARS] = "";
  if (petText) {
    char token[PET_TOKEN_CHARS];
    // The longest token has 40 characters, 44 with the suffix, so it fits the 64 of the buffer.
    snprintf(token, sizeof(token), "%s_PET", SpellFailureReasonName(code));
    TokenText(token, text, sizeof(text));
  }
  // Reached with empty text both for ordinary spells and for pet-teaching spells whose "_PET"
  // token has no text of its own.
  if (!*text) TokenText(SpellFailureReasonName(code), text, sizeof(text));
  // A failed cast gives back its start recovery. A spell refused because it was not ready keeps
  // it, as the recovery may still be running.
  if (code != FAIL_NOT_READY) SpellHistoryClearStartRecovery(SPELLHISTORY_PLAYER, spellId);

  const char* detail = nullptr;
  // Declared outside the switch because detail points into it until the message is formatted.
  char forms[FORM_NAMES_CHARS];
  switch (code) {
    case FAIL_EQUIPPED_ITEM_CLASS: detail = ItemSubClassName(first, uint32_t(second), true); break;
    // Here first is one subclass id within item class 6, not a mask, hence byMask is false.
    case FAIL_NEED_EXOTIC_AMMO: detail = ItemSubClassName(6, uint32_t(first), false); break;
    case FAIL_ONLY_SHAPESHIFT:
      // Without a form name (or a spell) there is nothing to say.
      if (!spell || !FormNames(spell, forms, sizeof(forms), false)) return;
      detail = forms;
      break;
    case FAIL_REAGENTS:
    case FAIL_TOTEMS: {
      // Without a usable item id the plain text is shown, with no item name.
      if (first <= 0) break;
      // The code travels as the callback's user argument. When the record is not there yet,
      // SpellFailureOnItemRecord shows the message once it arrives, so this call returns at once
      // to avoid a second, nameless message.
      const ItemStats_C* item = g_itemCache.GetRecord(first, nullptr, SpellFailureOnItemRecord, code);
      if (!item) return;
      detail = item->m_name[0];
      break;
    }
    case FAIL_REQUIRES_SPELL_FOCUS:
      // An unknown focus id or an empty name leaves detail null, and the plain text is used.
      if (const SpellFocusObjectRec* focus = g_spellFocusObjectDB.GetRecord(first)) detail = Named(focus->m_col1);
      break;
    case FAIL_NO_POWER:
      if (!spell) break;
      // The power errors have complete texts of their own, so none is passed. The combat log needs
      // a string, and gets the text of the error's key in place of the failure code's text.
      DisplayGameError(error);
      if (const GAMEERRORENTRY* entry = GameErrorGetEntry(error)) {
        TokenText(entry->key, text, sizeof(text));
        CombatLogLine(spellId, text);
      }
      return;
    default: break;
  }
  if (detail) {
    char formatted[FORMATTED_TEXT_CHARS];
    // The "S" declares one string argument, the detail, that fills the placeholder in the
    // localised text.
    GameUIFormat(formatted, sizeof(formatted), text, "S", detail);
    CombatLogLine(spellId, formatted);
    DisplayGameError(error, formatted);
    return;
  }

  CombatLogLine(spellId, text);
  DisplayGameError(error, text);
  // The id is read after the message is shown. If another spell is being cast, neither branch
  // applies: with 100 current and 200 failing, the cast of 100 goes on untouched.
  uint32_t current = SpellGetCurrentCastId();
  if (current && current == spellId) {
    SpellCancelCurrent(true, true, code);
  } else if (!current && code != FAIL_SPELL_IN_PROGRESS) {
    // No cast is current, so there is nothing to cancel and only the event tells the interface of
    // the end. Codes 24 and 25 count as interruptions, the rest as failures; "in progress" sends
    // neither.
    bool interrupted = code == FAIL_INTERRUPTED || code == FAIL_INTERRUPTED_COMBAT;
    FrameScript_SignalEvent(interrupted ? EVENT_SPELLCAST_INTERRUPTED : EVENT_SPELLCAST_FAILED);
  }
}

// Reason 4 shows "PETTAME_NOTTAMEABLE"; 0 and anything from 12 up show "PETTAME_UNKNOWNERROR". The
// bound is taken from the table, so it follows added entries.
void SpellShowPetTameFailure(uint32_t reason) {
  const char* token = reason < sizeof(kPetTameNames) / sizeof(kPetTameNames[0]) ? kPetTameNames[reason] : nullptr;
  char text[PLAIN_TEXT_CHARS];
  TokenText(token && reason ? token : kPetTameNames[0], text, sizeof(text));
  DisplayGameError(GERR_TAME_FAILED, text);
}

// Finishes the report that SpellReportFailure left open for a missing item record. The found
// argument is not used: a fresh lookup decides whether there is a name.
int32_t SpellFailureOnItemRecord(uint32_t itemId, const uint64_t*, uintptr_t userArg, int32_t) {
  uint32_t code = uint32_t(userArg) & 0xFF;
  uint32_t error = code == FAIL_REAGENTS ? GERR_SPELL_FAILED_REAGENTS
                   : code == FAIL_TOTEMS ? GERR_SPELL_FAILED_TOTEMS
                                         : GERR_SPELL_FAILED_S;
  // No callback is passed this time, so a record that is still missing cannot bring the code back
  // here; the message then says "UNKNOWN". Ids that do not fit the signed key are not looked up.
  const ItemStats_C* item =
      itemId <= 0x7FFFFFFFu ? g_itemCache.GetRecord(int32_t(itemId), nullptr, nullptr, 0) : nullptr;
  const char* name = item && item->m_name[0] ? item->m_name[0] : "UNKNOWN";
  char text[PLAIN_TEXT_CHARS];
  TokenText(SpellFailureReasonName(code), text, sizeof(text));
  char formatted[FORMATTED_TEXT_CHARS];
  GameUIFormat(formatted, sizeof(formatted), text, "S", name);
  DisplayGameError(error, formatted);
  return 0;
}

// The pet's counterpart of SpellReportFailure, with errors worded for the pet where they exist. It
// leaves the player's current cast, tracking and cooldown records alone.
int32_t SpellOnPetCastFailed(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  uint32_t spellId = 0;
  uint8_t unused = 0;
  uint8_t code = 0;
  // Six bytes: the spell id, a byte that is read only to step over it, and the code. The order of
  // the reads is the layout of the message.
  msg->Get32(spellId).Get8(unused).Get8(code);
  // A read position past the end means the values are incomplete, so this test must come before
  // they are used. The position is set back to the end so that the message counts as fully read.
  if (msg->m_read > msg->m_size) {
    ObjectClientLogProtocol("SMSG_PET_CAST_FAILED: short message (%u bytes)", msg->m_size);
    msg->m_read = msg->m_size;
    return 1;
  }
  const SpellRec* spell = SpellRecord(spellId);
  if (!spell) return 1;
  switch (code) {
    case FAIL_CASTER_DEAD: DisplayGameError(GERR_PET_SPELL_DEAD); break;
    case FAIL_NOT_BEHIND: DisplayGameError(GERR_PET_SPELL_NOT_BEHIND); break;
    // The spell is known to have a record here, which CooldownError and PowerError's argument
    // below rely on.
    case FAIL_NOT_READY: DisplayGameError(CooldownError(spell)); break;
    case FAIL_NO_POWER: DisplayGameError(PowerError(spell->m_col27)); break;
    case FAIL_OUT_OF_RANGE: DisplayGameError(GERR_PET_SPELL_OUT_OF_RANGE); break;
    case FAIL_ONLY_SHAPESHIFT: {
      char form[FORM_NAMES_CHARS];
      // Only the first matching form is named, unlike in the player's message, which lists them
      // all. Without a name nothing is shown.
      if (!FormNames(spell, form, sizeof(form), true)) break;
      char text[PLAIN_TEXT_CHARS];
      TokenText(SpellFailureReasonName(code), text, sizeof(text));
      char formatted[FORMATTED_TEXT_CHARS];
      GameUIFormat(formatted, sizeof(formatted), text, "S", form);
      DisplayGameError(GERR_SPELL_FAILED_SHAPESHIFT_FORM_S, formatted);
      break;
    }
    default: {
      // Codes outside the table also end here, with the text of "SPELL_FAILED_UNKNOWN".
      char text[PLAIN_TEXT_CHARS];
      TokenText(SpellFailureReasonName(code), text, sizeof(text));
      DisplayGameError(GERR_SPELL_FAILED_S, text);
      break;
    }
  }
  return 1;
}

int32_t SpellOnPetTameFailure(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  uint8_t reason = 0;
  msg->Get8(reason);
  // Same short-message rule as for a failed pet cast: nothing is shown from a reason that was not
  // fully received.
  if (msg->m_read > msg->m_size) {
    ObjectClientLogProtocol("SMSG_PET_TAME_FAILURE: short message (%u bytes)", msg->m_size);
    msg->m_read = msg->m_size;
    return 1;
  }
  SpellShowPetTameFailure(reason);
  return 1;
}
