// ClientConnection's realm list: the fetch from the login server, its parse and the
// connect to the chosen realm.
#include "ClientServices/ClientConnection.h"

#include <cstdlib>
#include <cstring>

#include "Base/CDataStore.h"
#include "ClientServices/ClientServices.h"
#include "ClientServices/ClientServicesInternal.h"
#include "ClientServices/RealmList.h"
#include "Net/NetClient.h"
#include "SLog.h"
#include "SMem.h"
#include "SStr.h"

namespace {

// Smallest realm entry on the wire: kind, flags, two empty texts, value.
constexpr uint32_t kMinRealmEntry = 4 + 1 + 1 + 1 + 4;

}  // namespace

// The port follows the last colon and counts only within 1 to 65535. "host:8085" gives "host" and
// 8085; "host:70000" also gives "host", but keeps CLIENT_LOGIN_PORT, 3724.
uint16_t ClientSplitAddress(const char* text, char* host, uint32_t chars) {
  strncpy(host, text, chars - 1);
  host[chars - 1] = 0;
  // At most chars - 1 characters are written, so the zero set above still ends the default name.
  if (!host[0]) strncpy(host, CLIENT_DEFAULT_REALM_LIST, chars - 1);
  uint16_t port = CLIENT_LOGIN_PORT;
  char* colon = strrchr(host, ':');
  if (colon) {
    long value = strtol(colon + 1, nullptr, 10);
    if (value > 0 && value < 65536) port = uint16_t(value);
    *colon = 0;
  }
  return port;
}

void ClientConnection::Connect(LoginResponse* receiver) {
  CLIENT_ASSERT(m_statusComplete == 1, "m_statusComplete == 1");
  BeginOperation(COP_CONNECT, CSTATUS_CONNECTING);
  // A live connection ends the operation at once and keeps its realm list; no new fetch starts.
  if (m_connected) {
    CompleteOperation(1, RESPONSE_CONNECTED);
    return;
  }
  m_realmList.Clear();
  m_realmIndex = 0;
  m_challengePending = 0;
  m_sessionSent = 0;
  StartRealmFetch(receiver);
}

void ClientConnection::GetRealmList(LoginResponse* receiver) {
  BeginOperation(COP_GET_REALMS, REALM_LIST_IN_PROGRESS);
  StartRealmFetch(receiver);
}

void ClientConnection::StartRealmFetch(LoginResponse* receiver) {
  // One fetch exists at a time: an earlier one is destroyed with whatever it had not yet
  // delivered.
  EndRealmFetch();
  void* memory = SMemAlloc(sizeof(RealmList), __FILE__, __LINE__, 0);
  // The fetch gets the address of m_loginData, not a copy, so it reads the account name and key as
  // they stand when the challenge is sent.
  m_realmFetch = new (memory) RealmList(this, &m_loginData, receiver ? receiver : ClientServicesLoginAdapter());
  char host[256];
  uint16_t port = ClientSplitAddress(ClientServices_GetRealmListAddress(), host, sizeof(host));
  m_realmFetch->Start(host, port);
}

void ClientConnection::EndRealmFetch() {
  if (!m_realmFetch) return;
  RealmList* fetch = m_realmFetch;
  // The member is cleared before the destructor runs, so nothing reached from there can find a
  // half-destroyed fetch.
  m_realmFetch = nullptr;
  fetch->~RealmList();
  SMemFree(fetch, __FILE__, __LINE__, 0);
}

void ClientConnection::PollRealmList() {
  // The fetch is freed only after Poll has returned, since Poll still walks its own nodes while it
  // calls HandleRealmList.
  if (m_realmFetch && m_realmFetch->Poll()) EndRealmFetch();
}

void ClientConnection::HandleRealmList(int32_t kind, CDataStore* reply) {
  if (kind == REALM_FETCH_REJECTED) {
    FailOperation(AUTH_SESSION_EXPIRED);
    return;
  }
  if (kind != REALM_FETCH_REPLY || !reply) {
    FailOperation(REALM_LIST_FAILED);
    return;
  }
  uint8_t count = 0;
  reply->Get8(count);
  bool overRead = reply->m_read > reply->m_size;
  // Checks the count before the list is sized: 3 realms need at least 3 * 11 = 33 unread bytes,
  // otherwise the reply is refused without reading an entry.
  if (!overRead && uint64_t(count) * kMinRealmEntry > ClientBytesLeft(reply)) overRead = true;
  if (!overRead) {
    m_realmList.SetCount(count);
    for (uint32_t i = 0; i < count && !overRead; ++i) {
      REALM_INFO& realm = m_realmList.Index(i);
      realm = REALM_INFO();
      realm.index = uint8_t(i);
      uint32_t kindValue = 0;
      reply->Get32(kindValue).Get8(realm.flags);
      realm.kind = int32_t(kindValue);
      ClientReadText(reply, realm.name, REALM_NAME_CHARS);
      ClientReadText(reply, realm.address, REALM_ADDRESS_CHARS);
      reply->Get32(realm.value);
      // A short entry stops the loop here, before the next one is read.
      overRead = reply->m_read > reply->m_size;
    }
  }
  // The entries must end exactly at the message's end; left-over bytes make the whole list
  // invalid.
  if (!overRead && reply->m_read == reply->m_size) {
    // A connect goes on to the chosen realm with its operation still open, while a plain list
    // request is finished here.
    if (m_currentOp == COP_CONNECT)
      ConnectToRealm();
    else
      CompleteOperation(1, REALM_LIST_SUCCESS);
    return;
  }
  SLogWrite(NetConnectionLog(), "Realm list of %u bytes with %u realms does not parse: dropped", reply->m_size,
            unsigned(count));
  // Entries parsed before the error are removed too, so no partial list can be enumerated.
  m_realmList.Clear();
  FailOperation(REALM_LIST_INVALID);
}

void ClientConnection::ConnectToRealm() {
  const char* wanted = ClientServices_GetRealmName();
  for (uint32_t i = 0; i < m_realmList.Count(); ++i) {
    const REALM_INFO& realm = m_realmList.Index(i);
    // The first realm whose name matches wins; its index is stored before the connect starts, and
    // an empty list falls through to the failure below.
    if (SStrCmpI(realm.name, wanted) == 0) {
      m_realmIndex = i;
      NetClientConnect(this, realm.address);
      return;
    }
  }
  FailOperation(REALM_LIST_REALM_NOT_FOUND);
}
