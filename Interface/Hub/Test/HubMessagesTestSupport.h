// The fixture of the cursor, message, loot, corpse and zone tests: the game UI
// test world with items, bags, loot and a recording of the hub's item,
// sound and target calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "GameUITestSupport.h"

struct FakeItems {
  bool pendingItemUse = false;
  uint64_t loot = 0;
  std::vector<uint32_t> lootSlots;  // slot numbers in window order
  bool lootMoney = false;
  uint32_t castSpell = 0;
  uint64_t tradePartner = 0;
  uint32_t tradeEnchantment = 0;   // the untraded item's permanent enchantment
  std::vector<std::string> calls;  // hub, loot, minimap and spell calls in order
};

extern FakeItems g_items;

class HubTest : public UiTest {
protected:
  void SetUp() override;
  void TearDown() override;
  // Every sound since the last call, joined by ';'.
  std::string Sounds();
  std::string Calls();
  // Gives every later SMSG_TUTORIAL_FLAGS-driven tutorial a chance to fire.
  void EnableTutorials();
};

// The tables the hub reads, with: spells 20 (icon 1), 21 (icon 2, the attack
// effect), 22 (no icon), 30 (enchants permanently with enchantment 41); icons 1
// "Interface\Icons\Bolt", 2 "Interface\Icons\Attack"; creature family 3 with icon
// "Interface\Icons\Wolf"; enchantments 40 "Old" and 41 "New".
void HubTestLoadTables();
