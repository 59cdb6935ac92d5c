/*
 * Wraps IPv4 TCP socket calls so that callers work with plain descriptors and see errno reduced to
 * a result, NETSOCK_WOULDBLOCK or NETSOCK_ERROR. An outgoing socket is created, made non-blocking
 * by a separate call, then connected; if that is still under way, polling for writability and then
 * reading the pending error tells how it ended. A listening socket comes back already
 * non-blocking. Nothing is remembered between calls: the caller owns each descriptor and closes
 * it.
 */
#include "KelConnectionSocket.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

static_assert(sizeof(NETADDR) == sizeof(sockaddr_in), "NETADDR is a sockaddr_in");

// EINPROGRESS is what a non-blocking connect reports while the handshake goes on.
static bool Transient(int error) {
  return error == EAGAIN || error == EWOULDBLOCK || error == EINTR || error == EINPROGRESS;
}

int NetSockCreate(int* error) {
  int sock = socket(AF_INET, SOCK_STREAM, 0);
  if (sock < 0) *error = errno;
  return sock;
}

bool NetSockSetNonBlocking(int sock) {
  int flags = fcntl(sock, F_GETFL, 0);
  return flags >= 0 && fcntl(sock, F_SETFL, flags | O_NONBLOCK) == 0;
}

void NetSockClose(int sock) {
  if (sock >= 0) close(sock);
}

// address is in network byte order and stored as it is; port is in host order and converted here,
// so port 80 goes out as the bytes 00 50.
int NetSockConnect(int sock, uint32_t address, uint16_t port, int* error) {
  sockaddr_in addr;
  memset(&addr, 0, sizeof(addr));
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = address;
  if (connect(sock, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) return 0;
  if (Transient(errno)) return NETSOCK_WOULDBLOCK;
  *error = errno;
  return NETSOCK_ERROR;
}

// Reading SO_ERROR also clears it. True means only that the query worked; the connection stands if
// *error is 0 too.
bool NetSockPendingError(int sock, int* error) {
  socklen_t length = sizeof(*error);
  return getsockopt(sock, SOL_SOCKET, SO_ERROR, error, &length) == 0;
}

// The zero timeout makes this return at once. A failed connect can also show as writable.
bool NetSockPollWritable(int sock) {
  pollfd pfd = {sock, POLLOUT, 0};
  return poll(&pfd, 1, 0) == 1 && (pfd.revents & POLLOUT);
}

// For a nonzero bytes, 0 means the peer closed its side, while NETSOCK_WOULDBLOCK means no data
// yet.
int32_t NetSockRead(int sock, void* buffer, uint32_t bytes) {
  for (;;) {
    ssize_t r = read(sock, buffer, bytes);
    if (r >= 0) return static_cast<int32_t>(r);
    if (errno == EINTR) continue;
    return (errno == EAGAIN || errno == EWOULDBLOCK) ? NETSOCK_WOULDBLOCK : NETSOCK_ERROR;
  }
}

int32_t NetSockWrite(int sock, const void* data, uint32_t bytes) {
  // send with MSG_NOSIGNAL: a write to a socket the peer has closed must end the
  // connection, not the process.
  ssize_t w = send(sock, data, bytes, MSG_NOSIGNAL);
  // A count below bytes is a normal result; the unsent rest stays with the caller.
  if (w > 0) return static_cast<int32_t>(w);
  if (w == 0 || Transient(errno)) return NETSOCK_WOULDBLOCK;
  return NETSOCK_ERROR;
}

bool NetSockGetPeer(int sock, NETADDR* addr) {
  socklen_t length = sizeof(*addr);
  memset(addr, 0, sizeof(*addr));
  if (getpeername(sock, reinterpret_cast<sockaddr*>(addr), &length) == 0) return true;
  memset(addr, 0, sizeof(*addr));
  return false;
}

bool NetSockGetLocal(int sock, NETADDR* addr) {
  socklen_t length = sizeof(*addr);
  memset(addr, 0, sizeof(*addr));
  if (getsockname(sock, reinterpret_cast<sockaddr*>(addr), &length) == 0) return true;
  memset(addr, 0, sizeof(*addr));
  return false;
}

int NetSockListen(uint16_t port, int backlog) {
  int sock = socket(AF_INET, SOCK_STREAM, 0);
  if (sock < 0) return -1;
  int on = 1;
  // Lets bind succeed while connections of an earlier run linger in TIME_WAIT.
  setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
  sockaddr_in addr;
  memset(&addr, 0, sizeof(addr));
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_ANY);
  if (bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || listen(sock, backlog) != 0 ||
      !NetSockSetNonBlocking(sock)) {
    close(sock);
    return -1;
  }
  return sock;
}

int NetSockAccept(int sock) {
  for (;;) {
    int s = accept(sock, nullptr, nullptr);
    if (s >= 0 || errno != EINTR) return s;
  }
}

bool NetSockResolve(const char* name, uint32_t* address) {
  in_addr in;
  if (inet_aton(name, &in)) {
    *address = in.s_addr;
    return true;
  }
  // getaddrinfo rather than gethostbyname: the worker threads resolve too, and
  // gethostbyname's static result is not safe across threads.
  addrinfo hints;
  memset(&hints, 0, sizeof(hints));
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &list) != 0 || !list) return false;
  *address = reinterpret_cast<sockaddr_in*>(list->ai_addr)->sin_addr.s_addr;
  freeaddrinfo(list);
  return true;
}

const char* NetSockErrorText(int error) { return strerror(error); }

int NetSockUnresolvedError() { return EHOSTUNREACH; }
