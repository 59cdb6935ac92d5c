// The trade-skill window's script functions. "The row" of an index is the row at
// index - 1 below the row count, headers and hidden rows included.
#include <cstdint>

#include "CGBag_C.h"
#include "CGItem_C.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "DBServerRecords.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "GameUITooltipHooks.h"
#include "ObjectClasses.h"
#include "Os/OsTime.h"
#include "RecipeList.h"
#include "SStr.h"
#include "SpellCast.h"
#include "SpellCooldowns.h"
#include "SpellValues.h"
#include "TradeSkillFrameInternal.h"
#include "TradeSkillFrameState.h"

namespace {

// Covers bits 0 to 23, the ones SlotMaskOf hands out and kTokens names; the loops over slots stop
// here, so SlotToken stays inside its table.
const uint32_t kSlotBits = 24;

TRADESKILLSTATE& S() { return s_tradeSkill; }

TRADESKILLINFO* RowArgument(lua_State* L, const char* usage) {
  return RecipeRowArgument(L, usage, S().rows, S().rowCount);
}

// The row's Spell row, null for a header, a missing row and no row.
const SpellRec* RecipeOf(const TRADESKILLINFO* row) { return row ? RecipeSpell(row->spellId) : nullptr; }

// Null while the record is on its way. Its arrival rebuilds the rows and, once the list is
// settled, fires the update event on which scripts can ask again.
const ItemStats_C* MadeItem(const SpellRec* spell) {
  return spell ? RecipeItemRecord(spell->m_col95[0], int32_t(spell->m_ID), TradeSkillItemRecordArrived) : nullptr;
}

int Script_CloseTradeSkill(lua_State*) {
  TradeSkillClose();
  return 0;
}

// Hidden rows sort behind the visible ones, so scripts that walk from 1 to this number meet just
// what is shown.
int Script_GetNumTradeSkills(lua_State* L) {
  FrameScriptApi_PushNumber(L, S().visibleCount);
  return 1;
}

// Gives four results in each case: name, kind, craftable count and expanded flag. A header has its
// sub-class name, "header" and 0; an index without a recipe gets nil, nil, 0, nil.
int Script_GetTradeSkillInfo(lua_State* L) {
  static const char* const kDifficulty[] = {"optimal", "medium", "easy", "trivial"};
  const TRADESKILLINFO* row = RowArgument(L, "Usage: GetTradeSkillInfo(index)");
  if (row && row->spellId < 0) {
    FrameScriptApi_PushStringOrNil(L, TradeSkillSubClassName(row->itemClass, row->itemSubClass));
    FrameScriptApi_PushString(L, "header");
    FrameScriptApi_PushNumber(L, 0);
    return RecipePushExpanded(L, TradeSkillHeaderGroup(row), S().expandedMask) + 3;
  }
  const SpellRec* spell = RecipeOf(row);
  if (!spell) {
    FrameScriptApi_PushNils(L, 2);
    FrameScriptApi_PushNumber(L, 0);
    return FrameScriptApi_PushNils(L, 1) + 3;
  }
  FrameScriptApi_PushString(L, RecipeLocalized(spell->m_col111));
  uint32_t difficulty = uint32_t(row->difficulty);
  // The unsigned copy sends negative values past the bound too, so anything outside the four names
  // reads as "optimal".
  FrameScriptApi_PushString(L, kDifficulty[difficulty < 4 ? difficulty : 0]);
  FrameScriptApi_PushNumber(L, row->craftableCount);
  FrameScriptApi_PushNil(L);
  return 4;
}

int Script_SelectTradeSkill(lua_State* L) {
  TradeSkillSelect(RecipeSelectArgument(L, "Usage: SelectTradeSkill(index)"));
  return 0;
}

int Script_GetTradeSkillSelectionIndex(lua_State* L) {
  FrameScriptApi_PushNumber(L, RecipeSelectionIndex(S().rows, S().rowCount, S().selection));
  return 1;
}

int Script_GetTradeSkillCooldown(lua_State* L) {
  const SpellRec* spell = RecipeOf(RowArgument(L, "Usage: GetTradeSkillCooldown(index)"));
  uint32_t duration = 0, start = 0;
  int32_t enabled = 0;
  if (!spell || !SpellGetCooldown(uint32_t(spell->m_ID), false, &duration, &start, &enabled))
    return FrameScriptApi_PushNils(L, 1);
  // Unsigned arithmetic carries the difference over a wrap of the tick counter: start 4294967000
  // plus 1000 wraps to 704, and at tick 200 that leaves 504 ms, pushed as 0.504 seconds.
  uint32_t left = start + duration - OsGetTickCount();
  FrameScriptApi_PushNumber(L, double(left) * 0.001);
  return 1;
}

int Script_GetTradeSkillIcon(lua_State* L) {
  const ItemStats_C* record = MadeItem(RecipeOf(RowArgument(L, "Usage: GetTradeSkillIcon(index)")));
  if (!record) return FrameScriptApi_PushNils(L, 1);
  char icon[260];
  RecipeItemIconPath(record, icon, sizeof(icon));
  FrameScriptApi_PushString(L, icon);
  return 1;
}

int Script_GetTradeSkillNumMade(lua_State* L) {
  const SpellRec* spell = RecipeOf(RowArgument(L, "Usage: GetTradeSkillNumMade(index)"));
  int32_t low = 1, high = 1;
  if (spell) SpellGetEffectPointsRange(spell, 0, &low, &high, 0, false, false);
  // One is the floor for both ends, and also the answer for a header or a missing row: a range of
  // 0 to 3 is reported as 1 to 3.
  FrameScriptApi_PushNumber(L, low < 1 ? 1 : low);
  FrameScriptApi_PushNumber(L, high < 1 ? 1 : high);
  return 2;
}

int Script_GetTradeSkillLine(lua_State* L) {
  // Pushes a string in either case; "UNKNOWN" covers a closed window as well as a line without a
  // row.
  const char* name = S().skillLine ? RecipeSkillLineName(S().skillLine) : nullptr;
  FrameScriptApi_PushString(L, name ? name : "UNKNOWN");
  return 1;
}

// The made item's statistic lines belong to the trainer's item texts; until they
// are shared the function checks its argument and gives no lines.
int Script_GetTradeSkillItemStats(lua_State* L) {
  MadeItem(RecipeOf(RowArgument(L, "Usage: GetTradeSkillItemStats(index)")));
  return 0;
}

int Script_GetTradeSkillItemLink(lua_State* L) {
  const SpellRec* spell = RecipeOf(RowArgument(L, "Usage: GetTradeSkillItemLink(index)"));
  int32_t item = spell ? spell->m_col95[0] : 0;
  // Passes no callback, so a record not held now brings no later update from here, and the script
  // gets no result at all instead of nil.
  const ItemStats_C* record = item > 0 ? g_itemCache.GetRecord(item, nullptr, nullptr, 0) : nullptr;
  if (!record) return 0;
  char name[256];
  ItemGetName(name, sizeof(name), item, 0);
  const char* color =
      GameUITooltip().itemQualityColorCode ? GameUITooltip().itemQualityColorCode(record->m_values[1]) : "";
  if (!color) color = "";
  char link[512];
  // The closing "|r" is written only if a colour was opened. Item 2840 without one gives
  // |Hitem:2840:0:0:0|h[name]|h.
  SStrPrintf(link, sizeof(link), "%s|Hitem:%d:0:0:0|h[%s]|h%s", color, item, name, *color ? "|r" : "");
  FrameScriptApi_PushString(L, link);
  return 1;
}

int Script_GetTradeSkillNumReagents(lua_State* L) {
  const SpellRec* spell = RecipeOf(RowArgument(L, "Usage: GetTradeSkillNumReagents(index)"));
  FrameScriptApi_PushNumber(L, RecipeNumReagents(spell));
  return 1;
}

int Script_GetTradeSkillReagentInfo(lua_State* L) {
  const char* usage = "Usage: GetTradeSkillReagentInfo(index, reagentIndex)";
  int32_t reagent = RecipeReagentArgument(L, usage);
  return RecipePushReagentInfo(L, RecipeOf(RowArgument(L, usage)), reagent, TradeSkillItemRecordArrived);
}

int Script_GetTradeSkillTools(lua_State* L) {
  return RecipePushTools(L, RecipeOf(RowArgument(L, "Usage: GetTradeSkillTools(index)")), TradeSkillItemRecordArrived);
}

int Script_GetTradeSkillSubClasses(lua_State* L) {
  // A group without a name still pushes nil, which keeps result n in step with index n of the
  // sub-class filter functions.
  for (uint32_t k = 0; k < S().groupCount; ++k) {
    FrameScriptApi_CheckStack(L, 1);
    FrameScriptApi_PushStringOrNil(L, TradeSkillSubClassName(S().groups[k]->itemClass, S().groups[k]->itemSubClass));
  }
  return int(S().groupCount);
}

const char* SlotToken(uint32_t bit) {
  static const char* const kTokens[kSlotBits] = {
      "HEADSLOT",    "NECKSLOT",    "SHOULDERSLOT", "SHIRTSLOT",    "CHESTSLOT",         "WAISTSLOT",
      "LEGSSLOT",    "FEETSLOT",    "WRISTSLOT",    "HANDSSLOT",    "FINGER0SLOT",       "FINGER1SLOT",
      "TRINKETSLOT", "TRINKETSLOT", "BACKSLOT",     "MAINHANDSLOT", "SECONDARYHANDSLOT", "RANGEDSLOT",
      "TABARDSLOT",  "BAGSLOT",     "BAGSLOT",      "BAGSLOT",      "BAGSLOT",           "NONEQUIPSLOT"};
  // bit must be below 24. Trinket and bag tokens repeat, so several bits can share one name.
  return kTokens[bit];
}

int Script_GetTradeSkillInvSlots(lua_State* L) {
  int pushed = 0;
  // Pushes slots in bit order, the order in which PresentSlot counts them; the two must agree, as
  // scripts pass a result's place back as the filter index.
  for (uint32_t bit = 0; bit < kSlotBits; ++bit) {
    if (!((S().presentSlots >> bit) & 1)) continue;
    FrameScriptApi_CheckStack(L, 1);
    FrameScriptApi_PushString(L, FrameScript_GetText(SlotToken(bit), -1, 0));
    ++pushed;
  }
  return pushed;
}

// The index-th (1-based) present slot's bit, -1 for none.
int32_t PresentSlot(int64_t index) {
  // index drops only on a present bit. With bits 0, 4 and 15 present, index 2 comes out as bit 4;
  // an index of 0 or less finds no match and gives -1.
  for (uint32_t bit = 0; bit < kSlotBits; ++bit)
    if (((S().presentSlots >> bit) & 1) && --index == 0) return int32_t(bit);
  return -1;
}

// The on and exclusive arguments of the Set...Filter functions: the mask after
// setting or clearing a bit.
uint32_t Toggled(lua_State* L, uint32_t mask, uint32_t bit, const char* missing) {
  // The on argument must be a number by type, and a missing one raises the error; exclusive is
  // optional and counts as off for any other type.
  if (FrameScriptApi_Type(L, 2) != FRAMESCRIPT_TYPE_NUMBER) FrameScriptApi_Error(L, "%s", missing);
  bool on = FrameScriptApi_ToNumber(L, 2) != 0;
  bool exclusive = FrameScriptApi_Type(L, 3) == FRAMESCRIPT_TYPE_NUMBER && FrameScriptApi_ToNumber(L, 3) != 0;
  // With mask 0111 and bit 1, switching on exclusively leaves 0010, switching on otherwise leaves
  // 0111, and switching off leaves 0101 whatever exclusive says.
  if (!on) return mask & ~(1u << bit);
  return exclusive ? 1u << bit : mask | 1u << bit;
}

// Setters let a string through as index, getters insist on a number. The result is 0-based, and
// index 0 comes back as -1, which the callers read as the entry for everything.
int64_t FirstArgument(lua_State* L, bool string, const char* usage) {
  if (!(string ? FrameScriptApi_IsString(L, 1) : FrameScriptApi_IsNumber(L, 1))) FrameScriptApi_Error(L, "%s", usage);
  return int64_t(FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 1))) - 1;
}

