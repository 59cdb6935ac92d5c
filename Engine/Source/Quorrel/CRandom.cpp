/*
 * Produces a repeatable stream of 32-bit words from a small state and a fixed table, and shapes it
 * into uniform, exponential and normal values, directions, shuffles and a reversible scrambling of
 * buffers. The stream functions draw through CRandomNextUInt32 or Roll and advance the state they
 * are given, so the number and order of draws is part of their result. Separate from that stream,
 * the Hash functions map integers to words through the same table without any state, and the
 * HashCell functions apply them to the corners or neighbours of a lattice cell.
 */
#include "Quorrel/CRandom.h"

#include <cstring>

#include "Quorrel/CRandomTable.h"
#include "SStr.h"

namespace NQuorrel {

// Random content, fixed at build time; sequences and hashes follow from it.
extern const uint32_t s_randomTable[64] = {
    0x4DB6C866, 0xAACF1B3D, 0x89AE4C0A, 0x9DF7C43A, 0xDD5CC764, 0x719FE0A2, 0x2B74CBB9, 0xA3B40FFB,
    0x6ACC0ABC, 0xA077D096, 0x4228BE95, 0x0089A67D, 0xAB0F9AFB, 0xB7060499, 0xB4D21E59, 0x5C0BE4F8,
    0xF05C00EB, 0x96BB738F, 0x322740FA, 0xF7BA8487, 0x1F980CBB, 0x98BC9DB1, 0x9478E86F, 0xA485D01B,
    0x419BAEB3, 0xB6450FBE, 0x3F3F5C44, 0x708E52A0, 0x7B7E4774, 0x9E5E77C9, 0xC4C76741, 0x43085DAA,
    0x10C7116A, 0xAA61BDBC, 0x7952BBE6, 0x72B5EFC7, 0x0B02B314, 0xDB731B53, 0xA25F0EB8, 0x7E88543F,
    0x627293AA, 0xAED8FA09, 0x1509AEAD, 0xC36900ED, 0x2361C0A0, 0x382D947F, 0x526C8774, 0x04F3F09B,
    0xBEE2D4ED, 0xDD775ABB, 0xA31E121F, 0xE0CB88F1, 0x6CC29532, 0xB13F8EF1, 0x0519C905, 0x1FF82984,
    0x76392BF3, 0xCA41800B, 0xF0EB2952, 0x247D0CC3, 0x80528E5C, 0x26DEE2A0, 0xA5A36336, 0x753603F4,
};

CRandom g_random;  // all zero: the state of SetSeed(0)

// Second half of the last normal pair, held per class and not per state; 0 means that none is
// waiting.
float CRandom::s_spareNormal = 0.0f;
double CRandom::s_spareNormalD = 0.0;

namespace {

#define CRANDOM_CHECK(expr, text)                                                    \
  do {                                                                               \
    if (!(expr)) SErrDisplayError(BRASK_ERR_ASSERT, __FILE__, __LINE__, text, 0, 1); \
  } while (0)

#define CHECK_BUF(buf) CRANDOM_CHECK((buf) != nullptr, "buf != __null")

// Offsets count bytes, four to a table word, so 184 selects word 46.
uint32_t T(uint32_t byteOffset) { return s_randomTable[byteOffset >> 2]; }

float FloatFromBits(uint32_t b) {
  float f;
  memcpy(&f, &b, 4);
  return f;
}

double DoubleFromWords(uint32_t hi, uint32_t lo) {
  uint64_t b = (uint64_t(hi) << 32) | lo;
  double d;
  memcpy(&d, &b, 8);
  return d;
}

// x in [1, 2) from one word.
float One2(uint32_t w) { return FloatFromBits((w & 0x7FFFFF) | 0x3F800000); }

// x in [1, 2) from two words, the first into the high word.
double One2D(CRandom& state) {
  // Two statements fix which draw becomes the high word; as arguments of one call their order
  // would be unspecified.
  uint32_t w1 = CRandomNextUInt32(state);
  uint32_t w2 = CRandomNextUInt32(state);
  return DoubleFromWords((w1 & 0xFFFFF) | 0x3FF00000, w2);
}

// Bit 31 picks the sign and is not among the bits that formed x. With x in [1, 2) the result is in
// (0, 1] or [-1, 0), so 0 does not occur: x = 1.25 gives 0.75 or -0.75.
float Signed(uint32_t w, float x) { return (w & 0x80000000u) ? 2.0f - x : x - 2.0f; }

// Multiplying by ln 2 turns the base-2 logarithm into the natural one.
float Ln(float x) { return float(CMath::log2(double(x))) * 0.6931472f; }
double Ln(double x) { return CMath::log2(x) * 0.6931471805599453; }

// After step i the first i + 1 elements have been mixed among themselves, which needs Roll(i + 1)
// to yield an index from 0 to i. For n of 0 or 1 nothing is drawn.
template <class E>
void ShuffleElements(E* buf, uint32_t n, CRandom& state) {
  for (uint32_t i = 1; i < n; ++i) {
    uint32_t j = CRandom::Roll(i + 1, state);
    E t = buf[i];
    buf[i] = buf[j];
    buf[j] = t;
  }
}

}  // namespace

// m_offsets packs four byte offsets into the table, each walking backwards round its own ring of
// 47, 53, 59 or 61 words in steps of 1, 3, 6 and 7 words. The ring lengths are distinct primes, so
// the four positions recur together after 47 * 53 * 59 * 61 = 8965109 draws.
uint32_t CRandomNextUInt32(CRandom& state) {
  int32_t a = int32_t(state.m_offsets >> 24) - 4;
  int32_t b = int32_t((state.m_offsets >> 16) & 0xFF) - 12;
  int32_t c = int32_t((state.m_offsets >> 8) & 0xFF) - 24;
  int32_t d = int32_t(state.m_offsets & 0xFF) - 28;
  // A step below zero re-enters at the top of the ring: from offset 0, a becomes -4 + 188 = 184,
  // the last of its 47 words.
  if (a < 0) a += 188;
  if (b < 0) b += 212;
  if (c < 0) c += 236;
  if (d < 0) d += 244;
  // The different rotations keep equal table words from cancelling in the XOR when two offsets
  // meet.
  state.m_sum += Rotl(T(a), 1) ^ Rotl(T(b), 2) ^ Rotl(T(c), 3) ^ T(d);
  state.m_offsets = uint32_t(a) << 24 | uint32_t(b) << 16 | uint32_t(c) << 8 | uint32_t(d);
  return state.m_sum;
}

void CRandom::SetSeed(uint32_t seed) {
  m_sum = seed;
  // Each remainder is shifted two bits further than its byte, which multiplies it by 4 into a byte
  // offset. Seed 100 leaves 6, 47, 41 and 39, stored as 24, 188, 164 and 156.
  m_offsets = (seed % 47) << 26 | (seed % 53) << 18 | (seed % 59) << 10 | (seed % 61) << 2;
}

void CRandom::SetSeed(const char* text) { SetSeed(HashText(text)); }

uint32_t CRandom::HashText(const char* password) {
  CRANDOM_CHECK(password != nullptr, "password != __null");
  uint32_t length = SStrLen(password);
  if (length == 0) return 0;
  // The cast makes characters above 127 hash alike whether char is signed or not. The text "ab"
  // starts at 97, becomes 3033964 after the multiply and XOR, and ends at 3034062.
  uint32_t h = uint8_t(password[0]);
  for (uint32_t i = 1; i < length; ++i) {
    h ^= h * 31277u;
    h += uint8_t(password[i]);
  }
  return h;
}

void CRandom::Fill(uint32_t* buf, uint32_t count, CRandom& state) {
  CHECK_BUF(buf);
  for (uint32_t i = 0; i < count; ++i) buf[i] = CRandomNextUInt32(state);
}

void CRandom::FillUniform(float* buf, uint32_t count, CRandom& state) {
  CHECK_BUF(buf);
  // Yields [0, 1) in steps of 2^-23; 1 is not reached.
  for (uint32_t i = 0; i < count; ++i) buf[i] = One2(CRandomNextUInt32(state)) - 1.0f;
}

void CRandom::FillUniform(double* buf, uint32_t count, CRandom& state) {
  CHECK_BUF(buf);
  for (uint32_t i = 0; i < count; ++i) buf[i] = One2D(state) - 1.0;
}

void CRandom::FillUniformOpen(float* buf, uint32_t count, CRandom& state) {
  CHECK_BUF(buf);
  // Subtracting from 2 mirrors the range to (0, 1], which leaves out 0 instead of 1.
  for (uint32_t i = 0; i < count; ++i) buf[i] = 2.0f - One2(CRandomNextUInt32(state));
}

void CRandom::FillUniformOpen(double* buf, uint32_t count, CRandom& state) {
  CHECK_BUF(buf);
  for (uint32_t i = 0; i < count; ++i) buf[i] = 2.0 - One2D(state);
}

void CRandom::FillUniformSigned(float* buf, uint32_t count, CRandom& state) {
  CHECK_BUF(buf);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t w = CRandomNextUInt32(state);
    buf[i] = Signed(w, One2(w));
  }
}

