// The player's locale: which slot of every localised text of the client tables
// the game shows, which letters a name may use and how much blood the game may
// show. Main thread only.
#pragma once

#include <cstdint>

// Locale indices, in the order of the localised text slots.
enum LOCALE : int32_t {
  LOCALE_ENUS = 0,
  LOCALE_KOKR = 1,
  LOCALE_FRFR = 2,
  LOCALE_DEDE = 3,
  LOCALE_ZHCN = 4,
  LOCALE_ZHTW = 5,
  NUM_LOCALES = 8,  // slots 6 and 7 belong to no locale
};

// The current locale index, 0 (enUS) until the pre-game start-up sets it from
// the language settings. Readers must not rely on it lying in 0 to 7.
extern int32_t g_currentLocale;
