#include "SpellAuraNames.h"

#include "BTPLArray.h"
#include "DBClient.h"
#include "SErr.h"

static TSGrowableArray<const SpellAuraNamesRec*> s_auraNames;

void SpellAuraNamesInitialize() {
  s_auraNames.SetCount(NUM_SPELL_AURA_EFFECTS);
  for (uint32_t i = 0; i < NUM_SPELL_AURA_EFFECTS; ++i) s_auraNames[i] = nullptr;
  for (int32_t r = g_spellAuraNamesDB.GetNumRecords() - 1; r >= 0; --r) {
    const SpellAuraNamesRec* rec = g_spellAuraNamesDB.GetRecordByIndex(r);
    uint32_t enumID = uint32_t(rec->m_col0);
    if (enumID >= NUM_SPELL_AURA_EFFECTS) continue;
    BRASK_VALIDATE(!s_auraNames[enumID], "!s_auraNames[enumID]");
    s_auraNames[enumID] = rec;
  }
  for (int32_t i = int32_t(NUM_SPELL_AURA_EFFECTS) - 1; i >= 0; --i)
    BRASK_VALIDATE(s_auraNames[uint32_t(i)], "s_auraNames[i]");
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
