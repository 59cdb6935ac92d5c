// The trade-skill list: rebuilt from the player's known recipes of the open skill
// line, grouped by the made item's class and sub-class once every item record is
// held, then filtered and sorted so that the visible rows come first, each group's
// header before its recipes.
#include "TradeSkillFrame.h"

#include <algorithm>

#include "BTPLArray.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "DBServerRecords.h"
#include "FrameScriptEvents.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "PlayerCastUI.h"
#include "RecipeList.h"
#include "SStr.h"
#include "ScriptEventIds.h"
#include "SpellTable.h"
#include "TradeSkillFrameState.h"

// Shared with the script functions, which write the filter masks here directly. The first rowCount
// and groupCount entries of the pools are in use; anything past them is a leftover awaiting reuse.
TRADESKILLSTATE s_tradeSkill;

namespace {

const uint32_t kNoSlotBit = 1u << 23;
// Records the server has none of are remembered up to this many per profession.
const uint32_t kMaxMissingItems = 1024;

TRADESKILLSTATE& S() { return s_tradeSkill; }

// The equipment-slot bits of an inventory type: one bit for rings, trinkets and
// bags, bit 23 for what fits no slot.
uint32_t SlotMaskOf(uint32_t inventoryType) {
  static const uint8_t kBits[29] = {23, 0,  1,  2,  3,  4, 5,  6,  7,  8,  9,  10, 12, 15, 16,
                                    17, 14, 15, 19, 18, 4, 15, 16, 16, 23, 17, 17, 23, 23};
  // A type that fits either hand carries two bits, so its recipe passes a filter on either one.
  if (inventoryType == 13) return 1u << 15 | 1u << 16;
  return inventoryType < 29 ? 1u << kBits[inventoryType] : kNoSlotBit;
}

bool Bit(uint32_t mask, uint32_t position) { return (mask >> (position & 31)) & 1; }

// The position is good until the groups are next sorted or rebuilt, so callers look it up anew
// instead of keeping it.
int32_t FindGroup(int32_t itemClass, int32_t itemSubClass) {
  for (uint32_t k = 0; k < S().groupCount; ++k) {
    const TRADESKILLSUBCLASSINFO* g = S().groups[k];
    if (g->itemClass == itemClass && g->itemSubClass == itemSubClass) return int32_t(k);
  }
  return -1;
}

// The pool grows when its records are all in use; otherwise a leftover one is overwritten. Nothing
// here stops a duplicate pair, so the caller checks FindGroup first.
TRADESKILLSUBCLASSINFO* AppendGroup(int32_t itemClass, int32_t itemSubClass) {
  if (S().groupCount == S().groups.Count()) *S().groups.New() = new TRADESKILLSUBCLASSINFO{};
  TRADESKILLSUBCLASSINFO* g = S().groups[S().groupCount++];
  *g = TRADESKILLSUBCLASSINFO{itemClass, itemSubClass, 0, 1, 0};
  return g;
}

bool IsMissing(int32_t item) {
  for (uint32_t i = 0; i < S().missingItems.Count(); ++i)
    if (S().missingItems[i] == item) return true;
  return false;
}

// The two low bytes of the unit field help pick the spell's ability row. Without a row the answer
// is 0, because RecipeDifficultyBand reads the row unchecked.
int32_t Difficulty(const CGPlayer_C* player, uint32_t spell) {
  uint32_t bytes = player->m_obj[UNIT_FIELD_BYTES_0];
  const SkillLineAbilityRec* ability = SpellTableGetSkillLineAbility(bytes & 0xFF, bytes >> 8 & 0xFF, spell);
  if (!ability) return 0;
  return RecipeDifficultyBand(player->GetSkillValue(uint32_t(ability->m_col1)), ability);
}

int32_t PendingRecordArrived(uint32_t item, const uint64_t*, uintptr_t, int32_t found) {
  // A record the server does not have counts as arrived: the list must not wait
  // for it for ever, and the next rebuild must not ask again.
  if (!found && !IsMissing(int32_t(item)) && S().missingItems.Count() < kMaxMissingItems)
    *S().missingItems.New() = int32_t(item);
  // With three records outstanding the first two arrivals return here; the third brings the count
  // to 0 and rebuilds the whole list.
  if (S().pending && --S().pending) return 1;
  TradeSkillUpdateList(true);
  return 1;
}

// Finds what was asked for by walking the rows, so it has to run while rows and rowCount still
// describe the list that made the requests. A callback left registered would lower the count of a
// later rebuild.
void CancelPendingRecords() {
  if (!S().pending) return;
  for (uint32_t i = 0; i < S().rowCount; ++i) {
    const SpellRec* spell = RecipeSpell(S().rows[i]->spellId);
    if (spell && spell->m_col95[0] > 0) g_itemCache.CancelCallback(spell->m_col95[0], PendingRecordArrived, 0);
  }
  S().pending = 0;
}

// The ItemSubClass row's name of a class and sub-class: the verbose name, else the
// display name; null without a row.
const char* SubClassName(int32_t itemClass, int32_t itemSubClass) {
  const ItemSubClassRec* row = ClientDBGetItemSubClass(uint32_t(itemClass), uint32_t(itemSubClass));
  if (!row) return nullptr;
  const char* verbose = RecipeLocalized(row->m_col19);
  return *verbose ? verbose : RecipeLocalized(row->m_col10);
}

// Groups by class, then by name; a group without an ItemSubClass row after the
// named ones of its class (the order must stay strict for the sort), then by id.
bool GroupBefore(const TRADESKILLSUBCLASSINFO* a, const TRADESKILLSUBCLASSINFO* b) {
  if (a->itemClass != b->itemClass) return a->itemClass < b->itemClass;
  int32_t c = RecipeNameOrder(SubClassName(a->itemClass, a->itemSubClass), SubClassName(b->itemClass, b->itemSubClass));
  if (c) return c < 0;
  return a->itemSubClass < b->itemSubClass;
}

// After the shared order: item level (descending), then the name.
int32_t TradeSkillTie(const TRADESKILLINFO* a, const TRADESKILLINFO* b, const SpellRec* as, const SpellRec* bs) {
  if (a->itemLevel != b->itemLevel) return a->itemLevel > b->itemLevel ? -1 : 1;
  return SStrCmpI(RecipeLocalized(as->m_col111), RecipeLocalized(bs->m_col111));
}

bool RowBefore(const TRADESKILLINFO* a, const TRADESKILLINFO* b) { return RecipeRowBefore(a, b, TradeSkillTie); }

// The steps depend on their order: count each group's passing recipes, mark rows visible, sort the
// groups, note the rows' new group positions, sort the rows. With fromMasks the masks overwrite
// the groups' flags; without it the flags stand and the caller brings the masks into line.
void ApplyFilters(bool fromMasks) {
  TRADESKILLSTATE& s = S();
  s.visibleCount = s.rowCount;
  for (uint32_t k = 0; k < s.groupCount; ++k) {
    TRADESKILLSUBCLASSINFO* g = s.groups[k];
    g->passingCount = 0;
    if (fromMasks) {
      // Bit k belongs to the group at position k, so the masks are read before the sort below can
      // move anything.
      g->shown = Bit(s.subClassFilter, k);
      g->collapsed = !Bit(s.expandedMask, k);
    }
  }
  for (uint32_t i = 0; i < s.rowCount; ++i) {
    const TRADESKILLINFO* r = s.rows[i];
    int32_t k = r->spellId >= 0 ? FindGroup(r->itemClass, r->itemSubClass) : -1;
    if (k >= 0 && (r->slotMask & s.slotFilter)) ++s.groups[uint32_t(k)]->passingCount;
  }
  for (uint32_t i = 0; i < s.rowCount; ++i) {
    TRADESKILLINFO* r = s.rows[i];
    bool recipe = r->spellId >= 0;
    // Headers are exempt from the slot test: their slotMask is 0 and would fail any filter.
    bool hidden = recipe && !(r->slotMask & s.slotFilter);
    if (!hidden && s.groupCount) {
      int32_t k = FindGroup(r->itemClass, r->itemSubClass);
      const TRADESKILLSUBCLASSINFO* g = s.groups[k < 0 ? 0 : uint32_t(k)];
      // Collapsing hides the recipes but leaves the header, so the group can be expanded again
      // through its row. Five passing recipes in a collapsed group take five off visibleCount.
      hidden = !g->shown || !g->passingCount || (recipe && g->collapsed);
    }
    r->visible = !hidden;
    if (hidden) --s.visibleCount;
  }
  std::sort(s.groups.Ptr(), s.groups.Ptr() + s.groupCount, GroupBefore);
  for (uint32_t i = 0; i < s.rowCount; ++i) {
    TRADESKILLINFO* r = s.rows[i];
    // Looked up again because the sort may have changed the positions.
    int32_t k = FindGroup(r->itemClass, r->itemSubClass);
    r->sortGroup = k < 0 ? 0 : k;
    r->sortShown = r->visible && (k < 0 || s.groups[uint32_t(k)]->shown);
  }
  std::sort(s.rows.Ptr(), s.rows.Ptr() + s.rowCount, RowBefore);
}

// A group's settings carried over a rebuild, keyed by class and sub-class since a position may
// mean another group afterwards.
struct KEPTGROUP {
  int32_t itemClass;
  int32_t itemSubClass;
  int32_t shown;
  int32_t collapsed;
};

// One recipe row from its spell; its made item's record is asked for while missing.
void FillRecipe(TRADESKILLINFO* r, const CGPlayer_C* player, const CRecipeTally& tally, uint32_t spell,
                bool rebuildGroups) {
  TRADESKILLSTATE& s = S();
  r->spellId = int32_t(spell);
  r->difficulty = Difficulty(player, spell);
  // Until its made item is known the recipe stands under no header and passes every slot filter.
  r->itemClass = -1;
  r->itemSubClass = -1;
  r->itemLevel = 0;
  r->slotMask = 0xFFFFFFu;
  r->craftableCount = 0;
  const SpellRec* rec = RecipeSpell(int32_t(spell));
  if (!rec) return;
  r->craftableCount = RecipeCraftableCount(tally, rec);
  int32_t item = rec->m_col95[0];
  const ItemStats_C* record = nullptr;
  if (item > 0 && !IsMissing(item)) {
    uint64_t guid = RecipeQueryGuid(int32_t(spell));
    record = g_itemCache.GetRecord(item, &guid, PendingRecordArrived, 0);
    if (!record) ++s.pending;
  }
  // Once one record is outstanding, grouping can wait for the rebuild on the last arrival. The
  // caller's loop still goes on, so the remaining records are requested in the same pass.
  if (s.pending || !record) return;
  if (rebuildGroups && FindGroup(int32_t(record->m_class), int32_t(record->m_subclass)) < 0)
    AppendGroup(int32_t(record->m_class), int32_t(record->m_subclass));
  r->itemClass = int32_t(record->m_class);
  r->itemSubClass = int32_t(record->m_subclass);
  r->itemLevel = int32_t(record->m_values[8]);
  r->slotMask = SlotMaskOf(record->m_values[5]);
  s.presentSlots |= r->slotMask;
}

}  // namespace

