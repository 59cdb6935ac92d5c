// UTF-8 / UTF-16 conversion and the 8-bit code pages.
#include "SUni.h"

#include "SUniTables.h"

namespace {

// Trailing bytes after each lead byte.
inline uint32_t TrailingBytes(uint8_t lead) {
  // A stray trailing byte (0x80 to 0xBF) falls below 0xC0, so it counts as a sequence of its own
  // with nothing after it.
  if (lead < 0xC0) return 0;
  if (lead < 0xE0) return 1;
  if (lead < 0xF0) return 2;
  if (lead < 0xF8) return 3;
  if (lead < 0xFC) return 4;
  return 5;
}

// ReadUtf8 adds up whole bytes, marker bits included, and subtracts the markers' share in one
// step; the index is the number of trailing bytes. For two bytes that share is (0xC0 << 6) + 0x80
// = 0x3080, so C3 A9 gives 0x3169 - 0x3080 = 0xE9. The last entry is reduced to 32 bits, which
// works because the sum wraps the same way.
const uint32_t kOffsets[6] = {0x00000000, 0x00003080, 0x000E2080, 0x03C82080, 0xFA082080, 0x82082080};
const uint8_t kLeadMarks[7] = {0x00, 0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};  // by sequence length

// Each limit is the largest value whose bits fit: three bytes carry 4 + 6 + 6 = 16 bits, four
// carry 21, five 26 and six 31. ReadUtf16 yields at most 0x10FFFF, so lengths above four arise
// only through SUniEncodeUTF8Char.
inline uint32_t Utf8Length(uint32_t cp) {
  if (cp < 0x80) return 1;
  if (cp < 0x800) return 2;
  if (cp <= 0xFFFF) return 3;
  if (cp <= 0x1FFFFF) return 4;
  if (cp <= 0x3FFFFFF) return 5;
  return 6;
}

// Fills the sequence from the back, six bits at a time, so that what remains of cp fits beside the
// lead mark. This needs the length Utf8Length gave for the same cp. For 0x20AC and length 3 it
// writes AC, then 82, then E0 | 2 = E2.
inline void WriteUtf8(uint32_t cp, uint32_t length, uint8_t* out) {
  for (uint32_t i = length - 1; i > 0; --i) {
    out[i] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
    cp >>= 6;
  }
  out[0] = static_cast<uint8_t>(kLeadMarks[length] | cp);
}

// Reads the UTF-16 character at source[*i]: 1 with *cp set and *i advanced, or 0
// when a high surrogate is the last unit the source allows.
inline bool ReadUtf16(const uint16_t* source, uint32_t sourcechars, uint32_t* i, uint32_t* cp) {
  uint32_t unit = source[*i];
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    if (*i + 1 >= sourcechars) return false;
    uint32_t low = source[*i + 1];
    // A high surrogate without a low one behind it, like a low one on its own, is passed on as a
    // plain unit and later takes three UTF-8 bytes.
    if (low >= 0xDC00 && low <= 0xDFFF) {
      *cp = ((unit - 0xD800) << 10) + (low - 0xDC00) + 0x10000;
      *i += 2;
      return true;
    }
  }
  *cp = unit;
  *i += 1;
  return true;
}

// Reads the UTF-8 sequence at source[i]: 0 with *value and *length set, or the
// -(n+1) result when its n trailing bytes run past the source. A zero byte among
// the trailing bytes counts as the end of the source, so an unbounded source is
// never read beyond its terminator.
inline int32_t ReadUtf8(const uint8_t* source, uint32_t sourcebytes, uint32_t i, uint32_t* value, uint32_t* length) {
  uint32_t n = TrailingBytes(source[i]);
  // The caller must keep i below sourcebytes, or the subtraction wraps. A lone byte always fits,
  // so a cut sequence gives -2 or lower and stays distinct from the -1 of a source without
  // terminator.
  if (n >= sourcebytes - i) return -static_cast<int32_t>(n + 1);
  uint32_t v = 0;
  for (uint32_t k = 0; k <= n; ++k) {
    // The lead byte is exempt from the zero test because a zero there is the terminator itself,
    // returned as value 0 with length 1.
    if (k && !source[i + k]) return -static_cast<int32_t>(n + 1);
    v = (v << 6) + source[i + k];
  }
  *value = v - kOffsets[n];
  *length = n + 1;
  return 0;
}

