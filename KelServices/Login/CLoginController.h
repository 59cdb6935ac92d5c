// CLoginController: the main-thread owner of a login session. It starts logins,
// carries the session's notifications from the network and timer threads to the
// main thread, where it applies them in arrival order during the poll event, and
// answers an accepted challenge with the proof, so that a login completes without
// any screen taking part.
//
// Threads: StateChanged and TransferData (the session's LoginResponse) from any
// thread; everything else on the main thread. The queue has its own lock, held only
// to add or take notifications, never while one is applied. LOGIN_STATE_PATCH_REQUIRED
// carries a copy of the session's offer (when one has arrived), which becomes the
// main thread's own when the state is applied.
#pragma once

#include <cstdint>

#include "HandoffQueue.h"
#include "Login/Login.h"

class CLoginController final : public LoginResponse {
public:
  // target receives the notifications on the main thread (may be null).
  explicit CLoginController(LoginResponse* target);
  // Destroys the session (its threads stop), then drops what is still queued.
  ~CLoginController();
  CLoginController(const CLoginController&) = delete;
  CLoginController& operator=(const CLoginController&) = delete;

  // Starts a login of account with password at host and port. Returns false (and
  // does nothing) while the session's link is still busy with an earlier connection.
  // What the earlier session still had queued is dropped, its end's report included.
  bool Start(const char* host, uint16_t port, const char* account, const char* password);
  // Applies the notifications queued before the call: each goes to the target, and
  // LOGIN_STATE_CHECKSUM is answered with the proof. Returns how many were applied.
  uint32_t Poll();
  // Registers (or removes) Poll as a poll-event handler of the current event context.
  void RegisterPollHandler();
  void UnregisterPollHandler();

  Login* GetLogin() { return m_login; }
  // The offer of the last LOGIN_STATE_PATCH_REQUIRED applied that carried one, or null
  // when none has been applied since Start. Main thread; rewritten only by Poll.
  const LOGIN_TRANSFER_OFFER* GetTransferOffer() const { return m_hasOffer ? &m_offer : nullptr; }

  // LoginResponse: queued for the main thread.
  void StateChanged(uint32_t kind, uint32_t code, const char* text) override;
  void TransferData(const uint8_t* bytes, uint16_t count) override;

private:
  struct Node {
    Node* m_next;
    uint32_t m_kind;  // a LOGIN_STATE, or TRANSFER_DATA
    uint32_t m_code;
    bool m_hasText;
    char m_text[LOGIN_ADDRESS_TEXT];
    uint16_t m_count;  // bytes behind the node (TransferData)
    bool m_hasOffer;   // a LOGIN_TRANSFER_OFFER behind the node
  };
  static constexpr uint32_t TRANSFER_DATA = 0xFFFFFFFFu;

  static int32_t PollHandler(const void* data, void* param);

  LoginResponse* m_target;
  HandoffQueue<Node> m_queue;
  Login* m_login;
  LOGIN_TRANSFER_OFFER m_offer = {};
  bool m_hasOffer = false;
};