void TradeSkillUpdateList(bool rebuildGroups) {
  TRADESKILLSTATE& s = S();
  // Has to come before rowCount is cleared, or the walk over the rows would find nothing to
  // cancel.
  CancelPendingRecords();
  s.rowCount = 0;
  TSGrowableArray<KEPTGROUP> kept;
  if (rebuildGroups) {
    kept.SetCount(s.groupCount);
    for (uint32_t k = 0; k < s.groupCount; ++k) {
      const TRADESKILLSUBCLASSINFO* g = s.groups[k];
      kept[k] = KEPTGROUP{g->itemClass, g->itemSubClass, g->shown, g->collapsed};
    }
    s.groupCount = 0;
    s.subClassFilter = 0xFFFFFFFFu;
    s.expandedMask = 0xFFFFFFFFu;
  }
  const CGPlayer_C* player = s.skillLine ? RecipePlayer() : nullptr;
  const TSGrowableArray<uint32_t>* spells =
      player ? PlayerGetTradeSkillLineSpells(player, uint32_t(s.skillLine)) : nullptr;
  if (!spells) return;
  RecipeEnsureRows(s.rows, spells->Count());
  s.rowCount = spells->Count();
  CRecipeTally tally;
  tally.Count(player);
  for (uint32_t i = 0; i < s.rowCount; ++i) FillRecipe(s.rows[i], player, tally, (*spells)[i], rebuildGroups);
  // The rows hold spells but no headers yet. No event is fired; the callback for the last record
  // runs this function again.
  if (s.pending) return;
  if (rebuildGroups) {
    for (uint32_t i = 0; i < kept.Count(); ++i) {
      int32_t k = FindGroup(kept[i].itemClass, kept[i].itemSubClass);
      if (k < 0) continue;
      s.groups[uint32_t(k)]->shown = kept[i].shown;
      s.groups[uint32_t(k)]->collapsed = kept[i].collapsed;
    }
  }
  // Headers go behind the recipes and the sort in ApplyFilters moves them into place: with 10
  // recipes and 3 groups they fill positions 10 to 12, and rowCount becomes 13.
  RecipeEnsureRows(s.rows, s.rowCount + s.groupCount);
  for (uint32_t k = 0; k < s.groupCount; ++k) {
    TRADESKILLINFO* header = s.rows[s.rowCount + k];
    *header = TRADESKILLINFO{};
    header->spellId = -1;
    header->itemClass = s.groups[k]->itemClass;
    header->itemSubClass = s.groups[k]->itemSubClass;
  }
  s.rowCount += s.groupCount;
  ApplyFilters(false);
  // Runs after ApplyFilters because the bits follow the sorted positions. A collapsed group at
  // position 2 clears bit 2, turning 0xFFFFFFFF into 0xFFFFFFFB. Bits are only cleared here; the
  // reset at the start of a group rebuild set them.
  for (uint32_t k = 0; k < s.groupCount; ++k) {
    if (!s.groups[k]->shown) s.subClassFilter &= ~(1u << (k & 31));
    if (s.groups[k]->collapsed) s.expandedMask &= ~(1u << (k & 31));
  }
  FrameScript_SignalEvent(EVENT_TRADE_SKILL_UPDATE);
}

