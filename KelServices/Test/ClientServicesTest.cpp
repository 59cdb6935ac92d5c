/*
 * Feeds the client services hand-built server messages and checks the operation state that the
 * screens read: the current operation, whether it is complete, its result and its status code. An
 * operation starts through a call such as Authenticate or directly through BeginOperation, and
 * Handle then passes an answer to the message handler. Character, CharEnum and Realm build the
 * message bodies, and the malformed cases are made by cutting or extending them. The hooks record
 * log lines, queue positions and states in g_record. Most of this needs no socket, but the realm
 * choice test connects to a listener of its own.
 */
#include "ClientServices/ClientServices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "ClientServices/ClientServicesInternal.h"
#include "ClientServices/RealmList.h"
#include "ConsoleVar.h"
#include "DBCacheNet.h"
#include "KelConnectionNet.h"
#include "Linux/TestNetServer.h"
#include "Login/Login.h"
#include "SRP/Digest/Sha1.h"
#include "TestClientServices.h"

namespace {

const bool s_signalsBlocked = (NetBlockReadinessSignals(), true);

class ClientServicesTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ClientTestInitializeFiles(); }
  // The hooks are installed before Initialize and removed after Destroy, so they are in place for
  // the whole life of the connection.
  void SetUp() override {
    ClientTestInstallHooks();
    ClientServices_Initialize(nullptr);
    conn = ClientServices_GetConnection();
  }
  void TearDown() override {
    ClientServices_Destroy();
    ClientServicesSetHooks(nullptr);
  }
  // Calls the message handler directly, without the dispatch by opcode, so the bytes are the body
  // alone.
  int32_t Handle(NETMESSAGE id, const std::vector<uint8_t>& bytes) {
    TestMessage msg(bytes);
    return ClientServicesHandleMessage(conn, id, 0, &msg);
  }
  // Belongs to the client services. A test that destroys and initialises them again has to fetch
  // it anew.
  ClientConnection* conn = nullptr;
};

// Builds one character entry in the order the parser reads it, with values that differ from field
// to field, so that a field read from the wrong place shows up in CharacterListParse.
std::vector<uint8_t> Character(uint64_t guid, const std::string& name) {
  std::vector<uint8_t> c;
  Put(c, guid, 8);
  PutText(c, name);
  // Nine single-byte fields, from the race, 4, to the level, 60.
  c.insert(c.end(), {4, 5, 1, 2, 3, 4, 5, 6, 60});
  Put(c, 12, 4);
  Put(c, 34, 4);
  float xyz[3] = {1.5f, -2.0f, 3.25f};
  for (float f : xyz) {
    // The float goes into the message as its bit pattern; passing it to Put directly would convert
    // it to an integer and lose the fraction.
    uint32_t bits;
    memcpy(&bits, &f, 4);
    Put(c, bits, 4);
  }
  Put(c, 7, 4), Put(c, 8, 4), Put(c, 9, 1), Put(c, 10, 4), Put(c, 11, 4), Put(c, 12, 4);
  // Twenty equipment slots of five bytes: a four-byte display value and a one-byte type. The last
  // slot gets 119 and 219, which still fits in a byte.
  for (uint32_t i = 0; i < 20; ++i) Put(c, 100 + i, 4), Put(c, 200 + i, 1);
  return c;
}

// The count is a single byte in front of the entries, so this can describe at most 255 characters.
std::vector<uint8_t> CharEnum(const std::vector<std::vector<uint8_t>>& chars) {
  std::vector<uint8_t> m = {uint8_t(chars.size())};
  for (auto& c : chars) m.insert(m.end(), c.begin(), c.end());
  return m;
}

// Builds one realm entry. The callers put the count byte in front themselves.
std::vector<uint8_t> Realm(uint32_t kind, uint8_t flags, const std::string& name, const std::string& address,
                           uint32_t value) {
  std::vector<uint8_t> r;
  Put(r, kind, 4);
  Put(r, flags, 1);
  PutText(r, name);
  PutText(r, address);
  Put(r, value, 4);
  return r;
}

}  // namespace

TEST(ClientSessionDigest, HashesNameZeroesSeedsAndKey) {
  uint8_t key[CLIENT_SESSION_KEY];
  for (uint32_t i = 0; i < CLIENT_SESSION_KEY; ++i) key[i] = uint8_t(i);
  struct Case {
    const char* account;
    const char* expected;
  } cases[] = {
      // The input is 55 bytes: 61 62 63, 00 00 00 00, 01 00 00 00, 02 00 00 00 and the key.
      {"abc", "c14b238240422db9c9b67841980988b27b9d1791"},
      {"", "e8c6fd9db3513b8c693531fa265b2b269b18917e"},
  };
  for (const Case& c : cases) {
    uint8_t digest[20];
    ClientServicesSessionDigest(c.account, 1, 2, key, digest);
    char hex[41] = {};
    // The size 3 covers two digits and the terminator. The last call writes to hex[38] through
    // hex[40], the end of the array.
    for (int i = 0; i < 20; ++i) snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    EXPECT_STREQ(hex, c.expected) << c.account;
  }
  // The same 55 bytes hashed in one piece.
  std::vector<uint8_t> input = {'a', 'b', 'c', 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0};
  // The prefix is 15 bytes, 3 of name and 12 of numbers, and the 40 bytes of the key make it 55.
  // The name goes in without its terminating zero.
  input.insert(input.end(), key, key + CLIENT_SESSION_KEY);
  ASSERT_EQ(input.size(), 55u);
  SHA1_CONTEXT ctx;
  uint8_t whole[20], digest[20];
  Sha1Init(&ctx);
  Sha1Update(&ctx, input.data(), uint32_t(input.size()));
  Sha1Final(whole, &ctx);
  ClientServicesSessionDigest("abc", 1, 2, key, digest);
  EXPECT_EQ(memcmp(whole, digest, 20), 0);
}

