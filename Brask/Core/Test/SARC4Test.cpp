/*
 * Checks the RC4 cipher against known ciphertexts and pins down how key state moves between calls.
 * SARC4PrepareKey expands a key into an SARC4KEY, and SARC4ProcessBuffer then XORs a buffer in
 * place, starting from one SARC4KEY and working in another. With two separate objects the prepared
 * key can be used again from offset 0; passing one object for both roles carries the keystream on
 * into the next call.
 */
#include "SARC4.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Cipher(const std::string& key, const std::string& text) {
  SARC4KEY prepared, scratch;
  SARC4PrepareKey(key.data(), static_cast<uint32_t>(key.size()), &prepared);
  std::vector<uint8_t> data(text.begin(), text.end());
  SARC4ProcessBuffer(data.data(), static_cast<uint32_t>(data.size()), &prepared, &scratch);
  return data;
}

}  // namespace

TEST(SARC4Test, PublishedVectors) {
  struct {
    const char* key;
    const char* text;
    std::vector<uint8_t> cipher;
  } cases[] = {
      {"Key", "Plaintext", {0xBB, 0xF3, 0x16, 0xE8, 0xD9, 0x40, 0xAF, 0x0A, 0xD3}},
      {"Wiki", "pedia", {0x10, 0x21, 0xBF, 0x04, 0x20}},
      {"Secret",
       "Attack at dawn",
       {0x45, 0xA0, 0x1F, 0x64, 0x5F, 0xC3, 0x5B, 0x38, 0x35, 0x52, 0x54, 0x4B, 0x9B, 0xF5}},
  };
  for (const auto& c : cases) EXPECT_EQ(Cipher(c.key, c.text), c.cipher) << c.key;
  // Keystream of the 40-bit key 01 02 03 04 05 at offset 0.
  EXPECT_EQ(Cipher(std::string("\x01\x02\x03\x04\x05"), std::string(8, '\0')),
            (std::vector<uint8_t>{0xB2, 0x39, 0x63, 0x05, 0xF0, 0x3D, 0xC0, 0x27}));
}

TEST(SARC4Test, PreparedKeyIsNeverChanged) {
  SARC4KEY key, scratch, copy;
  SARC4PrepareKey("k", 1, &key);
  memcpy(&copy, &key, sizeof(key));
  uint8_t a[3] = {'a', 'b', 'c'}, b[3] = {'a', 'b', 'c'};
  SARC4ProcessBuffer(a, 3, &key, &scratch);
  SARC4ProcessBuffer(b, 3, &key, &scratch);
  EXPECT_EQ(memcmp(a, b, 3), 0);
  EXPECT_NE(memcmp(a, "abc", 3), 0);
  EXPECT_EQ(memcmp(&copy, &key, sizeof(key)), 0);
  // RC4 undoes itself: the same keystream from offset 0 turns the ciphertext in a back into abc.
  SARC4ProcessBuffer(a, 3, &key, &scratch);
  EXPECT_EQ(memcmp(a, "abc", 3), 0);
  SARC4ProcessBuffer(a, 0, &key, &scratch);
  EXPECT_EQ(memcmp(a, "abc", 3), 0);
}

TEST(SARC4Test, SameObjectContinuesTheKeystream) {
  SARC4KEY whole, scratch, running;
  SARC4PrepareKey("Key", 3, &whole);
  memcpy(&running, &whole, sizeof(whole));
  uint8_t one[9] = {}, parts[9] = {};
  SARC4ProcessBuffer(one, 9, &whole, &scratch);
  // With running in both roles, the first call uses keystream bytes 0 to 3 and the second resumes
  // at byte 4, so the pieces match one 9-byte call.
  SARC4ProcessBuffer(parts, 4, &running, &running);
  SARC4ProcessBuffer(parts + 4, 5, &running, &running);
  EXPECT_EQ(memcmp(one, parts, 9), 0);
}

TEST(SARC4DeathTest, NullKeyIsFatal) {
  SARC4KEY key;
  EXPECT_DEATH(SARC4PrepareKey(nullptr, 4, &key), "SARC4\\.cpp:[0-9]+: data");
}
