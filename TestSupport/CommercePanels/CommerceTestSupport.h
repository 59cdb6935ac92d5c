// The commerce windows' test world: the panels' world with the merchant, trade and
// bank windows installed and their script functions registered, the bank slot
// prices written, and helpers to set the active player's words and to carry items.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "PanelsTestSupport.h"

class CommerceTest : public PanelsTest {
protected:
  void SetUp() override;
  void TearDown() override;
  // The events since the last call whose names begin with one of the prefixes,
  // each "NAME[:arg1,...];".
  std::string EventsOf(std::initializer_list<const char*> prefixes);
  // A values update of the active player's words (indices within the player level).
  void SetPlayerWords(const testupdate::Fields& words);
  // An item of the active player in a container (the player for its own slots).
  void CreateItem(uint64_t guid, uint32_t entry, uint64_t container, uint32_t stack = 1);
  // A bag (container) of the active player with its slot count and contents.
  void CreateBag(uint64_t guid, uint32_t entry, uint32_t slots, const std::vector<uint64_t>& contents = {});
  // Puts guid into an inventory slot of the active player.
  void PutInSlot(uint32_t inventorySlot, uint64_t guid);

  static const uint32_t kPlayerWord = 6 + 158;  // the player level's first word
  static const uint32_t kItemWord = 6;          // the item level's first word
};

// BankBagSlotPrices rows 1..6: 10, 100, 1000, 5000, 10000, 25000 copper.
void CommerceLoadBankSlotPrices();
