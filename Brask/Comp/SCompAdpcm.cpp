#include "SCompAdpcm.h"

#include "SErr.h"

namespace {

// The published IMA ADPCM step sizes.
const int32_t s_stepTable[89] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// Step index adjustment by the low five bits of a data code.
const int32_t s_indexAdjust[32] = {-1, 0, -1, 4, -1, 2, -1, 6, -1, 1, -1, 5, -1, 3, -1, 7,
                                   -1, 1, -1, 5, -1, 3, -1, 7, -1, 2, -1, 4, -1, 6, -1, 8};

const int32_t MAX_INDEX = 88;
const int32_t START_INDEX = 44;
const uint8_t CODE_REPEAT = 0x80;
const uint8_t CODE_STEP_UP = 0x81;
const uint8_t CODE_STEP_DOWN = 0x82;

int32_t ClampIndex(int32_t index) { return index < 0 ? 0 : (index > MAX_INDEX ? MAX_INDEX : index); }

int32_t ReadSample(const uint8_t* p) { return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8))); }

void WriteSample(uint8_t* p, int32_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
}

int32_t MovePrediction(int32_t prediction, int32_t delta, bool below) {
  if (below) return prediction - delta < -32768 ? -32768 : prediction - delta;
  return prediction + delta > 32767 ? 32767 : prediction + delta;
}

}  // namespace

uint32_t SCompAdpcmEncode(void* out, uint32_t capacity, const void* samples, uint32_t samplebytes, uint32_t channels,
                          uint32_t bits) {
  BRASK_ASSERT(channels == 1 || channels == 2);
  BRASK_ASSERT(bits >= 4 && bits <= 6);
  uint8_t* dst = static_cast<uint8_t*>(out);
  const uint8_t* src = static_cast<const uint8_t*>(samples);
  if (capacity < 2) return 2;
  dst[0] = 0;
  dst[1] = static_cast<uint8_t>(bits - 1);

  uint32_t count = samplebytes / 2;
  // Fewer samples than channels: only those present go into the header, which the
  // decoder reads the same way; never read past the input.
  uint32_t firsts = count < channels ? count : channels;
  uint32_t written = 2 + 2 * firsts;
  if (written > capacity) return written;
  int32_t prediction[2] = {0, 0};
  int32_t index[2] = {START_INDEX, START_INDEX};
  for (uint32_t c = 0; c < firsts; ++c) {
    prediction[c] = ReadSample(src + 2 * c);
    WriteSample(dst + 2 + 2 * c, prediction[c]);
  }

  // Step-raising codes cost bytes without producing samples, so their number is bounded.
  int64_t budget = static_cast<int64_t>(count) - written;
  if (budget < 0) budget = 0;

  uint32_t highBit = 1u << (bits - 2);
  if (highBit > 0x20) highBit = 0x20;
  for (uint32_t n = firsts; n < count; ++n) {
    uint32_t c = n % channels;
    // Room for at least one code and the data code after it.
    if (written + 2 > capacity) return written + 2;
    int32_t sample = ReadSample(src + 2 * n);
    int32_t step = s_stepTable[index[c]];
    bool below = sample < prediction[c];
    int32_t diff = below ? prediction[c] - sample : sample - prediction[c];
    // A data code moves the prediction by at least step >> (bits - 1); for an exact
    // match that is worse than repeating it, so silence stays exact.
    if (diff < (step >> bits) || (diff == 0 && (step >> (bits - 1)) > 0)) {
      index[c] = ClampIndex(index[c] - 1);
      dst[written++] = CODE_REPEAT;
      continue;
    }
    while (diff > 2 * step && index[c] <= MAX_INDEX - 1 && budget > 0) {
      // Every raise must leave room for the data code that follows it.
      if (written + 2 > capacity) return written + 2;
      index[c] = ClampIndex(index[c] + 8);
      step = s_stepTable[index[c]];
      dst[written++] = CODE_STEP_UP;
      --budget;
    }
    uint32_t code = 0;
    int32_t sum = 0;
    int32_t probe = step;
    for (uint32_t bit = 1; bit <= highBit; bit <<= 1) {
      if (sum + probe <= diff) {
        code |= bit;
        sum += probe;
      }
      probe >>= 1;
    }
    prediction[c] = MovePrediction(prediction[c], sum + (step >> (bits - 1)), below);
    dst[written++] = static_cast<uint8_t>((below ? 0x40 : 0) | code);
    index[c] = ClampIndex(index[c] + s_indexAdjust[code & 0x1F]);
  }
  return written;
}

uint32_t SCompAdpcmDecode(void* out, uint32_t capacity, const void* in, uint32_t inbytes, uint32_t channels) {
  BRASK_ASSERT(channels == 1 || channels == 2);
  uint8_t* dst = static_cast<uint8_t*>(out);
  const uint8_t* src = static_cast<const uint8_t*>(in);
  if (inbytes < 2) return 0;
  uint32_t shift = src[1];
  // A header cut short holds the first samples it has, as the encoder writes them
  // for input with fewer samples than channels.
  uint32_t firsts = (inbytes - 2) / 2 < channels ? (inbytes - 2) / 2 : channels;
  int32_t prediction[2] = {0, 0};
  int32_t index[2] = {START_INDEX, START_INDEX};
  uint32_t written = 0;
  for (uint32_t c = 0; c < firsts; ++c) {
    prediction[c] = ReadSample(src + 2 + 2 * c);
    if (capacity - written < 2) return written;
    WriteSample(dst + written, prediction[c]);
    written += 2;
  }

  uint32_t c = channels - 1;  // switched before every byte, so channel 0 comes first
  for (uint32_t pos = 2 + 2 * channels; pos < inbytes; ++pos) {
    if (capacity - written < 2) break;
    if (channels == 2) c ^= 1;
    uint8_t code = src[pos];
    if (code < 0x80) {
      int32_t step = s_stepTable[index[c]];
      // The shift byte is outside data: shifts of 15 and more leave nothing of any step
      // (and a shift of 32 or more would be undefined).
      int32_t delta = shift < 16 ? step >> shift : 0;
      for (uint32_t k = 0; k < 6; ++k)
        if (code & (1u << k)) delta += step >> k;
      prediction[c] = MovePrediction(prediction[c], delta, (code & 0x40) != 0);
      WriteSample(dst + written, prediction[c]);
      written += 2;
      index[c] = ClampIndex(index[c] + s_indexAdjust[code & 0x1F]);
    } else if (code == CODE_REPEAT) {
      index[c] = ClampIndex(index[c] - 1);
      WriteSample(dst + written, prediction[c]);
      written += 2;
    } else if (code == CODE_STEP_UP || code == CODE_STEP_DOWN) {
      index[c] = ClampIndex(index[c] + (code == CODE_STEP_UP ? 8 : -8));
      if (channels == 2) c ^= 1;  // the next code is for the same channel
    }
  }
  return written;
}