TEST_F(ClientServicesTest, StatusNamesAndTexts) {
  EXPECT_STREQ(ClientServices_GetStatusName(0), "");
  EXPECT_STREQ(ClientServices_GetStatusName(12), "AUTH_OK");
  EXPECT_STREQ(ClientServices_GetStatusName(63), "CHAR_NAME_SUCCESS");
  // Code 63 is the last one with a name; the code after it gives an empty string, not a read past
  // the table.
  EXPECT_STREQ(ClientServices_GetStatusName(64), "");
  int32_t op = -1, result = -1, code = -1;
  const char* text = nullptr;
  conn->BeginOperation(COP_CREATE_CHARACTER, CHAR_CREATE_IN_PROGRESS);
  // While the operation runs, the status call returns false and the text is empty.
  EXPECT_FALSE(ClientServices_GetStatus(&op, &text, &result, &code));
  EXPECT_STREQ(text, "");
  conn->FailOperation(CHAR_CREATE_ERROR);
  EXPECT_TRUE(ClientServices_GetStatus(&op, &text, &result, &code));
  // There is no text for this code here, so the number in brackets stands in for it.
  EXPECT_STREQ(text, "(41)");
  EXPECT_EQ(op, COP_CREATE_CHARACTER);
  EXPECT_EQ(result, 0);
  ASSERT_FALSE(g_record.log.empty());
  EXPECT_EQ(g_record.log.back(), "ClientConnection Completed: COP_CREATE_CHARACTER code=41 result=FALSE");
}

TEST_F(ClientServicesTest, AuthResponsesAndTheQueue) {
  conn->Authenticate("abc", "pw");
  Handle(SMSG_AUTH_RESPONSE, {AUTH_FAILED});  // before the session proof: dropped
  EXPECT_EQ(conn->m_statusComplete, 0);
  Handle(SMSG_AUTH_CHALLENGE, {1, 2, 3, 4});
  // From here on an authentication response counts; the one sent before the challenge was dropped
  // because no session proof had gone out yet.
  EXPECT_EQ(conn->m_sessionSent, 1);
  EXPECT_EQ(conn->m_statusCode, CSTATUS_AUTHENTICATING);
  // A queue answer is the code followed by a four-byte position.
  std::vector<uint8_t> queued = {AUTH_WAIT_QUEUE};
  Put(queued, 9, 4);
  Handle(SMSG_AUTH_RESPONSE, queued);
  // Queueing replaces the authenticate operation with the wait without completing it, so further
  // positions and the final OK are still accepted.
  EXPECT_EQ(conn->m_currentOp, COP_WAIT_QUEUE);
  const char* text = nullptr;
  int32_t op, result, code;
  EXPECT_FALSE(ClientServices_GetStatus(&op, &text, &result, &code));
  queued = {AUTH_WAIT_QUEUE};
  Put(queued, 4, 4);
  Handle(SMSG_AUTH_RESPONSE, queued);
  EXPECT_EQ(ClientServices_GetQueuePosition(), 4u);
  // The hook hears of both positions, in the order they came.
  EXPECT_EQ(g_record.queue, (std::vector<uint32_t>{9, 4}));
  conn->m_statusComplete = 1;  // the text as the screens read it between answers
  EXPECT_TRUE(ClientServices_GetStatus(&op, &text, &result, &code));
  EXPECT_STREQ(text, "Position in queue: 4");
  conn->m_statusComplete = 0;
  // Malformed answers are dropped: the queue answer without its position, an over-long OK.
  Handle(SMSG_AUTH_RESPONSE, {AUTH_WAIT_QUEUE, 1});
  Handle(SMSG_AUTH_RESPONSE, {AUTH_OK, 0});
  EXPECT_EQ(conn->m_statusComplete, 0);
  // Exactly one byte: the same code with a byte too many was dropped just before.
  Handle(SMSG_AUTH_RESPONSE, {AUTH_OK});
  EXPECT_EQ(conn->m_statusComplete, 1);
  EXPECT_EQ(conn->m_lastResult, 1);
  EXPECT_EQ(conn->m_statusCode, AUTH_OK);
  EXPECT_NE(ClientTestConnectionLog().find("Message ID 492 (SMSG_AUTH_RESPONSE) of 2 bytes: dropped"),
            std::string::npos);
}

