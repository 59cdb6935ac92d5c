#include "KelConnectionNet.h"

#include <new>

#include "ConsoleOutput.h"
#include "Os/OsTime.h"
#include "SErr.h"
#include "SInterlocked.h"
#include "SStr.h"
#include "WDataStore.h"

static KelConnectionNet* s_manager;
static volatile int32_t s_destroyed;

KelConnectionNet::KelConnectionNet(int32_t numWorkers, NETTHREADSTARTPROC threadStart)
    : m_numWorkers(numWorkers), m_threadStart(threadStart) {
  for (int32_t i = 0; i < NET_MAX_WORKERS; ++i) {
    m_workers[i].m_manager = this;
    m_workers[i].m_index = i;
  }
}

KelConnectionNet::~KelConnectionNet() {
  // Requests still queued hold references; drop them (their connections may die here).
  while (KelConnectionNetEvent* event = m_queue.Head()) {
    m_queue.UnlinkNode(event);
    KelConnection* conn = event->m_conn;
    delete event;
    if (conn) NetRelease(conn);
  }
  while (KelConnectionNetEvent* event = m_freeEvents.Head()) {
    m_freeEvents.UnlinkNode(event);
    delete event;
  }
}

KelConnectionNet* NetGetManager() { return s_manager; }

bool NetIsDestroyed() { return s_destroyed != 0; }

// Takes the next request; null after a quiet wait. The node's reference passes to the caller.
static KelConnection* NetDequeueService(KelConnectionNet* manager, KelConnectionNetWorker* worker, uint32_t* flags) {
  manager->m_lock.Enter(__FILE__, __LINE__);
  if (manager->m_queue.IsEmpty()) {
    manager->m_lock.Leave(__FILE__, __LINE__);
    uint32_t waitResult = manager->m_queueEvent.Wait(5000);
    if (waitResult == SYNC_WAIT_TIMEOUT) return nullptr;
    BRASK_ASSERT(waitResult == SYNC_WAIT_OBJECT_0);
    manager->m_lock.Enter(__FILE__, __LINE__);
  }
  KelConnectionNetEvent* event = manager->m_queue.Head();
  if (!event) {
    manager->m_lock.Leave(__FILE__, __LINE__);
    return nullptr;
  }
  manager->m_freeEvents.LinkNode(event, BTPL_LINK_AFTER, nullptr);
  // More work behind this one: another worker may take it.
  if (!manager->m_queue.IsEmpty()) manager->m_queueEvent.Set();
  KelConnection* conn = event->m_conn;
  *flags = event->m_flags;
  event->m_conn = nullptr;
  if (SInterlockedIncrement(&conn->m_serviceCount) != 1) {
    // Another worker services it: it runs these flags before letting go.
    SInterlockedDecrement(&conn->m_serviceCount);
    conn->m_pendingService |= *flags;
    manager->m_lock.Leave(__FILE__, __LINE__);
    NetRelease(conn);
    return nullptr;
  }
  manager->m_lock.Leave(__FILE__, __LINE__);
  return conn;
}

void NetServiceConnection(KelConnection* conn, uint32_t flags) {
  KelConnectionNet* manager = s_manager;
  while (flags) {
    if (flags & NET_SERVICE_WRITE) NetServiceWrite(conn);
    if (flags & NET_SERVICE_READ) NetServiceReadable(conn);
    if (flags & NET_SERVICE_CONNECT_CHECK) NetServiceConnectCheck(conn);
    if (flags & NET_SERVICE_DISCONNECT) NetServiceDisconnect(conn);
    manager->m_lock.Enter(__FILE__, __LINE__);
    flags = conn->m_pendingService;
    conn->m_pendingService = 0;
    if (!flags) SInterlockedDecrement(&conn->m_serviceCount);
    manager->m_lock.Leave(__FILE__, __LINE__);
  }
}

static uint32_t NetWorkerThread(void* param) {
  KelConnectionNetWorker* worker = static_cast<KelConnectionNetWorker*>(param);
  KelConnectionNet* manager = worker->m_manager;
  NetBlockReadinessSignals();
  if (manager->m_threadStart) manager->m_threadStart();
  while (!SInterlockedExchangeAdd(&worker->m_stop, 0)) {
    uint32_t flags = 0;
    KelConnection* conn = NetDequeueService(manager, worker, &flags);
    if (!conn) continue;
    worker->m_lock.Enter(__FILE__, __LINE__);
    worker->m_serviceConn = conn;
    worker->m_lock.Leave(__FILE__, __LINE__);
    NetServiceConnection(conn, flags);
    worker->m_lock.Enter(__FILE__, __LINE__);
    worker->m_serviceConn = nullptr;
    worker->m_lock.Leave(__FILE__, __LINE__);
    NetRelease(conn);
  }
  return 0;
}

static uint32_t NetSignalThreadProc(void* param) {
  KelConnectionNet* manager = static_cast<KelConnectionNet*>(param);
  NetSignalThread(manager);
  manager->m_exitEvent.Set();
  return 0;
}

