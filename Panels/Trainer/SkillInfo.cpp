/*
 * Turns the active player's skill slots into one flat array of header and skill rows and keeps it
 * filtered and sorted. SkillInfoUpdateList fills rows and categories in g_skillInfo, then hands
 * over to SkillInfoApplyFilters, which derives visibility from the expanded mask, sorts and
 * signals the change; collapsing and expanding flip a mask bit and go through that same step.
 * Skill-ups are held locally as pendingPoints per row with their summed cost in pointsSpent, so
 * the two have to change together. Sorting moves rows, so a row position holds good only until the
 * next filter pass.
 */
#include "SkillInfo.h"

#include <algorithm>

#include "CurrentLocale.h"
#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "PlayerWords.h"
#include "SStr.h"
#include "ScriptEventIds.h"
#include "SkillInfoInternal.h"
#include "SpellTable.h"

SKILLINFOSTATE g_skillInfo;

namespace {

// The player's free skill points.
const uint32_t kPlayerCharacterPoints2 = 601;

const SkillLineCategoryRec* CategoryRec(int32_t category) { return g_skillLineCategoryDB.GetRecord(category); }

// The position of a category in the category array; categoryCount when absent.
uint32_t CategoryPosition(int32_t category) {
  // A result equal to categoryCount means not found; SkillInfoUpdateList uses that to spot a
  // category's first skill.
  uint32_t k = 0;
  while (k < g_skillInfo.categoryCount && g_skillInfo.categories[k].category != category) ++k;
  return k;
}

// Only the first 32 categories can be told apart: the others are always expanded.
bool Expanded(uint32_t position) { return position >= 32 || (g_skillInfo.expandedMask >> position & 1); }

// The never-listed flag beats the others. Otherwise a skill at value 0 needs the always flag, or
// the level flag with the level reached: with m_col5 at 20 it is absent at level 19 and present at
// 20.
bool Listed(const SkillRaceClassInfoRec* entry, const SKILLSLOT& slot, uint32_t level) {
  uint32_t flags = uint32_t(entry->m_col4);
  if (flags & SKILLINFO_NEVER_LISTED) return false;
  return (flags & SKILLINFO_ALWAYS_LISTED) || slot.current != 0 ||
         ((flags & SKILLINFO_LISTED_FROM_LEVEL) && int64_t(level) >= entry->m_col5);
}

const char* LineName(int32_t skillLine) {
  const SkillLineRec* line = g_skillLineDB.GetRecord(skillLine);
  const char* name = line ? line->m_col3[SkillInfoLocale()] : nullptr;
  return name ? name : "";
}

// A strict weak order over the rows: visible first, by category position, the header
// first, skills with a value first, then by name.
bool LineBefore(const SKILLLINEINFO& a, const SKILLLINEINFO& b) {
  if (a.visible != b.visible) return a.visible > b.visible;
  if (!a.visible) return false;
  uint32_t pa = CategoryPosition(a.category), pb = CategoryPosition(b.category);
  if (pa != pb) return pa < pb;
  if ((a.skillLine == 0) != (b.skillLine == 0)) return a.skillLine == 0;
  if (a.zeroValue != b.zeroValue) return a.zeroValue < b.zeroValue;
  return SStrCmpI(LineName(a.skillLine), LineName(b.skillLine)) < 0;
}

int32_t DisplayOrder(const SKILLTYPEINFO& type) {
  const SkillLineCategoryRec* rec = CategoryRec(type.category);
  return rec ? rec->m_col10 : 0;
}

void Fire() { FrameScript_SignalEvent(EVENT_SKILL_LINES_CHANGED); }

}  // namespace

uint32_t SkillInfoLocale() {
  return g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? uint32_t(g_currentLocale) : 0;
}

CGPlayer_C* SkillInfoPlayer() { return ClntObjMgrGetActivePlayerObject(); }

SKILLSLOT SkillInfoSlot(const CGPlayer_C* player, uint32_t skillLine) {
  SKILLSLOT slot = {};
  int32_t index = player && skillLine ? player->FindSkillIndex(skillLine) : -1;
  if (index < 0) return slot;
  // A slot takes three words, each packing two 16-bit halves. A second word of 0x012C0096 gives
  // current 150 and maximum 300; the temporary bonus is sign-extended, so 0xFFFB reads as -5.
  const uint32_t* words = player->m_playerData + PLAYER_SKILL_INFO_1_1 + 3 * uint32_t(index);
  slot.skillLine = words[0] & 0xFFFF;
  slot.step = words[0] >> 16;
  slot.current = words[1] & 0xFFFF;
  slot.maximum = words[1] >> 16;
  slot.tempBonus = int16_t(words[2] & 0xFFFF);
  slot.permBonus = words[2] >> 16;
  return slot;
}

