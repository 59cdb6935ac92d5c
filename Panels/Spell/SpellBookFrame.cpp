/*
 * Holds the learned spells in one shared state, s_book: a bit per known spell, three slot arrays,
 * the form list and the few spells looked up by their effect. SpellBookFrameInitialize must run
 * first, as it sizes the known set that SpellBookAddSpell tests against. Adding marks the spell
 * known, records its effect and form, and only then looks for a slot; removing takes it out of the
 * same places. The server is told of slots chosen or moved here, and scripts learn of changes
 * through events.
 */
#include "SpellBookFrame.h"

#include <initializer_list>
#include <iterator>
#include <unordered_map>

#include "Base/CDataStore.h"
#include "BitField.h"
#include "ChatFrame.h"
#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "GameErrors.h"
#include "GameUIServices.h"
#include "GameUISpellHooks.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ScriptEventIds.h"
#include "Tutorials.h"

namespace {

const uint32_t kErrLearnSpell = 47;
const uint32_t kErrLearnAbility = 48;
const uint32_t kErrLearnRecipe = 49;
const uint32_t kTutorialSpellLearned = 14;
const int32_t kAttributeAbility = 0x10;
const int32_t kAttributeRecipe = 0x20;
const int32_t kAttributeHidden = 0x80;
const int32_t kFormsNever = 0x02;
const int32_t kFormsAlways = 0x10;
const int32_t kEffectOpenLock = 33;
const int32_t kEffectLanguage = 39;
const int32_t kEffectDualWield = 40;
const int32_t kEffectAttack = 78;
const int32_t kEffectDuel = 83;
const int32_t kEffectUnstuck = 84;
const int32_t kEffectSkinning = 95;
const int32_t kAuraShapeshift = 36;
const uint32_t kToggleAuras = 40;

struct SPELLBOOKSTATE {
  // Wider than the books: hidden spells and recipes are set here without holding a slot.
  BitField known;
  uint32_t books[NUM_SPELLBOOK_TYPES][MAXIMUM_LEARNED_SPELLS];
  uint32_t spellCount;
  bool hasPetSpells;
  // -1 while nothing is cast or aimed; currentBook has a meaning only when this is 0 or more.
  int32_t currentSlot = -1;
  uint32_t currentBook;
  uint32_t duelSpell, unstuckSpell, skinningSpell, dualWieldSpell;
  // One spell per language id below languageIds (the Languages table's largest id
  // + 1), holding only the languages taught: a few rows at high ids stay small.
  std::unordered_map<uint32_t, uint32_t> languageSpells;
  uint32_t languageIds;
  TSGrowableArray<uint32_t> lockSpells;
  TSGrowableArray<uint32_t> forms;
};
SPELLBOOKSTATE s_book;

const char* SpellName(const SpellRec* rec) { return rec->m_col111[0] ? rec->m_col111[0] : ""; }

uint32_t BookOf(const SpellRec* rec) { return (rec->m_col5 & kAttributeAbility) ? SPELLBOOK_ABILITY : SPELLBOOK_SPELL; }

void SendSlot(uint32_t spell, int32_t slotCode) {
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_NEW_SPELL_SLOT)).Put32(spell).Put32(slotCode);
  msg.Finalize();
  GameUISend(&msg);
}

// The sign names the book and the size is the slot plus 1, which keeps 0 free for no slot: slot 4
// is 5 in book 0 and -5 in book 1. Pet slots have no code of their own, so callers must keep them
// out.
int32_t SlotCode(uint32_t book, uint32_t slot) {
  return book == SPELLBOOK_SPELL ? int32_t(slot + 1) : -int32_t(slot + 1);
}

// The slot code of the spell's place in books 0 and 1, 0 when it has none.
int32_t FindSlotCode(uint32_t spell) {
  for (uint32_t slot = 0; slot < MAXIMUM_LEARNED_SPELLS; ++slot) {
    for (uint32_t book : {SPELLBOOK_SPELL, SPELLBOOK_ABILITY})
      if (s_book.books[book][slot] == spell) return SlotCode(book, slot);
  }
  return 0;
}

int32_t FindIndex(const TSGrowableArray<uint32_t>& list, uint32_t spell) {
  for (uint32_t i = 0; i < list.Count(); ++i)
    if (list[i] == spell) return int32_t(i);
  return -1;
}

// Closes the gap in order, since forms are addressed by position. The index must be below the
// count.
void RemoveAt(TSGrowableArray<uint32_t>* list, uint32_t index) {
  for (uint32_t j = index + 1; j < list->Count(); ++j) (*list)[j - 1] = (*list)[j];
  list->SetCount(list->Count() - 1);
}

