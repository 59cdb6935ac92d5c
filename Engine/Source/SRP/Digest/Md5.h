// MD5 message digest: the RFC 1321 algorithm with its constants and padding. No
// global state; any number of contexts may be used at once. There is no one-shot
// call: Md5Init, Md5Update as often as needed, Md5Final.
#pragma once

#include <cstdint>

struct MD5_CONTEXT {
  uint32_t state[4];   // chaining words
  uint32_t count[2];   // message length in bits: low, high
  uint8_t buffer[64];  // the block being filled
};

#define MD5_DIGEST_SIZE 16u

// The standard's initial values and a zero length.
void Md5Init(MD5_CONTEXT* context);
// Hashes count bytes; any count (0 changes nothing), in any number of calls.
void Md5Update(MD5_CONTEXT* context, const void* data, uint32_t count);
// Pads, writes the 16-byte digest (the words little-endian, as the standard prints
// it) and then clears the whole context to zeros.
void Md5Final(uint8_t digest[MD5_DIGEST_SIZE], MD5_CONTEXT* context);
