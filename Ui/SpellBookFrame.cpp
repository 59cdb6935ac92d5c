/*
 * Keeps the set of known spells, the three slot tables and the spell for each language. Adding a
 * spell marks it known first and then decides whether it gets a slot, so a known spell need not be
 * in a book. Places travel to and from the server as signed slot codes, and removing or replacing
 * a spell starts by finding its code. SpellBookFrameInitialize must run first, because spells
 * beyond the sized set are ignored.
 */
#include "SpellBookFrame.h"

#include "Base/CDataStore.h"
#include "BitField.h"
#include "ChatFrame.h"
#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "GameErrors.h"
#include "GameUIServices.h"
#include "Tutorials.h"

namespace {

const uint32_t kEventSpellsChanged = 232;
const uint32_t kErrLearnSpell = 47;
const uint32_t kErrLearnAbility = 48;
const uint32_t kErrLearnRecipe = 49;
const uint32_t kTutorialSpellLearned = 14;
const int32_t kAttributeAbility = 0x10;
const int32_t kAttributeRecipe = 0x20;
const int32_t kAttributeHidden = 0x80;
const int32_t kEffectAttack = 78;
const int32_t kEffectLanguage = 39;

BitField s_known;
uint32_t s_books[NUM_SPELLBOOK_TYPES][MAXIMUM_LEARNED_SPELLS];
// Follows the filled slots of book 0 only, so code that fills or empties one must change it too.
uint32_t s_spellCount;
bool s_hasPetSpells;
// One spell per language id, sized from the Languages table.
TSGrowableArray<uint32_t> s_languageSpells;

const char* SpellName(const SpellRec* rec) { return rec->m_col111[0] ? rec->m_col111[0] : ""; }

uint32_t BookOf(const SpellRec* rec) { return (rec->m_col5 & kAttributeAbility) ? SPELLBOOK_ABILITY : SPELLBOOK_SPELL; }

void SendSlot(uint32_t spell, int32_t slotCode) {
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_NEW_SPELL_SLOT)).Put32(spell).Put32(slotCode);
  msg.Finalize();
  GameUISend(&msg);
}

// Slot 4 is code 5 in the spell book and -5 in the other; the added one leaves 0 free to mean no
// place.
int32_t SlotCode(uint32_t book, uint32_t slot) {
  return book == SPELLBOOK_SPELL ? int32_t(slot + 1) : -int32_t(slot + 1);
}

// The slot code of the spell's place in books 0 and 1, 0 when it has none.
int32_t FindSlotCode(uint32_t spell) {
  for (uint32_t slot = 0; slot < MAXIMUM_LEARNED_SPELLS; ++slot) {
    // Both books are checked at each slot, so the lowest slot wins, and book 0 wins at equal
    // slots.
    for (uint32_t book : {SPELLBOOK_SPELL, SPELLBOOK_ABILITY})
      if (s_books[book][slot] == spell) return SlotCode(book, slot);
  }
  return 0;
}

}  // namespace

void SpellBookFrameInitialize() {
  int32_t maxId = g_spellDB.GetMaxID();
  // Ids are used as bit numbers, hence the extra one: a highest id of 100 needs 101 bits, which
  // round up to 4 words. A negative highest id gives an empty set.
  s_known.m_numBits = maxId < 0 ? 0 : uint32_t(maxId) + 1;
  s_known.m_array.SetCount((s_known.m_numBits + 31) / 32);
  int32_t maxLanguage = g_languagesDB.GetMaxID();
  s_languageSpells.SetCount(maxLanguage < 0 ? 0 : uint32_t(maxLanguage) + 1);
  SpellBookReset();
  SpellBookClearPetSpells();
}

void SpellBookFrameShutdown() {
  s_known.m_array.SetCount(0);
  s_known.m_numBits = 0;
  s_languageSpells.SetCount(0);
}

void SpellBookReset() {
  s_known.Fill(0);
  for (uint32_t book : {SPELLBOOK_SPELL, SPELLBOOK_ABILITY})
    for (uint32_t& slot : s_books[book]) slot = 0;
  s_spellCount = 0;
  for (uint32_t i = 0; i < s_languageSpells.Count(); ++i) s_languageSpells[i] = 0;
}

