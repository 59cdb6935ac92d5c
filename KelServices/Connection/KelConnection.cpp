/*
 * Runs a TCP connection from connect or accept through framed or raw traffic to its close, and
 * reports each step to a KelConnectionResponse. Callers change the state, write or queue data
 * under m_lock; the NetService functions then do the socket work and raise the notifications. The
 * send queue, the read buffer and the socket belong to the connection and are guarded by m_lock,
 * while m_responseLock guards only the response pointer and the record of the call in progress.
 * Notify gives up m_lock during a callback, so code that goes on after it must look at the state
 * again.
 */
#include "KelConnection.h"

#include <cstring>
#include <new>

#include "Base/CDataStore.h"
#include "KelConnectionFraming.h"
#include "KelConnectionNet.h"
#include "KelConnectionSocket.h"
#include "Os/OsTime.h"
#include "SErr.h"
#include "SInterlocked.h"
#include "SMem.h"
#include "SStr.h"
#include "SThreadId.h"
#include "WDataStore.h"

// ---- send blocks ----

// Room for the head, the widest prefix and the body.
static uint32_t BlockBytes(uint32_t bodyBytes) {
  return uint32_t(sizeof(KELSENDBLOCK)) + NET_FRAME_MAX_PREFIX + bodyBytes;
}

// A block holding body behind its prefix (framed), or the bytes alone (raw).
static KELSENDBLOCK* NewBlock(const uint8_t* body, uint32_t bodyBytes, bool framed) {
  // The memory is head, room for the widest prefix, body. The prefix is written right up against
  // the body, so a 2-byte prefix starts at start - 2 and the frame can be sent as one run of
  // bytes.
  KELSENDBLOCK* block = new (WDataStoreAllocBlock(BlockBytes(bodyBytes))) KELSENDBLOCK();
  uint8_t* start = reinterpret_cast<uint8_t*>(block + 1) + NET_FRAME_MAX_PREFIX;
  uint32_t prefix = 0;
  if (framed) {
    uint8_t bytes[NET_FRAME_MAX_PREFIX];
    prefix = NetFrameWritePrefix(bytes, bodyBytes);
    memcpy(start - prefix, bytes, prefix);
  }
  if (bodyBytes) memcpy(start, body, bodyBytes);
  block->m_frame = start - prefix;
  block->m_frameBytes = prefix + bodyBytes;
  block->m_written = 0;
  block->m_bodyBytes = bodyBytes;
  return block;
}

static void FreeBlock(KELSENDBLOCK* block) {
  // The size must come out as it did in NewBlock, which is why m_bodyBytes is kept in the block.
  // The destructor is called by hand because the block was built with placement new.
  uint32_t bytes = BlockBytes(block->m_bodyBytes);
  block->~KELSENDBLOCK();
  WDataStoreFreeBlock(block, bytes);
}

void NetFreeSendQueue(KelConnection* conn) {
  while (KELSENDBLOCK* block = conn->m_sendQueue.Head()) {
    conn->m_sendQueue.UnlinkNode(block);
    FreeBlock(block);
  }
  conn->m_sendDepth = 0;
  conn->m_sendDepthBytes = 0;
}

// ---- construction and references ----

void NetInit(KelConnection* conn, KelConnectionResponse* response) {
  // The first reference belongs to whoever created the connection; it is given back with
  // NetRelease.
  conn->m_refCount = 1;
  conn->m_responseRef = 0;
  conn->m_responseThread = 0;
  conn->m_sendDepth = 0;
  conn->m_sendDepthBytes = 0;
  conn->m_pendingService = 0;
  conn->m_sock = -1;
  conn->m_oldsock = -1;
  conn->m_notifyDrained = 0;
  conn->m_pfdIndex = -1;
  conn->m_state = KELC_UNINITIALIZED;
  conn->m_response = response;
  conn->m_readBuffer = nullptr;
  conn->m_readBytes = 0;
  conn->m_readBufferSize = 0;
  conn->m_listenPort = 0;
  conn->m_connectAddr = 0;
  conn->m_connectPort = 0;
  conn->m_connectError = 0;
  memset(&conn->m_peerAddr, 0, sizeof(conn->m_peerAddr));
  memset(&conn->m_localAddr, 0, sizeof(conn->m_localAddr));
  conn->m_serviceCount = 0;
  conn->m_readMode = KELC_READ_FRAMED;
  conn->m_state = KELC_INITIALIZED;
}

