// The socket layer's records, shared by its source files.
#pragma once

#include <atomic>
#include <cstdint>

#include "BTPLList.h"
#include "Os/OsNet.h"
#include "SLock.h"
#include "SThread.h"

#define OS_NET_WORKERS 4
#define OS_NET_READ_BUFFER 1460

// Connection states.
#define OS_NET_STATE_NONE 0
#define OS_NET_STATE_CONNECTING 1
#define OS_NET_STATE_CONNECTED 2
#define OS_NET_STATE_CLOSED 3

struct OsNetWorker;

class NetConnection : public TSLinkedNode<NetConnection> {
public:
  struct WRITEBLOCK : public TSLinkedNode<WRITEBLOCK> {
    uint32_t m_size;
    uint8_t* m_data;
    uint32_t m_offset;
    SEvent* m_completionEvent;
  };

  CDebugSCritSect m_lock;
  int32_t m_refCount = 0;  // under m_lock
  union {
    NETADDR m_peer;
    uint8_t m_peerBlock[32];
  };
  int m_socket = -1;
  OSNETCALLBACK m_callback = nullptr;
  void* m_parameter = nullptr;
  uint32_t m_state = OS_NET_STATE_NONE;
  TSList<WRITEBLOCK> m_pendingWrites;
  uint8_t m_readBuffer[OS_NET_READ_BUFFER];
  uint32_t m_readFill = 0;
  OsNetWorker* m_worker = nullptr;
  bool m_closeRequested = false;
  int32_t m_pollIndex = -1;  // its entry in the worker's last wait, -1 when not watched

  NetConnection() : m_peerBlock{} {}
};

struct ListenRequest : public TSLinkedNode<ListenRequest> {
  bool m_closing = false;
  CDebugSCritSect m_lock;
  uint16_t m_port = 0;
  OSNETCALLBACK m_callback = nullptr;
  void* m_parameter = nullptr;
  OsNetWorker* m_worker = nullptr;
  int m_socket = -1;
  int32_t m_pollIndex = -1;
  int32_t m_refCount = 0;
};

struct ListenControl : public TSLinkedNode<ListenControl> {
  uint16_t m_port;
  bool m_enable;
};

struct OsNetWorker {
  std::atomic<uint32_t> m_threadId;  // kernel thread id, 0 while not running
  uintptr_t m_thread;
  std::atomic<uint32_t> m_load;  // connections and listeners this worker serves
  CDebugSCritSect m_lockA;       // active lists
  TSList<NetConnection> m_connections;
  TSList<ListenRequest> m_listeners;
  CDebugSCritSect m_lockB;  // pending lists
  TSList<NetConnection> m_pendingConnections;
  TSList<ListenRequest> m_pendingListeners;
  TSList<ListenControl> m_controls;
  std::atomic<bool> m_stop;
  std::atomic<bool> m_stopped;
  int m_wake[2] = {-1, -1};  // a byte written here ends the worker's wait early
};

extern OsNetWorker g_osNetWorkers[OS_NET_WORKERS];

// Ends a worker's current wait so it looks at its lists again.
void OsNetWakeWorker(OsNetWorker* worker);
// Closes the socket, frees the queue and reports the end (see OsNet.h). Worker thread.
void OsNetCloseConnection(NetConnection* connection);
// The worker with the least load; the lower index on equal figures.
OsNetWorker* OsNetChooseWorker();
