// libFuzzer harness of the interface's account-data texts: the first byte of an
// input chooses the slot's reader, the rest is the stored file. Each reader runs
// over the file (as the cache file and again as the local file where the slot has
// one), and its writer writes what was read; the state is reset after each input.
// Any crash or sanitizer report is a fault: a damaged file reads as what it holds.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "ChatFrame.h"
#include "ChatWindows.h"
#include "ConsoleCommand.h"
#include "FrameLayoutCache.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "FuzzActivePlayer.h"
#include "FuzzOsFiles.h"
#include "GameUIServices.h"
#include "GameUIServicesDouble.h"
#include "ScriptEvents.h"
#include "UIMacros.h"

namespace {

std::string s_home;

int32_t NoSend(CDataStore*) { return 1; }
void NoHandler(NETMESSAGE, MESSAGE_HANDLER, void*) {}
void NoClear(NETMESSAGE) {}

void Teardown() {
  objfuzz::StopMirror();
  UIMacrosShutdown();
  ChatFrameShutdown();
  FrameScript_SetEventNames(nullptr, 0);
  FrameScript_Destroy();
  ConsoleCommandDestroy();
}

// The input as a stored file, opened for reading (invalid when it cannot be made).
HOSFILE StoredFile(const uint8_t* data, size_t size, const char* name) {
  FILE* f = fopen((s_home + "/" + name).c_str(), "wb");
  if (!f) return HOSFILE_INVALID;
  if (size) fwrite(data, 1, size, f);
  fclose(f);
  return OsCreateFile(name, OS_GENERIC_READ, 0, OS_OPEN_EXISTING, 0);
}

HOSFILE Output(const char* name) { return OsCreateFile(name, OS_GENERIC_WRITE, 0, OS_CREATE_ALWAYS, 0); }

void Close(HOSFILE file) {
  if (file != HOSFILE_INVALID) OsCloseFile(file);
}

void Macros(const uint8_t* data, size_t size) {
  HOSFILE cache = StoredFile(data, size, "fuzz-macros-cache.txt");
  HOSFILE local = StoredFile(data, size, "fuzz-macros-local.txt");
  ReadMacros(local, cache, nullptr);
  Close(local);
  Close(cache);
  HOSFILE localOut = Output("fuzz-macros-local-out.txt");
  HOSFILE cacheOut = Output("fuzz-macros-cache-out.txt");
  WriteMacros(localOut, cacheOut, nullptr);
  Close(localOut);
  Close(cacheOut);
  UIMacrosShutdown();
}

void ChatSettings(const uint8_t* data, size_t size) {
  HOSFILE cache = StoredFile(data, size, "fuzz-chat.txt");
  ReadChatSettings(HOSFILE_INVALID, cache, nullptr);
  Close(cache);
  HOSFILE out = Output("fuzz-chat-out.txt");
  WriteChatSettings(HOSFILE_INVALID, out, nullptr);
  Close(out);
  ChatWindowsShutdown();
  ChatWindowsInitialize();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  s_home = FuzzStartOsFiles("AccountTextFuzz", true);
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
  UIMacrosInitialize();
  objfuzz::StartMirror();
  objfuzz::CreateActivePlayer(1);
  atexit(Teardown);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  switch (data[0] % 3) {
    case 0: Macros(data + 1, size - 1); break;
    case 1: ChatSettings(data + 1, size - 1); break;
    default:
      // No frame is registered: the text is read, and every block finds no frame.
      FrameLayoutCacheReadText(reinterpret_cast<const char*>(data + 1), uint32_t(size - 1));
      break;
  }
  return 0;
}
