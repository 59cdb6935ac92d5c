// libFuzzer harness of the shell's twelve world messages: the first byte of an
// input chooses the message, the rest is its body. Transfers the messages arm run
// at once, as the next turn would run them; nothing is sent. Any crash or
// sanitizer report is a fault: a malformed message must be reported and dropped.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Base/CDataStore.h"
#include "ClientDBRead.h"
#include "ClientServices/ClientServices.h"
#include "ClientWorld.h"
#include "ClientWorldInternal.h"
#include "ClientWorldIoDouble.h"
#include "ClntMovement.h"
#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "FuzzOsFiles.h"
#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "Gx/GxApi/GxApi.h"
#include "LoadingScreen.h"
#include "LoadingScreenDouble.h"
#include "SFile.h"
#include "ScriptEvents.h"
#include "Services/Texture/Texture.h"

namespace {

const NETMESSAGE s_messages[] = {
    SMSG_QUERY_OBJECT_POSITION, SMSG_QUERY_OBJECT_ROTATION,   SMSG_DEBUG_AISTATE,    SMSG_DBLOOKUP,
    MSG_MOVE_TOGGLE_LOGGING,    MSG_MOVE_TOGGLE_FALL_LOGGING, SMSG_NEW_WORLD,        SMSG_NOTIFICATION,
    SMSG_PLAYED_TIME,           SMSG_TRANSFER_PENDING,        SMSG_TRANSFER_ABORTED, SMSG_LOGIN_VERIFY_WORLD,
};

struct ARMED {
  EVENTTIMERFUNC handler;
  uintptr_t param;
};
std::vector<ARMED> s_armed;

int32_t NoSend(CDataStore*) { return 1; }
uint32_t Arm(uint32_t, EVENTTIMERFUNC handler, uintptr_t param) {
  s_armed.push_back({handler, param});
  return 1;
}

void NoPresent() {}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// A Map table of the rows 1 and 530 (every other column zero), so transfers run.
void LoadMaps() {
  std::vector<uint8_t> file = {'K', 'D', 'B', 'C'};
  Put32(file, 2);
  Put32(file, 37);
  Put32(file, 37 * 4);
  Put32(file, 1);
  for (uint32_t id : {1u, 530u}) {
    Put32(file, id);
    for (int c = 1; c < 37; ++c) Put32(file, 0);
  }
  file.push_back(0);
  CClientDBFile table(file.data(), file.size());
  g_mapDB.LoadFrom(&table);
}

// Everything the harness set up goes at exit, so the leak check sees a clean end.
void Teardown() {
  LoadingScreenDisable();
  TextureDestroy();
  GxDevDestroy(g_theGxDevicePtr);
  FrameScript_SetEventNames(nullptr, 0);
  ClientServices_Destroy();
  CVar_Destroy();
  ConsoleCommandDestroy();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzStartOsFiles("ShellMessageFuzz");
  // An empty installation: the loading screen's pictures are looked up there, not
  // in the folder the harness runs in.
  SFileSetBaseDir((FuzzScratchDir("ShellMessageFuzz") + "/").c_str());
  LoadMaps();
  // The handlers live on the client connection, as in the program.
  ClientServices_Initialize(nullptr);
  // A pending transfer shows the loading screen: a recording device, frames not presented.
  GxDevSetFactory(GxDeviceRecordingCreate);
  CGxDeviceRecording* device = static_cast<CGxDeviceRecording*>(GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat()));
  device->m_caps.m_numTmus = 2;
  device->m_caps.m_numStreams = 16;
  device->m_caps.m_colorFormat = 1;
  TextureInitialize();
  const LOADINGSCREENDOUBLE frames = {NoPresent};
  LoadingScreenDoubleSet(&frames);
  // In the world the game interface's events are installed (played time fires one).
  ScriptEventNames();
  FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
  atexit(Teardown);
  const CLIENTWORLDIODOUBLE io = {NoSend, Arm};
  ClientWorldIoDoubleSet(&io);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::vector<uint8_t> body(data + 1, data + size);
  CDataStore msg;
  msg.m_data = body.data();
  msg.m_alloc = CDataStore::BORROWED;
  msg.m_size = uint32_t(body.size());
  msg.m_read = 0;
  ClientWorldMessage(nullptr, s_messages[data[0] % 12], 0, &msg);
  std::vector<ARMED> armed;
  armed.swap(s_armed);
  EVENT_DATA_TIMER timer = {};
  for (const ARMED& a : armed) a.handler(&timer, a.param);
  // A transfer builds the object mirror on the connection; each input starts without one.
  ClntObjectsLeaveWorld();
  // The recording device keeps every draw (a transfer paints the loading screen).
  static_cast<CGxDeviceRecording*>(g_theGxDevicePtr)->ClearEvents();
  return 0;
}
