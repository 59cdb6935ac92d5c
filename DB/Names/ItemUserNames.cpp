/*
 * Turns an item's race and class masks into localised names and tells whether the player is among
 * them. Both forms walk the race and class tables in row order, test each id against its mask and
 * write into the caller's buffer. ItemUsersSingle tells whether the short form is enough;
 * otherwise the two list functions apply, one per mask.
 */
#include "ItemUserNames.h"

#include "CurrentLocale.h"
#include "DBClient.h"
#include "SStr.h"

namespace {

uint32_t BitCount(uint32_t mask) {
  uint32_t n = 0;
  // mask & (mask - 1) clears the lowest set bit, so the loop runs once per set bit: 1011 becomes
  // 1010, 1000, 0 and counts 3.
  for (; mask; mask &= mask - 1) ++n;
  return n;
}

// The range test must come first, since a shift by a negative count or by 32 or more is undefined.
// Id 1 is bit 0 and id 32 is bit 31.
bool InMask(uint32_t mask, int32_t id) { return id >= 1 && id <= 32 && (mask & (1u << (id - 1))); }

const char* Localized(const char* const columns[NUM_LOCALES]) {
  if (g_currentLocale < 0 || g_currentLocale >= NUM_LOCALES) return "";
  const char* text = columns[g_currentLocale];
  return text ? text : "";
}

const ChrRacesRec* ConsideredRace(int32_t index) {
  const ChrRacesRec* row = g_chrRacesDB.GetRecordByIndex(index);
  return row && !(row->m_col1 & 1) ? row : nullptr;
}

void Append(char* list, uint32_t size, const char* name) {
  if (*list) SStrAppend(list, ", ", size);
  SStrAppend(list, name, size);
}

}  // namespace

bool ItemUsersSingle(uint32_t races, uint32_t classes) { return BitCount(races) <= 1 && BitCount(classes) <= 1; }

bool ItemUsersSingleText(uint32_t races, uint32_t classes, int32_t race, int32_t classId, char* text, uint32_t size) {
  if (size) text[0] = 0;
  bool usable = true;
  for (int32_t i = 0; i < g_chrRacesDB.GetNumRecords(); ++i) {
    const ChrRacesRec* row = ConsideredRace(i);
    if (!row || !InMask(races, row->m_ID)) continue;
    SStrPrintf(text, size, "%s ", Localized(row->m_col17));
    // Assigned only when a race is named, so a mask that names none leaves usable true; the class
    // step can then only narrow it.
    usable = race == row->m_ID;
    break;
  }
  for (int32_t i = 0; i < g_chrClassesDB.GetNumRecords(); ++i) {
    const ChrClassesRec* row = g_chrClassesDB.GetRecordByIndex(i);
    if (!row || !InMask(classes, row->m_ID)) continue;
    SStrAppend(text, Localized(row->m_col5), size);
    usable = usable && classId == row->m_ID;
    break;
  }
  return usable;
}

ITEMUSERLIST ItemUsersRaces(uint32_t races, int32_t race, char* list, uint32_t size) {
  ITEMUSERLIST out = {false, false};
  if (size) list[0] = 0;
  for (int32_t i = 0; i < g_chrRacesDB.GetNumRecords(); ++i) {
    const ChrRacesRec* row = ConsideredRace(i);
    if (!row) continue;
    if (!InMask(races, row->m_ID)) {
      // Judged by table rows alone: a mask bit without a row changes nothing, and a zero mask
      // misses every considered race.
      out.missing = true;
      continue;
    }
    Append(list, size, Localized(row->m_col17));
    out.usable = out.usable || race == row->m_ID;
  }
  return out;
}

ITEMUSERLIST ItemUsersClasses(uint32_t classes, int32_t classId, char* list, uint32_t size) {
  ITEMUSERLIST out = {false, false};
  if (size) list[0] = 0;
  for (int32_t i = 0; i < g_chrClassesDB.GetNumRecords(); ++i) {
    const ChrClassesRec* row = g_chrClassesDB.GetRecordByIndex(i);
    if (!row) continue;
    if (!InMask(classes, row->m_ID)) {
      out.missing = true;
      continue;
    }
    Append(list, size, Localized(row->m_col5));
    out.usable = out.usable || classId == row->m_ID;
  }
  return out;
}
