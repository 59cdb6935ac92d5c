// Kresk::ClientLink: the client end of the Kresk login protocol. One raw TCP
// connection to the login server that logs an account in with the SRP proof,
// reconnects an authenticated account with its session key, fetches the realm list
// and receives a file transfer. The link knows nothing of screens or settings: all
// it learns goes to the Kresk::ClientResponse given at construction. Its own timer
// thread ticks every 100 ms and lets the response send the first message of a
// session and end it.
//
// Threads: the KelConnectionResponse operations run on the network thread that
// services the connection, Fire on the link's timer thread, the other operations on
// the owner's thread. m_lock (recursive) guards m_state and m_conn; it is held around
// the tick's response calls and Connected, never while a received reply is handed
// on, nor around the response's Disconnected and ConnectFailed. A reply is handed on
// only after the lock was taken, so an owner holding it across a request and its own
// notification keeps that notification ahead of the reply's.
#pragma once

#include <atomic>
#include <cstdint>

#include "BTPLArray.h"
#include "KelConnection.h"
#include "Kresk/KreskRawLink.h"
#include "Kresk/KreskTimer.h"
#include "Kresk/KreskWire.h"
#include "SLock.h"
#include "SRP/Srp.h"

class CDataStore;

namespace Kresk {

// What a challenge carries. Owners fill the identity with the packed letters Kel,
// x86, Linx, version 0.9.1, build 3810, the locale code and the time-zone offset.
struct LOGON_CHALLENGE_INFO {
  const char* accountName;
  const char* password;       // logon challenge
  const uint8_t* sessionKey;  // reconnect challenge: 40 bytes
  KRESK_CLIENT_IDENTITY identity;
};

// Fills identity with this client's values.
void KreskClientIdentity(KRESK_CLIENT_IDENTITY* identity);

typedef TSGrowableArray<KRESK_PROOF_ENTRY> KreskProofEntries;

// The receiver of a link's notifications (network or timer thread).
class ClientResponse {
public:
  // The connection came up; peer is its address. 1 keeps it, anything else closes it.
  virtual int32_t Connected(const NETADDR* peer) = 0;
  // The connection was lost; true makes the link delete itself.
  virtual bool Disconnected() = 0;
  // The connect failed or the host name gave no address; true makes the link delete itself.
  virtual bool ConnectFailed() = 0;
  // Every tick while authenticated; false closes the connection.
  virtual bool AuthenticatedTick() = 0;
  // Every tick while connected and idle (no challenge running).
  virtual void ConnectedTick() = 0;
  // A logon challenge was accepted or a reconnect challenge arrived: 16 bytes of it.
  virtual void ChallengeAccepted(const uint8_t extra[KRESK_CHALLENGE_EXTRA]) = 0;
  // Fills the entries of a proof; false counts as none.
  virtual bool GetProofEntries(KreskProofEntries* entries) = 0;
  // The server offers a file: zero-terminated name, size as low and high halves, MD5.
  virtual void TransferInitiate(const char* name, uint32_t sizeLow, uint32_t sizeHigh, const uint8_t md5[16]) = 0;
  // The final outcome of a challenge or proof: 0 success (key and length set), a
  // server code 1..12, 255 for larger server codes, 5 when the challenge's values are
  // unacceptable, 11 when the server's proof does not match.
  virtual void LogonResult(uint8_t code, const uint8_t* key, uint32_t length) = 0;
  virtual void TransferData(const uint8_t* bytes, uint16_t count) = 0;
  // The realm list: msg reads from just behind the reply's first u32 (the count),
  // valid only during the call.
  virtual void RealmListReceived(CDataStore* msg) = 0;

protected:
  ~ClientResponse() = default;
};

class ClientLink : public RawLink, public Pending, public Timer::Event {
public:
  enum : uint32_t {
    STATE_DISCONNECTED = 0,
    STATE_CONNECTING = 1,
    STATE_CONNECTED = 2,
    STATE_CHALLENGE = 3,
    STATE_CONNECT_VERSION = 4,
    STATE_RECONNECT_VERSION = 5,
    STATE_AUTHENTICATED = 6,
  };
  static constexpr uint8_t CMD_AUTH_LOGON_CHALLENGE = Kresk::CMD_AUTH_LOGON_CHALLENGE;
  static constexpr uint8_t CMD_AUTH_LOGON_PROOF = Kresk::CMD_AUTH_LOGON_PROOF;
  static constexpr uint8_t CMD_AUTH_RECONNECT_CHALLENGE = Kresk::CMD_AUTH_RECONNECT_CHALLENGE;
  static constexpr uint8_t CMD_AUTH_RECONNECT_PROOF = Kresk::CMD_AUTH_RECONNECT_PROOF;
  static constexpr uint8_t CMD_REALM_LIST = Kresk::CMD_REALM_LIST;
  static constexpr uint8_t CMD_XFER_INITIATE = Kresk::CMD_XFER_INITIATE;
  static constexpr uint8_t CMD_XFER_DATA = Kresk::CMD_XFER_DATA;
  static constexpr uint32_t TICK_MS = 100;

