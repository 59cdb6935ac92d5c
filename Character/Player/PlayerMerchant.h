// The vendor's and the trainer's messages: the vendor's list (kept here, 128 rows),
// sell and buy results, buy failures, the trainer's services and a failed trainer
// purchase, handed to the merchant and trainer windows through the panel hooks.
// Main thread only.
#pragma once

#include <cstdint>

#include "Net/Opcodes.h"
#include "PlayerPanelHooks.h"

class CDataStore;

// The trainer's services as parallel columns of count entries each.
struct TRAINERSERVICES {
  uint32_t count;
  const uint32_t* spells;
  const uint32_t* moneyCosts;
  const uint32_t* pointCosts1;
  const uint32_t* pointCosts2;
  const uint8_t* levels;
  const uint32_t* skillLines;
  const uint32_t* skillRanks;
  const uint32_t* zeros;  // the column the window computes itself
  const uint32_t* abilities[3];
  const uint8_t* states;
  const char* greeting;
};

// SMSG_LIST_INVENTORY (413), SMSG_SELL_ITEM (415), SMSG_BUY_ITEM (418),
// SMSG_BUY_FAILED (419); SMSG_TRAINER_LIST (431), SMSG_TRAINER_BUY_FAILED (434).
int32_t PlayerOnMerchantMessage(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t PlayerOnTrainerMessage(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);

// The vendor of the last list (0 for none) and its rows.
uint64_t PlayerMerchantVendor();
const PLAYERVENDORROW* PlayerMerchantItems();
// Leaving the world forgets the list.
void PlayerMerchantClear();
