/*
 * Answers script questions about the talent tabs open to the active player's race and class and
 * sends requests to learn a talent. TalentInfoEnterWorld builds the tab list when there is none or
 * the character differs; Build records for each tab the run of Talent table rows that belongs to
 * it, and TalentInfoUpdatePoints then counts points from the spells the player knows. Script calls
 * turn 1-based indexes into a record through Tab and Talent, which give null outside their ranges.
 * Known ranks are looked up afresh through Ranks, while pointsSpent holds the last count.
 */
#include "TalentInfo.h"

#include "BTPLArray.h"
#include "Base/CDataStore.h"
#include "CurrentLocale.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "GameUIServices.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"

namespace {

#define TALENT_MAX_RANKS 9
#define TALENT_MAX_PREREQS 3

// A tab's talents are one unbroken run of table rows, so a start and a count describe them: first
// row 40 with 19 talents covers rows 40 to 58.
struct TALENTTABINFO {
  int32_t tabId;
  int32_t pointsSpent;
  int32_t talentCount;
  int32_t firstTalent;  // the position of the tab's first row in the Talent table
};

struct TALENTSTATE {
  TSFixedArray<TALENTTABINFO> tabs;
  // Also set when a build ran without a player; race and class are then 0, so a later entry with a
  // real character differs and builds again.
  bool built = false;
  // The race and class the tabs were built for.
  uint32_t race = 0;
  uint32_t classId = 0;
};

TALENTSTATE s_talents;

uint32_t Locale() { return g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? uint32_t(g_currentLocale) : 0; }

CGPlayer_C* Player() { return ClntObjMgrGetActivePlayerObject(); }

// A mask passes a race or class n when it is 0 or has bit n - 1.
bool MaskMatches(uint32_t mask, uint32_t n) { return !mask || (n >= 1 && n <= 32 && (mask >> (n - 1) & 1)); }

// Both masks have to pass. Class 8 passes a class mask of 0x80 (bit 7) and of 0, but not 0x40.
bool TalentTabMatches(uint32_t race, uint32_t classId, uint32_t raceMask, uint32_t classMask) {
  return MaskMatches(raceMask, race) && MaskMatches(classMask, classId);
}

void RaceClass(const CGPlayer_C* player, uint32_t* race, uint32_t* classId) {
  uint32_t bytes0 = player ? player->m_obj[UNIT_FIELD_BYTES_0] : 0;
  *race = bytes0 & 0xFF;
  *classId = bytes0 >> 8 & 0xFF;
}

const TALENTTABINFO* Tab(int64_t index) {
  return index >= 0 && index < int64_t(s_talents.tabs.Count()) ? &s_talents.tabs[uint32_t(index)] : nullptr;
}

// The index is checked against the tab's own count, since a larger one could reach rows of another
// tab. A null tab is accepted, so a failed Tab lookup can be passed straight in.
const TalentRec* Talent(const TALENTTABINFO* tab, int64_t index) {
  if (!tab || index < 0 || index >= tab->talentCount) return nullptr;
  return g_talentDB.GetRecordByIndex(tab->firstTalent + int32_t(index));
}

// The highest rank index with a spell, and the highest the player knows (-1 for none).
void Ranks(const CGUnit_C* player, const TalentRec* talent, int32_t* current, int32_t* maximum) {
  *current = *maximum = -1;
  // Going down from the top, the first hit is the highest for both results. With spells at indexes
  // 0 to 4 and the player knowing the one at 2, maximum is 4 and current 2.
  for (int32_t r = TALENT_MAX_RANKS - 1; r >= 0; --r) {
    uint32_t spell = uint32_t(talent->m_col4[r]);
    if (!spell) continue;
    if (*maximum < 0) *maximum = r;
    if (*current < 0 && player && player->HasSpell(spell)) *current = r;
  }
}

void Build(CGPlayer_C* player) {
  s_talents.built = true;
  RaceClass(player, &s_talents.race, &s_talents.classId);
  s_talents.tabs.Clear();
  if (!player) return;
  // The matching tabs are counted first so the array is sized once; the second pass uses the same
  // test and fills exactly that many.
  uint32_t count = 0;
  for (int32_t i = 0; i < g_talentTabDB.GetNumRecords(); ++i) {
    const TalentTabRec* tab = g_talentTabDB.GetRecordByIndex(i);
    if (TalentTabMatches(s_talents.race, s_talents.classId, uint32_t(tab->m_col11), uint32_t(tab->m_col12))) ++count;
  }
  s_talents.tabs.SetCount(count);
  uint32_t next = 0;
  for (int32_t i = 0; i < g_talentTabDB.GetNumRecords(); ++i) {
    const TalentTabRec* tab = g_talentTabDB.GetRecordByIndex(i);
    if (TalentTabMatches(s_talents.race, s_talents.classId, uint32_t(tab->m_col11), uint32_t(tab->m_col12)))
      s_talents.tabs[next++] = TALENTTABINFO{tab->m_ID, 0, 0, 0};
  }
  // Neighbouring talents with the same m_col1 form one run. This relies on the table keeping a
  // tab's rows together: a second run of the same tab would replace the first.
  TALENTTABINFO* run = nullptr;
  for (int32_t i = 0; i < g_talentDB.GetNumRecords(); ++i) {
    const TalentRec* talent = g_talentDB.GetRecordByIndex(i);
    const TalentRec* previous = i > 0 ? g_talentDB.GetRecordByIndex(i - 1) : nullptr;
    if (previous && previous->m_col1 == talent->m_col1) {
      if (run) ++run->talentCount;
      continue;
    }
    run = nullptr;
    for (uint32_t t = 0; t < s_talents.tabs.Count() && !run; ++t)
      if (s_talents.tabs[t].tabId == talent->m_col1) run = &s_talents.tabs[t];
    if (run) *run = TALENTTABINFO{run->tabId, 0, 1, i};
  }
  TalentInfoUpdatePoints();
}

const char* SpellIconPath(const SpellRec* spell) {
  const SpellIconRec* icon = spell ? g_spellIconDB.GetRecord(spell->m_col108) : nullptr;
  return icon ? icon->m_col1 : nullptr;
}

int64_t IndexArg(lua_State* L, int arg, const char* usage) {
  if (!FrameScriptApi_IsNumber(L, arg)) FrameScriptApi_Error(L, "%s", usage);
  double index = FrameScriptApi_ToNumber(L, arg);
  // Fractions are cut off and 1-based becomes 0-based; NaN fails the comparison and gives -1,
  // which Tab and Talent turn into null.
  return index > -1e12 && index < 1e12 ? int64_t(index) - 1 : -1;
}

int Script_GetNumTalentTabs(lua_State* L) {
  FrameScriptApi_PushNumber(L, s_talents.tabs.Count());
  return 1;
}

int Script_GetTalentTabInfo(lua_State* L) {
  const TALENTTABINFO* tab = Tab(IndexArg(L, 1, "Usage: GetTalentTabInfo(index)"));
  const TalentTabRec* rec = tab ? g_talentTabDB.GetRecord(tab->tabId) : nullptr;
  if (!rec) {
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNumber(L, 0);
    FrameScriptApi_PushNil(L);
    return 4;
  }
  const SpellIconRec* icon = g_spellIconDB.GetRecord(rec->m_col10);
  FrameScriptApi_PushString(L, rec->m_col1[Locale()]);
  FrameScriptApi_PushStringOrNil(L, icon ? icon->m_col1 : nullptr);
  FrameScriptApi_PushNumber(L, tab->pointsSpent);
  FrameScriptApi_PushString(L, rec->m_col14);
  return 4;
}

int Script_GetNumTalents(lua_State* L) {
  const TALENTTABINFO* tab = Tab(IndexArg(L, 1, "Usage: GetNumTalents(tabIndex)"));
  FrameScriptApi_PushNumber(L, tab ? tab->talentCount : 0);
  return 1;
}

const TalentRec* TalentArgs(lua_State* L, const char* usage) {
  if (!FrameScriptApi_IsNumber(L, 1) || !FrameScriptApi_IsNumber(L, 2)) FrameScriptApi_Error(L, "%s", usage);
  return Talent(Tab(IndexArg(L, 1, usage)), IndexArg(L, 2, usage));
}

int Script_GetTalentInfo(lua_State* L) {
  const TalentRec* talent = TalentArgs(L, "Usage: GetTalentInfo(tabIndex, talentIndex)");
  CGPlayer_C* player = Player();
  int32_t current = -1, maximum = -1;
  if (talent && player) Ranks(player, talent, &current, &maximum);
  const SpellRec* spell = talent && player ? g_spellDB.GetRecord(talent->m_col4[current < 0 ? 0 : current]) : nullptr;
  if (!spell) {
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNumber(L, 1);
    FrameScriptApi_PushNumber(L, 1);
    FrameScriptApi_PushNumber(L, 0);
    FrameScriptApi_PushNumber(L, 0);
    FrameScriptApi_PushNil(L);
    return 7;
  }
  FrameScriptApi_PushString(L, spell->m_col111[Locale()]);
  FrameScriptApi_PushStringOrNil(L, SpellIconPath(spell));
  FrameScriptApi_PushNumber(L, double(int64_t(talent->m_col2) + 1));
  FrameScriptApi_PushNumber(L, double(int64_t(talent->m_col3) + 1));
  // Rank indexes become counts: current 2 and maximum 4 are reported as 3 and 5, and -1 as 0.
  FrameScriptApi_PushNumber(L, current + 1);
  FrameScriptApi_PushNumber(L, maximum + 1);
  FrameScriptApi_PushFlag(L, talent->m_col19 & 1);
  return 7;
}

// Whether the player holds rank index j of the talent or a rank above it.
bool PrerequisiteMet(const CGPlayer_C* player, const TalentRec* talent, int32_t j) {
  // An empty rank ends the search, and a j outside 0 to 8 gives false. For j = 2, holding just the
  // spell at 4 is enough if 2 and 3 are filled.
  for (; j >= 0 && j < TALENT_MAX_RANKS; ++j) {
    uint32_t spell = uint32_t(talent->m_col4[j]);
    if (!spell) return false;
    if (player->HasSpell(spell) || CGPlayer_C::KnowsSpellOrHigherRank(player, spell)) return true;
  }
  return false;
}

int Script_GetTalentPrereqs(lua_State* L) {
  const TalentRec* talent = TalentArgs(L, "Usage: GetTalentPrereqs(tabIndex, talentIndex)");
  CGPlayer_C* player = Player();
  if (!talent || !player) return 0;
  int pushed = 0;
  // Each prerequisite adds three values, so the result count varies from 0 to 9; ids that are 0 or
  // have no record add none. The needed rank in m_col16 shares the index of its talent in m_col13.
  for (int32_t p = 0; p < TALENT_MAX_PREREQS; ++p) {
    const TalentRec* required = talent->m_col13[p] ? g_talentDB.GetRecord(talent->m_col13[p]) : nullptr;
    if (!required) continue;
    FrameScriptApi_CheckStack(L, 3);
    FrameScriptApi_PushNumber(L, double(int64_t(required->m_col2) + 1));
    FrameScriptApi_PushNumber(L, double(int64_t(required->m_col3) + 1));
    FrameScriptApi_PushFlag(L, PrerequisiteMet(player, required, talent->m_col16[p]));
    pushed += 3;
  }
  return pushed;
}

int Script_LearnTalent(lua_State* L) {
  const TalentRec* talent = TalentArgs(L, "Usage: LearnTalent(tabIndex, talentIndex)");
  CGPlayer_C* player = Player();
  if (!talent || !player) return 0;
  int32_t current = -1, maximum = -1;
  Ranks(player, talent, &current, &maximum);
  // Stops at the highest rank, and also for a talent without spells, where both are -1. Otherwise
  // the next rank index is sent: 0 with none known, 3 after index 2.
  if (current >= maximum) return 0;
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_LEARN_TALENT)).Put32(uint32_t(talent->m_ID)).Put32(uint32_t(current + 1));
  msg.Finalize();
  GameUISend(&msg);
  return 0;
}

