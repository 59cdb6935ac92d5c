// The player module's loopback tests' client: the sample character logged in to the
// test world on 127.0.0.1 (Tools/TestServer) with the program's own hook tables, but
// for the world's and the drawing ones (no map and no graphics device here, and
// models that record), on the sample's client tables and global strings; the units'
// event timers run by the test's frame loop on the real clock.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "Linux/TestLoginServer.h"
#include "ObjectClasses.h"
#include "ScriptEventRecorder.h"

// The whole file at path ("" when it cannot be read).
std::string ReadFile(const std::string& path);

class PlayerLoopback : public ::testing::Test {
protected:
  static constexpr uint64_t kCharacter = 0x100000001ull;

  // The test world's mode: KEL_LOOPBACK_MODE, else the test's own.
  explicit PlayerLoopback(const char* mode) : m_defaultMode(mode) {}
  std::string Mode() const;

  // The tables, the interpreter and the global strings; the server's log is named
  // after the test ("<name>-loopback-server-<pid>.log": the modes run side by side).
  void StartClient(const char* name);
  // Leaving the world: the events' recording, the movement pass and the target end.
  void StopWorld();
  // The modules, the connection, the server and the tables go (the interpreter stays).
  void StopClient();

  // The network, and once in the world the movement pass of each frame.
  static bool Poll(const std::function<bool()>& pred, int timeoutMs = 10000);
  static bool Complete();
  bool ServerSaid(const char* text, int timeoutMs = 10000);
  static void Wait(int ms);
  bool Seen(const char* text, int timeoutMs = 10000);

  // Login, realm, character list; the world entry's modules; the character's login.
  void EnterTheWorld();
  CGPlayer_C* Player();

  LoginTestServer m_server;
  ScriptEventRecorder m_events;
  std::string m_log;

private:
  const char* m_defaultMode;
};
