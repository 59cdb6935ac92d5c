// The ARC4 stream cipher (the RC4 keystream and key schedule). Enciphering and
// deciphering are the same operation: the data is combined with the keystream by
// exclusive or.
#pragma once

#include <cstdint>

// Key state: the permutation, then the two stream indices. Copied and wiped as a
// whole by the I/O unit, so the layout is fixed at 258 bytes.
struct SARC4KEY {
  uint8_t m_state[256];
  uint8_t m_i;
  uint8_t m_j;
};
static_assert(sizeof(SARC4KEY) == 258, "ARC4 key state layout");

// Runs the key schedule over length key bytes (1 to 256) and sets both indices to 0.
// A null data pointer or a length of 0 is a fatal assertion.
void SARC4PrepareKey(const void* data, uint32_t length, SARC4KEY* key);

// Enciphers or deciphers length bytes of data in place. When scratch differs from key
// the prepared state is first copied into it, so every such call starts at the
// beginning of the keystream and key is never changed; the caller discards (wipes)
// scratch afterwards. With scratch == key the keystream continues from the key's
// current indices. Thread-safe for separate scratch states.
void SARC4ProcessBuffer(void* data, uint32_t length, const SARC4KEY* key, SARC4KEY* scratch);
