// Kresk::ServerLink: the link a realm server or an update server keeps to the Kresk
// server, to announce itself, to have a player's session proved or unlocked and to
// take kick orders. It finds the Kresk server in an address list ("login.lst"),
// reconnects every 3 s while it has none, proves itself with a key it is given, and
// keeps the connection alive with pings. The client itself creates none.
//
// Threads: the KelConnectionResponse operations run on a network thread, Tick on
// the link's timer thread (or the caller's, see SERVER_LINK_CONFIG::manualTick),
// the requests on the owner's. Listener calls are made outside m_lock.
#pragma once

#include <cstdint>

#include "AddressList/AddressList.h"
#include "Kresk/KreskRawLink.h"
#include "Kresk/KreskServerWire.h"
#include "Kresk/KreskTimer.h"
#include "Quorrel/CRandom.h"

namespace Kresk {

class ServerLinkListener {
public:
  virtual void Connected(uint32_t localAddress) = 0;
  // Every tick while established; false closes the connection.
  virtual bool KeepAlive() = 0;
  virtual void Disconnected() = 0;
  virtual void Kick(uint32_t first, uint32_t second) = 0;
  // A realm server fills in what its hello tells; false: nothing to tell.
  virtual bool GetHelloInfo(KRESK_HELLO_INFO* info) = 0;
  // The answer to ProveSession: result 0 with three values, a server code up to 12,
  // 255 for larger codes, 8 when no answer came in time.
  virtual void ProveSessionResult(void* payload, uint8_t result, uint32_t a, uint32_t b, uint32_t c) = 0;

protected:
  ~ServerLinkListener() = default;
};

struct SERVER_LINK_CONFIG {
  uint32_t serverType;  // 0 realm server, 1 update server
  const char* name;
  const uint8_t* key;             // KRESK_LINK_KEY_SIZE bytes shared with the Kresk server; copied
  const char* addressFile;        // null: "login.lst"
  uint32_t (*clock)();            // milliseconds; null: OsGetTickCount
  bool manualTick;                // the owner calls Tick; no timer thread
  void (*log)(const char* line);  // diagnostics; null: discarded
};

class ServerLink : public RawLink, public Pending, public Timer::Event {
public:
  enum : uint32_t { STATE_IDLE = 0, STATE_CONNECTING = 1, STATE_HANDSHAKE = 2, STATE_ESTABLISHED = 3 };
  static constexpr uint8_t CMD_KRESK_AUTH_CHALLENGE = Kresk::CMD_KRESK_AUTH_CHALLENGE;
  static constexpr uint8_t CMD_KRESK_AUTH_VERIFY = Kresk::CMD_KRESK_AUTH_VERIFY;
  static constexpr uint8_t CMD_KRESK_CONN_PING = Kresk::CMD_KRESK_CONN_PING;
  static constexpr uint8_t CMD_KRESK_CONN_PONG = Kresk::CMD_KRESK_CONN_PONG;
  static constexpr uint8_t CMD_KRESK_HELLO = Kresk::CMD_KRESK_HELLO;
  static constexpr uint8_t CMD_KRESK_PROVESESSION = Kresk::CMD_KRESK_PROVESESSION;
  static constexpr uint8_t CMD_KRESK_UNLOCKSESSION = Kresk::CMD_KRESK_UNLOCKSESSION;
  static constexpr uint8_t CMD_KRESK_KICK = Kresk::CMD_KRESK_KICK;
  static constexpr uint32_t TICK_MS = 100;
  static constexpr uint32_t RECONNECT_MS = 3000;
  static constexpr uint32_t HANDSHAKE_MS = 15000;
  static constexpr uint32_t PONG_MS = 15000;
  static constexpr uint32_t PING_MS = 5000;
  static constexpr uint16_t DEFAULT_PORT = 7777;

  ServerLink(const SERVER_LINK_CONFIG& config, ServerLinkListener* listener);
  // Stops the timer, releases the connection, wipes the key. Requests still pending
  // get no result.
  ~ServerLink() override;

  // Asks the Kresk server to prove an account's session; the result reaches the
  // listener with payload. Returns the request id.
  uint32_t ProveSession(const char* account, const uint32_t values[3], const uint8_t digest[KRESK_HASH_SIZE], bool lock,
                        void* payload);
  void SendSessionNotice(uint32_t value);
  // Asks the Kresk server to unlock a session; sent again until it answers.
  void UnlockSession(uint32_t first, uint32_t second);
  uint32_t GetState();
  uint32_t GetServerId();

  void Tick();
  void Fire() override { Tick(); }
  void Expired(Data* record) override;

  void Connected(KelConnection* conn, KelConnection* accepted, uint32_t time, const NETADDR* addr) override;
  void ConnectFailed(KelConnection* conn, uint32_t time, const NETADDR* addr) override;
  void Disconnected(KelConnection* conn, uint32_t time, const NETADDR* addr) override;

protected:
  KRESK_PARSE HandleCommand(const uint8_t* bytes, uint32_t count, uint32_t* consumed) override;

private:
  enum : uint32_t { REQUEST_PROVE = 0, REQUEST_UNLOCK = 1 };
  struct UnlockValues {
    uint32_t first;
    uint32_t second;
  };

  bool Handle(const KRESK_SERVER_COMMAND& command);
  bool SendHello();
  void SendMessage(void (*build)(CDataStore*, uint32_t), uint32_t value);
  void ConnectNext(uint32_t now);
  void Ended(KelConnection* conn);
  void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
  uint32_t Now() { return m_clock(); }

  Timer m_timer;
  ServerLinkListener* m_listener;
  uint32_t (*m_clock)();
  void (*m_log)(const char* line);
  char* m_name;
  uint32_t m_serverType;
  uint8_t m_key[KRESK_LINK_KEY_SIZE];
  uint32_t m_created;  // calendar seconds
  uint32_t m_state = STATE_IDLE;
  uint32_t m_lastConnect = 0;
  bool m_triedConnect = false;
  uint32_t m_lastPing = 0;
  uint32_t m_lastPong = 0;
  uint32_t m_localAddress = 0;
  uint32_t m_peerAddress = 0;
  uint32_t m_serverId = 0;
  AddressList m_addresses;
  NQuorrel::CRandom m_random;
};

}  // namespace Kresk