static void NetStartThreads(KelConnectionNet* manager) {
  for (int32_t i = 0; i < manager->m_numWorkers; ++i) {
    KelConnectionNetWorker* worker = &manager->m_workers[i];
    worker->m_serviceConn = nullptr;
    SInterlockedExchange(&worker->m_stop, 0);
    char name[32];
    SStrPrintf(name, sizeof(name), "Net Thread %d", i);
    // SCreateThread rather than SThread::Create: the thread table then shows the name.
    worker->m_started = SCreateThread(NetWorkerThread, worker, &worker->m_done, name) != 0;
  }
  BRASK_VALIDATE(SCreateThread(NetSignalThreadProc, manager, nullptr, "Network"), "Network");
  // Sockets may be entered only once the thread that takes their signals is known.
  manager->m_startedEvent.Wait(SYNC_INFINITE);
}

static void NetStopThreads(KelConnectionNet* manager) {
  SInterlockedExchange(&manager->m_stop, 1);
  NetWake();
  if (manager->m_exitEvent.Wait(10000) != SYNC_WAIT_OBJECT_0) {
    ConsoleWrite("Main network thread did not exit normally", DEFAULT_COLOR);
  }
  for (int32_t i = 0; i < manager->m_numWorkers; ++i) {
    KelConnectionNetWorker* worker = &manager->m_workers[i];
    if (!worker->m_started) continue;
    SInterlockedExchange(&worker->m_stop, 1);
    worker->m_wake.Set();
  }
  for (int32_t i = 0; i < manager->m_numWorkers; ++i) {
    KelConnectionNetWorker* worker = &manager->m_workers[i];
    if (!worker->m_started) continue;
    // One auto-reset signal wakes one waiter: set it for every worker still waiting.
    manager->m_queueEvent.Set();
    if (worker->m_done.Wait(10000) != SYNC_WAIT_OBJECT_0) {
      ConsoleWriteFormat("Network thread %d did not exit normally", i);
    }
  }
}

int32_t NetInitialize(NETTHREADSTARTPROC threadStart, int32_t workerCount, int32_t osWorkers) {
  BRASK_ASSERT(!s_manager);
  WDataStoreInitialize();
  s_destroyed = 0;
  if (workerCount < 1) workerCount = 1;
  if (workerCount > NET_MAX_WORKERS) workerCount = NET_MAX_WORKERS;
  s_manager = new KelConnectionNet(workerCount, threadStart);
  NetPlatformInit(osWorkers);
  NetStartThreads(s_manager);
  return 1;
}

void NetDestroy() {
  BRASK_VALIDATE(!s_destroyed, "!s_destroyed");
  s_destroyed = 1;
  KelConnectionNet* manager = s_manager;
  if (!manager) return;
  NetStopThreads(manager);
  NetPlatformDestroy();
  manager->m_lock.Enter(__FILE__, __LINE__);
  s_manager = nullptr;
  manager->m_lock.Leave(__FILE__, __LINE__);
  // No thread is left; connections released from here on are destroyed at once.
  delete manager;
  WDataStoreDestroy();
}

bool NetManagerAdd(KelConnection* conn) {
  KelConnectionNet* manager = s_manager;
  if (!manager) return false;
  manager->m_lock.Enter(__FILE__, __LINE__);
  bool ok = true;
  if (!conn->m_link.IsLinked()) {
    ok = NetPlatformAdd(conn);
    if (ok) manager->m_connections.LinkNode(conn, BTPL_LINK_BEFORE, nullptr);
  }
  manager->m_lock.Leave(__FILE__, __LINE__);
  return ok;
}

void NetManagerRemove(KelConnection* conn) {
  KelConnectionNet* manager = s_manager;
  if (!manager) return;
  manager->m_lock.Enter(__FILE__, __LINE__);
  if (conn->m_link.IsLinked()) manager->m_connections.UnlinkNode(conn);
  NetPlatformRemove(conn);
  manager->m_lock.Leave(__FILE__, __LINE__);
}

void NetUpdateEvents(KelConnection* conn) {
  if (!s_manager) return;
  uint32_t flags = NetPlatformUpdateEvents(conn);
  if (flags) NetPostService(conn, flags);
}

void NetPostService(KelConnection* conn, uint32_t flags) {
  KelConnectionNet* manager = s_manager;
  if (!manager) return;
  manager->m_lock.Enter(__FILE__, __LINE__);
  if (conn->m_serviceCount != 0) {
    conn->m_pendingService |= flags;
  } else {
    KelConnectionNetEvent* event = manager->m_freeEvents.Head();
    if (event) {
      manager->m_freeEvents.UnlinkNode(event);
    } else {
      event = new KelConnectionNetEvent();
    }
    NetAddRef(conn);
    event->m_conn = conn;
    event->m_flags = flags;
    manager->m_queue.LinkNode(event, BTPL_LINK_BEFORE, nullptr);
    manager->m_queueEvent.Set();
  }
  manager->m_lock.Leave(__FILE__, __LINE__);
}

void NetManagerDelete(KelConnection* conn) {
  KelConnectionNet* manager = s_manager;
  // The "Network" thread may try to take a reference at the same moment (and fails on
  // a count of 0), so the count is read atomically here too.
  if (!manager) {
    if (SInterlockedExchangeAdd(&conn->m_refCount, 0) <= 0) delete conn;
    return;
  }
  manager->m_lock.Enter(__FILE__, __LINE__);
  bool dead = SInterlockedExchangeAdd(&conn->m_refCount, 0) <= 0;
  manager->m_lock.Leave(__FILE__, __LINE__);
  if (dead) delete conn;
}
