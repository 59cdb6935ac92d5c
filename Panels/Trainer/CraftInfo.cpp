// The craft list: rebuilt from the player's spell list of the open craft type,
// grouped by the skill line of each spell's ability (no header when all share one),
// then filtered by the expanded mask and sorted so that the visible rows come first.
#include "CraftInfo.h"

#include <algorithm>

#include "CraftInfoState.h"
#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "PlayerCastUI.h"
#include "RecipeList.h"
#include "SStr.h"
#include "ScriptEventIds.h"

// Holds the whole state of the craft window, which the functions below reach through S().
// CraftUpdateList fills one row per spell, collects the skill lines as groups on the way, appends
// header rows, and lets ApplyFilters mark and sort everything. A change of the expanded mask goes
// through CraftApplyMasks, which filters again without rebuilding. Rows and groups are pooled
// objects: rowCount and groupCount say how many are in use, entries beyond them are stale, and
// CraftInfoShutdown frees the pools.
CRAFTSTATE s_craft;

namespace {

const int32_t kEffectLearnSpell = 36;
const int32_t kTargetPet = 5;
const int32_t kDifficultyUsed = 5;
const int32_t kCraftTypeTrain = 1;

CRAFTSTATE& S() { return s_craft; }

// The index is a position in the current order, so it is valid only until the groups are sorted or
// rebuilt.
int32_t FindGroup(int32_t skillLine) {
  for (uint32_t k = 0; k < S().groupCount; ++k)
    if (S().groups[k]->skillLine == skillLine) return int32_t(k);
  return -1;
}

void AppendGroup(int32_t skillLine) {
  // A new object is allocated only when the pool is used up; otherwise the record left from an
  // earlier rebuild is overwritten.
  if (S().groupCount == S().groups.Count()) *S().groups.New() = new CRAFTSKILLLINEINFO{};
  *S().groups[S().groupCount++] = CRAFTSKILLLINEINFO{skillLine, 0, 0};
}

// Whether the spell teaches a spell its learner (the player, or the pet for a pet
// target) already knows; false without a pet for a pet's lesson.
bool TeachesKnownSpell(const CGPlayer_C* player, const SpellRec* spell) {
  for (uint32_t e = 0; e < 3; ++e) {
    // The first learn effect decides the answer; later ones are not looked at.
    if (spell->m_col56[e] != kEffectLearnSpell) continue;
    const CGUnit_C* learner = player;
    if (spell->m_col74[e] == kTargetPet || spell->m_col77[e] == kTargetPet) {
      // The pet's 64-bit GUID is stored in two 32-bit fields, low word first. Zero means there is
      // no pet.
      uint64_t pet = uint64_t(player->m_obj[UNIT_FIELD_SUMMON]) | uint64_t(player->m_obj[UNIT_FIELD_SUMMON + 1]) << 32;
      CGObject_C* object = pet ? ClntObjMgrFindObject(pet) : nullptr;
      if (!object || !object->IsA(TYPEMASK_UNIT)) return false;
      learner = static_cast<const CGUnit_C*>(object);
    }
    return learner->HasSpell(uint32_t(spell->m_col101[e]));
  }
  return false;
}

void FillRow(CRAFTINFO* r, const CGPlayer_C* player, const CRecipeTally& tally, int32_t spell) {
  const SkillLineAbilityRec* ability = spell > 0 ? player->GetSkillLineAbility(uint32_t(spell)) : nullptr;
  r->spellId = spell;
  r->skillLine = ability ? ability->m_col1 : 0;
  r->difficulty = 0;
  // The band is shifted by one because 0 stands for no difficulty: band 0 becomes 1 (optimal),
  // band 3 becomes 4 (trivial).
  if (ability && ability->m_col10 != 0)
    r->difficulty = 1 + RecipeDifficultyBand(player->GetSkillValue(uint32_t(r->skillLine)), ability);
  int32_t count = 0;
  if (const SpellRec* rec = RecipeSpell(spell)) {
    count = RecipeCraftableCount(tally, rec);
    // "Used" replaces only a missing difficulty, so a row rated by skill keeps its rating even
    // when the taught spell is known.
    if (r->difficulty == 0 && TeachesKnownSpell(player, rec)) r->difficulty = kDifficultyUsed;
  }
  r->craftableCount = count;
  if (FindGroup(r->skillLine) < 0) AppendGroup(r->skillLine);
}

// By name; a skill line without a row after the named ones, then by id (the order
// must stay strict for the sort).
bool GroupBefore(const CRAFTSKILLLINEINFO* a, const CRAFTSKILLLINEINFO* b) {
  if (a->skillLine == b->skillLine) return false;
  int32_t c = RecipeNameOrder(RecipeSkillLineName(a->skillLine), RecipeSkillLineName(b->skillLine));
  if (c) return c < 0;
  return a->skillLine < b->skillLine;
}

// After the shared order: the rank text for craft type 1, then the name.
int32_t CraftTie(const CRAFTINFO*, const CRAFTINFO*, const SpellRec* as, const SpellRec* bs) {
  int32_t c = 0;
  if (S().craftType == kCraftTypeTrain) c = SStrCmpI(RecipeLocalized(as->m_col120), RecipeLocalized(bs->m_col120));
  if (!c) c = SStrCmpI(RecipeLocalized(as->m_col111), RecipeLocalized(bs->m_col111));
  return c;
}

bool RowBefore(const CRAFTINFO* a, const CRAFTINFO* b) { return RecipeRowBefore(a, b, CraftTie); }

void ApplyFilters() {
  CRAFTSTATE& s = S();
  s.visibleCount = s.rowCount;
  for (uint32_t k = 0; k < s.groupCount; ++k) {
    // Bit k of the mask belongs to the group at position k, and a cleared bit collapses it. The &
    // 31 keeps the shift within the 32 bits, so positions 32 apart share a bit.
    s.groups[k]->collapsed = !((s.expandedMask >> (k & 31)) & 1);
    s.groups[k]->rowCount = 0;
  }
  for (uint32_t i = 0; i < s.rowCount; ++i) {
    // Headers are not counted, so a group's rowCount is its number of spells.
    if (s.rows[i]->spellId < 0) continue;
    int32_t k = FindGroup(s.rows[i]->skillLine);
    if (k >= 0) ++s.groups[uint32_t(k)]->rowCount;
  }
  for (uint32_t i = 0; i < s.rowCount; ++i) {
    CRAFTINFO* r = s.rows[i];
    int32_t k = FindGroup(r->skillLine);
    const CRAFTSKILLLINEINFO* g = s.groupCount ? s.groups[k < 0 ? 0 : uint32_t(k)] : nullptr;
    // A header hides only when its group has no spells, a spell row also when its group is
    // collapsed; without groups everything shows. Groups of 3 and 4 spells make 9 rows with
    // headers, and collapsing the first leaves 6 visible.
    r->sortShown = !(g && (!g->rowCount || (r->spellId >= 0 && g->collapsed)));
    if (!r->sortShown) --s.visibleCount;
  }
  std::sort(s.groups.Ptr(), s.groups.Ptr() + s.groupCount, GroupBefore);
  // Sorting has moved the groups, so each row's position must be looked up again before the rows
  // are sorted by it.
  for (uint32_t i = 0; i < s.rowCount; ++i) {
    CRAFTINFO* r = s.rows[i];
    int32_t k = FindGroup(r->skillLine);
    r->sortGroup = k < 0 ? 0 : k;
  }
  std::sort(s.rows.Ptr(), s.rows.Ptr() + s.rowCount, RowBefore);
}

}  // namespace

