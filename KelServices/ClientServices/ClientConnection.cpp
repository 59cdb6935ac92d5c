#include "ClientServices/ClientConnection.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Base/CDataStore.h"
#include "ClientServices/ClientServices.h"
#include "ClientServices/ClientServicesInternal.h"
#include "ClientServices/RealmList.h"
#include "Net/NetClient.h"
#include "SLog.h"
#include "SMem.h"
#include "WDataStore.h"

namespace {

const NETMESSAGE kHandled[] = {
    SMSG_AUTH_CHALLENGE,  SMSG_AUTH_RESPONSE,     SMSG_CHAR_ENUM,       SMSG_CHAR_CREATE, SMSG_CHARACTER_LOGIN_FAILED,
    SMSG_LOGOUT_COMPLETE, SMSG_LOGOUT_CANCEL_ACK, SMSG_LOGOUT_RESPONSE, SMSG_CHAR_DELETE,
};

void LogOperation(const char* verb, int32_t op, int32_t code, const char* result) {
  char opText[16], codeText[16];
  const char* opName = ClientOpName(op);
  if (!opName) snprintf(opText, sizeof(opText), "%d", op), opName = opText;
  const char* codeName = code >= 0 && code <= REALM_LIST_REALM_NOT_FOUND ? ClientStatusName(code) : nullptr;
  if (!codeName) snprintf(codeText, sizeof(codeText), "%d", code), codeName = codeText;
  ClientLogPrintf("ClientConnection %s: %s code=%s %s", verb, opName, codeName, result);
}

}  // namespace

void ClientLogPrintf(const char* format, ...) {
  const CLIENTSERVICESHOOKS* hooks = ClientServicesHooks();
  if (!hooks->logLine) return;
  char line[512];
  va_list args;
  va_start(args, format);
  vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  hooks->logLine(line);
}

void ClientLogDropped(const char* what, NETMESSAGE msgId, uint32_t bytes) {
  SLogWrite(NetConnectionLog(), "Message ID %u (%s) of %u bytes: dropped", unsigned(msgId), what, bytes);
}

uint32_t ClientBytesLeft(const CDataStore* msg) { return msg->m_read < msg->m_size ? msg->m_size - msg->m_read : 0; }

bool ClientReadText(CDataStore* msg, char* out, uint32_t chars) {
  uint32_t kept = 0;
  for (;;) {
    if (msg->m_read >= msg->m_size) {
      if (msg->m_read == msg->m_size) {
        uint8_t past = 0;
        msg->Get8(past);  // marks the over-read
      }
      out[kept] = 0;
      return false;
    }
    char c = 0;
    msg->Get8(c);
    if (c == 0) break;
    if (kept + 1 < chars) out[kept++] = c;
  }
  out[kept] = 0;
  return true;
}

void ClientSendEmpty(ClientConnection* conn, uint32_t opcode) {
  WDataStore msg;
  msg.Put32(opcode);
  msg.Finalize();
  NetClientSend(conn, &msg);
}

ClientConnection::ClientConnection() = default;

ClientConnection::~ClientConnection() { EndRealmFetch(); }

int32_t ClientConnection::Initialize(const CLIENT_LOGIN_DATA* data) {
  if (!m_statusComplete) FailOperation(RESPONSE_FAILURE);
  m_currentOp = COP_INIT;
  if (!m_initialized && !NetClient::Initialize()) {
    m_currentOp = COP_NONE;
    return 0;
  }
  m_statusComplete = 1;
  m_lastResult = 1;
  m_statusCode = RESPONSE_SUCCESS;
  if (!m_initialized) {
    for (NETMESSAGE id : kHandled) NetClientSetMessageHandler(this, id, ClientServicesHandleMessage, this);
  }
  m_initialized = 1;
  if (data)
    m_loginData = *data;
  else
    memset(&m_loginData, 0, sizeof(m_loginData));
  return 1;
}

void ClientConnection::Shutdown() {
  if (m_initialized) {
    for (NETMESSAGE id : kHandled) NetClientClearMessageHandler(this, id);
    if (!m_statusComplete) FailOperation(RESPONSE_FAILURE);
    if (m_characterLoginSent) {
      LeaveWorldState();
      const CLIENTSERVICESHOOKS* hooks = ClientServicesHooks();
      if (hooks->leaveWorld) hooks->leaveWorld(1, 1, 0);
    }
    if (m_connected) NetClientDisconnect(this);
    EndRealmFetch();
    m_characterList.Clear();
    m_realmList.Clear();
    NetClient::Shutdown();
    m_logoutPending = 0;
    m_initialized = 0;
    m_connected = 0;
  }
}

void ClientConnection::BeginOperation(int32_t op, int32_t code, CLIENTCOMPLETIONPROC callback, void* object) {
  m_completionProc = callback;
  m_completionObject = object;
  m_currentOp = op;
  m_statusCode = code;
  m_statusComplete = 0;
  LogOperation("Initiating", op, code, "");
}

void ClientConnection::RunCompletionCallback() {
  CLIENTCOMPLETIONPROC proc = m_completionProc;
  void* object = m_completionObject;
  m_completionProc = nullptr;
  m_completionObject = nullptr;
  if (proc) proc(object);
}

void ClientConnection::CompleteOperation(int32_t result, int32_t code) {
  RunCompletionCallback();
  m_lastResult = result;
  m_statusCode = code;
  m_statusComplete = 1;
  LogOperation("Completed", m_currentOp, code, result ? "result=TRUE" : "result=FALSE");
}

int32_t ClientConnection::HandleConnected() {
  CompleteOperation(1, RESPONSE_CONNECTED);
  m_connected = 1;
  return NetClient::HandleConnected();
}

int32_t ClientConnection::HandleDisconnected() {
  m_challengePending = 0;
  m_sessionSent = 0;
  RunCompletionCallback();
  m_statusComplete = 1;
  m_connected = 0;
  m_logoutPending = 0;
  return NetClient::HandleDisconnected();
}

int32_t ClientConnection::HandleConnectFailed() {
  CompleteOperation(0, RESPONSE_FAILED_TO_CONNECT);
  m_connected = 0;
  return NetClient::HandleConnectFailed();
}

int32_t ClientServicesHandleMessage(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg) {
  ClientConnection* conn = static_cast<ClientConnection*>(param);
  CLIENT_ASSERT(conn, "param");
  switch (msgId) {
    case SMSG_AUTH_CHALLENGE: return ClientHandleAuthChallenge(conn, msgId, msg);
    case SMSG_AUTH_RESPONSE: return ClientHandleAuthResponse(conn, msgId, msg);
    case SMSG_CHAR_ENUM: return ClientHandleCharEnum(conn, msgId, msg);
    case SMSG_CHAR_CREATE: return ClientHandleCharCreate(conn, msgId, msg);
    case SMSG_CHAR_DELETE: return ClientHandleCharDelete(conn, msgId, msg);
    case SMSG_CHARACTER_LOGIN_FAILED: return ClientHandleCharLoginFailed(conn, msgId, msg);
    case SMSG_LOGOUT_RESPONSE: return ClientHandleLogoutResponse(conn, msgId, msg);
    case SMSG_LOGOUT_COMPLETE: return ClientHandleLogoutComplete(conn, msgId, msg);
    case SMSG_LOGOUT_CANCEL_ACK: return ClientHandleLogoutCancelAck(conn, msgId, msg);
    default: return 0;
  }
}
