// Connections and listeners as their owners see them.
#include "Os/OsNet.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Os/Net/Linux/OsNetState.h"
#include "Os/OsTime.h"
#include "SErr.h"
#include "SMem.h"

namespace {

#define LOCK(lock) (lock).Enter(__FILE__, __LINE__)
#define UNLOCK(lock) (lock).Leave(__FILE__, __LINE__)

// Tells "try again later" from a broken socket. It reads errno, so it must follow the failed call
// directly.
bool WouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR; }

// Appends a copy of data to the queue. Caller holds the connection's lock.
NetConnection::WRITEBLOCK* Queue(NetConnection* c, const uint8_t* data, uint32_t length) {
  NetConnection::WRITEBLOCK* block = new NetConnection::WRITEBLOCK();
  block->m_size = length;
  // The block owns its own copy, so the caller may reuse its buffer as soon as the send call
  // returns.
  block->m_data = static_cast<uint8_t*>(SMemAlloc(length, __FILE__, __LINE__));
  memcpy(block->m_data, data, length);
  block->m_offset = 0;
  block->m_completionEvent = nullptr;
  c->m_pendingWrites.LinkNode(block, BTPL_LINK_BEFORE);
  return block;
}

NetConnection::WRITEBLOCK* LastBlock(NetConnection* c) {
  NetConnection::WRITEBLOCK* last = nullptr;
  for (NetConnection::WRITEBLOCK* b = c->m_pendingWrites.Head(); b; b = c->m_pendingWrites.Next(b)) last = b;
  return last;
}

// Compares pointers without reading through block, so it may be asked about a block that the
// worker has already deleted. Caller holds the connection's lock.
bool IsQueued(NetConnection* c, NetConnection::WRITEBLOCK* block) {
  for (NetConnection::WRITEBLOCK* b = c->m_pendingWrites.Head(); b; b = c->m_pendingWrites.Next(b)) {
    if (b == block) return true;
  }
  return false;
}

}  // namespace

// Starts a connect without waiting for it. The outcome reaches the callback from the worker's
// thread, even when socket() or connect() has already failed here.
void OsNetConnect(uint32_t address, uint16_t port, OSNETCALLBACK callback, void* parameter) {
  OsNetWorker* worker = OsNetChooseWorker();
  NetConnection* c = new NetConnection();
  LOCK(c->m_lock);
  c->m_callback = callback;
  c->m_parameter = parameter;
  c->m_peer.family = AF_INET;
  c->m_peer.port = htons(port);
  c->m_peer.address = address;
  c->m_state = OS_NET_STATE_CONNECTING;
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  bool failed = fd < 0;
  if (!failed) {
    c->m_socket = fd;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&c->m_peer), sizeof(c->m_peer)) != 0 && errno != EINPROGRESS) {
      failed = true;
    }
    // A connect that completes at once stays "connecting": the worker sees the
    // socket writable and reports OS_NET_CONNECTED like any other.
  }
  if (failed) {
    if (fd >= 0) {
      shutdown(fd, SHUT_RDWR);
      close(fd);
    }
    c->m_socket = -1;
    // The worker's first pass closes it and reports OS_NET_CONNECT_FAILED.
    c->m_closeRequested = true;
  }
  UNLOCK(c->m_lock);
  // Set before the connection is linked: from then on the worker may run callbacks, and a send or
  // close made there wakes c->m_worker.
  c->m_worker = worker;
  // The worker's list lock is taken before a connection's lock, as in the worker's own pass; the
  // set-up lock was released above to keep that order. The single reference belongs to the
  // worker's list.
  LOCK(worker->m_lockB);
  LOCK(c->m_lock);
  c->m_refCount = 1;
  UNLOCK(c->m_lock);
  worker->m_pendingConnections.LinkNode(c, BTPL_LINK_BEFORE);
  worker->m_load++;
  UNLOCK(worker->m_lockB);
  OsNetWakeWorker(worker);
}

