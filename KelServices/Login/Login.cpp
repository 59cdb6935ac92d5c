/*
 * Runs one login over a Kresk::ClientLink and reports its progress to a LoginResponse. The owner
 * sets the credentials and calls Connect; the link then calls back, and its tick sends the logon
 * challenge while a password is held. An accepted challenge raises LOGIN_STATE_CHECKSUM, which the
 * owner answers with SendProof, and LogonResult reports the outcome. The password and the transfer
 * offer are shared between threads and guarded by the link's lock, while the progress flags are
 * atomic.
 */
#include "Login/Login.h"

#include <cstring>

#include "SMem.h"
#include "SRP/SrpWipe.h"

// Starts from LOGIN_STATE_FAILED, which codes 0 and 10 replace, so an unlisted code still gives a
// complete report. Code 6 gives FAILED with LOGIN_ALREADYONLINE; 255, used for a lost connection,
// gives FAILED with LOGIN_FAILED.
void LoginMapResult(uint8_t code, uint32_t* kind, uint32_t* failure) {
  *kind = LOGIN_STATE_FAILED;
  switch (code) {
    case 0:
      *kind = LOGIN_STATE_AUTHENTICATED;
      *failure = LOGIN_OK;
      break;
    case 3: *failure = LOGIN_BANNED; break;
    case 4:
    case 5: *failure = LOGIN_UNKNOWN_ACCOUNT; break;
    case 6: *failure = LOGIN_ALREADYONLINE; break;
    case 7: *failure = LOGIN_NOTIME; break;
    case 8: *failure = LOGIN_DBBUSY; break;
    case 9: *failure = LOGIN_BADVERSION; break;
    case 10:
      *kind = LOGIN_STATE_PATCH_REQUIRED;
      *failure = LOGIN_OK;
      break;
    case 12: *failure = LOGIN_SUSPENDED; break;
    default: *failure = LOGIN_FAILED; break;
  }
}

Login::Login(LoginResponse* response) : m_response(response) { m_link = new Kresk::ClientLink(this); }

Login::~Login() {
  delete m_link;
  m_link = nullptr;
  ForgetPassword();
  SrpWipe(m_sessionKey, sizeof(m_sessionKey));
}

// The length to wipe comes from the string itself, so the wipe must precede the free and the text
// must still be terminated. Callers hold the link's lock, except the destructor, where the link is
// already gone.
void Login::ForgetPassword() {
  if (!m_password) return;
  SrpWipe(m_password, uint32_t(strlen(m_password)));
  SMemFree(m_password, __FILE__, __LINE__, 0);
  m_password = nullptr;
}

void Login::SetCredentials(const char* account, const char* password) {
  // The tick reads both under the link's lock.
  m_link->m_lock.Enter(__FILE__, __LINE__);
  size_t length = account ? strlen(account) : 0;
  if (length > KRESK_ACCOUNT_MAX) length = KRESK_ACCOUNT_MAX;
  if (length) memcpy(m_accountName, account, length);
  m_accountName[length] = 0;
  ForgetPassword();
  // A null password is stored as an empty string, not as null, because a null m_password means
  // that no challenge is due.
  uint32_t bytes = password ? uint32_t(strlen(password)) + 1 : 1;
  m_password = static_cast<char*>(SMemAlloc(bytes, __FILE__, __LINE__, 0));
  memcpy(m_password, password ? password : "", bytes);
  m_link->m_lock.Leave(__FILE__, __LINE__);
}

bool Login::HasPassword() {
  m_link->m_lock.Enter(__FILE__, __LINE__);
  bool has = m_password != nullptr;
  m_link->m_lock.Leave(__FILE__, __LINE__);
  return has;
}

bool Login::CopyTransferOffer(LOGIN_TRANSFER_OFFER* out) {
  m_link->m_lock.Enter(__FILE__, __LINE__);
  bool offered = m_transferOffered;
  if (offered) {
    memcpy(out->name, m_transferName, sizeof(out->name));
    out->size = m_transferSize;
    memcpy(out->md5, m_transferMd5, sizeof(out->md5));
  }
  m_link->m_lock.Leave(__FILE__, __LINE__);
  return offered;
}

bool Login::Connect(const char* host, uint16_t port) {
  if (m_link->GetState() != Kresk::ClientLink::STATE_DISCONNECTED) return false;
  // An earlier login's offer is not this one's.
  m_link->m_lock.Enter(__FILE__, __LINE__);
  m_transferOffered = false;
  m_link->m_lock.Leave(__FILE__, __LINE__);
  // Raised before the name is resolved, so that a second Connect in the meantime is refused. A
  // true return means only that the attempt has begun; its outcome arrives through the callbacks.
  m_link->SetState(Kresk::ClientLink::STATE_CONNECTING);
  OsNetResolveHost(host, port, Kresk::ClientLink::KreskResolveCallback, m_link);
  return true;
}

