// The character window's tests: the panels' test world with the character
// library installed, the handlers it registers caught, its script functions
// registered, and the written tables it reads (factions, slot names).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Net/NetClient.h"
#include "PanelsTestSupport.h"

class CharacterTest : public PanelsTest {
protected:
  void SetUp() override;
  void TearDown() override;
  // Delivers a message to the handler the module registered; false without one.
  bool Deliver(uint32_t opcode, const std::vector<uint8_t>& body);
  // The messages the modules sent through the game UI: opcode, then the body.
  std::vector<std::vector<uint8_t>> TakeUiSent();
  // Named events since the last call, each "NAME[:arg1];", of the names given.
  std::string EventsNamed(std::initializer_list<const char*> prefixes);

  static std::map<uint32_t, MESSAGE_HANDLER> s_handlers;
  static std::vector<std::vector<uint8_t>> s_uiSent;
};

// Faction rows (reputation indices 0..3 named "Zeta", "alpha", "Mid", "Beta"; 4 with
// index 99; race-masked base standings on index 0) and three slot-name rows.
void CharacterTestLoadTables();
