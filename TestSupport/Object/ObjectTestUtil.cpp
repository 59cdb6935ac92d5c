#include "ObjectTestUtil.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Base/CDataStore.h"
#include "ClientServices/ClientServices.h"
#include "ClntMovement.h"
#include "ConsoleCommand.h"
#include "ConsoleOutput.h"
#include "ConsoleVar.h"
#include "MapEntity.h"
#include "Movement.h"
#include "Net/NetClient.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "ObjectSelection.h"
#include "Os/OsFile.h"
#include "PlayerClientHooks.h"
#include "SLog.h"
#include "Services/SysMsg/SysMsg.h"
#include "TableRows.h"
#include "TestHome.h"
#include "UnitFieldHandlers.h"
#include "UnitMovement.h"
#include "UnitTestTables.h"

namespace objtest {

uint32_t g_now = 100000;
std::vector<std::string> g_sysMsgs;
std::vector<std::string> g_console;
std::vector<uint64_t> g_partyChanges;

// Whether entering the world brought up the client services, which leaving then ends.
static bool s_ownServices = false;

static uint32_t Clock() { return g_now; }
static void SysMsg(const char* text, uint32_t) { g_sysMsgs.push_back(text); }
static void Party(uint64_t guid) { g_partyChanges.push_back(guid); }
static void Console(const char* text, uint32_t) { g_console.push_back(text); }

namespace {
// The settings entering the world registers (the selection's, the realm list) end with
// the program.
struct SettingsRemover {
  ~SettingsRemover() {
    CVar_Destroy();
    ConsoleCommandDestroy();
  }
};
}  // namespace

void InitLogs() {
  if (OsGetWritePath()[0]) {
    // A test with a home of its own still leaves the settings to the program's end.
    static SettingsRemover settings;
    return;
  }
  static std::string home = TestStartPrivateHome("ObjectClientTest");
  std::error_code ignored;
  std::filesystem::create_directories(std::string(OsGetWritePath()) + "/Logs", ignored);
  static struct Remover {
    ~Remover() {
      std::error_code ignored;
      if (!home.empty()) std::filesystem::remove_all(home, ignored);
    }
  } remover;
  // Made after the home's remover, so that the settings end before the home.
  static SettingsRemover settings;
}

// The tests count connection.log's lines message by message: every repeat is written.
const bool s_everyRepeatWritten = (NetConnectionLogSetRepeatWindow(0), true);

std::vector<std::string> ConnectionLog() {
  SLogFlush(NetConnectionLog());
  std::ifstream in(std::string(OsGetWritePath()) + "/Logs/connection.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void LoadRaceTable() {
  if (g_chrRacesDB.IsLoaded()) return;
  // Every race has the builder's display for both sexes: players are made only of
  // a race the table knows.
  dbtest::KdbcWriter races(ChrRacesRec::kColumnKinds);
  tablerows::Row(
      races,
      {{0, TEST_PLAYER_RACE}, {2, 2}, {4, TEST_PLAYER_DISPLAY}, {5, TEST_PLAYER_DISPLAY}, {13, TEST_RACE_VALUE}});
  tablerows::Row(races, {{0, TEST_CORPSE_RACE}, {2, 5}, {4, TEST_PLAYER_DISPLAY}, {5, TEST_PLAYER_DISPLAY}},
                 {{15, "Orc"}});
  tablerows::Row(races, {{0, TEST_RACE_MOUNT_SCALE},
                         {4, TEST_PLAYER_DISPLAY},
                         {5, TEST_PLAYER_DISPLAY},
                         {7, 0x3FA00000}});  // m_MountScale 1.25
  // The character screens' models: a male display with model data, a female one
  // without; a race without a female display.
  tablerows::Row(races, {{0, TEST_MODEL_RACE}, {4, TEST_DISPLAY}, {5, TEST_DISPLAY_NO_MODEL}});
  tablerows::Row(races, {{0, TEST_MALE_ONLY_RACE}, {4, TEST_PLAYER_DISPLAY}});
  tablerows::Load(&g_chrRacesDB, races);
}

void EnterWorld(NetClient* client) {
  InitLogs();
  LoadRaceTable();
  g_sysMsgs.clear();
  g_console.clear();
  g_partyChanges.clear();
  SysMsgSetCallback(SysMsg);
  static const OBJECTCLIENTHOOKS services = {Party, nullptr};
  ObjectClientSetHooks(&services);
  PlayerClientSetHooks(nullptr);
  // The active player's creation puts the client services' connection in the world.
  if (!g_clientConnection) {
    ClientServices_Initialize(nullptr);
    s_ownServices = true;
  }
  ConsoleSetWriteHandler(Console);
  MovementSetClock(Clock);
  MovementSetHooks(ClntMovementHooks());
  ClntMovementInitialize("");
  UnitMovementReset();
  ClntObjMgrInitialize();
  ClntObjMgrSetCurrent(ClntObjMgrCreate(0, 0));
  ClntObjMgrSetConnection(client);
  ClntObjMgrRegisterHandlers();
  UnitRegisterFieldHandlers();
  ObjectSelectionInitialize();
}

void LeaveWorld() {
  ObjectSelectionShutdown();
  ClntObjMgrDestroy(ClntObjMgrFreeAllObjects());
  ClntObjMgrShutdown();
  ClntMovementShutdown();
  MovementSetHooks(nullptr);
  ObjectClientSetHooks(nullptr);
  SysMsgSetCallback(nullptr);
  PlayerClientSetHooks(nullptr);
  ConsoleSetWriteHandler(nullptr);
  if (s_ownServices) ClientServices_Destroy();
  s_ownServices = false;
  // The next test starts with AutoInteract off, as a new settings file has it.
  if (CVar_Lookup("AutoInteract")) SetAutoInteract(false);
}

void SetAutoInteract(bool on) {
  CVar* autoInteract = CVar_Lookup("AutoInteract");
  if (!autoInteract) autoInteract = CVar_Register("AutoInteract", "", 0, "0", nullptr, 4, false, 0);
  CVar_Set(autoInteract, on ? "1" : "0", true, false, false);
}

void Dispatch(NetClient* client, const testupdate::Bytes& message) {
  CDataStore msg;
  msg.m_data = const_cast<uint8_t*>(message.b.data());
  msg.m_base = 0;
  msg.m_alloc = CDataStore::BORROWED;
  msg.m_size = uint32_t(message.b.size());
  msg.m_read = 0;
  NetClientProcessMessage(client, g_now, &msg);
}

void DispatchUpdate(NetClient* client, const std::vector<testupdate::Bytes>& blocks, bool hasClassP) {
  Dispatch(client, testupdate::Message(169, testupdate::Update(blocks, hasClassP)));
}

void SetEntityLiquid(CMapEntity* entity, bool inLiquid, float level) {
  entity->m_location =
      uint8_t(inLiquid ? entity->m_location | ENTITY_LOC_IN_LIQUID : entity->m_location & ~ENTITY_LOC_IN_LIQUID);
  entity->m_liquidType = 0;
  entity->m_liquidHeight = level;
}

CMapEntity* TestEntity() {
  static CMapEntity s_entities[64];
  static uint32_t s_next = 0;
  CMapEntity* entity = &s_entities[s_next++ % 64];
  SetEntityLiquid(entity, false, 0.0f);
  return entity;
}

}  // namespace objtest