void Login::SendProof(const uint8_t input[KRESK_PROOF_INPUT]) {
  if (!m_connected) return;
  // The server may answer the proof before this thread raises HANDSHAKING. The link
  // hands on every answer only after taking its lock, so holding that lock until
  // HANDSHAKING is raised keeps the outcome (AUTHENTICATED or FAILED) behind it.
  m_link->m_lock.Enter(__FILE__, __LINE__);
  if (m_link->KreskSendProof(input)) m_response->StateChanged(LOGIN_STATE_HANDSHAKING, 0, nullptr);
  m_link->m_lock.Leave(__FILE__, __LINE__);
}

void Login::TransferReply(bool accept, uint64_t offset) { m_link->TransferReply(accept, offset); }

void Login::TransferCancel() { m_link->TransferCancel(); }

void Login::Disconnect() {
  if (m_connected) m_link->Disconnect();
}

int32_t Login::Connected(const NETADDR* peer) {
  m_connected = true;
  char text[LOGIN_ADDRESS_TEXT] = {};
  if (peer) OsNetAddrToString(peer, text, sizeof(text));
  m_response->StateChanged(LOGIN_STATE_CONNECTED, 0, text);
  return 1;
}

bool Login::Disconnected() {
  m_response->StateChanged(LOGIN_STATE_DISCONNECTED, 0, nullptr);
  // Unless AuthenticatedTick has marked the login as done, the end of the connection is also
  // reported as a failed login, after LOGIN_STATE_DISCONNECTED.
  if (!m_done) {
    m_result = 1;
    LogonResult(255, nullptr, 0);
  }
  // Both flags go back to their starting values, so the same session can serve another Connect.
  m_connected = false;
  m_done = false;
  return false;
}

// Names the server as the cause first, then goes through the same ending as a lost connection.
bool Login::ConnectFailed() {
  m_response->StateChanged(LOGIN_STATE_FAILED, LOGIN_SERVER_DOWN, nullptr);
  return Disconnected();
}

bool Login::AuthenticatedTick() {
  m_done = true;
  return false;
}

// The held password is what triggers the challenge: once it is forgotten, later ticks return at
// once until SetCredentials supplies another.
void Login::ConnectedTick() {
  // The tick holds the link's lock, which also guards the password.
  if (!m_password) return;
  m_response->StateChanged(LOGIN_STATE_AUTHENTICATING, 0, nullptr);
  Kresk::LOGON_CHALLENGE_INFO info = {};
  info.accountName = m_accountName;
  info.password = m_password;
  Kresk::KreskClientIdentity(&info.identity);
  m_link->LogonChallenge(&info);
  // info only points at the password, so it may be wiped only after LogonChallenge has returned.
  ForgetPassword();
}

void Login::ChallengeAccepted(const uint8_t extra[KRESK_CHALLENGE_EXTRA]) {
  memcpy(m_challengeExtra, extra, KRESK_CHALLENGE_EXTRA);
  m_response->StateChanged(LOGIN_STATE_CHECKSUM, 0, nullptr);
}

bool Login::GetProofEntries(Kresk::KreskProofEntries* entries) { return false; }

void Login::TransferInitiate(const char* name, uint32_t sizeLow, uint32_t sizeHigh, const uint8_t md5[16]) {
  // Stored whole before the state change, which the response may answer by copying it.
  m_link->m_lock.Enter(__FILE__, __LINE__);
  // The high half is widened before the shift, so sizes of 4 GiB and more survive: high 1 and low
  // 0 give 4294967296.
  m_transferSize = uint64_t(sizeHigh) << 32 | sizeLow;
  memcpy(m_transferMd5, md5, sizeof(m_transferMd5));
  size_t length = strlen(name);
  // Cuts the name to 259 characters, which leaves room for the terminator.
  if (length >= LOGIN_TRANSFER_NAME) length = LOGIN_TRANSFER_NAME - 1;
  memcpy(m_transferName, name, length);
  m_transferName[length] = 0;
  m_transferOffered = true;
  m_link->m_lock.Leave(__FILE__, __LINE__);
  m_response->StateChanged(LOGIN_STATE_PATCH_REQUIRED, 0, nullptr);
}

void Login::LogonResult(uint8_t code, const uint8_t* key, uint32_t length) {
  uint32_t kind = 0;
  uint32_t failure = 0;
  LoginMapResult(code, &kind, &failure);
  if (code == 0) {
    // Copies no more than the 40 bytes m_sessionKey can hold, and no more than the caller passed.
    uint32_t take = length < KRESK_SESSION_KEY_SIZE ? length : KRESK_SESSION_KEY_SIZE;
    if (key && take) memcpy(m_sessionKey, key, take);
    m_result = 0;
  } else {
    // Code 10, the patch request, also ends up here, although its kind is not LOGIN_STATE_FAILED.
    // m_result is set before the report, so the receiver can already read it.
    m_result = 1;
  }
  m_response->StateChanged(kind, failure, nullptr);
}

void Login::TransferData(const uint8_t* bytes, uint16_t count) { m_response->TransferData(bytes, count); }
