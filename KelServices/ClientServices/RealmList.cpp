/*
 * Fetches the realm list over a login-server link of its own and passes the result to a
 * ClientConnection. After Start the link's callbacks lead on step by step: challenge, proof, logon
 * result, list request, reply. They touch neither the connection nor the receiver but put nodes in
 * m_queue, which Poll empties on the main thread. One fetch yields at most one outcome, and once
 * Poll returns true the owner may delete the object.
 */
#include "ClientServices/RealmList.h"

#include <cstdio>
#include <cstring>

#include "Base/CDataStore.h"
#include "ClientServices/ClientConnection.h"
#include "Login/Login.h"
#include "Os/OsNet.h"
#include "SMem.h"
#include "SStr.h"

// The connection, login data and receiver are borrowed and must outlive the fetch.
RealmList::RealmList(ClientConnection* connection, const CLIENT_LOGIN_DATA* data, LoginResponse* receiver)
    : m_connection(connection), m_data(data), m_receiver(receiver) {
  void* memory = SMemAlloc(sizeof(Kresk::ClientLink), __FILE__, __LINE__, 0);
  m_link = new (memory) Kresk::ClientLink(this);
}

RealmList::~RealmList() {
  m_link->~ClientLink();
  SMemFree(m_link, __FILE__, __LINE__, 0);
}

void RealmList::Start(const char* host, uint16_t port) {
  // The state is set before the lookup starts, so the resolve callback finds the link already
  // connecting.
  m_link->SetState(Kresk::ClientLink::STATE_CONNECTING);
  OsNetResolveHost(host, port, Kresk::ClientLink::KreskResolveCallback, m_link);
}

void RealmList::Queue(uint32_t event, int32_t value, const char* text, const uint8_t* bytes, uint32_t count,
                      bool hasReply) {
  // Node and payload share one block, with the bytes directly behind the node, so a single free
  // releases both. The zeroed memory leaves m_text empty when no text is given.
  Node* node = static_cast<Node*>(SMemAlloc(sizeof(Node) + count, __FILE__, __LINE__, SMEM_FLAG_ZERO));
  node->m_event = event;
  node->m_value = value;
  if (text) SStrCopy(node->m_text, text, sizeof(node->m_text));
  node->m_bytes = count;
  node->m_hasReply = hasReply;
  if (count) memcpy(node + 1, bytes, count);
  m_queue.Push(node);
}

void RealmList::Outcome(int32_t kind, const uint8_t* bytes, uint32_t count, bool hasReply) {
  bool expected = false;
  // The first outcome wins, whichever callback brings it. After a reply has been queued, the loss
  // that Ended reports for the same link is ignored.
  if (!m_outcome.compare_exchange_strong(expected, true)) return;
  Queue(EV_OUTCOME, kind, nullptr, bytes, count, hasReply);
}

int32_t RealmList::Connected(const NETADDR* peer) {
  const uint8_t* a = reinterpret_cast<const uint8_t*>(&peer->address);
  // Swaps the two port bytes: a stored 0x8C0E becomes 0x0E8C, printed as 3724.
  uint16_t port = uint16_t((peer->port & 0xFF) << 8 | peer->port >> 8);
  char text[32];
  snprintf(text, sizeof(text), "%d.%d.%d.%d:%u", a[0], a[1], a[2], a[3], unsigned(port));
  Queue(EV_STATE, REALM_LIST_CONNECTED, text, nullptr, 0, false);
  return 1;
}

void RealmList::Ended(int32_t state) {
  Queue(EV_STATE, state, nullptr, nullptr, 0, false);
  Outcome(REALM_FETCH_LOST);
  // Queued last, because the owner deletes the fetch once Poll has seen it; state and outcome must
  // be delivered before.
  Queue(EV_ENDED, 0, nullptr, nullptr, 0, false);
}

// The link is deleted by the owner on the main thread (Poll reports the end).
bool RealmList::Disconnected() {
  Ended(REALM_LIST_DISCONNECTED);
  return false;
}

// A connect that fails also ends the link: the receiver hears that it is gone too.
bool RealmList::ConnectFailed() {
  Queue(EV_STATE, REALM_LIST_CANTCONNECT, nullptr, nullptr, 0, false);
  Ended(REALM_LIST_DISCONNECTED);
  return false;
}

// Runs on every idle tick of the connection: the challenge goes out only once.
void RealmList::ConnectedTick() {
  // The exchange returns the old value, so only the first tick gets past this line.
  if (m_challengeSent.exchange(true)) return;
  Kresk::LOGON_CHALLENGE_INFO info = {};
  info.accountName = m_data->accountName;
  info.sessionKey = m_data->sessionKey;
  Kresk::KreskClientIdentity(&info.identity);
  m_link->ReconnectChallenge(&info);
}

void RealmList::ChallengeAccepted(const uint8_t extra[KRESK_CHALLENGE_EXTRA]) {
  uint8_t input[KRESK_PROOF_INPUT] = {};
  m_link->KreskSendProof(input);
}

void RealmList::LogonResult(uint8_t code, const uint8_t* key, uint32_t length) {
  if (code == 0) {
    // Accepted: the list is requested on the same link, and no outcome is queued yet.
    m_link->RequestRealmList();
  } else if (code == 9 || code == 10) {
    // These two codes end the operation as a failed list, whereas the rejection below ends it as
    // an expired session and also closes the link.
    Outcome(code == 9 ? REALM_FETCH_LOGON_FAILED : REALM_FETCH_LOGON_DOWN);
  } else {
    Outcome(REALM_FETCH_REJECTED);
    m_link->Disconnect();
  }
}

void RealmList::RealmListReceived(CDataStore* msg) {
  // Clamped so that an over-read message yields zero bytes instead of a wrapped count. With base
  // 0, read 1 and size 50, the 49 bytes from offset 1 are copied.
  uint32_t at = msg->m_read <= msg->m_size ? msg->m_read : msg->m_size;
  Outcome(REALM_FETCH_REPLY, msg->m_data + (at - msg->m_base), msg->m_size - at, true);
  // The reply is queued before the link closes, so the loss reported by the closing comes second
  // and is dropped.
  m_link->Disconnect();
}

bool RealmList::Poll() {
  // Takes the whole queue at once; nodes pushed while these are handled wait for the next poll.
  Node* node = m_queue.TakeAll();
  while (node) {
    // Read now, because the node is freed before the loop moves on.
    Node* next = node->m_next;
    if (node->m_event == EV_STATE) {
      if (m_receiver) m_receiver->StateChanged(uint32_t(node->m_value), 0, node->m_text[0] ? node->m_text : nullptr);
    } else if (node->m_event == EV_OUTCOME && m_connection->m_statusComplete) {
      // The operation ended meanwhile (cancelled or replaced): the outcome is late.
    } else if (node->m_event == EV_OUTCOME) {
      if (node->m_hasReply) {
        CDataStore reply;
        // The store only borrows the bytes behind the node, which are freed below, so
        // HandleRealmList has to copy what it keeps.
        reply.m_data = reinterpret_cast<uint8_t*>(node + 1);
        reply.m_base = 0;
        reply.m_alloc = CDataStore::BORROWED;
        reply.m_size = node->m_bytes;
        reply.m_read = 0;
        m_connection->HandleRealmList(node->m_value, &reply);
      } else {
        m_connection->HandleRealmList(node->m_value, nullptr);
      }
    } else {
      // Stays set, so every later poll reports the end as well.
      m_ended = true;
    }
    SMemFree(node, __FILE__, __LINE__, 0);
    node = next;
  }
  return m_ended;
}
