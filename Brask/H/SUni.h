// Conversions between UTF-8, UTF-16 and the 8-bit code pages Windows-1252, Mac OS
// Roman (before the euro sign) and IBM 437.
//
// The UTF conversions are lenient: UTF-8 sequences of up to six bytes, trailing
// bytes not checked, lone surrogates passed through. Texts are zero-terminated;
// a source length of 0x7FFFFFFF means up to the terminating zero. Counts of
// what was written include the terminating zero; counts of what was read
// exclude it (the length functions' read counts include it). All functions are
// pure and thread-safe.
#pragma once

#include <cstdint>

// Bytes the UTF-8 form needs, terminating zero included. -1 when the source ends
// (or a high surrogate is the last unit it allows) before a zero unit, or when
// source is null or sourcechars 0 (*charsread 0). charsread may be null.
int32_t SUniConvertUTF16to8Len(const uint16_t* source, uint32_t sourcechars, uint32_t* charsread);
// 0 when the terminating zero was written; n (1-6) when the next character needs
// n bytes and does not fit (1 also when the zero does not fit); -1 when the
// source ended first. byteswritten and charsread may be null.
int32_t SUniConvertUTF16to8(uint8_t* dest, uint32_t destbytes, const uint16_t* source, uint32_t sourcechars,
                            uint32_t* byteswritten, uint32_t* charsread);
// UTF-16 units needed, terminating zero included. -(n+1) when a sequence with n
// trailing bytes runs past sourcebytes (or into a zero byte); -1 when the source
// ends before a zero, or source is null or sourcebytes 0. bytesread may be null.
int32_t SUniConvertUTF8to16Len(const uint8_t* source, uint32_t sourcebytes, uint32_t* bytesread);
// 0 when the zero was written; 1 when the destination is full; -(n+1) when a
// sequence runs past the source; -1 when the source ended first. Code points
// above U+10FFFF become U+FFFD. charswritten and bytesread may be null.
int32_t SUniConvertUTF8to16(uint16_t* dest, uint32_t destchars, const uint8_t* source, uint32_t sourcebytes,
                            uint32_t* charswritten, uint32_t* bytesread);

// The code point at text. 0x80000000 for a byte that cannot start a character or
// a trailing byte outside 0x80-0xBF; 0xFFFFFFFF for the terminating zero, a null
// text, or a zero inside the sequence. *bytes (may be null) counts the bytes
// looked at, never a zero inside the sequence.
uint32_t SUniDecodeUTF8Char(const uint8_t* text, uint32_t* bytes);
// Writes the UTF-8 form (1-6 bytes) and a terminating zero; returns the position
// of that zero. Code points of 0x80000000 and above write only the zero. out
// needs 7 bytes; a null out returns null.
uint8_t* SUniEncodeUTF8Char(uint32_t codepoint, uint8_t* out);
// Index of the first byte of the character holding text[index].
uint32_t SUniFindCharStart(const uint8_t* text, uint32_t index);
// Index of the character after the one at text[index]; index itself when
// text[index] is the terminator.
uint32_t SUniFindNextChar(const uint8_t* text, uint32_t index);

// UTF-16 to a code page: units without a byte become '?'. Converts until a zero
// unit or until destbytes - 1 bytes are written, then terminates; returns the
// bytes written, terminating zero included (0 when destbytes is 0).
uint32_t SUniConvertUTF16ToWin1252(uint8_t* dest, const uint16_t* source, uint32_t destbytes);
uint32_t SUniConvertUTF16ToMacRoman(uint8_t* dest, const uint16_t* source, uint32_t destbytes);
uint32_t SUniConvertUTF16ToCP437(uint8_t* dest, const uint16_t* source, uint32_t destbytes);
// A code page to UTF-16: undefined bytes become 0xFFFF. Converts until a zero
// byte or until destchars - 1 units are written, then terminates; returns the
// units written, terminating zero included (0 when destchars is 0).
uint32_t SUniConvertWin1252ToUTF16(uint16_t* dest, const uint8_t* source, uint32_t destchars);
uint32_t SUniConvertMacRomanToUTF16(uint16_t* dest, const uint8_t* source, uint32_t destchars);
uint32_t SUniConvertCP437ToUTF16(uint16_t* dest, const uint8_t* source, uint32_t destchars);
