/*
 * Runs a Python script as a child process whose standard output is a pipe, and learns its ports
 * from the first line the child prints. The child's pid is stored before that line is awaited, so
 * a start that fails later goes through the same stop routine as a running server. Stopping sends
 * SIGTERM and then waits, which leaves no zombie behind.
 */
#include "Linux/TestLoginServer.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

bool LoginTestServerStart(const char* mode, const char* account, const char* password, LoginTestServer* server) {
  return LoginTestServerStartWith(mode, account, password, nullptr, server);
}

bool LoginTestServerStartWith(const char* mode, const char* account, const char* password, const char* const* extra,
                              LoginTestServer* server) {
  std::vector<const char*> args = {"python3", KEL_LOGIN_TEST_SERVER, "--mode", mode, "--account",
                                   account,   "--password",          password};
  for (; extra && *extra; ++extra) args.push_back(*extra);
  args.push_back(nullptr);
  int fds[2];
  if (pipe(fds) != 0) return false;
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    execvp("python3", const_cast<char* const*>(args.data()));
    // Reached only when execvp fails; _exit skips the exit handlers and stdio buffers inherited
    // from the parent.
    _exit(127);
  }
  // While the parent held a write end, a child that died early would never show as end of file.
  close(fds[1]);
  server->pid = pid;
  char line[32] = {};
  size_t used = 0;
  bool done = false;
  while (!done && used + 1 < sizeof(line)) {
    pollfd pfd = {fds[0], POLLIN, 0};
    if (poll(&pfd, 1, 10000) <= 0) break;
    ssize_t got = read(fds[0], line + used, 1);
    if (got <= 0) break;
    if (line[used] == '\n') done = true;
    used += size_t(got);
  }
  close(fds[0]);
  int port = 0, redirectPort = 0, worldPort = 0;
  // One number is enough: ports the line leaves out stay 0.
  if (done && sscanf(line, "%d %d %d", &port, &redirectPort, &worldPort) < 1) port = 0;
  if (port <= 0 || port > 65535) {
    LoginTestServerStop(server);
    return false;
  }
  server->port = uint16_t(port);
  server->redirectPort = uint16_t(redirectPort > 0 && redirectPort < 65536 ? redirectPort : 0);
  server->worldPort = uint16_t(worldPort > 0 && worldPort < 65536 ? worldPort : 0);
  return true;
}

void LoginTestServerStop(LoginTestServer* server) {
  if (server->pid <= 0) return;
  kill(server->pid, SIGTERM);
  int status = 0;
  waitpid(server->pid, &status, 0);
  server->pid = -1;
}
