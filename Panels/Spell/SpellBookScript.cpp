// The spell book's script functions: the slots' textures, names, cooldowns and
// states, picking up and casting, and the shapeshift forms.
#include "ActionBarFrame.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "SStr.h"
#include "SpellBookCast.h"
#include "SpellBookFrame.h"
#include "SpellCooldowns.h"

namespace {

// Tested against m_col5 by IsSpellPassive.
const int32_t kAttributePassive = 0x40;
// Compared with a spell's first effect, m_col56[0]; a match takes the attack texture in place of
// the row's own icon.
const int32_t kEffectAttack = 78;

// The slot and book arguments; raises the function's own error when either is not one.
void SlotArguments(lua_State* L, const char* function, uint32_t* slot, uint32_t* book) {
  // The order follows SPELLBOOKTYPE, since the index of the matching name becomes the book.
  static const char* const kBooks[NUM_SPELLBOOK_TYPES] = {"spell", "ability", "pet"};
  if (FrameScriptApi_IsNumber(L, 1) && FrameScriptApi_IsString(L, 2)) {
    // Scripts count slots from 1. The range test is made on the double, before the cast, so
    // negative and huge values never reach the conversion: 1 gives slot 0, 1024 gives 1023, while
    // 0 and 1025 are refused. A fraction is cut off, so 1.9 gives slot 0.
    double value = FrameScriptApi_ToNumber(L, 1) - 1.0;
    const char* name = FrameScriptApi_ToString(L, 2);
    if (value >= 0.0 && value < double(MAXIMUM_LEARNED_SPELLS))
      for (uint32_t b = 0; b < NUM_SPELLBOOK_TYPES; ++b)
        if (!SStrCmpI(name, kBooks[b])) {
          *slot = uint32_t(value);
          *book = b;
          return;
        }
  }
  // Reached for a missing argument, a slot out of range or an unknown book name; names match in
  // either letter case.
  FrameScriptApi_Error(L, "Invalid spell slot in %s", function);
}

// Null stands for both an empty slot and a spell without a row, so callers need one test. The book
// is handed out even then, which lets GetSpellCooldown still tell the pet's book from the
// player's.
const SpellRec* SlotSpell(lua_State* L, const char* function, uint32_t* bookOut = nullptr) {
  uint32_t slot = 0, book = 0;
  SlotArguments(L, function, &slot, &book);
  if (bookOut) *bookOut = book;
  uint32_t spell = SpellBookGetSpell(slot, book);
  return spell ? g_spellDB.GetRecord(int32_t(spell)) : nullptr;
}

// A missing row and an empty path both give null, which PushStringOrNil turns into nil for the
// script.
const char* IconPath(int32_t icon) {
  const SpellIconRec* row = g_spellIconDB.GetRecord(icon);
  return row && row->m_col1 && row->m_col1[0] ? row->m_col1 : nullptr;
}

// Pushes start, duration and an enabled flag. Times are kept in milliseconds and scripts get
// seconds, so 1500 becomes 1.5. Spell 0 skips the lookup and leaves the defaults: 0, 0, 1.
int PushCooldown(lua_State* L, uint32_t spell, bool pet) {
  uint32_t duration = 0, start = 0;
  int32_t enabled = 1;
  if (spell) SpellGetCooldown(spell, pet, &duration, &start, &enabled);
  FrameScriptApi_PushNumber(L, start * 0.001);
  FrameScriptApi_PushNumber(L, duration * 0.001);
  FrameScriptApi_PushNumber(L, enabled ? 1.0 : 0.0);
  return 3;
}

// The 1-based form index argument as a 0-based index; the usage error otherwise.
uint32_t FormIndex(lua_State* L, const char* usage) {
  // Values below 1 must be stopped here, because the unsigned subtraction below would turn 0 into
  // 4294967295. There is no upper check: SpellBookGetForm answers 0 for an index past the list.
  if (!FrameScriptApi_IsNumber(L, 1) || FrameScriptApi_ToNumber(L, 1) < 1.0) FrameScriptApi_Error(L, "%s", usage);
  return FrameScriptApi_SaturateUInt(FrameScriptApi_ToNumber(L, 1)) - 1;
}

// A spell with a shapeshift aura is active when the player is in that form; one without needs an
// active icon and its aura on the player. The row is read directly, so rec must not be null.
bool FormIsActive(const SpellRec* rec) {
  int32_t form = SpellShapeshiftAuraForm(rec);
  if (form) return SpellBookPlayerForm() == uint32_t(form);
  return rec->m_col109 && SpellIsActiveToggle(uint32_t(rec->m_ID));
}

int Script_GetSpellTexture(lua_State* L) {
  const SpellRec* rec = SlotSpell(L, "GetSpellTexture");
  if (!rec) return FrameScriptApi_PushNil(L), 1;
  FrameScriptApi_PushStringOrNil(
      L, rec->m_col56[0] == kEffectAttack ? ActionBarGetAttackTexture() : IconPath(rec->m_col108));
  return 1;
}

int Script_GetSpellName(lua_State* L) {
  const SpellRec* rec = SlotSpell(L, "GetSpellName");
  if (!rec) {
    // Two nils, so the script gets two results whether or not the slot holds a spell.
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNil(L);
    return 2;
  }
  FrameScriptApi_PushString(L, rec->m_col111[0] ? rec->m_col111[0] : "");
  FrameScriptApi_PushString(L, rec->m_col120[0] ? rec->m_col120[0] : "");
  return 2;
}

int Script_GetSpellCooldown(lua_State* L) {
  uint32_t book = 0;
  const SpellRec* rec = SlotSpell(L, "GetSpellCooldown", &book);
  // An empty slot passes spell 0 and reads as ready: 0, 0, 1.
  return PushCooldown(L, rec ? uint32_t(rec->m_ID) : 0, book == SPELLBOOK_PET);
}

int Script_PickupSpell(lua_State* L) {
  uint32_t slot = 0, book = 0;
  SlotArguments(L, "PickupSpell", &slot, &book);
  SpellBookPickupSpell(slot, book);
  return 0;
}

int Script_CastSpell(lua_State* L) {
  uint32_t slot = 0, book = 0;
  SlotArguments(L, "CastSpell", &slot, &book);
  SpellBookCastSpell(slot, book);
  return 0;
}

int Script_IsCurrentCast(lua_State* L) {
  uint32_t slot = 0, book = 0, currentSlot = 0, currentBook = 0;
  SlotArguments(L, "IsCurrentCast", &slot, &book);
  // Slot and book must both match, as the same slot number exists in each of the three books.
  bool current = SpellBookGetCurrentPosition(&currentSlot, &currentBook) && currentSlot == slot && currentBook == book;
  if (!current && ClntObjMgrGetActivePlayerObject()) {
    // A form's spell is current while the player is in that form.
    const SpellRec* rec = g_spellDB.GetRecord(int32_t(SpellBookGetSpell(slot, book)));
    int32_t form = SpellShapeshiftAuraForm(rec);
    // The test for a non-zero form matters: a player in no form has form 0, and without it every
    // spell that gives no form would count as current.
    current = form && SpellBookPlayerForm() == uint32_t(form);
  }
  FrameScriptApi_PushFlag(L, current);
  return 1;
}

int Script_UpdateSpells(lua_State*) {
  SpellBookFireSpellsChanged();
  return 0;
}

int Script_PlayerHasSpells(lua_State* L) {
  // Only book 0 is counted, so a player with nothing but abilities gets a false flag.
  FrameScriptApi_PushFlag(L, SpellBookSpellCount() > 0);
  return 1;
}

int Script_HasPetSpells(lua_State* L) {
  if (!SpellBookHasPetSpells()) {
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNil(L);
    return 2;
  }
  FrameScriptApi_PushNumber(L, 1.0);
  const char* kind = "PET";
  if (CGPlayer_C* player = ClntObjMgrGetActivePlayerObject()) {
    // The class is byte 1 of the field: 0x00000902 shifted by 8 and masked gives row 9.
    const ChrClassesRec* row = g_chrClassesDB.GetRecord(int32_t((player->m_obj[UNIT_FIELD_BYTES_0] >> 8) & 0xFF));
    // A class without a row keeps the plain pet kind.
    if (row && row->m_col4 && row->m_col4[0]) kind = row->m_col4;
  }
  FrameScriptApi_PushString(L, kind);
  return 2;
}

int Script_IsSpellPassive(lua_State* L) {
  const SpellRec* rec = SlotSpell(L, "IsSpellPassive");
  // The null test comes first, so an empty slot pushes a false flag.
  FrameScriptApi_PushFlag(L, rec && (rec->m_col5 & kAttributePassive));
  return 1;
}

int Script_GetNumShapeshiftForms(lua_State* L) {
  FrameScriptApi_PushNumber(L, SpellBookFormCount());
  return 1;
}

int Script_GetShapeshiftFormInfo(lua_State* L) {
  uint32_t index = FormIndex(L, "Usage: GetShapeshiftFormInfo(index)");
  const SpellRec* rec = g_spellDB.GetRecord(int32_t(SpellBookGetForm(index)));
  if (!rec || !ClntObjMgrGetActivePlayerObject()) {
    // As many nils as the full answer has results: texture, name, active, castable.
    for (int i = 0; i < 4; ++i) FrameScriptApi_PushNil(L);
    return 4;
  }
  bool active = FormIsActive(rec);
  // The second icon is used only while the form is active and the row has one; otherwise the
  // normal icon stays.
  FrameScriptApi_PushStringOrNil(L, IconPath(active && rec->m_col109 ? rec->m_col109 : rec->m_col108));
  FrameScriptApi_PushString(L, rec->m_col111[0] ? rec->m_col111[0] : "");
  FrameScriptApi_PushFlag(L, active);
  bool lacksPower = false;
  // An active form counts as castable without asking the cast code. lacksPower is there for the
  // call and is not passed on to the script.
  FrameScriptApi_PushFlag(L, active || SpellBookPlayerCanCast(rec, &lacksPower));
  return 4;
}

int Script_CastShapeshiftForm(lua_State* L) {
  SpellBookCastShapeshiftForm(FormIndex(L, "Usage: CastShapeshiftForm(index)"));
  return 0;
}

int Script_GetShapeshiftFormCooldown(lua_State* L) {
  uint32_t spell = SpellBookGetForm(FormIndex(L, "Usage: GetShapeshiftFormCooldown(index)"));
  // An index past the list gives the same three numbers as PushCooldown does for spell 0.
  if (!spell) {
    FrameScriptApi_PushNumber(L, 0.0);
    FrameScriptApi_PushNumber(L, 0.0);
    FrameScriptApi_PushNumber(L, 1.0);
    return 3;
  }
  return PushCooldown(L, spell, false);
}

int Script_CastSpellByName(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScriptApi_Error(L, "Usage: CastSpellByName(name)");
  SpellBookCastByName(FrameScriptApi_ToString(L, 1));
  return 0;
}

// Registering and unregistering both walk this table, so a function added here is also removed at
// shutdown.
const FrameScript_Method s_functions[] = {
    {"GetSpellTexture", Script_GetSpellTexture},
    {"GetSpellName", Script_GetSpellName},
    {"GetSpellCooldown", Script_GetSpellCooldown},
    {"PickupSpell", Script_PickupSpell},
    {"CastSpell", Script_CastSpell},
    {"IsCurrentCast", Script_IsCurrentCast},
    {"UpdateSpells", Script_UpdateSpells},
    {"PlayerHasSpells", Script_PlayerHasSpells},
    {"HasPetSpells", Script_HasPetSpells},
    {"IsSpellPassive", Script_IsSpellPassive},
    {"GetNumShapeshiftForms", Script_GetNumShapeshiftForms},
    {"GetShapeshiftFormInfo", Script_GetShapeshiftFormInfo},
    {"CastShapeshiftForm", Script_CastShapeshiftForm},
    {"GetShapeshiftFormCooldown", Script_GetShapeshiftFormCooldown},
    {"CastSpellByName", Script_CastSpellByName},
};
// Adding or dropping a row stops the build until this count is changed with it.
static_assert(sizeof(s_functions) / sizeof(s_functions[0]) == 15, "the spell book's 15 functions");

}  // namespace

void SpellBookFrameRegisterScriptFunctions() {
  for (const FrameScript_Method& f : s_functions) FrameScript_RegisterFunction(f.name, f.method);
}

void SpellBookFrameUnregisterScriptFunctions() {
  for (const FrameScript_Method& f : s_functions) FrameScript_UnregisterFunction(f.name);
}