// A server answer for an operation that is not running is dropped: it can neither
// complete another operation nor change which one runs.
TEST_F(ClientServicesTest, AnswersOutOfTurnAreDropped) {
  std::vector<uint8_t> queued = {AUTH_WAIT_QUEUE};
  Put(queued, 9, 4);
  struct Case {
    NETMESSAGE id;
    std::vector<uint8_t> bytes;
  } answers[] = {
      {SMSG_AUTH_RESPONSE, {AUTH_OK}},           {SMSG_AUTH_RESPONSE, queued}, {SMSG_CHAR_ENUM, {0}},
      {SMSG_CHAR_CREATE, {CHAR_CREATE_SUCCESS}}, {SMSG_CHAR_DELETE, {0}},
  };
  const int32_t ops[] = {COP_CONNECT,          COP_GET_REALMS,       COP_GET_CHARACTERS,
                         COP_CREATE_CHARACTER, COP_DELETE_CHARACTER, COP_AUTHENTICATE};
  // Parallel to ops: the message that each operation accepts as its answer. The first two entries
  // are fillers, as connecting and fetching realms are not answered by any of these messages.
  const NETMESSAGE owner[] = {SMSG_AUTH_RESPONSE, SMSG_AUTH_RESPONSE, SMSG_CHAR_ENUM,
                              SMSG_CHAR_CREATE,   SMSG_CHAR_DELETE,   SMSG_AUTH_RESPONSE};
  for (uint32_t o = 0; o < 6; ++o) {
    for (const Case& a : answers) {
      // For the first two operations nothing is skipped, so they are tried against all five
      // answers. Authenticating skips both SMSG_AUTH_RESPONSE rows, the OK and the queue position.
      if (a.id == owner[o] && (o != 0 && o != 1)) continue;  // its own answer
      conn->BeginOperation(ops[o], CSTATUS_CONNECTING);
      Handle(a.id, a.bytes);
      EXPECT_EQ(conn->m_currentOp, ops[o]) << a.id;
      EXPECT_EQ(conn->m_statusComplete, 0) << a.id;
      // Completes the operation with a known failure, so that a late answer changing the result
      // would show in the status code.
      conn->FailOperation(RESPONSE_FAILURE);
      // After completion no answer changes the result either.
      Handle(a.id, a.bytes);
      EXPECT_EQ(conn->m_currentOp, ops[o]) << a.id;
      EXPECT_EQ(conn->m_statusCode, RESPONSE_FAILURE) << a.id;
    }
  }
}

// The challenge comes right after the connect: it waits for the authenticate step.
TEST_F(ClientServicesTest, ChallengeBeforeTheAuthenticateStepIsAnsweredByIt) {
  conn->BeginOperation(COP_CONNECT, CSTATUS_CONNECTING);
  conn->CompleteOperation(1, RESPONSE_CONNECTED);
  // The connect has completed and no authenticate step is running, so the seed is stored and the
  // challenge marked as pending. The status the screens see stays that of the connect.
  Handle(SMSG_AUTH_CHALLENGE, {1, 2, 3, 4});
  EXPECT_EQ(conn->m_challengePending, 1);
  // The four bytes are read low byte first.
  EXPECT_EQ(conn->m_serverSeed, 0x04030201u);
  EXPECT_EQ(conn->m_statusCode, RESPONSE_CONNECTED);
  // Authenticate finds the stored challenge and answers it at once. The OK that follows is
  // accepted without a second challenge, which shows that the proof was sent.
  conn->Authenticate("abc", "");
  EXPECT_EQ(conn->m_challengePending, 0);
  Handle(SMSG_AUTH_RESPONSE, {AUTH_OK});
  EXPECT_EQ(conn->m_currentOp, COP_AUTHENTICATE);
  EXPECT_EQ(conn->m_statusCode, AUTH_OK);
}

// A queue text whose conversions do not fit the one number is shown as it stands.
TEST_F(ClientServicesTest, QueueTextIsAFormatOnlyWhenItFits) {
  conn->Authenticate("abc", "pw");
  Handle(SMSG_AUTH_CHALLENGE, {1, 2, 3, 4});
  std::vector<uint8_t> queued = {AUTH_WAIT_QUEUE};
  Put(queued, 7, 4);
  Handle(SMSG_AUTH_RESPONSE, queued);
  // Marked complete by hand, because the status call gives out the text for a completed operation.
  conn->m_statusComplete = 1;
  const char* text = nullptr;
  // The %s would take the queue number for a pointer to text, so this string must not be used as a
  // format.
  g_record.text = "At %s of %d";
  // Outputs the caller does not want may be null.
  EXPECT_TRUE(ClientServices_GetStatus(nullptr, &text, nullptr, nullptr));
  EXPECT_STREQ(text, "At %s of %d");
  g_record.text = "Place %d";
  EXPECT_TRUE(ClientServices_GetStatus(nullptr, &text, nullptr, nullptr));
  EXPECT_STREQ(text, "Place 7");
  g_record.text.clear();
}

TEST_F(ClientServicesTest, ShortAuthChallengeIsDropped) {
  conn->Authenticate("abc", "pw");
  struct Case {
    std::vector<uint8_t> bytes;
  } cases[] = {{{}}, {{1, 2, 3}}, {{1, 2, 3, 4, 5}}};
  for (const Case& c : cases) {
    EXPECT_EQ(Handle(SMSG_AUTH_CHALLENGE, c.bytes), 1);
    EXPECT_EQ(conn->m_currentOp, COP_AUTHENTICATE);
    EXPECT_EQ(conn->m_statusComplete, 0);
  }
  EXPECT_NE(ClientTestConnectionLog().find("(SMSG_AUTH_CHALLENGE) of 5 bytes: dropped"), std::string::npos);
}

