// Money: copper amounts and their gold, silver and copper coins, the coin icons,
// and the auction house's deposit.
#pragma once

#include <cstdint>

#define MAX_CURRENCY_TYPES 3  // 0 copper, 1 silver, 2 gold

// Entering and leaving the world; splitting and joining coins need the module set up.
void MoneyInitialize();
void MoneyDestroy();

// The copper value of a denomination (1, 100, 10000); asserts 0 <= denomination < 3.
int32_t MoneyDenominationValue(int32_t denomination);
// The interface string key of a denomination: "COPPER", "SILVER", "GOLD", else "ERROR_CAPS".
const char* MoneyDenominationName(int32_t denomination);
// coins[0] copper, [1] silver, [2] gold; a negative amount is all copper.
void MoneySplitCoins(int32_t amount, int32_t* coins);
// The copper sum of a coin triple, wrapping modulo 2^32 instead of overflowing.
int32_t MoneyJoinCoins(const int32_t* coins);
// The icon texture path for an amount: the icon folder (string lookup 3), "\", the icon.
void MoneyGetCoinIcon(int32_t amount, char* path, uint32_t pathSize);
// The deposit in copper: (rate x value / 100) x (runTime / 120) for a run time of
// 120, 480 or 1440 minutes, else 0; the product wraps modulo 2^32.
uint32_t AuctionCalculateDeposit(uint32_t depositRate, uint32_t itemValue, uint32_t runTime);
