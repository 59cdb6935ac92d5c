// World entry against the local test server (mode world) over the sample's map: the
// shell loads the character's map through the world, the server verifies the world
// and sends the player, and the player's creation ends the entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <tuple>

#include "CGObject_C.h"
#include "ClientDBRead.h"
#include "ClientHooks.h"
#include "ClientServices/ClientServices.h"
#include "ClientWorld.h"
#include "ClientWorldInternal.h"
#include "ClientWorldTestSupport.h"
#include "DBClient.h"
#include "GameTime.h"
#include "KelConnectionNet.h"
#include "Linux/TestLoginServer.h"
#include "LoadingScreen.h"
#include "Map.h"
#include "ObjectMgrClient.h"
#include "SFile.h"
#include "SampleMap.h"
#include "TestClientDB.h"
#include "TestConsole.h"
#include "World.h"
#include "WorldEntryDouble.h"
#include "WorldVideoOptions.h"

namespace {

const bool s_signalsBlocked = (NetBlockReadinessSignals(), true);

// Runs the network drain until pred holds or 10 s pass.
bool Poll(const std::function<bool()>& pred) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    ClientServices_PollNet();
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

class ClientWorldLoopback : public WorldTestBase {
protected:
  void SetUp() override {
    WorldTestBase::SetUp();
    // The program's tables: the world loads the map (not the fixture's loader), the
    // player's creation ends the entry.
    ClientHooksInstall();
    WorldEntryDoubleSet(nullptr);
    WriteMap();
    WorldRegisterVideoOptions();
    CWorld::Initialize();
  }
  void TearDown() override {
    ClientLeaveWorld(false, false, false);
    CWorld::Destroy();
    ClientHooksRemove();
    LoginTestServerStop(&m_server);
    WorldTestBase::TearDown();
  }
  // The sample's map under the name the test Map table gives map 0 ("0:1").
  static void WriteMap() {
    for (MapFile& file : MapSampleFiles(Spawn())) {
      std::string name = file.name;
      const std::string from = "Sample\\Sample";
      size_t at = name.find(from);
      if (at != std::string::npos) name.replace(at, from.size(), "0:1\\0:1");
      std::replace(name.begin(), name.end(), '\\', '/');
      const std::filesystem::path path = ConsoleTestInstallPath() + "/Data/" + name;
      std::filesystem::create_directories(path.parent_path());
      ConsoleTestWriteFile(path.string(), std::string(file.bytes.begin(), file.bytes.end()));
    }
    // Loose files under the installation's data folder, found by a new map of them.
    SFileSetDataDir("Data");
    SFileInvalidateFileMap();
  }
  static MapSampleSpawn Spawn() {
    MapSampleSpawn spawn;
    EXPECT_TRUE(MapSampleReadSpawn(KEL_SAMPLE_SPAWN, &spawn));
    return spawn;
  }
  // Login, world connection, session proof and character list; extra: further
  // arguments of the server (null-terminated, or null).
  bool Connect(const char* const* extra = nullptr, const char* mode = "world") {
    if (!LoginTestServerStartWith(mode, "ALICE", "PASSWORD", extra, &m_server)) return false;
    ClientConnection* conn = ClientServices_GetConnection();
    const std::string address = "127.0.0.1:" + std::to_string(m_server.port);
    ClientServices_SetRealmListAddress(address.c_str());
    ClientServices_SetRealmName("Test Realm");
    ClientServices_ClearAccountName();
    ClientServices_Login("alice", "password");
    if (!Poll([] { return ClientServices_GetAccountName() != nullptr; })) return false;
    auto complete = [conn] { return conn->m_statusComplete == 1; };
    ClientServices_Connect();
    if (!Poll(complete) || conn->m_statusCode != RESPONSE_CONNECTED) return false;
    ClientServices_Authenticate("alice", "password");
    if (!Poll(complete) || conn->m_statusCode != AUTH_OK) return false;
    conn->GetCharacters();
    return Poll(complete) && ClientServices_GetNumCharacters() > 0;
  }

  LoginTestServer m_server;
};

// The sample's zone (12) and the subzone around its hut (13), as the sample's tables have them.
void LoadSampleAreas() {
  if (g_areaTableDB.IsLoaded()) return;
  const char* kinds = AreaTableRec::kColumnKinds;
  dbtest::KdbcWriter w(kinds);
  for (const auto& [id, parent, name] : {std::tuple<int32_t, int32_t, const char*>{12, 0, "Sample Vale"},
                                         std::tuple<int32_t, int32_t, const char*>{13, 12, "Hut Hollow"}}) {
    w.Row();
    for (int c = 0; kinds[c]; ++c) {
      if (kinds[c] == 's')
        w.Str(c >= 11 && c < 19 ? name : "");
      else
        w.I32(c == 0 ? id : c == 2 ? parent : 0);
    }
  }
  dbtest::Bytes bytes = w.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(g_areaTableDB.LoadFrom(&file));
}

size_t LinesWith(const std::string& path, const std::string& text) {
  std::ifstream in(path);
  size_t count = 0;
  for (std::string line; std::getline(in, line);)
    if (line.find(text) != std::string::npos) ++count;
  return count;
}

}  // namespace