TEST_F(ClientServicesTest, CharacterListParse) {
  std::vector<uint8_t> two = CharEnum({Character(0x1111, "Alpha"), Character(0x2222, "Beta")});
  // Cuts the type byte of the last character's last slot, so the parse fails at the very end,
  // after a complete first character.
  std::vector<uint8_t> shortByOne(two.begin(), two.end() - 1);
  std::vector<uint8_t> overLong = two;
  overLong.push_back(0);
  std::vector<uint8_t> bigCount = two;
  // Claims 255 characters in a message that holds two, so the parser has to stop at the end of the
  // data and not trust the count.
  bigCount[0] = 255;
  std::string longName(60, 'n');
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int32_t code;
    uint32_t count;
  } cases[] = {
      {"exact", two, CHAR_LIST_RETRIEVED, 2},
      {"empty list", {0}, CHAR_LIST_RETRIEVED, 0},
      {"long name kept to 47", CharEnum({Character(5, longName)}), CHAR_LIST_RETRIEVED, 1},
      {"one byte short", shortByOne, CHAR_LIST_FAILED, 0},
      {"one byte over", overLong, CHAR_LIST_FAILED, 0},
      {"count beyond the message", bigCount, CHAR_LIST_FAILED, 0},
      {"no count", {}, CHAR_LIST_FAILED, 0},
  };
  for (const Case& c : cases) {
    // Without a connection the request fails at once, before anything is sent. The operation is
    // then started by hand, because an enumeration is dropped unless one is waiting for it.
    conn->m_connected = 0;
    conn->GetCharacters();
    EXPECT_EQ(conn->m_statusCode, RESPONSE_FAILED_TO_CONNECT) << c.what;
    conn->BeginOperation(COP_GET_CHARACTERS, CHAR_LIST_RETRIEVING);
    Handle(SMSG_CHAR_ENUM, c.bytes);
    EXPECT_EQ(conn->m_statusCode, c.code) << c.what;
    // A failed parse leaves no characters at all. The case before the first malformed one leaves
    // one character in the list, so a count of 0 also shows that old entries are removed.
    EXPECT_EQ(ClientServices_GetNumCharacters(), c.count) << c.what;
  }
  conn->BeginOperation(COP_GET_CHARACTERS, CHAR_LIST_RETRIEVING);
  Handle(SMSG_CHAR_ENUM, two);
  const CHARACTER_INFO& beta = conn->m_characterList.Index(1);
  EXPECT_EQ(beta.guid, 0x2222u);
  EXPECT_STREQ(beta.name, "Beta");
  EXPECT_EQ(beta.race, 4);
  EXPECT_EQ(beta.level, 60);
  EXPECT_EQ(beta.zone, 12u);
  // Read back from its bit pattern; 3.25 has an exact binary form.
  EXPECT_FLOAT_EQ(beta.position[2], 3.25f);
  EXPECT_EQ(beta.exhaustion, 9u);
  // Slot 19 was built as 100 + 19 and 200 + 19.
  EXPECT_EQ(beta.itemDisplay[19], 119u);
  EXPECT_EQ(beta.inventoryType[19], 219u);
  conn->BeginOperation(COP_GET_CHARACTERS, CHAR_LIST_RETRIEVING);
  Handle(SMSG_CHAR_ENUM, CharEnum({Character(5, longName)}));
  // The name is cut to 47 characters, but the parser still steps over all 60, or the message would
  // have failed as malformed.
  EXPECT_EQ(strlen(conn->m_characterList.Index(0).name), 47u);
}

TEST_F(ClientServicesTest, LoginCharacterNamesTheLastMatchAndRefusesUnknownGuids) {
  conn->BeginOperation(COP_GET_CHARACTERS, CHAR_LIST_RETRIEVING);
  // Two entries share the guid 7, so the test can tell which of them the login takes.
  Handle(SMSG_CHAR_ENUM, CharEnum({Character(7, "First"), Character(8, "Other"), Character(7, "Later")}));
  conn->m_connected = 1;  // no socket: sends go nowhere
  conn->LoginCharacter(7);
  EXPECT_STREQ(ClientServices_GetCharacterName(), "Later");
  EXPECT_EQ(conn->m_characterLoginSent, 1);
  EXPECT_EQ(conn->m_statusComplete, 0);
  // The traces of the first login are cleared, so that the checks below show what the refused one
  // did.
  conn->m_characterLoginSent = 0;
  ClientServices_SetCharacterName(nullptr);
  // A guid that is not in the list completes the operation as failed. No login is sent and no
  // character name is set.
  conn->LoginCharacter(99);
  EXPECT_EQ(conn->m_statusComplete, 1);
  EXPECT_EQ(conn->m_statusCode, CHAR_LOGIN_FAILED);
  EXPECT_EQ(conn->m_characterLoginSent, 0);
  EXPECT_EQ(ClientServices_GetCharacterName(), nullptr);
  // There is no socket behind the flag, so it is taken back before TearDown destroys the client
  // services.
  conn->m_connected = 0;
}

