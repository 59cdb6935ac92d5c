// Positional printf-style formatting: "%2$s" takes the second argument, so
// translated format strings may reorder their arguments; "I64" is accepted beside
// "ll" as the 64-bit length prefix. Safe for format strings from data: a
// directive outside the grammar below is copied as plain text and takes no
// argument ('%n', '*', unknown letters and length prefixes, positions above 256,
// directives longer than 255 characters, widths or precisions above 9,999).
//   %[position$][flags -+ #0][width][.precision][h|hh|l|L|ll|I64]conversion
//   conversion: d i u x X c C D U (integer), s S p P (pointer), e E f F g G (double)
// 'S' prints an 8-bit string and 'C' an 8-bit character, as 's' and 'c' do. A
// lone 'l' makes an integer conversion take a long (64 bits) and is ignored
// elsewhere; 'L' is ignored. "%%" prints '%'; a lone '%' at the end prints '%'.
// Arguments must match the conversions: 32-bit integers, pointers, 64-bit
// integers ("ll", "I64", "l") or doubles. Positions no directive names are taken
// as 32-bit integers.
//
// All return the characters stored, the terminator not counted; the output is
// always terminated within size, and size 0 writes nothing. No heap use; about
// 3 KB of stack.
#pragma once

#include <cstdarg>
#include <cstdint>

uint32_t SStrPosVPrintf(char* buffer, uint32_t size, const char* format, va_list args);
uint32_t SStrPosPrintf(char* buffer, uint32_t size, const char* format, ...);
// The same with a size of 0x100000 (1 MB).
uint32_t SStrPosVSprintf(char* buffer, const char* format, va_list args);
uint32_t SStrPosSprintf(char* buffer, const char* format, ...);
// Whether a format from data fits the arguments a caller will pass: kinds names them
// in order, 'I' a 32-bit integer, 'S' a text and 'F' a double. False when a directive
// takes a position beyond kinds or of another kind (an integer directive on a text, a
// text or double one on an integer, "%p" on a text, any but a double one on a double,
// position 0) or outside the grammar
// ('%n', '*', a lone '%'); arguments no directive names are allowed. A null format
// or kinds is false.
bool SStrPosCheckArgs(const char* format, const char* kinds);