// Returns 1 only when the kernel took all bytes at once. 0 covers queued data as well as a refused
// or failed send, so it is no proof of an error. While the connection is still being made,
// everything is queued.
int32_t OsNetSend(NetConnection* c, const void* data, uint32_t length) {
  BRASK_VALIDATE(c, "connection");
  BRASK_VALIDATE(data || !length, "data");
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  LOCK(c->m_lock);
  if (c->m_state != OS_NET_STATE_CONNECTED && c->m_state != OS_NET_STATE_CONNECTING) {
    UNLOCK(c->m_lock);
    return 0;
  }
  uint32_t written = 0;
  // A direct write needs an empty queue, or these bytes would overtake earlier ones.
  if (c->m_state == OS_NET_STATE_CONNECTED && c->m_pendingWrites.IsEmpty() && c->m_socket >= 0) {
    ssize_t w = length ? send(c->m_socket, bytes, length, MSG_NOSIGNAL) : 0;
    if (w < 0 && !WouldBlock()) {
      c->m_closeRequested = true;
      UNLOCK(c->m_lock);
      OsNetWakeWorker(c->m_worker);
      return 0;
    }
    if (w > 0) written = uint32_t(w);
    if (written == length) {
      UNLOCK(c->m_lock);
      return 1;
    }
  }
  // If 600 of 1000 bytes were taken, the last 400 are queued from bytes + 600. A send that would
  // block leaves written at 0, so all of them are queued.
  Queue(c, bytes + written, length - written);
  UNLOCK(c->m_lock);
  // The worker now has to watch the socket for writability.
  OsNetWakeWorker(c->m_worker);
  return 0;
}

