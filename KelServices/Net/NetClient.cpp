/*
 * Joins two sides of a world connection: network threads report through the overridden callbacks,
 * which queue events, and the main thread's NetClientPollEvents turns those events into state
 * changes and handler calls. m_netState decides what is accepted: an event or a send that does not
 * fit the current state has no effect on it. A normal run goes from Initialize through
 * NetClientConnect, the redirect and NetClientConnectDirect to NS_CONNECTED, and falls back to
 * NS_INITIALIZED after a loss. Pongs bypass the queue, so the latency ring and the send counter
 * they share with the main thread sit behind m_latencyLock.
 */
#include "Net/NetClient.h"

#include <cstring>

#include "Base/CDataStore.h"
#include "ConsoleOutput.h"
#include "KelConnectionNet.h"
#include "Net/NetInternal.h"
#include "Os/OsProp.h"
#include "Os/OsTime.h"
#include "SErr.h"
#include "SInterlocked.h"
#include "SStr.h"
#include "WDataStore.h"

// Process-wide: clients, the main thread's property table, totals, the start tick.
static int32_t s_clientCount;
static void** s_mainThreadTable;
static uint64_t s_bytesSent;
static uint64_t s_bytesReceived;
static uint32_t s_startTick;
static NETCLIENTHOOKS s_hooks;

void NetClientSetHooks(const NETCLIENTHOOKS* hooks) { s_hooks = hooks ? *hooks : NETCLIENTHOOKS(); }

const NETCLIENTHOOKS& NetClientHooks() { return s_hooks; }

// Run first by every network worker: handlers' helpers see the main thread's properties.
static void NetClientAdoptThreadTable() {
  if (PropGetThreadTable() != s_mainThreadTable) PropSetThreadTable(s_mainThreadTable);
}

// Only the arrays are cleared here; the other members get their start values in the class
// definition.
NetClient::NetClient() {
  memset(m_redirectText, 0, sizeof(m_redirectText));
  memset(m_handlers, 0, sizeof(m_handlers));
  memset(m_handlerParams, 0, sizeof(m_handlerParams));
  memset(m_latency, 0, sizeof(m_latency));
}

// The qualified call names this class's Shutdown, which is also what virtual dispatch would reach
// inside a destructor. After an earlier Shutdown it returns at once, because the state is already
// NS_UNINITIALIZED.
NetClient::~NetClient() { NetClient::Shutdown(); }

// The state is also moved by the redirect on a network thread: always accessed atomically.
static int32_t GetState(NetClient* client) { return SInterlockedExchangeAdd(&client->m_netState, 0); }
static void SetState(NetClient* client, int32_t state) { SInterlockedExchange(&client->m_netState, state); }

// ---- life cycle ----

int32_t NetClient::Initialize() {
  BRASK_VALIDATE(GetState(this) == NS_UNINITIALIZED, "m_netState == NS_UNINITIALIZED");
  if (s_clientCount == 0) {
    // Must be stored before NetInitialize, which is handed the function that reads it on the
    // workers. If NetInitialize fails, the count is still 0 and the state unchanged, so Initialize
    // can be called again.
    s_mainThreadTable = PropGetThreadTable();
    if (!NetInitialize(NetClientAdoptThreadTable, 1, 1)) return 0;
  }
  ++s_clientCount;
  m_netEventQueue = new NetEventQueue(this);
  BRASK_VALIDATE(m_netEventQueue, "m_netEventQueue");
  memset(m_handlers, 0, sizeof(m_handlers));
  memset(m_handlerParams, 0, sizeof(m_handlerParams));
  m_serverConnection = new KelConnection(this);
  BRASK_VALIDATE(m_serverConnection, "m_serverConnection");
  SetState(this, NS_INITIALIZED);
  s_startTick = OsGetTickCount();
  return 1;
}

// The order matters: first the connections lose their way back into this client, then the queue
// their callbacks write to is freed. The state is reset last, which makes a second call a no-op
// and lets Initialize run again.
void NetClient::Shutdown() {
  if (GetState(this) == NS_UNINITIALIZED) return;
  NetClientDisconnect(this);
  if (m_serverConnection) {
    // No callback may run into this client once it is gone.
    NetSetResponse(m_serverConnection, nullptr);
    NetRelease(m_serverConnection);
    m_serverConnection = nullptr;
  }
  // Its destructor drops the redirect connection. This has to come before the queue is destroyed,
  // since the redirect's callbacks add events to that queue.
  delete m_redirect;
  m_redirect = nullptr;
  memset(m_handlers, 0, sizeof(m_handlers));
  memset(m_handlerParams, 0, sizeof(m_handlerParams));
  if (m_netEventQueue) NetEventQueueDestroy(m_netEventQueue);
  m_netEventQueue = nullptr;
  if (--s_clientCount == 0) {
    OsSleep(1);
    NetDestroy();
    // The 32-bit tick difference stays right when the counter wraps once between the two readings.
    ConsoleWriteFormat("Client net stats: %llu bytes sent, %llu bytes received, %llu msec elapsed",
                       static_cast<unsigned long long>(s_bytesSent), static_cast<unsigned long long>(s_bytesReceived),
                       static_cast<unsigned long long>(uint32_t(OsGetTickCount() - s_startTick)));
  }
  SetState(this, NS_UNINITIALIZED);
}