KelConnection::KelConnection(KelConnectionResponse* response) { NetInit(this, response); }

// Wraps a socket that is already connected. The state is stored directly, since the connection is
// not in the manager yet; ServiceAccept adds it and updates its events later.
KelConnection::KelConnection(int sock, KelConnectionResponse* response) {
  NetInit(this, response);
  NetSockGetPeer(sock, &m_peerAddr);
  NetSockGetLocal(sock, &m_localAddr);
  m_sock = sock;
  m_state = KELC_CONNECTED;
}

KelConnection::~KelConnection() {
  // Deletion is for NetRelease to start, once the last reference is gone.
  BRASK_ASSERT(SInterlockedExchangeAdd(&m_refCount, 0) == 0);
  NetManagerRemove(this);
  NetSockClose(m_sock);
  m_sock = -1;
  if (m_readBuffer) SMemFree(m_readBuffer, __FILE__, __LINE__);
  NetFreeSendQueue(this);
}

void NetAddRef(KelConnection* conn) { SInterlockedIncrement(&conn->m_refCount); }

// Treat conn as gone after this call. With a manager the deletion is left to it; without one it
// happens here.
void NetRelease(KelConnection* conn) {
  if (SInterlockedDecrement(&conn->m_refCount) > 0) return;
  if (NetGetManager()) {
    NetManagerDelete(conn);
  } else {
    delete conn;
  }
}

// ---- notifications ----

// Raises one notification by the one pattern of this layer: m_lock (held once by the
// caller) is released around the call, so a response may send, disconnect or drop
// its own references without deadlock.
template <class CALL>
static void Notify(KelConnection* conn, CALL call) {
  // Marked as in progress before m_lock is released, so that NetSetResponse on another thread
  // waits until the call is over. The response pointer is read once under its own lock and used
  // for the whole call.
  NetBeginResponse(conn);
  conn->m_responseLock.Enter(__FILE__, __LINE__);
  KelConnectionResponse* response = conn->m_response;
  conn->m_responseLock.Leave(__FILE__, __LINE__);
  conn->m_lock.Leave(__FILE__, __LINE__);
  if (response) call(response, OsGetTickCount());
  conn->m_lock.Enter(__FILE__, __LINE__);
  NetEndResponse(conn);
}

void NetBeginResponse(KelConnection* conn) {
  conn->m_responseLock.Enter(__FILE__, __LINE__);
  // One notification at a time, except on a listening connection, where calls may overlap.
  BRASK_ASSERT(conn->m_responseRef == 0 || conn->GetState() == KELC_LISTENING);
  ++conn->m_responseRef;
  conn->m_responseThread = SGetCurrentThreadId();
  conn->m_responseLock.Leave(__FILE__, __LINE__);
}

void NetEndResponse(KelConnection* conn) {
  conn->m_responseLock.Enter(__FILE__, __LINE__);
  BRASK_ASSERT(conn->m_responseRef > 0);
  --conn->m_responseRef;
  conn->m_responseLock.Leave(__FILE__, __LINE__);
}

// True only on the thread that is running the callback; another thread gets false even while the
// call is in progress.
bool NetInResponse(KelConnection* conn) {
  conn->m_responseLock.Enter(__FILE__, __LINE__);
  bool inside = conn->m_responseRef > 0 && conn->m_responseThread == SGetCurrentThreadId();
  conn->m_responseLock.Leave(__FILE__, __LINE__);
  return inside;
}

// Waits, looking again every 50 ms, until no notification is running, so the old response is not
// called after the return. From inside a callback it goes through at once, as it would otherwise
// wait for itself. Do not hold m_lock here: Notify needs it again before it can end the call, and
// the wait would never finish.
void NetSetResponse(KelConnection* conn, KelConnectionResponse* response) {
  for (;;) {
    conn->m_responseLock.Enter(__FILE__, __LINE__);
    if (conn->m_responseRef == 0 || conn->m_responseThread == SGetCurrentThreadId()) {
      conn->m_response = response;
      conn->m_responseLock.Leave(__FILE__, __LINE__);
      return;
    }
    conn->m_responseLock.Leave(__FILE__, __LINE__);
    OsSleep(50);
  }
}

