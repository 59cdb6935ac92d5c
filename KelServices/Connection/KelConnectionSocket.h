// The few socket operations the connection layer needs, behind one platform-neutral
// face (the system calls live in Linux/KelConnectionSocket.cpp). Every socket is a
// TCP socket over IPv4; addresses travel as NETADDR records (port and address in
// network order) and as IPv4 addresses in network order.
//
// No call here waits on the network once the socket is non-blocking. Any thread.
#pragma once

#include <cstdint>

#include "Os/OsNet.h"

// Results of the read, write and connect operations besides byte counts.
#define NETSOCK_ERROR (-1)       // a hard error: the connection cannot go on
#define NETSOCK_WOULDBLOCK (-2)  // nothing possible now (EAGAIN, EINTR, EINPROGRESS)

// A new TCP socket, or -1 with *error set to the system's reason.
int NetSockCreate(int* error);
// Makes the socket non-blocking; false on failure.
bool NetSockSetNonBlocking(int sock);
void NetSockClose(int sock);

// Starts a connect to address (network order) and port (host order): 0 when it
// completed at once, NETSOCK_WOULDBLOCK while in progress, NETSOCK_ERROR (with
// *error) when it failed at once.
int NetSockConnect(int sock, uint32_t address, uint16_t port, int* error);
// The pending error of a connect (SO_ERROR) into *error; false when it cannot be read.
bool NetSockPendingError(int sock, int* error);
// True when a poll without waiting reports the socket writable.
bool NetSockPollWritable(int sock);

// Reads up to bytes: the count read (> 0), 0 at the end of the stream,
// NETSOCK_WOULDBLOCK when nothing is there, NETSOCK_ERROR. Interrupted reads repeat.
int32_t NetSockRead(int sock, void* buffer, uint32_t bytes);
// Writes up to bytes without ever raising SIGPIPE: the count written (> 0),
// NETSOCK_WOULDBLOCK when nothing could be written now, NETSOCK_ERROR.
int32_t NetSockWrite(int sock, const void* data, uint32_t bytes);

// Peer and local address of a connected socket; false (record zeroed) on failure.
bool NetSockGetPeer(int sock, NETADDR* addr);
bool NetSockGetLocal(int sock, NETADDR* addr);

// A socket bound to every local address at port and listening with backlog, or -1.
int NetSockListen(uint16_t port, int backlog);
// The next pending connection (non-blocking listener), or -1 when none.
int NetSockAccept(int sock);

// Dotted text or a host name to its first IPv4 address (network order); false when
// the name cannot be resolved. A host name is looked up on the calling thread.
bool NetSockResolve(const char* name, uint32_t* address);

// The system's text for an error number.
const char* NetSockErrorText(int error);
// An error number for a host name that cannot be resolved.
int NetSockUnresolvedError();
