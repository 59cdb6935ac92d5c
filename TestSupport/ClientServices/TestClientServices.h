// Helpers of the client services' tests: a private write path for the logs, hooks
// that record what the services report, and server messages built by hand.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Base/CDataStore.h"
#include "ClientServices/ClientServices.h"

struct ClientTestRecord {
  std::vector<std::string> log;
  std::vector<uint32_t> states;
  std::vector<std::thread::id> stateThreads;  // where each state was applied
  std::vector<uint32_t> queue;
  int completed = 0;
  std::string text;  // when set, the queue text instead of the default
};
extern ClientTestRecord g_record;

// Installs the recording hooks and clears the record.
void ClientTestInstallHooks();
// Sets up the OS layer's write path below a private directory once per process.
void ClientTestInitializeFiles();
// The text of "connection.log" so far.
std::string ClientTestConnectionLog();

// A server message's fields (the opcode already read), ready for a handler.
class TestMessage : public CDataStore {
public:
  explicit TestMessage(const std::vector<uint8_t>& bytes) {
    if (!bytes.empty()) PutData(bytes.data(), uint32_t(bytes.size()));
    Finalize();
    m_read = 0;
  }
};

// Little-endian pieces of a message.
inline void Put(std::vector<uint8_t>& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}
inline void PutText(std::vector<uint8_t>& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}
