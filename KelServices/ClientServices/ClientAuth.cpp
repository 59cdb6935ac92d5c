// ClientConnection's session authentication: the world server's challenge is answered
// with a digest that proves the session key without sending it.
#include "ClientServices/ClientServices.h"

#include <cstring>

#include "Base/CDataStore.h"
#include "ClientServices/ClientServicesInternal.h"
#include "Quorrel/CRandom.h"
#include "SRP/Digest/Sha1.h"
#include "WDataStore.h"

void ClientServicesSessionDigest(const char* account, uint32_t clientSeed, uint32_t serverSeed,
                                 const uint8_t key[CLIENT_SESSION_KEY], uint8_t digest[20]) {
  const uint8_t zero[4] = {0, 0, 0, 0};
  const uint8_t client[4] = {uint8_t(clientSeed), uint8_t(clientSeed >> 8), uint8_t(clientSeed >> 16),
                             uint8_t(clientSeed >> 24)};
  const uint8_t server[4] = {uint8_t(serverSeed), uint8_t(serverSeed >> 8), uint8_t(serverSeed >> 16),
                             uint8_t(serverSeed >> 24)};
  SHA1_CONTEXT context;
  Sha1Init(&context);
  Sha1Update(&context, account, uint32_t(strlen(account)));
  Sha1Update(&context, zero, 4);
  Sha1Update(&context, client, 4);
  Sha1Update(&context, server, 4);
  Sha1Update(&context, key, CLIENT_SESSION_KEY);
  Sha1Final(digest, &context);
}

void ClientConnection::Authenticate(const char* account, const char* password) {
  CLIENT_ASSERT(m_initialized, "m_initialized");
  CLIENT_ASSERT(m_statusComplete == 1, "m_statusComplete == 1");
  CLIENT_ASSERT(account, "name");
  CLIENT_ASSERT(password, "password");
  BeginOperation(COP_AUTHENTICATE, CSTATUS_AUTHENTICATING);
  if (m_challengePending) SendSession();
}

void ClientConnection::CompleteAuthentication(int32_t code) { CompleteOperation(code == AUTH_OK ? 1 : 0, code); }

void ClientConnection::HandleChallenge(uint32_t serverSeed) {
  m_serverSeed = serverSeed;
  m_challengePending = 1;
  if (IsRunning(COP_AUTHENTICATE)) SendSession();
}

void ClientConnection::SendSession() {
  m_challengePending = 0;
  m_sessionSent = 1;
  const CLIENT_LOGIN_DATA& data = m_loginData;
  char account[CLIENT_ACCOUNT_NAME];
  memcpy(account, data.accountName, sizeof(account));
  account[CLIENT_ACCOUNT_NAME - 1] = 0;
  uint32_t clientSeed = NQuorrel::CRandomNextUInt32(NQuorrel::g_random);
  uint8_t digest[20];
  ClientServicesSessionDigest(account, clientSeed, m_serverSeed, data.sessionKey, digest);
  WDataStore out;
  out.Put32(uint32_t(CMSG_AUTH_SESSION)).Put32(uint32_t(CLIENT_BUILD)).Put32(data.loginValue);
  out.PutString(account).Put32(clientSeed).PutData(digest, sizeof(digest));
  out.Finalize();
  NetClientSend(this, &out);
}

int32_t ClientHandleAuthChallenge(ClientConnection* conn, NETMESSAGE msgId, CDataStore* msg) {
  CLIENT_ASSERT(msgId == SMSG_AUTH_CHALLENGE, "msgId == SMSG_AUTH_CHALLENGE");
  uint32_t serverSeed = 0;
  msg->Get32(serverSeed);
  if (!msg->IsRead()) {
    ClientLogDropped("SMSG_AUTH_CHALLENGE", msgId, msg->m_size);
    msg->m_read = msg->m_size;
    return 1;
  }
  conn->HandleChallenge(serverSeed);
  return 1;
}

int32_t ClientHandleAuthResponse(ClientConnection* conn, NETMESSAGE msgId, CDataStore* msg) {
  CLIENT_ASSERT(msgId == SMSG_AUTH_RESPONSE, "msgId == SMSG_AUTH_RESPONSE");
  uint8_t code = 0;
  msg->Get8(code);
  uint32_t position = 0;
  if (code == AUTH_WAIT_QUEUE) msg->Get32(position);
  if (!msg->IsRead()) {
    ClientLogDropped("SMSG_AUTH_RESPONSE", msgId, msg->m_size);
    msg->m_read = msg->m_size;
    return 1;
  }
  // An answer nobody asked for would complete another operation; one before the
  // session proof answers nothing the client said.
  if ((!conn->IsRunning(COP_AUTHENTICATE) && !conn->IsRunning(COP_WAIT_QUEUE)) || !conn->m_sessionSent) {
    ClientLogDropped("SMSG_AUTH_RESPONSE out of turn", msgId, msg->m_size);
    return 1;
  }
  if (code != AUTH_WAIT_QUEUE) {
    conn->CompleteAuthentication(code);
    return 1;
  }
  conn->m_queuePosition = position;
  conn->BeginOperation(COP_WAIT_QUEUE, AUTH_WAIT_QUEUE, conn->m_completionProc, conn->m_completionObject);
  const CLIENTSERVICESHOOKS* hooks = ClientServicesHooks();
  if (hooks->queueUpdate) hooks->queueUpdate(position);
  return 1;
}
