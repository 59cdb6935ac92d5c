// The auction window's and the reader's test world: the panels' world with the
// commerce library installed, both modules initialised with their script functions,
// their message handlers caught so a test hands them messages, a hand-driven clock,
// and item, page and letter records written in place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "PanelsTestSupport.h"

class CommerceAuctionTextTest : public PanelsTest {
protected:
  static constexpr uint64_t kAuctioneer = 0xF130000D05000101ull;

  void SetUp() override;
  void TearDown() override;
  // The auction and item-text events since the last call, each "NAME;".
  std::string WindowEvents();
  // Hands a message to the handler registered for the opcode; false without one.
  bool Deliver(uint32_t opcode, const std::vector<uint8_t>& body);
  // Whether the call raises a script error whose text holds text.
  bool Raises(const std::string& call, const std::string& text);
  // The text of the last game error shown (each error key's text is its own name).
  static std::string LastError();
  // The clock in milliseconds, set and moved by hand.
  static void SetClock(uint32_t ms);
  static uint32_t Clock();
  // An item record: name, quality, level, sell price, inventory type.
  static void AddItemRecord(uint32_t entry, const char* name, uint32_t quality, uint32_t level, uint32_t sellPrice = 0,
                            uint32_t inventoryType = 13);
  static void AddPage(uint32_t id, const char* text, uint32_t next);
};
