// A small TCP layer: IPv4 addresses, name resolution, and connections and
// listeners served by four worker threads ("Net Thread 0" to "Net Thread 3")
// that wait in poll for at most 2 seconds and report to the owner's callback.
//
// A connection is met by its owner only as the first argument of its callback;
// an owner that keeps it adds a reference there (OsNetAddRef) and releases it
// when done. Callbacks run on a worker thread, holding that worker's list lock
// and not the connection's own lock: a callback may send, close and take or drop
// references, but must not wait for another worker pass. Received bytes are
// outside data; nothing here asserts on them.
#pragma once

#include <cstdint>

// An IPv4 socket address, laid out like the system's (16 bytes).
struct NETADDR {
  uint16_t family;   // 2 = IPv4
  uint16_t port;     // network byte order
  uint32_t address;  // network byte order
  uint8_t zero[8];
};
static_assert(sizeof(NETADDR) == 16, "NETADDR is the system's 16-byte address");

class NetConnection;

// Callback events.
#define OS_NET_CONNECTED 0u  // a connect completed, or a listener accepted this connection
#define OS_NET_DATA 1u       // data/length are the received bytes not yet consumed
#define OS_NET_DISCONNECTED 2u
#define OS_NET_CONNECT_FAILED 3u

// For OS_NET_DATA the callback stores in *consumed (0 on entry) how many bytes
// it used; the rest is offered again, followed by newer bytes. Other events have
// null data and length 0. The result is ignored.
typedef int32_t (*OSNETCALLBACK)(NetConnection* connection, const NETADDR* peer, uint32_t event, void* parameter,
                                 const void* data, uint32_t length, uint32_t* consumed);
// Called once by OsNetResolveHost: the addresses (null and 0 when none).
typedef void (*OSNETRESOLVECALLBACK)(const NETADDR* addresses, uint32_t count, void* parameter, uint16_t port);

// Starts the four workers; true. Calls nest: only the first starts threads.
bool OsNetCreateWorkerThreads();
// Stops the workers once every OsNetCreateWorkerThreads has its matching call;
// waits (about 2 seconds at most) until they have ended. Open connections stay.
void OsNetDestroyWorkerThreads();
// The kernel thread id of worker index's thread, 0 while it is not running.
uint32_t OsNetGetWorkerThreadId(uint32_t index);

// Connects to an IPv4 address (network order) and port (host order). The owner
// hears OS_NET_CONNECTED or OS_NET_CONNECT_FAILED on a worker thread.
void OsNetConnect(uint32_t address, uint16_t port, OSNETCALLBACK callback, void* parameter);
// 1 when everything was written at once; else 0: the rest is queued and written
// by the worker (connecting or connected), or nothing happens (other states).
int32_t OsNetSend(NetConnection* connection, const void* data, uint32_t length);
// Result codes of OsNetSendBlocking.
#define OS_NET_SEND_OK 0
#define OS_NET_SEND_NO_SOCKET 1
#define OS_NET_SEND_TIMEOUT 2
#define OS_NET_SEND_ERROR 3
// Waits for the queue to drain, then sends on the calling thread until all is
// written or timeout milliseconds pass; *sent (may be null) gets the bytes sent.
// Must not be called from a callback. A send error marks the connection for closing.
int32_t OsNetSendBlocking(NetConnection* connection, const void* data, uint32_t length, uint32_t* sent,
                          uint32_t timeout);
NetConnection* OsNetAddRef(NetConnection* connection);
// Drops a reference; the last one destroys the connection.
void OsNetRelease(NetConnection* connection);
// Asks the worker to close the connection on its next pass (OS_NET_DISCONNECTED follows).
void OsNetClose(NetConnection* connection);
// True when the connection has no socket.
bool OsNetIsClosed(NetConnection* connection);
void OsNetGetAddress(NetConnection* connection, NETADDR* address);
void OsNetSetCallback(NetConnection* connection, OSNETCALLBACK callback);
void OsNetSetUserData(NetConnection* connection, void* parameter);
// The state of a connection: 0 none, 1 connecting, 2 connected, 3 closed.
uint32_t OsNetGetState(NetConnection* connection);

// Listens on every local address at port (host order); accepted connections are
// reported OS_NET_CONNECTED to the callback. False when the port cannot be bound.
bool OsNetListen(uint16_t port, OSNETCALLBACK callback, void* parameter);
// Enables or disables the listeners on port; a disabled listener closes its
// socket when the next connection arrives.
void OsNetEnableListen(uint16_t port, bool enable);

// Looks name up and calls callback once on the calling thread before returning. True.
bool OsNetResolveHost(const char* name, uint16_t port, OSNETRESOLVECALLBACK callback, void* parameter);
// The first IPv4 address of name (this host's name when null), network order; 0 when unknown.
uint32_t OsNetGetHostAddress(const char* name);

void OsNetAddrFromIp(uint32_t address, uint16_t port, NETADDR* out);
// The address (network order); *port (may be null) gets the port in host order.
uint32_t OsNetAddrGetAddress(const NETADDR* addr, uint16_t* port);
// "a.b.c.d:port" (address bytes in memory order, port in host order), cut to size. Returns buffer.
char* OsNetAddrToString(const NETADDR* addr, char* buffer, uint32_t size);
// Dotted IPv4 text, optionally ":port"; false when the address part does not parse.
bool OsNetAddrFromString(const char* text, NETADDR* out);
// Results of OsNetAddrCompare.
#define OS_NET_ADDR_EQUAL 0
#define OS_NET_ADDR_ADDRESS 1
#define OS_NET_ADDR_PORT 3
#define OS_NET_ADDR_FAMILY 4
// True when a and b are equal; *result (may be null) gets what differs first
// (family, then port, then address).
bool OsNetAddrCompare(const NETADDR* a, const NETADDR* b, int32_t* result);
uint32_t OsNetByteSwap32(uint32_t value);
// The address 255.255.255.255 with port (host order).
void OsNetAddrBroadcast(uint16_t port, NETADDR* out);
// The scheduler's wait for network events: nothing to do on this platform.
void OsNetWaitForEvents(uint32_t timeout);