void CRandom::FillUniformSigned(double* buf, uint32_t count, CRandom& state) {
  CHECK_BUF(buf);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t w1 = CRandomNextUInt32(state);
    uint32_t w2 = CRandomNextUInt32(state);
    float x = float(DoubleFromWords((w1 & 0xFFFFF) | 0x3FF00000, w2));
    // Rounding may reach 2, which would map to 0; keep x below 2.
    if (x >= 2.0f) x = FloatFromBits(0x3FFFFFFF);
    buf[i] = Signed(w1, x);
  }
}

template <>
float CRandom::Exponential<float>(CRandom& state) {
  // The argument is in (0, 1], so the logarithm of 0 cannot arise. The smallest argument, 2^-23,
  // limits the result to about 15.94.
  return -Ln(2.0f - One2(CRandomNextUInt32(state)));
}

template <>
double CRandom::Exponential<double>(CRandom& state) {
  return -Ln(2.0 - One2D(state));
}

template <>
float CRandom::Exponential<float>(float mean, CRandom& state) {
  return mean * Exponential<float>(state);
}

template <>
double CRandom::Exponential<double>(double mean, CRandom& state) {
  return mean * Exponential<double>(state);
}

void CRandom::FillExponential(float* buf, uint32_t count, CRandom& state) {
  CHECK_BUF(buf);
  for (uint32_t i = 0; i < count; ++i) buf[i] = Exponential<float>(state);
}

