// Compiled regular expressions for the name filter: POSIX extended expressions
// matched without regard to case, on the bytes of a zero-terminated text (how
// non-ASCII bytes compare follows the platform library and the process locale).
// The implementation is platform code (Linux/NameRegex.cpp).
#pragma once

#include <cstdint>

// One compiled expression; opaque.
struct NAMEREGEX;

// Compiles pattern (extended, ignore case). Null when pattern is null or does not compile.
NAMEREGEX* NameRegexCompile(const char* pattern);

// True when the expression matches somewhere in text (a match starting at byte 0
// or later). False for a null expression or text.
bool NameRegexMatches(const NAMEREGEX* regex, const char* text);

// The leftmost (then longest) match that starts at byte from or later: byte
// offsets *start and *end (end exclusive; equal for an empty match). The bytes
// before from still count as context, so "^" matches only at byte 0. False for a
// null expression or text, from past the text's end, or no match.
bool NameRegexFind(const NAMEREGEX* regex, const char* text, uint32_t from, uint32_t* start, uint32_t* end);

// Releases an expression from NameRegexCompile; null does nothing.
void NameRegexFree(NAMEREGEX* regex);
