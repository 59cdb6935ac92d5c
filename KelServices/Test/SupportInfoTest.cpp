/*
 * Compares the support report with the exact lines expected for a made-up account, player and map,
 * and the bug message with its expected bytes. The hook functions hand g_player and the zone texts
 * to the report code, so a test alters the report by changing these globals before it calls
 * Report. No link is used: Capture stores what is sent in g_sent, and the fixture marks the
 * connection as up by hand. Account lines need an account name, and world lines also need the
 * in-world flag and a player, so these must be set first.
 */
#include "ClientServices/SupportInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ClientServices/ClientConnection.h"
#include "DBCacheInstances.h"
#include "KelConnectionNet.h"
#include "Net/Opcodes.h"
#include "NetClientDouble.h"
#include "Os/OsSystem.h"
#include "TestClientServices.h"

namespace {

const bool s_signalsBlocked = (NetBlockReadinessSignals(), true);

std::vector<std::vector<uint8_t>> g_sent;

// Copies the bytes, opcode included, so that they can be compared after the message is gone.
void Capture(const CDataStore* msg) { g_sent.emplace_back(msg->m_data, msg->m_data + msg->m_size); }

// Wider than 32 bits on purpose: cut to 32 bits it would be 1, and the name lookup would miss the
// cached record.
const uint64_t kPlayer = 0x100000001;
SUPPORT_PLAYER g_player;
bool g_hasPlayer = false;

// Fills the player even when it returns false, so a report that ignored the result would show
// world lines and fail the test.
bool GetPlayer(SUPPORT_PLAYER* player) {
  *player = g_player;
  return g_hasPlayer;
}
// This and the next three lookups know a single id each and give null for the rest, which brings
// out the report's substitute texts. For the map, 0 is a real id and not a missing one.
const char* RaceName(uint32_t race) { return race == 1 ? "Human" : nullptr; }
const char* ClassName(uint32_t classId) { return classId == 2 ? "Paladin" : nullptr; }
const char* MapName(uint32_t mapId) { return mapId == 0 ? "Eastern Kingdoms" : nullptr; }
const char* SpellName(uint32_t spell) { return spell == 465 ? "Devotion Aura" : nullptr; }
const char* g_zone = "Elwynn Forest";
const char* g_subzone = "Goldshire";
const char* ZoneText() { return g_zone; }
const char* SubzoneText() { return g_subzone; }

// The build text makes the line longer than 63 characters: it is cut, keeping its line end.
const std::string kVersionLine =
    std::string("Version:\tKel [Release Assertions Enabled] Build 3810 (Aug 23 2004 18:05:52)").substr(0, 62) + "\n";

// The machine's lines, as the OS layer reports its facts.
std::string MachineLines() {
  // The buffer serves twice: the computer name is copied into host before the system name
  // overwrites it.
  char name[64];
  uint32_t size = sizeof(name);
  OsGetComputerName(name, size);
  std::string host = name;
  OsGetSystemName(name, sizeof(name));
  uint32_t vendor = 0;
  OsGetProcessorFeatures(&vendor);
  const char* vendors[] = {"Unknown", "intel", "AMD"};
  // A vendor number past the table counts as 0, "Unknown". Memory is whole megabytes rounded down:
  // 1,610,612,735 bytes, one short of 1,536 MB, give 1535MB.
  return "Username:\tUnknownUser\nComputer:\t" + host + "\nProcessors:\t" + std::to_string(OsGetProcessorCount()) +
         "\nProcessor vendor:\t" + vendors[vendor < 3 ? vendor : 0] + "\nProcessor speed:\t  1.00MHz\nMemory:\t" +
         std::to_string(OsGetPhysicalMemory() / 1048576u) + "MB\nOS:\t\t" + name + "\n" + kVersionLine;
}

// SUPPORT_INFO_TEXT counts the terminator, so a report has at most one character less.
std::string Report(const char* text) {
  char out[SUPPORT_INFO_TEXT];
  ClientSupportBuildText(text, out);
  return out;
}

class SupportInfoTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ClientTestInitializeFiles(); }
  void SetUp() override {
    ClientTestInstallHooks();
    ClientServices_Initialize(nullptr);
    // Sent messages reach the capture hook; the connection only has to count as up.
    ClientServices_GetConnection()->m_connected = 1;
    ClientServices_SetRealmName("Test Realm");
    // A name left by an earlier test would add the account lines to a report that must not have
    // them.
    ClientServices_ClearAccountName();
    NETCLIENTDOUBLE net = {};
    net.send = Capture;
    NetClientDoubleSet(&net);
    g_sent.clear();
    const SUPPORTINFOHOOKS hooks = {GetPlayer, RaceName, ClassName, MapName, SpellName, ZoneText, SubzoneText};
    SupportInfoSetHooks(&hooks);
    g_player = {};
    g_player.guid = kPlayer;
    g_player.level = 12;
    g_player.race = 1;
    g_player.gender = 1;
    g_player.classId = 2;
    g_player.position[0] = -8949.95f;
    g_player.position[1] = -132.493f;
    g_player.position[2] = 83.5312f;
    g_player.facing = 1.5f;
    // Two auras in slots with gaps between them: empty slots give no line, 465 has a name and 7
    // does not.
    g_player.auras[3] = 465;
    g_player.auras[9] = 7;
    g_hasPlayer = true;
    g_zone = "Elwynn Forest";
    g_subzone = "Goldshire";
    PlayerSetCurrentMapId(0);
    // The character's name comes from the name cache and not from SUPPORT_PLAYER, so the record
    // must carry the same guid as g_player.
    NameCache record = {};
    strcpy(record.m_name, "Alpha");
    record.m_guid = kPlayer;
    g_nameCache.AddRecord(&record, kPlayer);
  }
  void TearDown() override {
    // The cache outlives the fixture, so the record is taken out here; a test may already have
    // removed it.
    g_nameCache.RemoveRecord(kPlayer);
    SupportInfoSetHooks(nullptr);
    NetClientDoubleSet(nullptr);
    ClientServices_Destroy();
    ClientServicesSetHooks(nullptr);
  }
  void EnterWorld() {
    ClientServices_SetAccountName("alice");
    ClientServices_SetInWorld(1);
  }
};