void CRandom::FillExponential(double* buf, uint32_t count, CRandom& state) {
  CHECK_BUF(buf);
  for (uint32_t i = 0; i < count; ++i) buf[i] = Exponential<double>(state);
}

void CRandom::FillExponential(float* buf, uint32_t count, float mean, CRandom& state) {
  CHECK_BUF(buf);
  for (uint32_t i = 0; i < count; ++i) buf[i] = Exponential<float>(mean, state);
}

void CRandom::FillExponential(double* buf, uint32_t count, double mean, CRandom& state) {
  CHECK_BUF(buf);
  for (uint32_t i = 0; i < count; ++i) buf[i] = Exponential<double>(mean, state);
}

template <>
float CRandom::Normal<float>(CRandom& state) {
  // A waiting spare is used up without touching state, so calls alternate between two draws and
  // none.
  if (s_spareNormal != 0.0f) {
    float spare = s_spareNormal;
    s_spareNormal = 0.0f;
    return spare;
  }
  float u = 2.0f - One2(CRandomNextUInt32(state));
  float theta = (One2(CRandomNextUInt32(state)) - 1.0f) * 6.2831855f;
  // Box-Muller transform: u in (0, 1] sets the radius and theta the angle, and cosine and sine
  // give two independent normals. For u = 0.1353 r is about 2, so theta = pi/6 returns 1.732 and
  // keeps 1.
  float r = CMath::sqrt(-2.0f * Ln(u));
  // A product of exactly 0, as with theta = 0, reads as an empty slot, and the next call draws a
  // new pair.
  s_spareNormal = r * sinf(theta);
  return r * cosf(theta);
}

template <>
double CRandom::Normal<double>(CRandom& state) {
  if (s_spareNormalD != 0.0) {
    double spare = s_spareNormalD;
    s_spareNormalD = 0.0;
    return spare;
  }
  double u = 2.0 - One2D(state);
  double theta = (One2D(state) - 1.0) * 6.28318530718;
  double r = CMath::sqrt(-2.0 * Ln(u));
  s_spareNormalD = r * sin(theta);
  return r * cos(theta);
}

template <>
float CRandom::Normal<float>(float mean, float deviation, CRandom& state) {
  // The spare is stored before scaling, so it can serve a later call with another mean and
  // deviation.
  return mean + deviation * Normal<float>(state);
}

template <>
double CRandom::Normal<double>(double mean, double deviation, CRandom& state) {
  return mean + deviation * Normal<double>(state);
}

