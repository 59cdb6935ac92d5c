/*
 * Converts between a copper amount and its coins through one table of denomination values, and
 * picks coin icons and auction deposits by plain arithmetic. MoneyInitialize must run before a
 * value lookup, a split or a join, which all assert on the shared flag; names, icons and deposits
 * do not need it. After MoneyDestroy those asserts fail again.
 */
#include "Loot.h"

#include "DBClient.h"
#include "SErr.h"
#include "SStr.h"

namespace {

bool s_lootInitialized = false;
int32_t s_denominationValue[MAX_CURRENCY_TYPES];

}  // namespace

void MoneyInitialize() {
  // Each denomination is worth 100 of the one below.
  int32_t value = 1;
  for (int32_t& v : s_denominationValue) {
    v = value;
    value *= 100;
  }
  s_lootInitialized = true;
}

void MoneyDestroy() { s_lootInitialized = false; }

int32_t MoneyDenominationValue(int32_t denomination) {
  BRASK_ASSERT(s_lootInitialized);
  BRASK_ASSERT(denomination >= 0 && denomination < MAX_CURRENCY_TYPES);
  return s_denominationValue[denomination];
}

const char* MoneyDenominationName(int32_t denomination) {
  switch (denomination) {
    case 0: return "COPPER";
    case 1: return "SILVER";
    case 2: return "GOLD";
    default: return "ERROR_CAPS";
  }
}

void MoneySplitCoins(int32_t amount, int32_t* coins) {
  BRASK_ASSERT(s_lootInitialized);
  BRASK_ASSERT(coins);
  // Takes the largest coin first and hands the remainder down: 1234567 gives 123 gold and leaves
  // 4567, then 45 silver and 67 copper. A negative amount is below every value, so it reaches
  // coins[0] unchanged.
  for (int32_t d = MAX_CURRENCY_TYPES - 1; d > 0; --d) {
    int32_t value = s_denominationValue[d];
    coins[d] = amount < value ? 0 : amount / value;
    if (amount >= value) amount %= value;
  }
  coins[0] = amount;
}

int32_t MoneyJoinCoins(const int32_t* coins) {
  BRASK_ASSERT(s_lootInitialized);
  BRASK_ASSERT(coins);
  // Unsigned arithmetic wraps where signed would overflow (undefined) on huge counts.
  uint32_t sum = 0;
  for (int32_t d = 0; d < MAX_CURRENCY_TYPES; ++d) sum += uint32_t(s_denominationValue[d]) * uint32_t(coins[d]);
  return int32_t(sum);
}

void MoneyGetCoinIcon(int32_t amount, char* path, uint32_t pathSize) {
  const char* folder = ClientDBGetStringLookup(3);
  if (!folder) folder = "";
  SStrPrintf(path, pathSize, "%s%s", folder, *folder ? "\\" : "");
  const char* icon = amount < 10       ? "INV_Misc_Coin_05"
                     : amount < 100    ? "INV_Misc_Coin_06"
                     : amount < 1000   ? "INV_Misc_Coin_03"
                     : amount < 10000  ? "INV_Misc_Coin_04"
                     : amount < 100000 ? "INV_Misc_Coin_01"
                                       : "INV_Misc_Coin_02";
  SStrAppend(path, icon, pathSize);
}

uint32_t AuctionCalculateDeposit(uint32_t depositRate, uint32_t itemValue, uint32_t runTime) {
  if (runTime != 120 && runTime != 480 && runTime != 1440) return 0;
  uint32_t product = depositRate * itemValue;  // unsigned: wraps modulo 2^32 by definition
  // The division comes first and drops the fraction: 15 x 6 = 90 gives 0 even at 1440, while 15 x
  // 1000 at 480 gives 150 x 4 = 600.
  return (product / 100) * (runTime / 120);
}
