// ClientConnection's character list, creation, deletion and log-in.
#include "ClientServices/ClientServices.h"

#include <cstring>

#include "Base/CDataStore.h"
#include "ClientServices/ClientServicesInternal.h"
#include "WDataStore.h"

namespace {

// Smallest character entry on the wire: guid, empty name, the fixed fields and slots.
constexpr uint32_t kMinCharacterEntry = 8 + 1 + 1 + 1 + 6 + 1 + 4 + 4 + 12 + 4 + 4 + 1 + 4 + 4 + 4 + 20 * 5;

void ReadCharacter(CDataStore* msg, CHARACTER_INFO* c) {
  msg->Get64(c->guid);
  ClientReadText(msg, c->name, CHARACTER_NAME_CHARS);
  msg->Get8(c->race).Get8(c->classId).Get8(c->sex).Get8(c->skin).Get8(c->face).Get8(c->hairStyle);
  msg->Get8(c->hairColor).Get8(c->facialHair).Get8(c->level);
  msg->Get32(c->zone).Get32(c->map);
  msg->GetFloat(c->position[0]).GetFloat(c->position[1]).GetFloat(c->position[2]);
  uint8_t exhaustion = 0;
  msg->Get32(c->guild).Get32(c->flags).Get8(exhaustion).Get32(c->petDisplay).Get32(c->petLevel);
  msg->Get32(c->petFamily);
  c->exhaustion = exhaustion;
  for (uint32_t i = 0; i < CHARACTER_SLOTS; ++i) {
    uint8_t kind = 0;
    msg->Get32(c->itemDisplay[i]).Get8(kind);
    c->inventoryType[i] = kind;
  }
}

// Sends opcode and, when withGuid, the GUID.
void SendGuid(ClientConnection* conn, uint32_t opcode, uint64_t guid) {
  WDataStore msg;
  msg.Put32(opcode).Put64(guid);
  msg.Finalize();
  NetClientSend(conn, &msg);
}

}  // namespace

void ClientConnection::GetCharacters() {
  m_characterList.Clear();
  BeginOperation(COP_GET_CHARACTERS, CHAR_LIST_RETRIEVING);
  if (!m_connected) {
    FailOperation(RESPONSE_FAILED_TO_CONNECT);
    return;
  }
  ClientSendEmpty(this, CMSG_CHAR_ENUM);
}

void ClientConnection::CreateCharacter(const char* name, const uint8_t record[9]) {
  BeginOperation(COP_CREATE_CHARACTER, CHAR_CREATE_IN_PROGRESS);
  if (!m_connected) {
    FailOperation(RESPONSE_FAILED_TO_CONNECT);
    return;
  }
  WDataStore msg;
  msg.Put32(uint32_t(CMSG_CHAR_CREATE)).PutString(name).PutData(record, 9);
  msg.Finalize();
  NetClientSend(this, &msg);
}

void ClientConnection::DeleteCharacter(uint64_t guid) {
  BeginOperation(COP_DELETE_CHARACTER, CHAR_DELETE_IN_PROGRESS);
  if (!m_connected) {
    FailOperation(RESPONSE_FAILED_TO_CONNECT);
    return;
  }
  SendGuid(this, CMSG_CHAR_DELETE, guid);
}

// The GUID may come from a script: one that no listed character has fails the
// operation and sends nothing.
void ClientConnection::LoginCharacter(uint64_t guid) {
  BeginOperation(COP_LOGIN_CHARACTER, CHAR_LOGIN_IN_PROGRESS);
  if (!m_connected) {
    FailOperation(RESPONSE_FAILED_TO_CONNECT);
    return;
  }
  const char* name = nullptr;
  for (uint32_t i = m_characterList.Count(); i-- > 0;) {
    if (m_characterList.Index(i).guid == guid) {
      name = m_characterList.Index(i).name;
      break;
    }
  }
  if (!name) {
    FailOperation(CHAR_LOGIN_FAILED);
    return;
  }
  ClientServices_SetCharacterName(name);
  SendGuid(this, CMSG_PLAYER_LOGIN, guid);
  m_characterLoginSent = 1;
}

