/*
 * Gives the sentence builders their shared tools for reading spell records, fetching interface
 * texts and filling them in. Missing texts come back as empty strings, so callers can test the
 * first character and need no null check. The three record name functions are the exception: null
 * there means the record is still awaited. They share one request path, which ties each request to
 * the spell now in the tooltip and counts it as pending.
 */
#include "TooltipSpellText.h"

#include <cstdarg>
#include <cstring>

#include "CurrentLocale.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "GameUIFormat.h"
#include "SStr.h"
#include "Tooltip.h"
#include "TooltipInternal.h"

namespace tooltipspell {

const char* Localized(const char* const columns[8]) {
  // A locale outside the table falls back to column 0 instead of reading past the eight columns.
  const int32_t locale = g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? g_currentLocale : 0;
  const char* text = columns[locale];
  return text ? text : "";
}

const char* SpellName(const SpellRec* spell) { return Localized(spell->m_col111); }
const char* SpellRank(const SpellRec* spell) { return Localized(spell->m_col120); }
const char* SpellDescription(const SpellRec* spell) { return Localized(spell->m_col129); }
const char* SpellAuraText(const SpellRec* spell) { return Localized(spell->m_col138); }

// Copies the bits, since a conversion would turn the word's integer value into a float.
float WordFloat(int32_t word) {
  float value;
  std::memcpy(&value, &word, sizeof(value));
  return value;
}

// These four readers answer 0 for an effect index above 2, keeping the three-entry columns in
// bounds.
int32_t EffectKind(const SpellRec* spell, uint32_t effect) { return effect < 3 ? spell->m_col56[effect] : 0; }
int32_t EffectAura(const SpellRec* spell, uint32_t effect) { return effect < 3 ? spell->m_col83[effect] : 0; }
int32_t EffectMisc(const SpellRec* spell, uint32_t effect) { return effect < 3 ? spell->m_effectMiscValue[effect] : 0; }
int32_t EffectTrigger(const SpellRec* spell, uint32_t effect) { return effect < 3 ? spell->m_col101[effect] : 0; }

const char* GlobalText(const char* key) {
  const char* text = FrameScript_GetText(key, -1, 0);
  return text ? text : "";
}

const char* GlobalTextOf(const char* pattern, int32_t value) {
  char key[PART_CHARS];
  SStrPrintf(key, sizeof(key), pattern, value);
  return GlobalText(key);
}

void Format(char* out, uint32_t size, const char* text, const char* kinds, ...) {
  va_list args;
  va_start(args, kinds);
  GameUIVFormat(out, size, text ? text : "", kinds, args);
  va_end(args);
}

void ValueText(char* out, uint32_t size, int32_t minimum, int32_t maximum) {
  if (minimum == maximum)
    SStrPrintf(out, size, "%d", minimum);
  else
    SStrPrintf(out, size, "%d-%d", minimum, maximum);
}

namespace {

// The spell id travels both as a pseudo GUID and as the callback's argument. The pending count
// goes up only when the record is not there yet.
template <class CACHE>
auto Request(CACHE& cache, int32_t id) -> decltype(cache.GetRecord(id, nullptr, nullptr, 0)) {
  const uint64_t requester = TooltipSpellPseudoGUID(s_tooltipSpellId);
  auto* record = cache.GetRecord(id, &requester, TooltipSpellItemArrived, uintptr_t(uint32_t(s_tooltipSpellId)));
  if (!record) ++s_pendingSpellItems;
  return record;
}

}  // namespace

const char* ItemName(int32_t itemId) {
  // An empty name is returned as "", not null, so an arrived record without a name is not waited
  // for again.
  const ItemStats_C* item = Request(g_itemCache, itemId);
  return item ? (item->m_name[0] ? item->m_name[0] : "") : nullptr;
}

const char* CreatureName(int32_t creatureId) {
  const CreatureStats_C* creature = Request(g_creatureCache, creatureId);
  return creature ? (creature->m_name[0] ? creature->m_name[0] : "") : nullptr;
}

const char* GameObjectName(int32_t objectId) {
  const GameObjectStats_C* object = Request(g_gameObjectCache, objectId);
  return object ? (object->m_name[0] ? object->m_name[0] : "") : nullptr;
}

}  // namespace tooltipspell