// Lets a handler get rid of its own client: deleting it directly would free the queue that is
// being drained. Events queued behind the destroy event are skipped, so a disconnect reported
// after it does not reach the hook.
int32_t NetClient::DestroyDeferred() {
  if (GetState(this) == NS_UNINITIALIZED) return 0;
  NetClientDisconnect(this);
  NetEventQueueAdd(m_netEventQueue, NETEVENT_DESTROY, nullptr, 0);
  return 1;
}

// ---- worker-thread notifications ----

void NetClient::MessageReceived(KelConnection* conn, uint32_t time, CDataStore* msg) {
  // The per-connection count includes pongs, which never reach s_bytesReceived. It is changed
  // atomically here instead of under m_latencyLock.
  SInterlockedExchangeAdd(&m_bytesReceived, int32_t(msg->m_size));
  BRASK_VALIDATE(msg->IsFinal(), "IsFinal()");
  if (msg->m_size >= 4) {
    uint32_t word = 0;
    msg->m_read = 0;
    msg->Get32(word);
    msg->m_read = 0;
    // A pong is recognised by a 32-bit opcode word, unlike the 16-bit opcodes
    // NetClientProcessMessage reads. It is measured on this thread because time spent waiting in
    // the queue would be added to the latency.
    if (word == SMSG_PONG) {
      NetClientHandlePong(this, msg);
      return;
    }
  }
  // Marks the store as fully read; the queue takes its own copy of the bytes, so the main thread
  // does not depend on this store.
  msg->m_read = msg->m_size;
  NetEventQueueAdd(m_netEventQueue, NETEVENT_MESSAGE, msg->m_data, msg->m_size);
}

void NetClient::Connected(KelConnection* conn, KelConnection* accepted, uint32_t time, const NETADDR* addr) {
  m_latencyLock.Enter(__FILE__, __LINE__);
  // The counters and the ring start afresh for each connection, under the lock, so that
  // NetClientGetNetStats never sees them half reset. m_pingSequence is not reset and keeps
  // counting across connections.
  m_bytesSent = 0;
  m_bytesReceived = 0;
  memset(m_latency, 0, sizeof(m_latency));
  m_latencyStart = 0;
  m_latencyEnd = 0;
  m_connectTime = OsGetTickCount();
  // The first ping follows 30 seconds after the connect.
  m_lastPingTime = OsGetMilliseconds();
  m_latencyLock.Leave(__FILE__, __LINE__);
  NetEventQueueAdd(m_netEventQueue, NETEVENT_CONNECTED, nullptr, 0);
}

void NetClient::ConnectFailed(KelConnection* conn, uint32_t time, const NETADDR* addr) {
  NetEventQueueAdd(m_netEventQueue, NETEVENT_CONNECT_FAILED, nullptr, 0);
}

void NetClient::Disconnected(KelConnection* conn, uint32_t time, const NETADDR* addr) {
  NetEventQueueAdd(m_netEventQueue, NETEVENT_DISCONNECTED, nullptr, 0);
}

// ---- main-thread events ----

// An event that does not fit the state is left alone: the redirect moves the state
// from a network thread, so the order of the two cannot be taken for granted.
static bool StateFits(NetClient* client, bool fits, const char* event) {
  if (!fits) NetConnectionLogRepeating("%s ignored in network state %d", event, int(GetState(client)));
  return fits;
}

int32_t NetClient::HandleQueuedMessage(uint32_t time, const uint8_t* data, uint32_t length) {
  if (!StateFits(this, GetState(this) == NS_CONNECTED || GetState(this) == NS_DISCONNECTING, "Message")) return 1;
  // While disconnecting, late messages are still added to the total, two bytes above their length
  // each, but the next line keeps them from the handlers.
  s_bytesReceived += uint64_t{length} + 2;
  if (GetState(this) != NS_CONNECTED) return 1;
  CDataStore msg;
  msg.m_data = const_cast<uint8_t*>(data);
  msg.m_base = 0;
  // The store reads the queue node's buffer in place and does not own it. The node frees it at the
  // end of the drain, so a handler must copy whatever it wants to keep.
  msg.m_alloc = CDataStore::BORROWED;
  msg.m_size = length;
  msg.m_read = 0;
  NetClientProcessMessage(this, time, &msg);
  return 1;
}

