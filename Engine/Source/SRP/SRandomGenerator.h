// SRandomGenerator: the SHA-1 based generator that supplies the login's private
// SRP exponents.
//
// The state is a 20-byte seed digest and the last 20-byte output block; each new
// block is SHA-1(seed, previous block, seed), the first one following 20 zero
// bytes. Seeding draws its secret from the operating system's random source, so
// nothing an observer of the machine or the connection can learn (tick count,
// clock, C library generator) predicts the output.
//
// Threads: one thread at a time; the login's one generator is not locked because
// logins never run in parallel.
#pragma once

#include <cstdint>

class SRandomGenerator {
public:
  static constexpr uint32_t BLOCK_SIZE = 20;

  // Unseeded: Generate is refused until Seed or SeedFromBytes succeeds.
  SRandomGenerator();
  SRandomGenerator(const SRandomGenerator&) = delete;
  SRandomGenerator& operator=(const SRandomGenerator&) = delete;
  // Wipes the state.
  ~SRandomGenerator();

  // Seeds from 32 bytes of the operating system's random source mixed with seed
  // (the caller's tick count; it adds no secrecy). Returns 1; 0 when the system
  // gave no random bytes, leaving the generator unseeded.
  int32_t Seed(uint32_t seed);
  // Seeds deterministically: seed = SHA-1(bytes); output cleared, nothing
  // available. For reproducible sequences; bytes may be null only when count is 0.
  void SeedFromBytes(const void* bytes, uint32_t count);
  bool IsSeeded() const { return seeded != 0; }

  // Copies the next count bytes of the sequence into buffer; count 0 does nothing.
  // Fatal on an unseeded generator or a null buffer with a non-zero count.
  void Generate(void* buffer, uint32_t count);

  uint8_t seed[BLOCK_SIZE];      // seed digest
  uint8_t seedCopy[BLOCK_SIZE];  // the same digest, hashed behind the output
  uint8_t output[BLOCK_SIZE];    // last output block
  uint32_t available;            // unread bytes at the end of output
  uint32_t seeded;               // non-zero once a seed was set
};
