/*
 * Classifies single UTF-16 units by fixed ranges and one Hangul table; the letter test depends on
 * the locale, the script test does not.
 */
#include "NameChars.h"

#include <algorithm>

#include "CurrentLocale.h"
#include "NameHangulTable.h"

bool NameCharIsKsx1001Syllable(uint16_t c) {
  const uint16_t* end = g_nameHangulSyllables + NAME_HANGUL_SYLLABLES;
  // The binary search needs g_nameHangulSyllables in ascending order; an entry out of place could
  // be missed.
  return std::binary_search(g_nameHangulSyllables, end, c);
}

bool NameCharIsLetter(int32_t locale, uint16_t c) {
  if (c < 256) return (c >= 65 && c <= 90) || (c >= 97 && c <= 122) || (c >= 192 && c <= 221) || c >= 224;
  return locale == LOCALE_KOKR && NameCharIsKsx1001Syllable(c);
}

uint32_t NameCharScript(uint16_t c) {
  if (c < 256) return NAME_SCRIPT_LATIN;
  if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xAC00 && c <= 0xD7A3))
    return NAME_SCRIPT_HANGUL;
  return NAME_SCRIPT_NONE;
}
