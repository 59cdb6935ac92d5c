// CRandom: the pseudo-random generator of the math library. A state of two words is
// stepped by an additive lagged generator over a fixed table of 64 random words; on
// top sit integer rolls, uniform, exponential and normal deviates, random directions,
// shuffles, an XOR scrambler, and hashes of integer coordinates that feed the lattice
// noise. A state is a plain value: copying it forks the sequence. States are not
// locked; the spare normal deviates are process-wide and unlocked.
#pragma once

#include <cstdint>

#include "Quorrel/C2Vector.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/CMath.h"
#include "SErr.h"

namespace NQuorrel {

class CRandom {
public:
  // Running sum, which is also the last value returned.
  uint32_t m_sum = 0;
  // Four byte offsets into the table, multiples of 4: bits 24-31 A (words 0-46),
  // 16-23 B (0-52), 8-15 C (0-58), 0-7 D (0-60).
  uint32_t m_offsets = 0;

  // Sum = seed; offsets = the seed modulo 47, 53, 59 and 61 (as word indices).
  void SetSeed(uint32_t seed);
  // SetSeed(HashText(text)); text must not be null.
  void SetSeed(const char* text);
  // h = first byte; for each further byte c: h ^= h * 31277, h += c. 0 for "".
  static uint32_t HashText(const char* password);

  // n in [0, sides); sides must be above 0.
  static uint32_t Roll(uint32_t sides, CRandom& state);
  // count consecutive raw words.
  static void Fill(uint32_t* buf, uint32_t count, CRandom& state);

  // Uniform in [0, 1); the double forms draw two words per value.
  static void FillUniform(float* buf, uint32_t count, CRandom& state);
  static void FillUniform(double* buf, uint32_t count, CRandom& state);
  // Uniform in (0, 1].
  static void FillUniformOpen(float* buf, uint32_t count, CRandom& state);
  static void FillUniformOpen(double* buf, uint32_t count, CRandom& state);
  // Uniform in [-1, 0) and (0, 1], never 0.
  static void FillUniformSigned(float* buf, uint32_t count, CRandom& state);
  static void FillUniformSigned(double* buf, uint32_t count, CRandom& state);

  // Exponential deviate of mean 1 (or of the given mean); R is float or double.
  template <class R>
  static R Exponential(CRandom& state);
  template <class R>
  static R Exponential(R mean, CRandom& state);
  static void FillExponential(float* buf, uint32_t count, CRandom& state);
  static void FillExponential(double* buf, uint32_t count, CRandom& state);
  static void FillExponential(float* buf, uint32_t count, float mean, CRandom& state);
  static void FillExponential(double* buf, uint32_t count, double mean, CRandom& state);

  // Standard normal deviate by the Box-Muller form: every second call of a precision
  // returns the spare kept from the call before.
  template <class R>
  static R Normal(CRandom& state);
  template <class R>
  static R Normal(R mean, R deviation, CRandom& state);
  static void FillNormal(float* buf, uint32_t count, CRandom& state);
  static void FillNormal(double* buf, uint32_t count, CRandom& state);
  static void FillNormal(float* buf, uint32_t count, float mean, float deviation, CRandom& state);
  static void FillNormal(double* buf, uint32_t count, double mean, double deviation, CRandom& state);

  // Unit vectors in random directions.
  static C2Vector Direction2(CRandom& state);
  static C3Vector Direction3(CRandom& state);
  static void FillDirections(C2Vector* buf, uint32_t count, CRandom& state);
  static void FillDirections(C3Vector* buf, uint32_t count, CRandom& state);

  // In place: for i = 1 .. n-1, elements i and Roll(i + 1) are exchanged.
  static void Shuffle(char* text, CRandom& state);  // zero-terminated
  static void Shuffle(char* buf, uint32_t n, CRandom& state);
  static void Shuffle(uint8_t* buf, uint32_t n, CRandom& state);
  static void Shuffle(uint16_t* buf, uint32_t n, CRandom& state);
  static void Shuffle(uint32_t* buf, uint32_t n, CRandom& state);
  static void Shuffle(float* buf, uint32_t n, CRandom& state);
  static void Shuffle(double* buf, uint32_t n, CRandom& state);

