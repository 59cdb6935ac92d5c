// The list steps the trade-skill and craft windows run alike over their own row and
// group records: the pooled rows, the selection, the list view and the common part
// of the row order. A ROW has spellId (-1 for a header), difficulty, sortGroup and
// sortShown. Main thread only.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "TradeSkillFrameInternal.h"

// Grows the pool to count records; the pool outlives rebuilds, so only new records
// are made.
template <class ROW>
void RecipeEnsureRows(TSGrowableArray<ROW*>& rows, uint32_t count) {
  if (count > rows.Count()) rows.Reserve(count - rows.Count());
  while (rows.Count() < count) *rows.New() = new ROW{};
}

// Frees every pooled row and group record.
template <class ROW, class GROUP>
void RecipeFreePools(TSGrowableArray<ROW*>& rows, TSGrowableArray<GROUP*>& groups) {
  for (uint32_t i = 0; i < rows.Count(); ++i) delete rows[i];
  for (uint32_t i = 0; i < groups.Count(); ++i) delete groups[i];
  rows.Clear();
  groups.Clear();
}

// What a selection of the 0-based row position keeps: the recipe's spell, 0 for a
// header or a position beyond the rows.
template <class ROW>
int32_t RecipeSelectedSpell(const TSGrowableArray<ROW*>& rows, uint32_t rowCount, uint32_t position) {
  return position < rowCount && rows[position]->spellId > 0 ? rows[position]->spellId : 0;
}

// The 1-based index of the selected spell's first row, 0 without a selection or row.
template <class ROW>
uint32_t RecipeSelectionIndex(const TSGrowableArray<ROW*>& rows, uint32_t rowCount, int32_t selection) {
  for (uint32_t i = 0; selection && i < rowCount; ++i)
    if (rows[i]->spellId == selection) return i + 1;
  return 0;
}

// The rows in list order and their counts; null while there are none.
template <class ROW>
ROW* const* RecipeListView(TSGrowableArray<ROW*>& rows, uint32_t visible, uint32_t count, uint32_t* visibleCount,
                           uint32_t* rowCount) {
  if (visibleCount) *visibleCount = visible;
  if (rowCount) *rowCount = count;
  return count ? rows.Ptr() : nullptr;
}

// The order of two named things with nothing named after the named (<0: a first,
// 0: neither named or the same name); the caller breaks a tie by id.
int32_t RecipeNameOrder(const char* a, const char* b);

// The order both lists share: shown rows first; within them by group, the header
// first, then recipes with a Spell row before those without (these by spell id), then
// by difficulty. What stays equal goes to the window's own order, tie(a, b, aSpell,
// bSpell) < 0 for a first, and last to the spell id, so the order stays strict for
// the sort.
template <class ROW, class TIE>
bool RecipeRowBefore(const ROW* a, const ROW* b, TIE tie) {
  if (a->sortShown != b->sortShown) return a->sortShown > b->sortShown;
  if (!a->sortShown) return false;
  if (a->sortGroup != b->sortGroup) return a->sortGroup < b->sortGroup;
  bool aHeader = a->spellId < 0, bHeader = b->spellId < 0;
  if (aHeader != bHeader) return aHeader;
  if (aHeader) return false;
  const SpellRec* as = RecipeSpell(a->spellId);
  const SpellRec* bs = RecipeSpell(b->spellId);
  if (!as != !bs) return as != nullptr;
  if (!as) return a->spellId < b->spellId;
  if (a->difficulty != b->difficulty) return a->difficulty < b->difficulty;
  int32_t c = tie(a, b, as, bs);
  if (c) return c < 0;
  return a->spellId < b->spellId;
}