void SpellBookAddSpell(uint32_t spell, int32_t slotCode, bool announce, uint32_t replaced) {
  const SpellRec* rec = g_spellDB.GetRecord(int32_t(spell));
  // The set is sized from the same table, so a record always has its bit.
  if (!rec || spell >= s_known.m_numBits) return;
  s_known.Set(spell);
  uint32_t language = uint32_t(rec->m_effectMiscValue[0]);
  // Runs before the hidden test below, so a hidden language spell is still recorded. A negative
  // language becomes a huge unsigned number and fails the bound.
  if (rec->m_col56[0] == kEffectLanguage && language < s_languageSpells.Count()) {
    s_languageSpells[language] = spell;
    ChatFrameLanguageListChanged();
  }
  if (rec->m_col5 & kAttributeHidden) return;
  if (rec->m_col5 & kAttributeRecipe) {
    if (announce) DisplayGameError(kErrLearnRecipe, SpellName(rec));
    return;
  }
  uint32_t book = BookOf(rec);
  if (announce) {
    TriggerTutorial(kTutorialSpellLearned);
    DisplayGameError(book == SPELLBOOK_SPELL ? kErrLearnSpell : kErrLearnAbility, SpellName(rec));
  }
  // Such a spell stays known and has been announced, but it takes no slot and fires no event.
  if (rec->m_col3 > 0) return;
  // Codes 5 and -5 both ask for slot 4, as the book comes from the record and not from the sign.
  // The 64-bit step keeps the negation of the lowest int32 from overflowing; code 0 wraps to a
  // huge slot, which the next line rejects.
  uint32_t requested = slotCode < 0 ? uint32_t(-int64_t(slotCode)) - 1 : uint32_t(slotCode) - 1;
  bool found = slotCode != 0 && requested < MAXIMUM_LEARNED_SPELLS && int32_t(s_books[book][requested]) <= 0;
  uint32_t slot = requested;
  if (!found) {
    // The attack keeps the first ability slot for itself.
    slot = book == SPELLBOOK_ABILITY && rec->m_col56[0] != kEffectAttack ? 1 : 0;
    while (slot < MAXIMUM_LEARNED_SPELLS && int32_t(s_books[book][slot]) > 0) ++slot;
    // With the book full the spell stays known but has no slot, and neither the event nor the
    // message to the server goes out.
    if (slot == MAXIMUM_LEARNED_SPELLS) return;
  }
  s_books[book][slot] = spell;
  if (book == SPELLBOOK_SPELL) ++s_spellCount;
  (void)replaced;  // the shapeshift list it would take the place in is not kept here
  if (announce) SpellBookFireSpellsChanged();
  // Sent only when the slot was chosen here; a requested slot that was free is already the
  // server's own.
  if (!found) SendSlot(spell, SlotCode(book, slot));
}

void SpellBookRemoveSpell(uint32_t spell, bool keepForm) {
  (void)keepForm;  // no shapeshift list is kept here
  // Cleared even for a spell without a slot: spell 500 is bit 20 of word 15.
  if (spell < s_known.m_numBits) s_known.m_array[spell / 32] &= ~(1u << (spell % 32));
  int32_t code = FindSlotCode(spell);
  if (!code) return;
  uint32_t book = code > 0 ? SPELLBOOK_SPELL : SPELLBOOK_ABILITY;
  s_books[book][uint32_t(code > 0 ? code : -code) - 1] = 0;
  if (book == SPELLBOOK_SPELL) --s_spellCount;
  SpellBookFireSpellsChanged();
}

// The code is read before the removal empties the slot; the add can then find that slot free and
// take it. An old spell without a slot gives code 0, and the new one is placed like any other.
void SpellBookReplaceSpell(uint32_t oldSpell, uint32_t newSpell) {
  int32_t code = FindSlotCode(oldSpell);
  SpellBookRemoveSpell(oldSpell, true);
  SpellBookAddSpell(newSpell, code, true, oldSpell);
  // The add sends nothing when it gets the slot it asked for, so the new spell's place is reported
  // here.
  if (code) SendSlot(newSpell, code);
}

void SpellBookClearPetSpells() {
  for (uint32_t& slot : s_books[SPELLBOOK_PET]) slot = 0;
  s_hasPetSpells = false;
}

// Takes the first empty slot; a full book drops the spell without a sign, and no event is fired
// from here.
void SpellBookAddPetSpell(uint32_t spell) {
  const SpellRec* rec = g_spellDB.GetRecord(int32_t(spell));
  if (!rec || (rec->m_col5 & kAttributeHidden)) return;
  for (uint32_t& slot : s_books[SPELLBOOK_PET]) {
    if (int32_t(slot) > 0) continue;
    slot = spell;
    s_hasPetSpells = true;
    return;
  }
}

void SpellBookFireSpellsChanged() { FrameScript_SignalEvent(kEventSpellsChanged); }

bool SpellBookKnowsSpell(uint32_t spell) { return s_known.IsSet(spell); }

bool SpellBookPetKnowsSpell(uint32_t spell) {
  if (!spell) return false;
  for (uint32_t slot : s_books[SPELLBOOK_PET])
    if (slot == spell) return true;
  return false;
}

uint32_t SpellBookGetSpell(uint32_t slot, uint32_t book) {
  return slot < MAXIMUM_LEARNED_SPELLS && book < NUM_SPELLBOOK_TYPES ? s_books[book][slot] : 0;
}

uint32_t SpellBookSpellCount() { return s_spellCount; }

bool SpellBookHasPetSpells() { return s_hasPetSpells; }

uint32_t SpellBookGetLanguageSpell(uint32_t language) {
  return language < s_languageSpells.Count() ? s_languageSpells[language] : 0;
}
