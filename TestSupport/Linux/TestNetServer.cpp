/*
 * Plays the server's side of a TCP connection on the loopback address for tests. Start opens the
 * listening socket, Accept takes a client from it, and Send, Read, ReadFrame and WaitClosed then
 * work on that one client socket. Frame and Message build byte vectors without touching a socket,
 * so a test wraps a payload in Message, then in Frame, and sends the result. Two helpers at the
 * end yield ports with no listener behind them.
 */
#include "Linux/TestNetServer.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>

#include <cstring>

NetTestServer::~NetTestServer() { Stop(); }

// The port left at zero lets the system choose one; getsockname then reads back the choice.
static bool BindLoopback(int sock, uint16_t* port) {
  sockaddr_in addr;
  memset(&addr, 0, sizeof(addr));
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) return false;
  socklen_t length = sizeof(addr);
  if (getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &length) != 0) return false;
  *port = ntohs(addr.sin_port);
  return true;
}

bool NetTestServer::Start() {
  m_listen = socket(AF_INET, SOCK_STREAM, 0);
  return m_listen >= 0 && BindLoopback(m_listen, &m_port) && listen(m_listen, 4) == 0;
}

bool NetTestServer::Accept(int timeoutMs) {
  pollfd pfd = {m_listen, POLLIN, 0};
  if (poll(&pfd, 1, timeoutMs) != 1) return false;
  // The former client is dropped only once a new one is waiting, so a time-out leaves it
  // connected.
  CloseClient();
  m_client = accept(m_listen, nullptr, nullptr);
  return m_client >= 0;
}

bool NetTestServer::Send(const void* data, size_t bytes) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  while (bytes) {
    // send may take only part of the data, hence the loop; MSG_NOSIGNAL turns a vanished peer into
    // an error return instead of a SIGPIPE that would end the test process.
    ssize_t w = send(m_client, p, bytes, MSG_NOSIGNAL);
    if (w <= 0) return false;
    p += w;
    bytes -= size_t(w);
  }
  return true;
}

bool NetTestServer::Read(void* data, size_t bytes, int timeoutMs) {
  uint8_t* p = static_cast<uint8_t*>(data);
  while (bytes) {
    pollfd pfd = {m_client, POLLIN, 0};
    if (poll(&pfd, 1, timeoutMs) != 1) return false;
    ssize_t r = read(m_client, p, bytes);
    if (r <= 0) return false;
    p += r;
    bytes -= size_t(r);
  }
  return true;
}

bool NetTestServer::ReadFrame(std::vector<uint8_t>* body, int timeoutMs) {
  uint8_t head[3];
  if (!Read(head, 2, timeoutMs)) return false;
  size_t length;
  // The top bit of the first byte marks a three-byte prefix: 81 02 03 is a length of 0x010203, or
  // 66051.
  if (head[0] & 0x80) {
    if (!Read(head + 2, 1, timeoutMs)) return false;
    length = size_t(head[0] & 0x7F) << 16 | size_t(head[1]) << 8 | head[2];
  } else {
    length = size_t(head[0]) << 8 | head[1];
  }
  body->resize(length);
  return length == 0 || Read(body->data(), length, timeoutMs);
}

bool NetTestServer::WaitClosed(int timeoutMs) {
  uint8_t bytes[4096];
  for (;;) {
    pollfd pfd = {m_client, POLLIN, 0};
    if (poll(&pfd, 1, timeoutMs) != 1) return false;
    ssize_t r = read(m_client, bytes, sizeof(bytes));
    // End of file and a read error, such as a reset connection, both count as closed.
    if (r <= 0) return true;
  }
}

void NetTestServer::CloseClient() {
  if (m_client >= 0) close(m_client);
  m_client = -1;
}

void NetTestServer::Stop() {
  CloseClient();
  if (m_listen >= 0) close(m_listen);
  m_listen = -1;
}

std::vector<uint8_t> NetTestServer::Frame(const std::vector<uint8_t>& body) {
  std::vector<uint8_t> frame;
  size_t n = body.size();
  // 0x7FFF is the longest length that leaves the top bit clear; 0x8000 already needs the long
  // form, 80 80 00.
  if (n <= 0x7FFF) {
    frame = {uint8_t(n >> 8), uint8_t(n)};
  } else {
    frame = {uint8_t(0x80 | (n >> 16)), uint8_t(n >> 8), uint8_t(n)};
  }
  frame.insert(frame.end(), body.begin(), body.end());
  return frame;
}

std::vector<uint8_t> NetTestServer::Message(uint16_t opcode, const std::vector<uint8_t>& payload) {
  // Sized once: an insert into the two-byte vector makes GCC 12's optimiser warn of a
  // bound it cannot prove.
  std::vector<uint8_t> body(2 + payload.size());
  // The opcode goes low byte first, unlike the length prefix: 0x0102 becomes 02 01.
  body[0] = uint8_t(opcode);
  body[1] = uint8_t(opcode >> 8);
  std::copy(payload.begin(), payload.end(), body.begin() + 2);
  return body;
}

NetTestClosedPort::NetTestClosedPort() {
  // Without SO_REUSEADDR, so that no other socket may bind the port while this one holds it.
  m_sock = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_sock >= 0 && !BindLoopback(m_sock, &m_port)) m_port = 0;
}

NetTestClosedPort::~NetTestClosedPort() {
  if (m_sock >= 0) close(m_sock);
}

uint16_t NetTestUnusedPort() {
  int sock = socket(AF_INET, SOCK_STREAM, 0);
  uint16_t port = 0;
  BindLoopback(sock, &port);
  close(sock);
  return port;
}
