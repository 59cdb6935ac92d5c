// Bounded string functions, hashes and conversions of the base library.
//
// Strings are zero-terminated 8-bit character strings. Destination sizes and
// limits ("chars") count characters including the terminator; SSTR_UNBOUNDED
// (0x7FFFFFFF) means no bound wherever a size is taken. A null pointer argument
// is a broken program assumption and ends the process with a fatal report
// naming the parameter. The functions keep no shared state except the decimal
// fraction table (built once) and the string-pair dictionary (its own lock), so
// they may be called from any thread.
#pragma once

#include <cstdarg>
#include <cstdint>

#define SSTR_UNBOUNDED 0x7FFFFFFFu

// SStrHash / SStrHash64 flag: hash the characters as they are (no upper-casing, no
// '/' to '\' folding).
#define SSTR_HASH_CASESENSITIVE 0x1u

// First / last character equal to ch, or null. The terminator is never found.
const char* SStrChr(const char* string, char ch);
char* SStrChr(char* string, char ch);
const char* SStrChrR(const char* string, char ch);
char* SStrChrR(char* string, char ch);

// strncmp / strncasecmp over at most maxchars characters.
int32_t SStrCmp(const char* string1, const char* string2, uint32_t maxchars = SSTR_UNBOUNDED);
int32_t SStrCmpI(const char* string1, const char* string2, uint32_t maxchars = SSTR_UNBOUNDED);
// Case-insensitive order with a case tie-break ('a' before 'A'): -1, 0 or 1. An
// empty string, maxchars 0, or one string being a prefix of the other gives 0.
int32_t SStrCmpIOrdered(const char* string1, const char* string2, uint32_t maxchars = SSTR_UNBOUNDED);

// Copies at most destchars - 1 characters and terminates; returns the characters
// copied. destchars 0 writes nothing and returns 0.
uint32_t SStrCopy(char* dest, const char* source, uint32_t destchars = SSTR_UNBOUNDED);
// Appends source until dest's total length reaches destchars - 1, terminates, and
// returns dest's new length. destchars 0 writes nothing and returns 0.
uint32_t SStrAppend(char* dest, const char* source, uint32_t destchars = SSTR_UNBOUNDED);
// A copy in a new block tagged file/line; the caller frees it with SMemFree.
char* SStrDup(const char* string, const char* file, int32_t line);
#define SSTR_DUP(string) SStrDup((string), __FILE__, __LINE__)

uint32_t SStrLen(const char* string);
// Number of 16-bit units before a zero unit.
uint32_t SStrLenW(const uint16_t* string);

// In place; only 'a'-'z' / 'A'-'Z' change (the program keeps the default locale).
void SStrUpper(char* string);
void SStrLower(char* string);

// First occurrence of search, or null. An empty string yields null; an empty
// search matches at the start of any other string.
const char* SStrStr(const char* string, const char* search);
char* SStrStr(char* string, const char* search);
// The same, ignoring case.
const char* SStrStrI(const char* string, const char* search);
char* SStrStrI(char* string, const char* search);

// Bounded formatted print; returns the characters stored (terminator not counted).
// Output that does not fit is cut and terminated at dest[destchars - 1].
// destchars 0 writes nothing and returns 0. "%I64" is accepted as the 64-bit
// length prefix. With base-library option 10 set, formatting goes through the
// positional engine (SStrPos.h), which also takes "%2$s"-style positions and
// rejects unknown conversions; format strings from outside data need that mode.
uint32_t SStrPrintf(char* dest, uint32_t destchars, const char* format, ...) __attribute__((format(printf, 3, 4)));
uint32_t SStrVPrintf(char* dest, uint32_t destchars, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));

// Splits the next token off *string into buffer (at most bufferchars - 1
// characters kept, the rest dropped) and advances *string past it. Characters in
// whitespace separate tokens; a '"' among them turns on quoting, and quotes are
// never stored. *quoted (optional) is set to 1 when this token saw a quote. At
// the end of the text *string rests on the terminator and the token is empty.
// buffer may be null only when bufferchars is 0.
void SStrTokenize(const char** string, char* buffer, uint32_t bufferchars, const char* whitespace,
                  int32_t* quoted = nullptr);

// Decimal parsers: no blanks skipped, an optional leading '-' (not for
// SStrToUnsigned), digits up to the first other character, wrapping on
// overflow; no digit gives 0.
int32_t SStrToInt(const char* string);
uint32_t SStrToUnsigned(const char* string);
int64_t SStrToInt64(const char* string);
// [-]digits[.digits][(e|E)[+|-]digits]; anything else ends the number.
double SStrToDouble(const char* string);
float SStrToFloat(const char* string);

// The 32-bit and 64-bit string hashes. Unless flags has SSTR_HASH_CASESENSITIVE,
// 'a'-'z' hash as upper case and '/' as '\'. Seed 0 picks the default seed. Never
// returns 0. Values are part of the data formats (name-keyed lookups) and must
// not change.
uint32_t SStrHash(const char* string, uint32_t flags = 0, uint32_t seed = 0);
uint64_t SStrHash64(const char* string, uint32_t flags = 0, uint64_t seed = 0);
// Hash of a case-insensitive table key (upper-cased, '/' as '\', first 1,023
// characters); the hash of every string-keyed hash table.
uint32_t SStrHashKey(const char* string);

// Writes count as decimal text with ',' thousands separators (1234567 gives
// "1,234,567"); destchars above 32 counts as 32. When the text does not fit,
// dest is filled with destchars - 1 '*' characters. Returns dest. destchars must
// be at least 2; a negative count gives the '*' fill.
char* SStrFormatCount(int64_t count, char* dest, uint32_t destchars);

// Process-wide dictionary of string pairs (keys and values at most 254
// characters each, longer ones cut), guarded by a spin lock. SStrPairLookup with
// a key returns its value or null and KEEPS the lock; the caller must follow it
// with SStrPairAdd or with SStrPairLookup(nullptr), which returns the last found
// value and releases the lock. SStrPairAdd stores or replaces a pair and returns
// value (null in the all but impossible case that no index slot is found); it
// releases the lock whether or not a lookup took it, so a lone add is fine too.
// SStrPairDestroy frees everything.
const char* SStrPairLookup(const char* key);
const char* SStrPairAdd(const char* key, const char* value);
void SStrPairDestroy();
