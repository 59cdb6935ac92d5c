// The name hashes and cipher are part of the file format: pinned values.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "SFile2Format.h"

// Pins hashes, table keys and cipher output to fixed values, because a change that still
// round-trips would make existing archives unreadable.
TEST(VekFormat, HashesArePinnedAndFoldCaseAndSlashes) {
  EXPECT_EQ(VekHashName("Interface\\Glue.txt", VEK_HASH_INDEX), VekHashName("INTERFACE/glue.TXT", VEK_HASH_INDEX));
  EXPECT_NE(VekHashName("a", VEK_HASH_CHECK1), VekHashName("a", VEK_HASH_CHECK2));
  EXPECT_EQ(VekHashName("(listfile)", VEK_HASH_INDEX), 0x3AA982EEu);
  EXPECT_EQ(VekHashName("(listfile)", VEK_HASH_CHECK1), 0xF4407A2Bu);
  EXPECT_EQ(VekHashName("(listfile)", VEK_HASH_CHECK2), 0x955B1C75u);
  EXPECT_EQ(VekHashTableKey(), 0x874CCA28u);
  EXPECT_EQ(VekBlockTableKey(), 0x6C63736Cu);
  EXPECT_EQ(VekFileKey("C:\\Data\\Sound\\a.wav", 0, 0, 0), VekHashName("a.wav", VEK_HASH_KEY));
  // With the fix-key flag the hash of the bare file name has 100 added and is then XORed with 7;
  // the directory part plays no role.
  EXPECT_EQ(VekFileKey("x\\a.wav", VEK_FLAG_FIX_KEY, 100, 7), (VekHashName("a.wav", VEK_HASH_KEY) + 100) ^ 7);
}

TEST(VekFormat, LookupHashesInOnePassEqualTheSingleHashes) {
  // The names cover the empty string, mixed slashes and bytes above 0x7F, which are negative where
  // char is signed.
  for (const char* name : {"", "(listfile)", "World/Maps/zone7\\Tile12.wmo", "\xE9t\xE9\\a~b"}) {
    uint32_t index = 0, check1 = 0, check2 = 0;
    VekHashNameForLookup(name, &index, &check1, &check2);
    EXPECT_EQ(index, VekHashName(name, VEK_HASH_INDEX)) << name;
    EXPECT_EQ(check1, VekHashName(name, VEK_HASH_CHECK1)) << name;
    EXPECT_EQ(check2, VekHashName(name, VEK_HASH_CHECK2)) << name;
  }
}

TEST(VekFormat, CipherIsPinnedRoundTripsAndChainsWords) {
  uint32_t words[4] = {0, 1, 2, 3};
  VekEncipher(words, 4, 0x12345678u);
  EXPECT_EQ(words[0], 0x8D3BD763u);
  EXPECT_EQ(words[3], 0xAD4112ABu);
  // Deciphering with the same key must restore the plain words in place, here word 2.
  VekDecipher(words, 4, 0x12345678u);
  EXPECT_EQ(words[2], 2u);
  // A wrong key garbles every word; a changed early word changes every later one.
  uint32_t a[3] = {5, 6, 7}, b[3] = {9, 6, 7};
  VekEncipher(a, 3, 1);
  VekEncipher(b, 3, 1);
  EXPECT_NE(a[2], b[2]);
  VekDecipher(a, 3, 2);
  EXPECT_NE(a[1], 6u);
}
