// The panel tests' world: the melee tests' object manager with an active player
// and the boar (each panel library's tests install their windows over it), the
// interface's coin names, events filtered to the windows' own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "MeleeTestSupport.h"

class PanelsTest : public meleetest::MeleeWorld {
protected:
  void SetUp() override;
  void TearDown() override;
  // The windows' events (loot, merchant, trade, bank) since the last call, each
  // "NAME[:arg1];".
  std::string Events();
  // Result n (from 1) of a script call as text; "<error>" when the call fails.
  std::string Value(const std::string& call, int result = 1);
  // The world messages sent since the last call: the opcode, then the body bytes.
  std::vector<std::vector<uint8_t>> TakeSent();
  // An item record with its name, quality, inventory type and bonding.
  static void AddItem(uint32_t entry, const char* name, uint32_t bonding = 0);
  // SMSG_LOOT_RESPONSE of the boar (type 2) through the player's loot handler.
  struct LootItem {
    uint8_t slot;
    uint32_t item;
    uint32_t quantity;
  };
  void ReceiveLoot(uint32_t money, const std::vector<LootItem>& items);
  void Receive(uint32_t opcode, const std::vector<uint8_t>& body);

  CGPlayer_C* m_player = nullptr;
};
