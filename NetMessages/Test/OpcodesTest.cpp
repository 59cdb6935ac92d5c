// The opcodes' name table.
#include "Net/Opcodes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Each sampled opcode is looked up directly in the table and through NetMessageName. An entry
// missing or added in the table would shift the names after it, so samples from many ranges show
// where a shift begins.
TEST(Opcodes, NamesByOpcode) {
  struct Case {
    uint32_t opcode;
    const char* name;
  };
  const Case cases[] = {
      {MSG_NULL_ACTION, "MSG_NULL_ACTION"},
      {CMSG_BOOTME, "CMSG_BOOTME"},
      {CMSG_CHAR_CREATE, "CMSG_CHAR_CREATE"},
      {CMSG_CHAR_ENUM, "CMSG_CHAR_ENUM"},
      {CMSG_CHAR_DELETE, "CMSG_CHAR_DELETE"},
      {SMSG_CHAR_CREATE, "SMSG_CHAR_CREATE"},
      {SMSG_CHAR_ENUM, "SMSG_CHAR_ENUM"},
      {SMSG_CHAR_DELETE, "SMSG_CHAR_DELETE"},
      {CMSG_PLAYER_LOGIN, "CMSG_PLAYER_LOGIN"},
      {SMSG_CHARACTER_LOGIN_FAILED, "SMSG_CHARACTER_LOGIN_FAILED"},
      {CMSG_PLAYER_LOGOUT, "CMSG_PLAYER_LOGOUT"},
      {CMSG_LOGOUT_REQUEST, "CMSG_LOGOUT_REQUEST"},
      {SMSG_LOGOUT_RESPONSE, "SMSG_LOGOUT_RESPONSE"},
      {SMSG_LOGOUT_COMPLETE, "SMSG_LOGOUT_COMPLETE"},
      {CMSG_LOGOUT_CANCEL, "CMSG_LOGOUT_CANCEL"},
      {SMSG_LOGOUT_CANCEL_ACK, "SMSG_LOGOUT_CANCEL_ACK"},
      {UMSG_UPDATE_GROUP_MEMBERS, "UMSG_UPDATE_GROUP_MEMBERS"},
      {UMSG_UPDATE_GUILD, "UMSG_UPDATE_GUILD"},
      {SMSG_UPDATE_OBJECT, "SMSG_UPDATE_OBJECT"},
      {SMSG_DESTROY_OBJECT, "SMSG_DESTROY_OBJECT"},
      {MSG_MOVE_START_FORWARD, "MSG_MOVE_START_FORWARD"},
      {MSG_MOVE_HEARTBEAT, "MSG_MOVE_HEARTBEAT"},
      {CMSG_STANDSTATECHANGE, "CMSG_STANDSTATECHANGE"},
      {CMSG_EMOTE, "CMSG_EMOTE"},
      {CMSG_PING, "CMSG_PING"},
      {SMSG_PONG, "SMSG_PONG"},
      {SMSG_AUTH_CHALLENGE, "SMSG_AUTH_CHALLENGE"},
      {CMSG_AUTH_SESSION, "CMSG_AUTH_SESSION"},
      {SMSG_AUTH_RESPONSE, "SMSG_AUTH_RESPONSE"},
      {SMSG_COMPRESSED_UPDATE_OBJECT, "SMSG_COMPRESSED_UPDATE_OBJECT"},
      {SMSG_OBSOLETE, "SMSG_OBSOLETE"},
      {CMSG_GM_REQUEST_PLAYER_INFO, "CMSG_GM_REQUEST_PLAYER_INFO"},
      {CMSG_SET_ACTIVE_MOVER, "CMSG_SET_ACTIVE_MOVER"},
      {CMSG_FAR_SIGHT, "CMSG_FAR_SIGHT"},
      {SMSG_SPELLDISPELLOG, "SMSG_SPELLDISPELLOG"},
      {NUM_MSG_TYPES, "NUM_MSG_TYPES"},
  };
  // The last case is NUM_MSG_TYPES itself: the table has an entry for the count too, one past the
  // last message.
  for (const Case& c : cases) {
    EXPECT_STREQ(g_messageNames[c.opcode], c.name);
    EXPECT_STREQ(NetMessageName(c.opcode), c.name);
  }
}

TEST(Opcodes, EveryNameIsUniqueAndNamesItsDirection) {
  std::set<std::string> names;
  // Stops before NUM_MSG_TYPES, whose name has none of the prefixes. Every entry below it must be
  // set, since a std::string cannot be made from null.
  for (uint32_t i = 0; i < NUM_MSG_TYPES; ++i) {
    std::string name = g_messageNames[i];
    // insert reports false in second when the name is already in the set.
    EXPECT_TRUE(names.insert(name).second) << name;
    bool directed = false;
    // rfind with position 0 matches only at the start, so the "MSG_" inside "CMSG_" does not
    // count.
    for (const char* prefix : {"CMSG_", "SMSG_", "MSG_", "UMSG_"}) directed |= name.rfind(prefix, 0) == 0;
    EXPECT_TRUE(directed) << "no direction prefix: " << name;
  }
}

TEST(Opcodes, NamesBeyondTheTableAreNull) {
  // 635 is just past the named entries. 0xFFFFFFFF would be -1 in a signed comparison and slip
  // below the limit.
  const uint32_t outside[] = {635, 1000, 0xFFFF, 0xFFFFFFFF};
  for (uint32_t opcode : outside) EXPECT_EQ(NetMessageName(opcode), nullptr) << opcode;
}

}  // namespace
