// The opcode numbering and its name table.
#include "Net/Opcodes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(Opcodes, NumberingAndNames) {
  struct Case {
    uint32_t opcode;
    uint32_t number;
    const char* name;
  };
  const Case cases[] = {
      {MSG_NULL_ACTION, 0, "MSG_NULL_ACTION"},
      {CMSG_BOOTME, 1, "CMSG_BOOTME"},
      {CMSG_CHAR_CREATE, 54, "CMSG_CHAR_CREATE"},
      {CMSG_CHAR_ENUM, 55, "CMSG_CHAR_ENUM"},
      {CMSG_CHAR_DELETE, 56, "CMSG_CHAR_DELETE"},
      {SMSG_CHAR_CREATE, 58, "SMSG_CHAR_CREATE"},
      {SMSG_CHAR_ENUM, 59, "SMSG_CHAR_ENUM"},
      {SMSG_CHAR_DELETE, 60, "SMSG_CHAR_DELETE"},
      {CMSG_PLAYER_LOGIN, 61, "CMSG_PLAYER_LOGIN"},
      {SMSG_CHARACTER_LOGIN_FAILED, 65, "SMSG_CHARACTER_LOGIN_FAILED"},
      {CMSG_PLAYER_LOGOUT, 74, "CMSG_PLAYER_LOGOUT"},
      {CMSG_LOGOUT_REQUEST, 75, "CMSG_LOGOUT_REQUEST"},
      {SMSG_LOGOUT_RESPONSE, 76, "SMSG_LOGOUT_RESPONSE"},
      {SMSG_LOGOUT_COMPLETE, 77, "SMSG_LOGOUT_COMPLETE"},
      {CMSG_LOGOUT_CANCEL, 78, "CMSG_LOGOUT_CANCEL"},
      {SMSG_LOGOUT_CANCEL_ACK, 79, "SMSG_LOGOUT_CANCEL_ACK"},
      {UMSG_UPDATE_GROUP_MEMBERS, 128, "UMSG_UPDATE_GROUP_MEMBERS"},
      {UMSG_UPDATE_GUILD, 148, "UMSG_UPDATE_GUILD"},
      {SMSG_UPDATE_OBJECT, 169, "SMSG_UPDATE_OBJECT"},
      {SMSG_DESTROY_OBJECT, 170, "SMSG_DESTROY_OBJECT"},
      {MSG_MOVE_START_FORWARD, 181, "MSG_MOVE_START_FORWARD"},
      {MSG_MOVE_HEARTBEAT, 236, "MSG_MOVE_HEARTBEAT"},
      {CMSG_STANDSTATECHANGE, 255, "CMSG_STANDSTATECHANGE"},
      {CMSG_EMOTE, 256, "CMSG_EMOTE"},
      {CMSG_PING, 474, "CMSG_PING"},
      {SMSG_PONG, 475, "SMSG_PONG"},
      {SMSG_AUTH_CHALLENGE, 490, "SMSG_AUTH_CHALLENGE"},
      {CMSG_AUTH_SESSION, 491, "CMSG_AUTH_SESSION"},
      {SMSG_AUTH_RESPONSE, 492, "SMSG_AUTH_RESPONSE"},
      {SMSG_COMPRESSED_UPDATE_OBJECT, 500, "SMSG_COMPRESSED_UPDATE_OBJECT"},
      {SMSG_OBSOLETE, 501, "SMSG_OBSOLETE"},
      {CMSG_GM_REQUEST_PLAYER_INFO, 557, "CMSG_GM_REQUEST_PLAYER_INFO"},
      {CMSG_SET_ACTIVE_MOVER, 616, "CMSG_SET_ACTIVE_MOVER"},
      {CMSG_FAR_SIGHT, 632, "CMSG_FAR_SIGHT"},
      {SMSG_SPELLDISPELLOG, 633, "SMSG_SPELLDISPELLOG"},
      {NUM_MSG_TYPES, 634, "NUM_MSG_TYPES"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.opcode, c.number) << c.name;
    EXPECT_STREQ(g_messageNames[c.number], c.name);
    EXPECT_STREQ(NetMessageName(c.number), c.name);
  }
}

TEST(Opcodes, TableHoldsEveryOpcodeOnce) {
  EXPECT_EQ(uint32_t(NUM_MSG_TYPES), 634u);
  EXPECT_EQ(sizeof(g_messageNames) / sizeof(g_messageNames[0]), 635u);
  std::set<std::string> names;
  uint32_t client = 0, server = 0, both = 0, unhandled = 0, obsolete = 0;
  for (uint32_t i = 0; i < NUM_MSG_TYPES; ++i) {
    std::string name = g_messageNames[i];
    EXPECT_TRUE(names.insert(name).second) << name;
    if (name.rfind("CMSG_", 0) == 0)
      ++client;
    else if (name.rfind("SMSG_", 0) == 0)
      ++server;
    else if (name.rfind("MSG_", 0) == 0)
      ++both;
    else if (name.rfind("UMSG_", 0) == 0)
      ++unhandled;
    else
      ADD_FAILURE() << "no direction prefix: " << name;
    if (name.size() > 9 && name.compare(name.size() - 9, 9, "_OBSOLETE") == 0) ++obsolete;
  }
  EXPECT_EQ(client, 309u);
  EXPECT_EQ(server, 258u);
  EXPECT_EQ(both, 65u);
  EXPECT_EQ(unhandled, 2u);
  EXPECT_EQ(obsolete, 20u);
}

TEST(Opcodes, NamesBeyondTheTableAreNull) {
  const uint32_t outside[] = {635, 1000, 0xFFFF, 0xFFFFFFFF};
  for (uint32_t opcode : outside) EXPECT_EQ(NetMessageName(opcode), nullptr) << opcode;
}

}  // namespace