void CRandom::FillNormal(float* buf, uint32_t count, CRandom& state) {
  CHECK_BUF(buf);
  // Starting from an empty slot, an odd count leaves a spare for the next Normal<float> call.
  for (uint32_t i = 0; i < count; ++i) buf[i] = Normal<float>(state);
}

void CRandom::FillNormal(double* buf, uint32_t count, CRandom& state) {
  CHECK_BUF(buf);
  for (uint32_t i = 0; i < count; ++i) buf[i] = Normal<double>(state);
}

void CRandom::FillNormal(float* buf, uint32_t count, float mean, float deviation, CRandom& state) {
  CHECK_BUF(buf);
  for (uint32_t i = 0; i < count; ++i) buf[i] = Normal<float>(mean, deviation, state);
}

void CRandom::FillNormal(double* buf, uint32_t count, double mean, double deviation, CRandom& state) {
  CHECK_BUF(buf);
  for (uint32_t i = 0; i < count; ++i) buf[i] = Normal<double>(mean, deviation, state);
}

C2Vector CRandom::Direction2(CRandom& state) {
  float theta = (One2(CRandomNextUInt32(state)) - 1.0f) * 6.2831855f;
  C2Vector v;
  v.x = cosf(theta);
  v.y = sinf(theta);
  return v;
}

C3Vector CRandom::Direction3(CRandom& state) {
  uint32_t w = CRandomNextUInt32(state);
  // Equal slices of a sphere's height have equal surface area, so a uniform z with a uniform angle
  // spreads directions evenly.
  float z = Signed(w, One2(w));
  float theta = (One2(CRandomNextUInt32(state)) - 1.0f) * 6.2831855f;
  CRANDOM_CHECK(z >= -1.0f && z <= 1.0f, "z >= -_1 && z <= _1");
  // Radius of the circle at height z, giving unit length: z = 0.6 leaves 0.8. The check above
  // keeps the root's argument from going negative.
  float r = CMath::sqrt(1.0f - z * z);
  return C3Vector(r * cosf(theta), r * sinf(theta), z);
}

void CRandom::FillDirections(C2Vector* buf, uint32_t count, CRandom& state) {
  CHECK_BUF(buf);
  for (uint32_t i = 0; i < count; ++i) buf[i] = Direction2(state);
}

void CRandom::FillDirections(C3Vector* buf, uint32_t count, CRandom& state) {
  CHECK_BUF(buf);
  for (uint32_t i = 0; i < count; ++i) buf[i] = Direction3(state);
}

void CRandom::Shuffle(char* text, CRandom& state) {
  CHECK_BUF(text);
  // The length leaves out the terminator, which therefore stays at the end.
  ShuffleElements(text, SStrLen(text), state);
}

void CRandom::Shuffle(char* buf, uint32_t n, CRandom& state) {
  CHECK_BUF(buf);
  ShuffleElements(buf, n, state);
}

void CRandom::Shuffle(uint8_t* buf, uint32_t n, CRandom& state) {
  CHECK_BUF(buf);
  ShuffleElements(buf, n, state);
}

void CRandom::Shuffle(uint16_t* buf, uint32_t n, CRandom& state) {
  CHECK_BUF(buf);
  ShuffleElements(buf, n, state);
}

void CRandom::Shuffle(uint32_t* buf, uint32_t n, CRandom& state) {
  CHECK_BUF(buf);
  ShuffleElements(buf, n, state);
}

void CRandom::Shuffle(float* buf, uint32_t n, CRandom& state) {
  CHECK_BUF(buf);
  ShuffleElements(buf, n, state);
}

void CRandom::Shuffle(double* buf, uint32_t n, CRandom& state) {
  CHECK_BUF(buf);
  ShuffleElements(buf, n, state);
}

// XORs whole words with the stream of a private state, so a second call with the same seed and
// length restores the buffer and no caller's sequence moves. The last length mod 4 bytes stay as
// they are: of 10 bytes, 8 change.
void CRandom::Scramble(void* buf, uint32_t length, uint32_t seed) {
  // The address is tested at its full width, never through a cast to 32 bits.
  CRANDOM_CHECK((reinterpret_cast<uintptr_t>(buf) & 3) == 0, "(ulong(buf) & 3) == 0");
  CRandom local;
  local.SetSeed(seed);
  uint8_t* p = static_cast<uint8_t*>(buf);
  for (uint32_t i = 0; i < length / 4; ++i, p += 4) {
    uint32_t w;
    memcpy(&w, p, 4);
    w ^= CRandomNextUInt32(local);
    memcpy(p, &w, 4);
  }
}

