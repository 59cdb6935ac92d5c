// The characters of names: which UTF-16 units count as letters for a locale and
// which script a unit belongs to. Pure functions.
#pragma once

#include <cstdint>

// Scripts of name characters; a name may use letters of one script only.
enum NAME_SCRIPT : uint32_t {
  NAME_SCRIPT_NONE = 0,    // not a letter of either script (also: no letter seen yet)
  NAME_SCRIPT_LATIN = 1,   // below 256
  NAME_SCRIPT_HANGUL = 2,  // Hangul Jamo, compatibility Jamo and syllables
};

// True for a letter of the locale. Below 256, for every locale: 65-90, 97-122,
// 192-221 and 224-255 (the Latin-1 ranges taken whole: 215 and 247 are letters,
// 222 and 223 are not). From 256 on: only for LOCALE_KOKR, and only a Hangul
// syllable of KS X 1001 (Jamo are never letters).
bool NameCharIsLetter(int32_t locale, uint16_t c);

// NAME_SCRIPT_LATIN below 256; NAME_SCRIPT_HANGUL in U+1100-U+11FF,
// U+3130-U+318F and U+AC00-U+D7A3; else NAME_SCRIPT_NONE.
uint32_t NameCharScript(uint16_t c);

// True when c is one of the 2,350 KS X 1001 syllables.
bool NameCharIsKsx1001Syllable(uint16_t c);