int32_t NetClient::HandleConnected() {
  // From here on NetClientSend lets messages through; in any other state it returns without
  // sending.
  if (StateFits(this, GetState(this) == NS_CONNECTING, "Connect")) SetState(this, NS_CONNECTED);
  return 1;
}

int32_t NetClient::HandleDisconnected() {
  if (!StateFits(this, GetState(this) == NS_CONNECTED || GetState(this) == NS_DISCONNECTING, "Disconnect")) return 1;
  // The state is back at NS_INITIALIZED before the hook runs, so the hook may call
  // NetClientConnect, which is fatal in most other states.
  SetState(this, NS_INITIALIZED);
  if (s_hooks.disconnected) s_hooks.disconnected(this, 0);
  return 1;
}

int32_t NetClient::HandleConnectFailed() {
  // Failures of the redirect arrive here too: NetClientRedirect sets NS_CONNECTING before it
  // queues the event so that this check accepts it.
  if (StateFits(this, GetState(this) == NS_CONNECTING, "Connect failure")) SetState(this, NS_INITIALIZED);
  return 1;
}

void NetClientPollEvents(NetClient* client) {
  NetEventQueue* queue = client->m_netEventQueue;
  if (!queue) return;
  queue->m_lock.Enter();
  // The drain holds a reference of its own, so the count cannot reach 0 inside the loop. With two
  // queued events it goes from 2 to 3, falls to 1 in the loop and to 0 at the last line, where a
  // client marked for deletion is deleted.
  int32_t newval = SInterlockedIncrement(&client->m_refCount);
  BRASK_ASSERT(newval > 0);
  bool destroyed = false;
  for (NETEVENTQUEUENODE* node = queue->m_list.Head(); node; node = queue->m_list.Next(node)) {
    // Once the destroy event is seen, later events are no longer handled, but their references are
    // still given up below.
    if (!client->m_deleteMe) {
      switch (node->m_type) {
        case NETEVENT_MESSAGE: client->HandleQueuedMessage(node->m_time, node->m_data, node->m_length); break;
        case NETEVENT_CONNECTED: client->HandleConnected(); break;
        case NETEVENT_DISCONNECTED: client->HandleDisconnected(); break;
        case NETEVENT_CONNECT_FAILED: client->HandleConnectFailed(); break;
        case NETEVENT_DESTROY:
          client->m_deleteMe = 1;
          destroyed = true;
          break;
        default: break;
      }
    }
    // Returns the reference that NetEventQueueAdd took for this node.
    newval = SInterlockedDecrement(&client->m_refCount);
    BRASK_ASSERT(newval >= 0);
  }
  if (!destroyed && !client->m_deleteMe) NetClientPingIfDue(client);
  // Nodes are freed in a second pass because the first one needs each node to find its successor.
  // An event that a handler adds during the first pass goes to the tail and is handled in the same
  // drain.
  while (NETEVENTQUEUENODE* node = queue->m_list.Head()) {
    queue->m_list.UnlinkNode(node);
    NetEventQueueFreeNode(node);
  }
  // The lock is part of the queue, which the client's destructor frees, so it must be left before
  // the delete. If a network thread adds an event in between, the count stays above 0 and a later
  // drain does the deletion.
  queue->m_lock.Leave();
  if (SInterlockedDecrement(&client->m_refCount) == 0 && client->m_deleteMe) delete client;
}

void NetClientProcessMessage(NetClient* client, uint32_t time, CDataStore* msg) {
  if (msg->m_size < 2) {
    NetConnectionLogRepeating("Message of %u bytes has no opcode: dropped", msg->m_size);
    return;
  }
  uint16_t msgId = 0;
  msg->Get16(msgId);
  // The opcode is server data: it must not index the table beyond its end.
  if (msgId >= NUM_MSG_TYPES) {
    NetConnectionLogRepeating("Message ID %u of %u bytes out of range: dropped", unsigned(msgId), msg->m_size);
    msg->m_read = msg->m_size;
    return;
  }
  MESSAGE_HANDLER handler = client->m_handlers[msgId];
  // An opcode nobody registered for is dropped without a log line.
  if (!handler) {
    msg->m_read = msg->m_size;
    return;
  }
  handler(client->m_handlerParams[msgId], NETMESSAGE(msgId), time, msg);
  // Reading past the end leaves m_read above m_size. For a message of 10 bytes, a handler that
  // stops at 8 is reported as "under".
  if (!msg->IsRead()) {
    ConsoleWriteFormat("Message ID %d %s read", int(msgId), msg->m_read > msg->m_size ? "over" : "under");
  }
}

