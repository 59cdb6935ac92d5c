// libFuzzer harness of the game clock's five server messages. An input is a list of
// records: one byte whose value picks the message (0-4) or an idle tick (5: the next
// byte is tenths of a second), a length byte, then that many body bytes. Each message
// is dispatched by the message layer to the handlers the clock registers on entering
// the world. Any crash, sanitizer report or fatal assertion is a fault: a malformed
// message is dropped, any word a server sends is a time.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Base/CDataStore.h"
#include "ClientServices/ClientServices.h"
#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "FuzzOsFiles.h"
#include "GameTime.h"
#include "Net/NetClient.h"
#include "Net/Opcodes.h"
#include "NetClientDouble.h"

namespace {

const NETMESSAGE s_messages[] = {SMSG_LOGIN_SETTIMESPEED, SMSG_GAMETIME_UPDATE, SMSG_GAMETIME_SET, SMSG_GAMESPEED_SET,
                                 SMSG_SERVERTIME};
const uint32_t kMessages = sizeof(s_messages) / sizeof(s_messages[0]);

void NoSend(const CDataStore*) {}

void Teardown() {
  GameTimeShutdown();
  NetClientDoubleSet(nullptr);
  ClientServices_Destroy();
  CVar_Destroy();
  ConsoleCommandDestroy();
}

void Dispatch(NETMESSAGE opcode, const uint8_t* body, size_t size) {
  // The message as the framing delivers it: the 16-bit opcode, then the body.
  std::vector<uint8_t> bytes(2 + size);
  bytes[0] = uint8_t(opcode);
  bytes[1] = uint8_t(opcode >> 8);
  std::copy(body, body + size, bytes.begin() + 2);
  CDataStore msg;
  msg.m_data = bytes.data();
  msg.m_alloc = CDataStore::BORROWED;
  msg.m_size = uint32_t(bytes.size());
  msg.m_read = 0;
  NetClientProcessMessage(ClientServices_GetConnection(), 0, &msg);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The services' configuration variables are saved below the per-user folder at exit.
  FuzzStartOsFiles("GameTimeMessageFuzz", true);
  ClientServices_Initialize(nullptr);
  NETCLIENTDOUBLE net = {};
  net.send = NoSend;
  NetClientDoubleSet(&net);
  GameTimeInitialize();
  atexit(Teardown);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t at = 0;
  while (at + 2 <= size) {
    uint32_t choice = data[at] % (kMessages + 1);
    size_t count = data[at + 1];
    at += 2;
    if (choice == kMessages) {
      const float seconds = float(count) * 0.1f;
      GameTimeUpdate(&seconds);
      continue;
    }
    if (count > size - at) count = size - at;
    Dispatch(s_messages[choice], data + at, count);
    at += count;
  }
  return 0;
}