TEST_F(ClientServicesTest, CharacterAnswers) {
  struct Case {
    NETMESSAGE id;
    int32_t op;
    std::vector<uint8_t> bytes;
    // The expected state after the answer. A result of -1 is the value set before each case, so it
    // means that the message was dropped and the operation still runs.
    int32_t statusComplete, result, code;
  } cases[] = {
      {SMSG_CHAR_CREATE, COP_CREATE_CHARACTER, {CHAR_CREATE_SUCCESS}, 1, 1, CHAR_CREATE_SUCCESS},
      {SMSG_CHAR_CREATE, COP_CREATE_CHARACTER, {CHAR_CREATE_NAME_IN_USE, 1, 2}, 1, 0, CHAR_CREATE_NAME_IN_USE},
      {SMSG_CHAR_CREATE, COP_CREATE_CHARACTER, {}, 0, -1, CHAR_CREATE_IN_PROGRESS},
      {SMSG_CHAR_DELETE, COP_DELETE_CHARACTER, {0}, 1, 1, CHAR_DELETE_SUCCESS},
      {SMSG_CHAR_DELETE, COP_DELETE_CHARACTER, {3, 9}, 1, 0, CHAR_DELETE_FAILED},
      {SMSG_CHARACTER_LOGIN_FAILED, COP_LOGIN_CHARACTER, {1}, 1, 0, CHAR_LOGIN_NO_WORLD},
      {SMSG_CHARACTER_LOGIN_FAILED, COP_LOGIN_CHARACTER, {2}, 1, 0, CHAR_LOGIN_DUPLICATE_CHARACTER},
      {SMSG_CHARACTER_LOGIN_FAILED, COP_LOGIN_CHARACTER, {3}, 1, 0, CHAR_LOGIN_NO_INSTANCES},
      {SMSG_CHARACTER_LOGIN_FAILED, COP_LOGIN_CHARACTER, {4}, 1, 0, CHAR_LOGIN_DISABLED},
      {SMSG_CHARACTER_LOGIN_FAILED, COP_LOGIN_CHARACTER, {77}, 1, 0, CHAR_LOGIN_FAILED},
      {SMSG_CHARACTER_LOGIN_FAILED, COP_LOGIN_CHARACTER, {1, 1}, 0, -1, CHAR_LOGIN_IN_PROGRESS},
      {SMSG_CHARACTER_LOGIN_FAILED, COP_LOGIN_CHARACTER, {}, 0, -1, CHAR_LOGIN_IN_PROGRESS},
  };
  // Create and delete answers may carry extra bytes: {3, 9} still counts as a failed delete. A
  // failed login must be exactly one byte, so {1, 1} is dropped. Its values 1 to 4 have codes of
  // their own, and others, such as 77, fall back to the general failure.
  for (const Case& c : cases) {
    int32_t begin = c.op == COP_CREATE_CHARACTER   ? CHAR_CREATE_IN_PROGRESS
                    : c.op == COP_DELETE_CHARACTER ? CHAR_DELETE_IN_PROGRESS
                                                   : CHAR_LOGIN_IN_PROGRESS;
    // BeginOperation is not relied on to reset the result; without this a dropped answer would
    // show the result of the previous case.
    conn->m_lastResult = -1;
    conn->BeginOperation(c.op, begin);
    EXPECT_EQ(Handle(c.id, c.bytes), 1);
    EXPECT_EQ(conn->m_statusComplete, c.statusComplete) << c.id << " " << c.bytes.size();
    EXPECT_EQ(conn->m_lastResult, c.result) << c.id << " " << c.bytes.size();
    EXPECT_EQ(conn->m_statusCode, c.code) << c.id << " " << c.bytes.size();
  }
}

TEST_F(ClientServicesTest, MalformedLogoutAnswersAreDropped) {
  // The rows share this flag, so their order matters: the malformed answers must leave it set, a
  // response of 1 keeps the wait running, and the valid 0 that clears it comes last.
  conn->m_logoutPending = 1;
  struct Case {
    NETMESSAGE id;
    std::vector<uint8_t> bytes;
    uint8_t pending;
  } cases[] = {
      {SMSG_LOGOUT_RESPONSE, {}, 1},     {SMSG_LOGOUT_RESPONSE, {0, 0}, 1}, {SMSG_LOGOUT_CANCEL_ACK, {1}, 1},
      {SMSG_LOGOUT_COMPLETE, {1, 2}, 1}, {SMSG_LOGOUT_RESPONSE, {1}, 1},    {SMSG_LOGOUT_RESPONSE, {0}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Handle(c.id, c.bytes), 1);
    EXPECT_EQ(conn->m_logoutPending, c.pending) << c.id << " " << c.bytes.size();
  }
}

