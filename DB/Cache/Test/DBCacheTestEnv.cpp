/*
 * Replaces the message layer and the console with recorders, so that tests can compare what the
 * caches send, register and print. Installing the hooks also empties the lists, which are shared
 * by the whole process; a test therefore installs them before its first cache call.
 */
#include "DBCacheTestEnv.h"

#include <gtest/gtest.h>

#include "Base/CDataStore.h"
#include "ConsoleOutput.h"
#include "Os/OsFile.h"
#include "TestHome.h"

namespace {

std::vector<std::vector<uint8_t>> s_sent;
std::vector<DBCACHETESTHANDLER> s_handlers;
std::vector<std::string> s_console;

int32_t RecordSend(CDataStore* msg) {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  msg->GetBufferParams(&data, &size, nullptr);
  EXPECT_TRUE(msg->IsFinal());
  // Copies the bytes, because the buffer belongs to the message and may not outlast this call.
  s_sent.emplace_back(data, data + size);
  return 1;
}

void RecordSet(NETMESSAGE opcode, DBCACHEMSGHANDLER handler, void* param) {
  s_handlers.push_back({opcode, handler, param});
}

void RecordClear(NETMESSAGE opcode) { s_handlers.push_back({opcode, nullptr, nullptr}); }

void RecordConsole(const char* text, uint32_t) { s_console.emplace_back(text); }

}  // namespace

void DBCacheTestInitOs() { TestStartPrivateHomeUntilExit("DBCacheTest"); }

std::string DBCacheTestPrefPath(const std::string& name) { return std::string(OsGetPrefPath()) + "/" + name; }

void DBCacheTestInstallNet() {
  // Handed over by address, so it is static and stays valid after this function returns.
  static const DBCACHEHOOKS funcs = {RecordSend, RecordSet, RecordClear};
  DBCacheSetHooks(&funcs);
  ConsoleSetWriteHandler(RecordConsole);
  s_sent.clear();
  s_handlers.clear();
  s_console.clear();
}

std::vector<std::vector<uint8_t>>& DBCacheTestSent() { return s_sent; }
std::vector<DBCACHETESTHANDLER>& DBCacheTestHandlers() { return s_handlers; }
std::vector<std::string>& DBCacheTestConsole() { return s_console; }