// Both destbytes and the returned count include the terminator. Output that does not fit is
// dropped silently, and a null source gives an empty string and a count of 1.
uint32_t FromUtf16(uint8_t* dest, const uint16_t* source, uint32_t destbytes, const uint16_t* table) {
  if (!destbytes || !dest) return 0;
  uint32_t out = 0;
  if (source) {
    for (; out < destbytes - 1 && *source; ++source) {
      uint16_t unit = *source;
      uint8_t byte = '?';
      if (unit <= 0xFF && table[unit] == unit) {
        byte = static_cast<uint8_t>(unit);
      } else if (unit != 0xFFFF) {  // 0xFFFF marks undefined bytes; it is no character of theirs
        // Going downwards means that the highest byte wins if the table holds a unit twice. Byte 0
        // is left out, so no terminator can appear in the middle of the text; a unit that is not
        // found stays '?'.
        for (uint32_t b = 255; b >= 1; --b) {
          if (table[b] == unit) {
            byte = static_cast<uint8_t>(b);
            break;
          }
        }
      }
      dest[out++] = byte;
    }
  }
  dest[out++] = 0;
  return out;
}

// Maps byte for unit, so an undefined byte comes out as 0xFFFF. Size and result count the
// terminator, as in FromUtf16.
uint32_t ToUtf16(uint16_t* dest, const uint8_t* source, uint32_t destchars, const uint16_t* table) {
  if (!destchars || !dest) return 0;
  uint32_t out = 0;
  if (source) {
    for (; out < destchars - 1 && *source; ++source) dest[out++] = table[*source];
  }
  dest[out++] = 0;
  return out;
}

}  // namespace

// Returns the bytes needed including the terminator, or -1 if no terminator lies within
// sourcechars or the source ends on a high surrogate. Here charsread includes the terminator,
// while SUniConvertUTF16to8 stops its count in front of it.
int32_t SUniConvertUTF16to8Len(const uint16_t* source, uint32_t sourcechars, uint32_t* charsread) {
  uint32_t i = 0;
  int32_t result = -1;
  if (source && sourcechars) {
    uint32_t bytes = 0;
    while (i < sourcechars) {
      if (!source[i]) {
        ++i;
        result = static_cast<int32_t>(bytes + 1);
        break;
      }
      uint32_t cp;
      if (!ReadUtf16(source, sourcechars, &i, &cp)) break;
      bytes += Utf8Length(cp);
    }
  }
  if (charsread) *charsread = i;
  return result;
}

// Returns 0 once the terminator is written, -1 if the source ends first, and a positive number if
// dest is full: the bytes the next character needs, or 1 for the terminator. With destbytes 4,
// U+00E9 U+20AC writes two bytes and returns 3, with charsread 1. A null dest counts as a full
// one.
int32_t SUniConvertUTF16to8(uint8_t* dest, uint32_t destbytes, const uint16_t* source, uint32_t sourcechars,
                            uint32_t* byteswritten, uint32_t* charsread) {
  if (!dest) destbytes = 0;
  uint32_t i = 0;
  uint32_t out = 0;
  int32_t result = -1;
  while (source && i < sourcechars) {
    if (!source[i]) {
      if (out < destbytes) {
        dest[out++] = 0;
        result = 0;
      } else {
        result = 1;
      }
      break;
    }
    // The read advances a copy, so that charsread never covers a character that was not written
    // and a caller can resume at that point.
    uint32_t next = i;
    uint32_t cp;
    if (!ReadUtf16(source, sourcechars, &next, &cp)) break;
    uint32_t length = Utf8Length(cp);
    if (length > destbytes - out) {
      result = static_cast<int32_t>(length);
      break;
    }
    WriteUtf8(cp, length, dest + out);
    out += length;
    i = next;
  }
  if (byteswritten) *byteswritten = out;
  if (charsread) *charsread = i;
  return result;
}

int32_t SUniConvertUTF8to16Len(const uint8_t* source, uint32_t sourcebytes, uint32_t* bytesread) {
  uint32_t i = 0;
  int32_t result = -1;
  if (source && sourcebytes) {
    uint32_t units = 0;
    while (i < sourcebytes) {
      uint32_t value;
      uint32_t length;
      int32_t cut = ReadUtf8(source, sourcebytes, i, &value, &length);
      if (cut) {
        result = cut;
        break;
      }
      i += length;
      if (!value) {
        result = static_cast<int32_t>(units + 1);
        break;
      }
      // This must count as SUniConvertUTF8to16 writes: a pair for 0x10000 to 0x10FFFF, and one
      // unit for anything else, as larger values become 0xFFFD.
      units += (value >= 0x10000 && value <= 0x10FFFF) ? 2 : 1;
    }
  }
  if (bytesread) *bytesread = i;
  return result;
}

