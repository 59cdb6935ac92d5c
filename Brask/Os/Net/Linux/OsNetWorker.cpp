// The four socket workers: their threads and the steps of one pass.
#include "Os/OsNet.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "BTPLArray.h"
#include "Os/Net/Linux/OsNetState.h"
#include "Os/OsTime.h"
#include "SErr.h"
#include "SMem.h"
#include "SStr.h"
#include "SThreadId.h"

OsNetWorker g_osNetWorkers[OS_NET_WORKERS];

namespace {

CCritSect s_startLock;
int32_t s_startCount;  // nesting of OsNetCreateWorkerThreads, under s_startLock

#define LOCK(lock) (lock).Enter(__FILE__, __LINE__)
#define UNLOCK(lock) (lock).Leave(__FILE__, __LINE__)

void Report(NetConnection* c, const NETADDR& peer, OSNETCALLBACK callback, void* parameter, uint32_t event) {
  uint32_t consumed = 0;
  if (callback) callback(c, &peer, event, parameter, nullptr, 0, &consumed);
}

void FreeBlocks(NetConnection* c) {
  while (NetConnection::WRITEBLOCK* block = c->m_pendingWrites.Head()) {
    SMemFree(block->m_data, __FILE__, __LINE__);
    if (block->m_completionEvent) block->m_completionEvent->Set();
    c->m_pendingWrites.UnlinkNode(block);
    delete block;
  }
}

void ReadStep(NetConnection* c) {
  LOCK(c->m_lock);
  if (c->m_socket < 0 || c->m_state != OS_NET_STATE_CONNECTED) {
    UNLOCK(c->m_lock);
    return;
  }
  if (c->m_readFill == OS_NET_READ_BUFFER) {
    // The owner lets a full buffer stand: the peer cannot be heard any more.
    UNLOCK(c->m_lock);
    OsNetCloseConnection(c);
    return;
  }
  ssize_t got = read(c->m_socket, c->m_readBuffer + c->m_readFill, OS_NET_READ_BUFFER - c->m_readFill);
  if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
    UNLOCK(c->m_lock);
    return;
  }
  if (got <= 0) {
    UNLOCK(c->m_lock);
    OsNetCloseConnection(c);
    return;
  }
  c->m_readFill += uint32_t(got);
  OSNETCALLBACK callback = c->m_callback;
  void* parameter = c->m_parameter;
  NETADDR peer = c->m_peer;
  uint32_t fill = c->m_readFill;
  UNLOCK(c->m_lock);
  // Only this worker touches the buffer, so the callback reads it unlocked.
  uint32_t consumed = 0;
  if (callback) callback(c, &peer, OS_NET_DATA, parameter, c->m_readBuffer, fill, &consumed);
  LOCK(c->m_lock);
  if (consumed > c->m_readFill) consumed = c->m_readFill;
  memmove(c->m_readBuffer, c->m_readBuffer + consumed, c->m_readFill - consumed);
  c->m_readFill -= consumed;
  UNLOCK(c->m_lock);
}

void WriteStep(NetConnection* c) {
  LOCK(c->m_lock);
  if (c->m_state == OS_NET_STATE_CONNECTING) {
    int error = 0;
    socklen_t length = sizeof(error);
    if (c->m_socket < 0 || getsockopt(c->m_socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
      UNLOCK(c->m_lock);
      return;
    }
    OSNETCALLBACK callback = c->m_callback;
    void* parameter = c->m_parameter;
    NETADDR peer = c->m_peer;
    if (error) {
      shutdown(c->m_socket, SHUT_RDWR);
      close(c->m_socket);
      c->m_socket = -1;
      c->m_state = OS_NET_STATE_CLOSED;
      UNLOCK(c->m_lock);
      Report(c, peer, callback, parameter, OS_NET_CONNECT_FAILED);
      return;
    }
    c->m_state = OS_NET_STATE_CONNECTED;
    UNLOCK(c->m_lock);
    Report(c, peer, callback, parameter, OS_NET_CONNECTED);
    LOCK(c->m_lock);
  }
  while (c->m_socket >= 0) {
    NetConnection::WRITEBLOCK* block = c->m_pendingWrites.Head();
    if (!block) break;
    uint32_t writeLen = block->m_size - block->m_offset;
    BRASK_ASSERT(writeLen > 0);
    // MSG_NOSIGNAL: a peer that went away must not raise SIGPIPE in the game.
    ssize_t w = send(c->m_socket, block->m_data + block->m_offset, writeLen, MSG_NOSIGNAL);
    if (w < 0) {
      if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) c->m_closeRequested = true;
      break;
    }
    if (w == 0) break;  // nothing taken: try again when the socket is writable
    block->m_offset += uint32_t(w);
    if (block->m_offset < block->m_size) break;
    BRASK_ASSERT(block->m_offset == block->m_size);
    SMemFree(block->m_data, __FILE__, __LINE__);
    if (block->m_completionEvent) block->m_completionEvent->Set();
    c->m_pendingWrites.UnlinkNode(block);
    delete block;
  }
  UNLOCK(c->m_lock);
}