TEST_F(ClientServicesTest, RealmListParse) {
  // Fourteen characters and 26 nines make 40, more than the address field of a realm keeps.
  std::string address40 = "127.0.0.1:1234" + std::string(26, '9');
  std::vector<uint8_t> two = {2};
  for (auto& r : {Realm(1, 3, "Alpha", "10.0.0.1:8085", 7), Realm(2, 0, "Test Realm", address40, 8)})
    two.insert(two.end(), r.begin(), r.end());
  // Ends in the middle of the second realm's value, after a complete first realm.
  std::vector<uint8_t> truncated(two.begin(), two.end() - 2);
  std::vector<uint8_t> overLong = two;
  overLong.push_back(1);
  std::vector<uint8_t> bigCount = two;
  bigCount[0] = 200;
  struct Case {
    const char* what;
    int32_t kind;
    // Tells a missing reply from one of no bytes. The first gives REALM_LIST_FAILED and the second
    // REALM_LIST_INVALID, because even an empty list has a count byte.
    bool hasReply;
    std::vector<uint8_t> bytes;
    int32_t result, code;
    uint32_t count;
  } cases[] = {
      {"two realms", REALM_FETCH_REPLY, true, two, 1, REALM_LIST_SUCCESS, 2},
      {"no realms", REALM_FETCH_REPLY, true, {0}, 1, REALM_LIST_SUCCESS, 0},
      {"truncated", REALM_FETCH_REPLY, true, truncated, 0, REALM_LIST_INVALID, 0},
      {"over-long", REALM_FETCH_REPLY, true, overLong, 0, REALM_LIST_INVALID, 0},
      {"count beyond the reply", REALM_FETCH_REPLY, true, bigCount, 0, REALM_LIST_INVALID, 0},
      {"empty reply", REALM_FETCH_REPLY, true, {}, 0, REALM_LIST_INVALID, 0},
      {"no reply", REALM_FETCH_REPLY, false, {}, 0, REALM_LIST_FAILED, 0},
      {"rejected", REALM_FETCH_REJECTED, false, {}, 0, AUTH_SESSION_EXPIRED, 0},
      {"logon failed", REALM_FETCH_LOGON_FAILED, false, {}, 0, REALM_LIST_FAILED, 0},
      {"logon down", REALM_FETCH_LOGON_DOWN, false, {}, 0, REALM_LIST_FAILED, 0},
      {"lost", REALM_FETCH_LOST, false, {}, 0, REALM_LIST_FAILED, 0},
  };
  for (const Case& c : cases) {
    // Emptied before each case, so the count at the end comes from this reply alone.
    conn->m_realmList.Clear();
    conn->BeginOperation(COP_GET_REALMS, REALM_LIST_IN_PROGRESS);
    TestMessage reply(c.bytes);
    conn->HandleRealmList(c.kind, c.hasReply ? &reply : nullptr);
    EXPECT_EQ(conn->m_lastResult, c.result) << c.what;
    EXPECT_EQ(conn->m_statusCode, c.code) << c.what;
    EXPECT_EQ(ClientServices_GetNumRealms(), c.count) << c.what;
  }
  TestMessage reply(two);
  // The operation of the last case has already ended, and the reply still fills the list.
  conn->HandleRealmList(REALM_FETCH_REPLY, &reply);
  const REALM_INFO* realm = ClientServices_GetRealmInfo(1);
  ASSERT_NE(realm, nullptr);
  // The index is the realm's position in the reply, counted from 0.
  EXPECT_EQ(realm->index, 1);
  EXPECT_STREQ(realm->name, "Test Realm");
  // Cut to 31 characters; the value after the address still reads as 8, so the parser has stepped
  // over the full text.
  EXPECT_EQ(strlen(realm->address), 31u);
  EXPECT_EQ(std::string(realm->address), address40.substr(0, 31));
  EXPECT_EQ(realm->value, 8u);
  EXPECT_EQ(ClientServices_GetRealmInfo(0)->flags, 3);
  // An index one past the last realm gives null.
  EXPECT_EQ(ClientServices_GetRealmInfo(2), nullptr);
}

TEST_F(ClientServicesTest, ConnectPicksTheRealmIgnoringCase) {
  // The chosen realm's redirect step is a listener the test holds: the connect reaches
  // it, and the redirect stays running while it sends no answer.
  NetTestServer chosen;
  ASSERT_TRUE(chosen.Start());
  std::string chosenAddress = "127.0.0.1:" + std::to_string(chosen.Port());
  std::vector<uint8_t> two = {2};
  // Alpha points at port 1, so a wrong choice would not reach the listener.
  for (auto& r : {Realm(1, 0, "Alpha", "127.0.0.1:1", 7), Realm(2, 0, "Test Realm", chosenAddress, 8)})
    two.insert(two.end(), r.begin(), r.end());
  ClientServices_SetRealmName("test REALM");
  // With the connect running, a realm list does not end the operation but leads on to the chosen
  // realm.
  conn->BeginOperation(COP_CONNECT, CSTATUS_CONNECTING);
  TestMessage reply(two);
  conn->HandleRealmList(REALM_FETCH_REPLY, &reply);
  EXPECT_EQ(ClientServices_GetCurrentRealm(), 1u);
  // The accepted connection proves that the address of the second realm was the one used.
  ASSERT_TRUE(chosen.Accept());
  EXPECT_EQ(conn->m_statusComplete, 0);  // the world connect completes it
  // Network threads change the state: read it as they write it, atomically.
  EXPECT_EQ(__atomic_load_n(&conn->m_netState, __ATOMIC_SEQ_CST), NS_REDIRECTING);
  // The redirect is still waiting for an answer that will not come, so the test ends it and checks
  // that the listener sees the link close.
  NetClientDisconnect(conn);
  EXPECT_TRUE(chosen.WaitClosed());

  ClientServices_SetRealmName("Nowhere");
  conn->BeginOperation(COP_CONNECT, CSTATUS_CONNECTING);
  TestMessage none({0});
  // The list is read successfully but has no realm of that name, so the connect ends as not found
  // and not as a list error.
  conn->HandleRealmList(REALM_FETCH_REPLY, &none);
  EXPECT_EQ(conn->m_statusCode, REALM_LIST_REALM_NOT_FOUND);
  EXPECT_EQ(conn->m_lastResult, 0);
}