int Script_SetTradeSkillSubClassFilter(lua_State* L) {
  int64_t k = FirstArgument(L, true, "Usage: SetTradeSkillSubClassFilter(index [, on\\off, exclusive])");
  // Index 0 keeps this value and shows every sub-class again, without looking at the other
  // arguments.
  uint32_t mask = 0xFFFFFFFFu;
  if (k >= 0) {
    if (k >= int64_t(S().groupCount)) FrameScriptApi_Error(L, "Bad sub class in SetTradeSkillSubClassFilter");
    mask = Toggled(L, S().subClassFilter, uint32_t(k) & 31, "Missing on//off parameter in SetTradeSkillSubClassFilter");
  }
  // The mask must be stored first, since TradeSkillApplyMasks copies its bits into the groups'
  // shown flags.
  S().subClassFilter = mask;
  TradeSkillApplyMasks();
  return 0;
}

int Script_GetTradeSkillSubClassFilter(lua_State* L) {
  int64_t k = FirstArgument(L, false, "Usage: GetTradeSkillSubClassFilter(index)");
  if (k < 0) {
    bool all = true;
    // Tests the bits of existing groups and leaves the rest alone, since an exclusive choice also
    // clears bits that no group uses. Without groups the flag is set.
    for (uint32_t g = 0; g < S().groupCount; ++g) all = all && ((S().subClassFilter >> (g & 31)) & 1);
    return FrameScriptApi_PushFlag(L, all);
  }
  if (k >= int64_t(S().groupCount)) FrameScriptApi_Error(L, "Bad sub class in GetTradeSkillSubClassFilter");
  return FrameScriptApi_PushFlag(L, (S().subClassFilter >> (uint32_t(k) & 31)) & 1);
}

