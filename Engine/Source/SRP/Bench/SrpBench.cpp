// One complete client side of the login proof: credentials, A, S, K, M1 and the
// check of M2, with a 256-bit modulus.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "SRP/SRandomGenerator.h"
#include "SRP/Srp.h"

namespace {

// Reads two digits per byte, high nibble first: "7a" gives 0x7A. Letters must be lower case, and
// an unpaired last digit is ignored.
std::vector<uint8_t> FromHex(const char* text) {
  std::vector<uint8_t> out;
  auto nibble = [](char c) { return uint8_t(c <= '9' ? c - '0' : c - 'a' + 10); };
  for (size_t i = 0; text[i] && text[i + 1]; i += 2) out.push_back(uint8_t(nibble(text[i]) << 4 | nibble(text[i + 1])));
  return out;
}

void BM_SrpClientProof(benchmark::State& state) {
  const std::vector<uint8_t> N = FromHex("679389a7e0d1baea6b04eeb11586205d1b737ac2052bc7fa6a65885bd54989e3");
  const std::vector<uint8_t> salt = FromHex("68c85dbefd7976811229e0eccf47bce9ee5d3686c03d1df1e03463ab9042f0e1");
  const std::vector<uint8_t> B = FromHex("595c4fe8711aa2dbdd683cf4104f4681e35a4e590e3ed47fd16612590e11e249");
  const uint8_t g = 7;
  const uint8_t m2[SRP_HASH_SIZE] = {};
  SRandomGenerator generator;
  // A fixed seed repeats the same exponent sequence on every run, while successive iterations
  // still draw different exponents from it.
  generator.SeedFromBytes("bench", 5);
  for (auto _ : state) {
    // The state is set up anew each time because SrpComputeClient wipes the credential hash and
    // SrpVerifyServerProof wipes the running M2 hash.
    SRP_CLIENT srp;
    SrpSetCredentials(&srp, "ALICE", "PASSWORD123");
    int32_t result = SrpComputeClient(&srp, N.data(), 32, &g, 1, salt.data(), 32, B.data(), 32, &generator);
    benchmark::DoNotOptimize(result);
    benchmark::DoNotOptimize(SrpVerifyServerProof(&srp, m2, SRP_HASH_SIZE));
  }
}
BENCHMARK(BM_SrpClientProof);

}  // namespace
