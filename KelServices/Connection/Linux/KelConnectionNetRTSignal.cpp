// Readiness by queued real-time signals: every socket sends SIGRTMIN, with its
// descriptor and poll band, to the "Network" thread alone (F_SETOWN_EX with the
// thread's kernel id), which takes the signals with sigtimedwait. A full signal queue
// is announced by SIGIO; then one poll over every socket finds what was lost.
#include "KelConnectionNet.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Os/OsNet.h"
#include "SErr.h"
#include "SInterlocked.h"
#include "SThreadId.h"

namespace {

struct FreeSlot : TSLinkedNode<FreeSlot> {
  int32_t index;
};

struct Platform {
  CDebugSCritSect lock;
  pollfd pfds[NET_POLL_SLOTS];
  int32_t highest = 0;
  int32_t changes = 0;
  TSList<FreeSlot> freeList;
  FreeSlot nodes[NET_POLL_SLOTS];
  uint8_t started = 0;
};

}  // namespace

static Platform* s_platform;
static void* volatile s_fdToConnection[NET_MAX_SOCKETS];
// Kernel thread id of the "Network" thread, which every socket's signals go to.
static volatile int32_t s_tid;
static int s_wake[2] = {-1, -1};  // read end (poll slot 0), write end
static bool s_osWorkers;

static void ReadinessSet(sigset_t* set) {
  sigemptyset(set);
  sigaddset(set, SIGRTMIN);
  sigaddset(set, SIGIO);
}

