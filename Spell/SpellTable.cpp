// Skill-line abilities by race and class: the flat client tables turned into
// per-pair maps by spell id and two hash tables of record runs.
#include "SpellTable.h"

#include <unordered_map>

#include "BTPLArray.h"
#include "BTPLHash.h"
#include "DBClient.h"
#include "SErr.h"

// Races and classes are bytes wherever a character names them (CharBaseInfo, the
// unit's bytes), so ids above this cannot be asked for; the bound keeps a table
// with huge ids from sizing the pair table to their product.
#define SPELLTABLE_MAX_RACE_CLASS 255u

// A run of consecutive records of one key: its first record's table position and
// length.
struct RACECLASSINFO : TSHashObject<RACECLASSINFO, HASHKEY_NONE> {
  int32_t first;
  int32_t count;
};
struct SKILLCOSTSINFO : TSHashObject<SKILLCOSTSINFO, HASHKEY_NONE> {
  int32_t first;
  int32_t count;
};

// By spell id, holding only the spells a pair has: a few spells at high ids stay small.
typedef std::unordered_map<uint32_t, const SkillLineAbilityRec*> ABILITYARRAY;

static TSFixedArray<ABILITYARRAY>* s_skillLineTable;
static uint32_t s_numClassSlots;
// Tables that free their entries when the program ends inside the world.
template <class ENTRY>
struct RUNTABLE : TSHashTable<ENTRY, HASHKEY_NONE> {
  ~RUNTABLE() override { this->Clear(); }
};
static RUNTABLE<RACECLASSINFO> s_raceClassInfo;
static RUNTABLE<SKILLCOSTSINFO> s_skillCostsInfo;

// Each run of records with one key becomes one entry.
template <class ENTRY, class REC, class KEYOF>
static void BuildRuns(TSHashTable<ENTRY, HASHKEY_NONE>& table, const KelClientDB<REC>& db, KEYOF keyOf) {
  ENTRY* run = nullptr;
  int32_t runKey = 0;
  for (int32_t i = 0; i < db.GetNumRecords(); ++i) {
    int32_t key = keyOf(*db.GetRecordByIndex(i));
    if (run && key == runKey) {
      ++run->count;
      continue;
    }
    run = table.New(uint32_t(key));
    run->first = i;
    run->count = 1;
    runKey = key;
  }
}

static uint32_t Clamped(int32_t maxId) {
  if (maxId < 0) return 0;
  return uint32_t(maxId) > SPELLTABLE_MAX_RACE_CLASS ? SPELLTABLE_MAX_RACE_CLASS : uint32_t(maxId);
}

void SpellTableInitialize() {
  BuildRuns(s_raceClassInfo, g_skillRaceClassInfoDB, [](const SkillRaceClassInfoRec& r) { return r.m_col1; });
  BuildRuns(s_skillCostsInfo, g_skillCostsDataDB, [](const SkillCostsDataRec& r) { return r.m_col1; });

  BRASK_ASSERT(!s_skillLineTable);
  uint32_t races = Clamped(g_chrRacesDB.GetMaxID()) + 1;
  s_numClassSlots = Clamped(g_chrClassesDB.GetMaxID()) + 1;
  s_skillLineTable = new TSFixedArray<ABILITYARRAY>;
  s_skillLineTable->SetCount(races * s_numClassSlots);

  int32_t maxSpell = g_spellDB.GetMaxID();
  for (int32_t p = 0; p < g_charBaseInfoDB.GetNumRecords(); ++p) {
    const CharBaseInfoRec* pair = g_charBaseInfoDB.GetRecordByIndex(p);
    uint32_t race = pair->m_col0;
    uint32_t classId = pair->m_col1;
    if (race >= races || !g_chrRacesDB.GetRecord(int32_t(race)) || classId >= s_numClassSlots) continue;
    ABILITYARRAY& abilities = (*s_skillLineTable)[race * s_numClassSlots + classId];
    abilities.clear();
    for (int32_t i = 0; i < g_skillLineAbilityDB.GetNumRecords(); ++i) {
      const SkillLineAbilityRec* ability = g_skillLineAbilityDB.GetRecordByIndex(i);
      if (ability->m_col2 < 0 || ability->m_col2 > maxSpell) continue;
      if (!SpellTableGetSkillRaceClassInfo(race, classId, uint32_t(ability->m_col1))) continue;
      if (!SkillRaceClassMatches(race, classId, uint32_t(ability->m_col3), uint32_t(ability->m_col4),
                                 ability->m_col5 != 0, ability->m_col6 != 0))
        continue;
      abilities[uint32_t(ability->m_col2)] = ability;
    }
  }
}