void AcceptStep(ListenRequest* listener) {
  LOCK(listener->m_lock);
  while (listener->m_socket >= 0) {
    sockaddr_in address = {};
    socklen_t length = sizeof(address);
    int fd = accept4(listener->m_socket, reinterpret_cast<sockaddr*>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) break;
    if (listener->m_closing) {
      close(fd);
      close(listener->m_socket);
      listener->m_socket = -1;
      break;
    }
    NetConnection* c = new NetConnection();
    c->m_state = OS_NET_STATE_CONNECTED;
    c->m_socket = fd;
    c->m_callback = listener->m_callback;
    c->m_parameter = listener->m_parameter;
    memcpy(&c->m_peer, &address, sizeof(c->m_peer));
    c->m_refCount = 2;  // this step's and the worker list's
    OsNetWorker* worker = listener->m_worker;
    c->m_worker = worker;
    LOCK(worker->m_lockB);
    worker->m_pendingConnections.LinkNode(c, BTPL_LINK_BEFORE);
    worker->m_load++;
    UNLOCK(worker->m_lockB);
    NETADDR peer = c->m_peer;
    UNLOCK(listener->m_lock);
    Report(c, peer, c->m_callback, c->m_parameter, OS_NET_CONNECTED);
    LOCK(listener->m_lock);
    OsNetRelease(c);
  }
  UNLOCK(listener->m_lock);
}

// The descriptors one pass waits on. Each watched socket remembers its entry
// (m_pollIndex), so the pass after the wait finds its readiness without a search.
class PollSet {
public:
  void Clear() { m_fds.SetCount(0); }
  // Adds fd with events; returns its entry, or -1 for no socket.
  int32_t Watch(int fd, int16_t events) {
    if (fd < 0) return -1;
    pollfd* entry = m_fds.New();
    entry->fd = fd;
    entry->events = events;
    entry->revents = 0;
    return int32_t(m_fds.Count() - 1);
  }
  void AddEvents(int32_t index, int16_t events) {
    if (index >= 0) m_fds[uint32_t(index)].events = int16_t(m_fds[uint32_t(index)].events | events);
  }
  int Wait(int timeoutMs) { return poll(m_fds.Ptr(), nfds_t(m_fds.Count()), timeoutMs); }
  // True when entry index still describes fd and one of events, an error or a
  // hang-up was reported for it (errors show as readiness, so the read or write
  // that follows sees them).
  bool IsReady(int32_t index, int fd, int16_t events) const {
    if (index < 0 || fd < 0 || uint32_t(index) >= m_fds.Count()) return false;
    const pollfd& entry = m_fds[uint32_t(index)];
    return entry.fd == fd && (entry.events & events) && (entry.revents & (events | POLLERR | POLLHUP));
  }

private:
  TSGrowableArray<pollfd> m_fds;
};

const int kWaitMs = 2000;

