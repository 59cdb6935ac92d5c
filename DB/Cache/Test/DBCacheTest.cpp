// The cache template: requests, answers, removal and the callbacks' freedom to use
// the cache while they are called. Persistence is in DBCacheFileTest.cpp.
#include "DBCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DBCacheTestEnv.h"
#include "DBCacheTestRecord.h"
#include "DBCacheTestWriter.h"

namespace {

// The same record kind under two key types: the int key matches most tests, the 64-bit one shows
// what changes when the key is itself a GUID.
typedef DBCache<TESTRECORD, int, HASHKEY_INT> TestCache;
typedef DBCache<TESTRECORD, unsigned long long, CHashKeyGUID> TestGuidCache;

const uint32_t QUERY = 0x1234;

struct CALL {
  uint32_t key;
  uint64_t guid;
  uintptr_t arg;
  int32_t found;
};

std::vector<CALL> s_calls;
// What the re-entrant callback does to the cache (set per test).
TestCache* s_cache = nullptr;
int s_action = 0;

// Reads the GUID through the pointer during the call and keeps the value. The cache must therefore
// pass a valid pointer even when the request was made with a null one.
int32_t Record(uint32_t key, const uint64_t* guid, uintptr_t arg, int32_t found) {
  s_calls.push_back({key, *guid, arg, found});
  return 0;
}

enum { ACT_NONE, ACT_CANCEL_OTHER, ACT_REMOVE, ACT_REMOVE_AND_ASK, ACT_CLEAR, ACT_ASK_AGAIN };

// Notes its own call before it acts, so that rows added by nested callbacks come after it. The
// GUID 99 belongs to the requests made from in here. s_action has to be set before the answer is
// delivered.
int32_t Reenter(uint32_t key, const uint64_t* guid, uintptr_t arg, int32_t found) {
  s_calls.push_back({key, *guid, arg, found});
  uint64_t g = 99;
  switch (s_action) {
    // Withdraws the request with argument 2, which is still waiting behind this one in the tests
    // that use this action.
    case ACT_CANCEL_OTHER: s_cache->CancelCallback(int(key), Record, 2); break;
    case ACT_REMOVE: s_cache->RemoveRecord(int(key)); break;
    case ACT_REMOVE_AND_ASK:
      // The removal has to come first. While the record is held, the request would return it at
      // once and send no new query.
      s_cache->RemoveRecord(int(key));
      s_cache->GetRecord(int(key), &g, Record, 3);
      break;
    case ACT_CLEAR: s_cache->Clear(); break;
    case ACT_ASK_AGAIN: {
      TESTRECORD* record = s_cache->GetRecord(int(key), &g, Record, 4);
      // Not a callback but a note of what the lookup returned: the record's value goes in as the
      // argument and -1 as the found flag, so it cannot be mistaken for a real call.
      s_calls.push_back({key, 0, record ? record->m_value : 0u, -1});
      break;
    }
    default: break;
  }
  return 0;
}

std::vector<uint8_t> Answer(uint32_t id, uint32_t value, const std::string& text) {
  return TestBytes().U32(id).U32(value).Str(text).Bytes();
}

// Sets the top bit of the id. No record body follows, so in a multiple answer the next id comes
// directly after these four bytes.
std::vector<uint8_t> NotFound(uint32_t id) { return TestBytes().U32(id | 0x80000000u).Bytes(); }

// With single false, the cache expects a count byte ahead of the answers.
void Deliver(TestCache* cache, const std::vector<uint8_t>& bytes, bool single = true) {
  TestMessage msg(bytes);
  cache->HandleResponse(msg.Store(), single);
}

class DBCacheTest : public testing::Test {
protected:
  void SetUp() override {
    DBCacheTestInstallNet();
    s_calls.clear();
    s_cache = &m_cache;
    s_action = ACT_NONE;
    // The release count is static and would otherwise carry over from the test before.
    TESTRECORD::s_releases = 0;
  }

