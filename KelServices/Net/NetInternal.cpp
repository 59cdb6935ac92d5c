/*
 * Carries events from the network threads to the main thread, writes the connection log and runs
 * the redirect step. NetEventQueueAdd stores a copy of each event and counts it on the owning
 * client, which NetClientPollEvents or NetEventQueueDestroy later undoes. The redirect gathers its
 * answer piece by piece in the client's buffer and parses it when the connection closes; it then
 * either starts the world connection or queues a connect failure.
 */
#include "Net/NetInternal.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Net/NetClient.h"
#include "Os/OsTime.h"
#include "SErr.h"
#include "SInterlocked.h"
#include "SLogRepeat.h"
#include "SMem.h"
#include "SStr.h"

// ---- event queue ----

void NetEventQueueAdd(NetEventQueue* queue, uint32_t type, const void* data, uint32_t length) {
  queue->m_lock.Enter();
  NETEVENTQUEUENODE* node = new NETEVENTQUEUENODE();
  node->m_type = type;
  node->m_data = nullptr;
  node->m_length = 0;
  // An event without data, or an empty message, gets a node with a null pointer and length 0,
  // which NetEventQueueFreeNode accepts.
  if (data && length) {
    node->m_data = static_cast<uint8_t*>(SMemAlloc(length, __FILE__, __LINE__));
    memcpy(node->m_data, data, length);
    node->m_length = length;
  }
  node->m_time = OsGetTickCount();
  // Counted before the lock is left, so a drain that finds the node also finds its reference.
  int32_t newval = SInterlockedIncrement(&queue->m_owner->m_refCount);
  BRASK_ASSERT(newval > 0);
  // With no reference node this links at the tail; the drain starts at the head, which keeps
  // arrival order.
  queue->m_list.LinkNode(node, BTPL_LINK_BEFORE, nullptr);
  queue->m_lock.Leave();
}

void NetEventQueueFreeNode(NETEVENTQUEUENODE* node) {
  if (node->m_data) SMemFree(node->m_data, __FILE__, __LINE__);
  delete node;
}

// Pending events are discarded, not handled. The owner must still exist, as its count is lowered
// for each node.
void NetEventQueueDestroy(NetEventQueue* queue) {
  queue->m_lock.Enter();
  while (NETEVENTQUEUENODE* node = queue->m_list.Head()) {
    queue->m_list.UnlinkNode(node);
    NetEventQueueFreeNode(node);
    SInterlockedDecrement(&queue->m_owner->m_refCount);
  }
  queue->m_lock.Leave();
  delete queue;
}

// ---- connection log ----

static CLazyCritSect s_logLock;
static HSLOG s_log;

HSLOG NetConnectionLog() {
  s_logLock.Enter();
  // The lock makes simultaneous first callers share one log. As long as s_log is null, each call
  // tries to create it.
  if (!s_log) SLogCreate("Logs\\connection.log", 0, &s_log);
  HSLOG log = s_log;
  s_logLock.Leave();
  return log;
}

static CLazyCritSect s_repeatLock;
static SLOGREPEATS s_repeats = {1000, {}};

void NetConnectionLogRepeating(const char* format, ...) {
  // The text is formatted before any lock is taken and cut at 1023 characters. It is passed on
  // through "%s", so a percent sign in it is not taken as a format.
  char line[1024];
  va_list args;
  va_start(args, format);
  vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  HSLOG log = NetConnectionLog();
  s_repeatLock.Enter();
  SLogRepeatWrite(log, &s_repeats, OsGetTickCount(), "%s", line);
  s_repeatLock.Leave();
}

void NetConnectionLogSetRepeatWindow(uint32_t ms) {
  s_repeatLock.Enter();
  s_repeats.windowMs = ms;
  s_repeatLock.Leave();
}

// ---- redirect ----

NetClientRedirect::~NetClientRedirect() { DropConnection(); }

