/*
 * Produces a byte stream by repeated SHA-1 over a seed digest and the previous output block. Both
 * seeding routes end in SeedFromBytes, which resets the stream, and Generate then hands out bytes,
 * making a new block whenever the current one runs out. Calls share one position in the stream, so
 * the sizes requested earlier decide which bytes come next.
 */
#include "SRP/SRandomGenerator.h"

#include <cstring>

#include "SErr.h"
#include "SRP/Digest/Sha1.h"
#include "SRP/SrpOsRandom.h"
#include "SRP/SrpWipe.h"

namespace {
// As many secret bytes as the generator's widest use (one 32-byte exponent).
constexpr uint32_t OS_SEED_BYTES = 32;
}  // namespace

SRandomGenerator::SRandomGenerator() {
  memset(seed, 0, sizeof(seed));
  memset(seedCopy, 0, sizeof(seedCopy));
  memset(output, 0, sizeof(output));
  available = 0;
  seeded = 0;
}

SRandomGenerator::~SRandomGenerator() {
  SrpWipe(seed, sizeof(seed));
  SrpWipe(seedCopy, sizeof(seedCopy));
  SrpWipe(output, sizeof(output));
  available = 0;
  seeded = 0;
}

int32_t SRandomGenerator::Seed(uint32_t seedValue) {
  uint8_t material[OS_SEED_BYTES + 4];
  if (!SrpOsRandom(material, OS_SEED_BYTES)) {
    // A weak seed would make every private exponent guessable; refuse instead.
    SrpWipe(material, sizeof(material));
    // A failed reseed also discards an earlier seed, so the generator cannot go on with its old
    // stream.
    SrpWipe(seed, sizeof(seed));
    SrpWipe(seedCopy, sizeof(seedCopy));
    SrpWipe(output, sizeof(output));
    available = 0;
    seeded = 0;
    return 0;
  }
  // The caller's value follows the system's bytes in little-endian order, and all 36 bytes are
  // hashed into the seed.
  for (uint32_t i = 0; i < 4; ++i) material[OS_SEED_BYTES + i] = uint8_t(seedValue >> (8 * i));
  SeedFromBytes(material, sizeof(material));
  SrpWipe(material, sizeof(material));
  return 1;
}

void SRandomGenerator::SeedFromBytes(const void* bytes, uint32_t count) {
  BRASK_ASSERT(bytes || !count);
  SHA1_CONTEXT context;
  Sha1Init(&context);
  Sha1Update(&context, bytes, count);
  Sha1Final(seed, &context);
  SrpWipe(&context, sizeof(context));
  memcpy(seedCopy, seed, sizeof(seed));
  // The first block hashes this buffer as its previous block, so it must be zero for equal seeds
  // to give equal sequences.
  memset(output, 0, sizeof(output));
  available = 0;
  seeded = 1;
}

void SRandomGenerator::Generate(void* buffer, uint32_t count) {
  if (!count) return;
  BRASK_ASSERT(buffer);
  BRASK_ASSERT(seeded);
  uint8_t* out = static_cast<uint8_t*>(buffer);
  // Unread bytes sit at the end of output and are used up before a new block is made. A request
  // for 32 bytes with none available makes a block, copies 20, makes another, copies 12 and leaves
  // 8 for the next call.
  while (count > available) {
    memcpy(out, output + (BLOCK_SIZE - available), available);
    out += available;
    count -= available;
    SHA1_CONTEXT context;
    Sha1Init(&context);
    Sha1Update(&context, seed, BLOCK_SIZE);
    Sha1Update(&context, output, BLOCK_SIZE);
    Sha1Update(&context, seedCopy, BLOCK_SIZE);
    Sha1Final(output, &context);
    SrpWipe(&context, sizeof(context));
    available = BLOCK_SIZE;
  }
  memcpy(out, output + (BLOCK_SIZE - available), count);
  available -= count;
}
