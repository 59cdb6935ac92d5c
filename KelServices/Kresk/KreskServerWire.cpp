#include "Kresk/KreskServerWire.h"

#include <cstring>

#include "Base/CDataStore.h"
#include "Kresk/KreskReader.h"
#include "SRP/Digest/Sha1.h"

namespace Kresk {

namespace {

uint8_t NameLength(const char* name) {
  size_t length = name ? strlen(name) : 0;
  return uint8_t(length > KRESK_SERVER_NAME_MAX ? KRESK_SERVER_NAME_MAX : length);
}

void PutName(CDataStore* msg, const char* name) {
  uint8_t length = NameLength(name);
  msg->Put8(length);
  if (length) msg->PutData(name, length);
}

}  // namespace

KRESK_PARSE KreskParseServerCommand(const uint8_t* bytes, uint32_t count, KRESK_SERVER_COMMAND* command) {
  memset(command, 0, sizeof(*command));
  if (count == 0) return KRESK_PARSE_INCOMPLETE;
  CKreskReader r{bytes, count, 0};
  command->command = r.U8();
  switch (command->command) {
    case CMD_KRESK_AUTH_CHALLENGE:
      if (!r.Need(16)) return KRESK_PARSE_INCOMPLETE;
      command->challenge = r.Take(16);
      break;
    case CMD_KRESK_AUTH_VERIFY: {
      if (!r.Need(1)) return KRESK_PARSE_INCOMPLETE;
      uint8_t n = r.U8();
      if (n >= 32) return KRESK_PARSE_MALFORMED;
      if (!r.Need(uint32_t(n) + 16 + 20)) return KRESK_PARSE_INCOMPLETE;
      r.Take(uint32_t(n) + 16 + 20);
      break;
    }
    case CMD_KRESK_CONN_PING:
    case CMD_KRESK_CONN_PONG:
    case CMD_KRESK_HELLO:
      if (!r.Need(4)) return KRESK_PARSE_INCOMPLETE;
      command->value = r.U32();
      break;
    case CMD_KRESK_PROVESESSION:
      if (!r.Need(5)) return KRESK_PARSE_INCOMPLETE;
      command->requestId = r.U32();
      command->result = r.U8();
      if (command->result == 0) {
        if (!r.Need(12)) return KRESK_PARSE_INCOMPLETE;
        for (uint32_t& v : command->values) v = r.U32();
      }
      break;
    case CMD_KRESK_UNLOCKSESSION:
      if (!r.Need(5)) return KRESK_PARSE_INCOMPLETE;
      command->requestId = r.U32();
      command->result = r.U8();
      break;
    case CMD_KRESK_KICK:
      if (!r.Need(8)) return KRESK_PARSE_INCOMPLETE;
      command->kick[0] = r.U32();
      command->kick[1] = r.U32();
      break;
    default: return KRESK_PARSE_MALFORMED;
  }
  command->consumed = r.pos;
  return KRESK_PARSE_DONE;
}

void KreskServerAuthDigest(const uint8_t C[16], const uint8_t S[16], const char* name,
                           const uint8_t key[KRESK_LINK_KEY_SIZE], uint8_t digest[KRESK_HASH_SIZE]) {
  SHA1_CONTEXT sha;
  Sha1Init(&sha);
  Sha1Update(&sha, C, 16);
  Sha1Update(&sha, S, 16);
  Sha1Update(&sha, name, NameLength(name));
  Sha1Update(&sha, key, KRESK_LINK_KEY_SIZE);
  Sha1Final(digest, &sha);
}

void KreskPutAuthReply(CDataStore* msg, const char* name, const uint8_t C[16], const uint8_t digest[KRESK_HASH_SIZE]) {
  msg->Put8(uint8_t(CMD_KRESK_AUTH_REPLY));
  PutName(msg, name);
  msg->Put8(uint8_t(0));
  msg->PutData(C, 16);
  msg->PutData(digest, KRESK_HASH_SIZE);
}

void KreskPutConnPing(CDataStore* msg, uint32_t value) { msg->Put8(uint8_t(CMD_KRESK_CONN_PING)).Put32(value); }

void KreskPutConnPong(CDataStore* msg, uint32_t value) { msg->Put8(uint8_t(CMD_KRESK_CONN_PONG)).Put32(value); }

void KreskPutRealmHello(CDataStore* msg, const KRESK_HELLO_INFO* info, uint32_t address, uint32_t creationTime) {
  uint8_t length = NameLength(info->name);
  msg->Put8(uint8_t(CMD_KRESK_HELLO)).Put8(uint8_t(4));
  // The bytes behind the size: name length, name, address, port, type, flags,
  // version, build, creation time.
  msg->Put16(uint16_t(1 + length + 4 + 2 + 4 + 1 + 3 + 2 + 4));
  PutName(msg, info->name);
  msg->PutData(info->address ? &info->address : &address, 4);
  msg->Put16(info->port).Put32(info->realmType).Put8(info->flags);
  msg->PutData(info->version, 3);
  msg->Put16(info->build).Put32(creationTime);
}

void KreskPutUpdateHello(CDataStore* msg) { msg->Put8(uint8_t(CMD_KRESK_HELLO)).Put8(uint8_t(0)); }

void KreskPutProveSession(CDataStore* msg, uint32_t requestId, const char* account, const uint32_t values[3],
                          const uint8_t digest[KRESK_HASH_SIZE], bool lock) {
  uint8_t length = NameLength(account);
  msg->Put8(uint8_t(CMD_KRESK_PROVESESSION));
  msg->Put16(uint16_t(4 + 1 + length + 12 + KRESK_HASH_SIZE + 1));
  msg->Put32(requestId);
  PutName(msg, account);
  for (int i = 0; i < 3; ++i) msg->Put32(values[i]);
  msg->PutData(digest, KRESK_HASH_SIZE);
  msg->Put8(uint8_t(lock ? 1 : 0));
}

void KreskPutSessionNotice(CDataStore* msg, uint32_t value) {
  msg->Put8(uint8_t(CMD_KRESK_SESSION_NOTICE)).Put32(value);
}

void KreskPutUnlockSession(CDataStore* msg, uint32_t requestId, uint32_t first, uint32_t second) {
  msg->Put8(uint8_t(CMD_KRESK_UNLOCKSESSION)).Put32(requestId).Put32(first).Put32(second);
}

}  // namespace Kresk
