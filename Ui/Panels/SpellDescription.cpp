/*
 * Picks a spell's text for the current locale and copies it as it stands, telling the caller
 * whether a $ is left in it.
 */
#include "SpellDescription.h"

#include "CurrentLocale.h"
#include "DBClient.h"
#include "SStr.h"

namespace {

const char* Localized(const char* const columns[8]) {
  // A locale outside the range reads column 0.
  const int32_t locale = g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? g_currentLocale : 0;
  return columns[locale] ? columns[locale] : "";
}

}  // namespace

bool SpellFormatDescription(const SpellRec* spell, char* text, uint32_t size, bool, int32_t, bool auraText, uint32_t,
                            bool) {
  if (!text || !size) return false;
  text[0] = 0;
  if (!spell) return false;
  const char* source = auraText ? Localized(spell->m_col138) : "";
  if (!*source) source = Localized(spell->m_col129);
  SStrCopy(text, source, size);
  // Searches the whole source, so a $ cut off by size still gives false.
  return !SStrChr(source, '$');
}

uint32_t TalentTabsGetPointsSpent(int32_t) { return 0; }