const SkillRaceClassInfoRec* SkillInfoRaceClassEntry(const CGPlayer_C* player, uint32_t skillLine) {
  if (!player) return nullptr;
  // The low byte is the race and the next one the class: 0x0801 means race 1, class 8.
  uint32_t bytes0 = player->m_obj[UNIT_FIELD_BYTES_0];
  return SpellTableGetSkillRaceClassInfo(bytes0 & 0xFF, bytes0 >> 8 & 0xFF, skillLine);
}

int32_t SkillInfoFreePoints(const CGPlayer_C* player) {
  return player && player->m_playerData ? int32_t(player->m_playerData[kPlayerCharacterPoints2]) : 0;
}

SKILLLINEINFO* SkillInfoRow(int64_t row) {
  return row >= 0 && row < int64_t(g_skillInfo.rowCount) ? &g_skillInfo.rows[row] : nullptr;
}

// The step already reached indexes the next tier's value. With just the from-level flag the first
// tier alone (step 0) is offered; later tiers need the every-tier flag.
int32_t SkillInfoTierCost(const SkillRaceClassInfoRec* entry, uint32_t step) {
  uint32_t flags = uint32_t(entry->m_col4);
  bool buyable = (flags & SKILLINFO_EVERY_TIER_BUYABLE) || (step == 0 && (flags & SKILLINFO_LISTED_FROM_LEVEL));
  return buyable ? SkillRaceClassInfoGetTierValue(entry, step) : 0;
}

void SkillInfoInitialize() {
  g_skillInfo = SKILLINFOSTATE{};
  for (SKILLLINEINFO& row : g_skillInfo.rows) row.visible = 1;
  g_skillInfo.expandedMask = ~0u;
}

void SkillInfoShutdown() { g_skillInfo = SKILLINFOSTATE{}; }

void SkillInfoEnterWorld() { SkillInfoUpdateList(); }

void SkillInfoUpdateList() {
  CGPlayer_C* player = SkillInfoPlayer();
  if (!player || !player->m_playerData) return;
  SKILLINFOSTATE& s = g_skillInfo;
  s.expandedMask = ~0u;
  // The rows are overwritten in place, which also drops their pending points, so pointsSpent
  // restarts at 0 with them. The selection stays, since it names a skill line, not a row.
  s.rowCount = s.categoryCount = s.visibleCount = 0;
  s.pointsSpent = 0;
  uint32_t level = player->m_obj[UNIT_FIELD_LEVEL];
  for (uint32_t i = 0; i < SKILLINFO_MAX_SKILLS; ++i) {
    uint32_t skillLine = player->m_playerData[PLAYER_SKILL_INFO_1_1 + 3 * i] & 0xFFFF;
    if (!skillLine) continue;
    const SkillLineRec* line = g_skillLineDB.GetRecord(int32_t(skillLine));
    const SkillRaceClassInfoRec* entry = SkillInfoRaceClassEntry(player, skillLine);
    if (!line || !CategoryRec(line->m_col1) || !entry) continue;
    SKILLSLOT slot = SkillInfoSlot(player, skillLine);
    if (!Listed(entry, slot, level)) continue;
    s.rows[s.rowCount++] = SKILLLINEINFO{int32_t(skillLine), line->m_col1, 1, slot.current == 0, 0};
    // The first skill of a category brings its header. It is appended behind that skill; the sort
    // in SkillInfoApplyFilters moves it ahead.
    if (CategoryPosition(line->m_col1) == s.categoryCount) {
      s.categories[s.categoryCount++] = SKILLTYPEINFO{line->m_col1, 0};
      s.rows[s.rowCount++] = SKILLLINEINFO{0, line->m_col1, 1, 0, 0};
    }
  }
  s.visibleCount = s.rowCount;
  SkillInfoApplyFilters();
}

