// Money splitting and joining, coin names and icons, auction deposits.
#include "Loot.h"

#include <gtest/gtest.h>

#include <string>

#include "DBClient.h"

namespace {

// Sets the module up around each test, since splitting, joining and value lookups assert without
// it. The teardown clears the flag again, so no initialised state leaks into the death test below.
class Money : public ::testing::Test {
protected:
  void SetUp() override { MoneyInitialize(); }
  void TearDown() override { MoneyDestroy(); }
};

TEST_F(Money, SplitAndJoin) {
  struct Case {
    int32_t amount, gold, silver, copper;
  };
  // Each amount is split and then joined back, so the pair must lose nothing, even for -5.
  // INT32_MAX is 2147483647: 214748 gold leave 3647, which is 36 silver and 47 copper.
  for (Case c : {Case{1234567, 123, 45, 67}, Case{0, 0, 0, 0}, Case{99, 0, 0, 99}, Case{10000, 1, 0, 0},
                 Case{-5, 0, 0, -5}, Case{INT32_MAX, 214748, 36, 47}}) {
    int32_t coins[3];
    MoneySplitCoins(c.amount, coins);
    EXPECT_EQ(coins[2], c.gold) << c.amount;
    EXPECT_EQ(coins[1], c.silver) << c.amount;
    EXPECT_EQ(coins[0], c.copper) << c.amount;
    EXPECT_EQ(MoneyJoinCoins(coins), c.amount);
  }
  int32_t coins[3] = {3, 2, 1};
  EXPECT_EQ(MoneyJoinCoins(coins), 10203);
  int32_t huge[3] = {0, 0, INT32_MAX};  // wraps, no signed overflow
  // 2147483647 x 10000 is 10000 short of a multiple of 2^32, so the wrapped sum is -10000.
  EXPECT_EQ(MoneyJoinCoins(huge), int32_t(uint32_t(INT32_MAX) * 10000u));
  EXPECT_EQ(MoneyDenominationValue(2), 10000);
}

TEST(MoneyNames, DenominationNames) {
  EXPECT_STREQ(MoneyDenominationName(0), "COPPER");
  EXPECT_STREQ(MoneyDenominationName(1), "SILVER");
  EXPECT_STREQ(MoneyDenominationName(2), "GOLD");
  EXPECT_STREQ(MoneyDenominationName(3), "ERROR_CAPS");
  EXPECT_STREQ(MoneyDenominationName(-1), "ERROR_CAPS");
}

TEST(MoneyIcons, IconByAmount) {
  // The folder is string lookup 3 and a '\\' (nothing without it: the table may or
  // may not be loaded by an earlier test of this process).
  const char* folder = ClientDBGetStringLookup(3);
  std::string prefix = folder && *folder ? std::string(folder) + "\\" : "";
  struct Case {
    int32_t amount;
    const char* icon;
  };
  // The amounts sit on the edges of the ranges, such as 9 and 10 or 99999 and 100000, because each
  // limit belongs to the next icon up.
  for (Case c : {Case{-1, "INV_Misc_Coin_05"}, Case{9, "INV_Misc_Coin_05"}, Case{10, "INV_Misc_Coin_06"},
                 Case{999, "INV_Misc_Coin_03"}, Case{1000, "INV_Misc_Coin_04"}, Case{10000, "INV_Misc_Coin_01"},
                 Case{99999, "INV_Misc_Coin_01"}, Case{100000, "INV_Misc_Coin_02"}}) {
    char path[64];
    MoneyGetCoinIcon(c.amount, path, sizeof(path));
    EXPECT_EQ(path, prefix + c.icon) << c.amount;
  }
}

TEST(AuctionDeposit, RateValueAndRunTime) {
  struct Case {
    uint32_t rate, value, runTime, deposit;
  };
  // 15 x 6 stays 0 at 1440 because the division precedes the run time factor. In the last case 100
  // x 0x80000000 is a multiple of 2^32 and wraps to 0.
  for (Case c : {Case{15, 1000, 120, 150}, Case{15, 1000, 480, 600}, Case{15, 1000, 1440, 1800}, Case{15, 6, 120, 0},
                 Case{15, 6, 1440, 0}, Case{15, 1000, 60, 0}, Case{15, 1000, 720, 0}, Case{100, 0x80000000u, 120, 0}}) {
    EXPECT_EQ(AuctionCalculateDeposit(c.rate, c.value, c.runTime), c.deposit)
        << c.rate << " " << c.value << " " << c.runTime;
  }
}

TEST(MoneyDeath, NeedsInitialisation) {
  int32_t coins[3] = {};
  // Each death statement runs in a child process, so the failed assert does not end the test; the
  // pattern is searched for in the child's error output.
  EXPECT_DEATH(MoneySplitCoins(5, coins), "s_lootInitialized");
  EXPECT_DEATH(MoneyJoinCoins(coins), "s_lootInitialized");
  MoneyInitialize();
  EXPECT_DEATH(MoneyDenominationValue(3), "denomination >= 0 && denomination < MAX_CURRENCY_TYPES");
  MoneyDestroy();
}

}  // namespace
