// The quest panels' test world: the panels' world with the quest library installed,
// its script functions registered, and the gossip's message handlers caught so a
// test hands them messages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "PanelsTestSupport.h"

class QuestPanelsTest : public PanelsTest {
protected:
  static constexpr uint64_t kSteward = 0xF130000D05000101ull;

  void SetUp() override;
  void TearDown() override;
  // The gossip and quest events since the last call, each "NAME[:args];".
  std::string QuestEvents();
  // Hands a message to the handler registered for the opcode; false without one.
  bool Deliver(uint32_t opcode, const std::vector<uint8_t>& body);
  // Whether the call raises a script error whose text holds text.
  bool Raises(const std::string& call, const std::string& text);
  // The number of results of a script call.
  std::string Count(const std::string& call) { return Value("table.getn({" + call + "})"); }
  // The opcodes of the messages sent since the last call.
  std::vector<uint32_t> SentOps();
  // An NPC text record: (weight, male text, female text) per alternative.
  struct Alternative {
    float weight;
    const char* male;
    const char* female;
  };
  static void AddNpcText(uint32_t id, const std::vector<Alternative>& alternatives);
};
