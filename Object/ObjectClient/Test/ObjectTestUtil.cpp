#include "ObjectTestUtil.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Base/CDataStore.h"
#include "ClntMovement.h"
#include "ConsoleOutput.h"
#include "Movement.h"
#include "Net/NetInternal.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "Os/OsFile.h"
#include "SLog.h"

namespace objtest {

uint32_t g_now = 100000;
std::vector<std::string> g_sysMsgs;
std::vector<std::string> g_console;
std::vector<uint64_t> g_partyChanges;

static uint32_t Clock() { return g_now; }
static void SysMsg(uint32_t, uint32_t, const char* text) { g_sysMsgs.push_back(text); }
static void Party(uint64_t guid) { g_partyChanges.push_back(guid); }
static void Console(const char* text, uint32_t) { g_console.push_back(text); }

static std::string s_home;
static void RemoveHome() {
  std::error_code ignored;
  std::filesystem::remove_all(s_home, ignored);
}

void InitLogs() {
  if (OsGetWritePath()[0]) return;
  std::string pattern = std::filesystem::temp_directory_path().string() + "/ObjectClientTest_XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) abort();
  s_home = name.data();
  atexit(RemoveHome);
  const char* oldHome = getenv("HOME");
  std::string saved = oldHome ? oldHome : "";
  setenv("HOME", name.data(), 1);
  static char arg0[] = "/opt/kel/ObjectClientTest";
  static char* argv[] = {arg0, nullptr};
  OsFileInitialize(argv, false, false);
  if (oldHome) {
    setenv("HOME", saved.c_str(), 1);
  } else {
    unsetenv("HOME");
  }
  std::error_code ignored;
  std::filesystem::create_directories(std::string(OsGetWritePath()) + "/Logs", ignored);
}

std::vector<std::string> ConnectionLog() {
  SLogFlush(NetConnectionLog());
  std::ifstream in(std::string(OsGetWritePath()) + "/Logs/connection.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void EnterWorld(NetClient* client) {
  InitLogs();
  g_sysMsgs.clear();
  g_console.clear();
  g_partyChanges.clear();
  static const OBJECTCLIENTSERVICES services = {SysMsg, Party, nullptr};
  ObjectClientSetServices(&services);
  ConsoleSetWriteHandler(Console);
  MovementSetClock(Clock);
  ClntMovementInitialize();
  ClntObjMgrInitialize();
  ClntObjMgrSetCurrent(ClntObjMgrCreate(0, 0));
  ClntObjMgrSetConnection(client);
  ClntObjMgrRegisterHandlers();
}

void LeaveWorld() {
  ClntObjMgrDestroy(ClntObjMgrFreeAllObjects());
  ClntObjMgrShutdown();
  ClntMovementShutdown();
  ObjectClientSetServices(nullptr);
  ConsoleSetWriteHandler(nullptr);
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

}  // namespace objtest
