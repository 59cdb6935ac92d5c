// The script methods that describe an entry of the trade-skill and craft windows:
// the item a recipe makes or one of its reagents, or what a craft spell teaches.
#include "CraftInfo.h"
#include "DBClient.h"
#include "FrameScriptApi.h"
#include "TooltipScriptInternal.h"
#include "TradeSkillFrame.h"

namespace {

const uint32_t kEffects = 3;
const int32_t kEffectCreateItem = 24;
const int32_t kEffectLearnSpell = 36;

// The spell of the shown entry at a 1-based index argument, null for none.
template <class ROW>
const SpellRec* EntrySpell(lua_State* L, ROW* const* rows, uint32_t shown, int32_t* spellId) {
  // Works for both windows because their rows each have a spellId. A null result covers a missing
  // index, one out of range and a spell without a record.
  if (!FrameScriptApi_IsNumber(L, 2)) return nullptr;
  int64_t index = int64_t(FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 2))) - 1;
  if (!rows || index < 0 || index >= int64_t(shown)) return nullptr;
  *spellId = rows[index]->spellId;
  // The id is stored before the record lookup; for a bad index the caller's value stays as it was.
  return *spellId > 0 ? g_spellDB.GetRecord(*spellId) : nullptr;
}

// The reagent-th (1-based) non-zero reagent of a spell, 0 for none.
int32_t Reagent(const SpellRec* spell, int64_t reagent) {
  // Empty entries are not counted: with items 0, 11, 0, 22 reagent 2 is 22. A reagent of 0 or less
  // only moves further below 0 and never matches.
  for (int32_t item : spell->m_col38)
    if (item && --reagent == 0) return item;
  return 0;
}

}  // namespace

int TooltipScript_SetTradeSkillItem(lua_State* L) {
  CGTooltip* tooltip = FrameScript_GetThis<CGTooltip>(L);
  const char* invalid = "Invalid trade skill item in SetTradeSkillItem(index [,reagent])";
  uint32_t shown = 0;
  // The rows and their count come from the same call, and EntrySpell checks the index against that
  // count.
  TRADESKILLINFO* const* rows = TradeSkillList(&shown, nullptr);
  int32_t spellId = 0;
  const SpellRec* spell = EntrySpell(L, rows, shown, &spellId);
  if (!spell) FrameScriptApi_Error(L, "%s", invalid);
  // Without a reagent argument the tooltip shows the item of the first effect entry.
  int32_t item = spell->m_col95[0];
  if (FrameScriptApi_IsNumber(L, 3)) {
    // A reagent number the recipe lacks raises the error; it does not fall back to the made item.
    item = Reagent(spell, int64_t(FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 3))));
    if (!item) FrameScriptApi_Error(L, "%s", invalid);
  }
  // The requester is a GUID formed from the spell id, as no item object stands behind a recipe
  // entry.
  tooltip->BuildItem(item, TooltipSpellPseudoGUID(spellId), 0, false, false, false, false);
  return 0;
}

int TooltipScript_SetCraftItem(lua_State* L) {
  CGTooltip* tooltip = FrameScript_GetThis<CGTooltip>(L);
  const char* invalid = "Invalid craft item in SetCraftItem(index, reagent)";
  // Unlike in SetTradeSkillItem, the reagent is required here.
  if (!FrameScriptApi_IsNumber(L, 3)) FrameScriptApi_Error(L, "%s", invalid);
  uint32_t shown = 0;
  CRAFTINFO* const* rows = CraftList(&shown, nullptr);
  int32_t spellId = 0;
  const SpellRec* spell = EntrySpell(L, rows, shown, &spellId);
  // A bad index and a bad reagent both end as item 0 and share one error.
  int32_t item = spell ? Reagent(spell, int64_t(FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 3)))) : 0;
  if (!item) FrameScriptApi_Error(L, "%s", invalid);
  tooltip->BuildItem(item, TooltipSpellPseudoGUID(spellId), 0, false, false, false, false);
  return 0;
}

int TooltipScript_SetCraftSpell(lua_State* L) {
  CGTooltip* tooltip = FrameScript_GetThis<CGTooltip>(L);
  uint32_t shown = 0;
  CRAFTINFO* const* rows = CraftList(&shown, nullptr);
  // The index is checked here and not through EntrySpell, because a valid row whose spell has no
  // record must still reach BuildSpell at the end and not raise the error.
  int64_t index =
      FrameScriptApi_IsNumber(L, 2) ? int64_t(FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 2))) - 1 : -1;
  if (!rows || index < 0 || index >= int64_t(shown)) FrameScriptApi_Error(L, "Invalid craft in SetCraftSpell(index)");
  int32_t spellId = rows[index]->spellId;
  const SpellRec* spell = spellId > 0 ? g_spellDB.GetRecord(spellId) : nullptr;
  // The first effect that teaches a spell or creates an item decides the tooltip. If effect 0 is
  // neither, 1 creates and 2 teaches, the item is shown. A null record skips the loop.
  for (uint32_t e = 0; spell && e < kEffects; ++e) {
    if (spell->m_col56[e] == kEffectLearnSpell) {
      tooltip->BuildSpell(spell->m_col101[e], false, 0, false, nullptr);
      return 0;
    }
    if (spell->m_col56[e] == kEffectCreateItem) {
      tooltip->BuildItem(spell->m_col95[e], TooltipSpellPseudoGUID(spellId), 0, false, false, false, false);
      return 0;
    }
  }
  // With no such effect, the craft's own spell is described.
  tooltip->BuildSpell(spellId, false, 0, false, nullptr);
  return 0;
}
