// Modular exponentiation with a 256-bit modulus and exponent against GMP's mpz_powm on
// the same numbers.
#include "SBig.h"

#include <benchmark/benchmark.h>
#include <gmp.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// 256 bits (32 bytes, least significant first) with the top bit set; odd when asked.
std::vector<unsigned char> Number(uint32_t seed, bool odd) {
  std::vector<unsigned char> bytes(32);
  for (unsigned char& b : bytes) {
    seed = seed * 1103515245u + 12345u;
    b = static_cast<unsigned char>(seed >> 16);
  }
  bytes[31] |= 0x80;
  if (odd) bytes[0] |= 1;
  return bytes;
}

const std::vector<unsigned char> BASE = Number(1, false), EXPONENT = Number(2, false), MODULUS = Number(3, true);

void BM_SBigPowMod256(benchmark::State& state) {
  BigData *raw, *base, *exponent, *modulus, *result;
  SBigNew(&raw);
  SBigNew(&base);
  SBigNew(&exponent);
  SBigNew(&modulus);
  SBigNew(&result);
  SBigFromBinary(raw, BASE.data(), 32);
  SBigFromBinary(exponent, EXPONENT.data(), 32);
  SBigFromBinary(modulus, MODULUS.data(), 32);
  SBigMod(base, raw, modulus);  // both sides start from a reduced base
  for (auto _ : state) {
    SBigPowMod(result, base, exponent, modulus);
    benchmark::DoNotOptimize(result);
  }
  // The two libraries must agree on what they timed.
  unsigned char ours[32] = {}, theirs[32] = {};
  uint32_t count = 0;
  SBigToBinaryBuffer(result, ours, sizeof(ours), &count);
  mpz_t b, e, m, r;
  mpz_inits(b, e, m, r, nullptr);
  mpz_import(b, 32, -1, 1, 0, 0, BASE.data());
  mpz_import(e, 32, -1, 1, 0, 0, EXPONENT.data());
  mpz_import(m, 32, -1, 1, 0, 0, MODULUS.data());
  mpz_powm(r, b, e, m);
  size_t written = 0;
  mpz_export(theirs, &written, -1, 1, 0, 0, r);
  mpz_clears(b, e, m, r, nullptr);
  if (count != written || memcmp(ours, theirs, sizeof(ours)) != 0) state.SkipWithError("results differ from GMP");
  SBigDel(result);
  SBigDel(modulus);
  SBigDel(exponent);
  SBigDel(base);
  SBigDel(raw);
}

void BM_GmpPowm256(benchmark::State& state) {
  mpz_t base, exponent, modulus, result;
  mpz_inits(base, exponent, modulus, result, nullptr);
  mpz_import(base, 32, -1, 1, 0, 0, BASE.data());
  mpz_import(exponent, 32, -1, 1, 0, 0, EXPONENT.data());
  mpz_import(modulus, 32, -1, 1, 0, 0, MODULUS.data());
  mpz_mod(base, base, modulus);
  for (auto _ : state) {
    mpz_powm(result, base, exponent, modulus);
    benchmark::DoNotOptimize(result[0]._mp_d);
  }
  mpz_clears(base, exponent, modulus, result, nullptr);
}

}  // namespace

BENCHMARK(BM_SBigPowMod256);
BENCHMARK(BM_GmpPowm256);
