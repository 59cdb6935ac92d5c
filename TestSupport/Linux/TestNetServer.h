// A loopback test peer: listens on 127.0.0.1 at a port the system picks, accepts
// one client at a time and talks to it with plain blocking calls bounded by time-outs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class NetTestServer {
public:
  NetTestServer() = default;
  ~NetTestServer();

  // Listens on 127.0.0.1; false when that fails.
  bool Start();
  uint16_t Port() const { return m_port; }
  // Waits up to timeoutMs for a client; true once one is accepted.
  bool Accept(int timeoutMs = 5000);
  // Writes everything to the client (blocking).
  bool Send(const void* data, size_t bytes);
  bool Send(const std::vector<uint8_t>& bytes) { return Send(bytes.data(), bytes.size()); }
  // Reads exactly bytes within timeoutMs.
  bool Read(void* data, size_t bytes, int timeoutMs = 5000);
  // Reads one frame (2- or 3-byte big-endian prefix) and returns its body.
  bool ReadFrame(std::vector<uint8_t>* body, int timeoutMs = 5000);
  // True when the client closed its end within timeoutMs (all data before it discarded).
  bool WaitClosed(int timeoutMs = 5000);
  void CloseClient();
  void Stop();

  // The frame of body with the world protocol's prefix, written independently of
  // the code under test.
  static std::vector<uint8_t> Frame(const std::vector<uint8_t>& body);
  // A server message body: u16 opcode and payload.
  static std::vector<uint8_t> Message(uint16_t opcode, const std::vector<uint8_t>& payload = {});

private:
  int m_listen = -1;
  int m_client = -1;
  uint16_t m_port = 0;
};

// A port of 127.0.0.1 that refuses every connect while the object lives: its socket
// is bound but never listens, and no other socket can take the port meanwhile.
class NetTestClosedPort {
public:
  NetTestClosedPort();
  ~NetTestClosedPort();
  NetTestClosedPort(const NetTestClosedPort&) = delete;
  NetTestClosedPort& operator=(const NetTestClosedPort&) = delete;
  // 0 when no socket could be bound.
  uint16_t Port() const { return m_port; }

private:
  int m_sock = -1;
  uint16_t m_port = 0;
};

// A port of 127.0.0.1 that was free a moment ago (bound, then closed). Another
// socket may take it at any time: only for a caller that must bind it itself.
uint16_t NetTestUnusedPort();
