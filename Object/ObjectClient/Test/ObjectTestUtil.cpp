/*
 * Gives the object tests a client world without a server: a clock they move by hand, hooks that
 * append what the client reports to global vectors, and messages passed straight to the net
 * client's processing. EnterWorld sets the clock and hooks before it creates the object manager
 * and registers the handlers, and LeaveWorld undoes this, so a test puts its work between the two.
 * DispatchUpdate wraps object blocks in a message and Dispatch delivers it at the current g_now.
 * The vectors are emptied by EnterWorld, while g_now runs on from one test to the next.
 */
#include "ObjectTestUtil.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Base/CDataStore.h"
#include "ClntMovement.h"
#include "ConsoleCommand.h"
#include "ConsoleOutput.h"
#include "ConsoleVar.h"
#include "Movement.h"
#include "Net/NetClient.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "ObjectSelection.h"
#include "Os/OsFile.h"
#include "SLog.h"
#include "TestHome.h"
#include "UnitFieldHandlers.h"

namespace objtest {

uint32_t g_now = 100000;
std::vector<std::string> g_sysMsgs;
std::vector<std::string> g_console;
std::vector<uint64_t> g_partyChanges;
std::vector<uint64_t> g_playersEntered;

static uint32_t Clock() { return g_now; }
static void SysMsg(uint32_t, uint32_t, const char* text) { g_sysMsgs.push_back(text); }
static void Party(uint64_t guid) { g_partyChanges.push_back(guid); }
static void Entered(uint64_t guid) { g_playersEntered.push_back(guid); }
static void Console(const char* text, uint32_t) { g_console.push_back(text); }

void InitLogs() {
  // A write path that is already set means the home exists, so repeated calls do nothing.
  if (OsGetWritePath()[0]) return;
  static std::string home = TestStartPrivateHome("ObjectClientTest");
  std::error_code ignored;
  std::filesystem::create_directories(std::string(OsGetWritePath()) + "/Logs", ignored);
  // Statics are destroyed in reverse order of construction, so home is still there when this
  // destructor reads it.
  static struct Remover {
    ~Remover() {
      std::error_code ignored;
      if (!home.empty()) std::filesystem::remove_all(home, ignored);
    }
  } remover;
  // The settings entering the world registers end with the program, before its home.
  static struct SettingsRemover {
    ~SettingsRemover() {
      CVar_Destroy();
      ConsoleCommandDestroy();
    }
  } settings;
}

std::vector<std::string> ConnectionLog() {
  // Lines still buffered by the log would be missing from the file read below.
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
  g_playersEntered.clear();
  static const OBJECTCLIENTHOOKS services = {SysMsg, Party, nullptr, nullptr, Entered};
  ObjectClientSetHooks(&services);
  ConsoleSetWriteHandler(Console);
  MovementSetClock(Clock);
  MovementSetHooks(ClntMovementHooks());
  ClntMovementInitialize("");
  ClntObjMgrInitialize();
  ClntObjMgrSetCurrent(ClntObjMgrCreate(0, 0));
  ClntObjMgrSetConnection(client);
  ClntObjMgrRegisterHandlers();
  UnitRegisterFieldHandlers();
  ObjectSelectionInitialize();
}

void LeaveWorld() {
  ObjectSelectionShutdown();
  // Freeing the objects hands back the manager, which is then destroyed; movement is shut down
  // only after the objects are gone.
  ClntObjMgrDestroy(ClntObjMgrFreeAllObjects());
  ClntObjMgrShutdown();
  ClntMovementShutdown();
  MovementSetHooks(nullptr);
  ObjectClientSetHooks(nullptr);
  ConsoleSetWriteHandler(nullptr);
}

void Dispatch(NetClient* client, const testupdate::Bytes& message) {
  CDataStore msg;
  // The store borrows the message's own bytes instead of copying them, so the message has to
  // outlive the processing call.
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