// Leaves the manager and closes the socket (m_lock held); m_sock becomes -1 before any
// notification, so that no callback can see a descriptor that may already be reused.
static void CloseSocket(KelConnection* conn) {
  if (conn->m_sock < 0) return;
  // The manager lets go first, while the descriptor still belongs to this connection.
  NetManagerRemove(conn);
  NetSockClose(conn->m_sock);
  conn->m_sock = -1;
}

// The socket is closed and the state is KELC_DISCONNECTED before the callback runs, so the
// response may start a new connect from within it.
static void DropClosed(KelConnection* conn) {
  CloseSocket(conn);
  NetSetState(conn, KELC_DISCONNECTED);
  Notify(conn, [conn](KelConnectionResponse* r, uint32_t time) { r->Disconnected(conn, time, &conn->m_peerAddr); });
}

// ---- state ----

void NetSetState(KelConnection* conn, uint32_t state) {
  __atomic_store_n(&conn->m_state, state, __ATOMIC_SEQ_CST);
  // Comes after the store, because the events have to match the new state.
  NetUpdateEvents(conn);
}

void NetSetReadMode(KelConnection* conn, uint32_t mode) {
  conn->m_lock.Enter(__FILE__, __LINE__);
  // Looked at once per NetServiceReadable call. A change made from a callback does not switch the
  // loop that is running; it counts from the next call.
  conn->m_readMode = mode;
  conn->m_lock.Leave(__FILE__, __LINE__);
}

void NetRequestDrainNotify(KelConnection* conn) {
  conn->m_lock.Enter(__FILE__, __LINE__);
  // Asks for a single SendQueueDrained. NetServiceWrite answers it, also when the queue was
  // already empty, and clears the flag.
  conn->m_notifyDrained = 1;
  NetUpdateEvents(conn);
  conn->m_lock.Leave(__FILE__, __LINE__);
}

// ---- connecting ----

int32_t NetConnectByName(KelConnection* conn, const char* name, uint16_t port) {
  uint32_t address = 0;
  // Address 0 would connect to this machine; NetConnect turns it into a failed connect.
  if (!name || !NetSockResolve(name, &address)) address = 0;
  return NetConnectToAddress(conn, address, port);
}

// The result 1 says only that the attempt has begun. Success or failure arrives later as Connected
// or ConnectFailed.
int32_t NetConnectToAddress(KelConnection* conn, uint32_t address, uint16_t port) {
  conn->m_connectAddr = address;
  conn->m_connectPort = port;
  NetConnect(conn);
  return 1;
}

// Uses the address and port of the last attempt; a name is not resolved again.
int32_t NetReconnect(KelConnection* conn) {
  NetConnect(conn);
  return 1;
}

// "name:3724" gives host "name" and port 3724; without a colon the port is 0. The host part is cut
// to 255 characters.
int32_t NetConnectByText(KelConnection* conn, const char* text) {
  char host[256];
  uint16_t port = 0;
  const char* colon = SStrChr(text, ':');
  uint32_t length = colon ? uint32_t(colon - text) : SStrLen(text);
  if (length > sizeof(host) - 1) length = sizeof(host) - 1;
  memcpy(host, text, length);
  host[length] = 0;
  if (colon) port = static_cast<uint16_t>(SStrToInt(colon + 1));
  return NetConnectByName(conn, host, port);
}

