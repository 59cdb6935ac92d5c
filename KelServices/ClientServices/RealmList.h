// RealmList: one fetch of the realm list. It drives its own Kresk::ClientLink, which
// reconnects the authenticated account with its session key and asks for the list.
// The link's notifications arrive on its network and timer threads; the fetch queues
// them and the owning ClientConnection applies them on the main thread (Poll). A
// fetch sends its challenge once and reports exactly one outcome.
#pragma once

#include <atomic>
#include <cstdint>

#include "HandoffQueue.h"
#include "Kresk/KreskClientLink.h"

class ClientConnection;
class LoginResponse;
struct CLIENT_LOGIN_DATA;

class RealmList final : public Kresk::ClientResponse {
public:
  // data must outlive the fetch; receiver gets the link states (may be null).
  RealmList(ClientConnection* connection, const CLIENT_LOGIN_DATA* data, LoginResponse* receiver);
  // Destroys the link first (its threads stop calling in), then drops the queue.
  ~RealmList();
  RealmList(const RealmList&) = delete;
  RealmList& operator=(const RealmList&) = delete;

  // Sets the link connecting and resolves host with port.
  void Start(const char* host, uint16_t port);
  // Main thread: applies the queued notifications in order. True once the link is
  // gone and the fetch may be deleted.
  bool Poll();

  Kresk::ClientLink* GetLink() { return m_link; }

  // Kresk::ClientResponse (network and timer threads).
  int32_t Connected(const NETADDR* peer) override;
  bool Disconnected() override;
  bool ConnectFailed() override;
  bool AuthenticatedTick() override { return true; }
  void ConnectedTick() override;
  void ChallengeAccepted(const uint8_t extra[KRESK_CHALLENGE_EXTRA]) override;
  bool GetProofEntries(Kresk::KreskProofEntries* entries) override { return false; }
  void TransferInitiate(const char*, uint32_t, uint32_t, const uint8_t*) override {}
  void LogonResult(uint8_t code, const uint8_t* key, uint32_t length) override;
  void TransferData(const uint8_t*, uint16_t) override {}
  void RealmListReceived(CDataStore* msg) override;

private:
  enum : uint32_t { EV_STATE, EV_OUTCOME, EV_ENDED };
  struct Node {
    Node* m_next;
    uint32_t m_event;
    int32_t m_value;  // a state (EV_STATE) or a realm-list kind (EV_OUTCOME)
    char m_text[32];
    uint32_t m_bytes;  // reply bytes behind the node (EV_OUTCOME with a reply)
    bool m_hasReply;
  };
  void Queue(uint32_t event, int32_t value, const char* text, const uint8_t* bytes, uint32_t count, bool hasReply);
  // Queues the outcome unless one was queued already.
  void Outcome(int32_t kind, const uint8_t* bytes = nullptr, uint32_t count = 0, bool hasReply = false);
  void Ended(int32_t state);

  ClientConnection* m_connection;
  const CLIENT_LOGIN_DATA* m_data;
  LoginResponse* m_receiver;
  Kresk::ClientLink* m_link;
  std::atomic<bool> m_challengeSent{false};
  std::atomic<bool> m_outcome{false};  // the list arrived or the attempt is given up
  HandoffQueue<Node> m_queue;
  bool m_ended = false;  // main thread: the link is gone
};
