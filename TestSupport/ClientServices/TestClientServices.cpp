/*
 * Records what the client services report through their hooks into one global record and gives
 * tests a place for log files. Installing the hooks starts a fresh record, which the callbacks
 * then append to. The file setup has to come before the connection log is read, since both rely on
 * the write path.
 */
#include "TestClientServices.h"
#include "TestConsole.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "Os/OsFile.h"
#include "SLog.h"
#include "TestHome.h"

ClientTestRecord g_record;

namespace {

void LogLine(const char* text) {
  g_record.log.push_back(text);
  // Compares only the first 26 characters, the length of the literal, so a line with more text
  // after it counts too.
  if (strncmp(text, "ClientConnection Completed", 26) == 0) ++g_record.completed;
}
void LoginStatus(uint32_t state, uint32_t, const char*) {
  g_record.states.push_back(state);
  // Pushed together with the state, so stateThreads[i] is the thread that reported states[i].
  g_record.stateThreads.push_back(std::this_thread::get_id());
}
void QueueUpdate(uint32_t position) { g_record.queue.push_back(position); }
const char* GetText(const char* key) {
  if (strcmp(key, "AUTH_WAIT_QUEUE") == 0)
    return g_record.text.empty() ? "Position in queue: %u" : g_record.text.c_str();
  if (strcmp(key, "AUTH_OK") == 0) return "Authenticated";
  return nullptr;
}

// The services register console variables and commands, which the console owns
// until its teardown.
const bool s_console = (ConsoleTestDestroyAtExit(), true);

}  // namespace

void ClientTestInstallHooks() {
  // Also clears text, so a test sets its own queue text after this call.
  g_record = ClientTestRecord();
  CLIENTSERVICESHOOKS hooks = {};
  hooks.logLine = LogLine;
  hooks.loginStatus = LoginStatus;
  hooks.queueUpdate = QueueUpdate;
  hooks.getText = GetText;
  ClientServicesSetHooks(&hooks);
}

void ClientTestInitializeFiles() {
  // A write path that is already set is kept, which makes repeated calls harmless.
  if (OsGetWritePath()[0]) return;
  if (TestStartPrivateHome("ClientServicesTest").empty()) return;
  std::error_code ignored;
  std::filesystem::create_directories(std::string(OsGetWritePath()) + "/Logs", ignored);
}

std::string ClientTestConnectionLog() {
  // Flushed first so that lines still held by the logger are in the file when it is read. If the
  // file cannot be opened the result is an empty string.
  SLogFlushAll();
  std::ifstream in(std::string(OsGetWritePath()) + "/Logs/connection.log", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
