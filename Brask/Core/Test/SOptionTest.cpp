/*
 * Checks the numbered options kept by SOption, which are global and hold their values between
 * calls. Set and Get wrap the 4-byte case; option 6 is an 8-byte pair and is accessed directly. A
 * refused value returns false and leaves the old one in place, whereas a null pointer ends the
 * process.
 */
#include "SOption.h"

#include <gtest/gtest.h>

namespace {

bool Set(uint32_t option, uint32_t value) { return SOptionSetValue(option, &value, 4) != 0; }

uint32_t Get(uint32_t option) {
  // A getter that claimed success without writing would be caught by this filler value.
  uint32_t value = 0xDEADBEEF;
  uint32_t length = 4;
  EXPECT_TRUE(SOptionGetValue(option, &value, &length));
  EXPECT_EQ(length, 4u);
  return value;
}

}  // namespace

TEST(SOptionTest, FlagOptionsStoreZeroOrOne) {
  // Option 10 turns 5 into 1, whereas option 3 below keeps the full 77.
  ASSERT_TRUE(Set(10, 5));
  EXPECT_EQ(Get(10), 1u);
  EXPECT_TRUE(SOptionPositionalFormat());
  ASSERT_TRUE(Set(10, 0));
  EXPECT_EQ(Get(10), 0u);
  EXPECT_FALSE(SOptionPositionalFormat());
  ASSERT_TRUE(Set(3, 77));
  EXPECT_EQ(Get(3), 77u);
}

TEST(SOptionTest, OptionTwoNeedsPowerOfTwo) {
  EXPECT_FALSE(Set(2, 6));
  // Zero needs its own check: the usual (value & (value - 1)) == 0 test would accept it.
  EXPECT_FALSE(Set(2, 0));
  EXPECT_TRUE(Set(2, 8));
  EXPECT_EQ(Get(2), 8u);
  EXPECT_FALSE(Set(2, 6));
  EXPECT_EQ(Get(2), 8u);
}

TEST(SOptionTest, OptionSixIsTwoCounters) {
  uint32_t words[2] = {0, 0};
  uint32_t length = 4;
  EXPECT_FALSE(SOptionGetValue(6, words, &length));
  EXPECT_FALSE(SOptionSetValue(6, words, 4));
  uint32_t set[2] = {3, 9};
  ASSERT_TRUE(SOptionSetValue(6, set, 8));
  // One first count takes 3 to 4, and two second counts take 9 to 11.
  SOptionCountFirst();
  SOptionCountSecond();
  SOptionCountSecond();
  length = 8;
  ASSERT_TRUE(SOptionGetValue(6, words, &length));
  EXPECT_EQ(length, 8u);
  EXPECT_EQ(words[0], 4u);
  EXPECT_EQ(words[1], 11u);
}

TEST(SOptionTest, OptionEightReadsNine) {
  ASSERT_TRUE(Set(9, 1));
  EXPECT_EQ(Get(8), 1u);
  EXPECT_TRUE(SOptionCheckArchiveCrc());
  // Option 8 is a read-only view of option 9.
  EXPECT_FALSE(Set(8, 0));
  EXPECT_EQ(Get(9), 1u);
  ASSERT_TRUE(Set(9, 0));
  EXPECT_EQ(Get(8), 0u);
}

TEST(SOptionTest, BadNumbersAndSizesFail) {
  uint32_t value = 1;
  uint32_t length = 4;
  for (uint32_t option : {0u, 12u, 0xFFFFFFFFu}) {
    EXPECT_FALSE(SOptionSetValue(option, &value, 4));
    EXPECT_FALSE(SOptionGetValue(option, &value, &length));
  }
  uint64_t wide = 1;
  EXPECT_FALSE(SOptionSetValue(1, &wide, 8));
  EXPECT_FALSE(SOptionSetValue(1, &value, 2));
  length = 3;
  EXPECT_FALSE(SOptionGetValue(1, &value, &length));
  EXPECT_EQ(length, 3u);
  length = 8;  // a larger buffer is fine and gets the real size back
  EXPECT_TRUE(SOptionGetValue(1, &wide, &length));
  EXPECT_EQ(length, 4u);
}

TEST(SOptionDeathTest, NullArgumentsAreFatal) {
  uint32_t value = 0;
  EXPECT_DEATH(SOptionGetValue(1, nullptr, &value), "optval");
  EXPECT_DEATH(SOptionGetValue(1, &value, nullptr), "optlen");
  EXPECT_DEATH(SOptionSetValue(1, nullptr, 4), "optval");
}
