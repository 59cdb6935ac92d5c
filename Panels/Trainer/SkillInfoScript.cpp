// The skill window's script functions.
#include "Base/CDataStore.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "GameUIServices.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "ScriptEventIds.h"
#include "SkillInfo.h"
#include "SkillInfoInternal.h"
#include "SpellTable.h"

namespace {

// The 0-based row an index argument names (raises the usage error for a non-number).
int64_t RowArg(lua_State* L, const char* usage) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "%s", usage);
  double index = FrameScriptApi_ToNumber(L, 1);
  // Written as a negation so that NaN fails too, and bounded because casting a double outside the
  // int64 range is undefined. Index 1 gives row 0; index 0 gives -1, which the header functions
  // take as all categories.
  if (!(index > -1e12 && index < 1e12)) return -1;
  return int64_t(index) - 1;
}

// Zero goes out as nil because Lua counts the number 0 as true, so a script can test a cost
// directly.
void PushOptional(lua_State* L, int64_t value) {
  if (value)
    FrameScriptApi_PushNumber(L, double(value));
  else
    FrameScriptApi_PushNil(L);
}

void SendSkill(uint32_t opcode, int32_t skillLine) {
  CDataStore msg;
  msg.Put32(opcode).Put32(uint32_t(skillLine));
  msg.Finalize();
  GameUISend(&msg);
}

// Headers are counted too. Collapsed rows lie behind this count but can still be read by index, as
// SkillInfoRow checks against rowCount.
int Script_GetNumSkillLines(lua_State* L) {
  FrameScriptApi_PushNumber(L, g_skillInfo.visibleCount);
  return 1;
}

// The 13 neutral values of a row that cannot be described.
int PushMissing(lua_State* L) {
  // The nils and zeros keep the positions GetSkillLineInfo uses for a described row, so a script
  // can unpack either result alike.
  for (int i = 0; i < 3; ++i) FrameScriptApi_PushNil(L);
  for (int i = 0; i < 4; ++i) FrameScriptApi_PushNumber(L, 0);
  for (int i = 0; i < 3; ++i) FrameScriptApi_PushNil(L);
  FrameScriptApi_PushNumber(L, 0);
  FrameScriptApi_PushNumber(L, 0);
  FrameScriptApi_PushNil(L);
  return 13;
}

// Returns 12 values, one fewer than a skill row: a header has no final text, and Lua reads the
// absent value as nil.
int PushHeader(lua_State* L, const SKILLLINEINFO& row, const SkillLineCategoryRec* category) {
  FrameScriptApi_PushString(L, category->m_col1[SkillInfoLocale()]);
  FrameScriptApi_PushNumber(L, 1);
  bool expanded = false;
  for (uint32_t k = 0; k < g_skillInfo.categoryCount; ++k)
    if (g_skillInfo.categories[k].category == row.category) expanded = !g_skillInfo.categories[k].collapsed;
  FrameScriptApi_PushFlag(L, expanded);
  for (int i = 0; i < 4; ++i) FrameScriptApi_PushNumber(L, 0);
  for (int i = 0; i < 3; ++i) FrameScriptApi_PushNil(L);
  FrameScriptApi_PushNumber(L, 0);
  FrameScriptApi_PushNumber(L, 0);
  return 12;
}

