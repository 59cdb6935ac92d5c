// What the object-mirror harnesses share: a private HOME with its Logs folder (the
// connection log goes there), a message layer with a current object manager on a
// clock the harness steps, the client services (whose in-world state the active
// player's creation sets), and the dispatch of one server message through it.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "ClientServices/ClientServices.h"
#include "ConsoleVar.h"
#include "FuzzTemp.h"
#include "Movement.h"
#include "Net/NetClient.h"
#include "ObjectMgrClient.h"
#include "Os/OsFile.h"

namespace objfuzz {

inline NetClient* g_client;
inline uint32_t g_now = 1000;
inline uint32_t Clock() { return g_now; }

// HOME becomes the process's scratch folder below the temporary folder.
inline void StartHome(const char* harness) {
  setenv("HOME", FuzzScratchDir(harness).c_str(), 1);
  static std::string program;
  program = std::string("/opt/kel/") + harness;
  static char* argv[] = {program.data(), nullptr};
  OsFileInitialize(argv, false, false);
  std::filesystem::create_directories(std::string(OsGetWritePath()) + "/Logs");
}

// The movement clock and globals, a current object manager and its connection with
// the manager's handlers, and the client services.
inline void StartMirror() {
  ClientServices_Initialize(nullptr);
  MovementSetClock(Clock);
  MovementGlobalsCreate("", g_now);
  ClntObjMgrInitialize();
  ClntObjMgrSetCurrent(ClntObjMgrCreate(0, 0));
  g_client = new NetClient();
  ClntObjMgrSetConnection(g_client);
  ClntObjMgrRegisterHandlers();
}

// Everything StartMirror made goes, so the leak check sees a clean end.
inline void StopMirror() {
  ClntObjMgrDestroy(ClntObjMgrFreeAllObjects());
  ClntObjMgrShutdown();
  delete g_client;
  MovementGlobalsDestroy();
  ClientServices_Destroy();
  // The realm-list setting the client services registered goes with the settings.
  CVar_Destroy();
}

inline void Dispatch(uint16_t opcode, const uint8_t* body, size_t bytes) {
  std::vector<uint8_t> message(2 + bytes);
  memcpy(message.data(), &opcode, 2);
  if (bytes) memcpy(message.data() + 2, body, bytes);
  CDataStore msg;
  msg.m_data = message.data();
  msg.m_alloc = CDataStore::BORROWED;
  msg.m_size = uint32_t(message.size());
  msg.m_read = 0;
  NetClientProcessMessage(g_client, g_now, &msg);
}

}  // namespace objfuzz