// ---- connecting and sending ----

void NetClientConnect(NetClient* client, const char* text) {
  BRASK_VALIDATE(text, "hostName");
  if (GetState(client) == NS_REDIRECTING) {
    SetState(client, NS_INITIALIZED);
    if (client->m_redirect) client->m_redirect->DropConnection();
  }
  BRASK_VALIDATE(GetState(client) == NS_INITIALIZED, "m_netState == NS_INITIALIZED");
  char host[NET_REDIRECT_TEXT];
  // Works on a copy because the colon is overwritten to end the host name; "host:70000" gives the
  // host "host" and port 0.
  SStrCopy(host, text, sizeof(host));
  uint16_t port = NET_REDIRECT_PORT;
  if (char* colon = SStrChr(host, ':')) {
    *colon = 0;
    int32_t value = SStrToInt(colon + 1);
    // Out of range gives port 0, which fails like any other bad address.
    port = value > 0 && value <= 65535 ? uint16_t(value) : 0;
  }
  if (!client->m_redirect) client->m_redirect = new NetClientRedirect(client);
  // The previous connection goes before the text is cleared: none of its callbacks
  // may write into the new answer.
  client->m_redirect->DropConnection();
  client->m_redirectLength = 0;
  client->m_redirectOverflow = 0;
  client->m_redirectText[0] = 0;
  // The state, the raw read mode and m_conn are all in place before the connect starts, because
  // its callbacks can come from a network thread right away and DropConnection needs m_conn to
  // cancel it.
  SetState(client, NS_REDIRECTING);
  KelConnection* conn = new KelConnection(client->m_redirect);
  NetSetReadMode(conn, KELC_READ_RAW);
  client->m_redirect->m_conn = conn;
  NetConnectByName(conn, host, port);
}

// Also called on a network thread, when the redirect has its answer. The state changes before the
// connect starts: a connect event drained while the state was still NS_INITIALIZED would be
// ignored.
int32_t NetClientConnectDirect(NetClient* client, const char* host, uint16_t port) {
  BRASK_VALIDATE(GetState(client) == NS_INITIALIZED, "m_netState == NS_INITIALIZED");
  SetState(client, NS_CONNECTING);
  NetConnectByName(client->m_serverConnection, host, port);
  return 1;
}

void NetClientDisconnect(NetClient* client) {
  if (GetState(client) == NS_REDIRECTING) {
    SetState(client, NS_INITIALIZED);
    if (client->m_redirect) client->m_redirect->DropConnection();
  }
  if (GetState(client) == NS_CONNECTED) {
    SetState(client, NS_DISCONNECTING);
    NetDisconnect(client->m_serverConnection);
  }
}

void NetClientSend(NetClient* client, CDataStore* msg) {
  if (GetState(client) != NS_CONNECTED) return;
  BRASK_VALIDATE(msg->IsFinal(), "IsFinal()");
  // A store with nothing left to read is not sent.
  if (msg->m_read >= msg->m_size) return;
  NetSendMessage(client->m_serverConnection, msg);
  // Connected resets m_bytesSent on a network thread, hence the lock. The process total below is
  // not reset there and needs none.
  client->m_latencyLock.Enter(__FILE__, __LINE__);
  client->m_bytesSent += msg->m_size;
  client->m_latencyLock.Leave(__FILE__, __LINE__);
  s_bytesSent += msg->m_size;
}

void NetClientSetMessageHandler(NetClient* client, NETMESSAGE msgId, MESSAGE_HANDLER handler, void* param) {
  BRASK_VALIDATE(msgId < NUM_MSG_TYPES, "msgId < NUM_MSG_TYPES");
  BRASK_VALIDATE(handler, "handler");
  // A slot has to be cleared before it can get another handler; registering the same handler twice
  // is fatal as well.
  BRASK_VALIDATE(client->m_handlers[msgId] == nullptr, "m_handlers[msgId] == __null");
  client->m_handlers[msgId] = handler;
  client->m_handlerParams[msgId] = param;
}

