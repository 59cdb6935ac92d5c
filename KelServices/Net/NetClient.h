// NetClient: the world connection as the rest of the client sees it. It owns one
// framed KelConnection to the world server, maps every server opcode to one
// registered handler, carries the network threads' events to the main thread
// through a queue, and dispatches messages there one at a time in arrival order.
// It also measures ping-to-pong times and counts bytes. Before the real connection
// it may run a redirect step: a short raw connection whose server answers with
// "host:port" of the world server and closes.
//
// Server messages are u16 opcode and fields; client messages u32 opcode and fields
// (little-endian). Malformed server data never reaches an assertion: a message too
// short for its opcode or with an opcode of NUM_MSG_TYPES or more is dropped with a
// line in "connection.log"; a handler that reads over or under its message gets a
// console line "Message ID %d %s read".
//
// Threads: the network threads run the KelConnectionResponse operations and the
// redirect; everything else (drain, handlers, sends, registrations) runs on the main
// thread. The queue lock is held for a whole drain.
#pragma once

#include <cstdint>

#include "KelConnection.h"
#include "Net/Opcodes.h"
#include "SLock.h"
#include "SLog.h"

class CDataStore;
class NetClient;
class NetClientRedirect;
struct NetEventQueue;

// A message handler: (parameter, opcode, time queued in ms, message positioned
// behind the opcode). The result is ignored.
typedef int32_t (*MESSAGE_HANDLER)(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);

// Network states.
enum NETSTATE : int32_t {
  NS_UNINITIALIZED = 0,
  NS_INITIALIZED = 2,
  NS_REDIRECTING = 3,
  NS_CONNECTING = 5,
  NS_CONNECTED = 6,
  NS_DISCONNECTING = 7,
};

#define NET_REDIRECT_PORT 9090
#define NET_REDIRECT_TEXT 1024
#define NET_LATENCY_RING 16
#define NET_PING_INTERVAL 30000u

class NetClient : public KelConnectionResponse {
public:
  NetClient();
  // Runs Shutdown.
  ~NetClient() override;

  // Worker threads: queue the matching event (a pong is measured at once instead).
  void MessageReceived(KelConnection* conn, uint32_t time, CDataStore* msg) override;
  void Connected(KelConnection* conn, KelConnection* accepted, uint32_t time, const NETADDR* addr) override;
  void ConnectFailed(KelConnection* conn, uint32_t time, const NETADDR* addr) override;
  void Disconnected(KelConnection* conn, uint32_t time, const NETADDR* addr) override;

  // The first client of the process creates the network manager. 1, or 0 when that
  // failed. Fatal unless NS_UNINITIALIZED.
  virtual int32_t Initialize();
  // Disconnects and frees everything; the last client destroys the manager. Any state.
  virtual void Shutdown();
  // Disconnects and queues the client's deletion by the drain: 1, or 0 when uninitialised.
  virtual int32_t DestroyDeferred();
  // Main thread, from the drain.
  virtual int32_t HandleQueuedMessage(uint32_t time, const uint8_t* data, uint32_t length);
  virtual int32_t HandleConnected();
  virtual int32_t HandleDisconnected();
  virtual int32_t HandleConnectFailed();

  int32_t m_redirectLength = 0;
  char m_redirectText[NET_REDIRECT_TEXT];
  uint8_t m_redirectOverflow = 0;  // the answer did not fit: the redirect fails
  volatile int32_t m_netState = NS_UNINITIALIZED;
  MESSAGE_HANDLER m_handlers[NUM_MSG_TYPES];
  void* m_handlerParams[NUM_MSG_TYPES];
  NetEventQueue* m_netEventQueue = nullptr;
  KelConnection* m_serverConnection = nullptr;
  volatile int32_t m_refCount = 0;
  uint8_t m_deleteMe = 0;
  uint32_t m_lastPingTime = 0;
  uint32_t m_pingSequence = 0;
  uint32_t m_latency[NET_LATENCY_RING];
  uint32_t m_latencyStart = 0;
  uint32_t m_latencyEnd = 0;
  uint32_t m_bytesSent = 0;
  volatile int32_t m_bytesReceived = 0;
  uint32_t m_connectTime = 0;
  CDebugSCritSect m_latencyLock;
  NetClientRedirect* m_redirect = nullptr;
};

// Starts the redirect step to "host" or "host:port" (port 9090 without a colon).
// Cancels a running redirect. Fatal for null text or a state other than NS_INITIALIZED.
void NetClientConnect(NetClient* client, const char* text);
// Connects the world connection. Fatal unless NS_INITIALIZED. Returns 1.
int32_t NetClientConnectDirect(NetClient* client, const char* host, uint16_t port);
// Cancels a redirect; a connected client starts disconnecting.
void NetClientDisconnect(NetClient* client);
// Sends a finished store (u32 opcode first) while connected; nothing otherwise. Tests
// of the services that send link a double in its place (TestSupport/NetClient).
void NetClientSend(NetClient* client, CDataStore* msg);
// One handler per opcode. Fatal for an opcode of NUM_MSG_TYPES or more, a null
// handler or a taken slot.
void NetClientSetMessageHandler(NetClient* client, NETMESSAGE msgId, MESSAGE_HANDLER handler, void* param);
void NetClientClearMessageHandler(NetClient* client, NETMESSAGE msgId);
// The main thread's drain of the event queue (once per turn, from the poll event).
// The client may be deleted by it (after DestroyDeferred).
void NetClientPollEvents(NetClient* client);
// Dispatches one message (positioned at its opcode). Main thread.
void NetClientProcessMessage(NetClient* client, uint32_t time, CDataStore* msg);

void NetClientPing(NetClient* client);
void NetClientPingIfDue(NetClient* client);
// The pong at the head of msg (u32 opcode word, u32 sequence). Worker thread.
void NetClientHandlePong(NetClient* client, CDataStore* msg);
void NetClientGetNetStats(NetClient* client, float* recvKBps, float* sentKBps, uint32_t* latency);
// The local end's IPv4 address (network order), 0 without a connection.
uint32_t NetClientGetLocalAddress(NetClient* client);

// What the connection needs of the modules above it; null members do nothing.
struct NETCLIENTHOOKS {
  // The pre-game screens' reaction to a lost world connection (called with reason 0).
  void (*disconnected)(NetClient* client, int32_t reason);
};
// Installs the table (copied; main thread, before the first connection); null
// restores the empty one.
void NetClientSetHooks(const NETCLIENTHOOKS* hooks);
const NETCLIENTHOOKS& NetClientHooks();

// Log hooks other modules call; they do nothing.
void NetLogWrite(const char* text);
void NetLogWriteArg(const char* format, int32_t arg);
void NetLogData(const void* data, uint32_t bytes);

// "connection.log": where dropped server data is recorded, by the message layer and by
// the services that parse messages. Created on first use; any thread.
HSLOG NetConnectionLog();
// A line of "connection.log" that can come again each frame or each message: the
// same text again within a second is counted, and the count written once
// (SLogRepeat.h). Any thread.
void NetConnectionLogRepeating(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Test seam: the window within which a repeat is counted (1,000 ms; 0 writes every one).
void NetConnectionLogSetRepeatWindow(uint32_t ms);