void SpellTableShutdown() {
  delete s_skillLineTable;
  s_skillLineTable = nullptr;
  s_numClassSlots = 0;
  s_raceClassInfo.Clear();
  s_skillCostsInfo.Clear();
}

const SkillLineAbilityRec* SpellTableGetSkillLineAbility(uint32_t race, uint32_t classId, uint32_t spellId) {
  if (!s_skillLineTable || classId >= s_numClassSlots) return nullptr;
  uint64_t slot = uint64_t(race) * s_numClassSlots + classId;
  if (slot >= s_skillLineTable->Count()) return nullptr;
  const ABILITYARRAY& abilities = (*s_skillLineTable)[uint32_t(slot)];
  auto found = abilities.find(spellId);
  return found == abilities.end() ? nullptr : found->second;
}

const SkillRaceClassInfoRec* SpellTableGetSkillRaceClassInfo(uint32_t race, uint32_t classId, uint32_t skillLine) {
  const RACECLASSINFO* run = s_raceClassInfo.Ptr(skillLine);
  if (!run) return nullptr;
  for (int32_t i = 0; i < run->count; ++i) {
    const SkillRaceClassInfoRec* info = g_skillRaceClassInfoDB.GetRecordByIndex(run->first + i);
    if (info && SkillRaceClassMatches(race, classId, uint32_t(info->m_col2), uint32_t(info->m_col3), false, false))
      return info;
  }
  return nullptr;
}

const SkillLineAbilityRec* SpellTableFindSkillLineAbility(uint32_t skillLine, uint32_t spellId) {
  if (!s_skillLineTable) return nullptr;
  for (int32_t i = 0; i < g_skillLineAbilityDB.GetNumRecords(); ++i) {
    const SkillLineAbilityRec* ability = g_skillLineAbilityDB.GetRecordByIndex(i);
    if (uint32_t(ability->m_col1) == skillLine && uint32_t(ability->m_col2) == spellId) return ability;
  }
  return nullptr;
}

int32_t SkillRaceClassInfoGetSkillCost(const SkillRaceClassInfoRec* info, uint32_t rank) {
  const SkillLineRec* line = info ? g_skillLineDB.GetRecord(info->m_col1) : nullptr;
  if (!line || !line->m_col2 || rank < 1) return 0;
  const SKILLCOSTSINFO* run = s_skillCostsInfo.Ptr(uint32_t(line->m_col2));
  // The cost column is table data: one outside the three columns has no cost.
  if (!run || uint32_t(run->count) < rank || uint32_t(info->m_col7) > 2) return 0;
  const SkillCostsDataRec* costs = g_skillCostsDataDB.GetRecordByIndex(run->first + int32_t(rank) - 1);
  return costs ? costs->m_col2[info->m_col7] : 0;
}

int32_t SkillRaceClassInfoGetTierValue(const SkillRaceClassInfoRec* info, uint32_t column) {
  if (!info || !info->m_col6 || column > 15) return 0;
  const SkillTiersRec* tiers = g_skillTiersDB.GetRecord(info->m_col6);
  return tiers ? tiers->m_col1[column] : 0;
}

bool SkillRaceClassMatches(uint32_t race, uint32_t classId, uint32_t raceMask, uint32_t classMask, bool invertRace,
                           bool invertClass) {
  if (invertRace) raceMask = ~raceMask;
  if (invertClass) classMask = ~classMask;
  if (raceMask && !(raceMask >> ((race - 1) & 31) & 1)) return false;
  if (classMask && !(classMask >> ((classId - 1) & 31) & 1)) return false;
  return true;
}