// A replaced form hands its position to the new spell, so later entries keep their index; this
// needs the old spell still in the list. kFormsNever overrides both reasons for listing a spell.
void AddForm(const SpellRec* rec, uint32_t spell, uint32_t replaced) {
  if ((rec->m_col7 & kFormsNever) || !(SpellShapeshiftAuraForm(rec) || (rec->m_col7 & kFormsAlways))) return;
  if (!replaced) {
    if (FindIndex(s_book.forms, spell) >= 0) return;
    *s_book.forms.New() = spell;
  } else {
    int32_t at = FindIndex(s_book.forms, replaced);
    if (at < 0) return;
    s_book.forms[uint32_t(at)] = spell;
  }
  FrameScript_SignalEvent(EVENT_UPDATE_SHAPESHIFT_FORMS);
}

void NoteSpell(const SpellRec* rec, uint32_t spell) {
  switch (rec->m_col56[0]) {
    case kEffectDuel: s_book.duelSpell = spell; break;
    case kEffectUnstuck: s_book.unstuckSpell = spell; break;
    case kEffectSkinning: s_book.skinningSpell = spell; break;
    case kEffectDualWield: s_book.dualWieldSpell = spell; break;
    case kEffectOpenLock: *s_book.lockSpells.New() = spell; break;
    case kEffectLanguage: {
      // A language beyond the Languages table is table data, not a broken program:
      // the spell then teaches no language.
      uint32_t language = uint32_t(rec->m_effectMiscValue[0]);
      if (language >= s_book.languageIds) break;
      s_book.languageSpells[language] = spell;
      ChatFrameLanguageListChanged();
      break;
    }
    default: break;
  }
}

}  // namespace

void SpellBookFrameInitialize() {
  int32_t maxId = g_spellDB.GetMaxID();
  // Ids count from 0, so the set needs one bit more than the largest id: 100 gives 101 bits and
  // (101 + 31) / 32 = 4 words. This must precede SpellBookReset, which fills the set.
  s_book.known.m_numBits = maxId < 0 ? 0 : uint32_t(maxId) + 1;
  s_book.known.m_array.SetCount((s_book.known.m_numBits + 31) / 32);
  int32_t maxLanguage = g_languagesDB.GetMaxID();
  s_book.languageIds = maxLanguage < 0 ? 0 : uint32_t(maxLanguage) + 1;
  SpellBookReset();
  SpellBookClearPetSpells();
}

void SpellBookFrameShutdown() {
  s_book.known.m_array.SetCount(0);
  s_book.known.m_numBits = 0;
  s_book.languageSpells.clear();
  s_book.languageIds = 0;
  s_book.lockSpells.SetCount(0);
  s_book.forms.SetCount(0);
}

// Leaves the pet's book alone, which SpellBookClearPetSpells empties separately, and fires no
// event.
void SpellBookReset() {
  s_book.known.Fill(0);
  for (uint32_t book : {SPELLBOOK_SPELL, SPELLBOOK_ABILITY})
    for (uint32_t& slot : s_book.books[book]) slot = 0;
  s_book.spellCount = 0;
  s_book.languageSpells.clear();
  s_book.duelSpell = s_book.unstuckSpell = s_book.skinningSpell = s_book.dualWieldSpell = 0;
  s_book.lockSpells.SetCount(0);
  s_book.forms.SetCount(0);
  s_book.currentSlot = -1;
  s_book.currentBook = SPELLBOOK_SPELL;
}

void SpellBookAddSpell(uint32_t spell, int32_t slotCode, bool announce, uint32_t replaced) {
  const SpellRec* rec = g_spellDB.GetRecord(int32_t(spell));
  // The set is sized from the same table, so a record always has its bit.
  if (!rec || spell >= s_book.known.m_numBits) return;
  s_book.known.Set(spell);
  NoteSpell(rec, spell);
  AddForm(rec, spell, replaced);
  // A hidden spell is by now known, noted and, where it qualifies, listed as a form; it just gets
  // no message and no slot.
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
  if (rec->m_col3 > 0) return;
  // Codes 5 and -5 both mean slot 4; the book comes from the record, not the sign. Negating in 64
  // bits keeps the smallest int defined, and code 0 wraps to a huge slot that the next line
  // rejects.
  uint32_t requested = slotCode < 0 ? uint32_t(-int64_t(slotCode)) - 1 : uint32_t(slotCode) - 1;
  bool found = slotCode != 0 && requested < MAXIMUM_LEARNED_SPELLS && int32_t(s_book.books[book][requested]) <= 0;
  uint32_t slot = requested;
  if (!found) {
    // The attack keeps the first ability slot for itself.
    slot = book == SPELLBOOK_ABILITY && rec->m_col56[0] != kEffectAttack ? 1 : 0;
    while (slot < MAXIMUM_LEARNED_SPELLS && int32_t(s_book.books[book][slot]) > 0) ++slot;
    // With a full book the spell stays known but unplaced, and neither the event nor the slot
    // message follows.
    if (slot == MAXIMUM_LEARNED_SPELLS) return;
  }
  s_book.books[book][slot] = spell;
  if (book == SPELLBOOK_SPELL) ++s_book.spellCount;
  if (announce) SpellBookFireSpellsChanged();
  // Only a slot picked here is reported; when the requested one was free, SpellBookReplaceSpell
  // sends the code itself.
  if (!found) SendSlot(spell, SlotCode(book, slot));
}

