#include "Login/CLoginController.h"

#include <cstring>
#include <thread>

#include "Evt/EvtApi.h"
#include "SMem.h"
#include "SStr.h"

CLoginController::CLoginController(LoginResponse* target) : m_target(target) { m_login = new Login(this); }

CLoginController::~CLoginController() {
  // The session queues nothing once it is gone; the queue frees what it left.
  delete m_login;
  m_login = nullptr;
}

bool CLoginController::Start(const char* host, uint16_t port, const char* account, const char* password) {
  if (m_login->m_link->GetState() != Kresk::ClientLink::STATE_DISCONNECTED) return false;
  // The link shows the last connection's end a moment before the session has queued
  // its report ("disconnected", "failed"). Wait for that report, then drop it with
  // whatever else is queued: the old session's end is not the new login's failure.
  while (m_login->m_link->IsReportingEnd()) std::this_thread::yield();
  m_queue.Drop();
  m_hasOffer = false;
  m_login->SetCredentials(account, password);
  if (!m_login->m_connected) {
    m_login->m_result = -1;
    StateChanged(LOGIN_STATE_CONNECTING, 0, nullptr);
  }
  return m_login->Connect(host, port);
}

void CLoginController::StateChanged(uint32_t kind, uint32_t code, const char* text) {
  // The offer goes with its state, so that the main thread never reads the fields
  // the network thread writes. A result that asks for a patch before the offer
  // carries none.
  LOGIN_TRANSFER_OFFER offer;
  bool hasOffer = kind == LOGIN_STATE_PATCH_REQUIRED && m_login && m_login->CopyTransferOffer(&offer);
  uint32_t bytes = sizeof(Node) + (hasOffer ? sizeof(LOGIN_TRANSFER_OFFER) : 0);
  Node* node = static_cast<Node*>(SMemAlloc(bytes, __FILE__, __LINE__, SMEM_FLAG_ZERO));
  node->m_kind = kind;
  node->m_code = code;
  if (text) {
    node->m_hasText = true;
    SStrCopy(node->m_text, text, sizeof(node->m_text));
  }
  if (hasOffer) {
    node->m_hasOffer = true;
    memcpy(node + 1, &offer, sizeof(offer));
  }
  m_queue.Push(node);
}

void CLoginController::TransferData(const uint8_t* bytes, uint16_t count) {
  Node* node = static_cast<Node*>(SMemAlloc(sizeof(Node) + count, __FILE__, __LINE__, SMEM_FLAG_ZERO));
  node->m_kind = TRANSFER_DATA;
  node->m_count = count;
  if (count) memcpy(node + 1, bytes, count);
  m_queue.Push(node);
}

uint32_t CLoginController::Poll() {
  // One batch per poll: what arrives while the batch is applied waits for the next,
  // so a chatty server cannot hold the main thread here.
  Node* node = m_queue.TakeAll();
  uint32_t applied = 0;
  while (node) {
    Node* next = node->m_next;
    if (node->m_kind == TRANSFER_DATA) {
      if (m_target) m_target->TransferData(reinterpret_cast<const uint8_t*>(node + 1), node->m_count);
    } else {
      if (node->m_hasOffer) {
        memcpy(&m_offer, node + 1, sizeof(m_offer));
        m_hasOffer = true;
      }
      if (m_target) m_target->StateChanged(node->m_kind, node->m_code, node->m_hasText ? node->m_text : nullptr);
      if (node->m_kind == LOGIN_STATE_CHECKSUM) {
        // The proof's extra bytes and entries are not used by this client.
        static const uint8_t s_noInput[KRESK_PROOF_INPUT] = {};
        m_login->SendProof(s_noInput);
      }
    }
    SMemFree(node, __FILE__, __LINE__, 0);
    node = next;
    ++applied;
  }
  return applied;
}

int32_t CLoginController::PollHandler(const void* data, void* param) {
  static_cast<CLoginController*>(param)->Poll();
  return 1;
}

void CLoginController::RegisterPollHandler() { EventRegisterEx(EVENT_ID_POLL, PollHandler, this, 0.0f); }

void CLoginController::UnregisterPollHandler() { EventUnregisterEx(EVENT_ID_POLL, PollHandler, this, EVENT_MATCH_ALL); }
