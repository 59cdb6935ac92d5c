/*
 * Turns Spell rows, item records and the player's bags into the answers recipe windows show and
 * their scripts receive. CRecipeTally walks the inventory once, and RecipeCraftableCount then
 * divides its totals by a recipe's reagent counts. The push functions put results on the Lua stack
 * and return how many; an item record not yet held yields nil or is left out, with the caller's
 * callback passed along to the request. The argument helpers turn 1-based script indices into
 * 0-based positions.
 */
#include "TradeSkillFrameInternal.h"

#include <algorithm>

#include "CGBag_C.h"
#include "CGItem_C.h"
#include "CurrentLocale.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "DBServerRecords.h"
#include "FrameScriptApi.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "SStr.h"

namespace {

// The reagent columns run in parallel: slot i of m_col38 names the item, slot i of m_col46 how
// many are needed.
const uint32_t kReagentSlots = 8;
const uint64_t kSpellQueryHigh = 0xB0000000ull;
const int32_t kStringLookupIcons = 3;

}  // namespace

uint64_t RecipeQueryGuid(int32_t spell) {
  uint64_t high = spell < 0 ? 0xFFFFFFFFull : kSpellQueryHigh;
  // Spell 2018 gives 0xB0000000000007E2. The cast to unsigned keeps a negative id's sign bits from
  // spilling into the upper half.
  return high << 32 | uint32_t(spell);
}

CGPlayer_C* RecipePlayer() { return ClntObjMgrGetActivePlayerObject(); }

const SpellRec* RecipeSpell(int32_t spell) { return spell > 0 ? g_spellDB.GetRecord(spell) : nullptr; }

const char* RecipeLocalized(const char* const* column) {
  // A locale outside the table falls back to column 0, and the result is never null, so callers
  // may read its first character unchecked.
  int32_t locale = g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? g_currentLocale : 0;
  const char* text = column ? column[locale] : nullptr;
  return text ? text : "";
}

int32_t RecipeDifficultyBand(int32_t skill, const SkillLineAbilityRec* ability) {
  int32_t upper = ability->m_col10;
  int32_t lower = ability->m_col11;
  // A lower rank of 0 is derived from the upper one: upper 100 gives 75, so skill 74 is band 0, 75
  // to 86 band 1, 87 to 99 band 2 and 100 band 3. An upper rank of 25 keeps 0.
  if (lower == 0 && upper != 25) lower = upper - 25;
  if (skill < lower) return 0;
  if (skill < (upper + lower) / 2) return 1;
  if (skill < upper) return 2;
  return 3;
}

namespace {

int32_t TallyVisitor(CGItem_C* item, void* data) {
  auto* entries = static_cast<TSGrowableArray<CRecipeTally::ENTRY>*>(data);
  *entries->New() = CRecipeTally::ENTRY{int32_t(item->GetEntryID()), item->GetStackCount()};
  return 0;
}

}  // namespace

void CRecipeTally::Count(const CGPlayer_C* player) {
  m_entries.SetCount(0);
  m_all = 0;
  const CGBag_C* bag = player ? player->GetBag() : nullptr;
  if (!bag) return;
  bag->EnumerateItems(TallyVisitor, &m_entries, 0);
  // The order brings stacks of one item together for the merge and is what the binary search in Of
  // relies on.
  std::sort(m_entries.Ptr(), m_entries.Ptr() + m_entries.Count(),
            [](const ENTRY& a, const ENTRY& b) { return a.entry < b.entry; });
  // One entry per item id, its stacks summed (wrapping as the bag's own count does).
  uint32_t kept = 0;
  // Merges in place; kept cannot pass i, so no unread entry is overwritten. Stacks of 20 and 5 of
  // one item and 3 of another become totals of 25 and 3, with m_all at 28.
  for (uint32_t i = 0; i < m_entries.Count(); ++i) {
    m_all += m_entries[i].total;
    if (kept && m_entries[kept - 1].entry == m_entries[i].entry)
      m_entries[kept - 1].total += m_entries[i].total;
    else
      m_entries[kept++] = m_entries[i];
  }
  m_entries.SetCount(kept);
}

uint32_t CRecipeTally::Of(int32_t entry) const {
  if (entry == -1) return m_all;
  const ENTRY* first = m_entries.Ptr();
  const ENTRY* last = first + m_entries.Count();
  const ENTRY* at = std::lower_bound(first, last, entry, [](const ENTRY& e, int32_t id) { return e.entry < id; });
  return at != last && at->entry == entry ? at->total : 0;
}

int32_t RecipeCraftableCount(const CRecipeTally& tally, const SpellRec* spell) {
  // -1 means that no reagent has been weighed yet. The scarcest one decides: 7 held at 2 each
  // allow 3, 10 held at 5 each allow 2, so the result is 2. A count of 0 cannot fall further and
  // ends the loop.
  int64_t count = -1;
  for (uint32_t i = 0; i < kReagentSlots && count != 0; ++i) {
    int32_t item = spell->m_col38[i];
    int32_t needed = spell->m_col46[i];
    // A negative count in the table would make any bag allow the recipe: it needs none.
    if (!item || needed <= 0) continue;
    int64_t n = int64_t(tally.Of(item)) / needed;
    if (count == -1 || n < count) count = n;
  }
  if (count < 0) return 0;
  return count > INT32_MAX ? INT32_MAX : int32_t(count);
}

// Goes by the item alone, which is how RecipePushReagentInfo numbers the slots.
uint32_t RecipeNumReagents(const SpellRec* spell) {
  uint32_t n = 0;
  if (!spell) return 0;
  for (uint32_t i = 0; i < kReagentSlots; ++i)
    if (spell->m_col38[i]) ++n;
  return n;
}