// keepForm leaves the old entry in the form list for AddForm to overwrite during a replacement.
void SpellBookRemoveSpell(uint32_t spell, bool keepForm) {
  if (spell < s_book.known.m_numBits) s_book.known.m_array[spell / 32] &= ~(1u << (spell % 32));
  int32_t code = FindSlotCode(spell);
  if (code) {
    uint32_t book = code > 0 ? SPELLBOOK_SPELL : SPELLBOOK_ABILITY;
    s_book.books[book][uint32_t(code > 0 ? code : -code) - 1] = 0;
    if (book == SPELLBOOK_SPELL) --s_book.spellCount;
  }
  for (auto it = s_book.languageSpells.begin(); it != s_book.languageSpells.end();)
    it = it->second == spell ? s_book.languageSpells.erase(it) : std::next(it);
  // A spell no longer known is no longer the one that duels, skins or dual-wields.
  for (uint32_t* noted : {&s_book.duelSpell, &s_book.unstuckSpell, &s_book.skinningSpell, &s_book.dualWieldSpell})
    if (*noted == spell) *noted = 0;
  int32_t lock = FindIndex(s_book.lockSpells, spell);
  if (lock >= 0) RemoveAt(&s_book.lockSpells, uint32_t(lock));
  int32_t form = keepForm ? -1 : FindIndex(s_book.forms, spell);
  if (form >= 0) {
    RemoveAt(&s_book.forms, uint32_t(form));
    FrameScript_SignalEvent(EVENT_UPDATE_SHAPESHIFT_FORMS);
  }
  // Fired last, so that scripts reading the book find the lists already updated; a spell that held
  // no slot raises no such event.
  if (code) SpellBookFireSpellsChanged();
}

// The code is read before removal empties the slot, and the new spell then asks for that slot. A
// spell in slot 4 of book 0 gives code 5, and a successor of the same book lands in slot 4 again.
void SpellBookReplaceSpell(uint32_t oldSpell, uint32_t newSpell) {
  int32_t code = FindSlotCode(oldSpell);
  SpellBookRemoveSpell(oldSpell, true);
  SpellBookAddSpell(newSpell, code, true, oldSpell);
  if (code) SendSlot(newSpell, code);
}

void SpellBookClearPetSpells() {
  for (uint32_t& slot : s_book.books[SPELLBOOK_PET]) slot = 0;
  s_book.hasPetSpells = false;
}

// Takes the first free slot; a hidden spell, or one arriving when the book is full, is dropped
// silently.
void SpellBookAddPetSpell(uint32_t spell) {
  const SpellRec* rec = g_spellDB.GetRecord(int32_t(spell));
  if (!rec || (rec->m_col5 & kAttributeHidden)) return;
  for (uint32_t& slot : s_book.books[SPELLBOOK_PET]) {
    if (int32_t(slot) > 0) continue;
    slot = spell;
    s_book.hasPetSpells = true;
    return;
  }
}

void SpellBookUpdateCurrentSpell() {
  const GAMEUISPELLHOOKS& h = GameUISpell();
  uint32_t spell = h.currentCastId ? h.currentCastId() : 0;
  // A spell being cast goes before one still waiting for its target.
  if (!spell && h.targetingSpellId) spell = h.targetingSpellId();
  if (int32_t(spell) < 1) {
    s_book.currentSlot = -1;
  } else {
    bool found = false;
    for (uint32_t slot = 0; slot < MAXIMUM_LEARNED_SPELLS && !found; ++slot)
      for (uint32_t book = 0; book < NUM_SPELLBOOK_TYPES && !found; ++book)
        if (s_book.books[book][slot] == spell) {
          s_book.currentSlot = int32_t(slot);
          s_book.currentBook = book;
          found = true;
        }
  }
  FrameScript_SignalEvent(EVENT_CURRENT_SPELL_CAST_CHANGED);
}

