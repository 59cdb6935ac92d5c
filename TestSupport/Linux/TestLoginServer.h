// Starts the local test server (Tools/TestServer/test_server.py) as a child process on
// ephemeral ports of 127.0.0.1 and stops it again.
#pragma once

#include <sys/types.h>

#include <cstdint>

struct LoginTestServer {
  pid_t pid = -1;
  uint16_t port = 0;
  uint16_t redirectPort = 0;  // mode "world" only: the world server's redirect step
  uint16_t worldPort = 0;     // and its world connection
};

// Runs the server with mode, account and password; waits at most 10 s for it to name
// its port. False when it could not be started.
bool LoginTestServerStart(const char* mode, const char* account, const char* password, LoginTestServer* server);
// The same with further arguments (a null-terminated list; null for none), such as
// mode patch's file and faults.
bool LoginTestServerStartWith(const char* mode, const char* account, const char* password, const char* const* extra,
                              LoginTestServer* server);
// Ends the child started above and reaps it.
void LoginTestServerStop(LoginTestServer* server);
