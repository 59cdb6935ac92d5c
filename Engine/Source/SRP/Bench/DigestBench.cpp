// SHA-1 and MD5 of 16 KiB in one Update against OpenSSL's digests on the same bytes.
// OpenSSL runs its software path: the program starts itself again with the SHA
// instructions masked out of OpenSSL's capability word, which it reads when loaded.
#include <benchmark/benchmark.h>
#include <openssl/md5.h>
#include <openssl/sha.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "BenchCompare.h"
#include "SRP/Digest/Md5.h"
#include "SRP/Digest/Sha1.h"

// OpenSSL 3 keeps the low-level digest calls only as deprecated.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

// OpenSSL applies the part after the colon to its second capability vector, and the tilde clears
// the named bits rather than setting the whole value, so the other capabilities stay as detected.
const char kCapabilityMask[] = ":~0x20000000";

// Runs this program again, with its arguments, once the mask is in the environment.
void RestartWithMask() {
  // Has to come before execve below, because environ is what carries the mask into the new process
  // image.
  setenv("OPENSSL_ia32cap", kCapabilityMask, 1);
  // The kernel gives the arguments as one run of NUL-terminated strings, so the bytes are read raw
  // and split afterwards.
  std::vector<char> cmdline;
  if (FILE* file = fopen("/proc/self/cmdline", "rb")) {
    for (int c; (c = fgetc(file)) != EOF;) cmdline.push_back(char(c));
    fclose(file);
  }
  std::vector<char*> args;
  // Each pointer aims into cmdline, which therefore must not grow or be destroyed before execve.
  // For the bytes "bench\0-v\0" the offsets are 0 and 6, giving two arguments.
  for (size_t at = 0; at < cmdline.size(); at += strlen(&cmdline[at]) + 1) args.push_back(&cmdline[at]);
  args.push_back(nullptr);
  execve("/proc/self/exe", args.data(), environ);
  // Reached only when execve fails, since a successful call does not return.
  perror("restarting with OpenSSL's SHA instructions masked");
}

// Runs during static initialisation, ahead of main. The restarted process finds the variable set
// and does not restart again, which is what ends the cycle. A different value supplied by the
// caller is kept and yields false, which Label then reports.
const bool s_softwarePath = [] {
  if (!getenv("OPENSSL_ia32cap")) RestartWithMask();
  const char* mask = getenv("OPENSSL_ia32cap");
  return mask && strcmp(mask, kCapabilityMask) == 0;
}();

// A linear congruential generator with a fixed seed, so both sides of a comparison hash identical
// bytes. The first step gives 0x41C67EA6, whose bits 16 to 23 make the first byte 0xC6.
std::vector<uint8_t> Input(size_t size) {
  std::vector<uint8_t> bytes(size);
  uint32_t seed = 1;
  for (uint8_t& b : bytes) {
    seed = seed * 1103515245u + 12345u;
    b = uint8_t(seed >> 16);
  }
  return bytes;
}

void Label(benchmark::State& state) {
  state.SetBytesProcessed(int64_t(state.iterations() * state.range(0)));
  if (!s_softwarePath) state.SetLabel("OpenSSL capabilities set by the caller");
}

void BM_Sha1(benchmark::State& state) {
  const std::vector<uint8_t> input = Input(size_t(state.range(0)));
  uint8_t digest[SHA1_DIGEST_SIZE];
  for (auto _ : state) {
    SHA1_CONTEXT context;
    Sha1Init(&context);
    Sha1Update(&context, input.data(), uint32_t(input.size()));
    Sha1Final(digest, &context);
    // Keeps the compiler from discarding a digest that the loop itself does not read.
    benchmark::DoNotOptimize(digest);
  }
  uint8_t theirs[SHA_DIGEST_LENGTH];
  SHA1(input.data(), input.size(), theirs);
  // Checked after the timed loop, on the digest of the last iteration, so the comparison adds
  // nothing to the measured time.
  if (memcmp(digest, theirs, sizeof(theirs)) != 0) state.SkipWithError("digest differs from OpenSSL's");
  Label(state);
}

void BM_OpenSslSha1(benchmark::State& state) {
  const std::vector<uint8_t> input = Input(size_t(state.range(0)));
  uint8_t digest[SHA_DIGEST_LENGTH];
  for (auto _ : state) {
    // Uses the same init, update and final calls as BM_Sha1, so both loops pay for setting up and
    // padding a context.
    SHA_CTX context;
    SHA1_Init(&context);
    SHA1_Update(&context, input.data(), input.size());
    SHA1_Final(digest, &context);
    benchmark::DoNotOptimize(digest);
  }
  Label(state);
}

void BM_Md5(benchmark::State& state) {
  const std::vector<uint8_t> input = Input(size_t(state.range(0)));
  uint8_t digest[MD5_DIGEST_SIZE];
  for (auto _ : state) {
    MD5_CONTEXT context;
    Md5Init(&context);
    Md5Update(&context, input.data(), uint32_t(input.size()));
    Md5Final(digest, &context);
    benchmark::DoNotOptimize(digest);
  }
  uint8_t theirs[MD5_DIGEST_LENGTH];
  MD5(input.data(), input.size(), theirs);
  if (memcmp(digest, theirs, sizeof(theirs)) != 0) state.SkipWithError("digest differs from OpenSSL's");
  Label(state);
}

void BM_OpenSslMd5(benchmark::State& state) {
  const std::vector<uint8_t> input = Input(size_t(state.range(0)));
  uint8_t digest[MD5_DIGEST_LENGTH];
  for (auto _ : state) {
    MD5_CTX context;
    MD5_Init(&context);
    MD5_Update(&context, input.data(), input.size());
    MD5_Final(digest, &context);
    benchmark::DoNotOptimize(digest);
  }
  Label(state);
}

}  // namespace

// 16384 bytes are 256 whole blocks, and the padding adds one more, so each iteration runs 257
// compressions.
BENCHMARK(BM_Sha1)->Arg(16384);
BENCHMARK(BM_OpenSslSha1)->Arg(16384);
BENCHMARK(BM_Md5)->Arg(16384);
BENCHMARK(BM_OpenSslMd5)->Arg(16384);
BENCH_COMPARE(BM_Sha1, BM_OpenSslSha1);
BENCH_COMPARE(BM_Md5, BM_OpenSslMd5);