// Writes the slot without touching the known set or spellCount, so a move needs two calls within
// one book, as SpellBookPickupSpell makes them.
void SpellBookSetSlot(uint32_t slot, uint32_t spell, uint32_t book) {
  BRASK_ASSERT(slot < MAXIMUM_LEARNED_SPELLS && book < NUM_SPELLBOOK_TYPES);
  s_book.books[book][slot] = spell;
  // Pet slots stay local, because their slot code would read as an ability slot.
  if (book != SPELLBOOK_PET) SendSlot(spell, SlotCode(book, slot));
  SpellBookFireSpellsChanged();
}

void SpellBookFireSpellsChanged() { FrameScript_SignalEvent(EVENT_SPELLS_CHANGED); }
void SpellFireUpdateCooldown() { FrameScript_SignalEvent(EVENT_SPELL_UPDATE_COOLDOWN); }
void SpellBookFireUpdateUsable() { FrameScript_SignalEvent(EVENT_SPELL_UPDATE_USABLE); }

bool SpellBookKnowsSpell(uint32_t spell) { return s_book.known.IsSet(spell); }

bool SpellBookPetKnowsSpell(uint32_t spell) {
  // Empty slots hold 0, so a search for 0 would succeed.
  if (!spell) return false;
  for (uint32_t slot : s_book.books[SPELLBOOK_PET])
    if (slot == spell) return true;
  return false;
}

uint32_t SpellBookGetSpell(uint32_t slot, uint32_t book) {
  return slot < MAXIMUM_LEARNED_SPELLS && book < NUM_SPELLBOOK_TYPES ? s_book.books[book][slot] : 0;
}

uint32_t SpellBookSpellCount() { return s_book.spellCount; }
bool SpellBookHasPetSpells() { return s_book.hasPetSpells; }

bool SpellBookGetCurrentPosition(uint32_t* slot, uint32_t* book) {
  if (s_book.currentSlot < 0) return false;
  *slot = uint32_t(s_book.currentSlot);
  *book = s_book.currentBook;
  return true;
}

uint32_t SpellBookGetLanguageSpell(uint32_t language) {
  // A lookup with find adds nothing, while the index operator would insert an entry for an
  // untaught language.
  auto found = s_book.languageSpells.find(language);
  return found == s_book.languageSpells.end() ? 0 : found->second;
}

uint32_t SpellBookGetDuelSpell() { return s_book.duelSpell; }
uint32_t SpellBookGetUnstuckSpell() { return s_book.unstuckSpell; }
uint32_t SpellBookGetSkinningSpell() { return s_book.skinningSpell; }
uint32_t SpellBookGetDualWieldSpell() { return s_book.dualWieldSpell; }
uint32_t SpellBookLockSpellCount() { return s_book.lockSpells.Count(); }
uint32_t SpellBookGetLockSpell(uint32_t index) {
  return index < s_book.lockSpells.Count() ? s_book.lockSpells[index] : 0;
}
uint32_t SpellBookFormCount() { return s_book.forms.Count(); }
uint32_t SpellBookGetForm(uint32_t index) { return index < s_book.forms.Count() ? s_book.forms[index] : 0; }

// The first shapeshift aura supplies the form from the misc value at the same index. Null gives 0,
// which SpellBookCastSpell relies on when it passes an unchecked record.
int32_t SpellShapeshiftAuraForm(const SpellRec* spell) {
  if (!spell) return 0;
  for (uint32_t i = 0; i < 3; ++i)
    if (spell->m_col83[i] == kAuraShapeshift) return spell->m_effectMiscValue[i];
  return 0;
}

bool SpellIsActiveToggle(uint32_t spell) {
  const SpellRec* rec = g_spellDB.GetRecord(int32_t(spell));
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  if (!rec || !rec->m_col109 || !player) return false;
  for (uint32_t i = 0; i < kToggleAuras; ++i) {
    // Each aura has four flag bits, eight auras to a word: aura 13 is in word 1 at shift 4 * 5 =
    // 20. A matching aura with its lowest bit clear does not count as active.
    uint32_t flags = player->m_obj[UNIT_FIELD_AURAFLAGS + i / 8] >> (4 * (i % 8));
    if (player->m_obj[UNIT_FIELD_AURA + i] == spell && (flags & 1)) return true;
  }
  return false;
}

uint32_t SpellBookPlayerForm() {
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  // The form is the third byte: 0x00050000 gives 5.
  return player ? (player->m_obj[UNIT_FIELD_BYTES_1] >> 16) & 0xFF : 0;
}