int Script_SetTradeSkillInvSlotFilter(lua_State* L) {
  int64_t k = FirstArgument(L, true, "Usage: SetTradeSkillInvSlotFilter(index [, on\\off, exclusive])");
  uint32_t mask = 0xFFFFFFFFu;
  if (k >= 0) {
    // The index counts present slots, not bits: with bits 0 and 4 present, index 2 arrives as k =
    // 1 and PresentSlot(2) yields bit 4.
    int32_t bit = PresentSlot(k + 1);
    if (bit < 0) FrameScriptApi_Error(L, "Bad inv slot in SetTradeSkillInvSlotFilter");
    mask = Toggled(L, S().slotFilter, uint32_t(bit), "Missing on//off parameter in SetTradeSkillInvSlotFilter");
  }
  S().slotFilter = mask;
  TradeSkillApplyMasks();
  return 0;
}

int Script_GetTradeSkillInvSlotFilter(lua_State* L) {
  int64_t k = FirstArgument(L, false, "Usage: GetTradeSkillInvSlotFilter(index)");
  // Slots outside presentSlots are masked out, so a cleared bit for an absent slot does not count
  // against "all".
  if (k < 0) return FrameScriptApi_PushFlag(L, (S().presentSlots & S().slotFilter) == S().presentSlots);
  int32_t bit = PresentSlot(k + 1);
  if (bit < 0) FrameScriptApi_Error(L, "Bad inv type in GetTradeSkillInvSlotFilter");
  return FrameScriptApi_PushFlag(L, (S().slotFilter >> uint32_t(bit)) & 1);
}

