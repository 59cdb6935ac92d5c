#include "SCompExplode.h"

#include <cstring>

namespace {

const uint32_t MAX_BITS = 13;
const uint32_t WINDOW_SIZE = 4096;
const uint32_t END_LENGTH = 519;

// Result codes of SCompExplode.
const int32_t EXPLODE_OK = 0;
const int32_t EXPLODE_OUTPUT_FAILED = 1;
const int32_t EXPLODE_INPUT_ENDED = 2;
const int32_t EXPLODE_BAD_MODE = -1;
const int32_t EXPLODE_BAD_DICTIONARY = -2;
const int32_t EXPLODE_DISTANCE_TOO_FAR = -3;

// The format's code lengths, compacted: each byte is (high nibble + 1) symbols whose
// code length is the low nibble.
const uint8_t s_literalLengths[98] = {
    11, 124, 8,  7,  28, 7,  188, 13,  76,  4,   10,  8,   12, 10, 12, 10, 8,  23, 8,  9,  7,  6,  7,  8,  7,
    6,  55,  8,  23, 24, 12, 11,  7,   9,   11,  12,  6,   7,  22, 5,  7,  24, 6,  11, 9,  6,  7,  22, 7,  11,
    38, 7,   9,  8,  25, 11, 8,   11,  9,   12,  8,   12,  5,  38, 5,  38, 5,  11, 7,  5,  6,  21, 6,  10, 53,
    8,  7,   24, 10, 27, 44, 253, 253, 253, 252, 252, 252, 13, 12, 45, 12, 45, 12, 61, 12, 45, 44, 173};
const uint8_t s_lengthLengths[6] = {2, 35, 36, 53, 38, 23};
const uint8_t s_distanceLengths[7] = {2, 20, 53, 230, 247, 151, 248};

const uint16_t s_lengthBase[16] = {3, 2, 4, 5, 6, 7, 8, 9, 10, 12, 16, 24, 40, 72, 136, 264};
const uint8_t s_lengthExtra[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};

// A canonical code: the number of codes of each length and the symbols ordered by
// length, then by value.
struct EXPLODECODE {
  uint16_t m_count[MAX_BITS + 1];
  uint16_t m_symbol[256];
};

void BuildCode(EXPLODECODE* code, const uint8_t* compact, uint32_t bytes) {
  uint8_t length[256];
  uint32_t symbols = 0;
  for (uint32_t i = 0; i < bytes; ++i)
    for (uint32_t n = (compact[i] >> 4) + 1; n; --n) length[symbols++] = compact[i] & 15;
  for (uint32_t len = 0; len <= MAX_BITS; ++len) code->m_count[len] = 0;
  for (uint32_t s = 0; s < symbols; ++s) ++code->m_count[length[s]];
  uint16_t offset[MAX_BITS + 2];
  offset[1] = 0;
  for (uint32_t len = 1; len <= MAX_BITS; ++len) offset[len + 1] = offset[len] + code->m_count[len];
  for (uint32_t s = 0; s < symbols; ++s) code->m_symbol[offset[length[s]]++] = static_cast<uint16_t>(s);
}

struct EXPLODETABLES {
  EXPLODECODE m_literal;
  EXPLODECODE m_length;
  EXPLODECODE m_distance;
  EXPLODETABLES() {
    BuildCode(&m_literal, s_literalLengths, sizeof(s_literalLengths));
    BuildCode(&m_length, s_lengthLengths, sizeof(s_lengthLengths));
    BuildCode(&m_distance, s_distanceLengths, sizeof(s_distanceLengths));
  }
};

const EXPLODETABLES& Tables() {
  static const EXPLODETABLES s_tables;  // built once; the initialisation is thread-safe
  return s_tables;
}

struct EXPLODESTATE {
  SCOMPEXPLODEIN m_infun;
  void* m_inhow;
  const uint8_t* m_in;
  uint32_t m_left;
  uint32_t m_bitbuf;
  uint32_t m_bitcnt;
  bool m_ended;  // the input ran out
  SCOMPEXPLODEOUT m_outfun;
  void* m_outhow;
  uint32_t m_next;  // bytes in the window
  bool m_first;     // the window has not been written out yet
  uint8_t m_window[WINDOW_SIZE];
};

// Takes need (at most 16) bits, least significant first. On running out of input it
// sets m_ended and returns 0; callers check m_ended.
uint32_t Bits(EXPLODESTATE* s, uint32_t need) {
  uint32_t val = s->m_bitbuf;
  while (s->m_bitcnt < need) {
    if (s->m_left == 0) {
      s->m_left = s->m_infun(s->m_inhow, &s->m_in);
      if (s->m_left == 0) {
        s->m_ended = true;
        return 0;
      }
    }
    val |= static_cast<uint32_t>(*s->m_in++) << s->m_bitcnt;
    --s->m_left;
    s->m_bitcnt += 8;
  }
  s->m_bitbuf = val >> need;
  s->m_bitcnt -= need;
  return val & ((1u << need) - 1);
}

// Codes are stored with every bit inverted, the canonical code's first bit first.
// Returns the symbol, or -1 when the input ran out. The format's three codes are
// complete, so every 13-bit pattern holds a code and the final return is unreachable.
int32_t Decode(EXPLODESTATE* s, const EXPLODECODE& code) {
  int32_t value = 0;  // bits read so far
  int32_t first = 0;  // first code of the current length
  int32_t index = 0;  // index of that code's symbol
  for (uint32_t len = 1; len <= MAX_BITS; ++len) {
    value |= static_cast<int32_t>(Bits(s, 1) ^ 1);
    if (s->m_ended) return -1;
    int32_t count = code.m_count[len];
    if (value - first < count) return code.m_symbol[index + value - first];
    index += count;
    first = (first + count) << 1;
    value <<= 1;
  }
  s->m_ended = true;
  return -1;
}

bool PutByte(EXPLODESTATE* s, uint8_t byte) {
  s->m_window[s->m_next++] = byte;
  if (s->m_next < WINDOW_SIZE) return true;
  s->m_next = 0;
  s->m_first = false;
  return s->m_outfun(s->m_outhow, s->m_window, WINDOW_SIZE) == 0;
}

int32_t DecodeStream(EXPLODESTATE* s) {
  const EXPLODETABLES& tables = Tables();
  uint32_t mode = Bits(s, 8);
  if (s->m_ended) return EXPLODE_INPUT_ENDED;
  if (mode > 1) return EXPLODE_BAD_MODE;
  uint32_t dict = Bits(s, 8);
  if (s->m_ended) return EXPLODE_INPUT_ENDED;
  if (dict < 4 || dict > 6) return EXPLODE_BAD_DICTIONARY;

  for (;;) {
    uint32_t isMatch = Bits(s, 1);
    if (s->m_ended) return EXPLODE_INPUT_ENDED;
    if (isMatch) {
      int32_t symbol = Decode(s, tables.m_length);
      if (symbol < 0) return EXPLODE_INPUT_ENDED;
      uint32_t len = s_lengthBase[symbol] + Bits(s, s_lengthExtra[symbol]);
      if (s->m_ended) return EXPLODE_INPUT_ENDED;
      if (len == END_LENGTH) return EXPLODE_OK;
      uint32_t lowBits = len == 2 ? 2 : dict;
      symbol = Decode(s, tables.m_distance);
      if (symbol < 0) return EXPLODE_INPUT_ENDED;
      uint32_t dist = (static_cast<uint32_t>(symbol) << lowBits) + Bits(s, lowBits) + 1;
      if (s->m_ended) return EXPLODE_INPUT_ENDED;
      if (s->m_first && dist > s->m_next) return EXPLODE_DISTANCE_TOO_FAR;
      // dist is at most 64 << 6 = 4,096, so the source stays inside the window.
      while (len--) {
        uint8_t byte = s->m_window[(s->m_next + WINDOW_SIZE - dist) % WINDOW_SIZE];
        if (!PutByte(s, byte)) return EXPLODE_OUTPUT_FAILED;
      }
    } else {
      int32_t literal;
      if (mode) {
        literal = Decode(s, tables.m_literal);
        if (literal < 0) return EXPLODE_INPUT_ENDED;
      } else {
        literal = static_cast<int32_t>(Bits(s, 8));
        if (s->m_ended) return EXPLODE_INPUT_ENDED;
      }
      if (!PutByte(s, static_cast<uint8_t>(literal))) return EXPLODE_OUTPUT_FAILED;
    }
  }
}

}  // namespace