void CRandom::Scramble(void* buf, uint32_t length, const char* password) {
  CRANDOM_CHECK(password != nullptr, "password != __null");
  Scramble(buf, length, HashText(password));
}

uint32_t CRandom::Hash1(uint32_t x) {
  // Four 6-bit fields of y pick the table words, covering bits 0 to 23; the rotations carry the
  // top byte of x into that range. For x = 0 all four picks are entry 0, and only their different
  // rotations prevent the XOR from cancelling.
  uint32_t y = x ^ Rotl(x, 21) ^ Rotl(x, 11);
  return Rotl(s_randomTable[(y >> 6) & 63], 1) ^ s_randomTable[y & 63] ^ Rotl(s_randomTable[(y >> 12) & 63], 2) ^
         Rotl(s_randomTable[(y >> 18) & 63], 3);
}

// Later arguments are hashed innermost and folded into the one before, so argument order matters.
// Hash3 and Hash4 extend this nesting.
uint32_t CRandom::Hash2(uint32_t x, uint32_t y) { return Hash1(x ^ Rotl(Hash1(y), 4)); }

uint32_t CRandom::Hash3(uint32_t x, uint32_t y, uint32_t z) { return Hash1(x ^ Rotl(Hash2(y, z), 4)); }

uint32_t CRandom::Hash4(uint32_t x, uint32_t y, uint32_t z, uint32_t w) { return Hash1(x ^ Rotl(Hash3(y, z, w), 4)); }

// Coordinates step with wrap-around: neighbours of the extreme integers stay defined.
void CRandom::HashCell1(int32_t x, uint32_t (&vtx)[2]) {
  uint32_t ux = uint32_t(x);
  vtx[0] = Hash1(ux);
  // This equals vtx[0] of the cell at x + 1, so adjoining cells agree on their common corner.
  vtx[1] = Hash1(ux + 1);
}

void CRandom::HashCell1(int32_t x, uint32_t (&vtx)[3]) {
  uint32_t ux = uint32_t(x);
  // The three-entry form is centred, with x itself at vtx[1]. For i = 0 the unsigned sum gives x -
  // 1.
  for (uint32_t i = 0; i < 3; ++i) vtx[i] = Hash1(ux + i - 1);
}

void CRandom::HashCell2(int32_t x, int32_t y, uint32_t (&vtx)[4]) {
  // x runs fastest: vtx[1] is (x + 1, y) and vtx[2] is (x, y + 1).
  for (uint32_t j = 0; j < 2; ++j)
    for (uint32_t i = 0; i < 2; ++i) vtx[i + 2 * j] = Hash2(uint32_t(x) + i, uint32_t(y) + j);
}

void CRandom::HashCell2(int32_t x, int32_t y, uint32_t (&vtx)[9]) {
  // The centre (x, y) lands at vtx[4], with its eight neighbours around it.
  for (uint32_t j = 0; j < 3; ++j)
    for (uint32_t i = 0; i < 3; ++i) vtx[i + 3 * j] = Hash2(uint32_t(x) + i - 1, uint32_t(y) + j - 1);
}

void CRandom::HashCell3(int32_t x, int32_t y, int32_t z, uint32_t (&vtx)[8]) {
  // Bits 0, 1 and 2 of the index are the steps in x, y and z, so vtx[5] is (x + 1, y, z + 1).
  for (uint32_t k = 0; k < 2; ++k)
    for (uint32_t j = 0; j < 2; ++j)
      for (uint32_t i = 0; i < 2; ++i)
        vtx[i + 2 * j + 4 * k] = Hash3(uint32_t(x) + i, uint32_t(y) + j, uint32_t(z) + k);
}

void CRandom::HashCell3(int32_t x, int32_t y, int32_t z, uint32_t (&vtx)[27]) {
  // The centre is at 1 + 3 + 9 = 13; vtx[0] and vtx[26] are the opposite corners, one step down
  // and one step up on each axis.
  for (uint32_t k = 0; k < 3; ++k)
    for (uint32_t j = 0; j < 3; ++j)
      for (uint32_t i = 0; i < 3; ++i)
        vtx[i + 3 * j + 9 * k] = Hash3(uint32_t(x) + i - 1, uint32_t(y) + j - 1, uint32_t(z) + k - 1);
}

}  // namespace NQuorrel