void CraftUpdateList() {
  CRAFTSTATE& s = S();
  s.rowCount = 0;
  s.groupCount = 0;
  const CGPlayer_C* player = s.craftType ? RecipePlayer() : nullptr;
  const TSGrowableArray<int32_t>* spells = player ? PlayerGetCraftSpells(player, uint32_t(s.craftType)) : nullptr;
  if (!spells) return;
  RecipeEnsureRows(s.rows, spells->Count());
  s.rowCount = spells->Count();
  CRecipeTally tally;
  // The player's items are tallied once and the result serves every row's craftable count.
  tally.Count(player);
  for (uint32_t i = 0; i < s.rowCount; ++i) FillRow(s.rows[i], player, tally, (*spells)[i]);
  // The number of headers is known only after all rows are filled, hence the second call: 7 spells
  // in 2 groups need 9 rows.
  RecipeEnsureRows(s.rows, s.rowCount + s.groupCount);
  for (uint32_t k = 0; k < s.groupCount; ++k) {
    CRAFTINFO* header = s.rows[s.rowCount + k];
    *header = CRAFTINFO{};
    header->spellId = -1;
    header->skillLine = s.groups[k]->skillLine;
  }
  // One skill line needs no header: it stays outside the rows.
  if (s.groupCount == 1) s.groupCount = 0;
  s.rowCount += s.groupCount;
  ApplyFilters();
  // Fired last, so that handlers see the sorted list.
  FrameScript_SignalEvent(EVENT_CRAFT_UPDATE);
}

void CraftClose() {
  S().craftType = 0;
  FrameScript_SignalEvent(EVENT_CRAFT_CLOSE);
}

void CraftSetType(int32_t craftType) {
  CRAFTSTATE& s = S();
  if (craftType == s.craftType) {
    CraftClose();
    return;
  }
  s.craftType = craftType;
  s.selection = 0;
  // All bits set: each group starts expanded.
  s.expandedMask = 0xFFFFFFFFu;
  // The list is built before the show event, so a handler that opens the window finds its rows in
  // place.
  CraftUpdateList();
  FrameScript_SignalEvent(EVENT_CRAFT_SHOW);
}

// The selection is kept as a spell and not as a position, so sorting or collapsing does not move
// it to another recipe.
void CraftSelect(uint32_t position) { S().selection = RecipeSelectedSpell(S().rows, S().rowCount, position); }

int32_t CraftGetType() { return S().craftType; }

CRAFTINFO* const* CraftList(uint32_t* visibleCount, uint32_t* rowCount) {
  return RecipeListView(S().rows, S().visibleCount, S().rowCount, visibleCount, rowCount);
}

// Enough after a mask change, because the rows' contents do not depend on the mask.
void CraftApplyMasks() {
  ApplyFilters();
  FrameScript_SignalEvent(EVENT_CRAFT_UPDATE);
}

int32_t CraftHeaderGroup(const CRAFTINFO* row) { return row->spellId < 0 ? FindGroup(row->skillLine) : -1; }

int32_t CraftItemRecordArrived(uint32_t, const uint64_t*, uintptr_t, int32_t found) {
  if (found) CraftUpdateList();
  return 1;
}

void CraftInfoEnterWorld() {
  CRAFTSTATE& s = S();
  // Only the state is reset here; the pooled objects stay allocated for the next list.
  s.craftType = s.selection = 0;
  s.rowCount = s.groupCount = s.visibleCount = 0;
}

void CraftInfoShutdown() {
  CRAFTSTATE& s = S();
  RecipeFreePools(s.rows, s.groups);
  s.rowCount = s.groupCount = s.visibleCount = 0;
}