TEST_F(ClientWorldLoopback, EnterWorldEndsInTheWorldAtTheSpawnWithTheLoadingScreenGone) {
  ASSERT_TRUE(Connect());
  const CHARACTER_INFO character = ClientServices_GetConnection()->m_characterList.Index(0);
  const MapSampleSpawn spawn = Spawn();
  EXPECT_EQ(character.map, spawn.map);
  LoadingScreenEnable(int32_t(character.map));
  ASSERT_TRUE(ClientEnterWorld(character.map, character.position)) << ClientWorldEntryFailure();
  // The map and every area around the start are loaded before the entry returns.
  EXPECT_TRUE(CMap::s_bActive);
  EXPECT_NE(CMap::s_areaTable[32 * MAP_AREAS_PER_SIDE + 32], nullptr);
  EXPECT_TRUE(LoadingScreenIsShown());
  EXPECT_FALSE(ClientServices_IsInWorld());

  ClientServices_LoginCharacter(character.guid);
  ASSERT_TRUE(Poll([] { return ClientServices_IsInWorld(); }));
  EXPECT_TRUE(ClientIsInWorld());
  EXPECT_FALSE(LoadingScreenIsShown());
  CGObject_C* player = ClntObjMgrFindObject(ClntObjMgrGetActivePlayer());
  ASSERT_NE(player, nullptr);
  EXPECT_NEAR(player->GetPosition().x, spawn.x, 0.01f);
  EXPECT_NEAR(player->GetPosition().y, spawn.y, 0.01f);
  EXPECT_NEAR(player->GetPosition().z, spawn.z, 0.01f);
}

// The player's area check tells the server its zone once: standing still at the
// spawn sends nothing more.
TEST_F(ClientWorldLoopback, TheServerHearsThePlayersZoneOnceAfterEnteringTheWorld) {
  LoadSampleAreas();
  const std::string log = ConsoleTestInstallPath() + "/server.log";
  std::filesystem::remove(log);
  const char* const extra[] = {"--log", log.c_str(), nullptr};
  ASSERT_TRUE(Connect(extra));
  const CHARACTER_INFO character = ClientServices_GetConnection()->m_characterList.Index(0);
  ASSERT_TRUE(ClientEnterWorld(character.map, character.position)) << ClientWorldEntryFailure();
  ClientServices_LoginCharacter(character.guid);
  ASSERT_TRUE(Poll([] { return ClientServices_IsInWorld(); }));
  for (int i = 0; i < 30; ++i) ClientIdleInWorld(nullptr, nullptr);
  EXPECT_TRUE(Poll([&] { return LinesWith(log, "zone update") > 0; }));
  // Every idle call was made before the first line came; a second message would follow it closely.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(LinesWith(log, "zone update 12"), 1u);
  EXPECT_EQ(LinesWith(log, "zone update"), 1u);
}

// The server sets the game clock after the character login (the sound layer's day and night).
TEST_F(ClientWorldLoopback, TheServerSetsTheGameClockAtLogin) {
  struct Case {
    const char* mode;
    const char* line;
    int32_t minutes;
  } cases[] = {{"world", "Time set to 3/5/2004 (Fri) 12:00", 720}, {"night", "Time set to 3/5/2004 (Fri) 0:30", 30}};
  for (const Case& c : cases) {
    ASSERT_TRUE(Connect(nullptr, c.mode)) << c.mode;
    const CHARACTER_INFO character = ClientServices_GetConnection()->m_characterList.Index(0);
    ASSERT_TRUE(ClientEnterWorld(character.map, character.position)) << ClientWorldEntryFailure();
    ClientServices_LoginCharacter(character.guid);
    ASSERT_TRUE(Poll([&] { return ConsoleTestSaw(c.line); })) << ConsoleTestOutputText();
    EXPECT_TRUE(ConsoleTestSaw("Gamespeed set from 0.017 to 0.017"));
    EXPECT_EQ(GameTimeGetMinutes(), c.minutes);
    ClientLeaveWorld(false, false, false);
    ClientServices_Disconnect();
    LoginTestServerStop(&m_server);
    ConsoleTestClearOutput();
  }
}