// Writes on the caller's thread once the queue has drained. The timeout covers both phases
// together, and *sent tells how much went out even when the status is not OK.
int32_t OsNetSendBlocking(NetConnection* c, const void* data, uint32_t length, uint32_t* sent, uint32_t timeout) {
  BRASK_VALIDATE(c, "connection");
  BRASK_VALIDATE(data || !length, "data");
  if (sent) *sent = 0;
  uint32_t start = OsGetMilliseconds();
  auto remaining = [&]() -> uint32_t {
    // Unsigned subtraction stays right when the counter wraps: start 0xFFFFFFF0 and now 0x10 give
    // 32.
    uint32_t elapsed = OsGetMilliseconds() - start;
    return elapsed >= timeout ? 0 : timeout - elapsed;
  };
  LOCK(c->m_lock);
  if (c->m_socket < 0) {
    UNLOCK(c->m_lock);
    return OS_NET_SEND_NO_SOCKET;
  }
  // Wait for what is queued to go first, through the last block's completion event.
  SEvent event(1, 0);
  if (NetConnection::WRITEBLOCK* output = LastBlock(c)) {
    BRASK_ASSERT(!output->m_completionEvent);
    // The event lives on this stack frame. It is also signalled when a closing connection frees
    // its queue, so success here does not prove the data went out; the loop below checks the
    // socket again.
    output->m_completionEvent = &event;
    UNLOCK(c->m_lock);
    uint32_t result = event.Wait(remaining());
    LOCK(c->m_lock);
    if (result != SYNC_WAIT_OBJECT_0) {
      // The block is still queued: it must not signal an event that is gone.
      if (IsQueued(c, output)) output->m_completionEvent = nullptr;
      UNLOCK(c->m_lock);
      return OS_NET_SEND_TIMEOUT;
    }
  }
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  uint32_t done = 0;
  int32_t status = OS_NET_SEND_OK;
  while (done < length) {
    // Checked in each round because the lock is released during the poll and the worker may close
    // the socket meanwhile.
    if (c->m_socket < 0) {
      status = OS_NET_SEND_NO_SOCKET;
      break;
    }
    // Nobody else may queue while this call writes.
    BRASK_ASSERT(!LastBlock(c));
    ssize_t w = send(c->m_socket, bytes + done, length - done, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (w > 0) {
      done += uint32_t(w);
      continue;
    }
    if (w < 0 && !WouldBlock()) {
      c->m_closeRequested = true;
      status = OS_NET_SEND_ERROR;
      break;
    }
    uint32_t left = remaining();
    if (!left) {
      status = OS_NET_SEND_TIMEOUT;
      break;
    }
    int fd = c->m_socket;
    UNLOCK(c->m_lock);
    pollfd writable = {fd, POLLOUT, 0};
    // poll takes an int, so a longer wait is cut to INT32_MAX and the loop works out the rest. Its
    // result is not needed, as the next send shows whether there is room.
    poll(&writable, 1, left > INT32_MAX ? INT32_MAX : int(left));
    LOCK(c->m_lock);
  }
  UNLOCK(c->m_lock);
  if (status == OS_NET_SEND_ERROR) OsNetWakeWorker(c->m_worker);
  if (sent) *sent = done;
  return status;
}

NetConnection* OsNetAddRef(NetConnection* c) {
  BRASK_VALIDATE(c, "connection");
  LOCK(c->m_lock);
  c->m_refCount++;
  UNLOCK(c->m_lock);
  return c;
}

// Drops one reference, and the last one destroys the connection. The caller must not use c
// afterwards unless it holds another reference.
void OsNetRelease(NetConnection* c) {
  BRASK_VALIDATE(c, "connection");
  LOCK(c->m_lock);
  int32_t count = --c->m_refCount;
  BRASK_ASSERT(count >= 0);
  UNLOCK(c->m_lock);
  if (count) return;
  // Only the worker drops the list's reference, after unlinking; nothing else can reach c now.
  c->m_link.Unlink();
  if (c->m_socket >= 0) close(c->m_socket);
  while (NetConnection::WRITEBLOCK* block = c->m_pendingWrites.Head()) {
    SMemFree(block->m_data, __FILE__, __LINE__);
    // Wakes a sender waiting in OsNetSendBlocking, which would otherwise sit out its whole
    // timeout.
    if (block->m_completionEvent) block->m_completionEvent->Set();
    c->m_pendingWrites.UnlinkNode(block);
    delete block;
  }
  // The load counts a connection until its last reference goes, not until its socket closes, so
  // closed connections still held by an owner weigh in OsNetChooseWorker.
  if (c->m_worker) c->m_worker->m_load--;
  delete c;
}

// Only asks for the close: the worker carries it out in a later pass, frees blocks still queued
// without sending them, and reports the end.
void OsNetClose(NetConnection* c) {
  BRASK_VALIDATE(c, "connection");
  LOCK(c->m_lock);
  c->m_closeRequested = true;
  UNLOCK(c->m_lock);
  if (c->m_worker) OsNetWakeWorker(c->m_worker);
}

bool OsNetIsClosed(NetConnection* c) {
  BRASK_VALIDATE(c, "connection");
  LOCK(c->m_lock);
  // Stays false after OsNetClose until the worker has really closed the socket.
  bool closed = c->m_socket < 0;
  UNLOCK(c->m_lock);
  return closed;
}

void OsNetGetAddress(NetConnection* c, NETADDR* address) {
  BRASK_VALIDATE(c && address, "connection && address");
  LOCK(c->m_lock);
  *address = c->m_peer;
  UNLOCK(c->m_lock);
}

// The worker copies callback and parameter under the lock but calls without it, so a call already
// under way may still use the old callback after this returns.
void OsNetSetCallback(NetConnection* c, OSNETCALLBACK callback) {
  BRASK_VALIDATE(c, "connection");
  LOCK(c->m_lock);
  c->m_callback = callback;
  UNLOCK(c->m_lock);
}

void OsNetSetUserData(NetConnection* c, void* parameter) {
  BRASK_VALIDATE(c, "connection");
  LOCK(c->m_lock);
  c->m_parameter = parameter;
  UNLOCK(c->m_lock);
}

uint32_t OsNetGetState(NetConnection* c) {
  BRASK_VALIDATE(c, "connection");
  LOCK(c->m_lock);
  uint32_t state = c->m_state;
  UNLOCK(c->m_lock);
  return state;
}

bool OsNetListen(uint16_t port, OSNETCALLBACK callback, void* parameter) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  int reuse = 1;
  // Lets a restarted program bind the port while old connections on it linger in TIME_WAIT.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(fd, 100) != 0) {
    // No worker knows the descriptor yet, so it is closed here; once the listener is linked below,
    // the worker uses it.
    close(fd);
    return false;
  }
  OsNetWorker* worker = OsNetChooseWorker();
  ListenRequest* listener = new ListenRequest();
  listener->m_port = port;
  listener->m_callback = callback;
  listener->m_parameter = parameter;
  listener->m_worker = worker;
  listener->m_socket = fd;
  listener->m_refCount = 1;
  LOCK(worker->m_lockB);
  worker->m_pendingListeners.LinkNode(listener, BTPL_LINK_BEFORE);
  worker->m_load++;
  UNLOCK(worker->m_lockB);
  OsNetWakeWorker(worker);
  return true;
}

// Posts a control to each worker, since the listener may sit with any of them. Each needs its own
// record because the worker deletes it after applying it. The change takes effect in the worker's
// next pass, not on return.
void OsNetEnableListen(uint16_t port, bool enable) {
  for (OsNetWorker& worker : g_osNetWorkers) {
    ListenControl* control = new ListenControl();
    control->m_port = port;
    control->m_enable = enable;
    LOCK(worker.m_lockB);
    worker.m_controls.LinkNode(control, BTPL_LINK_BEFORE);
    UNLOCK(worker.m_lockB);
    OsNetWakeWorker(&worker);
  }
}