int32_t NetConnect(KelConnection* conn) {
  BRASK_ASSERT(NetGetManager());
  conn->m_lock.Enter(__FILE__, __LINE__);
  // A socket left from an earlier attempt is closed without a Disconnected notification.
  CloseSocket(conn);
  conn->m_connectError = 0;
  memset(&conn->m_peerAddr, 0, sizeof(conn->m_peerAddr));
  memset(&conn->m_localAddr, 0, sizeof(conn->m_localAddr));
  // Until the socket knows its peer, the target stands in its place in notifications.
  conn->m_peerAddr.family = 2;
  conn->m_peerAddr.address = conn->m_connectAddr;
  NetAddressSetPort(&conn->m_peerAddr, conn->m_connectPort);

  int error = 0;
  int sock = NetSockCreate(&error);
  if (sock >= 0 && NetSockSetNonBlocking(sock)) {
    conn->m_sock = sock;
    if (!NetManagerAdd(conn)) {
      NetSockClose(sock);
      conn->m_sock = -1;
      error = NetSockUnresolvedError();
    }
  } else {
    NetSockClose(sock);
    if (!error) error = NetSockUnresolvedError();
  }
  // Set even when the socket could not be made, because NetServiceConnectCheck reports a failure
  // only for a connection in this state.
  NetSetState(conn, KELC_CONNECTING);

  if (conn->m_sock >= 0) {
    if (conn->m_connectAddr == 0) {
      error = NetSockUnresolvedError();
    } else if (NetSockConnect(conn->m_sock, conn->m_connectAddr, conn->m_connectPort, &error) != NETSOCK_ERROR) {
      // In progress, or done at once: either way completion comes through writability.
      error = 0;
    }
  }
  if (error) {
    // Reported on a worker like every other outcome, never from inside this call.
    conn->m_connectError = error;
    NetPostService(conn, NET_SERVICE_CONNECT_CHECK);
  }
  conn->m_lock.Leave(__FILE__, __LINE__);
  return 1;
}

// Only marks the connection; NetServiceDisconnect closes the socket and notifies. In any state but
// KELC_CONNECTED the call changes nothing.
void NetDisconnect(KelConnection* conn) {
  conn->m_lock.Enter(__FILE__, __LINE__);
  if (conn->m_sock >= 0 && conn->m_state == KELC_CONNECTED) NetSetState(conn, KELC_DISCONNECTING);
  conn->m_lock.Leave(__FILE__, __LINE__);
}

int32_t NetListen(KelConnection* conn, uint16_t port) {
  conn->m_lock.Enter(__FILE__, __LINE__);
  int32_t result = 0;
  // A connection that already holds a socket is refused with 0.
  if (conn->m_sock < 0) {
    int sock = NetSockListen(port, 10000);
    if (sock >= 0) {
      conn->m_sock = sock;
      conn->m_listenPort = port;
      if (NetManagerAdd(conn)) {
        NetSetState(conn, KELC_LISTENING);
        result = 1;
      } else {
        NetSockClose(sock);
        conn->m_sock = -1;
      }
    }
  }
  conn->m_lock.Leave(__FILE__, __LINE__);
  return result;
}

// Ends the listening without a notification.
void NetStopListening(KelConnection* conn) {
  conn->m_lock.Enter(__FILE__, __LINE__);
  if (conn->m_state == KELC_LISTENING) {
    CloseSocket(conn);
    NetSetState(conn, KELC_DISCONNECTED);
  }
  conn->m_lock.Leave(__FILE__, __LINE__);
}

// ---- sending ----

// Appends a block (m_lock held); KELC_SEND_QUEUED, or KELC_SEND_DROPPED once the
// queue is too deep.
static int32_t QueueBlock(KelConnection* conn, KELSENDBLOCK* block) {
  conn->m_sendQueue.LinkNode(block, BTPL_LINK_BEFORE, nullptr);
  ++conn->m_sendDepth;
  // Counts the whole frame, even if part of it has already gone out. NetServiceWrite subtracts the
  // same number when the frame is complete, so the sum returns to 0.
  conn->m_sendDepthBytes += int32_t(block->m_frameBytes);
  NetUpdateEvents(conn);
  if (conn->m_sendDepth > KELC_MAX_SEND_DEPTH) {
    NetSetState(conn, KELC_DISCONNECTING);
    // The block stays linked and owned by the queue, so the caller must not free it, although the
    // result says dropped.
    return KELC_SEND_DROPPED;
  }
  return KELC_SEND_QUEUED;
}

