// KelConnection: one TCP connection of the client. A non-blocking socket with a
// send queue and a read buffer, serviced by the network threads (KelConnectionNet.h).
// In framed mode the incoming stream is cut into world-protocol messages by their
// length prefix (KelConnectionFraming.h); in raw mode the bytes are handed on as they
// come. Outgoing messages get their prefix added here.
//
// Everything the connection learns goes to its KelConnectionResponse, always outside
// the connection's lock and, for the socket's events, on a worker thread: a connect
// that fails, even at once or for a name that cannot be resolved, is reported later
// through ConnectFailed, never from inside the call that started it.
//
// Threads: sends and connects from any thread; servicing on one worker at a time.
// Lock order: m_lock, then the service manager's lock, then its poll-table lock.
// Received bytes are outside data: nothing in this layer asserts on them.
#pragma once

#include <cstdint>

#include "BTPLList.h"
#include "Os/OsNet.h"
#include "SLock.h"

class CDataStore;
class KelConnection;

// Connection states.
enum KELCSTATE : uint32_t {
  KELC_UNINITIALIZED = 0,
  KELC_INITIALIZED = 1,
  KELC_CONNECTING = 2,
  KELC_LISTENING = 3,
  KELC_CONNECTED = 5,
  KELC_DISCONNECTED = 6,
  KELC_DISCONNECTING = 7,
  KELC_FAILED = 8,
};

// Read modes.
#define KELC_READ_FRAMED 0u
#define KELC_READ_RAW 1u

// Results of NetSendMessage and NetSendRaw.
#define KELC_SEND_WRITTEN 0  // written at once
#define KELC_SEND_QUEUED 1   // all or part queued
#define KELC_SEND_DROPPED 2  // not connected, or the connection is being dropped

// Limits of the queue and the read buffer; beyond them the connection is dropped.
#define KELC_MAX_SEND_DEPTH 99999
#define KELC_MAX_READ_BUFFER 32000000
#define KELC_READ_STEP 1024u
#define KELC_WRITE_PIECE 1024u
#define KELC_RAW_READ 4096u

// The receiver of a connection's notifications. Times are OsGetTickCount values.
class KelConnectionResponse {
public:
  virtual ~KelConnectionResponse() = default;
  // One whole message; msg reads the body from position 0 and is valid only during the call.
  virtual void MessageReceived(KelConnection* conn, uint32_t time, CDataStore* msg) = 0;
  // An outgoing connect completed (accepted null), or a listener accepted one: the
  // response takes over the new connection's first reference.
  virtual void Connected(KelConnection* conn, KelConnection* accepted, uint32_t time, const NETADDR* addr) = 0;
  virtual void ConnectFailed(KelConnection* conn, uint32_t time, const NETADDR* addr) = 0;
  virtual void Disconnected(KelConnection* conn, uint32_t time, const NETADDR* addr) = 0;
  // Reserved notifications; never raised by the connection.
  virtual void Reserved6() {}
  virtual void Reserved7() {}
  // Raw mode: bytes as they came.
  virtual void DataReceived(KelConnection* conn, uint32_t time, const void* data, uint32_t bytes) {}
  // The send queue emptied after NetRequestDrainNotify.
  virtual void SendQueueDrained(KelConnection* conn) {}
};

// One frame waiting to be written; the frame's bytes follow the head.
struct KELSENDBLOCK : TSLinkedNode<KELSENDBLOCK> {
  uint8_t* m_frame;       // first byte to write
  uint32_t m_frameBytes;  // bytes of the frame (prefix included)
  uint32_t m_written;     // bytes already written
  uint32_t m_bodyBytes;   // body length, which sizes the block
};

class KelConnection {
public:
  // No socket yet (KELC_INITIALIZED). response may be null.
  explicit KelConnection(KelConnectionResponse* response);
  // An accepted socket: KELC_CONNECTED with its addresses filled.
  KelConnection(int sock, KelConnectionResponse* response);
  // Only through NetRelease. Fatal unless m_refCount is 0.
  ~KelConnection();
  KelConnection(const KelConnection&) = delete;
  KelConnection& operator=(const KelConnection&) = delete;