  // Disconnected, no connection; starts the timer thread with the link's 100 ms tick.
  explicit ClientLink(ClientResponse* response);
  // Stops the timer thread, releases the connection and wipes the secrets. Not from
  // the timer thread; callbacks still running on network threads are waited for.
  ~ClientLink() override;
  ClientLink(const ClientLink&) = delete;
  ClientLink& operator=(const ClientLink&) = delete;

  // OsNetResolveHost's callback (parameter: the link). No address raises the link's
  // connect failure; otherwise one address picked at random is connected.
  static void KreskResolveCallback(const NETADDR* addresses, uint32_t count, void* link, uint16_t port);
  void SetState(uint32_t state);
  uint32_t GetState();
  // True from the moment the state shows a connection's end until the response has
  // heard of it: an owner starting anew waits for that report to be made.
  bool IsReportingEnd() const { return m_endsReporting.load() != 0; }

  // Sends a logon challenge (account upper-cased, at most 63 characters); the
  // password is used for the SRP credentials and not kept.
  void LogonChallenge(const LOGON_CHALLENGE_INFO* info);
  void ReconnectChallenge(const LOGON_CHALLENGE_INFO* info);
  // Sends the logon or reconnect proof with the caller's 20 bytes and the response's
  // entries. Only after an accepted challenge; in any other state (the server may
  // have closed the connection meanwhile) nothing is sent and false is returned.
  bool KreskSendProof(const uint8_t input[KRESK_PROOF_INPUT]);
  // Sends the realm-list request when authenticated; nothing otherwise.
  void RequestRealmList();
  void TransferReply(bool accept, uint64_t offset);
  void TransferCancel();

  // KelConnectionResponse (network threads).
  void Connected(KelConnection* conn, KelConnection* accepted, uint32_t time, const NETADDR* addr) override;
  void ConnectFailed(KelConnection* conn, uint32_t time, const NETADDR* addr) override;
  void Disconnected(KelConnection* conn, uint32_t time, const NETADDR* addr) override;

  // The tick (timer thread).
  void Fire() override;
  void Expired(Data* record) override {}

  std::atomic<uint32_t> m_loginValue{0};
  std::atomic<int32_t> m_endsReporting{0};
  uint32_t m_localAddress = 0;
  uint32_t m_state = STATE_DISCONNECTED;
  SRP_CLIENT m_srp;
  ClientResponse* m_response;
  char m_accountName[KRESK_ACCOUNT_MAX + 1] = {};
  uint8_t m_serverChallenge[KRESK_NUMBER_SIZE] = {};
  uint8_t m_reconnectKey[KRESK_SESSION_KEY_SIZE] = {};
  // The challenge command of the running session, so that a reply is taken only in
  // the state that awaits it.
  uint8_t m_challengeCommand = 0;

private:
  KRESK_PARSE HandleCommand(const uint8_t* bytes, uint32_t count, uint32_t* consumed) override;
  // Handles one whole reply; false when it is malformed or comes unasked.
  bool HandleReply(const KRESK_REPLY& reply);
  // Raises the response's ConnectFailed or Disconnected after dropping the connection.
  // The connection `ended` (null when none was made) is over: tells the response, then
  // lets the connection go if it is still this link's.
  void ConnectionEnded(KelConnection* ended, bool failed);

  Timer m_timer;
};

}  // namespace Kresk
