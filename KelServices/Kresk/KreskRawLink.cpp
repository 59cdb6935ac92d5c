#include "Kresk/KreskRawLink.h"

#include <cstdio>
#include <cstring>

#include "Base/CDataStore.h"
#include "SErr.h"
#include "SMem.h"

namespace Kresk {

namespace {

// Diagnostics go to the network log hooks, which discard them; they are formatted
// here so that the calls stay in place for a debugging build.
void BadCommand(const uint8_t* bytes, uint32_t count) {
  char line[3 * 16 + 1];
  snprintf(line, sizeof(line), "Bad command received [%02X]", count ? bytes[0] : 0u);
  for (uint32_t at = 0; at < count && at < 128; at += 16) {
    uint32_t n = 0;
    for (uint32_t i = at; i < count && i < at + 16; ++i) n += uint32_t(snprintf(line + n, 4, "%02X ", bytes[i]));
  }
}

// Detaches and drops the link's reference; waits for a callback on another thread.
void LetGo(KelConnection* conn) {
  if (!conn) return;
  NetDisconnect(conn);
  NetSetResponse(conn, nullptr);
  NetRelease(conn);
}

}  // namespace

RawLink::~RawLink() {
  BRASK_ASSERT(!m_ending || NetInResponse(m_ending));
  LetGo(m_ending);
  if (m_buffer) SMemFree(m_buffer, __FILE__, __LINE__, 0);
}

void RawLink::Connect(uint32_t address, uint16_t port) {
  m_lock.Enter(__FILE__, __LINE__);
  KelConnection* old = m_conn;
  KelConnection* conn = new KelConnection(this);
  NetSetReadMode(conn, KELC_READ_RAW);
  m_conn = conn;
  // A connect failure is reported later on a network thread, so starting under the
  // lock cannot re-enter it.
  NetConnectToAddress(conn, address, port);
  m_lock.Leave(__FILE__, __LINE__);
  if (old) {
    // The owner connects only a disconnected link; a connection still held would
    // otherwise leak.
    LetGo(old);
  }
}

void RawLink::Send(CDataStore* msg) {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  msg->GetBufferParams(&data, &size, nullptr);
  m_lock.Enter(__FILE__, __LINE__);
  if (m_conn && size) NetSendRaw(m_conn, data, size);
  m_lock.Leave(__FILE__, __LINE__);
}

void RawLink::Disconnect() {
  m_lock.Enter(__FILE__, __LINE__);
  if (m_conn) NetDisconnect(m_conn);
  m_lock.Leave(__FILE__, __LINE__);
}

void RawLink::ReleaseConnection() {
  m_lock.Enter(__FILE__, __LINE__);
  KelConnection* conn = m_conn;
  KelConnection* ending = m_ending;
  m_conn = nullptr;
  m_ending = nullptr;
  // A callback cannot wait for itself: a connection released from inside its own
  // callback is kept, so that an owner releasing on another thread meanwhile still
  // waits for that callback instead of freeing the link under it.
  KelConnection* kept = nullptr;
  if (conn && NetInResponse(conn)) {
    kept = conn;
    conn = nullptr;
  } else if (ending && NetInResponse(ending)) {
    kept = ending;
    ending = nullptr;
  }
  m_ending = kept;
  m_lock.Leave(__FILE__, __LINE__);
  // Outside m_lock: the wait is for a callback that may be waiting for m_lock.
  if (kept) NetDisconnect(kept);
  LetGo(conn);
  LetGo(ending);
}

bool RawLink::IsCurrent(KelConnection* conn) {
  m_lock.Enter(__FILE__, __LINE__);
  bool mine = conn == m_conn;
  m_lock.Leave(__FILE__, __LINE__);
  return mine;
}

void RawLink::DataReceived(KelConnection* conn, uint32_t time, const void* data, uint32_t bytes) {
  if (!IsCurrent(conn) || bytes == 0) return;
  if (m_bufferBytes + uint64_t(bytes) > m_bufferAlloc) {
    m_bufferAlloc = m_bufferBytes + bytes;
    m_buffer = static_cast<uint8_t*>(SMemReAlloc(m_buffer, m_bufferAlloc, __FILE__, __LINE__, 0));
  }
  memcpy(m_buffer + m_bufferBytes, data, bytes);
  m_bufferBytes += bytes;

  uint32_t consumed = 0;
  while (consumed < m_bufferBytes) {
    uint32_t length = 0;
    KRESK_PARSE parse = HandleCommand(m_buffer + consumed, m_bufferBytes - consumed, &length);
    if (parse == KRESK_PARSE_INCOMPLETE) break;
    if (parse == KRESK_PARSE_MALFORMED) {
      BadCommand(m_buffer + consumed, m_bufferBytes - consumed);
      m_bufferBytes = 0;
      Disconnect();
      return;
    }
    consumed += length;
  }
  memmove(m_buffer, m_buffer + consumed, m_bufferBytes - consumed);
  m_bufferBytes -= consumed;
}

}  // namespace Kresk
