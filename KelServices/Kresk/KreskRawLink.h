// Kresk::RawLink: the connection half the login protocol's links share. One raw TCP
// connection at a time, the bytes received but not yet consumed, and the loop that
// hands each whole command at their front to the link; a command the link refuses
// closes the connection.
//
// Threads: DataReceived runs on the network thread that services the connection
// (one at a time, so the buffer needs no lock); the other operations from any
// thread. m_lock (recursive) guards m_conn and whatever state the link adds.
#pragma once

#include <cstdint>

#include "KelConnection.h"
#include "Kresk/KreskWire.h"
#include "SLock.h"

class CDataStore;

namespace Kresk {

class RawLink : public KelConnectionResponse {
public:
  RawLink() = default;
  // Frees the buffer; the link must have released its connection before (from
  // inside that connection's own callback, when the link deletes itself there).
  ~RawLink() override;
  RawLink(const RawLink&) = delete;
  RawLink& operator=(const RawLink&) = delete;

  // A raw connection to address (network order) and port (host order); a connection
  // still held is let go.
  void Connect(uint32_t address, uint16_t port);
  // Writes the finished message's bytes; dropped without a connection.
  void Send(CDataStore* msg);
  // Asks the connection to close; Disconnected follows.
  void Disconnect();
  // Detaches, closes and releases the connection; once it returns, no callback of
  // the link's connections runs or starts, but the caller's own. Not with m_lock
  // held: it waits for a callback that may be running on another thread.
  void ReleaseConnection();

  void MessageReceived(KelConnection* conn, uint32_t time, CDataStore* msg) override {}
  void DataReceived(KelConnection* conn, uint32_t time, const void* data, uint32_t bytes) override;

  CDebugSCritSect m_lock;
  KelConnection* m_conn = nullptr;
  // Released from inside its own callback, which may still be running: the next
  // release from outside it waits for that callback before letting it go.
  KelConnection* m_ending = nullptr;
  uint8_t* m_buffer = nullptr;  // received bytes not yet consumed
  uint32_t m_bufferBytes = 0;
  uint32_t m_bufferAlloc = 0;

protected:
  // Whether conn is the link's current connection.
  bool IsCurrent(KelConnection* conn);
  // Handles the command at the front of bytes: INCOMPLETE (nothing consumed),
  // MALFORMED (closes the connection) or DONE with *consumed set.
  virtual KRESK_PARSE HandleCommand(const uint8_t* bytes, uint32_t count, uint32_t* consumed) = 0;
};

}  // namespace Kresk
