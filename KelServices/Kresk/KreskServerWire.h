// The wire format of the link a realm or update server keeps to the Kresk server:
// command ids, the builders of every request and reply the link sends and the parser
// of every command it receives. Pure functions over byte buffers, like KreskWire.
#pragma once

#include <cstdint>

#include "Kresk/KreskWire.h"

class CDataStore;

namespace Kresk {

enum : uint8_t {
  CMD_KRESK_AUTH_CHALLENGE = 0x00,
  CMD_KRESK_AUTH_REPLY = 0x01,
  CMD_KRESK_AUTH_VERIFY = 0x02,
  CMD_KRESK_CONN_PING = 0x10,
  CMD_KRESK_CONN_PONG = 0x11,
  CMD_KRESK_HELLO = 0x20,
  CMD_KRESK_PROVESESSION = 0x21,
  CMD_KRESK_SESSION_NOTICE = 0x22,
  CMD_KRESK_UNLOCKSESSION = 0x23,
  CMD_KRESK_KICK = 0x24,
};

#define KRESK_LINK_KEY_SIZE 16u
#define KRESK_SERVER_NAME_MAX 255u

// What a realm server tells of itself in its hello.
struct KRESK_HELLO_INFO {
  uint32_t realmType;
  uint8_t flags;     // bit 0: internal only
  uint32_t address;  // network order; 0: the connection's local address
  uint16_t port;
  uint8_t version[3];
  uint16_t build;
  char name[KRESK_SERVER_NAME_MAX + 1];
};

// One command from the Kresk server; fields not carried by it are zero or null.
struct KRESK_SERVER_COMMAND {
  uint8_t command;
  uint32_t consumed;         // bytes of the whole command, its id byte included
  const uint8_t* challenge;  // AUTH_CHALLENGE: 16 bytes
  uint32_t value;            // PING, PONG: the value; HELLO: the server id
  uint32_t requestId;        // PROVESESSION, UNLOCKSESSION
  uint8_t result;            // PROVESESSION: the result; UNLOCKSESSION: the status
  uint32_t values[3];        // PROVESESSION with result 0
  uint32_t kick[2];          // KICK
};

// Parses the command at the front of bytes; never reads outside them.
KRESK_PARSE KreskParseServerCommand(const uint8_t* bytes, uint32_t count, KRESK_SERVER_COMMAND* command);

// SHA-1(C, S, name, key): what proves the link to the Kresk server.
void KreskServerAuthDigest(const uint8_t C[16], const uint8_t S[16], const char* name,
                           const uint8_t key[KRESK_LINK_KEY_SIZE], uint8_t digest[KRESK_HASH_SIZE]);

// --- Builders: each appends one whole message (names longer than 255 bytes are cut).
void KreskPutAuthReply(CDataStore* msg, const char* name, const uint8_t C[16], const uint8_t digest[KRESK_HASH_SIZE]);
void KreskPutConnPing(CDataStore* msg, uint32_t value);
void KreskPutConnPong(CDataStore* msg, uint32_t value);
// A realm server's hello; address replaces a zero info->address.
void KreskPutRealmHello(CDataStore* msg, const KRESK_HELLO_INFO* info, uint32_t address, uint32_t creationTime);
void KreskPutUpdateHello(CDataStore* msg);
void KreskPutProveSession(CDataStore* msg, uint32_t requestId, const char* account, const uint32_t values[3],
                          const uint8_t digest[KRESK_HASH_SIZE], bool lock);
void KreskPutSessionNotice(CDataStore* msg, uint32_t value);
void KreskPutUnlockSession(CDataStore* msg, uint32_t requestId, uint32_t first, uint32_t second);

}  // namespace Kresk