// KELC_SEND_WRITTEN means the socket took everything, KELC_SEND_QUEUED that the rest waits in the
// queue. KELC_SEND_DROPPED covers an oversized body, a connection that is not connected, a write
// error and a queue that is too deep.
static int32_t Send(KelConnection* conn, const uint8_t* data, uint32_t bytes, bool framed) {
  if (framed && bytes > NET_FRAME_MAX_BODY) return KELC_SEND_DROPPED;
  conn->m_lock.Enter(__FILE__, __LINE__);
  int32_t result = KELC_SEND_DROPPED;
  if (conn->m_state == KELC_CONNECTED) {
    BRASK_ASSERT(conn->m_sock >= 0);
    if (!conn->m_sendQueue.IsEmpty()) {
      // Behind earlier frames, never ahead of them.
      result = QueueBlock(conn, NewBlock(data, bytes, framed));
    } else {
      // Small frames are built on the stack; a large one goes straight into a block,
      // which is kept as the queued copy if the write falls short.
      uint8_t stack[2048];
      KELSENDBLOCK* block = nullptr;
      const uint8_t* frame = data;
      uint32_t frameBytes = bytes;
      if (framed && bytes + NET_FRAME_MAX_PREFIX <= sizeof(stack)) {
        uint32_t prefix = NetFrameWritePrefix(stack, bytes);
        memcpy(stack + prefix, data, bytes);
        frame = stack;
        frameBytes = prefix + bytes;
      } else if (framed) {
        block = NewBlock(data, bytes, true);
        frame = block->m_frame;
        frameBytes = block->m_frameBytes;
      }
      // An empty raw send counts as written without a call to the socket.
      int32_t w = frameBytes ? NetSockWrite(conn->m_sock, frame, frameBytes) : 0;
      if (w == int32_t(frameBytes)) {
        result = KELC_SEND_WRITTEN;
        if (block) FreeBlock(block);
      } else if (w == NETSOCK_ERROR) {
        if (block) FreeBlock(block);
        NetSetState(conn, KELC_DISCONNECTING);
      } else {
        if (!block) {
          // Raw bytes and stack frames are copied only now, minus what went out.
          uint32_t sent = w > 0 ? uint32_t(w) : 0;
          // A framed block is rebuilt whole and m_written skips what went out; a raw block holds
          // only the rest. With a 2-byte prefix, a 100-byte body and 30 bytes sent, the framed
          // block has 102 bytes and goes on at byte 30. The same 100 bytes sent raw leave a block
          // of 70.
          if (framed) {
            block = NewBlock(data, bytes, true);
            block->m_written = sent;
          } else {
            block = NewBlock(data + sent, bytes - sent, false);
          }
        } else if (w > 0) {
          block->m_written = uint32_t(w);
        }
        result = QueueBlock(conn, block);
      }
    }
  }
  conn->m_lock.Leave(__FILE__, __LINE__);
  return result;
}

// The bytes are written or copied before the return, so msg stays the caller's.
int32_t NetSendMessage(KelConnection* conn, CDataStore* msg) {
  const uint8_t* data = nullptr;
  uint32_t size = 0, alloc = 0;
  msg->GetBufferParams(&data, &size, &alloc);
  return Send(conn, data, size, true);
}

int32_t NetSendRaw(KelConnection* conn, const void* data, uint32_t bytes) {
  return Send(conn, static_cast<const uint8_t*>(data), bytes, false);
}

// ---- servicing ----

// Completes or fails a connect in progress (m_lock held).
static void ServiceConnect(KelConnection* conn) {
  // Taken and cleared, so an error stored by NetConnect is reported once and does not spoil the
  // next attempt.
  int error = conn->m_connectError;
  conn->m_connectError = 0;
  if (!error && conn->m_sock >= 0) {
    if (!NetSockPendingError(conn->m_sock, &error)) return;
    if (!error) {
      // No pending error does not yet mean connected; the socket must also be writable. Until then
      // the state stays KELC_CONNECTING and a later call looks again.
      if (!NetSockPollWritable(conn->m_sock)) return;
      NetSockGetPeer(conn->m_sock, &conn->m_peerAddr);
      NetSockGetLocal(conn->m_sock, &conn->m_localAddr);
      NetSetState(conn, KELC_CONNECTED);
      // The null second argument tells an outgoing connect from an accept, where ServiceAccept
      // passes the new connection.
      Notify(conn,
             [conn](KelConnectionResponse* r, uint32_t time) { r->Connected(conn, nullptr, time, &conn->m_peerAddr); });
      return;
    }
  }
  CloseSocket(conn);
  NetSetState(conn, KELC_DISCONNECTED);
  Notify(conn, [conn](KelConnectionResponse* r, uint32_t time) { r->ConnectFailed(conn, time, &conn->m_peerAddr); });
}