  // Any thread; changes happen under m_lock.
  uint32_t GetState() const { return __atomic_load_n(&m_state, __ATOMIC_SEQ_CST); }

  volatile int32_t m_refCount;
  int m_sock;
  int m_oldsock;  // descriptor under which the service manager knows it, -1 when none
  volatile uint32_t m_state;
  KelConnectionResponse* m_response;
  uint8_t* m_readBuffer;
  int32_t m_readBytes;
  int32_t m_readBufferSize;
  uint16_t m_listenPort;
  uint32_t m_connectAddr;  // network order
  uint16_t m_connectPort;  // host order
  int m_connectError;      // a failure found before the socket could report it, 0 when none
  NETADDR m_peerAddr;
  NETADDR m_localAddr;
  CDebugSCritSect m_responseLock;
  int32_t m_responseRef;
  uint32_t m_responseThread;
  TSLink<KelConnection> m_link;  // entry in the service manager's list
  TSList<KELSENDBLOCK> m_sendQueue;
  int32_t m_sendDepth;
  int32_t m_sendDepthBytes;
  uint32_t m_pendingService;
  CDebugSCritSect m_lock;
  volatile int32_t m_serviceCount;
  uint32_t m_readMode;
  uint8_t m_notifyDrained;
  int m_pfdIndex;
};

// Sets every field to its start; m_refCount 1, KELC_INITIALIZED.
void NetInit(KelConnection* conn, KelConnectionResponse* response);
void NetAddRef(KelConnection* conn);
// Drops a reference; the last one destroys the connection.
void NetRelease(KelConnection* conn);

// Connects to a dotted address or host name (looked up on the calling thread).
// Returns 1; the outcome arrives as Connected or ConnectFailed.
int32_t NetConnectByName(KelConnection* conn, const char* name, uint16_t port);
// address in network order, port in host order. Returns 1.
int32_t NetConnectToAddress(KelConnection* conn, uint32_t address, uint16_t port);
// Host, a colon and a port ("host:port"; port 0 without a colon). Returns 1.
int32_t NetConnectByText(KelConnection* conn, const char* text);
// Connects again to the stored address and port. Returns 1.
int32_t NetReconnect(KelConnection* conn);
int32_t NetConnect(KelConnection* conn);
// Asks for a close on a worker thread (KELC_CONNECTED to KELC_DISCONNECTING).
void NetDisconnect(KelConnection* conn);
// Listens on every local address at port: 1, or 0 when bind or listen failed.
int32_t NetListen(KelConnection* conn, uint16_t port);
void NetStopListening(KelConnection* conn);

// Frames the finished store's whole content as one message. KELC_SEND_* result.
int32_t NetSendMessage(KelConnection* conn, CDataStore* msg);
// The same bytes without a prefix.
int32_t NetSendRaw(KelConnection* conn, const void* data, uint32_t bytes);

// Service operations; worker threads only.
void NetServiceWrite(KelConnection* conn);
void NetServiceReadable(KelConnection* conn);
void NetServiceConnectCheck(KelConnection* conn);
void NetServiceDisconnect(KelConnection* conn);

// Stores the state and has the manager recompute interest. m_lock held.
void NetSetState(KelConnection* conn, uint32_t state);
void NetSetReadMode(KelConnection* conn, uint32_t mode);
void NetRequestDrainNotify(KelConnection* conn);
// Replaces the response once no callback runs (at once from inside one on the same thread).
void NetSetResponse(KelConnection* conn, KelConnectionResponse* response);
void NetBeginResponse(KelConnection* conn);
void NetEndResponse(KelConnection* conn);
// Whether the calling thread is inside one of conn's callbacks.
bool NetInResponse(KelConnection* conn);

bool NetGetLocalAddress(KelConnection* conn, NETADDR* addr);
// "%d.%d.%d.%d:%u" of the peer address into buffer.
void NetGetPeerAddressText(KelConnection* conn, char* buffer, uint32_t size);
uint32_t NetAddressGetIp(const NETADDR* addr);
uint16_t NetAddressGetPort(const NETADDR* addr);
void NetAddressSetPort(NETADDR* addr, uint16_t port);

// Frees every queued send block. m_lock held, or no other user.
void NetFreeSendQueue(KelConnection* conn);