// The fetch's link ticks every 100 ms; the challenge goes out on the first tick only,
// and the fetch reports one outcome however many endings the link raises.
TEST_F(ClientServicesTest, RealmFetchChallengesOnceAndCompletesOnce) {
  RealmList fetch(conn, &conn->m_loginData, ClientServicesLoginAdapter());
  Kresk::ClientLink* link = fetch.GetLink();
  // The link's states are set by hand, so that the ticks can be checked without a logon server.
  link->SetState(Kresk::ClientLink::STATE_CONNECTED);
  fetch.ConnectedTick();
  EXPECT_EQ(link->GetState(), uint32_t(Kresk::ClientLink::STATE_CHALLENGE));
  // Back in the connected state the second tick leaves the link alone, so it is the fetch that
  // remembers having sent the challenge, not the link's state.
  link->SetState(Kresk::ClientLink::STATE_CONNECTED);
  fetch.ConnectedTick();
  EXPECT_EQ(link->GetState(), uint32_t(Kresk::ClientLink::STATE_CONNECTED));
  link->SetState(Kresk::ClientLink::STATE_DISCONNECTED);

  conn->BeginOperation(COP_GET_REALMS, REALM_LIST_IN_PROGRESS);
  int before = g_record.completed;
  // Two logon results and a disconnect arrive for one fetch. Counting completions from before the
  // first of them shows that they end the operation once.
  fetch.LogonResult(9, nullptr, 0);
  fetch.LogonResult(200, nullptr, 0);
  EXPECT_FALSE(fetch.Disconnected());
  EXPECT_TRUE(fetch.Poll());
  EXPECT_EQ(g_record.completed - before, 1);
  EXPECT_EQ(conn->m_statusCode, REALM_LIST_FAILED);
  EXPECT_EQ(g_record.states, (std::vector<uint32_t>{REALM_LIST_DISCONNECTED}));

  // An outcome that arrives after the operation was cancelled changes nothing.
  RealmList late(conn, &conn->m_loginData, nullptr);
  conn->BeginOperation(COP_GET_REALMS, REALM_LIST_IN_PROGRESS);
  ClientServices_CancelOperation();
  // The operation is already cancelled, so this result and the failed connect must not replace
  // RESPONSE_CANCELLED.
  late.LogonResult(10, nullptr, 0);
  EXPECT_FALSE(late.ConnectFailed());
  EXPECT_TRUE(late.Poll());
  EXPECT_EQ(conn->m_statusCode, RESPONSE_CANCELLED);
}

TEST_F(ClientServicesTest, CompletionCallbackRunsOnce) {
  int runs = 0;
  // The callback gets the counter through its parameter. The second completion finds the operation
  // already complete and does not call it again.
  conn->BeginOperation(
      COP_GET_REALMS, REALM_LIST_IN_PROGRESS, [](void* p) { ++*static_cast<int*>(p); }, &runs);
  conn->CompleteOperation(1, REALM_LIST_SUCCESS);
  conn->CompleteOperation(1, REALM_LIST_SUCCESS);
  EXPECT_EQ(runs, 1);
}

TEST_F(ClientServicesTest, MessageServicesAndCaches) {
  // Static, because a lambda without captures, as a plain function pointer needs, can still use
  // it. The assignment below starts it at 0 again if the test is repeated in one run.
  static int calls = 0;
  calls = 0;
  ClientServices_SetMessageHandler(
      SMSG_AUTH_SRP6_RESPONSE,
      [](void*, NETMESSAGE, uint32_t, CDataStore*) {
        ++calls;
        return 1;
      },
      nullptr);
  // Unlike Handle, NetClientProcessMessage reads the opcode from the message itself, here as two
  // bytes with the low one first: 0x39.
  TestMessage msg({0x39, 0x00});
  NetClientProcessMessage(conn, 0, &msg);
  EXPECT_EQ(calls, 1);
  ClientServices_ClearMessageHandler(SMSG_AUTH_SRP6_RESPONSE);
  EXPECT_EQ(conn->m_handlers[SMSG_AUTH_SRP6_RESPONSE], nullptr);
  // Clearing one handler leaves those the client services installed for themselves.
  EXPECT_NE(conn->m_handlers[SMSG_CHAR_ENUM], nullptr);
  // The record caches reach the connection through the functions installed on them.
  const DBCACHEHOOKS link = {ClientServices_SendMessage, ClientServices_SetMessageHandler,
                             ClientServices_ClearMessageHandler};
  DBCacheSetHooks(&link);
  DBCacheSetMessageHandler(
      SMSG_AUTH_SRP6_RESPONSE, [](void*, NETMESSAGE, uint32_t, CDataStore*) { return 1; }, &calls);
  // The handler's parameter comes through the hook unchanged.
  EXPECT_EQ(conn->m_handlerParams[SMSG_AUTH_SRP6_RESPONSE], &calls);
  DBCacheClearMessageHandler(SMSG_AUTH_SRP6_RESPONSE);
  EXPECT_EQ(conn->m_handlers[SMSG_AUTH_SRP6_RESPONSE], nullptr);
  TestMessage query({1, 0, 0, 0});
  EXPECT_EQ(DBCacheSendMessage(&query), 1);
  // The hook table is local to this test, so it is taken out before the test returns.
  DBCacheSetHooks(nullptr);
}

TEST(ClientSplitAddress, HostAndPort) {
  struct Case {
    const char* text;
    const char* host;
    uint16_t port;
  } cases[] = {
      {"127.0.0.1:4000", "127.0.0.1", 4000},
      {"logon.example", "logon.example", CLIENT_LOGIN_PORT},
      {"host:0", "host", CLIENT_LOGIN_PORT},
      {"host:70000", "host", CLIENT_LOGIN_PORT},
      {"", CLIENT_DEFAULT_REALM_LIST, CLIENT_LOGIN_PORT},
  };
  // A missing port, a port of 0 and one above 65535 all give the default port. Cut to 16 bits,
  // 70000 would have become 4464, a valid but wrong port. An empty text gives the default host as
  // well.
  for (const Case& c : cases) {
    char host[64];
    EXPECT_EQ(ClientSplitAddress(c.text, host, sizeof(host)), c.port) << c.text;
    EXPECT_STREQ(host, c.host) << c.text;
  }
}