int32_t SCompExplode(SCOMPEXPLODEIN infun, void* inhow, SCOMPEXPLODEOUT outfun, void* outhow) {
  EXPLODESTATE s;
  s.m_infun = infun;
  s.m_inhow = inhow;
  s.m_in = nullptr;
  s.m_left = 0;
  s.m_bitbuf = 0;
  s.m_bitcnt = 0;
  s.m_ended = false;
  s.m_outfun = outfun;
  s.m_outhow = outhow;
  s.m_next = 0;
  s.m_first = true;
  int32_t result = DecodeStream(&s);
  if (result != EXPLODE_OUTPUT_FAILED && s.m_next) {
    if (s.m_outfun(s.m_outhow, s.m_window, s.m_next) && result == EXPLODE_OK) result = EXPLODE_OUTPUT_FAILED;
  }
  return result;
}

namespace {

struct EXPLODEBUFFERS {
  const uint8_t* m_in;
  uint32_t m_inLeft;
  uint8_t* m_out;
  uint32_t m_outSize;
  uint32_t m_outCapacity;
};

uint32_t BufferIn(void* inhow, const uint8_t** buffer) {
  EXPLODEBUFFERS* b = static_cast<EXPLODEBUFFERS*>(inhow);
  uint32_t bytes = b->m_inLeft;
  *buffer = b->m_in;
  b->m_inLeft = 0;
  return bytes;
}

int32_t BufferOut(void* outhow, const uint8_t* data, uint32_t bytes) {
  EXPLODEBUFFERS* b = static_cast<EXPLODEBUFFERS*>(outhow);
  uint32_t room = b->m_outCapacity - b->m_outSize;
  // More output than the capacity is corrupt data: keep what fits and stop.
  uint32_t copy = bytes < room ? bytes : room;
  memcpy(b->m_out + b->m_outSize, data, copy);
  b->m_outSize += copy;
  return copy < bytes;
}

}  // namespace

int32_t SCompExplodeBuffer(void* dest, uint32_t* destsize, const void* source, uint32_t sourcesize) {
  EXPLODEBUFFERS b = {static_cast<const uint8_t*>(source), sourcesize, static_cast<uint8_t*>(dest), 0, *destsize};
  int32_t result = SCompExplode(BufferIn, &b, BufferOut, &b);
  *destsize = b.m_outSize;
  return result;
}

uint64_t SCompExplodeBound(uint64_t sourcesize) { return 518u * 8u * sourcesize; }