// lastSkillLine stays as it was, so reopening the same line keeps its slot filter and selection.
void TradeSkillClose() {
  S().skillLine = 0;
  FrameScript_SignalEvent(EVENT_TRADE_SKILL_CLOSE);
}

void TradeSkillSetSkillLine(int32_t skillLine) {
  TRADESKILLSTATE& s = S();
  CancelPendingRecords();
  if (skillLine == s.skillLine) {
    TradeSkillClose();
    return;
  }
  if (skillLine < 0 || !g_skillLineDB.GetRecord(skillLine)) return;
  s.skillLine = skillLine;
  // Mask bits, slots, selection and unanswerable items belong to one profession's list, so another
  // line starts afresh.
  if (skillLine != s.lastSkillLine) {
    s.subClassFilter = s.slotFilter = s.expandedMask = 0xFFFFFFFFu;
    s.presentSlots = 0;
    s.selection = 0;
    s.missingItems.SetCount(0);
  }
  TradeSkillUpdateList(true);
  s.lastSkillLine = skillLine;
  // rowCount is set even while records are outstanding, so the window opens at once and an update
  // follows when the list settles. Without recipes no show event is fired.
  if (s.rowCount) FrameScript_SignalEvent(EVENT_TRADE_SKILL_SHOW);
}

