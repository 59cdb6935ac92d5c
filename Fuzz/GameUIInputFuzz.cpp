// libFuzzer harness of the game UI's outside inputs: the first byte of an input
// chooses the reader, the rest is its data. Server chat (SMSG_MESSAGECHAT, heard
// in an unknown language) and tutorial flags, the stored key bindings of the
// account data, and interface texts used as formats with a string and an integer.
// Any crash or sanitizer report is a fault: bad data is dropped or shown as it
// stands.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "ChatFrame.h"
#include "ConsoleCommand.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "FuzzActivePlayer.h"
#include "FuzzOsFiles.h"
#include "GameUIFormat.h"
#include "GameUIServices.h"
#include "GameUIServicesDouble.h"
#include "ScriptEvents.h"
#include "Tutorials.h"
#include "UIBindings.h"

namespace {

std::string s_home;

int32_t NoSend(CDataStore*) { return 1; }
void NoHandler(NETMESSAGE, MESSAGE_HANDLER, void*) {}
void NoClear(NETMESSAGE) {}

void Teardown() {
  objfuzz::StopMirror();
  UIBindingsShutdown();
  ChatFrameShutdown();
  FrameScript_SetEventNames(nullptr, 0);
  FrameScript_Destroy();
  ConsoleCommandDestroy();
}

CDataStore* Borrow(CDataStore& msg, std::vector<uint8_t>& body) {
  msg.m_data = body.data();
  msg.m_alloc = CDataStore::BORROWED;
  msg.m_size = uint32_t(body.size());
  msg.m_read = 0;
  return &msg;
}

void StoredBindings(const std::vector<uint8_t>& body) {
  std::string path = s_home + "/fuzz-bindings.ktf";
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return;
  if (!body.empty()) fwrite(body.data(), 1, body.size(), f);
  fclose(f);
  HOSFILE file = OsCreateFile("fuzz-bindings.ktf", OS_GENERIC_READ, 0, OS_OPEN_EXISTING, 0);
  ReadBindings(HOSFILE_INVALID, file, nullptr);
  OsCloseFile(file);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  s_home = FuzzStartOsFiles("GameUIInputFuzz", true);
  std::filesystem::create_directories(s_home);
  ConsoleCommandInitialize();
  GAMEUIWORLDHOOKS world = {};
  GameUIWorldSetHooks(&world);
  const GAMEUINETDOUBLE net = {NoSend, NoHandler, NoClear};
  GameUINetDoubleSet(&net);
  FrameScript_Initialize();
  ScriptEventNames();
  FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
  ChatFrameInitialize();
  ChatFrameEnterWorld();
  UIBindingsInitialize(nullptr, nullptr);
  CGUIBindings::GetActive()->AddCommand("JUMP", "x = 1", false, true);
  TutorialsInitialize();
  objfuzz::StartMirror();
  objfuzz::CreateActivePlayer(1);
  atexit(Teardown);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::vector<uint8_t> body(data + 1, data + size);
  CDataStore msg;
  switch (data[0] % 4) {
    case 0: ChatMessageHandler(nullptr, SMSG_MESSAGECHAT, 0, Borrow(msg, body)); break;
    case 1: TutorialOnTutorialFlags(nullptr, SMSG_TUTORIAL_FLAGS, 0, Borrow(msg, body)); break;
    case 2: StoredBindings(body); break;
    default: {
      std::string format(body.begin(), body.end());
      char out[256];
      GameUIFormat(out, sizeof(out), format.c_str(), "SI", "text", 7);
      break;
    }
  }
  return 0;
}
