// Login: the client's login session. It holds the account name, the password until
// the logon challenge has used it, and the outcome of one login to the login server,
// and turns the notifications of its Kresk::ClientLink into state changes for its
// LoginResponse. It uses the link only to authenticate: once the proof is accepted
// it lets the connection go.
//
// Threads: the Kresk::ClientResponse operations run on the link's network thread or
// its timer thread; the owner's operations on the owner's (main) thread. The
// LoginResponse is therefore called from those threads and must carry the
// notifications to the main thread itself (CLoginController does).
#pragma once

#include <atomic>
#include <cstdint>

#include "Kresk/KreskClientLink.h"

// Kinds of LoginResponse::StateChanged.
enum LOGIN_STATE : uint32_t {
  LOGIN_STATE_INITIALIZED = 0,
  LOGIN_STATE_CONNECTING = 1,
  LOGIN_STATE_HANDSHAKING = 2,
  LOGIN_STATE_AUTHENTICATING = 3,
  LOGIN_STATE_AUTHENTICATED = 4,
  LOGIN_STATE_FAILED = 5,
  LOGIN_STATE_PATCH_REQUIRED = 6,
  LOGIN_STATE_CHECKSUM = 7,
  LOGIN_STATE_CONNECTED = 8,
  LOGIN_STATE_DISCONNECTED = 9,
  REALM_LIST_CONNECTED = 10,
  REALM_LIST_DISCONNECTED = 11,
  REALM_LIST_CANTCONNECT = 12,
};

// Codes of LOGIN_STATE_FAILED.
enum LOGIN_RESULT : uint32_t {
  LOGIN_OK = 0,
  LOGIN_INVALID_CHALLENGE_MESSAGE = 1,
  LOGIN_SRP_ERROR = 2,
  LOGIN_INVALID_PROOF_MESSAGE = 3,
  LOGIN_BAD_SERVER_PROOF = 4,
  LOGIN_INVALID_RECODE_MESSAGE = 5,
  LOGIN_BAD_SERVER_RECODE_PROOF = 6,
  LOGIN_UNKNOWN_ACCOUNT = 7,
  LOGIN_INCORRECT_PASSWORD = 8,
  LOGIN_FAILED = 9,
  LOGIN_SERVER_DOWN = 10,
  LOGIN_BANNED = 11,
  LOGIN_BADVERSION = 12,
  LOGIN_ALREADYONLINE = 13,
  LOGIN_NOTIME = 14,
  LOGIN_DBBUSY = 15,
  LOGIN_SUSPENDED = 16,
};

#define LOGIN_ADDRESS_TEXT 32u
#define LOGIN_TRANSFER_NAME 260u

// A file the server offers, as one whole: name, size and MD5 of the same offer.
struct LOGIN_TRANSFER_OFFER {
  char name[LOGIN_TRANSFER_NAME];
  uint64_t size;
  uint8_t md5[16];
};

// The receiver of a session's notifications (network and timer threads).
class LoginResponse {
public:
  // kind from LOGIN_STATE, code from LOGIN_RESULT (0 unless failed), text or null.
  virtual void StateChanged(uint32_t kind, uint32_t code, const char* text) = 0;
  virtual void TransferData(const uint8_t* bytes, uint16_t count) = 0;

protected:
  ~LoginResponse() = default;
};

// The session's report for a result code of the link.
void LoginMapResult(uint8_t code, uint32_t* kind, uint32_t* failure);

class Login final : public Kresk::ClientResponse {
public:
  // Creates the link with this session as its response; response is not owned.
  explicit Login(LoginResponse* response);
  // Destroys the link first (its threads stop calling in), then wipes the secrets.
  ~Login();
  Login(const Login&) = delete;
  Login& operator=(const Login&) = delete;

  // Keeps the account name (at most 63 characters) and a copy of the password,
  // replacing (and wiping) an older one. Serialised with the link's tick, which uses them.
  void SetCredentials(const char* account, const char* password);
  // Sends the proof with input when connected; then LOGIN_STATE_HANDSHAKING, always
  // before the notification of the proof's outcome. Does nothing while not connected
  // or when the link no longer awaits a proof.
  void SendProof(const uint8_t input[KRESK_PROOF_INPUT]);
  void TransferReply(bool accept, uint64_t offset);
  void TransferCancel();
  // Closes the link's connection when connected.
  void Disconnect();
  // Starts a login on a disconnected link: resolves host and connects to port.
  // LOGIN_STATE_CONNECTING is the owner's to raise. Returns false when the link is busy.
  bool Connect(const char* host, uint16_t port);
  bool HasPassword();
  // Copies this login's transfer offer under the link's lock, so that the copy is one
  // offer whole. False (out untouched) while none has arrived since Connect. Any thread.
  bool CopyTransferOffer(LOGIN_TRANSFER_OFFER* out);

  // Kresk::ClientResponse.
  int32_t Connected(const NETADDR* peer) override;
  bool Disconnected() override;
  bool ConnectFailed() override;
  bool AuthenticatedTick() override;
  void ConnectedTick() override;
  void ChallengeAccepted(const uint8_t extra[KRESK_CHALLENGE_EXTRA]) override;
  bool GetProofEntries(Kresk::KreskProofEntries* entries) override;
  void TransferInitiate(const char* name, uint32_t sizeLow, uint32_t sizeHigh, const uint8_t md5[16]) override;
  void LogonResult(uint8_t code, const uint8_t* key, uint32_t length) override;
  void TransferData(const uint8_t* bytes, uint16_t count) override;
  void RealmListReceived(CDataStore* msg) override {}

  std::atomic<bool> m_connected{false};
  std::atomic<bool> m_done{false};
  std::atomic<int32_t> m_result{-1};  // -1 running, 0 authenticated, 1 failed
  char m_accountName[KRESK_ACCOUNT_MAX + 1] = {};
  char* m_password = nullptr;  // guarded by the link's m_lock
  uint8_t m_sessionKey[KRESK_SESSION_KEY_SIZE] = {};
  // The offer's fields are written on the network thread: guarded by the link's
  // m_lock, read elsewhere through CopyTransferOffer.
  uint64_t m_transferSize = 0;
  uint8_t m_transferMd5[16] = {};
  char m_transferName[LOGIN_TRANSFER_NAME] = {};
  bool m_transferOffered = false;  // an offer arrived since Connect
  uint8_t m_challengeExtra[KRESK_CHALLENGE_EXTRA] = {};
  Kresk::ClientLink* m_link;
  LoginResponse* m_response;

private:
  void ForgetPassword();
};
