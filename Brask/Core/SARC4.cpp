#include "SARC4.h"

#include <cstring>

#include "SErr.h"

void SARC4PrepareKey(const void* data, uint32_t length, SARC4KEY* key) {
  BRASK_VALIDATE(data, "data");
  // The schedule takes key[i % length]: a zero length would divide by zero.
  BRASK_VALIDATE(length, "length");
  const uint8_t* k = static_cast<const uint8_t*>(data);
  for (uint32_t i = 0; i < 256; ++i) key->m_state[i] = static_cast<uint8_t>(i);
  uint8_t j = 0;
  for (uint32_t i = 0; i < 256; ++i) {
    uint8_t t = key->m_state[i];
    j = static_cast<uint8_t>(j + t + k[i % length]);
    key->m_state[i] = key->m_state[j];
    key->m_state[j] = t;
  }
  key->m_i = 0;
  key->m_j = 0;
}

void SARC4ProcessBuffer(void* data, uint32_t length, const SARC4KEY* key, SARC4KEY* scratch) {
  if (scratch != key) memcpy(scratch, key, sizeof(SARC4KEY));
  uint8_t* p = static_cast<uint8_t*>(data);
  uint8_t* s = scratch->m_state;
  uint8_t i = scratch->m_i;
  uint8_t j = scratch->m_j;
  for (uint32_t n = 0; n < length; ++n) {
    i = static_cast<uint8_t>(i + 1);
    uint8_t t = s[i];
    j = static_cast<uint8_t>(j + t);
    s[i] = s[j];
    s[j] = t;
    p[n] ^= s[static_cast<uint8_t>(s[i] + t)];
  }
  scratch->m_i = i;
  scratch->m_j = j;
}
