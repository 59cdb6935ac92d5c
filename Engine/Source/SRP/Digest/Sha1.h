// SHA-1 message digest: the FIPS 180-1 algorithm with its constants and padding.
// No global state; any number of contexts may be used at once. There is no one-shot
// call: Sha1Init, Sha1Update as often as needed, Sha1Final.
#pragma once

#include <cstdint>

struct SHA1_CONTEXT {
  uint32_t state[5];   // chaining words
  uint32_t count[2];   // message length in bits: low, high
  uint8_t buffer[64];  // the block being filled
};

#define SHA1_DIGEST_SIZE 20u

// The standard's initial values and a zero length.
void Sha1Init(SHA1_CONTEXT* context);
// Hashes count bytes; any count (0 changes nothing), in any number of calls.
void Sha1Update(SHA1_CONTEXT* context, const void* data, uint32_t count);
// Pads and writes the 20-byte digest (the chaining words big-endian, as the standard
// prints it). The context is left padded and must be initialised again before reuse.
void Sha1Final(uint8_t digest[SHA1_DIGEST_SIZE], SHA1_CONTEXT* context);
