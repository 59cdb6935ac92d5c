// The checks of the names players choose, made before a name is sent: a new
// character's name and a guild's name. A name must be made of letters of the
// player's locale (NameChars.h) of one script, have a length within the limit,
// match none of the profanity expressions (table NamesProfanity, compiled once
// by NameFilterInitialize) and equal none of the reserved names (table
// NamesReserved, compared without case).
//
// Names come from players and servers: every problem is a result code, never a
// failure. Main thread only.
#pragma once

#include <cstdint>

#include "ClientDBRecords.h"
#include "KelClientDB.h"

// Results of a name check. The character-creation response codes are these + 55.
enum CHAR_NAME_RESULT : uint32_t {
  CHAR_NAME_NO_NAME = 0,            // empty, or no letter at all (only extra characters)
  CHAR_NAME_TOO_SHORT = 1,          // one character, or no text
  CHAR_NAME_TOO_LONG = 2,           // longer than the caller's limit
  CHAR_NAME_INVALID_CHARACTER = 3,  // neither a letter nor an extra character
  CHAR_NAME_MIXED_LANGUAGES = 4,    // letters of two scripts
  CHAR_NAME_PROFANE = 5,            // a profanity expression matches
  CHAR_NAME_RESERVED = 6,           // equal to a reserved name
  CHAR_NAME_FAILURE = 7,            // the text is no UTF-8 that fits the check's buffer
  CHAR_NAME_SUCCESS = 8,
};

// UTF-16 units a checked text may have, terminator included.
#define NAME_MAX_UNITS 1024u
// Length limits of NameValidateCharacter (by script) and NameValidateGuild.
#define CHAR_NAME_MAX_LATIN 12u
#define CHAR_NAME_MAX_OTHER 8u
#define GUILD_NAME_MAX 24u

// Compiles the text of every NamesProfanity row, in table order, as an extended
// expression without case. A row whose text is empty or does not compile is
// written to standard error as
//   Warning: invalid profanity filter expression: "<text>"
// and takes no part in matching. A second call first releases the earlier
// expressions. The no-argument form reads the loaded client tables; the other
// reads the given ones, which must stay alive until NameFilterDestroy.
void NameFilterInitialize();
void NameFilterInitialize(const KelClientDB<NamesProfanityRec>& profanity,
                          const KelClientDB<NamesReservedRec>& reserved);
// Releases the expressions; the checks then use the client tables again and no
// expressions. Safe without a NameFilterInitialize.
void NameFilterDestroy();

// The expressions as the chat masking runs them, in table order: how many (one
// per profanity row; a row that did not compile never matches), and the first match
// of one at or after byte from of text (NameRegexFind). False for an index past
// the count.
uint32_t NameFilterExpressionCount();
bool NameFilterFind(uint32_t index, const char* text, uint32_t from, uint32_t* start, uint32_t* end);

// The common check of a zero-terminated UTF-8 text. extraChars: a zero-terminated
// list of UTF-16 units allowed besides letters, or null. *length gets the UTF-16
// units counted, *script the NAME_SCRIPT of the letters (both 0 when the text is
// null or cannot be converted; either pointer may be null). The first failing rule
// in this order decides: no text (1); conversion (7); per unit, mixed scripts (4)
// or a character neither letter nor extra (3); no letter (0); one unit (1);
// profanity (5); reserved name (6); else 8. No length limit is applied.
uint32_t NameValidate(int32_t locale, const uint16_t* extraChars, const char* text, uint32_t* length, uint32_t* script);
// A character name: letters only; a success longer than 12 (Latin) or 8 (any
// other script) units becomes CHAR_NAME_TOO_LONG.
uint32_t NameValidateCharacter(int32_t locale, const char* text);
// A guild name: letters and spaces; a success longer than 24 units becomes
// CHAR_NAME_TOO_LONG.
uint32_t NameValidateGuild(int32_t locale, const char* text);
