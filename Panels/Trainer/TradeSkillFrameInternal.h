// What the trade-skill and craft windows share of a recipe: its Spell row, its
// difficulty for a skill, how often the bags allow it, its reagents and tools, the
// icon of an item, and the script functions' argument checks. Main thread only.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "DBCache.h"

class CGPlayer_C;
struct ItemStats_C;
struct SkillLineAbilityRec;
struct SpellRec;
struct lua_State;

// The GUID a record query made for a spell passes: 0xB0000000 above the spell id
// (0xFFFFFFFF above a negative one).
uint64_t RecipeQueryGuid(int32_t spell);
CGPlayer_C* RecipePlayer();
// The Spell row of a recipe row's spell id (null for headers and missing rows).
const SpellRec* RecipeSpell(int32_t spell);
// The client locale's text of a localised column, "" for none.
const char* RecipeLocalized(const char* const* column);

// The difficulty band of a skill against an ability's trivial ranks: 0 below the
// lower rank, 1 below their middle, 2 below the upper rank, else 3.
int32_t RecipeDifficultyBand(int32_t skill, const SkillLineAbilityRec* ability);
// The player's inventory (worn, bags and their contents, as CGBag_C::CountItems with
// flags 0 walks it) counted once per rebuild: the stack total of each entry.
class CRecipeTally {
public:
  // Empty without a player.
  void Count(const CGPlayer_C* player);
  // The total of an entry; -1 gives every item's.
  uint32_t Of(int32_t entry) const;

  struct ENTRY {
    int32_t entry;
    uint32_t total;
  };

private:
  TSGrowableArray<ENTRY> m_entries;  // sorted by entry
  uint32_t m_all = 0;
};

// How often the tallied inventory allows the recipe; 0 for none or a recipe without
// reagents.
int32_t RecipeCraftableCount(const CRecipeTally& tally, const SpellRec* spell);
// 0 for no spell.
uint32_t RecipeNumReagents(const SpellRec* spell);
// The icon path of an item record into out (260 characters are enough).
void RecipeItemIconPath(const ItemStats_C* record, char* out, uint32_t size);
// An item record asked for on behalf of a spell, the callback told when it arrives.
const ItemStats_C* RecipeItemRecord(int32_t item, int32_t spell, DBCACHECALLBACKFUNC callback);

// GetTradeSkillReagentInfo's and GetCraftReagentInfo's four results for the
// reagentIndex-th (1-based) non-zero reagent slot; nil four times when there is none
// or no spell.
int RecipePushReagentInfo(lua_State* L, const SpellRec* spell, int32_t reagentIndex, DBCACHECALLBACKFUNC callback);
// The tools' pairs (name, 1 or nil): the spell-focus object first, then each tool
// whose record is held; returns twice the pair count (nothing for no spell).
int RecipePushTools(lua_State* L, const SpellRec* spell, DBCACHECALLBACKFUNC callback);

// The 0-based position an index argument (argument n) names, raising usage when
// it is not a number; below 0 for an index below 1.
int64_t RecipePositionArgument(lua_State* L, int n, const char* usage);
// The same, with a position at or beyond count coming back as -1.
int32_t RecipeIndexArgument(lua_State* L, int n, const char* usage, uint32_t count);
// The row an index argument (argument 1) names below rowCount, else null.
template <class ROW>
ROW* RecipeRowArgument(lua_State* L, const char* usage, const TSGrowableArray<ROW*>& rows, uint32_t rowCount) {
  int32_t position = RecipeIndexArgument(L, 1, usage, rowCount);
  return position < 0 ? nullptr : rows[uint32_t(position)];
}
// The select functions' argument: its 0-based position, UINT32_MAX (no row) below 1.
uint32_t RecipeSelectArgument(lua_State* L, const char* usage);
// The reagent functions' reagentIndex (argument 2), raising usage when it is not a
// number.
int32_t RecipeReagentArgument(lua_State* L, const char* usage);
// The collapse and expand functions' new expanded mask (bit k: group k): all groups'
// bits for index 0, else the bit of the group whose header row is at index - 1,
// raising bad when there is none there.
uint32_t RecipeExpandedMask(lua_State* L, bool expand, int64_t position, int32_t group, uint32_t mask, const char* bad);
template <class ROW>
uint32_t RecipeExpandedArgument(lua_State* L, bool expand, const char* usage, const char* bad,
                                const TSGrowableArray<ROW*>& rows, uint32_t rowCount, uint32_t mask,
                                int32_t (*headerGroup)(const ROW*)) {
  int64_t position = RecipePositionArgument(L, 1, usage);
  const ROW* row = position >= 0 && position < int64_t(rowCount) ? rows[uint32_t(position)] : nullptr;
  return RecipeExpandedMask(L, expand, position, row ? headerGroup(row) : -1, mask, bad);
}
// A header's expanded flag: 1 when its group's bit is set, else nil.
int RecipePushExpanded(lua_State* L, int32_t group, uint32_t expandedMask);
// The SkillLine row's name of a skill line, null without a row.
const char* RecipeSkillLineName(int32_t skillLine);