void SkillInfoApplyFilters() {
  SKILLINFOSTATE& s = g_skillInfo;
  s.visibleCount = s.rowCount;
  for (uint32_t k = 0; k < s.categoryCount; ++k) s.categories[k].collapsed = !Expanded(k);
  for (uint32_t i = 0; i < s.rowCount; ++i) {
    SKILLLINEINFO& row = s.rows[i];
    uint32_t k = CategoryPosition(row.category);
    // Headers stay visible when collapsed, or there would be no row left to expand the category
    // from.
    row.visible = row.skillLine == 0 || k >= s.categoryCount || !s.categories[k].collapsed;
    if (!row.visible) --s.visibleCount;
  }
  // The collapsed flags follow their categories through the sort.
  std::sort(s.categories, s.categories + s.categoryCount,
            [](const SKILLTYPEINFO& a, const SKILLTYPEINFO& b) { return DisplayOrder(a) < DisplayOrder(b); });
  // Rows are sorted after the categories because LineBefore compares category positions. Visible
  // rows end up in front, so the first visibleCount entries are the shown list.
  std::sort(s.rows, s.rows + s.rowCount, LineBefore);
  Fire();
}

// A skill row works as well as a header, since the row's category is what counts. Position 2
// clears bit 2; from 32 on there is no bit, and the shift would be undefined.
void SkillInfoCollapseHeader(int32_t row) {
  const SKILLLINEINFO* info = SkillInfoRow(row);
  uint32_t k = info ? CategoryPosition(info->category) : 32;
  if (!info) return;
  if (k < 32) g_skillInfo.expandedMask &= ~(1u << k);
  SkillInfoApplyFilters();
}

void SkillInfoExpandHeader(int32_t row) {
  const SKILLLINEINFO* info = SkillInfoRow(row);
  uint32_t k = info ? CategoryPosition(info->category) : 32;
  if (!info) return;
  if (k < 32) g_skillInfo.expandedMask |= 1u << k;
  SkillInfoApplyFilters();
}

void SkillInfoAddSkillUp(int32_t row) {
  SKILLLINEINFO* info = SkillInfoRow(row);
  CGPlayer_C* player = SkillInfoPlayer();
  if (!info || !player || !info->skillLine || !g_skillLineDB.GetRecord(info->skillLine)) return;
  const SkillRaceClassInfoRec* entry = SkillInfoRaceClassEntry(player, uint32_t(info->skillLine));
  if (!entry) return;
  SKILLSLOT slot = SkillInfoSlot(player, uint32_t(info->skillLine));
  // The permanent bonus sits on both sides of the limit, and points already pending count as
  // ranks. With current 10, bonus 5, maximum 20 and 2 pending, 17 is below 25 and the next point
  // is priced as rank 18.
  int64_t rank = int64_t(slot.current) + slot.permBonus;
  int64_t maxRank = int64_t(slot.maximum) + slot.permBonus;
  if (rank + info->pendingPoints >= maxRank) return;
  int32_t cost = SkillRaceClassInfoGetSkillCost(entry, uint32_t(rank + info->pendingPoints + 1));
  if (int64_t(g_skillInfo.pointsSpent) + cost > SkillInfoFreePoints(player)) return;
  ++info->pendingPoints;
  g_skillInfo.pointsSpent += cost;
  Fire();
}

void SkillInfoRemoveSkillUp(int32_t row) {
  SKILLLINEINFO* info = SkillInfoRow(row);
  CGPlayer_C* player = SkillInfoPlayer();
  if (!info || !player || info->pendingPoints <= 0 || !g_skillLineDB.GetRecord(info->skillLine)) return;
  const SkillRaceClassInfoRec* entry = SkillInfoRaceClassEntry(player, uint32_t(info->skillLine));
  if (!entry) return;
  SKILLSLOT slot = SkillInfoSlot(player, uint32_t(info->skillLine));
  int64_t rank = int64_t(slot.current) + slot.permBonus;
  // Prices the last pending rank, without the + 1 used when adding, so the refund equals the
  // charge: rank 15 with 3 pending gives back the cost of rank 18.
  int32_t cost = SkillRaceClassInfoGetSkillCost(entry, uint32_t(rank + info->pendingPoints));
  --info->pendingPoints;
  g_skillInfo.pointsSpent -= cost;
  Fire();
}

void SkillInfoClearSkillUps() {
  for (uint32_t i = 0; i < g_skillInfo.rowCount; ++i) g_skillInfo.rows[i].pendingPoints = 0;
  g_skillInfo.pointsSpent = 0;
}
