#include "Kresk/KreskClientLink.h"

#include <cstdio>
#include <cstring>

#include "Kresk/CDataStoreCache.h"
#include "Os/OsTime.h"
#include "Quorrel/CRandom.h"
#include "SErr.h"
#include "SMem.h"
#include "SRP/SRandomGenerator.h"
#include "SRP/SrpWipe.h"

namespace Kresk {

namespace {

// The login's one random generator, seeded on first use. Logins of several links may
// overlap (the realm-list fetch reconnects while a session lives), so its use is locked.
CCritSect& GeneratorLock() {
  static CCritSect s_lock;
  return s_lock;
}

SRandomGenerator& LoginGenerator() {
  static SRandomGenerator s_generator;
  return s_generator;
}

void CopyUpper(char* out, const char* in, uint32_t max) {
  uint32_t i = 0;
  for (; in && in[i] && i < max; ++i) {
    char c = in[i];
    out[i] = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
  }
  out[i] = 0;
}

}  // namespace

void KreskClientIdentity(KRESK_CLIENT_IDENTITY* identity) {
  identity->gameName = KreskPackLetters("Kel");
  identity->version[0] = 0;
  identity->version[1] = 9;
  identity->version[2] = 1;
  identity->build = 3810;
  identity->platform = KreskPackLetters("x86");
  identity->os = KreskPackLetters("Linx");
  identity->locale = KreskLocaleCode();
  identity->timeZone = OsGetTimeZoneBias();
}

ClientLink::ClientLink(ClientResponse* response) : m_response(response) {
  memset(&m_srp, 0, sizeof(m_srp));
  if (m_timer.Start()) m_timer.Add(this, TICK_MS, false);
}

ClientLink::~ClientLink() {
  m_timer.Stop();
  ReleaseConnection();
  SrpWipe(&m_srp, sizeof(m_srp));
  SrpWipe(m_reconnectKey, sizeof(m_reconnectKey));
}

void ClientLink::KreskResolveCallback(const NETADDR* addresses, uint32_t count, void* param, uint16_t port) {
  ClientLink* link = static_cast<ClientLink*>(param);
  if (!addresses || count == 0) {
    link->ConnectionEnded(nullptr, true);
    return;
  }
  NQuorrel::CRandom random;
  random.SetSeed(uint32_t(OsTime(nullptr)));
  uint32_t pick = NQuorrel::CRandom::Roll(count, random);
  link->Connect(addresses[pick].address, port);
}

void ClientLink::SetState(uint32_t state) {
  m_lock.Enter(__FILE__, __LINE__);
  m_state = state;
  m_lock.Leave(__FILE__, __LINE__);
}

uint32_t ClientLink::GetState() {
  m_lock.Enter(__FILE__, __LINE__);
  uint32_t state = m_state;
  m_lock.Leave(__FILE__, __LINE__);
  return state;
}

void ClientLink::LogonChallenge(const LOGON_CHALLENGE_INFO* info) {
  m_lock.Enter(__FILE__, __LINE__);
  m_state = STATE_CHALLENGE;
  m_challengeCommand = CMD_AUTH_LOGON_CHALLENGE;
  CopyUpper(m_accountName, info->accountName, KRESK_ACCOUNT_MAX);
  uint32_t length = info->password ? uint32_t(strlen(info->password)) : 0;
  char* password = static_cast<char*>(SMemAlloc(length + 1, __FILE__, __LINE__, 0));
  CopyUpper(password, info->password ? info->password : "", length);
  SrpSetCredentials(&m_srp, m_accountName, password);
  SrpWipe(password, length + 1);
  SMemFree(password, __FILE__, __LINE__, 0);
  CDataStoreCache<1024> msg;
  KreskPutChallenge(&msg, CMD_AUTH_LOGON_CHALLENGE, &info->identity, m_localAddress, m_accountName);
  msg.Finalize();
  Send(&msg);
  m_lock.Leave(__FILE__, __LINE__);
}

void ClientLink::ReconnectChallenge(const LOGON_CHALLENGE_INFO* info) {
  m_lock.Enter(__FILE__, __LINE__);
  m_state = STATE_CHALLENGE;
  m_challengeCommand = CMD_AUTH_RECONNECT_CHALLENGE;
  CopyUpper(m_accountName, info->accountName, KRESK_ACCOUNT_MAX);
  memcpy(m_reconnectKey, info->sessionKey, KRESK_SESSION_KEY_SIZE);
  CDataStoreCache<1024> msg;
  KreskPutChallenge(&msg, CMD_AUTH_RECONNECT_CHALLENGE, &info->identity, m_localAddress, m_accountName);
  msg.Finalize();
  Send(&msg);
  m_lock.Leave(__FILE__, __LINE__);
}

bool ClientLink::KreskSendProof(const uint8_t input[KRESK_PROOF_INPUT]) {
  m_lock.Enter(__FILE__, __LINE__);
  if (m_state != STATE_CONNECT_VERSION && m_state != STATE_RECONNECT_VERSION) {
    m_lock.Leave(__FILE__, __LINE__);
    return false;
  }
  KreskProofEntries entries;
  if (!m_response->GetProofEntries(&entries)) entries.SetCount(0);
  uint8_t count = entries.Count() > 255 ? 255 : uint8_t(entries.Count());
  const KRESK_PROOF_ENTRY* first = count ? entries.Ptr() : nullptr;
  CDataStoreCache<1024> msg;
  if (m_state == STATE_CONNECT_VERSION) {
    KreskPutLogonProof(&msg, m_srp.A, m_srp.M1, input, first, count);
  } else {
    uint8_t R[16];
    uint8_t digest[KRESK_HASH_SIZE];
    KreskReconnectDigests(m_accountName, uint32_t(OsTime(nullptr)), m_serverChallenge, m_reconnectKey, R, digest);
    KreskPutReconnectProof(&msg, R, digest, input, first, count);
  }
  msg.Finalize();
  Send(&msg);
  m_lock.Leave(__FILE__, __LINE__);
  return true;
}

void ClientLink::RequestRealmList() {
  m_lock.Enter(__FILE__, __LINE__);
  if (m_state == STATE_AUTHENTICATED) {
    CDataStoreCache<1024> msg;
    KreskPutRealmListRequest(&msg);
    msg.Finalize();
    Send(&msg);
  }
  m_lock.Leave(__FILE__, __LINE__);
}

void ClientLink::TransferReply(bool accept, uint64_t offset) {
  CDataStoreCache<1024> msg;
  KreskPutTransferReply(&msg, accept, offset);
  msg.Finalize();
  Send(&msg);
}

void ClientLink::TransferCancel() { TransferReply(false, 0); }

void ClientLink::Connected(KelConnection* conn, KelConnection* accepted, uint32_t time, const NETADDR* addr) {
  m_lock.Enter(__FILE__, __LINE__);
  if (conn != m_conn) {
    // A connection already let go reports late: it is none of this link's business.
    m_lock.Leave(__FILE__, __LINE__);
    return;
  }
  m_state = STATE_CONNECTED;
  m_bufferBytes = 0;
  m_localAddress = NetAddressGetIp(&conn->m_localAddr);
  int32_t keep = m_response->Connected(addr);
  m_lock.Leave(__FILE__, __LINE__);
  if (keep != 1) Disconnect();
}

void ClientLink::ConnectionEnded(KelConnection* ended, bool failed) {
  m_lock.Enter(__FILE__, __LINE__);
  ++m_endsReporting;
  m_state = STATE_DISCONNECTED;
  m_bufferBytes = 0;
  m_lock.Leave(__FILE__, __LINE__);
  bool remove = failed ? m_response->ConnectFailed() : m_response->Disconnected();
  --m_endsReporting;
  // Let the connection go only now: while it is still the link's, an owner destroying
  // the link on another thread waits (in NetSetResponse) for this callback to end
  // instead of freeing the link under it. The response may have connected anew; then
  // m_conn is another connection and stays.
  m_lock.Enter(__FILE__, __LINE__);
  bool still = ended && m_conn == ended;
  m_lock.Leave(__FILE__, __LINE__);
  if (still) ReleaseConnection();
  if (remove) delete this;
}

void ClientLink::ConnectFailed(KelConnection* conn, uint32_t time, const NETADDR* addr) {
  if (IsCurrent(conn)) ConnectionEnded(conn, true);
}

void ClientLink::Disconnected(KelConnection* conn, uint32_t time, const NETADDR* addr) {
  if (IsCurrent(conn)) ConnectionEnded(conn, false);
}

KRESK_PARSE ClientLink::HandleCommand(const uint8_t* bytes, uint32_t count, uint32_t* consumed) {
  KRESK_REPLY reply;
  KRESK_PARSE parse = KreskParseReply(bytes, count, &reply);
  if (parse != KRESK_PARSE_DONE) return parse;
  if (!HandleReply(reply)) return KRESK_PARSE_MALFORMED;
  *consumed = reply.consumed;
  return KRESK_PARSE_DONE;
}

bool ClientLink::HandleReply(const KRESK_REPLY& reply) {
  // Taking the lock also makes visible what the owner's threads wrote before the
  // request that this reply answers.
  m_lock.Enter(__FILE__, __LINE__);
  uint32_t state = m_state;
  uint8_t challenge = m_challengeCommand;
  m_lock.Leave(__FILE__, __LINE__);
  switch (reply.command) {
    case CMD_AUTH_LOGON_CHALLENGE: {
      if (state != STATE_CHALLENGE || challenge != CMD_AUTH_LOGON_CHALLENGE) return false;
      if (reply.result != 0) {
        // The credential hashes are not needed any more.
        SrpWipe(&m_srp, sizeof(m_srp));
        SetState(STATE_CONNECTED);
        m_response->LogonResult(KreskResultCode(reply.result), nullptr, 0);
        return true;
      }
      memcpy(m_serverChallenge, reply.B, KRESK_NUMBER_SIZE);
      CCritSect& lock = GeneratorLock();
      lock.Enter();
      SRandomGenerator& generator = LoginGenerator();
      if (!generator.IsSeeded()) generator.Seed(OsGetTickCount());
      int32_t computed = SrpComputeClient(&m_srp, reply.N, reply.lengthN, reply.g, reply.lengthG, reply.salt,
                                          KRESK_SALT_SIZE, reply.B, KRESK_NUMBER_SIZE, &generator);
      lock.Leave();
      if (computed != 0) {
        SetState(STATE_CONNECTED);
        m_response->LogonResult(5, nullptr, 0);
        return true;
      }
      SetState(STATE_CONNECT_VERSION);
      m_response->ChallengeAccepted(reply.extra);
      return true;
    }
    case CMD_AUTH_LOGON_PROOF: {
      if (state != STATE_CONNECT_VERSION || challenge != CMD_AUTH_LOGON_CHALLENGE) return false;
      if (reply.result == 10) return true;
      if (reply.result != 0) {
        SetState(STATE_CONNECTED);
        m_response->LogonResult(KreskResultCode(reply.result), nullptr, 0);
        return true;
      }
      if (SrpVerifyServerProof(&m_srp, reply.M2, KRESK_HASH_SIZE) != 0) {
        SetState(STATE_CONNECTED);
        m_response->LogonResult(11, nullptr, 0);
        return true;
      }
      m_loginValue = reply.loginValue;
      SetState(STATE_AUTHENTICATED);
      m_response->LogonResult(0, m_srp.K, KRESK_SESSION_KEY_SIZE);
      return true;
    }
    case CMD_AUTH_RECONNECT_CHALLENGE:
      if (state != STATE_CHALLENGE || challenge != CMD_AUTH_RECONNECT_CHALLENGE) return false;
      memcpy(m_serverChallenge, reply.challenge, 16);
      SetState(STATE_RECONNECT_VERSION);
      m_response->ChallengeAccepted(reply.extra);
      return true;
    case CMD_AUTH_RECONNECT_PROOF:
      // Only after a reconnect challenge: a bare success must not authenticate a
      // logon session that never proved its key.
      if (state != STATE_RECONNECT_VERSION) return false;
      if (reply.result != 0) {
        SetState(STATE_CONNECTED);
        m_response->LogonResult(KreskResultCode(reply.result), nullptr, 0);
        return true;
      }
      SetState(STATE_AUTHENTICATED);
      m_response->LogonResult(0, m_reconnectKey, KRESK_SESSION_KEY_SIZE);
      return true;
    case CMD_REALM_LIST: {
      if (state != STATE_AUTHENTICATED) return false;
      // A borrowed view of the reply, read from behind the size field and the u32.
      CDataStore msg;
      msg.m_data = const_cast<uint8_t*>(reply.realmBody) - 3;
      msg.m_base = 0;
      msg.m_alloc = CDataStore::BORROWED;
      msg.m_size = reply.consumed;
      msg.m_read = 7;
      m_response->RealmListReceived(&msg);
      return true;
    }
    case CMD_XFER_INITIATE: {
      char name[256];
      memcpy(name, reply.fileName, reply.nameLength);
      name[reply.nameLength] = 0;
      m_response->TransferInitiate(name, uint32_t(reply.fileSize), uint32_t(reply.fileSize >> 32), reply.fileMd5);
      return true;
    }
    case CMD_XFER_DATA: m_response->TransferData(reply.data, reply.dataLength); return true;
    default: return false;
  }
}

void ClientLink::Fire() {
  Pending::Process();
  m_lock.Enter(__FILE__, __LINE__);
  if (m_state == STATE_CONNECTED) {
    m_response->ConnectedTick();
  } else if (m_state == STATE_AUTHENTICATED) {
    if (!m_response->AuthenticatedTick()) Disconnect();
  }
  m_lock.Leave(__FILE__, __LINE__);
}

}  // namespace Kresk