int Script_GetSkillLineInfo(lua_State* L) {
  const SKILLLINEINFO* row = SkillInfoRow(RowArg(L, "Usage: GetSkillLineInfo(index)"));
  CGPlayer_C* player = SkillInfoPlayer();
  if (!row || !player) return PushMissing(L);
  if (!row->skillLine) {
    const SkillLineCategoryRec* category = g_skillLineCategoryDB.GetRecord(row->category);
    return category ? PushHeader(L, *row, category) : PushMissing(L);
  }
  const SkillLineRec* line = g_skillLineDB.GetRecord(row->skillLine);
  if (!line) return PushMissing(L);
  SKILLSLOT slot = SkillInfoSlot(player, uint32_t(row->skillLine));
  // The permanent bonus is added to both rank and maximum: current 150, maximum 300 and bonus 5
  // are reported as 155 and 305.
  int64_t rank = int64_t(slot.current) + slot.permBonus;
  FrameScriptApi_PushString(L, line->m_col3[SkillInfoLocale()]);
  FrameScriptApi_PushNil(L);
  FrameScriptApi_PushNil(L);
  FrameScriptApi_PushNumber(L, double(rank));
  FrameScriptApi_PushNumber(L, row->pendingPoints);
  FrameScriptApi_PushNumber(L, slot.tempBonus);
  FrameScriptApi_PushNumber(L, double(int64_t(slot.maximum) + slot.permBonus));
  const SkillRaceClassInfoRec* entry = SkillInfoRaceClassEntry(player, uint32_t(row->skillLine));
  if (entry) {
    FrameScriptApi_PushFlag(L, slot.step != 0 && (uint32_t(entry->m_col4) & SKILLINFO_ABANDONABLE));
    PushOptional(L, SkillInfoTierCost(entry, slot.step));
    // Prices the rank after the pending ones, the same rank SkillInfoAddSkillUp would charge for
    // next.
    PushOptional(L, SkillRaceClassInfoGetSkillCost(entry, uint32_t(rank + row->pendingPoints + 1)));
    FrameScriptApi_PushNumber(L, entry->m_col5);
    FrameScriptApi_PushNumber(L, double(int64_t(entry->m_col7) + 1));
  } else {
    // Without an entry five values still have to be pushed, or the final text would move to an
    // earlier position.
    for (int i = 0; i < 3; ++i) FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNumber(L, 0);
    FrameScriptApi_PushNumber(L, 0);
  }
  FrameScriptApi_PushString(L, line->m_col12[SkillInfoLocale()]);
  return 13;
}

// Only sends the request; the row stays until the list is rebuilt.
int Script_AbandonSkill(lua_State* L) {
  const SKILLLINEINFO* row = SkillInfoRow(RowArg(L, "Usage: AbandonSkill(index)"));
  if (row) SendSkill(CMSG_UNLEARN_SKILL, row->skillLine);
  return 0;
}

int Script_CollapseSkillHeader(lua_State* L) {
  int64_t row = RowArg(L, "Usage: CollapseSkillHeader(index)");
  // A negative row, from index 0 for one, addresses the categories as a whole. A zero mask still
  // leaves positions from 32 on expanded, as Expanded ignores it there.
  if (row < 0) {
    g_skillInfo.expandedMask = 0;
    SkillInfoApplyFilters();
  } else if (row < int64_t(SKILLINFO_MAX_ROWS)) {
    SkillInfoCollapseHeader(int32_t(row));
  }
  return 0;
}

int Script_ExpandSkillHeader(lua_State* L) {
  int64_t row = RowArg(L, "Usage: ExpandSkillHeader(index)");
  if (row < 0) {
    g_skillInfo.expandedMask = ~0u;
    SkillInfoApplyFilters();
  } else if (row < int64_t(SKILLINFO_MAX_ROWS)) {
    SkillInfoExpandHeader(int32_t(row));
  }
  return 0;
}

int Script_AddSkillUp(lua_State* L) {
  int64_t row = RowArg(L, "Usage: AddSkillUp(index)");
  // The row check comes before the cast, so the value is below rowCount and fits 32 bits.
  if (SkillInfoRow(row)) SkillInfoAddSkillUp(int32_t(row));
  return 0;
}

int Script_RemoveSkillUp(lua_State* L) {
  int64_t row = RowArg(L, "Usage: RemoveSkillUp(index)");
  if (SkillInfoRow(row)) SkillInfoRemoveSkillUp(int32_t(row));
  return 0;
}

// The player's own field is untouched by pending skill-ups, so their cost is taken off here: 10
// free points with 3 spent show as 7.
int Script_GetAdjustedSkillPoints(lua_State* L) {
  CGPlayer_C* player = SkillInfoPlayer();
  FrameScriptApi_PushNumber(L, player ? double(int64_t(SkillInfoFreePoints(player)) - g_skillInfo.pointsSpent) : 0);
  return 1;
}

