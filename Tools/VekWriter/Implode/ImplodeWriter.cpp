/*
 * Turns literal and match calls into a packed bit stream. The constructor expands the length
 * tables into code tables and writes the two header bytes, so every later call only looks codes
 * up. Literal, Match and End write a flag bit, then their codes through PutCode and PutLength, and
 * all bits pass through Put into m_buf and m_out. End comes once, after the last symbol, and Bytes
 * can copy the stream at any point.
 */
#include "ImplodeWriter.h"

#include <cstddef>

namespace {

// Code lengths of the literal, length and distance alphabets, run-length packed:
// each byte is (repeat - 1) << 4 | length.
const uint8_t kLiteralLengths[98] = {
    11, 124, 8,  7,  28, 7,  188, 13,  76,  4,   10,  8,   12, 10, 12, 10, 8,  23, 8,  9,  7,  6,  7,  8,  7,
    6,  55,  8,  23, 24, 12, 11,  7,   9,   11,  12,  6,   7,  22, 5,  7,  24, 6,  11, 9,  6,  7,  22, 7,  11,
    38, 7,   9,  8,  25, 11, 8,   11,  9,   12,  8,   12,  5,  38, 5,  38, 5,  11, 7,  5,  6,  21, 6,  10, 53,
    8,  7,   24, 10, 27, 44, 253, 253, 253, 252, 252, 252, 13, 12, 45, 12, 45, 12, 61, 12, 45, 44, 173};
const uint8_t kLengthLengths[6] = {2, 35, 36, 53, 38, 23};
const uint8_t kDistanceLengths[7] = {2, 20, 53, 230, 247, 151, 248};

// Hands out canonical codes: shorter lengths first, and in symbol order within one length. Lengths
// 2, 1, 2 give symbol 1 the code 0, symbol 0 the code 10 and symbol 2 the code 11 (binary). The
// packed table must expand to no more symbols than len and code hold, since n is not checked
// against them.
void Build(const uint8_t* compact, size_t bytes, uint8_t* len, uint16_t* code) {
  uint32_t n = 0;
  for (size_t i = 0; i < bytes; ++i)
    for (uint32_t k = 0; k <= (compact[i] >> 4u); ++k) len[n++] = compact[i] & 15;
  uint32_t next = 0;
  for (uint32_t l = 1; l <= 13; ++l) {
    for (uint32_t s = 0; s < n; ++s)
      if (len[s] == l) code[s] = static_cast<uint16_t>(next++);
    // Going one bit longer appends a zero to the next free code, which keeps shorter codes from
    // being prefixes of longer ones.
    next <<= 1;
  }
}

}  // namespace

CImplodeWriter::CImplodeWriter(uint32_t mode, uint32_t dict) : m_mode(mode), m_dict(dict) {
  Build(kLiteralLengths, sizeof(kLiteralLengths), m_litLen, m_litCode);
  Build(kLengthLengths, sizeof(kLengthLengths), m_lenLen, m_lenCode);
  Build(kDistanceLengths, sizeof(kDistanceLengths), m_distLen, m_distCode);
  Put(mode, 8);
  Put(dict, 8);
}

void CImplodeWriter::Literal(uint8_t byte) {
  Put(0, 1);
  if (m_mode)
    PutCode(m_litCode[byte], m_litLen[byte]);
  else
    Put(byte, 8);
}

void CImplodeWriter::Match(uint32_t length, uint32_t distance) {
  Put(1, 1);
  PutLength(length);
  // Length 2 keeps only 2 low distance bits, other lengths keep m_dict bits. The symbol must stay
  // below 64, so the largest distance is 64 << low: 256 for length 2, 1,024 for dict 4, 4,096 for
  // dict 6. Distance 100 with dict 6 gives d = 99, symbol 1 and low bits 35.
  uint32_t low = length == 2 ? 2 : m_dict;
  uint32_t d = distance - 1;
  uint32_t sym = d >> low;
  PutCode(m_distCode[sym], m_distLen[sym]);
  Put(d & ((1u << low) - 1), low);
}

void CImplodeWriter::End() {
  Put(1, 1);
  // The end is the top value of the last length row: 519 - 264 = 255, all eight extra bits set.
  PutLength(519);
}

std::vector<uint8_t> CImplodeWriter::Bytes() const {
  std::vector<uint8_t> out = m_out;
  // The unfinished byte goes into the copy only, its unused high bits zero, so writing can
  // continue afterwards.
  if (m_count) out.push_back(static_cast<uint8_t>(m_buf));
  return out;
}

void CImplodeWriter::PutLength(uint32_t length) {
  static const uint32_t kBase[16] = {3, 2, 4, 5, 6, 7, 8, 9, 10, 12, 16, 24, 40, 72, 136, 264};
  static const uint32_t kExtra[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
  for (uint32_t s = 0; s < 16; ++s) {
    // The rows adjoin without overlap, so each length from 2 to 519 fits exactly one. Length 20
    // falls in the row 16-23 and is written as symbol 10 with extra value 4 in 3 bits.
    if (length >= kBase[s] && length < kBase[s] + (1u << kExtra[s])) {
      PutCode(m_lenCode[s], m_lenLen[s]);
      Put(length - kBase[s], kExtra[s]);
      return;
    }
  }
}

void CImplodeWriter::PutCode(uint32_t code, uint32_t length) {
  // Put sends the lowest bit first, so a code has to go out one bit at a time from its top.
  for (uint32_t i = length; i-- > 0;) Put(((code >> i) & 1) ^ 1, 1);
}

void CImplodeWriter::Put(uint32_t value, uint32_t bits) {
  for (uint32_t i = 0; i < bits; ++i) {
    m_buf |= ((value >> i) & 1) << m_count;
    if (++m_count == 8) {
      m_out.push_back(static_cast<uint8_t>(m_buf));
      m_buf = 0;
      m_count = 0;
    }
  }
}