const struct {
  const char* name;
  FrameScript_Function function;
} kFunctions[] = {
    {"GetNumTalentTabs", Script_GetNumTalentTabs}, {"GetTalentTabInfo", Script_GetTalentTabInfo},
    {"GetNumTalents", Script_GetNumTalents},       {"GetTalentInfo", Script_GetTalentInfo},
    {"GetTalentPrereqs", Script_GetTalentPrereqs}, {"LearnTalent", Script_LearnTalent},
};
static_assert(sizeof(kFunctions) / sizeof(kFunctions[0]) == 6, "the talent window has 6 script functions");

}  // namespace

void TalentInfoShutdown() {
  s_talents.tabs.Clear();
  s_talents.built = false;
  s_talents.race = s_talents.classId = 0;
}

// A later character of another race or class gets its own tabs.
void TalentInfoEnterWorld() {
  CGPlayer_C* player = Player();
  uint32_t race = 0, classId = 0;
  RaceClass(player, &race, &classId);
  // Without a player the existing tabs stay, as they do for a character of the same race and
  // class.
  if (s_talents.built && (!player || (race == s_talents.race && classId == s_talents.classId))) return;
  Build(player);
}

void TalentInfoUpdatePoints() {
  CGPlayer_C* player = Player();
  if (!player) return;
  for (uint32_t t = 0; t < s_talents.tabs.Count(); ++t) {
    TALENTTABINFO& tab = s_talents.tabs[t];
    tab.pointsSpent = 0;
    for (int32_t i = 0; i < tab.talentCount; ++i) {
      const TalentRec* talent = Talent(&tab, i);
      int32_t current = -1, maximum = -1;
      if (talent) Ranks(player, talent, &current, &maximum);
      // The index of the highest known rank plus one is the points in a talent: indexes 2 and 4
      // add 3 and 5, an unlearned talent adds 0.
      tab.pointsSpent += current + 1;
    }
  }
}

// Takes 0-based positions, unlike the script functions; null when either is out of range.
const TalentRec* TalentInfoGetTalent(int64_t tabIndex, int64_t talentIndex) {
  return Talent(Tab(tabIndex), talentIndex);
}

// Reads the stored count by tab id; a tab the character does not have gives 0.
uint32_t TalentInfoGetPointsSpent(int32_t tabId) {
  for (uint32_t t = 0; t < s_talents.tabs.Count(); ++t)
    if (s_talents.tabs[t].tabId == tabId) return uint32_t(s_talents.tabs[t].pointsSpent);
  return 0;
}

void TalentInfoRegisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_RegisterFunction(row.name, row.function);
}

void TalentInfoUnregisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_UnregisterFunction(row.name);
}
