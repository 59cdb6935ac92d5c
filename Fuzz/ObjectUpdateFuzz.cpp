// libFuzzer harness of the object-update messages: every input is a run of server
// messages, each a selector byte (SMSG_UPDATE_OBJECT, its compressed form or
// SMSG_DESTROY_OBJECT), a u16 length and the body, dispatched through the message
// layer into a current object manager, with an idle movement pass after each. Any
// crash or sanitizer report is a fault. The mirror is emptied after every input.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "Movement.h"
#include "Net/NetClient.h"
#include "ObjectMgrClient.h"
#include "Os/OsFile.h"
#include "UnitFieldHandlers.h"

namespace {

NetClient* s_client;
uint32_t s_now = 1000;
uint32_t Clock() { return s_now; }

void Dispatch(uint16_t opcode, const uint8_t* body, size_t bytes) {
  std::vector<uint8_t> message(2 + bytes);
  memcpy(message.data(), &opcode, 2);
  if (bytes) memcpy(message.data() + 2, body, bytes);
  CDataStore msg;
  msg.m_data = message.data();
  msg.m_alloc = CDataStore::BORROWED;
  msg.m_size = uint32_t(message.size());
  msg.m_read = 0;
  NetClientProcessMessage(s_client, s_now, &msg);
}

// Everything the harness set up goes at exit, so the leak check sees a clean end.
void Teardown() {
  ClntObjMgrDestroy(ClntObjMgrFreeAllObjects());
  ClntObjMgrShutdown();
  delete s_client;
  MovementGlobalsDestroy();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The connection log goes below a private HOME.
  std::string dir = std::filesystem::temp_directory_path().string() + "/ObjectUpdateFuzz";
  std::filesystem::create_directories(dir);
  setenv("HOME", dir.c_str(), 1);
  static char arg0[] = "/opt/kel/ObjectUpdateFuzz";
  static char* argv[] = {arg0, nullptr};
  OsFileInitialize(argv, false, false);
  std::filesystem::create_directories(std::string(OsGetWritePath()) + "/Logs");
  MovementSetClock(Clock);
  MovementGlobalsCreate("", s_now);
  ClntObjMgrInitialize();
  ClntObjMgrSetCurrent(ClntObjMgrCreate(0, 0));
  s_client = new NetClient();
  ClntObjMgrSetConnection(s_client);
  ClntObjMgrRegisterHandlers();
  UnitRegisterFieldHandlers();
  ObjectSelectionInitialize();
  atexit(Teardown);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const uint16_t opcodes[3] = {169, 500, 170};
  while (size >= 3) {
    uint16_t opcode = opcodes[data[0] % 3];
    size_t bytes = size_t(data[1]) | (size_t(data[2]) << 8);
    data += 3;
    size -= 3;
    if (bytes > size) bytes = size;
    Dispatch(opcode, data, bytes);
    data += bytes;
    size -= bytes;
    s_now += 97;
    MovementIdle();
  }
  ClntObjMgrFreeAllObjects();
  ClntObjMgrRegisterHandlers();
  return 0;
}