// The position shows the nearest float values with six decimals: -8949.95f prints as -8949.950195.
const char kWorld[] =
    "Character:\tAlpha (level 12 Human Female Paladin)\n"
    "Map:\t\t0 (Eastern Kingdoms)\n"
    "Zone:\t\tElwynn Forest - Goldshire\n"
    "Position:\t-8949.950195 -132.492996 83.531197, 1.500000\n"
    "Auras:\n"
    "\tDevotion Aura(465)\n"
    "\tUNKNOWN(7)\n";

}  // namespace

TEST_F(SupportInfoTest, ReportGrowsWithTheAccountAndTheWorld) {
  // The realm name is already set here, yet the Realm line appears only together with the account.
  EXPECT_EQ(Report("It broke"), "It broke\n\n\n" + MachineLines());
  ClientServices_SetAccountName("alice");
  const std::string account = MachineLines() + "Realm:\tTest Realm\nAccount:\talice\n";
  EXPECT_EQ(Report("It broke"), "It broke\n\n\n" + account);
  ClientServices_SetInWorld(1);
  EXPECT_EQ(Report("It broke"), "It broke\n\n\n" + account + kWorld);
  // In the world but without the player's object: the report stops at the account.
  g_hasPlayer = false;
  EXPECT_EQ(Report("It broke"), "It broke\n\n\n" + account);
}

TEST_F(SupportInfoTest, WorldLinesWithoutRecordsOrTexts) {
  EnterWorld();
  // Each substitute has its own cause: no cached name gives "Unknown Being", null race and class
  // names give "Unknown", and gender 2 gives "NOSEX". Map 451 has no name, so its number stands
  // without brackets.
  g_nameCache.RemoveRecord(kPlayer);
  g_player.race = 9;
  g_player.classId = 9;
  g_player.gender = 2;
  g_player.hasTarget = true;
  strcpy(g_player.targetName, "Hogger");
  PlayerSetCurrentMapId(451);
  g_zone = "Elwynn Forest";
  // An empty subzone also drops the " - " separator, while the null zone further down drops the
  // whole line.
  g_subzone = "";
  std::string text = Report("x");
  EXPECT_NE(text.find("Character:\tUnknown Being (level 12 Unknown NOSEX Unknown)\n"), std::string::npos);
  EXPECT_NE(text.find("Map:\t\t451\nZone:\t\tElwynn Forest\nPosition:"), std::string::npos);
  EXPECT_NE(text.find("\nTarget:\tHogger\nAuras:\n"), std::string::npos);
  g_zone = nullptr;
  text = Report("x");
  EXPECT_EQ(text.find("Zone:"), std::string::npos);
  EXPECT_NE(text.find("Map:\t\t451\nPosition:"), std::string::npos);
}

