// The guild and battle panels' test world: the panels' world with both libraries
// installed, every window's script functions registered, the modules' message
// handlers caught so a test hands them messages, and a byte writer for the
// server's messages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "PanelsTestSupport.h"

// Little-endian message bodies as the server writes them.
struct Wire {
  std::vector<uint8_t> b;
  Wire& u8(uint32_t v) {
    b.push_back(uint8_t(v));
    return *this;
  }
  Wire& u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    return *this;
  }
  Wire& u64(uint64_t v) {
    for (int i = 0; i < 8; ++i) b.push_back(uint8_t(v >> (8 * i)));
    return *this;
  }
  Wire& f32(float v);
  Wire& str(const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(0);
    return *this;
  }
};

class GuildPanelsTest : public PanelsTest {
protected:
  void SetUp() override;
  void TearDown() override;
  // The windows' events and game errors since the last call, each "NAME[:args];".
  std::string GuildEvents();
  // Hands a message to the handler registered for the opcode; false without one.
  bool Deliver(uint32_t opcode, const std::vector<uint8_t>& body);
  // Whether the call raises a script error whose text holds text.
  bool Raises(const std::string& call, const std::string& text);
  // The messages sent since the last call, as opcode then body bytes.
  struct Sent {
    uint32_t opcode;
    std::vector<uint8_t> body;
  };
  std::vector<Sent> SentMessages();
  // The active player's guild, rank and money.
  void SetPlayer(uint32_t guild, uint32_t rank, uint32_t money);
  // A guild record with rank names "R0".."R9"; a name record; a petition record.
  static void AddGuild(uint32_t guild);
  static void AddName(uint64_t guid, const char* name);
  static void AddPetition(uint32_t id, uint64_t owner, uint32_t flags, uint32_t needed);
  // The console's lines since the last call.
  std::string ConsoleLines();
};
