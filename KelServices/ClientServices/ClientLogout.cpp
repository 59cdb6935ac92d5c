// ClientConnection's logout and quit, and the handlers of the server's logout answers.
#include "ClientServices/ClientServices.h"

#include "Base/CDataStore.h"
#include "ClientServices/ClientServicesInternal.h"
#include "Evt/EvtApi.h"

namespace {

// The logout messages carry exactly their fields; anything else is dropped.
bool ReadExactly(CDataStore* msg, NETMESSAGE msgId, const char* what) {
  // A message read to its exact end passes; a shorter or longer one is logged and refused.
  if (msg->IsRead()) return true;
  ClientLogDropped(what, msgId, msg->m_size);
  // Moving the read position to the end leaves no unread bytes behind in the dropped message.
  msg->m_read = msg->m_size;
  return false;
}

}  // namespace

void ClientConnection::LeaveWorldState() {
  // The operation is completed only when a world was entered, but the login-sent mark below is
  // cleared in either case.
  if (m_inWorld) {
    CompleteOperation(1, CHAR_LOGIN_SUCCESS);
    m_inWorld = 0;
  }
  m_characterLoginSent = 0;
}

void ClientConnection::RequestLogout(bool quit, bool instant) {
  // An instant request passes even while an ordinary logout is waiting; outside the world nothing
  // is sent.
  if ((m_logoutPending && !instant) || !m_inWorld) return;
  // A connection that is no longer the current one only resets its own state; the server gets no
  // message.
  if (this != s_currentConnection) {
    LeaveWorldState();
    return;
  }
  m_quitAfterLogout = quit ? 1 : 0;
  if (!instant) m_logoutPending = 1;
  // The callback runs before the request goes out, so anything it sends precedes the logout.
  ClientRunBeforeLogout();
  ClientSendEmpty(this, instant ? CMSG_PLAYER_LOGOUT : CMSG_LOGOUT_REQUEST);
}

int32_t ClientHandleLogoutResponse(ClientConnection* conn, NETMESSAGE msgId, CDataStore* msg) {
  uint8_t running = 0;
  msg->Get8(running);
  if (!ReadExactly(msg, msgId, "SMSG_LOGOUT_RESPONSE")) return 1;
  // Zero means refused: clearing the mark lets a later ordinary request through RequestLogout's
  // first test.
  if (!running) conn->m_logoutPending = 0;
  const CLIENTSERVICESHOOKS* hooks = ClientServicesHooks();
  if (hooks->logoutAnswer) hooks->logoutAnswer(running, conn->m_quitAfterLogout);
  return 1;
}

int32_t ClientHandleLogoutComplete(ClientConnection* conn, NETMESSAGE msgId, CDataStore* msg) {
  if (!ReadExactly(msg, msgId, "SMSG_LOGOUT_COMPLETE")) return 1;
  conn->LeaveWorldState();
  // Only the current connection's logout makes the application leave the world; another one just
  // loses its own state.
  if (conn == s_currentConnection) {
    const CLIENTSERVICESHOOKS* hooks = ClientServicesHooks();
    if (hooks->leaveWorld) hooks->leaveWorld(1, 1, 0);
  }
  conn->m_logoutPending = 0;
  if (conn->m_quitAfterLogout) EventPostCloseCurrent();
  return 1;
}

int32_t ClientHandleLogoutCancelAck(ClientConnection* conn, NETMESSAGE msgId, CDataStore* msg) {
  if (!ReadExactly(msg, msgId, "SMSG_LOGOUT_CANCEL_ACK")) return 1;
  conn->m_logoutPending = 0;
  return 1;
}