TEST_F(SupportInfoTest, SpeedLine) {
  // The unit changes at 990,000,000 Hz, not at a full GHz: that value prints as 0.99GHz, while one
  // hertz less stays in MHz and rounds up to 990.00. Numbers are padded to six places, so 2.40
  // gets two blanks.
  const struct {
    uint64_t hz;
    const char* line;
  } cases[] = {
      {2400000000u, "Processor speed:\t  2.40GHz\n"}, {800000000u, "Processor speed:\t800.00MHz\n"},
      {1000000u, "Processor speed:\t  1.00MHz\n"},    {990000000u, "Processor speed:\t  0.99GHz\n"},
      {989999999u, "Processor speed:\t990.00MHz\n"},  {0, "Processor speed:\t  0.00MHz\n"},
  };
  for (const auto& c : cases) {
    char line[SUPPORT_INFO_LINE];
    ClientSupportSpeedLine(c.hz, line);
    EXPECT_STREQ(line, c.line) << c.hz;
  }
}

TEST_F(SupportInfoTest, LinesAndTheWholeTextAreCut) {
  EnterWorld();
  std::string zone(100, 'z');
  // g_zone borrows the string's buffer, so zone has to live until Report is done.
  g_zone = zone.c_str();
  g_subzone = nullptr;
  std::string text = Report("x");
  // "Zone:\t\t" and the zone's first 56 characters make the line's 63.
  EXPECT_NE(text.find("Zone:\t\t" + std::string(56, 'z') + "\nPosition:"), std::string::npos);

  // The user's text comes first, so an overlong one uses up the report and leaves no room for the
  // machine's lines.
  std::string big(5000, 'a');
  text = Report(big.c_str());
  EXPECT_EQ(text, std::string(SUPPORT_INFO_TEXT - 1, 'a'));
}

TEST_F(SupportInfoTest, SendsOneBugMessage) {
  EnterWorld();
  ASSERT_EQ(ClientServices_BuildSupportInfo(2, "Stuck in a wall", "extra"), 1);
  ASSERT_EQ(g_sent.size(), 1u);
  const std::string report = Report("Stuck in a wall");
  std::vector<uint8_t> expect;
  // The layout is opcode, kind, then each text behind its length. The lengths count the
  // terminator, so "extra" is announced as 6.
  Put(expect, CMSG_BUG, 4);
  Put(expect, 2, 4);
  Put(expect, report.size() + 1, 4);
  PutText(expect, report);
  Put(expect, 6, 4);
  PutText(expect, "extra");
  EXPECT_EQ(g_sent[0], expect);

  // No extra text: an empty one.
  ASSERT_EQ(ClientServices_BuildSupportInfo(0, "note", nullptr), 1);
  ASSERT_EQ(g_sent.size(), 2u);
  // The last five bytes are the length 1 in four little-endian bytes and the terminator of the
  // empty text.
  std::vector<uint8_t> tail(g_sent[1].end() - 5, g_sent[1].end());
  EXPECT_EQ(tail, (std::vector<uint8_t>{1, 0, 0, 0, 0}));
}

TEST_F(SupportInfoTest, EmptyTextOrNoConnectionSendsNothing) {
  EXPECT_EQ(ClientServices_BuildSupportInfo(1, "", "extra"), 0);
  EXPECT_EQ(ClientServices_BuildSupportInfo(1, nullptr, "extra"), 0);
  ClientServices_GetConnection()->m_connected = 0;
  EXPECT_EQ(ClientServices_BuildSupportInfo(1, "text", nullptr), 0);
  // Marked as up again, so that the next refusal is due to the destroyed services and not to this
  // flag.
  ClientServices_GetConnection()->m_connected = 1;
  ClientServices_Destroy();
  EXPECT_EQ(ClientServices_BuildSupportInfo(1, "text", nullptr), 0);
  EXPECT_TRUE(g_sent.empty());
  // TearDown destroys the services, so they are brought back for it.
  ClientServices_Initialize(nullptr);
}