TEST_F(ClientServicesTest, LogoutRequests) {
  ClientServices_LogoutCommand("logout", "");
  EXPECT_EQ(conn->m_logoutPending, 0);  // outside the world: nothing
  conn->m_inWorld = 1;
  // Quitting from the world is a logout that remembers to quit afterwards.
  ClientServices_Quit();
  EXPECT_EQ(conn->m_logoutPending, 1);
  EXPECT_EQ(conn->m_quitAfterLogout, 1);
  // An ordinary request is ignored while one is pending, so it does not clear the wish to quit
  // either.
  ClientServices_RequestLogout(false);  // pending: nothing
  EXPECT_EQ(conn->m_quitAfterLogout, 1);
  ClientServices_ForceLogout();  // instant: still goes out
  EXPECT_EQ(conn->m_quitAfterLogout, 0);
  // A response of 0 ends the wait for the logout, and a new request can then be made.
  Handle(SMSG_LOGOUT_RESPONSE, {0});
  EXPECT_FALSE(ClientServices_IsLogoutPending());
  ClientServices_RequestLogout(false);
  EXPECT_TRUE(ClientServices_IsLogoutPending());
  // Cancelling ends the wait but leaves the character in the world.
  Handle(SMSG_LOGOUT_CANCEL_ACK, {});
  EXPECT_FALSE(ClientServices_IsLogoutPending());
  EXPECT_TRUE(ClientServices_IsInWorld());
  // Cleared so that the completed logout is not followed by a quit.
  conn->m_quitAfterLogout = 0;
  Handle(SMSG_LOGOUT_COMPLETE, {});
  EXPECT_FALSE(ClientServices_IsInWorld());
}

namespace {
// The pairs the hook received: whether the wait runs, then whether it is for a quit.
std::vector<std::pair<int32_t, int32_t>> g_logoutAnswers;
void LogoutAnswered(int32_t running, int32_t quitting) { g_logoutAnswers.emplace_back(running, quitting); }
}  // namespace

// The server's answer reaches the interface with whether the wait runs and for a quit.
TEST_F(ClientServicesTest, LogoutAnswersGoToTheHook) {
  g_logoutAnswers.clear();
  conn->m_inWorld = 1;
  ClientServices_Quit();
  Handle(SMSG_LOGOUT_RESPONSE, {1});  // no hook: nothing shown
  // The current hooks are copied and one entry is changed, so the test's recording hooks stay in
  // use.
  CLIENTSERVICESHOOKS hooks = *ClientServicesHooks();
  hooks.logoutAnswer = LogoutAnswered;
  ClientServicesSetHooks(&hooks);
  Handle(SMSG_LOGOUT_RESPONSE, {1});
  Handle(SMSG_LOGOUT_RESPONSE, {0, 0});  // malformed: dropped
  Handle(SMSG_LOGOUT_RESPONSE, {0});
  EXPECT_FALSE(ClientServices_IsLogoutPending());
  ClientServices_RequestLogout(false);
  Handle(SMSG_LOGOUT_RESPONSE, {1});
  // The wait for the quit starts as {1, 1} and its refusal gives {0, 1}. The plain logout after it
  // gives {1, 0}. The first answer, sent before the hook was set, and the malformed one add
  // nothing.
  const std::vector<std::pair<int32_t, int32_t>> expect = {{1, 1}, {0, 1}, {1, 0}};
  EXPECT_EQ(g_logoutAnswers, expect);
  ClientServicesSetHooks(nullptr);
}

namespace {
std::vector<uint8_t> g_transferred;
void Transferred(const uint8_t* bytes, uint16_t count) {
  g_transferred.insert(g_transferred.end(), bytes, bytes + count);
}

TEST_F(ClientServicesTest, TransferPiecesGoToTheHook) {
  const uint8_t piece[] = {1, 2, 3};
  g_transferred.clear();
  // A piece that arrives without a hook is lost, not kept for later: the expected bytes start with
  // the second call.
  ClientServicesLoginAdapter()->TransferData(piece, 3);  // no hook: dropped
  CLIENTSERVICESHOOKS hooks = *ClientServicesHooks();
  hooks.transferData = Transferred;
  ClientServicesSetHooks(&hooks);
  ClientServicesLoginAdapter()->TransferData(piece, 3);
  // Sends 2 and 3, so the pieces join to 1, 2, 3, 2, 3 in the order of the calls.
  ClientServicesLoginAdapter()->TransferData(piece + 1, 2);
  EXPECT_EQ(g_transferred, (std::vector<uint8_t>{1, 2, 3, 2, 3}));
}

TEST_F(ClientServicesTest, TheRealmListSettingOutlivesTheConsolesVariables) {
  // A start after the console's variables were destroyed registers the setting anew
  // (a kept pointer to the old one would be read after its free).
  ClientServices_SetRealmListAddress("realms.example.test");
  EXPECT_STREQ(ClientServices_GetRealmListAddress(), "realms.example.test");
  // The client services go first and the console's variables after them, so the next Initialize
  // finds no realmList variable.
  ClientServices_Destroy();
  CVar_Destroy();
  // The address set earlier went with the old variable, so the new one starts from the default.
  EXPECT_STREQ(ClientServices_Initialize(nullptr), CLIENT_DEFAULT_REALM_LIST);
  // The old connection was destroyed with the client services, so the fixture's pointer has to be
  // renewed.
  conn = ClientServices_GetConnection();
  ASSERT_NE(CVar_LookupRegistered("realmList"), nullptr);
  ClientServices_SetRealmListAddress("other.example.test");
  EXPECT_STREQ(ClientServices_GetRealmListAddress(), "other.example.test");
}

}  // namespace
