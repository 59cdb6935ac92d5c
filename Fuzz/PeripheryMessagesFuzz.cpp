// libFuzzer harness of the world messages of the social lists and the account data,
// and of the pieces of a download. The first byte of an input chooses: 0-7 one of
// the eight server messages (the rest is its body), dispatched by the message layer
// to the handlers the lists and the account data register on entering the world;
// 8 a download whose size is the next two bytes, then pieces whose lengths are one
// byte each followed by their bytes. Any crash or sanitizer report is a fault: a
// malformed message is dropped, a bad piece refused.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "AccountData/AccountData.h"
#include "Base/CDataStore.h"
#include "ClientServices/ClientServices.h"
#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "FileDownload/FileDownload.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "FriendList/FriendList.h"
#include "FuzzOsFiles.h"
#include "Net/NetClient.h"
#include "Net/Opcodes.h"
#include "NetClientDouble.h"

namespace {

const NETMESSAGE s_messages[] = {
    SMSG_WHO,         SMSG_WHOIS,  SMSG_FRIEND_LIST,      SMSG_FRIEND_STATUS,
    SMSG_IGNORE_LIST, SMSG_RWHOIS, SMSG_ACCOUNT_DATA_MD5, SMSG_UPDATE_ACCOUNT_DATA,
};
const uint32_t kMessages = sizeof(s_messages) / sizeof(s_messages[0]);

void NoSend(const CDataStore*) {}
uint32_t NoTimer(uint32_t, EVENTTIMERFUNC, uintptr_t) { return 1; }
void NoKill(uint32_t, const void*, const char*) {}

void Teardown() {
  AccountDataShutdown();
  FriendListShutdown();
  NetClientDoubleSet(nullptr);
  ClientServices_Destroy();
  FrameScript_Destroy();
  CVar_Destroy();
  ConsoleCommandDestroy();
}

void Download(const uint8_t* data, size_t size) {
  if (size < 2) return;
  uint64_t total = uint64_t(data[0]) | uint64_t(data[1]) << 8;
  const uint8_t md5[16] = {};
  FileDownload download;
  uint64_t offset = 0;
  if (download.Begin("fuzz.bin", md5, total, &offset) == 1) {
    for (size_t at = 2; at < size && download.GetStatus() == FILE_DOWNLOAD_RUNNING;) {
      size_t count = data[at++];
      if (count > size - at) count = size - at;
      download.Write(data + at, uint32_t(count));
      at += count;
    }
  }
  if (download.GetStatus() == FILE_DOWNLOAD_COMPLETE) download.Complete();
  download.Close(true, false);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The account data and the downloads write below the per-user folder.
  FuzzStartOsFiles("PeripheryMessagesFuzz", true);
  FrameScript_Initialize();
  // The events the lists fire, as the game names them.
  static const char* names[EVENT_WHO_LIST_UPDATE + 1] = {};
  names[EVENT_FRIENDLIST_UPDATE] = "FRIENDLIST_UPDATE";
  names[EVENT_IGNORELIST_UPDATE] = "IGNORELIST_UPDATE";
  names[EVENT_WHO_LIST_UPDATE] = "WHO_LIST_UPDATE";
  FrameScript_SetEventNames(names, EVENT_WHO_LIST_UPDATE + 1);
  // The who list's formats as the interface defines them.
  FrameScript_ExecuteText(
      "UNKNOWN = 'Unknown' WHO_TAG_NAME = 'n-' WHO_TAG_GUILD = 'g-' WHO_TAG_ZONE = 'z-' WHO_TAG_RACE = 'r-' "
      "WHO_TAG_CLASS = 'c-' WHO_LIST_FORMAT = '%s: Level %d %s %s - %s' "
      "WHO_LIST_GUILD_FORMAT = '%s: Level %d %s %s <%s> - %s' WHO_NUM_RESULTS = '%d player(s) total'",
      "fuzz");
  ClientServices_Initialize(nullptr);
  ClientServices_SetAccountName("fuzz");
  ClientServices_SetCharacterName("Fuzzer");
  NETCLIENTDOUBLE net = {};
  net.send = NoSend;
  NetClientDoubleSet(&net);
  AccountDataSetTimerFunctions(NoTimer, NoKill);
  FriendListInitialize();
  AccountDataInitialize();
  atexit(Teardown);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  uint32_t choice = data[0] % (kMessages + 1);
  if (choice == kMessages) {
    Download(data + 1, size - 1);
    return 0;
  }
  // The message as the framing delivers it: the 16-bit opcode, then the body.
  std::vector<uint8_t> bytes(2 + size - 1);
  uint32_t opcode = s_messages[choice];
  bytes[0] = uint8_t(opcode);
  bytes[1] = uint8_t(opcode >> 8);
  std::copy(data + 1, data + size, bytes.begin() + 2);
  CDataStore msg;
  msg.m_data = bytes.data();
  msg.m_alloc = CDataStore::BORROWED;
  msg.m_size = uint32_t(bytes.size());
  msg.m_read = 0;
  NetClientProcessMessage(ClientServices_GetConnection(), 0, &msg);
  return 0;
}
