// The craft window's script functions. "The row" of an index is the row at
// index - 1 below the row count.
#include <cstdint>

#include "CraftInfoState.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "ObjectClasses.h"
#include "PlayerCastUI.h"
#include "QuestTextParser.h"
#include "RecipeList.h"
#include "SpellCast.h"
#include "TradeSkillFrameInternal.h"

namespace {

// The table at the end pairs each script name with its function, and the functions work on the
// shared s_craft through S(). Most of the getters turn an index into a row with RowArgument and
// then into a spell with RecipeOf; a missing row travels on as null and ends as nil or a neutral
// value. Functions that change something hand over to CraftClose, CraftSelect, CraftApplyMasks or
// SpellCastSpell and return no results.
const int32_t kEffectLearnSpell = 36;
const int32_t kEffectLearnPetSpell = 57;
const int32_t kCraftTypeTrain = 1;

CRAFTSTATE& S() { return s_craft; }

CRAFTINFO* RowArgument(lua_State* L, const char* usage) { return RecipeRowArgument(L, usage, S().rows, S().rowCount); }

// Passing null through lets callers nest the lookups and test the spell once.
const SpellRec* RecipeOf(const CRAFTINFO* row) { return row ? RecipeSpell(row->spellId) : nullptr; }

int Script_CloseCraft(lua_State*) {
  CraftClose();
  return 0;
}

int Script_GetCraftName(lua_State* L) {
  const CGPlayer_C* player = RecipePlayer();
  // Without a player or an open craft type the id stays 0, and the name comes out as nil when that
  // has no spell record.
  int32_t opener = player && S().craftType ? PlayerGetCraftWindowSpell(player, uint32_t(S().craftType)) : 0;
  const SpellRec* spell = RecipeSpell(opener);
  return FrameScriptApi_PushStringOrNil(L, spell ? RecipeLocalized(spell->m_col111) : nullptr);
}

int Script_GetCraftButtonToken(lua_State* L) {
  static const char* const kTokens[] = {"USE", "TRAIN", "DISGUISE", "ENSCRIBE"};
  // The unsigned cast turns a negative type into a large number, so one comparison catches both
  // ends. Anything outside the table, as well as a closed window (type 0), gives "USE".
  uint32_t type = uint32_t(S().craftType);
  FrameScriptApi_PushString(L, kTokens[type < 4 ? type : 0]);
  return 1;
}

int Script_GetNumCrafts(lua_State* L) {
  // Counts the visible rows alone. Hidden rows are sorted behind them, so indices 1 to this number
  // are the rows to display.
  FrameScriptApi_PushNumber(L, S().visibleCount);
  return 1;
}

int Script_GetCraftInfo(lua_State* L) {
  static const char* const kDifficulty[] = {"none", "optimal", "medium", "easy", "trivial", "used"};
  const CRAFTINFO* row = RowArgument(L, "Usage: GetCraftInfo(index)");
  // Headers must be handled before the spell lookup because their spellId is -1. They return the
  // skill line's name, nil, "header" and 0, followed by whatever RecipePushExpanded adds, whose
  // count joins the 4.
  if (row && row->spellId < 0) {
    FrameScriptApi_PushStringOrNil(L, RecipeSkillLineName(row->skillLine));
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushString(L, "header");
    FrameScriptApi_PushNumber(L, 0);
    return RecipePushExpanded(L, CraftHeaderGroup(row), S().expandedMask) + 4;
  }
  const SpellRec* spell = RecipeOf(row);
  if (!spell) return FrameScriptApi_PushNils(L, 4);
  FrameScriptApi_PushString(L, RecipeLocalized(spell->m_col111));
  FrameScriptApi_PushString(L, RecipeLocalized(spell->m_col120));
  // Same unsigned guard as for the button token: a value outside 0 to 5 reads as "none".
  uint32_t difficulty = uint32_t(row->difficulty);
  FrameScriptApi_PushString(L, kDifficulty[difficulty < 6 ? difficulty : 0]);
  FrameScriptApi_PushNumber(L, row->craftableCount);
  // Spell rows cannot be expanded, so the place of the header's expanded state is filled with nil.
  FrameScriptApi_PushNil(L);
  return 5;
}

int Script_SelectCraft(lua_State* L) {
  CraftSelect(RecipeSelectArgument(L, "Usage: SelectCraft(index)"));
  return 0;
}

int Script_GetCraftSelectionIndex(lua_State* L) {
  // The index is searched for on each call, since the stored selection is a spell whose row may
  // have moved.
  FrameScriptApi_PushNumber(L, RecipeSelectionIndex(S().rows, S().rowCount, S().selection));
  return 1;
}

int Script_GetCraftIcon(lua_State* L) {
  const SpellRec* spell = RecipeOf(RowArgument(L, "Usage: GetCraftIcon(index)"));
  const SpellIconRec* icon = spell ? g_spellIconDB.GetRecord(spell->m_col108) : nullptr;
  return FrameScriptApi_PushStringOrNil(L, icon ? icon->m_col1 : nullptr);
}

int Script_GetCraftSkillLine(lua_State* L) {
  // Works for headers too, because they carry their group's skill line.
  const CRAFTINFO* row = RowArgument(L, "Usage: GetCraftSkillLine(index)");
  return FrameScriptApi_PushStringOrNil(L, row ? RecipeSkillLineName(row->skillLine) : nullptr);
}

int Script_GetCraftNumReagents(lua_State* L) {
  const SpellRec* spell = RecipeOf(RowArgument(L, "Usage: GetCraftNumReagents(index)"));
  FrameScriptApi_PushNumber(L, RecipeNumReagents(spell));
  return 1;
}

int Script_GetCraftReagentInfo(lua_State* L) {
  const char* usage = "Usage: GetCraftReagentInfo(index, reagentIndex)";
  int32_t reagent = RecipeReagentArgument(L, usage);
  // CraftItemRecordArrived is passed along so that a late item record rebuilds the list and fires
  // CRAFT_UPDATE, after which scripts can ask for the reagent again.
  return RecipePushReagentInfo(L, RecipeOf(RowArgument(L, usage)), reagent, CraftItemRecordArrived);
}

int Script_GetCraftSpellFocus(lua_State* L) {
  return RecipePushTools(L, RecipeOf(RowArgument(L, "Usage: GetCraftSpellFocus(index)")), CraftItemRecordArrived);
}

// The spell whose description tells what a row teaches: its own when it has one,
// else the first taught spell with a row; pet: the text is for the pet.
const SpellRec* DescribedSpell(const SpellRec* spell, bool* pet) {
  // For a spell's own text the craft type decides whether it is about the pet; for a taught
  // spell's text the kind of the learn effect decides.
  if (*RecipeLocalized(spell->m_col129)) {
    *pet = S().craftType == kCraftTypeTrain;
    return spell;
  }
  for (uint32_t e = 0; e < 3; ++e) {
    int32_t kind = spell->m_col56[e];
    if (kind != kEffectLearnSpell && kind != kEffectLearnPetSpell) continue;
    // A taught spell without a record does not end the search. With kinds {36, 57, 0}, if the
    // first spell is missing and the second exists, the second is described and pet is true.
    if (const SpellRec* taught = RecipeSpell(spell->m_col101[e])) {
      *pet = kind == kEffectLearnPetSpell;
      return taught;
    }
  }
  return nullptr;
}

int Script_GetCraftDescription(lua_State* L) {
  const SpellRec* spell = RecipeOf(RowArgument(L, "Usage: GetCraftDescription(index)"));
  bool pet = false;
  const SpellRec* described = spell ? DescribedSpell(spell, &pet) : nullptr;
  // Covers a bad index, a row without a spell and a spell with nothing to describe; pet has a
  // meaning only past this point.
  if (!described) return FrameScriptApi_PushNils(L, 1);
  char text[1024];
  ParseSpellDescription(described, text, sizeof(text), pet, 0, false, 1, false);
  FrameScriptApi_PushString(L, text);
  return 1;
}

// Shared by collapse and expand. CraftHeaderGroup turns the header row into the position of its
// mask bit and gives -1 for a spell row. The new mask has no effect on the rows until
// CraftApplyMasks filters them again and fires the update event.
void SetExpanded(lua_State* L, bool expand, const char* usage, const char* bad) {
  S().expandedMask =
      RecipeExpandedArgument(L, expand, usage, bad, S().rows, S().rowCount, S().expandedMask, CraftHeaderGroup);
  CraftApplyMasks();
}

int Script_CollapseCraftSkillLine(lua_State* L) {
  SetExpanded(L, false, "Usage: CollapseCraftSkillLine(index)", "Bad skill line in CollapseCraftSkillLine");
  return 0;
}

int Script_ExpandCraftSkillLine(lua_State* L) {
  SetExpanded(L, true, "Usage: ExpandCraftSkillLine(index)", "Bad skill line in ExpandCraftSkillLine");
  return 0;
}

int Script_DoCraft(lua_State* L) {
  const CRAFTINFO* row = RowArgument(L, "Usage: DoCraft(index)");
  // Headers have spellId -1 and are skipped here. Neither the difficulty nor the craftable count
  // is looked at before the cast.
  if (row && row->spellId > 0) SpellCastSpell(uint32_t(row->spellId), nullptr, 0);
  return 0;
}

// Registering and unregistering both walk this table, so a new script function needs one row here
// and the two stay in step.
const struct {
  const char* name;
  int (*function)(lua_State*);
} kFunctions[] = {
    {"CloseCraft", Script_CloseCraft},
    {"GetCraftName", Script_GetCraftName},
    {"GetCraftButtonToken", Script_GetCraftButtonToken},
    {"GetNumCrafts", Script_GetNumCrafts},
    {"GetCraftInfo", Script_GetCraftInfo},
    {"SelectCraft", Script_SelectCraft},
    {"GetCraftSelectionIndex", Script_GetCraftSelectionIndex},
    {"GetCraftIcon", Script_GetCraftIcon},
    {"GetCraftSkillLine", Script_GetCraftSkillLine},
    {"GetCraftNumReagents", Script_GetCraftNumReagents},
    {"GetCraftReagentInfo", Script_GetCraftReagentInfo},
    {"GetCraftSpellFocus", Script_GetCraftSpellFocus},
    {"GetCraftDescription", Script_GetCraftDescription},
    {"CollapseCraftSkillLine", Script_CollapseCraftSkillLine},
    {"ExpandCraftSkillLine", Script_ExpandCraftSkillLine},
    {"DoCraft", Script_DoCraft},
};

}  // namespace

void CraftInfoRegisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_RegisterFunction(row.name, row.function);
}

void CraftInfoUnregisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_UnregisterFunction(row.name);
}