void NetBlockReadinessSignals() {
  sigset_t set;
  ReadinessSet(&set);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

// A reference unless the connection is already on its way out (count 0).
static bool AddRefIfAlive(KelConnection* conn) {
  for (;;) {
    int32_t count = SInterlockedExchangeAdd(&conn->m_refCount, 0);
    if (count <= 0) return false;
    if (SInterlockedCompareExchange(&conn->m_refCount, count + 1, count) == count) return true;
  }
}

// Sends the socket's readiness signals to the "Network" thread.
static bool RouteSignals(int sock) {
  BRASK_VALIDATE(s_tid != 0, "s_pid != 0");
  f_owner_ex owner = {F_OWNER_TID, s_tid};
  if (fcntl(sock, F_SETOWN_EX, &owner) != 0) return false;
  if (fcntl(sock, F_SETSIG, SIGRTMIN) != 0) return false;
  int flags = fcntl(sock, F_GETFL, 0);
  return flags >= 0 && fcntl(sock, F_SETFL, flags | O_ASYNC | O_NONBLOCK) == 0;
}

void NetPlatformInit(int32_t osWorkers) {
  // Blocked before any thread of ours starts, the OS layer's workers included, so
  // that every one of them inherits the mask.
  NetBlockReadinessSignals();
  s_osWorkers = osWorkers != 0;
  if (s_osWorkers) OsNetCreateWorkerThreads();
  for (int32_t i = 0; i < NET_MAX_SOCKETS; ++i) s_fdToConnection[i] = nullptr;
  s_platform = new Platform();
  for (int32_t i = 0; i < NET_POLL_SLOTS; ++i) {
    s_platform->pfds[i].fd = -1;
    s_platform->pfds[i].events = 0;
    s_platform->pfds[i].revents = 0;
  }
  for (int32_t i = 1; i < NET_POLL_SLOTS; ++i) {
    s_platform->nodes[i].index = i;
    s_platform->freeList.LinkNode(&s_platform->nodes[i], BTPL_LINK_BEFORE, nullptr);
  }
}

void NetPlatformDestroy() {
  // The threads are gone; forget the sockets still entered (the table holds no references).
  for (int32_t i = 0; i < NET_MAX_SOCKETS; ++i) {
    if (KelConnection* conn = static_cast<KelConnection*>(s_fdToConnection[i])) {
      conn->m_oldsock = -1;
      conn->m_pfdIndex = -1;
      s_fdToConnection[i] = nullptr;
    }
  }
  if (s_wake[0] >= 0) close(s_wake[0]);
  if (s_wake[1] >= 0) close(s_wake[1]);
  s_wake[0] = s_wake[1] = -1;
  delete s_platform;
  s_platform = nullptr;
  s_tid = 0;
  if (s_osWorkers) OsNetDestroyWorkerThreads();
  s_osWorkers = false;
}

// A connected pair of loopback sockets; its read end wakes the "Network" thread.
static void NetMakeWakePipe() {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  BRASK_ASSERT(listener >= 0);
  sockaddr_in addr;
  memset(&addr, 0, sizeof(addr));
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int port = 40000 + rand() % 10000;
  int b = -1;
  for (; port <= 64999; ++port) {
    addr.sin_port = htons(uint16_t(port));
    b = bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    if (b >= 0) break;
  }
  BRASK_ASSERT(b >= 0);
  BRASK_VALIDATE(listen(listener, 1) == 0, "0");
  s_wake[1] = socket(AF_INET, SOCK_STREAM, 0);
  BRASK_VALIDATE(s_wake[1] >= 0 && connect(s_wake[1], reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0, "0");
  fcntl(s_wake[1], F_SETFL, fcntl(s_wake[1], F_GETFL, 0) | O_NONBLOCK);
  s_wake[0] = accept(listener, nullptr, nullptr);
  BRASK_VALIDATE(s_wake[0] >= 0, "pipes[0] >= 0");
  RouteSignals(s_wake[0]);
  close(listener);
}

static void DrainWake() {
  char bytes[64];
  while (read(s_wake[0], bytes, sizeof(bytes)) > 0) {
  }
}

void NetWake() {
  if (s_wake[1] < 0) return;
  char byte = 1;
  if (send(s_wake[1], &byte, 1, MSG_NOSIGNAL) < 0) {
    // A full pipe already holds a wake-up.
  }
}

static uint32_t FlagsOfBand(long band) {
  uint32_t flags = 0;
  if (band & POLLOUT) flags |= NET_SERVICE_WRITE;
  if (band & (POLLIN | POLLPRI | POLLERR | POLLHUP)) flags |= NET_SERVICE_READ;
  if (band & POLLERR) flags |= NET_SERVICE_CONNECT_CHECK;
  return flags;
}

// A referenced connection for a descriptor, or null. Platform lock held.
static KelConnection* Lookup(int fd) {
  if (fd < 0 || fd >= NET_MAX_SOCKETS) return nullptr;
  KelConnection* conn = static_cast<KelConnection*>(s_fdToConnection[fd]);
  return conn && AddRefIfAlive(conn) ? conn : nullptr;
}

// After a queue overflow: one poll over every socket, so no readiness is lost.
static void FullPoll() {
  Platform* p = s_platform;
  p->lock.Enter(__FILE__, __LINE__);
  // Drops the queued signals; they are all answered by this poll.
  signal(SIGRTMIN, SIG_IGN);
  signal(SIGRTMIN, SIG_DFL);
  p->changes = 0;
  int n = poll(p->pfds, nfds_t(p->highest + 1), 0);
  if (n > 0) printf("poll: %d\n", n);
  if (n > 0 && p->pfds[0].revents) {
    DrainWake();
    --n;
  }
  for (int32_t i = 1; i <= p->highest && n > 0; ++i) {
    pollfd* pfd = &p->pfds[i];
    if (pfd->fd < 0 || !pfd->revents) continue;
    --n;
    int fd = pfd->fd;
    short revents = pfd->revents;
    KelConnection* conn = Lookup(fd);
    if (!conn) continue;
    uint32_t flags = 0;
    if (conn->m_sock >= 0) {
      if (revents & POLLOUT) {
        flags |= NET_SERVICE_WRITE;
        printf("Poll write ready %d\n", fd);
      }
      if (revents & (POLLIN | POLLPRI | POLLERR | POLLHUP)) {
        flags |= NET_SERVICE_READ;
        printf("Poll read ready %d\n", fd);
      }
      if (revents & POLLERR) {
        flags |= NET_SERVICE_CONNECT_CHECK;
        printf("Poll error ready %d\n", fd);
      }
    }
    if (conn->m_state == KELC_DISCONNECTING) flags |= NET_SERVICE_DISCONNECT;
    p->lock.Leave(__FILE__, __LINE__);
    if (flags) NetPostService(conn, flags);
    NetRelease(conn);
    p->lock.Enter(__FILE__, __LINE__);
  }
  p->lock.Leave(__FILE__, __LINE__);
}

void NetSignalThread(KelConnectionNet* manager) {
  NetBlockReadinessSignals();
  s_tid = int32_t(SGetCurrentThreadId());
  NetMakeWakePipe();
  s_platform->lock.Enter(__FILE__, __LINE__);
  s_platform->pfds[0].fd = s_wake[0];
  s_platform->pfds[0].events = POLLIN | POLLPRI;
  s_platform->started = 1;
  s_platform->lock.Leave(__FILE__, __LINE__);
  manager->m_startedEvent.Set();

  sigset_t set;
  ReadinessSet(&set);
  while (!SInterlockedExchangeAdd(&manager->m_stop, 0)) {
    // The first wait of a pass may sleep 5 seconds; the rest only take what is queued.
    timespec wait = {5, 0};
    while (!SInterlockedExchangeAdd(&manager->m_stop, 0)) {
      siginfo_t info;
      int sig = sigtimedwait(&set, &info, &wait);
      if (sig < 0) {
        if (errno == EINTR) continue;
        break;
      }
      wait.tv_sec = 0;
      if (sig == SIGIO) {
        FullPoll();
        break;
      }
      if (sig != SIGRTMIN) continue;
      if (info.si_fd == s_wake[0]) {
        DrainWake();
        continue;
      }
      uint32_t flags = FlagsOfBand(info.si_band);
      if (!flags) continue;
      s_platform->lock.Enter(__FILE__, __LINE__);
      KelConnection* conn = Lookup(info.si_fd);
      s_platform->lock.Leave(__FILE__, __LINE__);
      if (!conn) continue;
      NetPostService(conn, flags);
      NetRelease(conn);
    }
  }

  // The pair itself is closed by NetPlatformDestroy, once nobody can wake this thread.
  s_platform->lock.Enter(__FILE__, __LINE__);
  s_platform->pfds[0].fd = -1;
  s_platform->lock.Leave(__FILE__, __LINE__);
}

bool NetPlatformAdd(KelConnection* conn) {
  if (conn->m_oldsock >= 0) return true;
  int fd = conn->m_sock;
  // The descriptor table ends at NET_MAX_SOCKETS: a socket beyond it is refused.
  if (fd < 0 || fd >= NET_MAX_SOCKETS) return false;
  Platform* p = s_platform;
  p->lock.Enter(__FILE__, __LINE__);
  BRASK_VALIDATE(!s_fdToConnection[fd], "!s_fdToConnection[conn->m_sock]");
  FreeSlot* slot = p->freeList.Head();
  if (!slot || !RouteSignals(fd)) {
    p->lock.Leave(__FILE__, __LINE__);
    return false;
  }
  p->freeList.UnlinkNode(slot);
  int32_t i = slot->index;
  BRASK_ASSERT(i < NET_POLL_SLOTS);
  s_fdToConnection[fd] = conn;
  conn->m_oldsock = fd;
  p->pfds[i].fd = fd;
  p->pfds[i].events = POLLIN | POLLPRI | POLLOUT | POLLERR;
  p->pfds[i].revents = 0;
  conn->m_pfdIndex = i;
  if (i > p->highest) p->highest = i;
  ++p->changes;
  p->lock.Leave(__FILE__, __LINE__);
  NetPostService(conn, NET_SERVICE_WRITE | NET_SERVICE_READ);
  return true;
}

void NetPlatformRemove(KelConnection* conn) {
  if (conn->m_oldsock < 0) return;
  Platform* p = s_platform;
  p->lock.Enter(__FILE__, __LINE__);
  BRASK_VALIDATE(s_fdToConnection[conn->m_oldsock] == conn, "s_fdToConnection[conn->m_oldsock] == conn");
  SInterlockedExchangePointer(&s_fdToConnection[conn->m_oldsock], nullptr);
  int32_t i = conn->m_pfdIndex;
  if (i >= 0) {
    // Freed slots are reused first.
    p->freeList.LinkNode(&p->nodes[i], BTPL_LINK_AFTER, nullptr);
    p->pfds[i].fd = -1;
    p->pfds[i].events = 0;
    p->pfds[i].revents = 0;
    while (p->highest > 0 && p->pfds[p->highest].fd < 0) --p->highest;
    conn->m_pfdIndex = -1;
    ++p->changes;
  }
  p->lock.Leave(__FILE__, __LINE__);
  conn->m_oldsock = -1;
}

uint32_t NetPlatformUpdateEvents(KelConnection* conn) {
  Platform* p = s_platform;
  if (!p) return 0;
  p->lock.Enter(__FILE__, __LINE__);
  uint32_t flags = 0;
  if (conn->m_pfdIndex >= 0) {
    pollfd* pfd = &p->pfds[conn->m_pfdIndex];
    BRASK_VALIDATE(pfd->fd == conn->m_sock || conn->m_sock < 0, "pfd->fd == conn->m_sock || conn->m_sock < 0");
    switch (conn->m_state) {
      case KELC_CONNECTING:
        pfd->events = POLLOUT;
        flags = NET_SERVICE_WRITE;
        break;
      case KELC_LISTENING:
        pfd->events = POLLIN | POLLPRI;
        flags = NET_SERVICE_READ;
        break;
      case KELC_CONNECTED:
        if (conn->m_sendQueue.IsEmpty() && !conn->m_notifyDrained) {
          pfd->events = POLLIN | POLLPRI | POLLERR | POLLHUP;
          flags = NET_SERVICE_READ;
        } else {
          pfd->events = POLLIN | POLLPRI | POLLOUT | POLLERR | POLLHUP;
          flags = NET_SERVICE_WRITE;
        }
        break;
      case KELC_DISCONNECTING:
        pfd->events = 0;
        flags = NET_SERVICE_DISCONNECT;
        break;
      default: break;
    }
    ++p->changes;
  }
  p->lock.Leave(__FILE__, __LINE__);
  return flags;
}

int32_t NetPlatformHighestSlot() {
  Platform* p = s_platform;
  if (!p) return 0;
  p->lock.Enter(__FILE__, __LINE__);
  int32_t highest = p->highest;
  p->lock.Leave(__FILE__, __LINE__);
  return highest;
}
