// Shared parts of the client services' files: the server-message handlers, the
// string reader that keeps a bounded prefix, and the process-wide state.
#pragma once

#include <cstdint>

#include "ClientServices/ClientConnection.h"
#include "SErr.h"

class CDataStore;
class CLoginController;
class LoginResponse;

// Reads a zero-terminated text, keeping at most chars - 1 characters in out (always
// terminated) and skipping the rest. False when the message ends before the zero.
bool ClientReadText(CDataStore* msg, char* out, uint32_t chars);
// Splits "host" or "host:port" into host (chars bytes) and the port, which is the
// login port without one; an empty text names the default login server.
uint16_t ClientSplitAddress(const char* text, char* host, uint32_t chars);
// A line in "connection.log" for a server message that is dropped.
void ClientLogDropped(const char* what, NETMESSAGE msgId, uint32_t bytes);
// Bytes of msg not yet read (0 after an over-read).
uint32_t ClientBytesLeft(const CDataStore* msg);
// The glue manager's log, when installed.
// Runs the callback set by ClientServices_SetBeforeLogout.
void ClientRunBeforeLogout();
void ClientLogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

int32_t ClientHandleAuthChallenge(ClientConnection* conn, NETMESSAGE msgId, CDataStore* msg);
int32_t ClientHandleAuthResponse(ClientConnection* conn, NETMESSAGE msgId, CDataStore* msg);
int32_t ClientHandleCharEnum(ClientConnection* conn, NETMESSAGE msgId, CDataStore* msg);
int32_t ClientHandleCharCreate(ClientConnection* conn, NETMESSAGE msgId, CDataStore* msg);
int32_t ClientHandleCharDelete(ClientConnection* conn, NETMESSAGE msgId, CDataStore* msg);
int32_t ClientHandleCharLoginFailed(ClientConnection* conn, NETMESSAGE msgId, CDataStore* msg);
int32_t ClientHandleLogoutResponse(ClientConnection* conn, NETMESSAGE msgId, CDataStore* msg);
int32_t ClientHandleLogoutComplete(ClientConnection* conn, NETMESSAGE msgId, CDataStore* msg);
int32_t ClientHandleLogoutCancelAck(ClientConnection* conn, NETMESSAGE msgId, CDataStore* msg);

// Sends a message of opcode alone.
void ClientSendEmpty(ClientConnection* conn, uint32_t opcode);

// Process-wide state of ClientServices.cpp.
extern ClientConnection* s_currentConnection;
LoginResponse* ClientServicesLoginAdapter();
// ClientServicesLogin.cpp: applies the login session's queued notifications; destroys it.
void ClientServicesPollLogin();
void ClientServicesDestroyLogin();

// The program's own broken assumptions (never server data).
#define CLIENT_ASSERT(expr, text)                                                    \
  do {                                                                               \
    if (!(expr)) SErrDisplayError(BRASK_ERR_ASSERT, __FILE__, __LINE__, text, 0, 1); \
  } while (0)