void NetServiceWrite(KelConnection* conn) {
  // A callback may drop the last outside reference. This one keeps the connection, and the lock
  // inside it, alive until m_lock has been left; the release must therefore come last.
  NetAddRef(conn);
  conn->m_lock.Enter(__FILE__, __LINE__);
  if (conn->m_state == KELC_CONNECTING) {
    ServiceConnect(conn);
  } else if (conn->m_sock >= 0 && (conn->m_state == KELC_CONNECTED || conn->m_state == KELC_DISCONNECTING)) {
    bool failed = false;
    while (KELSENDBLOCK* block = conn->m_sendQueue.Head()) {
      uint32_t writeLen = block->m_frameBytes - block->m_written;
      // Large frames go out in pieces: one of two and a half pieces takes three writes if the
      // socket accepts them all.
      if (writeLen > KELC_WRITE_PIECE) writeLen = KELC_WRITE_PIECE;
      BRASK_ASSERT(writeLen > 0);
      int32_t w = NetSockWrite(conn->m_sock, block->m_frame + block->m_written, writeLen);
      if (w == NETSOCK_ERROR) {
        failed = true;
        break;
      }
      if (w == NETSOCK_WOULDBLOCK) break;
      block->m_written += uint32_t(w);
      // A block leaves the queue only when its last byte is written. Until then it stays at the
      // head, and m_written says where the next write begins.
      if (block->m_written == block->m_frameBytes) {
        conn->m_sendQueue.UnlinkNode(block);
        --conn->m_sendDepth;
        conn->m_sendDepthBytes -= int32_t(block->m_frameBytes);
        BRASK_ASSERT(conn->m_sendDepthBytes >= 0);
        BRASK_ASSERT(conn->m_sendDepth >= 0);
        FreeBlock(block);
      }
      // A short write means that the socket has no more room for now; the rest waits for the next
      // call.
      if (uint32_t(w) < writeLen) break;
    }
    if (failed) {
      DropClosed(conn);
    } else if (conn->m_sendQueue.IsEmpty()) {
      // Nothing left to write: drop the write interest.
      NetUpdateEvents(conn);
      if (conn->m_notifyDrained) {
        // Cleared before the callback, so that the response can ask for another notification from
        // within it.
        conn->m_notifyDrained = 0;
        NetUpdateEvents(conn);
        Notify(conn, [conn](KelConnectionResponse* r, uint32_t) { r->SendQueueDrained(conn); });
      }
    }
  }
  conn->m_lock.Leave(__FILE__, __LINE__);
  NetRelease(conn);
}

namespace {
struct DeliverContext {
  KelConnection* conn;
};
}  // namespace

// Called by NetFrameSplit for a complete frame. The store only points into the read buffer, so a
// response that wants the bytes later must copy them during the call.
static bool DeliverFrame(void* param, const uint8_t* body, uint32_t bodyBytes) {
  KelConnection* conn = static_cast<DeliverContext*>(param)->conn;
  // A borrowed store over the body; the read buffer stays put while this worker owns
  // the connection.
  CDataStore msg;
  msg.m_data = const_cast<uint8_t*>(body);
  msg.m_base = 0;
  msg.m_alloc = CDataStore::BORROWED;
  msg.m_size = bodyBytes;
  msg.m_read = 0;
  Notify(conn, [conn, &msg](KelConnectionResponse* r, uint32_t time) { r->MessageReceived(conn, time, &msg); });
  // The callback ran without m_lock and may have disconnected; the result tells NetFrameSplit
  // whether to go on.
  return conn->m_state == KELC_CONNECTED;
}

