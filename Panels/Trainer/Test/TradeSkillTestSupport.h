// The trade-skill and craft tests' world: written client tables of one profession
// and two craft lists, an object manager with the active player (its skill, its
// backpack), the interpreter with both windows' script functions, the windows'
// events recorded and the requests sent kept.
//
// Tables: skill lines TS_LINE "Tinkering", TS_LINE_BEASTS "Beasts", TS_LINE_MASKS
// "Masks". Recipes of TS_LINE (the made item, its class/sub-class, inventory type and
// item level; reagents): TS_RING (TS_ITEM_RING 4/1 ring, 10; 2 TS_REAGENT_A), TS_TRINKET
// (TS_ITEM_TRINKET 4/1 trinket, 30; 2 A and 3 B), TS_POUCH (TS_ITEM_POUCH 1/0 bag,
// 5; 1 B, the anvil TS_FOCUS and the hammer TS_ITEM_HAMMER), TS_POTION (TS_ITEM_POTION
// 0/0 none, 10; 1 A). With skill TS_SKILL the ring is optimal, the trinket medium, the
// potion easy, the pouch trivial. Sub-classes: 0/0 "Consumable", 1/0 "Bag", 4/1
// "Jewelry". Craft type 1: TS_CRAFT_BITE (Beasts, rank "Rank 2"), TS_CRAFT_CLAW
// (Beasts, "Rank 1"), TS_CRAFT_MASK (Masks), TS_CRAFT_TEACH (teaches TS_TAUGHT);
// craft type 2: TS_CRAFT_DISGUISE (Masks); the spells that open them TS_OPEN_TRAIN,
// TS_OPEN_DISGUISE (first effect 47); TS_PROFESSION opens TS_LINE.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Net/NetClient.h"
#include "ScriptEventRecorder.h"

class CGPlayer_C;

enum : uint32_t {
  TS_LINE = 6600,
  TS_LINE_BEASTS = 6601,
  TS_LINE_MASKS = 6602,
  TS_PROFESSION = 6610,
  TS_RING = 6611,
  TS_TRINKET = 6612,
  TS_POUCH = 6613,
  TS_POTION = 6614,
  TS_OPEN_TRAIN = 6620,
  TS_OPEN_DISGUISE = 6621,
  TS_CRAFT_BITE = 6622,
  TS_CRAFT_CLAW = 6623,
  TS_CRAFT_MASK = 6624,
  TS_CRAFT_TEACH = 6625,
  TS_TAUGHT = 6626,
  TS_CRAFT_DISGUISE = 6627,
  TS_ITEM_RING = 6650,
  TS_ITEM_TRINKET = 6651,
  TS_ITEM_POUCH = 6652,
  TS_ITEM_POTION = 6653,
  TS_REAGENT_A = 6660,
  TS_REAGENT_B = 6661,
  TS_ITEM_HAMMER = 6662,
  TS_FOCUS = 6670,
  TS_SKILL = 50,
};

class TradeSkillTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // The player with TS_SKILL in TS_LINE and the backpack's stacks (entry, count).
  void MakePlayer(const std::vector<std::pair<uint32_t, uint32_t>>& backpack);
  // The player learns spells (recipes into their line, crafts into their list).
  void Learn(const std::vector<uint32_t>& spells);
  // The item records of the made items, reagents and tools.
  static void AddItemRecords();
  bool Run(const std::string& code);
  // Result n (from 1) of a script call as text; "<error>" when the call fails.
  std::string Value(const std::string& call, int result = 1);
  // The last script error's text.
  std::string Error();
  // The windows' events since the last call, "NAME;" each.
  std::string Events() { return m_events.Take(); }

  NetClient m_client;
  ScriptEventRecorder m_events;
  CGPlayer_C* m_player = nullptr;
  std::vector<std::vector<uint8_t>> m_sent;
};