void RecipeItemIconPath(const ItemStats_C* record, char* out, uint32_t size) {
  const char* folder = ClientDBGetStringLookup(kStringLookupIcons);
  if (!folder) folder = "";
  const char* icon = ItemGetInventoryIcon(record->m_values[0]);
  SStrPrintf(out, size, "%s%s%s", folder, *folder ? "\\" : "", icon ? icon : "");
}

const ItemStats_C* RecipeItemRecord(int32_t item, int32_t spell, DBCACHECALLBACKFUNC callback) {
  if (item <= 0) return nullptr;
  uint64_t guid = RecipeQueryGuid(spell);
  return g_itemCache.GetRecord(item, &guid, callback, 0);
}

int RecipePushReagentInfo(lua_State* L, const SpellRec* spell, int32_t reagentIndex, DBCACHECALLBACKFUNC callback) {
  if (!spell) return FrameScriptApi_PushNils(L, 4);
  int32_t seen = 0;
  for (uint32_t i = 0; i < kReagentSlots; ++i) {
    int32_t item = spell->m_col38[i];
    // Empty slots do not advance seen. With items in slots 0 and 2, reagentIndex 2 reaches slot 2.
    if (!item || ++seen != reagentIndex) continue;
    if (const ItemStats_C* record = RecipeItemRecord(item, int32_t(spell->m_ID), callback)) {
      char icon[260];
      RecipeItemIconPath(record, icon, sizeof(icon));
      FrameScriptApi_PushString(L, record->m_name[0] ? record->m_name[0] : "");
      FrameScriptApi_PushString(L, icon);
    } else {
      // Stands in for name and icon so that both counts keep their places among the four results.
      FrameScriptApi_PushNils(L, 2);
    }
    FrameScriptApi_PushNumber(L, spell->m_col46[i]);
    const CGPlayer_C* player = RecipePlayer();
    const CGBag_C* bag = player ? player->GetBag() : nullptr;
    FrameScriptApi_PushNumber(L, bag ? double(bag->CountItems(item, 0)) : 0.0);
    return 4;
  }
  return FrameScriptApi_PushNils(L, 4);
}

int RecipePushTools(lua_State* L, const SpellRec* spell, DBCACHECALLBACKFUNC callback) {
  const CGPlayer_C* player = spell ? RecipePlayer() : nullptr;
  if (!player) return 0;
  int pushed = 0;
  // The column of the spell-focus object a recipe needs nearby.
  if (const SpellFocusObjectRec* focus = spell->m_col11 ? g_spellFocusObjectDB.GetRecord(spell->m_col11) : nullptr) {
    // The number of results varies with the recipe, so room is secured before each pair.
    FrameScriptApi_CheckStack(L, 2);
    FrameScriptApi_PushString(L, RecipeLocalized(focus->m_col1));
    FrameScriptApi_PushNumber(L, 1);
    pushed += 2;
  }
  const CGBag_C* bag = player->GetBag();
  for (int32_t tool : spell->m_col36) {
    const ItemStats_C* record = tool ? RecipeItemRecord(tool, int32_t(spell->m_ID), callback) : nullptr;
    if (!record) continue;
    FrameScriptApi_CheckStack(L, 2);
    FrameScriptApi_PushString(L, record->m_name[0] ? record->m_name[0] : "");
    FrameScriptApi_PushFlag(L, bag && bag->FindItem(tool, 0));
    pushed += 2;
  }
  return pushed;
}

int64_t RecipePositionArgument(lua_State* L, int n, const char* usage) {
  if (!FrameScriptApi_IsNumber(L, n)) FrameScriptApi_Error(L, "%s", usage);
  // Widened before the subtraction, since the lowest 32-bit value minus 1 would overflow.
  return int64_t(FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, n))) - 1;
}

int32_t RecipeIndexArgument(lua_State* L, int n, const char* usage, uint32_t count) {
  int64_t position = RecipePositionArgument(L, n, usage);
  return position >= 0 && position < int64_t(count) ? int32_t(position) : -1;
}

uint32_t RecipeSelectArgument(lua_State* L, const char* usage) {
  int64_t position = RecipePositionArgument(L, 1, usage);
  return position < 0 ? UINT32_MAX : uint32_t(position);
}

int32_t RecipeReagentArgument(lua_State* L, const char* usage) {
  if (!FrameScriptApi_IsNumber(L, 2)) FrameScriptApi_Error(L, "%s", usage);
  return FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 2));
}

uint32_t RecipeExpandedMask(lua_State* L, bool expand, int64_t position, int32_t group, uint32_t mask,
                            const char* bad) {
  // Index 0 or below addresses all groups. Otherwise collapsing group 2 clears bit 2, turning 0xF
  // into 0xB.
  if (position < 0) return expand ? 0xFFFFFFFFu : 0;
  if (group < 0) FrameScriptApi_Error(L, "%s", bad);
  uint32_t bit = 1u << (uint32_t(group) & 31);
  return expand ? mask | bit : mask & ~bit;
}

int RecipePushExpanded(lua_State* L, int32_t group, uint32_t expandedMask) {
  return FrameScriptApi_PushFlag(L, group >= 0 && ((expandedMask >> (uint32_t(group) & 31)) & 1));
}

const char* RecipeSkillLineName(int32_t skillLine) {
  const SkillLineRec* row = g_skillLineDB.GetRecord(skillLine);
  return row ? RecipeLocalized(row->m_col3) : nullptr;
}
