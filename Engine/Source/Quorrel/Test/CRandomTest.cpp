/*
 * Checks the random generator, whose state is a running sum, m_sum, and four table offsets packed
 * into m_offsets. SetSeed sets both, and each step moves the offsets, mixes four table words and
 * adds the mix to the sum, which is also the word returned. The tests rebuild expected results
 * from raw words drawn by a second generator in the same state. Normal deviates also use a static
 * spare, so their results depend on more than the generator passed in.
 */
#include "Quorrel/CRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Quorrel/CRandomTable.h"

using NQuorrel::CRandom;
using NQuorrel::CRandomNextUInt32;
using NQuorrel::s_randomTable;

namespace {

// The mask keeps n = 0 defined: the right shift becomes 0 instead of 32, and v comes back
// unchanged.
uint32_t Rotl(uint32_t v, uint32_t n) { return (v << n) | (v >> ((32 - n) & 31)); }

// Word indices of the four offsets, A first.
std::vector<uint32_t> Words(const CRandom& r) {
  // Each byte of m_offsets is a byte offset into a table of 4-byte words, so dropping its low two
  // bits gives the index: 0xB8 = 184 is word 46. Six bits are enough, as the largest ring has 61
  // words.
  return {r.m_offsets >> 26, (r.m_offsets >> 18) & 63, (r.m_offsets >> 10) & 63, (r.m_offsets >> 2) & 63};
}

}  // namespace

TEST(CRandomTest, SeedAndFirstStep) {
  CRandom r;
  r.SetSeed(0u);
  EXPECT_EQ(r.m_offsets, 0u);
  uint32_t v = CRandomNextUInt32(r);
  // From 0 each offset wraps to the upper end of its own ring of 47, 53, 59 or 61 words, for
  // example 47 - 1 = 46 and 53 - 3 = 50.
  EXPECT_EQ(Words(r), (std::vector<uint32_t>{46, 50, 53, 54}));
  uint32_t want =
      Rotl(s_randomTable[46], 1) ^ Rotl(s_randomTable[50], 2) ^ Rotl(s_randomTable[53], 3) ^ s_randomTable[54];
  EXPECT_EQ(v, want);
  EXPECT_EQ(r.m_sum, want);

  r.SetSeed(100u);
  EXPECT_EQ(r.m_sum, 100u);
  // The seed is reduced by each ring size: 100 mod 47 = 6, mod 53 = 47, mod 59 = 41, mod 61 = 39.
  EXPECT_EQ(Words(r), (std::vector<uint32_t>{6, 47, 41, 39}));
}

TEST(CRandomTest, OffsetsStayInTheirRings) {
  CRandom r;
  r.SetSeed(12345u);
  for (int32_t i = 0; i < 3000; ++i) {
    CRandomNextUInt32(r);
    std::vector<uint32_t> w = Words(r);
    ASSERT_LT(w[0], 47u);
    ASSERT_LT(w[1], 53u);
    ASSERT_LT(w[2], 59u);
    ASSERT_LT(w[3], 61u);
  }
}

TEST(CRandomTest, CopyForksTheSequence) {
  CRandom a;
  a.SetSeed("pass phrase");
  CRandom b = a;
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(CRandomNextUInt32(a), CRandomNextUInt32(b));
}

TEST(CRandomTest, HashText) {
  // Worked by hand for 'a', 'b', 'c': the hash is mixed before each further byte is added, so the
  // last byte goes in unmixed.
  uint32_t h = 97;
  h ^= h * 31277u;
  h += 98;
  h ^= h * 31277u;
  h += 99;
  EXPECT_EQ(CRandom::HashText("abc"), h);
  EXPECT_EQ(CRandom::HashText(""), 0u);
  EXPECT_EQ(CRandom::HashText("\xFF"), 255u);  // bytes are unsigned
}

TEST(CRandomTest, Roll) {
  CRandom r;
  r.SetSeed(7u);
  for (int32_t i = 0; i < 100; ++i) EXPECT_EQ(CRandom::Roll(1, r), 0u);
  CRandom a = r, b = r;
  // Roll scales one word by the high half of a 64-bit product instead of taking a remainder: the
  // word 0x80000000 gives 3, and the largest word gives 5.
  EXPECT_EQ(CRandom::Roll(6, a), uint32_t((uint64_t(6) * CRandomNextUInt32(b)) >> 32));
  for (int32_t i = 0; i < 1000; ++i) EXPECT_LT(CRandom::Roll(6, r), 6u);
}

TEST(CRandomTest, UniformRanges) {
  CRandom r;
  r.SetSeed(3u);
  float f[2000];
  double d[1000];
  CRandom::FillUniform(f, 2000, r);
  for (float v : f) ASSERT_TRUE(v >= 0.0f && v < 1.0f);
  CRandom::FillUniformOpen(f, 2000, r);
  for (float v : f) ASSERT_TRUE(v > 0.0f && v <= 1.0f);
  CRandom::FillUniformSigned(f, 2000, r);
  int32_t negatives = 0;
  for (float v : f) {
    ASSERT_TRUE((v >= -1.0f && v < 0.0f) || (v > 0.0f && v <= 1.0f));
    negatives += v < 0;
  }
  EXPECT_GT(negatives, 800);
  EXPECT_LT(negatives, 1200);
  CRandom::FillUniform(d, 1000, r);
  for (double v : d) ASSERT_TRUE(v >= 0.0 && v < 1.0);
  CRandom::FillUniformSigned(d, 1000, r);
  for (double v : d) ASSERT_TRUE(v != 0.0 && v >= -1.0 && v <= 1.0);
}