// Every row's pending points go out, those of collapsed categories too: the points
// were counted as spent, and dropping them would lose what the player chose.
int Script_AcceptSkillUps(lua_State*) {
  if (!g_skillInfo.pointsSpent) return 0;
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_SKILL_BUY_RANK));
  uint32_t countAt = msg.m_size;
  // A placeholder for the entry count, which is known only after the loop; Set32 patches it at the
  // remembered offset before Finalize.
  msg.Put32(0);
  uint32_t count = 0;
  for (uint32_t i = 0; i < g_skillInfo.rowCount; ++i) {
    const SKILLLINEINFO& row = g_skillInfo.rows[i];
    if (!row.skillLine || !row.pendingPoints) continue;
    msg.Put32(uint32_t(row.skillLine)).Put32(uint32_t(row.pendingPoints));
    ++count;
  }
  msg.Set32(countAt, count);
  msg.Finalize();
  GameUISend(&msg);
  // Cleared once sent, so a second accept finds pointsSpent at 0 and does not send the same points
  // again.
  SkillInfoClearSkillUps();
  return 0;
}

int Script_CancelSkillUps(lua_State*) {
  SkillInfoClearSkillUps();
  // Clearing fires no event, so the window is told here that its pending points are gone.
  FrameScript_SignalEvent(EVENT_SKILL_LINES_CHANGED);
  return 0;
}

int Script_BuySkillTier(lua_State* L) {
  const SKILLLINEINFO* row = SkillInfoRow(RowArg(L, "Usage: BuySkillTier(index)"));
  CGPlayer_C* player = SkillInfoPlayer();
  if (!row || !player || !g_skillLineDB.GetRecord(row->skillLine)) return 0;
  const SkillRaceClassInfoRec* entry = SkillInfoRaceClassEntry(player, uint32_t(row->skillLine));
  if (!entry) return 0;
  int32_t cost = SkillInfoTierCost(entry, SkillInfoSlot(player, uint32_t(row->skillLine)).step);
  // A cost of 0 means the tier is not offered. Nothing changes locally; only the request goes out.
  if (cost && cost <= SkillInfoFreePoints(player)) SendSkill(CMSG_SKILL_BUY_STEP, row->skillLine);
  return 0;
}

int Script_SetSelectedSkill(lua_State* L) {
  const SKILLLINEINFO* row = SkillInfoRow(RowArg(L, "Usage: SetSelectedSkill(index)"));
  g_skillInfo.selected = row ? row->skillLine : 0;
  return 0;
}

int Script_GetSelectedSkill(lua_State* L) {
  uint32_t found = 0;
  // Only visible rows are searched: a selected skill in a collapsed category gives 0 but is found
  // again once expanded. Testing selected first keeps 0 from matching a header.
  for (uint32_t i = 0; g_skillInfo.selected && i < g_skillInfo.visibleCount && !found; ++i)
    if (g_skillInfo.rows[i].skillLine == g_skillInfo.selected) found = i + 1;
  FrameScriptApi_PushNumber(L, found);
  return 1;
}

// Registration and removal both walk this table, so a function added here is covered by both; the
// asserted count has to follow.
const struct {
  const char* name;
  FrameScript_Function function;
} kFunctions[] = {
    {"GetNumSkillLines", Script_GetNumSkillLines},   {"GetSkillLineInfo", Script_GetSkillLineInfo},
    {"AbandonSkill", Script_AbandonSkill},           {"CollapseSkillHeader", Script_CollapseSkillHeader},
    {"ExpandSkillHeader", Script_ExpandSkillHeader}, {"AddSkillUp", Script_AddSkillUp},
    {"RemoveSkillUp", Script_RemoveSkillUp},         {"GetAdjustedSkillPoints", Script_GetAdjustedSkillPoints},
    {"AcceptSkillUps", Script_AcceptSkillUps},       {"CancelSkillUps", Script_CancelSkillUps},
    {"BuySkillTier", Script_BuySkillTier},           {"SetSelectedSkill", Script_SetSelectedSkill},
    {"GetSelectedSkill", Script_GetSelectedSkill},
};
static_assert(sizeof(kFunctions) / sizeof(kFunctions[0]) == 13, "the skill window has 13 script functions");

}  // namespace

void SkillInfoRegisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_RegisterFunction(row.name, row.function);
}

void SkillInfoUnregisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_UnregisterFunction(row.name);
}
