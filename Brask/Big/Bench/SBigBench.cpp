// Modular exponentiation with an odd 256-bit and 1,024-bit modulus (and an exponent of
// the same size) against GMP's mpz_powm on the same numbers.
#include "SBig.h"

#include "BenchCompare.h"

#include <benchmark/benchmark.h>
#include <gmp.h>

#include <cstdint>
#include <vector>

namespace {

// bits / 8 bytes, least significant first, with the top bit set; odd when asked.
std::vector<unsigned char> Number(uint32_t seed, uint32_t bits, bool odd) {
  std::vector<unsigned char> bytes(bits / 8);
  for (unsigned char& b : bytes) {
    seed = seed * 1103515245u + 12345u;
    b = static_cast<unsigned char>(seed >> 16);
  }
  // The last byte is the most significant; its top bit makes the number exactly bits wide, so 256
  // gives 32 full bytes.
  bytes.back() |= 0x80;
  if (odd) bytes[0] |= 1;
  return bytes;
}

struct OPERANDS {
  std::vector<unsigned char> base, exponent, modulus;
};

// Fixed seeds give both benchmarks the same three numbers for a given size.
OPERANDS Operands(int64_t bits) {
  uint32_t b = uint32_t(bits);
  return {Number(1, b, false), Number(2, b, false), Number(3, b, true)};
}

void BM_SBigPowMod(benchmark::State& state) {
  const OPERANDS op = Operands(state.range(0));
  const uint32_t size = uint32_t(op.modulus.size());
  BigData *raw, *base, *exponent, *modulus, *result;
  SBigNew(&raw);
  SBigNew(&base);
  SBigNew(&exponent);
  SBigNew(&modulus);
  SBigNew(&result);
  SBigFromBinary(raw, op.base.data(), size);
  SBigFromBinary(exponent, op.exponent.data(), size);
  SBigFromBinary(modulus, op.modulus.data(), size);
  SBigMod(base, raw, modulus);  // both sides start from a reduced base
  // Each pass computes the same value from unchanged operands, so the check after the loop needs
  // to look at the last result only.
  for (auto _ : state) {
    SBigPowMod(result, base, exponent, modulus);
    benchmark::DoNotOptimize(result);
  }
  // The two libraries must agree on what they timed.
  std::vector<unsigned char> ours(size), theirs(size);
  uint32_t count = 0;
  SBigToBinaryBuffer(result, ours.data(), size, &count);
  mpz_t b, e, m, r;
  mpz_inits(b, e, m, r, nullptr);
  // Order -1 with 1-byte words reads the bytes least significant first, as Number lays them out.
  mpz_import(b, size, -1, 1, 0, 0, op.base.data());
  mpz_import(e, size, -1, 1, 0, 0, op.exponent.data());
  mpz_import(m, size, -1, 1, 0, 0, op.modulus.data());
  // The base goes in unreduced here; reducing it first, as above, does not change the power modulo
  // m.
  mpz_powm(r, b, e, m);
  size_t written = 0;
  // GMP writes no zero bytes at the top, so written can be below size; theirs starts zeroed and
  // keeps zeros there.
  mpz_export(theirs.data(), &written, -1, 1, 0, 0, r);
  mpz_clears(b, e, m, r, nullptr);
  if (count != written || ours != theirs) state.SkipWithError("results differ from GMP");
  SBigDel(result);
  SBigDel(modulus);
  SBigDel(exponent);
  SBigDel(base);
  SBigDel(raw);
}

void BM_GmpPowm(benchmark::State& state) {
  const OPERANDS op = Operands(state.range(0));
  const size_t size = op.modulus.size();
  mpz_t base, exponent, modulus, result;
  mpz_inits(base, exponent, modulus, result, nullptr);
  mpz_import(base, size, -1, 1, 0, 0, op.base.data());
  mpz_import(exponent, size, -1, 1, 0, 0, op.exponent.data());
  mpz_import(modulus, size, -1, 1, 0, 0, op.modulus.data());
  // Done before the timed loop, like SBigMod in the other benchmark, so that only the powers are
  // timed.
  mpz_mod(base, base, modulus);
  for (auto _ : state) {
    mpz_powm(result, base, exponent, modulus);
    benchmark::DoNotOptimize(result[0]._mp_d);
  }
  mpz_clears(base, exponent, modulus, result, nullptr);
}

}  // namespace

// The arguments are operand sizes in bits and arrive as state.range(0).
BENCHMARK(BM_SBigPowMod)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpPowm)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCH_COMPARE(BM_SBigPowMod, BM_GmpPowm);
