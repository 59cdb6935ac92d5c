/*
 * Turns slot clicks, form buttons and macro text into casts, aura cancels and cursor moves, using
 * the slots held in SpellBookFrame.cpp. A slot click must come from player input; a spell on the
 * cursor then turns it into a drop, and otherwise the spell is cancelled, stops targeting, goes to
 * the pet or is cast. Casts and cancels leave through the GameUISpell hooks and do nothing while a
 * hook is unset. Nothing is kept here between calls.
 */
#include "SpellBookCast.h"

#include "Base/CDataStore.h"
#include "CSimpleButton.h"
#include "CursorContents.h"
#include "DBClient.h"
#include "GameUI.h"
#include "GameUIServices.h"
#include "GameUISpellHooks.h"
#include "GameUITarget.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "PetInfo.h"
#include "SErr.h"
#include "SStr.h"
#include "SpellBookFrame.h"
#include "SpellCast.h"
#include "SpellCooldowns.h"
#include "SpellValues.h"
#include "UIBindings.h"
#include "UIMacros.h"

namespace {

const int32_t kAttributeAbility = 0x10;
const int32_t kFormCannotLeave = 0x02;
const uint32_t kNameChars = 256;
// A pet action word's type bits for a spell (type 1).
const uint32_t kPetActionSpell = 0x01000000u;
// The five power fields follow the health field.
const uint32_t kFieldPower1 = UNIT_FIELD_HEALTH + 1;

void PlaySound(uint32_t book, bool drop) {
  const char* name = book == SPELLBOOK_ABILITY ? (drop ? "igAbilityIconDrop" : "igAbilityIconPickup")
                                               : (drop ? "igSpellBookSpellIconDrop" : "igSpellBookSpellIconPickup");
  GameUIPlayUISound(name);
}

// The pet book takes only what was lifted as a pet spell; the other two go by the ability bit
// alone, so one of them accepts a given record and the other refuses it.
bool BelongsTo(const SpellRec* rec, uint32_t book, bool petAction) {
  if (book == SPELLBOOK_PET) return petAction;
  return book == SPELLBOOK_ABILITY ? (rec->m_col5 & kAttributeAbility) != 0 : !(rec->m_col5 & kAttributeAbility);
}

void Cast(uint32_t spell) {
  const GAMEUISPELLHOOKS& h = GameUISpell();
  if (h.castSpell) h.castSpell(spell);
}

void CancelAura(uint32_t spell) {
  if (GameUISpell().cancelAura) GameUISpell().cancelAura(spell);
}

// The form's row forbids leaving it by a click.
bool FormCannotBeLeft(int32_t form) {
  const SpellShapeshiftFormRec* row = g_spellShapeshiftFormDB.GetRecord(form);
  return row && (row->m_col11 & kFormCannotLeave);
}

void TrimRight(char* text, const char* cut) {
  for (uint32_t n = SStrLen(text); n > 0 && (SStrChr(cut, text[n - 1]) != nullptr); --n) text[n - 1] = 0;
}

}  // namespace

bool SpellBookIsPlayerAction() { return UIBindingsIsRunningCommand() || CSimpleButton::IsClickFromInput(); }

void SpellBookPickupSpell(uint32_t slot, uint32_t book) {
  BRASK_ASSERT(slot < MAXIMUM_LEARNED_SPELLS && book < NUM_SPELLBOOK_TYPES);
  uint32_t here = SpellBookGetSpell(slot, book);
  // The held spell and its pet flag are read before CursorClear, since the cursor no longer holds
  // them afterwards.
  uint32_t held = CursorGetKind() == CURSOR_SPELL || CursorGetKind() == CURSOR_PETSPELL ? CursorGetSpellSlot() : 0;
  bool petAction = CursorGetKind() == CURSOR_PETSPELL;
  CursorClear(true);
  if (held && held == here) {
    PlaySound(book, true);
    return;
  }
  if (held) {
    const SpellRec* rec = g_spellDB.GetRecord(int32_t(held));
    if (!rec || !BelongsTo(rec, book, petAction)) return;
    for (uint32_t from = 0; from < MAXIMUM_LEARNED_SPELLS; ++from) {
      if (SpellBookGetSpell(from, book) != held) continue;
      // The displaced spell goes to the old slot, then the held one lands: with 100 held from slot
      // 3 and 200 in slot 7, slot 3 gets 200 and slot 7 gets 100. An empty target leaves 0 behind,
      // a plain move.
      SpellBookSetSlot(from, here, book);
      SpellBookSetSlot(slot, held, book);
      PlaySound(book, true);
      return;
    }
    return;
  }
  if (!here) return;
  CursorPickupSpell(here, book == SPELLBOOK_PET);
  PlaySound(book, false);
}