  // XORs each whole 32-bit word of the (4-byte aligned) buffer with the sequence of
  // the seed; trailing bytes stay. Applying it twice restores the buffer.
  static void Scramble(void* buf, uint32_t length, uint32_t seed);
  static void Scramble(void* buf, uint32_t length, const char* password);

  // Stateless hashes of integer coordinates.
  static uint32_t Hash1(uint32_t x);
  static uint32_t Hash2(uint32_t x, uint32_t y);
  static uint32_t Hash3(uint32_t x, uint32_t y, uint32_t z);
  static uint32_t Hash4(uint32_t x, uint32_t y, uint32_t z, uint32_t w);
  static uint32_t Hash1(int32_t x) { return Hash1(uint32_t(x)); }
  static uint32_t Hash2(int32_t x, int32_t y) { return Hash2(uint32_t(x), uint32_t(y)); }
  static uint32_t Hash3(int32_t x, int32_t y, int32_t z) { return Hash3(uint32_t(x), uint32_t(y), uint32_t(z)); }
  static uint32_t Hash4(int32_t x, int32_t y, int32_t z, int32_t w) {
    return Hash4(uint32_t(x), uint32_t(y), uint32_t(z), uint32_t(w));
  }

  // Hashes of a cell's corners (offsets 0 and 1) or of a point's neighbourhood
  // (offsets -1, 0 and 1), the first coordinate varying fastest.
  static void HashCell1(int32_t x, uint32_t (&vtx)[2]);
  static void HashCell1(int32_t x, uint32_t (&vtx)[3]);
  static void HashCell2(int32_t x, int32_t y, uint32_t (&vtx)[4]);
  static void HashCell2(int32_t x, int32_t y, uint32_t (&vtx)[9]);
  static void HashCell3(int32_t x, int32_t y, int32_t z, uint32_t (&vtx)[8]);
  static void HashCell3(int32_t x, int32_t y, int32_t z, uint32_t (&vtx)[27]);

  // Smooth lattice noise in [0, 1]; equal coordinates give equal results.
  static float Noise1(double x);
  static float Noise2(double x, double y);
  static float Noise3(double x, double y, double z);
  // Noise3, and in gradient the partial derivatives of the interpolant before remapping.
  static float Noise3Gradient(double x, double y, double z, C3Vector& gradient);
  // Five octaves of Noise3Gradient weighted 1, 1/2 .. 1/16 and scaled by 16/31; the
  // gradient is the plain sum of the octave gradients.
  static float FractalNoise3(double x, double y, double z, C3Vector& gradient);

  // The spare normal deviates; 0 means none is held.
  static float s_spareNormal;
  static double s_spareNormalD;
};

// The deviates exist in single and double precision only.
template <>
float CRandom::Exponential<float>(CRandom& state);
template <>
double CRandom::Exponential<double>(CRandom& state);
template <>
float CRandom::Exponential<float>(float mean, CRandom& state);
template <>
double CRandom::Exponential<double>(double mean, CRandom& state);
template <>
float CRandom::Normal<float>(CRandom& state);
template <>
double CRandom::Normal<double>(CRandom& state);
template <>
float CRandom::Normal<float>(float mean, float deviation, CRandom& state);
template <>
double CRandom::Normal<double>(double mean, double deviation, CRandom& state);

// Steps the state and returns the new sum.
uint32_t CRandomNextUInt32(CRandom& state);

inline uint32_t CRandom::Roll(uint32_t sides, CRandom& state) {
  if (!(sides > 0)) SErrDisplayError(BRASK_ERR_ASSERT, __FILE__, __LINE__, "sides > 0", 0, 1);
  return CMath::umulhi(sides, CRandomNextUInt32(state));
}

// The program's global generator, seeded with 0 and reseeded from the clock at start-up.
extern CRandom g_random;

}  // namespace NQuorrel