// The response is detached before the release, so that no later callback writes into the client.
// Repeated calls do nothing, because m_conn is null after the first.
void NetClientRedirect::DropConnection() {
  if (!m_conn) return;
  NetSetResponse(m_conn, nullptr);
  NetRelease(m_conn);
  m_conn = nullptr;
}

void NetClientRedirect::MessageReceived(KelConnection* conn, uint32_t time, CDataStore* msg) { BRASK_VALIDATE(0, "0"); }

void NetClientRedirect::DataReceived(KelConnection* conn, uint32_t time, const void* data, uint32_t bytes) {
  NetClient* client = m_client;
  // One byte of the buffer stays for the terminator.
  if (uint64_t{uint32_t(client->m_redirectLength)} + bytes > NET_REDIRECT_TEXT - 1) {
    client->m_redirectOverflow = 1;
    SLogWrite(NetConnectionLog(), "Redirect answer longer than %u bytes: redirect failed", NET_REDIRECT_TEXT - 1);
    // The failure is not queued here: Disconnected finds the overflow flag and does that.
    NetDisconnect(conn);
    return;
  }
  memcpy(client->m_redirectText + client->m_redirectLength, data, bytes);
  client->m_redirectLength += int32_t(bytes);
}

// "host:port": the port is the decimal number behind the colon (what follows its
// digits is ignored), 1 to 65535; false for anything else.
static bool ParseRedirect(char* text, char** host, uint16_t* port) {
  char* colon = SStrChr(text, ':');
  if (!colon || colon == text) return false;
  *colon = 0;
  uint32_t value = 0;
  const char* c = colon + 1;
  for (; *c >= '0' && *c <= '9'; ++c) {
    value = value * 10 + uint32_t(*c - '0');
    // Checking after each digit keeps the value far from overflow: 65536 is refused at its last
    // digit, and longer numbers no later than that.
    if (value > 65535) return false;
  }
  if (c == colon + 1 || value == 0) return false;
  *host = text;
  *port = uint16_t(value);
  return true;
}

void NetClientRedirect::Disconnected(KelConnection* conn, uint32_t time, const NETADDR* addr) {
  NetClient* client = m_client;
  // The close marks the end of the answer. DataReceived keeps the length at 1023 or less, so the
  // terminator fits.
  client->m_redirectText[client->m_redirectLength] = 0;
  char* host = nullptr;
  uint16_t port = 0;
  if (!client->m_redirectOverflow && ParseRedirect(client->m_redirectText, &host, &port)) {
    // NetClientConnectDirect is fatal in any state but NS_INITIALIZED, so the client has to leave
    // NS_REDIRECTING first.
    SInterlockedExchange(&client->m_netState, NS_INITIALIZED);
    NetClientConnectDirect(client, host, port);
    return;
  }
  // An overflow was already logged by DataReceived.
  if (!client->m_redirectOverflow) {
    SLogWrite(NetConnectionLog(), "Redirect answer without host and port (%d bytes): redirect failed",
              client->m_redirectLength);
  }
  // HandleConnectFailed accepts the event only in NS_CONNECTING; without this step it would be
  // ignored and the client would stay in NS_REDIRECTING.
  SInterlockedExchange(&client->m_netState, NS_CONNECTING);
  NetEventQueueAdd(client->m_netEventQueue, NETEVENT_CONNECT_FAILED, nullptr, 0);
}

void NetClientRedirect::ConnectFailed(KelConnection* conn, uint32_t time, const NETADDR* addr) {
  NetClient* client = m_client;
  SInterlockedExchange(&client->m_netState, NS_CONNECTING);
  NetEventQueueAdd(client->m_netEventQueue, NETEVENT_CONNECT_FAILED, nullptr, 0);
}

// ---- log hooks ----

void NetLogWrite(const char* text) {}

void NetLogWriteArg(const char* format, int32_t arg) {}

void NetLogData(const void* data, uint32_t bytes) {}