// Returns 0 once the terminator is stored, 1 if dest is full, -1 if the source ends without one,
// or the negative result of ReadUtf8. A cut sequence is reported even when dest is full too,
// because it is tested first.
int32_t SUniConvertUTF8to16(uint16_t* dest, uint32_t destchars, const uint8_t* source, uint32_t sourcebytes,
                            uint32_t* charswritten, uint32_t* bytesread) {
  if (!dest) destchars = 0;
  uint32_t i = 0;
  uint32_t out = 0;
  int32_t result = -1;
  while (source && i < sourcebytes) {
    uint32_t value;
    uint32_t length;
    int32_t cut = ReadUtf8(source, sourcebytes, i, &value, &length);
    if (cut) {
      result = cut;
      break;
    }
    if (out >= destchars) {
      result = 1;
      break;
    }
    if (value >= 0x10000 && value <= 0x10FFFF) {
      // A pair is written whole or not at all. 0x1F600 becomes D83D DE00, and with a single unit
      // left neither half is stored.
      if (destchars - out < 2) {
        result = 1;
        break;
      }
      dest[out++] = static_cast<uint16_t>(((value - 0x10000) >> 10) + 0xD800);
      dest[out++] = static_cast<uint16_t>(((value - 0x10000) & 0x3FF) + 0xDC00);
    } else {
      dest[out++] = static_cast<uint16_t>(value >= 0x110000 ? 0xFFFD : value);
    }
    // Tested after the store, so charswritten includes the terminator, but before i moves on, so
    // bytesread does not.
    if (!value) {
      result = 0;
      break;
    }
    i += length;
  }
  if (charswritten) *charswritten = out;
  if (bytesread) *bytesread = i;
  return result;
}

// Returns 0xFFFFFFFF at the end of the text, also when a zero cuts a sequence short, and
// 0x80000000 for a malformed one. Neither can be a decoded value, as six bytes carry only 31 bits.
// The bytes count includes an offending trailing byte but not a zero that cuts the sequence.
uint32_t SUniDecodeUTF8Char(const uint8_t* text, uint32_t* bytes) {
  uint32_t looked = 0;
  uint32_t result = 0xFFFFFFFFu;
  if (text && text[0]) {
    uint8_t lead = text[0];
    looked = 1;
    uint32_t trailing = 0;
    if (lead < 0x80) {
      result = lead;
    } else if (lead >= 0xC0 && lead <= 0xFD) {
      trailing = TrailingBytes(lead);
      result = lead & (0x3Fu >> trailing);  // 5, 4, 3, 2 or 1 data bits
      for (uint32_t k = 1; k <= trailing; ++k) {
        uint8_t b = text[k];
        if (!b) {
          result = 0xFFFFFFFFu;
          break;
        }
        ++looked;
        if ((b & 0xC0) != 0x80) {
          result = 0x80000000u;
          break;
        }
        result = (result << 6) | (b & 0x3F);
      }
    } else {
      result = 0x80000000u;
    }
  } else if (text) {
    looked = 1;
  }
  if (bytes) *bytes = looked;
  return result;
}

// Returns the address of the terminator, so calls can be chained to append. The buffer needs up to
// seven bytes. Both error values of SUniDecodeUTF8Char fall in the rejected range and write an
// empty string.
uint8_t* SUniEncodeUTF8Char(uint32_t codepoint, uint8_t* out) {
  if (!out) return nullptr;
  if (codepoint >= 0x80000000u) {
    *out = 0;
    return out;
  }
  uint32_t length = Utf8Length(codepoint);
  WriteUtf8(codepoint, length, out);
  out[length] = 0;
  return out + length;
}

// Steps back over trailing bytes, at most to index 0, without checking that the lead byte found
// there really spans index.
uint32_t SUniFindCharStart(const uint8_t* text, uint32_t index) {
  while (index > 0 && (text[index] & 0xC0) == 0x80) --index;
  return index;
}

// At the terminator the index comes back unchanged, so a loop over the text must test for the zero
// itself.
uint32_t SUniFindNextChar(const uint8_t* text, uint32_t index) {
  if (!text[index]) return index;
  ++index;
  while (text[index] && (text[index] & 0xC0) == 0x80) ++index;
  return index;
}

uint32_t SUniConvertUTF16ToWin1252(uint8_t* dest, const uint16_t* source, uint32_t destbytes) {
  return FromUtf16(dest, source, destbytes, g_uniWin1252);
}

uint32_t SUniConvertUTF16ToMacRoman(uint8_t* dest, const uint16_t* source, uint32_t destbytes) {
  return FromUtf16(dest, source, destbytes, g_uniMacRoman);
}

uint32_t SUniConvertUTF16ToCP437(uint8_t* dest, const uint16_t* source, uint32_t destbytes) {
  return FromUtf16(dest, source, destbytes, g_uniCP437);
}

uint32_t SUniConvertWin1252ToUTF16(uint16_t* dest, const uint8_t* source, uint32_t destchars) {
  return ToUtf16(dest, source, destchars, g_uniWin1252);
}

uint32_t SUniConvertMacRomanToUTF16(uint16_t* dest, const uint8_t* source, uint32_t destchars) {
  return ToUtf16(dest, source, destchars, g_uniMacRoman);
}

uint32_t SUniConvertCP437ToUTF16(uint16_t* dest, const uint8_t* source, uint32_t destchars) {
  return ToUtf16(dest, source, destchars, g_uniCP437);
}
