// Inner parts of the message layer: the queue that carries the network threads'
// events to the main thread, the redirect step's response, and the connection log.
#pragma once

#include <cstdint>

#include "BTPLList.h"
#include "KelConnection.h"
#include "SLock.h"
#include "SLog.h"

class NetClient;

// Event types of the queue.
#define NETEVENT_MESSAGE 18u
#define NETEVENT_CONNECTED 19u
#define NETEVENT_DISCONNECTED 20u
#define NETEVENT_CONNECT_FAILED 21u
#define NETEVENT_DESTROY 22u

struct NETEVENTQUEUENODE : TSLinkedNode<NETEVENTQUEUENODE> {
  uint32_t m_type;
  uint32_t m_time;  // OsGetTickCount when queued
  uint8_t* m_data;  // heap copy of the message, or null
  uint32_t m_length;
};

struct NetEventQueue {
  explicit NetEventQueue(NetClient* owner) : m_owner(owner) {}
  NetClient* m_owner;
  CCritSect m_lock;
  TSList<NETEVENTQUEUENODE> m_list;
};

// Queues an event with a copy of data (may be null); the node holds a reference on
// the owner. Any thread.
void NetEventQueueAdd(NetEventQueue* queue, uint32_t type, const void* data, uint32_t length);
// Frees every node (dropping their references) and the queue.
void NetEventQueueDestroy(NetEventQueue* queue);
void NetEventQueueFreeNode(NETEVENTQUEUENODE* node);

// The redirect step's response: its connection is raw; the answer collects in the
// client's redirect text.
class NetClientRedirect : public KelConnectionResponse {
public:
  explicit NetClientRedirect(NetClient* client) : m_client(client) {}
  // Drops the connection.
  ~NetClientRedirect() override;
  // Never called: the connection is raw.
  void MessageReceived(KelConnection* conn, uint32_t time, CDataStore* msg) override;
  void Connected(KelConnection* conn, KelConnection* accepted, uint32_t time, const NETADDR* addr) override {}
  void ConnectFailed(KelConnection* conn, uint32_t time, const NETADDR* addr) override;
  void Disconnected(KelConnection* conn, uint32_t time, const NETADDR* addr) override;
  void DataReceived(KelConnection* conn, uint32_t time, const void* data, uint32_t bytes) override;
  // Detaches and releases the connection, waiting for a callback in progress.
  void DropConnection();

  NetClient* m_client;
  KelConnection* m_conn = nullptr;
};