void TradeSkillSelect(uint32_t position) { S().selection = RecipeSelectedSpell(S().rows, S().rowCount, position); }

int32_t TradeSkillGetSkillLine() { return S().skillLine; }

TRADESKILLINFO* const* TradeSkillList(uint32_t* visibleCount, uint32_t* rowCount) {
  return RecipeListView(S().rows, S().visibleCount, S().rowCount, visibleCount, rowCount);
}

// For scripts that have just changed a mask. Filters and sorts the rows from the data they hold,
// without new record requests.
void TradeSkillApplyMasks() {
  ApplyFilters(true);
  FrameScript_SignalEvent(EVENT_TRADE_SKILL_UPDATE);
}

int32_t TradeSkillHeaderGroup(const TRADESKILLINFO* row) {
  return row->spellId < 0 ? FindGroup(row->itemClass, row->itemSubClass) : -1;
}

const char* TradeSkillSubClassName(int32_t itemClass, int32_t itemSubClass) {
  return SubClassName(itemClass, itemSubClass);
}

// Serves the icon, reagent and tool lookups, whose items need not be ones the list waits for. A
// record that was not found causes no rebuild and so no update event.
int32_t TradeSkillItemRecordArrived(uint32_t, const uint64_t*, uintptr_t, int32_t found) {
  if (found) TradeSkillUpdateList(false);
  return 1;
}

void TradeSkillFrameEnterWorld() {
  TRADESKILLSTATE& s = S();
  // Zeroing lastSkillLine makes the next opened line count as new, which resets its filters. The
  // pooled records stay allocated.
  s.skillLine = s.lastSkillLine = s.selection = 0;
  s.rowCount = s.visibleCount = s.groupCount = 0;
  s.missingItems.SetCount(0);
}

void TradeSkillFrameLeaveWorld() { CancelPendingRecords(); }

void TradeSkillFrameShutdown() {
  TRADESKILLSTATE& s = S();
  CancelPendingRecords();
  RecipeFreePools(s.rows, s.groups);
  s.missingItems.Clear();
  s.rowCount = s.visibleCount = s.groupCount = 0;
}