  TestCache m_cache{DBCacheTag('K', 'T', 'S', 'T'), "testcache.kdb", QUERY, 0, true, false};
  uint64_t m_guid = 0x1122334455667788ull;
};

// Even a request with a callback leaves no entry for key 0 and sends nothing, so no caller is left
// waiting for it.
TEST_F(DBCacheTest, KeyZeroIsNeverARecord) {
  EXPECT_EQ(m_cache.GetRecord(0, &m_guid, Record, 1), nullptr);
  EXPECT_TRUE(DBCacheTestSent().empty());
  EXPECT_EQ(m_cache.First(), nullptr);
}

// The callback makes the difference. Without one, a miss leaves no trace; with one, the miss
// creates a pending entry and sends opcode, key and GUID.
TEST_F(DBCacheTest, PureLookupCreatesNothingThenACallbackSendsTheQuery) {
  EXPECT_EQ(m_cache.GetRecord(5, &m_guid, nullptr, 0), nullptr);
  EXPECT_EQ(m_cache.Entry(5), nullptr);
  EXPECT_TRUE(DBCacheTestSent().empty());
  EXPECT_EQ(m_cache.GetRecord(5, &m_guid, Record, 1), nullptr);
  ASSERT_EQ(DBCacheTestSent().size(), 1u);
  EXPECT_EQ(DBCacheTestSent()[0], TestBytes().U32(QUERY).U32(5).U64(m_guid).Bytes());
}

TEST_F(DBCacheTest, OneQueryForTwoRequestsAndTheAnswerCallsBothInOrder) {
  uint64_t other = 7;
  m_cache.GetRecord(5, &m_guid, Record, 1);
  m_cache.GetRecord(5, &other, Record, 2);
  EXPECT_EQ(DBCacheTestSent().size(), 1u);
  Deliver(&m_cache, Answer(5, 42, "five"));
  ASSERT_EQ(s_calls.size(), 2u);
  EXPECT_EQ(s_calls[0].arg, 1u);
  EXPECT_EQ(s_calls[0].guid, m_guid);
  EXPECT_EQ(s_calls[1].arg, 2u);
  EXPECT_EQ(s_calls[1].guid, other);
  for (const CALL& call : s_calls) {
    EXPECT_EQ(call.key, 5u);
    EXPECT_EQ(call.found, 1);
  }
  // The record is held by now, so it is returned directly. The callback given here is not called
  // and no query is sent, which the unchanged counts below confirm.
  TESTRECORD* record = m_cache.GetRecord(5, &m_guid, Record, 3);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->m_value, 42u);
  EXPECT_STREQ(record->m_text, "five");
  EXPECT_EQ(s_calls.size(), 2u);
  EXPECT_EQ(DBCacheTestSent().size(), 1u);
}

// Identical requests are not merged: two askers with the same callback and argument get a call
// each.
TEST_F(DBCacheTest, TheSameRequestTwiceIsCalledTwice) {
  m_cache.GetRecord(5, &m_guid, Record, 1);
  m_cache.GetRecord(5, &m_guid, Record, 1);
  Deliver(&m_cache, Answer(5, 1, ""));
  EXPECT_EQ(s_calls.size(), 2u);
}

// Callers may keep the record pointer across a new answer: the address stays the same and the
// contents change. The old text is released once on the way, so pointers to the text itself do not
// survive.
TEST_F(DBCacheTest, AnAnswerReplacesTheHeldRecordInPlace) {
  Deliver(&m_cache, Answer(5, 1, "old"));
  TESTRECORD* record = m_cache.GetRecord(5, &m_guid, nullptr, 0);
  Deliver(&m_cache, Answer(5, 2, "new"));
  EXPECT_EQ(m_cache.GetRecord(5, &m_guid, nullptr, 0), record);
  EXPECT_EQ(record->m_value, 2u);
  EXPECT_STREQ(record->m_text, "new");
  EXPECT_EQ(TESTRECORD::s_releases, 1);
}