int32_t ClientHandleCharEnum(ClientConnection* conn, NETMESSAGE msgId, CDataStore* msg) {
  CLIENT_ASSERT(msgId == SMSG_CHAR_ENUM, "msgId == SMSG_CHAR_ENUM");
  if (!conn->IsRunning(COP_GET_CHARACTERS)) {
    ClientLogDropped("SMSG_CHAR_ENUM out of turn", msgId, msg->m_size);
    msg->m_read = msg->m_size;
    return 1;
  }
  uint8_t count = 0;
  msg->Get8(count);
  bool fits = msg->m_read <= msg->m_size && uint64_t(count) * kMinCharacterEntry <= ClientBytesLeft(msg);
  if (fits) {
    conn->m_characterList.SetCount(count);
    for (uint32_t i = 0; i < count; ++i) {
      CHARACTER_INFO* c = &conn->m_characterList.Index(i);
      *c = CHARACTER_INFO();
      ReadCharacter(msg, c);
    }
  }
  if (fits && msg->IsRead()) {
    conn->CompleteOperation(1, CHAR_LIST_RETRIEVED);
    return 1;
  }
  ClientLogDropped("SMSG_CHAR_ENUM", msgId, msg->m_size);
  msg->m_read = msg->m_size;
  conn->m_characterList.Clear();
  conn->FailOperation(CHAR_LIST_FAILED);
  return 1;
}

int32_t ClientHandleCharCreate(ClientConnection* conn, NETMESSAGE msgId, CDataStore* msg) {
  CLIENT_ASSERT(msgId == SMSG_CHAR_CREATE, "msgId == SMSG_CHAR_CREATE");
  if (!conn->IsRunning(COP_CREATE_CHARACTER)) {
    ClientLogDropped("SMSG_CHAR_CREATE out of turn", msgId, msg->m_size);
    msg->m_read = msg->m_size;
    return 1;
  }
  uint8_t code = 0;
  msg->Get8(code);
  if (msg->m_read > msg->m_size) {
    ClientLogDropped("SMSG_CHAR_CREATE", msgId, msg->m_size);
    return 1;
  }
  msg->m_read = msg->m_size;
  conn->CompleteOperation(code == CHAR_CREATE_SUCCESS ? 1 : 0, code);
  return 1;
}

int32_t ClientHandleCharDelete(ClientConnection* conn, NETMESSAGE msgId, CDataStore* msg) {
  CLIENT_ASSERT(msgId == SMSG_CHAR_DELETE, "msgId == SMSG_CHAR_DELETE");
  if (!conn->IsRunning(COP_DELETE_CHARACTER)) {
    ClientLogDropped("SMSG_CHAR_DELETE out of turn", msgId, msg->m_size);
    msg->m_read = msg->m_size;
    return 1;
  }
  uint8_t result = 0;
  msg->Get8(result);
  if (msg->m_read > msg->m_size) {
    ClientLogDropped("SMSG_CHAR_DELETE", msgId, msg->m_size);
    return 1;
  }
  msg->m_read = msg->m_size;
  if (result == 0)
    conn->CompleteOperation(1, CHAR_DELETE_SUCCESS);
  else
    conn->FailOperation(CHAR_DELETE_FAILED);
  return 1;
}

int32_t ClientHandleCharLoginFailed(ClientConnection* conn, NETMESSAGE msgId, CDataStore* msg) {
  CLIENT_ASSERT(msgId == SMSG_CHARACTER_LOGIN_FAILED, "msgId == SMSG_CHARACTER_LOGIN_FAILED");
  uint8_t reason = 0;
  msg->Get8(reason);
  if (!msg->IsRead()) {
    ClientLogDropped("SMSG_CHARACTER_LOGIN_FAILED", msgId, msg->m_size);
    msg->m_read = msg->m_size;
    return 1;
  }
  static const int32_t kCodes[] = {CHAR_LOGIN_FAILED, CHAR_LOGIN_NO_WORLD, CHAR_LOGIN_DUPLICATE_CHARACTER,
                                   CHAR_LOGIN_NO_INSTANCES, CHAR_LOGIN_DISABLED};
  int32_t code = reason < 5 ? kCodes[reason] : CHAR_LOGIN_FAILED;
  conn->LeaveWorldState();
  if (conn == s_currentConnection) {
    const CLIENTSERVICESHOOKS* hooks = ClientServicesHooks();
    if (hooks->leaveWorld) hooks->leaveWorld(1, 1, 1);
  }
  conn->FailOperation(code);
  return 1;
}