// Collapses (expand false) or expands one header's group, or every group for index 0.
void SetExpanded(lua_State* L, bool expand, const char* usage, const char* bad) {
  // TradeSkillHeaderGroup gives -1 for a recipe row, so naming one raises bad. Applying the masks
  // sorts the rows again, and an index fetched before the call may then name another row.
  S().expandedMask =
      RecipeExpandedArgument(L, expand, usage, bad, S().rows, S().rowCount, S().expandedMask, TradeSkillHeaderGroup);
  TradeSkillApplyMasks();
}

int Script_CollapseTradeSkillSubClass(lua_State* L) {
  SetExpanded(L, false, "Usage: CollapseTradeSkillSubClass(index)", "Bad sub class in CollapseTradeSkillSubClass");
  return 0;
}

int Script_ExpandTradeSkillSubClass(lua_State* L) {
  SetExpanded(L, true, "Usage: ExpandTradeSkillSubClass(index)", "Bad skill line in ExpandTradeSkillSubClass");
  return 0;
}

int Script_GetFirstTradeSkill(lua_State* L) {
  uint32_t first = 0;
  // Stops at the first recipe: a header at position 0 and a recipe at position 1 give 2. With no
  // recipe visible the answer is 0.
  for (uint32_t i = 0; i < S().visibleCount && !first; ++i)
    if (S().rows[i]->visible && S().rows[i]->spellId > 0) first = i + 1;
  FrameScriptApi_PushNumber(L, first);
  return 1;
}