TEST_F(DBCacheTest, NotFoundAnswers) {
  // Each row says what exists before the not-found answer, which id it names, how many callbacks
  // it causes and whether key 5 still has an entry afterwards.
  struct {
    const char* name;
    bool held;
    bool pending;
    uint32_t answerId;
    size_t calls;
    bool entryAfter;
  } cases[] = {
      {"held record is deleted", true, false, 5, 0, false},
      {"pending request ends with found 0", false, true, 5, 1, false},
      {"id 0x80000000 concerns key 0", true, true, 0, 0, true},
      {"unknown key changes nothing", true, false, 6, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing calls no waiting callbacks, so the rows start without calls from the one before.
    m_cache.Clear();
    s_calls.clear();
    if (c.held) Deliver(&m_cache, Answer(5, 1, "x"));
    // When key 5 is held, a request for it would return at once and leave nothing pending. The
    // request then goes to key 8 instead, so that a wrong call would have a target.
    if (c.pending) m_cache.GetRecord(c.held ? 8 : 5, &m_guid, Record, 1);
    Deliver(&m_cache, NotFound(c.answerId));
    ASSERT_EQ(s_calls.size(), c.calls);
    if (c.calls) {
      EXPECT_EQ(s_calls[0].found, 0);
    }
    EXPECT_EQ(m_cache.Entry(5) != nullptr, c.entryAfter);
  }
  // Not remembered: the next request asks again.
  Deliver(&m_cache, NotFound(5));
  DBCacheTestSent().clear();
  m_cache.GetRecord(5, &m_guid, Record, 1);
  EXPECT_EQ(DBCacheTestSent().size(), 1u);
}

TEST_F(DBCacheTest, MultipleAnswers) {
  m_cache.GetRecord(3, &m_guid, Record, 3);
  // A count of zero is a valid, empty message. The request for 3 goes on waiting: its entry
  // exists, but m_valid is false until a record arrives.
  Deliver(&m_cache, TestBytes().U8(0).Bytes(), false);
  EXPECT_TRUE(s_calls.empty());
  EXPECT_FALSE(m_cache.Entry(3)->m_valid);
  Deliver(&m_cache, Answer(9, 9, "nine"));
  TestBytes three;
  // Stores 1, removes 9 and answers 3 in one message. The not-found in the middle has no body, so
  // record 3 can only be read correctly if the reader skips just its id. Record 1 was not asked
  // for and is stored all the same.
  three.U8(3).Raw(Answer(1, 10, "a")).Raw(NotFound(9)).Raw(Answer(3, 30, "c"));
  Deliver(&m_cache, three.Bytes(), false);
  EXPECT_EQ(m_cache.GetRecord(1, &m_guid, nullptr, 0)->m_value, 10u);
  EXPECT_EQ(m_cache.Entry(9), nullptr);
  ASSERT_EQ(s_calls.size(), 1u);
  EXPECT_EQ(s_calls[0].key, 3u);
  EXPECT_EQ(s_calls[0].found, 1);
}

// Cancelling matches on callback and argument together and takes out each match: both requests
// with argument 1 go, while the one with argument 2 is still called. The query is already out, so
// its answer is stored as usual.
TEST_F(DBCacheTest, CancelledRequestIsNotCalledButTheRecordIsStored) {
  m_cache.GetRecord(5, &m_guid, Record, 1);
  m_cache.GetRecord(5, &m_guid, Record, 2);
  m_cache.GetRecord(5, &m_guid, Record, 1);
  m_cache.CancelCallback(5, Record, 1);
  Deliver(&m_cache, Answer(5, 7, ""));
  ASSERT_EQ(s_calls.size(), 1u);
  EXPECT_EQ(s_calls[0].arg, 2u);
  EXPECT_NE(m_cache.GetRecord(5, &m_guid, nullptr, 0), nullptr);
}

// Removing a pending key answers its waiting callback with found 0. Removing a held one frees its
// text, and removing an unknown key does nothing. A removal is not remembered as not found, so the
// next request sends a query again.
TEST_F(DBCacheTest, RemoveRecord) {
  m_cache.GetRecord(5, &m_guid, Record, 1);
  m_cache.RemoveRecord(5);
  ASSERT_EQ(s_calls.size(), 1u);
  EXPECT_EQ(s_calls[0].found, 0);
  EXPECT_EQ(m_cache.Entry(5), nullptr);
  Deliver(&m_cache, Answer(6, 1, "held"));
  m_cache.RemoveRecord(6);
  EXPECT_EQ(m_cache.Entry(6), nullptr);
  EXPECT_EQ(TESTRECORD::s_releases, 1);
  m_cache.RemoveRecord(77);
  DBCacheTestSent().clear();
  m_cache.GetRecord(6, &m_guid, Record, 1);
  EXPECT_EQ(DBCacheTestSent().size(), 1u);
}

TEST_F(DBCacheTest, AddRecordAndRecordNotFound) {
  m_cache.GetRecord(5, &m_guid, Record, 1);
  // The cast is needed because m_text is a plain char pointer. The cache must take its own copy
  // and not this pointer, since releasing a string literal would fail.
  TESTRECORD source = {11, const_cast<char*>("copied")};
  m_cache.AddRecord(&source, 5);
  ASSERT_EQ(s_calls.size(), 1u);
  EXPECT_EQ(s_calls[0].found, 1);
  TESTRECORD* record = m_cache.GetRecord(5, &m_guid, nullptr, 0);
  ASSERT_NE(record, nullptr);
  EXPECT_NE(record->m_text, source.m_text);
  EXPECT_STREQ(record->m_text, "copied");
  m_cache.RecordNotFound(5);
  EXPECT_EQ(m_cache.Entry(5), nullptr);
  // The entry is already gone, so the second call must find nothing to do.
  m_cache.RecordNotFound(5);
}

// Unlike a removal, clearing drops waiting requests silently. The one release counted is the held
// record; the pending entry owned no text.
TEST_F(DBCacheTest, ClearFreesWaitingRequestsWithoutCalling) {
  m_cache.GetRecord(5, &m_guid, Record, 1);
  Deliver(&m_cache, Answer(6, 1, "x"));
  m_cache.Clear();
  EXPECT_TRUE(s_calls.empty());
  EXPECT_EQ(m_cache.First(), nullptr);
  EXPECT_EQ(TESTRECORD::s_releases, 1);
}

// The first request uses the re-entrant callback and the second a plain one, so the action always
// runs while another request waits for the same key. The cache must not go on walking a list or
// entry that the callback has just changed.
TEST_F(DBCacheTest, CallbacksMayUseTheCacheForTheKeyBeingAnswered) {
  struct {
    const char* name;
    int action;
    bool notFound;
    std::vector<int32_t> found;  // found flag of each call in order (-1: the lookup's note)
    std::vector<uintptr_t> args;
    size_t queries;
  } cases[] = {
      {"lookup during found 1 gets the record", ACT_ASK_AGAIN, false, {1, -1, 1}, {1, 77, 2}, 1},
      {"cancel of a later request", ACT_CANCEL_OTHER, false, {1}, {1}, 1},
      {"cancel during found 0", ACT_CANCEL_OTHER, true, {0}, {1}, 1},
      {"removal answers the rest with found 0", ACT_REMOVE, false, {1, 0}, {1, 2}, 1},
      {"removal and a new request hand the rest to the new query", ACT_REMOVE_AND_ASK, false, {1}, {1}, 2},
      {"clear frees the rest", ACT_CLEAR, false, {1}, {1}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_cache.Clear();
    s_calls.clear();
    DBCacheTestSent().clear();
    s_action = c.action;
    m_cache.GetRecord(5, &m_guid, Reenter, 1);
    m_cache.GetRecord(5, &m_guid, Record, 2);
    Deliver(&m_cache, c.notFound ? NotFound(5) : Answer(5, 77, "r"));
    // Switched off so that nothing that follows repeats the action.
    s_action = ACT_NONE;
    ASSERT_EQ(s_calls.size(), c.found.size());
    for (size_t i = 0; i < s_calls.size(); ++i) {
      EXPECT_EQ(s_calls[i].found, c.found[i]) << i;
      EXPECT_EQ(s_calls[i].arg, c.args[i]) << i;
    }
    EXPECT_EQ(DBCacheTestSent().size(), c.queries);
  }
  // The requests handed to the new query are answered by it, in order.
  s_calls.clear();
  Deliver(&m_cache, Answer(5, 1, ""));
  ASSERT_EQ(s_calls.size(), 0u);  // the clear case ran last and left nothing waiting
}

// The request made inside the callback comes first in the new list, and the one left over from the
// old query follows it. That gives arguments 3 and then 2.
TEST_F(DBCacheTest, RequestsHandedToANewQueryAreAnsweredByIt) {
  s_action = ACT_REMOVE_AND_ASK;
  m_cache.GetRecord(5, &m_guid, Reenter, 1);
  m_cache.GetRecord(5, &m_guid, Record, 2);
  Deliver(&m_cache, Answer(5, 77, "r"));
  s_action = ACT_NONE;
  s_calls.clear();
  Deliver(&m_cache, Answer(5, 78, "s"));
  ASSERT_EQ(s_calls.size(), 2u);
  EXPECT_EQ(s_calls[0].arg, 3u);  // asked by the callback
  EXPECT_EQ(s_calls[1].arg, 2u);  // the original request still waiting
  EXPECT_EQ(s_calls[1].found, 1);
}

TEST_F(DBCacheTest, MalformedAnswersAreDroppedAndLogged) {
  Deliver(&m_cache, Answer(6, 1, "held"));
  m_cache.GetRecord(5, &m_guid, Record, 1);
  // Each row breaks off at a different place. The 40-character text does not fit the 32-byte
  // field, and the last row announces two answers but carries one.
  struct {
    const char* name;
    std::vector<uint8_t> bytes;
    bool single;
  } cases[] = {
      {"record cut short", TestBytes().U32(6).U16(1).Bytes(), true},
      {"text longer than its field", TestBytes().U32(6).U32(2).Str(std::string(40, 'x')).Bytes(), true},
      {"id cut short", TestBytes().U16(6).Bytes(), true},
      {"count larger than the answers", TestBytes().U8(2).Raw(Answer(7, 7, "")).Bytes(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DBCacheTestConsole().clear();
    Deliver(&m_cache, c.bytes, c.single);
    // One console line per broken message. Record 6 must also keep its old text, which means a new
    // record has to be read completely before it replaces the held one.
    EXPECT_EQ(DBCacheTestConsole().size(), 1u);
    TESTRECORD* held = m_cache.GetRecord(6, &m_guid, nullptr, 0);
    ASSERT_NE(held, nullptr);
    EXPECT_STREQ(held->m_text, "held");
  }
  // The complete answer of a message that later broke off is kept.
  EXPECT_NE(m_cache.GetRecord(7, &m_guid, nullptr, 0), nullptr);
  // None of the broken messages got as far as naming key 5, so its request is still waiting.
  EXPECT_TRUE(s_calls.empty());
  // This one names key 5 and then breaks off before the text. The id is known, so the waiting
  // request is ended with found 0 instead of being left without an answer.
  Deliver(&m_cache, TestBytes().U32(5).U32(1).Bytes());
  ASSERT_EQ(s_calls.size(), 1u);
  EXPECT_EQ(s_calls[0].found, 0);
  EXPECT_EQ(m_cache.Entry(5), nullptr);
}

TEST_F(DBCacheTest, GuidKeyedCacheSendsTheGuidAndCallsWithItsLowBits) {
  TestGuidCache cache(DBCacheTag('K', 'G', 'I', 'D'), "guid.kdb", QUERY, 0, false, false);
  // The low 32 bits are 5, which is all that a callback's 32-bit key can hold. Callbacks that need
  // the whole key cannot get it from that argument.
  unsigned long long key = 0x9000000100000005ull;
  cache.GetRecord(key, nullptr, Record, 1);
  ASSERT_EQ(DBCacheTestSent().size(), 1u);
  EXPECT_EQ(DBCacheTestSent()[0], TestBytes().U32(QUERY).U64(key).Bytes());
  // A record without a text must also be copied, so the copy has to accept a null pointer.
  TESTRECORD record = {3, nullptr};
  cache.AddRecord(&record, key);
  ASSERT_EQ(s_calls.size(), 1u);
  EXPECT_EQ(s_calls[0].key, 5u);
  EXPECT_EQ(s_calls[0].guid, 0u);
  // Looking up the low half alone finds nothing: the cache compares all 64 bits, so two GUIDs that
  // share their low half stay apart.
  EXPECT_EQ(cache.GetRecord(key & 0xFFFFFFFFull, nullptr, nullptr, 0), nullptr);
  EXPECT_NE(cache.GetRecord(key, nullptr, nullptr, 0), nullptr);
}

}  // namespace
