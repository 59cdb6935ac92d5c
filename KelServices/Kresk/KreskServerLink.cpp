#include "Kresk/KreskServerLink.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Kresk/CDataStoreCache.h"
#include "Os/OsNet.h"
#include "Os/OsTime.h"
#include "SMem.h"
#include "SRP/Digest/Md5.h"
#include "SRP/SrpWipe.h"
#include "SStr.h"

namespace Kresk {

namespace {

const char* AddressText(uint32_t address, uint16_t port, char* buffer, uint32_t size) {
  NETADDR addr;
  OsNetAddrFromIp(address, port, &addr);
  return OsNetAddrToString(&addr, buffer, size);
}

}  // namespace

ServerLink::ServerLink(const SERVER_LINK_CONFIG& config, ServerLinkListener* listener)
    : m_listener(listener),
      m_clock(config.clock ? config.clock : OsGetTickCount),
      m_log(config.log),
      m_name(SSTR_DUP(config.name ? config.name : "")),
      m_serverType(config.serverType),
      m_created(uint32_t(OsTime(nullptr))),
      m_addresses(config.addressFile ? config.addressFile : "login.lst", -1, false, 0) {
  memcpy(m_key, config.key, KRESK_LINK_KEY_SIZE);
  SetClock(m_clock);
  m_random.SetSeed(uint32_t(OsGetTimeMicroseconds()));
  Log("Kresk Server link with server type %d created", int(m_serverType));
  if (!config.manualTick && m_timer.Start()) m_timer.Add(this, TICK_MS, false);
}

ServerLink::~ServerLink() {
  m_timer.Stop();
  ReleaseConnection();
  while (Data* record = RemoveFirst()) {
    if (record->m_kind == REQUEST_UNLOCK) SMemFree(record->m_payload, __FILE__, __LINE__, 0);
    FreeRecord(record);
  }
  SrpWipe(m_key, sizeof(m_key));
  SMemFree(m_name, __FILE__, __LINE__, 0);
}

void ServerLink::Log(const char* format, ...) {
  if (!m_log) return;
  char line[256];
  va_list args;
  va_start(args, format);
  vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  m_log(line);
}

uint32_t ServerLink::GetState() {
  m_lock.Enter(__FILE__, __LINE__);
  uint32_t state = m_state;
  m_lock.Leave(__FILE__, __LINE__);
  return state;
}

uint32_t ServerLink::GetServerId() {
  m_lock.Enter(__FILE__, __LINE__);
  uint32_t id = m_serverId;
  m_lock.Leave(__FILE__, __LINE__);
  return id;
}

void ServerLink::SendMessage(void (*build)(CDataStore*, uint32_t), uint32_t value) {
  CDataStoreCache<64> msg;
  build(&msg, value);
  msg.Finalize();
  Send(&msg);
}

uint32_t ServerLink::ProveSession(const char* account, const uint32_t values[3], const uint8_t digest[KRESK_HASH_SIZE],
                                  bool lock, void* payload) {
  uint32_t id = Add(REQUEST_PROVE, payload);
  char peer[32];
  Log("Proving session for %s from %s [lock: %d]", account, AddressText(m_peerAddress, 0, peer, sizeof(peer)),
      lock ? 1 : 0);
  CDataStoreCache<512> msg;
  KreskPutProveSession(&msg, id, account, values, digest, lock);
  msg.Finalize();
  Send(&msg);
  return id;
}

void ServerLink::SendSessionNotice(uint32_t value) { SendMessage(KreskPutSessionNotice, value); }

void ServerLink::UnlockSession(uint32_t first, uint32_t second) {
  UnlockValues* values = static_cast<UnlockValues*>(SMemAlloc(sizeof(UnlockValues), __FILE__, __LINE__, 0));
  values->first = first;
  values->second = second;
  uint32_t id = Add(REQUEST_UNLOCK, values);
  Log("Unlocking session for account id [%d:%d]", int(first), int(second));
  CDataStoreCache<64> msg;
  KreskPutUnlockSession(&msg, id, first, second);
  msg.Finalize();
  Send(&msg);
}

void ServerLink::Expired(Data* record) {
  if (record->m_kind == REQUEST_PROVE) {
    Log("Prove sesion timed out, expiring");
    m_listener->ProveSessionResult(record->m_payload, 8, 0, 0, 0);
    return;
  }
  // The unlock is asked again under a new id; its values move to the new request.
  UnlockValues* values = static_cast<UnlockValues*>(record->m_payload);
  Log("Unlock timed out for account id [%d:%d]", int(values->first), int(values->second));
  uint32_t id = Add(REQUEST_UNLOCK, values);
  CDataStoreCache<64> msg;
  KreskPutUnlockSession(&msg, id, values->first, values->second);
  msg.Finalize();
  Send(&msg);
}

void ServerLink::ConnectNext(uint32_t now) {
  m_lock.Enter(__FILE__, __LINE__);
  m_lastConnect = now;
  m_triedConnect = true;
  m_lock.Leave(__FILE__, __LINE__);
  AddressListReloadIfChanged(&m_addresses);
  AddressListNode* node = AddressListPickRandom(&m_addresses, m_random);
  if (!node) {
    Log("Unable to locate a Kresk server!");
    return;
  }
  uint16_t port = node->port ? node->port : DEFAULT_PORT;
  char text[32];
  Log("Establishing connection to Kresk server at %s", AddressText(node->address, port, text, sizeof(text)));
  m_lock.Enter(__FILE__, __LINE__);
  m_state = STATE_CONNECTING;
  m_lock.Leave(__FILE__, __LINE__);
  // Outside m_lock: Connect lets a connection still held go, which waits for its callbacks.
  Connect(node->address, port);
}

void ServerLink::Tick() {
  Pending::Process();
  uint32_t now = Now();
  bool close = false;
  bool connect = false;
  m_lock.Enter(__FILE__, __LINE__);
  uint32_t state = m_state;
  switch (state) {
    case STATE_IDLE: connect = !m_triedConnect || now - m_lastConnect >= RECONNECT_MS; break;
    case STATE_HANDSHAKE:
      if (now - m_lastConnect > HANDSHAKE_MS) {
        Log("Closing connection - HANDSHAKE timeout");
        close = true;
      }
      break;
    case STATE_ESTABLISHED:
      if (now - m_lastPong > PONG_MS) {
        Log("Closing connection - PING TIMEOUT");
        close = true;
      } else if (now - m_lastPing > PING_MS) {
        Log("Sending PING");
        m_lastPing = now;
        SendMessage(KreskPutConnPing, now);
      }
      break;
    default: break;
  }
  m_lock.Leave(__FILE__, __LINE__);
  if (connect) ConnectNext(now);
  if (!close && state == STATE_ESTABLISHED && !m_listener->KeepAlive()) close = true;
  if (close) Disconnect();
}

void ServerLink::Connected(KelConnection* conn, KelConnection* accepted, uint32_t time, const NETADDR* addr) {
  m_lock.Enter(__FILE__, __LINE__);
  if (conn != m_conn) {
    m_lock.Leave(__FILE__, __LINE__);
    return;
  }
  m_state = STATE_HANDSHAKE;
  m_bufferBytes = 0;
  m_localAddress = NetAddressGetIp(&conn->m_localAddr);
  m_peerAddress = NetAddressGetIp(addr);
  uint32_t local = m_localAddress;
  m_lock.Leave(__FILE__, __LINE__);
  Log("Connected to Kresk server");
  m_listener->Connected(local);
}

void ServerLink::Ended(KelConnection* conn) {
  if (!IsCurrent(conn)) return;
  // The link lets the connection go before it reads as idle: an idle link is
  // connected anew by the next tick, and a release after that would let the new
  // connection go, leaving the link waiting for it for good.
  ReleaseConnection();
  m_lock.Enter(__FILE__, __LINE__);
  m_state = STATE_IDLE;
  m_bufferBytes = 0;
  m_lock.Leave(__FILE__, __LINE__);
  Log("Disconnected from Kresk server");
  m_listener->Disconnected();
}

void ServerLink::ConnectFailed(KelConnection* conn, uint32_t time, const NETADDR* addr) { Ended(conn); }

void ServerLink::Disconnected(KelConnection* conn, uint32_t time, const NETADDR* addr) { Ended(conn); }

KRESK_PARSE ServerLink::HandleCommand(const uint8_t* bytes, uint32_t count, uint32_t* consumed) {
  KRESK_SERVER_COMMAND command;
  KRESK_PARSE parse = KreskParseServerCommand(bytes, count, &command);
  if (parse != KRESK_PARSE_DONE) return parse;
  if (!Handle(command)) return KRESK_PARSE_MALFORMED;
  *consumed = command.consumed;
  return KRESK_PARSE_DONE;
}

bool ServerLink::SendHello() {
  m_lock.Enter(__FILE__, __LINE__);
  uint32_t local = m_localAddress;
  uint32_t peer = m_peerAddress;
  m_lock.Leave(__FILE__, __LINE__);
  char text[32];
  CDataStoreCache<512> msg;
  if (m_serverType == 0) {
    KRESK_HELLO_INFO info;
    memset(&info, 0, sizeof(info));
    if (!m_listener->GetHelloInfo(&info)) {
      Log("Unable to get the information necessary to identify self to Kresk");
      return false;
    }
    info.name[KRESK_SERVER_NAME_MAX] = 0;
    Log("Sending HELLO to Kresk at %s", AddressText(peer, 0, text, sizeof(text)));
    Log("My public address is %s", AddressText(info.address ? info.address : local, info.port, text, sizeof(text)));
    Log("My realm name is %s", info.name);
    Log("My version is %d.%d.%d.%d", info.version[0], info.version[1], info.version[2], info.build);
    Log("My realm type is %d", int(info.realmType));
    if (info.flags & 1) Log("THIS REALM IS INTERNAL ONLY, NO PUBLIC ACCESS!");
    KreskPutRealmHello(&msg, &info, local, m_created);
  } else if (m_serverType == 1) {
    Log("Sending HELLO to Kresk server at %s, I am an update server", AddressText(peer, 0, text, sizeof(text)));
    KreskPutUpdateHello(&msg);
  } else {
    return false;
  }
  msg.Finalize();
  Send(&msg);
  return true;
}

bool ServerLink::Handle(const KRESK_SERVER_COMMAND& command) {
  switch (command.command) {
    case CMD_KRESK_AUTH_CHALLENGE: {
      // C: the MD5 of the time in microseconds, so that no two replies repeat.
      uint64_t micro = uint64_t(OsGetTimeMicroseconds());
      uint8_t timeBytes[8];
      for (int i = 0; i < 8; ++i) timeBytes[i] = uint8_t(micro >> (8 * i));
      uint8_t C[16];
      MD5_CONTEXT md5;
      Md5Init(&md5);
      Md5Update(&md5, timeBytes, sizeof(timeBytes));
      Md5Final(C, &md5);
      uint8_t digest[KRESK_HASH_SIZE];
      KreskServerAuthDigest(C, command.challenge, m_name, m_key, digest);
      CDataStoreCache<512> msg;
      KreskPutAuthReply(&msg, m_name, C, digest);
      msg.Finalize();
      Send(&msg);
      return true;
    }
    case CMD_KRESK_AUTH_VERIFY: return true;
    case CMD_KRESK_CONN_PING: SendMessage(KreskPutConnPong, command.value); return true;
    case CMD_KRESK_CONN_PONG:
      m_lock.Enter(__FILE__, __LINE__);
      m_lastPong = Now();
      m_lock.Leave(__FILE__, __LINE__);
      return true;
    case CMD_KRESK_HELLO: {
      m_lock.Enter(__FILE__, __LINE__);
      m_serverId = command.value;
      m_lock.Leave(__FILE__, __LINE__);
      if (!SendHello()) return false;
      uint32_t now = Now();
      m_lock.Enter(__FILE__, __LINE__);
      m_state = STATE_ESTABLISHED;
      m_lastPing = now;
      m_lastPong = now;
      m_lock.Leave(__FILE__, __LINE__);
      return true;
    }
    case CMD_KRESK_PROVESESSION: {
      Data* record = Remove(command.requestId);
      if (!record) return true;
      if (record->m_kind == REQUEST_PROVE) {
        uint8_t result = KreskResultCode(command.result);
        if (result == 0)
          Log("account id [%d] has passed authentication", int(command.values[0]));
        else
          Log("account id [%d] has failed authentication: result %d", int(command.values[0]), int(result));
        m_listener->ProveSessionResult(record->m_payload, result, command.values[0], command.values[1],
                                       command.values[2]);
      } else {
        SMemFree(record->m_payload, __FILE__, __LINE__, 0);
      }
      FreeRecord(record);
      return true;
    }
    case CMD_KRESK_UNLOCKSESSION: {
      Data* record = Remove(command.requestId);
      if (!record) return true;
      if (record->m_kind == REQUEST_UNLOCK) {
        const UnlockValues* values = static_cast<const UnlockValues*>(record->m_payload);
        Log("account id [%d:%d] unlocked", int(values->first), int(values->second));
        SMemFree(record->m_payload, __FILE__, __LINE__, 0);
      } else {
        // A prove request answered as an unlock: its owner still hears of it.
        m_listener->ProveSessionResult(record->m_payload, 255, 0, 0, 0);
      }
      FreeRecord(record);
      return true;
    }
    case CMD_KRESK_KICK:
      Log("received kick message for account id [%d:%d]", int(command.kick[0]), int(command.kick[1]));
      m_listener->Kick(command.kick[0], command.kick[1]);
      return true;
    default: return false;
  }
}

}  // namespace Kresk