uint32_t WorkerThread(void* param) {
  OsNetWorker* worker = static_cast<OsNetWorker*>(param);
  worker->m_threadId = SGetCurrentThreadId();
  PollSet set;
  while (!worker->m_stop.load()) {
    set.Clear();
    int32_t wake = set.Watch(worker->m_wake[0], POLLIN);

    LOCK(worker->m_lockA);
    LOCK(worker->m_lockB);
    while (ListenRequest* listener = worker->m_pendingListeners.Head()) {
      worker->m_listeners.LinkNode(listener, BTPL_LINK_BEFORE);
    }
    while (NetConnection* c = worker->m_pendingConnections.Head()) {
      worker->m_connections.LinkNode(c, BTPL_LINK_BEFORE);
    }
    while (ListenControl* control = worker->m_controls.Head()) {
      for (ListenRequest* l = worker->m_listeners.Head(); l; l = worker->m_listeners.Next(l)) {
        if (l->m_port == control->m_port) l->m_closing = !control->m_enable;
      }
      worker->m_controls.UnlinkNode(control);
      delete control;
    }
    UNLOCK(worker->m_lockB);

    for (NetConnection* c = worker->m_connections.Head(); c;) {
      NetConnection* next = worker->m_connections.Next(c);
      LOCK(c->m_lock);
      c->m_pollIndex = -1;
      if (c->m_closeRequested) {
        UNLOCK(c->m_lock);
        OsNetCloseConnection(c);
      } else if (c->m_state == OS_NET_STATE_CLOSED && c->m_refCount == 1) {
        worker->m_connections.UnlinkNode(c);
        UNLOCK(c->m_lock);
        OsNetRelease(c);
      } else if (c->m_state == OS_NET_STATE_CONNECTED) {
        c->m_pollIndex = set.Watch(c->m_socket, POLLIN);
        if (!c->m_pendingWrites.IsEmpty()) set.AddEvents(c->m_pollIndex, POLLOUT);
        UNLOCK(c->m_lock);
      } else if (c->m_state == OS_NET_STATE_CONNECTING) {
        c->m_pollIndex = set.Watch(c->m_socket, POLLOUT);
        UNLOCK(c->m_lock);
      } else {
        UNLOCK(c->m_lock);
      }
      c = next;
    }
    for (ListenRequest* l = worker->m_listeners.Head(); l; l = worker->m_listeners.Next(l)) {
      LOCK(l->m_lock);
      l->m_pollIndex = set.Watch(l->m_socket, POLLIN);
      UNLOCK(l->m_lock);
    }
    UNLOCK(worker->m_lockA);

    int ready = set.Wait(kWaitMs);
    if (ready <= 0) continue;
    if (set.IsReady(wake, worker->m_wake[0], POLLIN)) {
      char drain[64];
      while (read(worker->m_wake[0], drain, sizeof(drain)) > 0) {
      }
    }

    LOCK(worker->m_lockA);
    for (NetConnection* c = worker->m_connections.Head(); c; c = worker->m_connections.Next(c)) {
      // The worker list's reference keeps c alive through its callbacks.
      LOCK(c->m_lock);
      int32_t index = c->m_pollIndex;
      uint32_t state = c->m_state;
      UNLOCK(c->m_lock);
      if (state == OS_NET_STATE_CONNECTED) {
        if (set.IsReady(index, c->m_socket, POLLIN)) ReadStep(c);
        if (set.IsReady(index, c->m_socket, POLLOUT)) WriteStep(c);
      } else if (state == OS_NET_STATE_CONNECTING) {
        if (set.IsReady(index, c->m_socket, POLLOUT)) WriteStep(c);
      }
    }
    for (ListenRequest* l = worker->m_listeners.Head(); l; l = worker->m_listeners.Next(l)) {
      if (set.IsReady(l->m_pollIndex, l->m_socket, POLLIN)) AcceptStep(l);
    }
    UNLOCK(worker->m_lockA);
  }
  worker->m_threadId = 0;
  worker->m_stopped = true;
  return 0;
}

}  // namespace

void OsNetWakeWorker(OsNetWorker* worker) {
  if (worker->m_wake[1] >= 0) {
    char byte = 1;
    // A full pipe already holds a wake-up.
    ssize_t ignored = write(worker->m_wake[1], &byte, 1);
    (void)ignored;
  }
}

