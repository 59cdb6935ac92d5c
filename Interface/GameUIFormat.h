// Formatting interface texts with program-chosen arguments. The texts are global
// strings of the interface, which add-ons can overwrite, so a text is used as a
// format only when each of its conversions takes an argument of the kind the
// caller supplies: the caller names its arguments in order as a kind list ('S' a
// string, 'I' a 32-bit integer, the letters the game-error keys end in; 'F' a
// double). A text
// that asks for anything else is shown as it stands.
#pragma once

#include <cstdarg>
#include <cstdint>

// Whether every conversion of format reads an argument that kinds supplies, of
// its kind ("%%" reads none; positions "%2$s" count from 1).
bool GameUIFormatMatches(const char* format, const char* kinds);
// Formats into buffer (size > 0) when the text matches, else copies it. Returns
// whether it was formatted. The output is always terminated.
bool GameUIVFormat(char* buffer, uint32_t size, const char* format, const char* kinds, va_list args);
bool GameUIFormat(char* buffer, uint32_t size, const char* format, const char* kinds, ...);
// The argument kinds a key's name ends in: the letters after its last '_' when
// they are all 'S' or 'I' ("ERR_SKILL_UP_SI" gives "SI"), else "".
const char* GameUIKeyArgumentKinds(const char* key);