void SpellBookCastSpell(uint32_t slot, uint32_t book) {
  BRASK_ASSERT(slot < MAXIMUM_LEARNED_SPELLS && book < NUM_SPELLBOOK_TYPES);
  if (!SpellBookIsPlayerAction()) return;
  // Comes before the control check, so slots can be rearranged while the player has no control.
  if (CursorGetKind() == CURSOR_SPELL || CursorGetKind() == CURSOR_PETSPELL) return SpellBookPickupSpell(slot, book);
  if (!GameUIPlayerHasControl()) return;
  uint32_t spell = SpellBookGetSpell(slot, book);
  CursorClear(true);
  if (!spell) return;
  const GAMEUISPELLHOOKS& h = GameUISpell();
  const SpellRec* rec = g_spellDB.GetRecord(int32_t(spell));
  int32_t form = SpellShapeshiftAuraForm(rec);
  // The order decides: an active toggle or the current form is handled before the pet order and
  // the cast, so clicking it again does not cast it anew.
  if (SpellIsActiveToggle(spell)) {
    CancelAura(spell);
  } else if (h.targetingSpellId && h.targetingSpellId() == spell) {
    if (h.stopTargetingMode) h.stopTargetingMode();
  } else if (form && uint32_t(form) == SpellBookPlayerForm()) {
    if (!FormCannotBeLeft(form)) CancelAura(spell);
  } else if (book == SPELLBOOK_PET) {
    CDataStore msg;
    // Only the low 16 bits of the spell fit beside the type bits: spell 1234 (0x4D2) goes out as
    // 0x010004D2.
    msg.Put32(uint32_t(CMSG_PET_ACTION)).Put64(PetInfoGetPet()).Put32((spell & 0xFFFFu) | kPetActionSpell);
    msg.Put64(GameUIGetTarget()).Finalize();
    GameUISend(&msg);
  } else {
    Cast(spell);
  }
}

void SpellBookCastByName(const char* text) {
  if (!text || !UIMacrosIsRunning()) return;
  char name[kNameChars];
  char rank[kNameChars] = "";
  SStrCopy(name, text, sizeof(name));
  if (char* open = SStrChr(name, '(')) {
    *open = 0;
    SStrCopy(rank, open + 1, sizeof(rank));
  }
  // "Frostbolt (Rank 2)" is split at the bracket and trimmed to "Frostbolt" and "Rank 2". Without
  // a bracket the rank stays empty and is not compared.
  TrimRight(name, " \t\r\n");
  TrimRight(rank, " \t\r\n)");
  uint32_t nameLength = SStrLen(name), rankLength = SStrLen(rank);
  // An empty name would match the first named spell, because the comparison covers only the typed
  // length.
  if (!nameLength) return;
  for (uint32_t slot = 0; slot < MAXIMUM_LEARNED_SPELLS; ++slot) {
    for (uint32_t book : {SPELLBOOK_SPELL, SPELLBOOK_ABILITY}) {
      const SpellRec* rec = g_spellDB.GetRecord(int32_t(SpellBookGetSpell(slot, book)));
      if (!rec || !rec->m_col111[0] || SStrCmpI(rec->m_col111[0], name, nameLength)) continue;
      if (rankLength && (!rec->m_col120[0] || SStrCmpI(rec->m_col120[0], rank, rankLength))) continue;
      return Cast(uint32_t(rec->m_ID));
    }
  }
}

void SpellBookCastShapeshiftForm(uint32_t index) {
  uint32_t spell = SpellBookGetForm(index);
  if (!SpellBookIsPlayerAction() || !spell || !ClntObjMgrGetActivePlayerObject()) return;
  const SpellRec* rec = g_spellDB.GetRecord(int32_t(spell));
  if (!rec) return;
  int32_t form = SpellShapeshiftAuraForm(rec);
  if (form) {
    bool inForm = SpellBookPlayerForm() == uint32_t(form);
    bool hasRow = g_spellShapeshiftFormDB.GetRecord(form) != nullptr;
    // A form missing from the table is cast even while the player is in it; FormCannotBeLeft alone
    // could not tell a missing row from a form that may be left.
    if (!inForm || !hasRow)
      Cast(spell);
    else if (!FormCannotBeLeft(form))
      CancelAura(spell);
  } else if (rec->m_col109) {
    if (SpellIsActiveToggle(spell))
      CancelAura(spell);
    else
      Cast(spell);
  } else {
    Cast(spell);
  }
}

// Power is tested last, so lacksPower is set only when the other conditions hold; a spell that
// also lacks a reagent reports false there.
bool SpellBookPlayerCanCast(const SpellRec* spell, bool* lacksPower) {
  *lacksPower = false;
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  if (!spell || !player) return false;
  if (!SpellHasReagents(player, spell, false) || !SpellHasEquippedItem(player, spell, false)) return false;
  uint32_t form = SpellBookPlayerForm();
  uint32_t stances = uint32_t(spell->m_col8);
  // Form f owns bit f - 1, so form 5 tests 0x10; the mask keeps the shift below 32, beyond which
  // it is undefined.
  if (stances && form && !(stances & (1u << ((form - 1) & 31)))) return false;
  uint32_t flags = player->m_obj[UNIT_FIELD_FLAGS];
  if ((spell->m_col5 & 0x10000000) && (flags & 0x80000)) return false;
  if ((spell->m_col5 & 0x20000) && !((player->m_obj[UNIT_FIELD_BYTES_1] >> 24) & 0x02)) return false;
  if (spell->m_col5 & 0x2000000) {
    uint32_t duration = 0, start = 0;
    int32_t enabled = 0;
    SpellGetCooldown(uint32_t(spell->m_ID), false, &duration, &start, &enabled);
    if (duration) return false;
  }
  int32_t cost = SpellGetPowerCost(uint32_t(spell->m_ID), false);
  int32_t type = spell->m_col27;
  // Type -2 pays with health, 0 to 4 with the power fields; another type has nothing to pay with,
  // so a positive cost fails.
  uint32_t have = type == -2              ? player->m_obj[UNIT_FIELD_HEALTH]
                  : type >= 0 && type < 5 ? player->m_obj[kFieldPower1 + uint32_t(type)]
                                          : 0;
  if (cost > 0 && int64_t(have) < cost) {
    *lacksPower = true;
    return false;
  }
  return true;
}