OsNetWorker* OsNetChooseWorker() {
  OsNetWorker* best = &g_osNetWorkers[0];
  for (OsNetWorker& worker : g_osNetWorkers) {
    if (worker.m_load < best->m_load) best = &worker;
  }
  return best;
}

void OsNetCloseConnection(NetConnection* c) {
  LOCK(c->m_lock);
  c->m_closeRequested = false;
  if (c->m_socket >= 0) {
    shutdown(c->m_socket, SHUT_RDWR);
    close(c->m_socket);
  }
  uint32_t oldState = c->m_state;
  c->m_socket = -1;
  c->m_state = OS_NET_STATE_CLOSED;
  c->m_refCount++;
  FreeBlocks(c);
  OSNETCALLBACK callback = c->m_callback;
  void* parameter = c->m_parameter;
  NETADDR peer = c->m_peer;
  UNLOCK(c->m_lock);
  if (oldState == OS_NET_STATE_CONNECTING) {
    Report(c, peer, callback, parameter, OS_NET_CONNECT_FAILED);
  } else if (oldState != OS_NET_STATE_CLOSED) {
    Report(c, peer, callback, parameter, OS_NET_DISCONNECTED);
  }
  OsNetRelease(c);
}

namespace {

// A program that exits while the workers run (a table check that ends a start) stops
// them first: the workers' list is destroyed after this, and they read it until they
// stop. A worker that exits itself cannot wait for its own stop and leaves them be; a
// worker held up (in a callback waiting on the exiting thread) is waited for a while only.
void StopWorkersAtExit() {
  uint32_t self = SGetCurrentThreadId();
  for (const OsNetWorker& worker : g_osNetWorkers)
    if (worker.m_threadId.load() == self) return;
  for (OsNetWorker& worker : g_osNetWorkers) {
    worker.m_stop = true;
    OsNetWakeWorker(&worker);
  }
  for (int32_t waited = 0; waited < 2000; ++waited) {
    bool all = true;
    for (const OsNetWorker& worker : g_osNetWorkers) all = all && worker.m_stopped.load();
    if (all) return;
    OsSleep(1);
  }
}

}  // namespace

bool OsNetCreateWorkerThreads() {
  s_startLock.Enter();
  static bool s_stopAtExit = false;
  if (!s_stopAtExit) s_stopAtExit = std::atexit(StopWorkersAtExit) == 0;
  if (s_startCount++ == 0) {
    for (int32_t i = 0; i < OS_NET_WORKERS; ++i) {
      OsNetWorker& worker = g_osNetWorkers[i];
      worker.m_stop = false;
      worker.m_stopped = false;
      if (worker.m_wake[1] < 0 && pipe2(worker.m_wake, O_NONBLOCK | O_CLOEXEC) != 0) {
        worker.m_wake[0] = worker.m_wake[1] = -1;
      }
      char name[16];
      SStrPrintf(name, sizeof(name), "Net Thread %d", i);
      worker.m_thread = SCreateThread(WorkerThread, &worker, nullptr, name);
      if (!worker.m_thread) worker.m_stopped = true;
    }
  }
  s_startLock.Leave();
  return true;
}

void OsNetDestroyWorkerThreads() {
  s_startLock.Enter();
  if (s_startCount > 0 && --s_startCount == 0) {
    for (OsNetWorker& worker : g_osNetWorkers) {
      worker.m_stop = true;
      OsNetWakeWorker(&worker);
    }
    for (;;) {
      bool all = true;
      for (OsNetWorker& worker : g_osNetWorkers) all = all && worker.m_stopped.load();
      if (all) break;
      // Woken workers stop within moments: a short poll keeps each tear-down (every
      // client-services shutdown) from costing a tenth of a second.
      OsSleep(1);
    }
  }
  s_startLock.Leave();
}

uint32_t OsNetGetWorkerThreadId(uint32_t index) {
  return index < OS_NET_WORKERS ? g_osNetWorkers[index].m_threadId.load() : 0u;
}

void OsNetWaitForEvents(uint32_t timeout) {}