// Grows the read buffer to hold bytes, in whole steps; false when that passes the limit.
static bool GrowReadBuffer(KelConnection* conn, uint32_t bytes) {
  // Rounds up to a whole number of steps: with a step of S, a need of S bytes gives S and a need
  // of S + 1 gives 2S.
  uint32_t size = (bytes + KELC_READ_STEP - 1) / KELC_READ_STEP * KELC_READ_STEP;
  if (size <= uint32_t(conn->m_readBufferSize)) return true;
  if (size > KELC_MAX_READ_BUFFER) return false;
  // The buffer may move, so no message may still point into it. ServiceRead grows it only before a
  // read or after the split.
  conn->m_readBuffer = static_cast<uint8_t*>(SMemReAlloc(conn->m_readBuffer, size, __FILE__, __LINE__));
  conn->m_readBufferSize = int32_t(size);
  return true;
}

static void ServiceRead(KelConnection* conn) {
  if (!conn->m_readBuffer) {
    conn->m_readBuffer = static_cast<uint8_t*>(SMemAlloc(KELC_READ_STEP, __FILE__, __LINE__));
    conn->m_readBufferSize = KELC_READ_STEP;
    conn->m_readBytes = 0;
  }
  while (conn->m_state == KELC_CONNECTED && conn->m_sock >= 0) {
    uint32_t held = uint32_t(conn->m_readBytes);
    // A full buffer grows by one step at least; at the limit the connection is ended instead.
    // NetDisconnect enters m_lock a second time here, so the lock has to be recursive.
    if (held == uint32_t(conn->m_readBufferSize) && !GrowReadBuffer(conn, held + 1)) {
      NetDisconnect(conn);
      break;
    }
    uint32_t room = uint32_t(conn->m_readBufferSize) - held;
    int32_t r = NetSockRead(conn->m_sock, conn->m_readBuffer + held, room);
    // Tested before the check for r <= 0, which stands for a closed or failed socket.
    if (r == NETSOCK_WOULDBLOCK) break;
    if (r <= 0) {
      // A partial message is never delivered.
      conn->m_readBytes = 0;
      DropClosed(conn);
      break;
    }
    held += uint32_t(r);
    DeliverContext context = {conn};
    uint32_t used = NetFrameSplit(conn->m_readBuffer, held, DeliverFrame, &context);
    // Moves the unfinished frame to the front: with 100 bytes held and 80 used, the last 20 move
    // to offset 0 and the next read appends at 20. The ranges may overlap, hence memmove.
    if (used < held) memmove(conn->m_readBuffer, conn->m_readBuffer + used, held - used);
    conn->m_readBytes = int32_t(held - used);
    uint32_t prefix, body;
    // As soon as the prefix is readable, room is made for the whole frame. A frame that announces
    // more than the limit ends the connection here, before its body is read.
    if (NetFrameReadPrefix(conn->m_readBuffer, held - used, &prefix, &body) && !GrowReadBuffer(conn, prefix + body)) {
      NetDisconnect(conn);
      break;
    }
  }
}

// Passes on the bytes as they come, without regard to message boundaries. The buffer is on the
// stack, so the data is valid only during DataReceived.
static void ServiceReadRaw(KelConnection* conn) {
  uint8_t buffer[KELC_RAW_READ];
  while (conn->m_state == KELC_CONNECTED && conn->m_sock >= 0) {
    int32_t r = NetSockRead(conn->m_sock, buffer, sizeof(buffer));
    if (r == NETSOCK_WOULDBLOCK) break;
    if (r <= 0) {
      DropClosed(conn);
      break;
    }
    Notify(conn, [conn, &buffer, r](KelConnectionResponse* resp, uint32_t time) {
      resp->DataReceived(conn, time, buffer, uint32_t(r));
    });
  }
}