TEST(CRandomTest, SignedDeviateReachesOne) {
  // A word whose 23 mantissa bits are 0 gives exactly 1 (bit 31 set) or -1. The state
  // is a plain value, so the running sum can be set to make the next word one.
  CRandom probe;
  probe.SetSeed(0u);
  uint32_t step = CRandomNextUInt32(probe);
  for (uint32_t word : {0x80000000u, 0x00000000u}) {
    CRandom r;
    r.SetSeed(0u);
    // Seed 0 starts the sum at 0, so the first word drawn equals the amount added in that step.
    // Taking it off beforehand makes the next word come out as chosen, with unsigned wraparound.
    r.m_sum = word - step;
    float v;
    CRandom::FillUniformSigned(&v, 1, r);
    EXPECT_EQ(v, word ? 1.0f : -1.0f);
  }
}

TEST(CRandomTest, DoubleFormsDrawTwoWordsPerValue) {
  CRandom a, b;
  a.SetSeed(9u);
  b.SetSeed(9u);
  double d;
  CRandom::FillUniform(&d, 1, a);
  uint32_t w1 = CRandomNextUInt32(b);
  uint32_t w2 = CRandomNextUInt32(b);
  // The first word supplies the top 20 mantissa bits and the second the low 32, under the exponent
  // of 1.0. That gives a value in [1, 2), so 1 is subtracted: w1 = 0x80000 with w2 = 0 makes 1.5
  // and then 0.5.
  uint64_t bits = (uint64_t((w1 & 0xFFFFF) | 0x3FF00000) << 32) | w2;
  double x;
  memcpy(&x, &bits, 8);
  EXPECT_EQ(d, x - 1.0);
  EXPECT_EQ(a.m_sum, b.m_sum);
}

TEST(CRandomTest, ExponentialAndNormal) {
  CRandom r;
  r.SetSeed(11u);
  float e[4000];
  CRandom::FillExponential(e, 4000, r);
  double sum = 0;
  for (float v : e) {
    ASSERT_GE(v, 0.0f);
    sum += v;
  }
  EXPECT_NEAR(sum / 4000, 1.0, 0.08);
  EXPECT_GE(CRandom::Exponential(2.5f, r), 0.0f);

  // Two calls draw two words once: the second returns the stored spare.
  CRandom::s_spareNormal = 0.0f;
  CRandom a, b;
  a.SetSeed(5u);
  b.SetSeed(5u);
  float n1 = CRandom::Normal<float>(a);
  // The spare is static, shared by all generators, and 0 marks it as empty. One left over from an
  // earlier draw would be returned without touching the new generator, which is why it is cleared
  // before this check.
  float spare = CRandom::s_spareNormal;
  uint32_t afterFirst = a.m_sum;
  float n2 = CRandom::Normal<float>(a);
  EXPECT_EQ(n2, spare);
  EXPECT_EQ(a.m_sum, afterFirst);
  CRandomNextUInt32(b);
  EXPECT_EQ(CRandomNextUInt32(b), afterFirst);
  EXPECT_EQ(CRandom::s_spareNormal, 0.0f);
  EXPECT_NE(n1, n2);

  double nd[4000];
  CRandom::FillNormal(nd, 4000, 10.0, 2.0, r);
  double m = 0, v = 0;
  for (double x : nd) m += x;
  m /= 4000;
  for (double x : nd) v += (x - m) * (x - m);
  EXPECT_NEAR(m, 10.0, 0.15);
  EXPECT_NEAR(std::sqrt(v / 4000), 2.0, 0.15);
}

TEST(CRandomTest, Directions) {
  CRandom r;
  r.SetSeed(21u);
  NQuorrel::C3Vector v3[200];
  NQuorrel::C2Vector v2[200];
  CRandom::FillDirections(v3, 200, r);
  CRandom::FillDirections(v2, 200, r);
  for (int32_t i = 0; i < 200; ++i) {
    EXPECT_NEAR(v3[i].x * v3[i].x + v3[i].y * v3[i].y + v3[i].z * v3[i].z, 1.0f, 1e-5);
    EXPECT_NEAR(v2[i].x * v2[i].x + v2[i].y * v2[i].y, 1.0f, 1e-5);
  }
}

