// The client services' login session: a CLoginController whose target is the
// services' LoginResponseAdapter, so that every notification of the session is
// applied on the main thread by the poll event (ClientServices_PollNet).
#include "ClientServices/ClientServices.h"

#include <cstring>

#include "ClientServices/ClientServicesInternal.h"
#include "Login/CLoginController.h"
#include "SMem.h"
#include "SStr.h"

namespace {

// The login session's status receiver; the controller calls it on the main thread.
class LoginResponseAdapter final : public LoginResponse {
public:
  void StateChanged(uint32_t kind, uint32_t code, const char* text) override;
  void TransferData(const uint8_t* bytes, uint16_t count) override;
  // Set after construction, because the controller needs the adapter first; null while only a
  // realm fetch uses the adapter.
  CLoginController* m_controller = nullptr;
};

LoginResponseAdapter* s_adapter = nullptr;
CLoginController* s_login = nullptr;

void LoginResponseAdapter::StateChanged(uint32_t kind, uint32_t code, const char* text) {
  const CLIENTSERVICESHOOKS* hooks = ClientServicesHooks();
  // The hook hears every state, and hears it before the login data below is stored.
  if (hooks->loginStatus) hooks->loginStatus(kind, code, text);
  // Only the authenticated state carries on to the copy; the controller is also absent when a
  // realm fetch reports here without any login.
  if (kind != LOGIN_STATE_AUTHENTICATED || !m_controller) return;
  Login* login = m_controller->GetLogin();
  CLIENT_LOGIN_DATA data = {};
  SStrCopy(data.accountName, login->m_accountName, CLIENT_ACCOUNT_NAME);
  data.loginValue = login->m_link->m_loginValue;
  // Name, value and key are copied out of the session, so the connection keeps them after the
  // login has gone. The realm fetch later presents this name and key in its reconnect challenge.
  memcpy(data.sessionKey, login->m_sessionKey, CLIENT_SESSION_KEY);
  ClientServices_SetLoginData(&data);
  ClientServices_SetAccountName(data.accountName);
}

// The patch screen stores the pieces; the services only hand them on.
void LoginResponseAdapter::TransferData(const uint8_t* bytes, uint16_t count) {
  const CLIENTSERVICESHOOKS* hooks = ClientServicesHooks();
  if (hooks->transferData) hooks->transferData(bytes, count);
}

LoginResponseAdapter* Adapter() {
  // Made on first use, by a login or by a realm fetch that was given no receiver, and then shared
  // by both.
  if (!s_adapter) s_adapter = new (SMemAlloc(sizeof(LoginResponseAdapter), __FILE__, __LINE__, 0)) LoginResponseAdapter;
  return s_adapter;
}

}  // namespace

LoginResponse* ClientServicesLoginAdapter() { return Adapter(); }

void ClientServicesPollLogin() {
  if (s_login) s_login->Poll();
}

void ClientServicesDestroyLogin() {
  // The controller goes before the adapter because it was built with the adapter as its target.
  if (s_login) {
    s_login->~CLoginController();
    SMemFree(s_login, __FILE__, __LINE__, 0);
    s_login = nullptr;
  }
  if (s_adapter) {
    s_adapter->~LoginResponseAdapter();
    SMemFree(s_adapter, __FILE__, __LINE__, 0);
    s_adapter = nullptr;
  }
}

void ClientServices_Login(const char* account, const char* password) {
  if (!s_login) {
    // Controller and adapter refer to each other: the controller takes the adapter in its
    // constructor, then the adapter gets its back pointer. Both live on through later logins.
    s_login = new (SMemAlloc(sizeof(CLoginController), __FILE__, __LINE__, 0)) CLoginController(Adapter());
    Adapter()->m_controller = s_login;
  }
  char host[256];
  uint16_t port = ClientSplitAddress(ClientServices_GetRealmListAddress(), host, sizeof(host));
  // While the link is in use no second start is made: the new account and password replace the old
  // ones, and the address worked out above goes unused.
  if (ClientServices_IsLoginBusy()) {
    s_login->GetLogin()->SetCredentials(account, password);
    return;
  }
  // The controller raises LOGIN_STATE_CONNECTING itself (once per login).
  s_login->Start(host, port, account, password);
}

bool ClientServices_IsLoginBusy() {
  // Any link state other than disconnected counts as busy, so a connection still being set up does
  // too. Before the first login there is no session and the answer is false.
  return s_login && s_login->GetLogin()->m_link->GetState() != Kresk::ClientLink::STATE_DISCONNECTED;
}

void ClientServices_DisconnectLogin() {
  if (s_login) s_login->GetLogin()->Disconnect();
}

void ClientServices_SendLoginProof(const uint8_t input[20]) {
  if (s_login) s_login->GetLogin()->SendProof(input);
}

// The data is copied into the current connection, so the caller's structure may be temporary; it
// must not be null, and a connection must exist.
void ClientServices_SetLoginData(const CLIENT_LOGIN_DATA* data) { ClientServices_GetConnection()->m_loginData = *data; }

namespace {
// Null without a session as well as without an offer, which lets the getters below share one test
// and fall back to an empty name, size 0 or a null digest.
const LOGIN_TRANSFER_OFFER* Offer() { return s_login ? s_login->GetTransferOffer() : nullptr; }
}  // namespace

bool ClientServices_HasTransferOffer() { return Offer() != nullptr; }

const char* ClientServices_GetTransferFileName() { return Offer() ? Offer()->name : ""; }

uint64_t ClientServices_GetTransferSize() { return Offer() ? Offer()->size : 0; }

const uint8_t* ClientServices_GetTransferDigest() { return Offer() ? Offer()->md5 : nullptr; }

void ClientServices_ReplyTransfer(bool accept, uint64_t offset) {
  // Without a session the answer is silently dropped.
  if (s_login) s_login->GetLogin()->TransferReply(accept, offset);
}

void ClientServices_CancelTransfer() {
  if (s_login) s_login->GetLogin()->TransferCancel();
}
