/*
 * Runs the in-world console commands as typed lines and checks the bytes they send and the text
 * they print. The fixture answers their questions about the player, the target and places with
 * fixed values, and its network double appends each outgoing message to g_sent. Run clears that
 * list, executes one line and returns the message's bytes, which the tests compare by offset or as
 * a whole.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "ClientWorld.h"
#include "ClientWorldTestSupport.h"
#include "ConsoleCommand.h"
#include "ConsoleOutput.h"
#include "NetClientDouble.h"
#include "WorldEntryDouble.h"

namespace {

// These GUIDs show up in the expected messages as 0x10 or 0x20 followed by seven zero bytes.
const uint64_t kPlayer = 0x10;
const uint64_t kTarget = 0x20;
uint64_t s_target = 0;

uint64_t Player() { return kPlayer; }
uint64_t TargetGuid() { return s_target; }
// The places are picked for easy results: the target lies 3 and 4 units from the player on x and
// y, so 5 away, and its facing of pi prints as 180 degrees.
bool Place(uint64_t guid, float position[3], float* facing) {
  if (guid == kPlayer) {
    position[0] = 1.0f, position[1] = 2.0f, position[2] = 3.0f, *facing = 0.5f;
    return true;
  }
  if (guid == kTarget) {
    position[0] = 4.0f, position[1] = 6.0f, position[2] = 3.0f, *facing = 3.14159265f;
    return true;
  }
  return false;
}

class ClientCommands : public WorldTestBase {
protected:
  // The console's command table must exist before the commands register. The target is static, so
  // it is reset here to keep one test's choice out of the next.
  void SetUp() override {
    WorldTestBase::SetUp();
    ConsoleCommandInitialize();
    WORLDENTRYDOUBLE queries = {Player, TargetGuid, nullptr, Place, nullptr};
    WorldEntryDoubleSet(&queries);
    s_target = 0;
    // The player object's requests go out through the client connection.
    NETCLIENTDOUBLE net = {};
    // The bytes are copied because the tests read them after the command has returned.
    net.send = [](const CDataStore* msg) {
      g_sent.push_back({std::vector<uint8_t>(msg->m_data, msg->m_data + msg->m_size)});
    };
    NetClientDoubleSet(&net);
    ClientCommandsRegister();
  }
  void TearDown() override {
    NetClientDoubleSet(nullptr);
    ClientCommandsUnregister();
    ConsoleCommandDestroy();
    WorldTestBase::TearDown();
  }
  // The one message a command line sent (empty when it sent none).
  std::vector<uint8_t> Run(const std::string& line) {
    g_sent.clear();
    ConsoleCommandExecute(line.c_str(), false);
    EXPECT_LE(g_sent.size(), 1u) << line;
    return g_sent.empty() ? std::vector<uint8_t>() : g_sent[0].bytes;
  }
};

// 20 bytes are the opcode and four floats. Left out, z is 0 and the facing is the player's own
// 0.5; a typed facing is in degrees, so 90 is sent as pi / 2.
TEST_F(ClientCommands, PortSendsTheCheatTeleport) {
  std::vector<uint8_t> m = Run("port 100, 200");
  ASSERT_EQ(m.size(), 20u);
  EXPECT_EQ(ReadU32(m, 0), 198u);
  EXPECT_EQ(ReadF32(m, 4), 100.0f);
  EXPECT_EQ(ReadF32(m, 8), 200.0f);
  EXPECT_EQ(ReadF32(m, 12), 0.0f);
  EXPECT_EQ(ReadF32(m, 16), 0.5f);
  m = Run("port 100 200 5 90");
  ASSERT_EQ(m.size(), 20u);
  EXPECT_EQ(ReadF32(m, 12), 5.0f);
  EXPECT_FLOAT_EQ(ReadF32(m, 16), 1.5707963f);
}

// The two ends of the range differ: 17066.666 is sent while -17066.666 is refused. A single number
// sends nothing and gives no range message.
TEST_F(ClientCommands, PortRangeAndWords) {
  struct Case {
    const char* line;
    bool sent;
    bool outOfRange;
  } cases[] = {
      {"port 17066.666 0", true, false}, {"port 17067 0", false, true}, {"port -17066.666 0", false, true},
      {"port 0 -17066", true, false},    {"port 100", false, false},
  };
  for (const Case& c : cases) {
    ConsoleTestClearOutput();
    EXPECT_EQ(!Run(c.line).empty(), c.sent) << c.line;
    EXPECT_EQ(ConsoleTestSaw("Coordinates out of range\n"), c.outOfRange) << c.line;
  }
  // Words instead of numbers go out under another opcode as a string. The text has 19 characters,
  // so the length of 20 takes in the terminator.
  std::vector<uint8_t> m = Run("port Thrall of Orgrimmar");
  EXPECT_EQ(ReadU32(m, 0), 9u);
  EXPECT_EQ(std::string(m.begin() + 4, m.end()), std::string("Thrall of Orgrimmar", 20));
}

TEST_F(ClientCommands, WorldportReadsNumbersUpToTheComma) {
  std::vector<uint8_t> m = Run("worldport 1, 2, 3");
  ASSERT_EQ(m.size(), 28u);
  EXPECT_EQ(ReadU32(m, 0), 8u);
  // The first number is the map, the next two x and y; z and facing come from the player.
  EXPECT_EQ(ReadU32(m, 8), 1u);
  EXPECT_EQ(ReadF32(m, 12), 2.0f);
  EXPECT_EQ(ReadF32(m, 16), 3.0f);
  EXPECT_EQ(ReadF32(m, 20), 3.0f);  // the player's own z
  EXPECT_EQ(ReadF32(m, 24), 0.5f);

  ConsoleTestClearOutput();
  EXPECT_TRUE(Run("worldport").empty());
  EXPECT_TRUE(ConsoleTestSaw("Usage: worldport <continentID> [x y z] [facing]", WARNING_COLOR));
  // The output is cleared for each map, so the error must be the first line printed. The last id
  // is printed signed, hence the -1 checked after the loop.
  for (const char* bad : {"worldport 2", "worldport 531", "worldport 4294967295"}) {
    ConsoleTestClearOutput();
    EXPECT_TRUE(Run(bad).empty()) << bad;
    EXPECT_EQ(ConsoleTestOutput().at(0).color, uint32_t(ERROR_COLOR)) << bad;
  }
  EXPECT_TRUE(ConsoleTestSaw("Bad world number: -1\n"));
}

// Numbers are sent lowest byte first: 2512 is 0x09D0, so D0 09, and -1 is four FF bytes. Loot
// methods match on a shortened name in either case, and only master carries the target's GUID.
TEST_F(ClientCommands, SentMessages) {
  s_target = kTarget;
  struct Case {
    const char* line;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"loc", {4, 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0}},
      {"facing", {6, 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0}},
      {"played", {0xCA, 1, 0, 0}},
      {"setammo 2512", {0x66, 2, 0, 0, 0xD0, 9, 0, 0}},
      {"lootMethod free", {122, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"lootMethod Round", {122, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"lootMethod master", {122, 0, 0, 0, 2, 0, 0, 0, 0x20, 0, 0, 0, 0, 0, 0, 0}},
      {"lootMethod xyz", {}},
      {"stablelist", {0x6D, 2, 0, 0, 0x20, 0, 0, 0, 0, 0, 0, 0}},
      {"stablepet", {0x6E, 2, 0, 0, 0x20, 0, 0, 0, 0, 0, 0, 0}},
      {"unstablepet 3", {0x6F, 2, 0, 0, 0x20, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0}},
      {"buystableslot", {0x70, 2, 0, 0, 0x20, 0, 0, 0, 0, 0, 0, 0}},
      {"stablerevive", {0x72, 2, 0, 0, 0x20, 0, 0, 0, 0, 0, 0, 0}},
      {"stableswap -1", {0x73, 2, 0, 0, 0x20, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.line), c.bytes) << c.line;
  s_target = 0;
  // Without a target, master loot is still sent, with a zero GUID.
  EXPECT_EQ(Run("lootMethod m"), (std::vector<uint8_t>{122, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  ConsoleTestClearOutput();
  Run("lootMethod");
  EXPECT_TRUE(ConsoleTestSaw("Valid lootMethods are freeforall, roundrobin, and master"));
}

TEST_F(ClientCommands, TargetLocation) {
  EXPECT_TRUE(Run("tloc").empty());
  EXPECT_TRUE(ConsoleTestSaw("Error, no unit targeted!"));
  s_target = kTarget;
  ConsoleTestClearOutput();
  g_sent.clear();
  // Executed directly because tloc sends two messages, and Run expects at most one.
  ConsoleCommandExecute("tloc", false);
  EXPECT_TRUE(ConsoleTestSaw("0000000000000020: Local Pos: 4, 6, 3, facing: 180 distance: 5"));
  ASSERT_EQ(g_sent.size(), 2u);
  EXPECT_EQ(ReadU32(g_sent[0].bytes, 0), 4u);
  EXPECT_EQ(ReadU32(g_sent[1].bytes, 0), 6u);
  EXPECT_EQ(ReadU64(g_sent[1].bytes, 4), kTarget);
}

TEST_F(ClientCommands, OwnPlaceAndToggles) {
  Run("dloc");
  Run("dfacing");
  Run("drawlog");
  Run("drawlog");
  EXPECT_EQ(ConsoleTestOutputText(),
            "1, 2, 3\n28.6479 degrees\nModel render logging stopped\nModel render logging stopped");
}

// One unregister must undo both registrations. TearDown then unregisters again, so removing
// commands that are already gone has to work too.
TEST_F(ClientCommands, GoneAfterUnregister) {
  ClientCommandsRegister();  // twice: still one registration each
  ClientCommandsUnregister();
  EXPECT_TRUE(Run("loc").empty());
  EXPECT_TRUE(Run("played").empty());
}

}  // namespace