TEST(CRandomTest, ShuffleKeepsElementsWhole) {
  CRandom r;
  r.SetSeed(4u);
  uint16_t v[50];
  // The values are ascending, distinct and wider than a byte, so sorting the result restores the
  // input only if both bytes of each element moved together.
  for (uint16_t i = 0; i < 50; ++i) v[i] = uint16_t(1000 + i * 300);
  std::vector<uint16_t> before(v, v + 50);
  CRandom::Shuffle(v, 50, r);
  std::vector<uint16_t> after(v, v + 50);
  EXPECT_NE(after, before);
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before);

  char text[] = "abcdefgh";
  // The terminator must stay in place; moving it forward would shorten the string read back below.
  CRandom::Shuffle(text, r);
  std::string s(text);
  std::sort(s.begin(), s.end());
  EXPECT_EQ(s, "abcdefgh");

  // n of 0 or 1 draws nothing.
  uint32_t sum = r.m_sum;
  double one = 1.5;
  CRandom::Shuffle(&one, 1, r);
  CRandom::Shuffle(&one, 0, r);
  EXPECT_EQ(r.m_sum, sum);
}

TEST(CRandomTest, Scramble) {
  alignas(4) uint8_t buf[7] = {1, 2, 3, 4, 5, 6, 7};
  CRandom::Scramble(buf, 7, 42u);
  EXPECT_NE(memcmp(buf, "\x01\x02\x03\x04", 4), 0);
  // Only whole 4-byte words are changed, so 7 bytes are one word and a tail of 3 left as it was. A
  // second pass with the same seed undoes the first.
  EXPECT_EQ(memcmp(buf + 4, "\x05\x06\x07", 3), 0);
  CRandom::Scramble(buf, 7, 42u);
  const uint8_t want[7] = {1, 2, 3, 4, 5, 6, 7};
  EXPECT_EQ(memcmp(buf, want, 7), 0);

  alignas(8) uint32_t words[4] = {10, 20, 30, 40};
  CRandom::Scramble(words, sizeof(words), "secret");
  CRandom::Scramble(words, sizeof(words), CRandom::HashText("secret"));
  EXPECT_EQ(words[3], 40u);
}

TEST(CRandomTest, HashesAndCells) {
  EXPECT_EQ(CRandom::Hash2(3, 4), CRandom::Hash1(3u ^ Rotl(CRandom::Hash1(4), 4)));
  EXPECT_EQ(CRandom::Hash3(3, 4, 5), CRandom::Hash1(3u ^ Rotl(CRandom::Hash2(4, 5), 4)));
  EXPECT_EQ(CRandom::Hash4(-3, 4, 5, 6), CRandom::Hash1(uint32_t(-3) ^ Rotl(CRandom::Hash3(4, 5, 6), 4)));
  EXPECT_NE(CRandom::Hash1(0), CRandom::Hash1(1));

  // The array length picks the overload: 2 per axis covers the point and its upper neighbour, 3
  // per axis covers -1 to +1. x runs fastest, so n2[3] is dx = -1, dy = 0, from (dx + 1) + 3 * (dy
  // + 1).
  uint32_t c2[4], n2[9], c3[8], n3[27], c1[2], n1[3];
  CRandom::HashCell1(-5, c1);
  CRandom::HashCell1(-5, n1);
  EXPECT_EQ(c1[1], CRandom::Hash1(-4));
  EXPECT_EQ(n1[0], CRandom::Hash1(-6));
  CRandom::HashCell2(7, -2, c2);
  EXPECT_EQ(c2[1], CRandom::Hash2(8, -2));
  EXPECT_EQ(c2[2], CRandom::Hash2(7, -1));
  CRandom::HashCell2(7, -2, n2);
  EXPECT_EQ(n2[1], CRandom::Hash2(7, -3));
  EXPECT_EQ(n2[3], CRandom::Hash2(6, -2));
  CRandom::HashCell3(1, 2, 3, c3);
  EXPECT_EQ(c3[1 + 4], CRandom::Hash3(2, 2, 4));
  CRandom::HashCell3(1, 2, 3, n3);
  EXPECT_EQ(n3[0], CRandom::Hash3(0, 1, 2));
  EXPECT_EQ(n3[2 + 3 * 1 + 9 * 0], CRandom::Hash3(2, 2, 2));
  // The neighbours of the largest coordinate wrap instead of overflowing.
  CRandom::HashCell1(INT32_MAX, c1);
  EXPECT_EQ(c1[1], CRandom::Hash1(INT32_MIN));
}

TEST(CRandomDeathTest, BrokenAssumptions) {
  CRandom r;
  r.SetSeed(1u);
  EXPECT_DEATH(CRandom::Roll(0, r), "sides > 0");
  // GCC and Clang define NULL as __null, and the pattern matches the check's text with that macro
  // already expanded.
  EXPECT_DEATH(CRandom::HashText(nullptr), "password != __null");
  EXPECT_DEATH(CRandom::Fill(nullptr, 1, r), "buf != __null");
  EXPECT_DEATH(CRandom::FillNormal(static_cast<double*>(nullptr), 1, r), "buf != __null");
  EXPECT_DEATH(CRandom::Shuffle(static_cast<uint16_t*>(nullptr), 2, r), "buf != __null");
  alignas(4) uint8_t buf[8] = {};
  EXPECT_DEATH(CRandom::Scramble(buf + 1, 4, 1u), "\\(ulong\\(buf\\) & 3\\) == 0");
  EXPECT_DEATH(CRandom::Scramble(buf, 4, static_cast<const char*>(nullptr)), "password != __null");
}