int Script_DoTradeSkill(lua_State* L) {
  const TRADESKILLINFO* row = RowArgument(L, "Usage: DoTradeSkill(index)");
  // The test above 0 keeps a header's -1 from being cast.
  if (row && row->spellId > 0) SpellCastSpell(uint32_t(row->spellId), nullptr, 0);
  return 0;
}

// Drives both registration and removal, so a function added here is covered by both loops.
const struct {
  const char* name;
  int (*function)(lua_State*);
} kFunctions[] = {
    {"CloseTradeSkill", Script_CloseTradeSkill},
    {"GetNumTradeSkills", Script_GetNumTradeSkills},
    {"GetTradeSkillInfo", Script_GetTradeSkillInfo},
    {"SelectTradeSkill", Script_SelectTradeSkill},
    {"GetTradeSkillSelectionIndex", Script_GetTradeSkillSelectionIndex},
    {"GetTradeSkillCooldown", Script_GetTradeSkillCooldown},
    {"GetTradeSkillIcon", Script_GetTradeSkillIcon},
    {"GetTradeSkillNumMade", Script_GetTradeSkillNumMade},
    {"GetTradeSkillLine", Script_GetTradeSkillLine},
    {"GetTradeSkillItemStats", Script_GetTradeSkillItemStats},
    {"GetTradeSkillItemLink", Script_GetTradeSkillItemLink},
    {"GetTradeSkillNumReagents", Script_GetTradeSkillNumReagents},
    {"GetTradeSkillReagentInfo", Script_GetTradeSkillReagentInfo},
    {"GetTradeSkillTools", Script_GetTradeSkillTools},
    {"GetTradeSkillSubClasses", Script_GetTradeSkillSubClasses},
    {"GetTradeSkillInvSlots", Script_GetTradeSkillInvSlots},
    {"SetTradeSkillSubClassFilter", Script_SetTradeSkillSubClassFilter},
    {"GetTradeSkillSubClassFilter", Script_GetTradeSkillSubClassFilter},
    {"SetTradeSkillInvSlotFilter", Script_SetTradeSkillInvSlotFilter},
    {"GetTradeSkillInvSlotFilter", Script_GetTradeSkillInvSlotFilter},
    {"CollapseTradeSkillSubClass", Script_CollapseTradeSkillSubClass},
    {"ExpandTradeSkillSubClass", Script_ExpandTradeSkillSubClass},
    {"GetFirstTradeSkill", Script_GetFirstTradeSkill},
    {"DoTradeSkill", Script_DoTradeSkill},
};

}  // namespace

void TradeSkillFrameRegisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_RegisterFunction(row.name, row.function);
}

void TradeSkillFrameUnregisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_UnregisterFunction(row.name);
}