static void ServiceAccept(KelConnection* conn) {
  // The bound keeps a steady stream of new connections from holding the worker in this loop.
  // m_sock is tested each time because the callback may have stopped the listening.
  for (int i = 0; i < 1000 && conn->m_sock >= 0; ++i) {
    int sock = NetSockAccept(conn->m_sock);
    if (sock < 0) break;
    NetSockSetNonBlocking(sock);
    KelConnection* accepted = new KelConnection(sock, conn->m_response);
    // The response takes over the first reference and may drop it at once: ours
    // keeps the connection alive until it is entered.
    NetAddRef(accepted);
    Notify(conn, [conn, accepted](KelConnectionResponse* r, uint32_t time) {
      r->Connected(conn, accepted, time, &accepted->m_peerAddr);
    });
    accepted->m_lock.Enter(__FILE__, __LINE__);
    // Added to the manager only after Connected has returned, so the response knows the connection
    // before any of its data arrives. If adding fails, a Disconnected follows.
    if (NetManagerAdd(accepted)) {
      NetUpdateEvents(accepted);
    } else {
      DropClosed(accepted);
    }
    accepted->m_lock.Leave(__FILE__, __LINE__);
    NetRelease(accepted);
  }
}

void NetServiceReadable(KelConnection* conn) {
  NetAddRef(conn);
  conn->m_lock.Enter(__FILE__, __LINE__);
  if (conn->m_state == KELC_LISTENING) {
    ServiceAccept(conn);
  } else if (conn->m_state == KELC_CONNECTED) {
    if (conn->m_readMode == KELC_READ_RAW) {
      ServiceReadRaw(conn);
    } else {
      ServiceRead(conn);
    }
  }
  conn->m_lock.Leave(__FILE__, __LINE__);
  NetRelease(conn);
}

void NetServiceConnectCheck(KelConnection* conn) {
  NetAddRef(conn);
  conn->m_lock.Enter(__FILE__, __LINE__);
  // The check was posted earlier, and the state may have changed since; then there is nothing to
  // report.
  if (conn->m_state == KELC_CONNECTING) ServiceConnect(conn);
  conn->m_lock.Leave(__FILE__, __LINE__);
  NetRelease(conn);
}

void NetServiceDisconnect(KelConnection* conn) {
  NetAddRef(conn);
  conn->m_lock.Enter(__FILE__, __LINE__);
  if (conn->m_state == KELC_DISCONNECTING) {
    // Remembered before the close, so that Disconnected is raised only if this call closed an open
    // socket.
    bool wasOpen = conn->m_sock >= 0;
    CloseSocket(conn);
    NetSetState(conn, KELC_DISCONNECTED);
    if (wasOpen) {
      Notify(conn, [conn](KelConnectionResponse* r, uint32_t time) { r->Disconnected(conn, time, &conn->m_peerAddr); });
    }
  }
  conn->m_lock.Leave(__FILE__, __LINE__);
  NetRelease(conn);
}

// ---- addresses ----

bool NetGetLocalAddress(KelConnection* conn, NETADDR* addr) {
  conn->m_lock.Enter(__FILE__, __LINE__);
  // Without a socket the result is false and addr is left untouched.
  bool ok = conn->m_sock >= 0 && NetSockGetLocal(conn->m_sock, addr);
  conn->m_lock.Leave(__FILE__, __LINE__);
  return ok;
}

void NetGetPeerAddressText(KelConnection* conn, char* buffer, uint32_t size) {
  const uint8_t* ip = reinterpret_cast<const uint8_t*>(&conn->m_peerAddr.address);
  const uint8_t* port = reinterpret_cast<const uint8_t*>(&conn->m_peerAddr.port);
  // Address and port lie in network order, so they are read byte by byte: port bytes 14 and 140
  // give 14 * 256 + 140 = 3724.
  SStrPrintf(buffer, size, "%d.%d.%d.%d:%u", ip[0], ip[1], ip[2], ip[3], unsigned(port[0] << 8 | port[1]));
}

uint32_t NetAddressGetIp(const NETADDR* addr) { return addr->address; }

// Returns the port as stored, in network order: 3724 reads as 35854 on a little-endian machine.
uint16_t NetAddressGetPort(const NETADDR* addr) { return addr->port; }

void NetAddressSetPort(NETADDR* addr, uint16_t port) {
  // Network order is big-endian: the high byte first in memory.
  uint8_t* bytes = reinterpret_cast<uint8_t*>(&addr->port);
  // 3724 is 0x0E8C, stored as 0x0E and then 0x8C whatever the byte order of the machine.
  bytes[0] = uint8_t(port >> 8);
  bytes[1] = uint8_t(port);
}
