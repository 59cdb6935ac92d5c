// KelConnectionNet: the process-wide service manager of every KelConnection. The
// kernel reports socket readiness as queued real-time signals directed at one
// thread, "Network", which turns them into service requests; worker threads
// ("Net Thread %d") take the requests and run the connection's service operations,
// one worker per connection at a time. After a signal-queue overflow the "Network"
// thread polls every socket once, so no readiness is lost.
//
// Readiness signals: SIGRTMIN and SIGIO must be blocked in every thread of the
// process, or a stray one ends it (their default action). Sockets direct their
// signals at the "Network" thread alone, and every thread this layer starts blocks
// them, but threads that others start inherit the mask of their creator: the program
// entry must call NetBlockReadinessSignals() in main before any thread exists (before
// the base library, SDL, the GL driver or the loader start theirs).
//
// Lock order: a connection's m_lock, then the manager lock, then the poll-table lock.
#pragma once

#include <cstdint>

#include "BTPLList.h"
#include "KelConnection.h"
#include "SLock.h"
#include "SThread.h"

// Service flags.
#define NET_SERVICE_WRITE 1u
#define NET_SERVICE_READ 2u
#define NET_SERVICE_CONNECT_CHECK 4u
#define NET_SERVICE_DISCONNECT 8u

#define NET_MAX_WORKERS 8
// Descriptors at or above this have no table entry; such a socket is refused.
#define NET_MAX_SOCKETS 65000
#define NET_POLL_SLOTS 16384

// One queued service request; holds a reference on its connection.
struct KelConnectionNetEvent : TSLinkedNode<KelConnectionNetEvent> {
  KelConnection* m_conn;
  uint32_t m_flags;
};

struct KelConnectionGetLink {
  static TSLink<KelConnection>* Link(KelConnection* conn, int32_t) { return &conn->m_link; }
};

class KelConnectionNet;

struct KelConnectionNetWorker {
  KelConnectionNet* m_manager = nullptr;
  SEvent m_done{1, 0};  // signalled when the thread has ended
  int32_t m_index = 0;
  bool m_started = false;
  KelConnection* m_serviceConn = nullptr;
  SEvent m_wake{0, 0};
  volatile int32_t m_stop = 1;
  CDebugSCritSect m_lock;
};

typedef void (*NETTHREADSTARTPROC)();

class KelConnectionNet {
public:
  KelConnectionNet(int32_t numWorkers, NETTHREADSTARTPROC threadStart);
  ~KelConnectionNet();

  SEvent m_exitEvent{0, 0};     // set when the "Network" thread ends
  SEvent m_startedEvent{1, 0};  // set once the "Network" thread can take sockets
  volatile int32_t m_stop = 0;
  int32_t m_numWorkers;
  KelConnectionNetWorker m_workers[NET_MAX_WORKERS];
  CDebugSCritSect m_lock;
  TSList<KelConnection, KelConnectionGetLink> m_connections;
  TSList<KelConnectionNetEvent> m_queue;
  TSList<KelConnectionNetEvent> m_freeEvents;
  SEvent m_queueEvent{0, 0};
  NETTHREADSTARTPROC m_threadStart;
};

// Blocks SIGRTMIN and SIGIO in the calling thread; every thread it creates afterwards
// inherits that. Call in main before any thread exists.
void NetBlockReadinessSignals();

// Creates the buffer pools and the manager and starts its threads: workerCount
// workers (1 to 8) that run threadStart first (may be null), the OS layer's socket
// workers when osWorkers is set, and "Network". Returns 1.
int32_t NetInitialize(NETTHREADSTARTPROC threadStart, int32_t workerCount, int32_t osWorkers);
// Stops the threads and destroys the manager. Fatal when called twice.
void NetDestroy();
bool NetIsDestroyed();
// The manager, or null when none exists.
KelConnectionNet* NetGetManager();

// Enters a connection with a socket; false when the descriptor or the poll table
// leaves no room for it (the caller treats that as a failed socket).
bool NetManagerAdd(KelConnection* conn);
void NetManagerRemove(KelConnection* conn);
// Recomputes the poll interest from the connection's state and posts the matching service.
void NetUpdateEvents(KelConnection* conn);
// Queues a service request, or merges it into the running one.
void NetPostService(KelConnection* conn, uint32_t flags);
// Destroys the connection if its count is still 0 (the end of NetRelease).
void NetManagerDelete(KelConnection* conn);

// Runs the service operations of flags, then those posted meanwhile. Worker threads.
void NetServiceConnection(KelConnection* conn, uint32_t flags);

// ---- platform part (Linux/KelConnectionNetRTSignal.cpp) ----

// Starts the OS socket workers when osWorkers is set, blocks the readiness signals
// in the calling thread and clears the tables. Before any thread of the manager.
void NetPlatformInit(int32_t osWorkers);
void NetPlatformDestroy();
// Body of the "Network" thread.
void NetSignalThread(KelConnectionNet* manager);
// Enters the socket in the tables and routes its signals (manager lock held).
bool NetPlatformAdd(KelConnection* conn);
void NetPlatformRemove(KelConnection* conn);
// Sets the slot's interest for the state; returns the flags to post (0 for none).
uint32_t NetPlatformUpdateEvents(KelConnection* conn);
// Wakes the "Network" thread so that it notices a stop at once.
void NetWake();
// Highest poll slot in use and the slot of the next new socket (tests).
int32_t NetPlatformHighestSlot();