void NetClientClearMessageHandler(NetClient* client, NETMESSAGE msgId) {
  BRASK_VALIDATE(msgId < NUM_MSG_TYPES, "msgId < NUM_MSG_TYPES");
  client->m_handlers[msgId] = nullptr;
  client->m_handlerParams[msgId] = nullptr;
}

// ---- ping and statistics ----

void NetClientPingIfDue(NetClient* client) {
  client->m_latencyLock.Enter(__FILE__, __LINE__);
  // Unsigned subtraction survives the wrap of the clock: a last ping at 0xFFFFF000 and a time of
  // 0x00006530 give 0x7530, or 30000, and the ping is due.
  bool due = uint32_t(OsGetMilliseconds() - client->m_lastPingTime) >= NET_PING_INTERVAL;
  client->m_latencyLock.Leave(__FILE__, __LINE__);
  if (due) NetClientPing(client);
}

// The send time and the sequence are stored before the message goes out, so that a quick pong
// finds them. The lock is left before NetClientSend, which enters it itself. Without a connection
// nothing is sent, yet both values still advance.
void NetClientPing(NetClient* client) {
  client->m_latencyLock.Enter(__FILE__, __LINE__);
  client->m_lastPingTime = OsGetMilliseconds();
  uint32_t sequence = ++client->m_pingSequence;
  client->m_latencyLock.Leave(__FILE__, __LINE__);
  WDataStore msg;
  msg.Put32(uint32_t(CMSG_PING));
  msg.Put32(sequence);
  msg.Finalize();
  NetClientSend(client, &msg);
}

void NetClientHandlePong(NetClient* client, CDataStore* msg) {
  // The time is taken first, so that waiting for the lock does not count as latency.
  uint32_t now = OsGetMilliseconds();
  msg->m_read = 4;
  uint32_t sequence = 0;
  msg->Get32(sequence);
  if (msg->m_read > msg->m_size) {
    NetConnectionLogRepeating("Pong of %u bytes without a sequence: dropped", msg->m_size);
    return;
  }
  msg->m_read = msg->m_size;
  client->m_latencyLock.Enter(__FILE__, __LINE__);
  // m_lastPingTime belongs to the newest ping, so a pong for an older one cannot be measured
  // against it.
  if (sequence == client->m_pingSequence) {
    client->m_latency[client->m_latencyEnd] = now - client->m_lastPingTime;
    client->m_latencyEnd = (client->m_latencyEnd + 1) % NET_LATENCY_RING;
    // Equal indexes mean an empty ring, so one slot stays unused and at most 15 samples are kept.
    // With start 0 and end 15, a new sample goes to slot 15, end wraps to 0, and start moves to 1,
    // dropping the oldest.
    if (client->m_latencyEnd == client->m_latencyStart) {
      client->m_latencyStart = (client->m_latencyStart + 1) % NET_LATENCY_RING;
    }
    client->m_latencyLock.Leave(__FILE__, __LINE__);
    return;
  }
  client->m_latencyLock.Leave(__FILE__, __LINE__);
  ConsoleWrite("Received pong with old sequence", DEFAULT_COLOR);
}

// Rates are averages since the connect, in units of 1024 bytes: 2048 bytes in 4 seconds give 0.5.
// The latency is the mean of the ring with the fraction dropped, so 40, 60 and 81 ms give 60; an
// empty ring gives 0. The received count is read as unsigned, which keeps it positive beyond 2^31
// bytes.
void NetClientGetNetStats(NetClient* client, float* recvKBps, float* sentKBps, uint32_t* latency) {
  client->m_latencyLock.Enter(__FILE__, __LINE__);
  float seconds = float(uint32_t(OsGetTickCount() - client->m_connectTime)) / 1000.0f;
  // Within the first millisecond there is no rate yet.
  float received = float(uint32_t(client->m_bytesReceived));
  *recvKBps = seconds > 0.0f ? received / 1024.0f / seconds : 0.0f;
  *sentKBps = seconds > 0.0f ? float(client->m_bytesSent) / 1024.0f / seconds : 0.0f;
  uint64_t sum = 0;
  uint32_t count = 0;
  for (uint32_t i = client->m_latencyStart; i != client->m_latencyEnd; i = (i + 1) % NET_LATENCY_RING) {
    sum += client->m_latency[i];
    ++count;
  }
  *latency = count ? uint32_t(sum / count) : 0;
  client->m_latencyLock.Leave(__FILE__, __LINE__);
}

uint32_t NetClientGetLocalAddress(NetClient* client) {
  NETADDR addr;
  if (!client->m_serverConnection || !NetGetLocalAddress(client->m_serverConnection, &addr)) return 0;
  return NetAddressGetIp(&addr);
}
