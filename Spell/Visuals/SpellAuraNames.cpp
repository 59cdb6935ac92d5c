/*
 * Indexes the aura-name rows by aura number, so that a lookup is one array access. The index must
 * be built first: before that, after a failed build and after shutdown, a lookup returns the
 * invalid-name string.
 */
#include "SpellAuraNames.h"

#include "BTPLArray.h"
#include "DBClient.h"
#include "SStr.h"

static TSGrowableArray<const SpellAuraNamesRec*> s_auraNames;
static char s_failure[256];

const char* SpellAuraNamesBuild() {
  s_auraNames.SetCount(NUM_SPELL_AURA_EFFECTS);
  for (uint32_t i = 0; i < NUM_SPELL_AURA_EFFECTS; ++i) s_auraNames[i] = nullptr;
  const char* reason = nullptr;
  int32_t number = 0;
  // The walk runs from the last row and stops at the first repeat: rows numbered 5, 7, 7, 5 report
  // 7.
  for (int32_t r = g_spellAuraNamesDB.GetNumRecords() - 1; r >= 0 && !reason; --r) {
    const SpellAuraNamesRec* rec = g_spellAuraNamesDB.GetRecordByIndex(r);
    uint32_t enumID = uint32_t(rec->m_col0);
    // The unsigned cast turns a negative number into a huge one, so this one test keeps both ends
    // within the array.
    if (enumID >= NUM_SPELL_AURA_EFFECTS) continue;
    if (s_auraNames[enumID]) {
      reason = "has more than one row";
      number = int32_t(enumID);
    }
    s_auraNames[enumID] = rec;
  }
  // Counting down reports the highest missing number, so an empty table names 130.
  for (int32_t i = int32_t(NUM_SPELL_AURA_EFFECTS) - 1; i >= 0 && !reason; --i) {
    if (!s_auraNames[uint32_t(i)]) {
      reason = "has no row";
      number = i;
    }
  }
  if (!reason) return nullptr;
  s_auraNames.Clear();
  SStrPrintf(s_failure, sizeof(s_failure), "%s: the aura number %d %s%s", SpellAuraNamesRec::GetFilename(), number,
             reason, g_spellAuraNamesDB.IsLoaded() ? "" : " (the table is empty or could not be read)");
  // The text sits in a static buffer that the next failed build overwrites.
  return s_failure;
}

void SpellAuraNamesInitialize() {
  if (const char* failure = SpellAuraNamesBuild()) ClientDBLoadStop("%s", failure);
}

void SpellAuraNamesShutdown() { s_auraNames.Clear(); }

const char* SpellAuraGetInternalName(uint32_t number) {
  if (number >= s_auraNames.Count() || !s_auraNames[number]) return "INVALID_SPELL_AURA_EFFECT";
  return s_auraNames[number]->m_col2;
}

const char* SpellAuraGetDisplayName(uint32_t number) {
  if (number >= s_auraNames.Count() || !s_auraNames[number]) return "INVALID_SPELL_AURA_EFFECT";
  return s_auraNames[number]->m_col3[0];
}
