/*
 * Checks player-chosen names against letter, script, length, profanity and reserved-name rules.
 * NameFilterInitialize fills the shared expression list and selects the reserved table;
 * NameValidate reads both, and the character and guild forms add their own length limits to its
 * result. Without initialisation the list is empty and the reserved names come from the client
 * table.
 */
#include "NameFilter.h"

#include <cstdarg>
#include <cstdio>

#include "BTPLArray.h"
#include "DBClient.h"
#include "NameChars.h"
#include "NameRegex.h"
#include "SStr.h"
#include "SUni.h"

namespace {

// One entry per NamesProfanity row in table order; null for a row that did not compile.
TSFixedArray<NAMEREGEX*> s_expressions;
// Borrowed, never owned or null; it points at the client table unless NameFilterInitialize was
// given another.
const KelClientDB<NamesReservedRec>* s_reserved = &g_namesReservedDB;

const uint16_t kGuildExtraChars[] = {0x0020, 0};

// A warning line on standard error, cut to 255 characters.
void NameFilterWarn(const char* format, ...) __attribute__((format(printf, 1, 2)));
void NameFilterWarn(const char* format, ...) {
  char line[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  std::fprintf(stderr, "%s\n", line);
}

void FreeExpressions() {
  // The array holds plain pointers, so each handle must be released before Clear forgets it. Null
  // entries are skipped by NameRegexFree.
  for (uint32_t i = 0; i < s_expressions.Count(); ++i) NameRegexFree(s_expressions[i]);
  s_expressions.Clear();
}

bool IsExtraChar(const uint16_t* extraChars, uint16_t c) {
  if (!extraChars) return false;
  for (const uint16_t* e = extraChars; *e; ++e)
    if (*e == c) return true;
  return false;
}

bool IsProfane(const char* text) {
  for (uint32_t i = 0; i < s_expressions.Count(); ++i)
    if (NameRegexMatches(s_expressions[i], text)) return true;
  return false;
}

bool IsReserved(const char* text) {
  int32_t count = s_reserved->GetNumRecords();
  for (int32_t i = 0; i < count; ++i) {
    const char* name = s_reserved->GetRecordByIndex(i)->m_name;
    // Empty rows are skipped, so only a row with text can reserve a name.
    if (name && name[0] && SStrCmpI(text, name) == 0) return true;
  }
  return false;
}

}  // namespace

void NameFilterInitialize() { NameFilterInitialize(g_namesProfanityDB, g_namesReservedDB); }

void NameFilterInitialize(const KelClientDB<NamesProfanityRec>& profanity,
                          const KelClientDB<NamesReservedRec>& reserved) {
  FreeExpressions();
  // Set before the early return below, so reserved names still apply when the profanity table has
  // no rows.
  s_reserved = &reserved;
  int32_t count = profanity.GetNumRecords();
  if (count <= 0) return;
  s_expressions.SetCount(uint32_t(count));
  for (int32_t i = 0; i < count; ++i) {
    const char* text = profanity.GetRecordByIndex(i)->m_name;
    // An empty expression would match every name; it counts as invalid.
    NAMEREGEX* regex = text && text[0] ? NameRegexCompile(text) : nullptr;
    if (!regex) NameFilterWarn("Warning: invalid profanity filter expression: \"%s\"", text ? text : "");
    // A failed row keeps its place as null, so an expression's index stays equal to its table row.
    s_expressions[uint32_t(i)] = regex;
  }
}

uint32_t NameFilterExpressionCount() { return s_expressions.Count(); }

bool NameFilterFind(uint32_t index, const char* text, uint32_t from, uint32_t* start, uint32_t* end) {
  return index < s_expressions.Count() && NameRegexFind(s_expressions[index], text, from, start, end);
}

void NameFilterDestroy() {
  FreeExpressions();
  // Drops the pointer to a caller's table, which may be gone after this call.
  s_reserved = &g_namesReservedDB;
}

uint32_t NameValidate(int32_t locale, const uint16_t* extraChars, const char* text, uint32_t* length,
                      uint32_t* script) {
  uint32_t scratchLength;
  uint32_t scratchScript;
  if (!length) length = &scratchLength;
  if (!script) script = &scratchScript;
  *length = 0;
  *script = NAME_SCRIPT_NONE;
  if (!text) return CHAR_NAME_TOO_SHORT;

  uint16_t units[NAME_MAX_UNITS];
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text);
  if (SUniConvertUTF8to16(units, NAME_MAX_UNITS, bytes, 0x7FFFFFFF, nullptr, nullptr) != 0) return CHAR_NAME_FAILURE;

  // Needs the zero unit that ends the converted text. Extra characters count towards the length
  // but leave the script alone, so "a b" has length 3 and one script.
  for (const uint16_t* u = units; *u; ++u) {
    uint16_t c = *u;
    ++*length;
    if (NameCharIsLetter(locale, c)) {
      uint32_t s = NameCharScript(c);
      if (*script == NAME_SCRIPT_NONE) {
        *script = s;
      } else if (*script != s) {
        // Returns at once, so length counts only the units up to and including the offending one.
        return CHAR_NAME_MIXED_LANGUAGES;
      }
    } else if (!IsExtraChar(extraChars, c)) {
      return CHAR_NAME_INVALID_CHARACTER;
    }
  }
  // A name of extra characters only (a guild name of spaces) has no name in it.
  if (*script == NAME_SCRIPT_NONE) return CHAR_NAME_NO_NAME;
  // Comes after the letter test, so a single space in a guild name reports no name, while "a" is
  // too short.
  if (*length == 1) return CHAR_NAME_TOO_SHORT;
  if (IsProfane(text)) return CHAR_NAME_PROFANE;
  if (IsReserved(text)) return CHAR_NAME_RESERVED;
  return CHAR_NAME_SUCCESS;
}

uint32_t NameValidateCharacter(int32_t locale, const char* text) {
  uint32_t length;
  uint32_t script;
  uint32_t result = NameValidate(locale, nullptr, text, &length, &script);
  // The limit is chosen even after a failure, but it is applied only to a success, so an earlier
  // error is never replaced. Thirteen Latin letters are too long, and so are nine Hangul
  // syllables.
  uint32_t limit = script == NAME_SCRIPT_LATIN ? CHAR_NAME_MAX_LATIN : CHAR_NAME_MAX_OTHER;
  if (result == CHAR_NAME_SUCCESS && length > limit) return CHAR_NAME_TOO_LONG;
  return result;
}

uint32_t NameValidateGuild(int32_t locale, const char* text) {
  uint32_t length;
  uint32_t result = NameValidate(locale, kGuildExtraChars, text, &length, nullptr);
  // Spaces count too: two words of 12 letters with a space between them make 25 units and fail.
  if (result == CHAR_NAME_SUCCESS && length > GUILD_NAME_MAX) return CHAR_NAME_TOO_LONG;
  return result;
}
