// The eleven caches as the game uses them: handler registration, the answers of
// each kind through their handlers, and the guild emblem lookup.
#include "DBCacheInstances.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DBCacheTestEnv.h"
#include "DBCacheTestWriter.h"
#include "Net/Opcodes.h"

namespace {

// One row per callback. The key is 32 bits wide, and the GUID pointer the callback also gets is
// not kept here.
struct CALL {
  uint32_t key;
  uintptr_t arg;
  int32_t found;
};
std::vector<CALL> s_calls;

int32_t Record(uint32_t key, const uint64_t*, uintptr_t arg, int32_t found) {
  s_calls.push_back({key, arg, found});
  return 0;
}

// Runs one answer through a handler as the message layer would. The result must be 1 even for
// answers that are dropped, such as the cut quest records below, so a bad record must not show up
// as a handler failure.
void Handle(DBCACHEMSGHANDLER handler, const std::vector<uint8_t>& bytes) {
  TestMessage msg(bytes);
  EXPECT_EQ(handler(nullptr, MSG_NULL_ACTION, 0, msg.Store()), 1);
}

class DBCacheHandlerTest : public testing::Test {
protected:
  // The install empties the sent, handler and console lists. The callback list belongs to this
  // file and has to be emptied separately.
  void SetUp() override {
    DBCacheTestInstallNet();
    s_calls.clear();
  }
  // The caches are globals and outlive a test. An entry left behind would answer a later request
  // directly, or join it to an old pending one, and the expected query would never be sent.
  void TearDown() override {
    g_creatureCache.Clear();
    g_itemCache.Clear();
    g_nameCache.Clear();
    g_guildCache.Clear();
    g_questCache.Clear();
    g_petitionCache.Clear();
    g_petNameCache.Clear();
  }
  // Passed as the GUID of each request. It shows up in the creature and item text queries as the
  // trailing 64-bit value, while the name, guild and quest queries leave it out.
  uint64_t m_guid = 0x42;
};

// Twelve registrations followed by twelve removals make 24 rows. The removals run in the same
// order as the registrations, not in reverse, and the destroy call adds no row of its own.
TEST_F(DBCacheHandlerTest, HandlersAreRegisteredAndRemovedInTableOrder) {
  const uint32_t opcodes[] = {
      SMSG_CREATURE_QUERY_RESPONSE,      SMSG_GAMEOBJECT_QUERY_RESPONSE, SMSG_ITEM_QUERY_SINGLE_RESPONSE,
      SMSG_ITEM_QUERY_MULTIPLE_RESPONSE, SMSG_NPC_TEXT_UPDATE,           SMSG_NAME_QUERY_RESPONSE,
      SMSG_GUILD_QUERY_RESPONSE,         SMSG_QUEST_QUERY_RESPONSE,      SMSG_PAGE_TEXT_QUERY_RESPONSE,
      SMSG_PET_NAME_QUERY_RESPONSE,      SMSG_PETITION_QUERY_RESPONSE,   SMSG_ITEM_TEXT_QUERY_RESPONSE,
  };
  DBCache_RegisterHandlers();
  DBCache_UnregisterHandlers();
  DBCacheDestroy();
  const auto& calls = DBCacheTestHandlers();
  ASSERT_EQ(calls.size(), 24u);
  // Row i is a registration and row 12 + i is its removal, so opcode 3 is expected at rows 3 and
  // 15. A removal is recorded with a null handler.
  for (size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(calls[i].opcode, opcodes[i]) << i;
    EXPECT_NE(calls[i].handler, nullptr);
    EXPECT_EQ(calls[i].param, nullptr);
    EXPECT_EQ(calls[12 + i].opcode, opcodes[i]) << i;
    EXPECT_EQ(calls[12 + i].handler, nullptr);
  }
  // Two spot checks that an opcode is paired with its own handler, which the non-null check above
  // cannot tell.
  EXPECT_EQ(calls[0].handler, CreatureQueryResponseHandler);
  EXPECT_EQ(calls[7].handler, QuestQueryResponseHandler);
}

// The rows must stay in the order of the requests below, because message i is compared with row i.
// The name query carries its full 64-bit key, so the high half 5 of 0x500000007 must survive.
TEST_F(DBCacheHandlerTest, QueriesCarryTheirFields) {
  struct {
    const char* name;
    std::vector<uint8_t> sent;
  } cases[] = {
      {"creature", TestBytes().U32(CMSG_CREATURE_QUERY).U32(5).U64(0x42).Bytes()},
      {"name", TestBytes().U32(CMSG_NAME_QUERY).U64(0x500000007ull).Bytes()},
      {"guild", TestBytes().U32(CMSG_GUILD_QUERY).U32(5).Bytes()},
      {"quest", TestBytes().U32(CMSG_QUEST_QUERY).U32(5).Bytes()},
      {"item text", TestBytes().U32(CMSG_ITEM_TEXT_QUERY).U32(5).U64(0x42).Bytes()},
  };
  g_creatureCache.GetRecord(5, &m_guid, Record, 0);
  g_nameCache.GetRecord(0x500000007ull, &m_guid, Record, 0);
  g_guildCache.GetRecord(5, &m_guid, Record, 0);
  g_questCache.GetRecord(5, &m_guid, Record, 0);
  g_itemTextCache.GetRecord(5, &m_guid, Record, 0);
  ASSERT_EQ(DBCacheTestSent().size(), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(DBCacheTestSent()[i], cases[i].sent) << cases[i].name;
  // Items have a second opcode for asking for several records at once. A cache without one reports
  // 0.
  EXPECT_EQ(g_itemCache.SecondQueryOpcode(), uint32_t(CMSG_ITEM_QUERY_MULTIPLE));
  EXPECT_EQ(g_creatureCache.SecondQueryOpcode(), 0u);
  // TearDown does not clear this cache, so the pending request for key 5 has to be dropped here or
  // it would outlive the test.
  g_itemTextCache.Clear();
}

// The second request finds the first one pending and joins it, so one query goes out and one
// answer calls both callbacks in request order.
TEST_F(DBCacheHandlerTest, AMissingCreatureIsQueriedOnceAndTheAnswerCallsBoth) {
  g_creatureCache.GetRecord(5, &m_guid, Record, 1);
  g_creatureCache.GetRecord(5, &m_guid, Record, 2);
  EXPECT_EQ(DBCacheTestSent().size(), 1u);
  // The id is followed by four names, a subname and six numbers. Empty names take the one before
  // them, which is why the fourth name reads "Wolf" below.
  Handle(
      CreatureQueryResponseHandler,
      TestBytes().U32(5).Str("Wolf").Str("").Str("").Str("").Str("").U32(0).U32(1).U32(2).U32(3).U32(4).U32(5).Bytes());
  ASSERT_EQ(s_calls.size(), 2u);
  EXPECT_EQ(s_calls[0].arg, 1u);
  EXPECT_EQ(s_calls[1].arg, 2u);
  // A null callback makes this a plain lookup: it returns the held record or null and sends
  // nothing.
  const CreatureStats_C* wolf = g_creatureCache.GetRecord(5, &m_guid, nullptr, 0);
  ASSERT_NE(wolf, nullptr);
  EXPECT_STREQ(wolf->m_name[3], "Wolf");
}

TEST_F(DBCacheHandlerTest, ItemMultipleAnswerStoresAndRemovesInOrder) {
  // Builds one complete item answer: id, two numbers, four names, 91 numbers, the description and
  // nine more numbers. The first number after the id is the class, so each item here has class 4.
  auto item = [](uint32_t id) {
    TestBytes b;
    b.U32(id).U32(4).U32(0).Str("Item").Str("").Str("").Str("");
    for (int i = 0; i < 91; ++i) b.U32(0);
    b.Str("");
    for (int i = 0; i < 9; ++i) b.U32(0);
    return b.Bytes();
  };
  TestBytes held;
  // The leading byte is the number of answers in the message. This one puts item 2 in the cache so
  // that the next message has something to remove.
  held.U8(1).Raw(item(2));
  Handle(ItemQueryMultipleResponseHandler, held.Bytes());
  ASSERT_NE(g_itemCache.GetRecord(2, &m_guid, nullptr, 0), nullptr);
  TestBytes three;
  // An id with the top bit set means not found: 0x80000002 removes item 2. No record body follows
  // it, so item 3 starts straight after these four bytes, and its class of 4 below shows that the
  // reader stayed in step.
  three.U8(3).Raw(item(1)).U32(0x80000002u).Raw(item(3));
  Handle(ItemQueryMultipleResponseHandler, three.Bytes());
  EXPECT_NE(g_itemCache.GetRecord(1, &m_guid, nullptr, 0), nullptr);
  EXPECT_EQ(g_itemCache.GetRecord(2, &m_guid, nullptr, 0), nullptr);
  EXPECT_EQ(g_itemCache.GetRecord(3, &m_guid, nullptr, 0)->m_class, 4u);
}

TEST_F(DBCacheHandlerTest, NameAnswers) {
  // The two keys differ in their high bits, and that decides the m_noSave flag checked at the end:
  // clear for the first, set for the second.
  const unsigned long long player = 0x0000000100000007ull, other = 0x9000000000000008ull;
  g_nameCache.GetRecord(player, &m_guid, Record, 1);
  // An empty name counts as not found. The waiting callback gets found 0 and the pending entry
  // goes away.
  Handle(NameQueryResponseHandler, TestBytes().U64(player).Str("").U32(1).U32(0).U32(1).Bytes());
  ASSERT_EQ(s_calls.size(), 1u);
  EXPECT_EQ(s_calls[0].found, 0);
  EXPECT_EQ(g_nameCache.Entry(player), nullptr);

  // Nobody is waiting for these two answers, yet they are stored. The numbers are race, sex and
  // class, so Ann's class is 8. The answer has no field for m_extra, which therefore stays 0.
  Handle(NameQueryResponseHandler, TestBytes().U64(player).Str("Ann").U32(1).U32(1).U32(8).Bytes());
  Handle(NameQueryResponseHandler, TestBytes().U64(other).Str("Bea").U32(2).U32(0).U32(3).Bytes());
  const NameCache* ann = g_nameCache.GetRecord(player, &m_guid, nullptr, 0);
  ASSERT_NE(ann, nullptr);
  EXPECT_STREQ(ann->m_name, "Ann");
  EXPECT_EQ(ann->m_class, 8u);
  EXPECT_EQ(ann->m_extra, 0);
  EXPECT_FALSE(g_nameCache.Entry(player)->m_noSave);
  ASSERT_NE(g_nameCache.Entry(other), nullptr);
  EXPECT_TRUE(g_nameCache.Entry(other)->m_noSave);
}

TEST_F(DBCacheHandlerTest, QuestAnswerWithAnEmptyTitleEndsThePendingRequest) {
  // Builds a full quest answer: the id and 37 numbers, the title and three texts, 16 numbers, then
  // four objective texts. With an empty title the rest is still present, so the title alone makes
  // the answer a not-found.
  auto quest = [](uint32_t id, const std::string& title) {
    TestBytes b;
    b.U32(id);
    for (int i = 0; i < 13 + 8 + 12 + 4; ++i) b.U32(1);
    b.Str(title).Str("text").Str("more").Str("");
    for (int i = 0; i < 16; ++i) b.U32(0);
    for (int i = 0; i < 4; ++i) b.Str("");
    return b.Bytes();
  };
  g_questCache.GetRecord(5, &m_guid, Record, 1);
  Handle(QuestQueryResponseHandler, quest(5, ""));
  ASSERT_EQ(s_calls.size(), 1u);
  EXPECT_EQ(s_calls[0].found, 0);

  g_questCache.GetRecord(6, &m_guid, Record, 2);
  Handle(QuestQueryResponseHandler, quest(6, "Rats"));
  ASSERT_EQ(s_calls.size(), 2u);
  EXPECT_EQ(s_calls[1].found, 1);
  EXPECT_STREQ(g_questCache.GetRecord(6, &m_guid, nullptr, 0)->m_text1, "text");

  // A record cut short is dropped: the held one stays, a pending request ends.
  std::vector<uint8_t> cut = quest(6, "Mice");
  // The last 20 bytes are the four empty objective texts, one byte each, and four of the 16
  // numbers before them. The title and long texts are complete, so a reader that checked no
  // further than those would wrongly accept the record.
  cut.resize(cut.size() - 20);
  Handle(QuestQueryResponseHandler, cut);
  EXPECT_STREQ(g_questCache.GetRecord(6, &m_guid, nullptr, 0)->m_title, "Rats");
  g_questCache.GetRecord(7, &m_guid, Record, 3);
  cut = quest(7, "Mice");
  cut.resize(cut.size() - 20);
  // Emptied so that the count below covers just the answer for quest 7.
  DBCacheTestConsole().clear();
  Handle(QuestQueryResponseHandler, cut);
  ASSERT_EQ(s_calls.size(), 3u);
  EXPECT_EQ(s_calls[2].found, 0);
  EXPECT_EQ(DBCacheTestConsole().size(), 1u);
}

TEST_F(DBCacheHandlerTest, PetitionAnswers) {
  // The id is signed because its sign carries meaning: a positive id brings a record, a negative
  // one reports that the petition with the opposite id was not found. One signer is listed,
  // followed by the closing number.
  auto petition = [](int32_t id) {
    TestBytes b;
    b.I32(id).U64(1).Str("T").Str("B");
    for (int i = 0; i < 8; ++i) b.U32(0);
    b.U16(0).U32(0).U32(0).U32(1).Str("Signer").U32(0);
    return b.Bytes();
  };
  g_petitionCache.GetRecord(7, &m_guid, Record, 1);
  // Id 0 concerns no petition, so the request for 7 must go on waiting.
  Handle(PetitionQueryResponseHandler, petition(0));
  EXPECT_TRUE(s_calls.empty());
  // Id -7 ends the request for key 7 with found 0, although a whole record body follows it.
  Handle(PetitionQueryResponseHandler, petition(-7));
  ASSERT_EQ(s_calls.size(), 1u);
  EXPECT_EQ(s_calls[0].key, 7u);
  EXPECT_EQ(s_calls[0].found, 0);
  // INT32_MIN has no positive counterpart in 32 bits, so it cannot simply be negated into a key.
  // The handler still has to return 1, and the next answer must be stored as usual.
  Handle(PetitionQueryResponseHandler, TestBytes().I32(INT32_MIN).Bytes());
  Handle(PetitionQueryResponseHandler, petition(8));
  EXPECT_STREQ(g_petitionCache.GetRecord(8, &m_guid, nullptr, 0)->m_names[0], "Signer");
}

TEST_F(DBCacheHandlerTest, PetNameAnswers) {
  g_petNameCache.GetRecord(3, &m_guid, Record, 1);
  Handle(PetNameQueryResponseHandler, TestBytes().U32(3).Str("Rex").U32(77).Bytes());
  ASSERT_EQ(s_calls.size(), 1u);
  EXPECT_EQ(s_calls[0].found, 1);
  EXPECT_EQ(g_petNameCache.GetRecord(3, &m_guid, nullptr, 0)->m_timestamp, 77u);
  // An empty name removes a record that is already held, not just a pending request.
  Handle(PetNameQueryResponseHandler, TestBytes().U32(3).Str("").U32(0).Bytes());
  EXPECT_EQ(g_petNameCache.Entry(3), nullptr);
}

TEST_F(DBCacheHandlerTest, GuildEmblem) {
  // Ten rank names stand between the guild name and the five emblem values.
  auto guild = [](uint32_t id, const std::string& name, std::vector<int32_t> emblem) {
    TestBytes b;
    b.U32(id).Str(name);
    for (int i = 0; i < 10; ++i) b.Str("R");
    for (int32_t v : emblem) b.I32(v);
    return b.Bytes();
  };
  int32_t out[5];
  // Both calls fail while the guild is unknown, but each registers its callback. One query goes
  // out, and the answer later makes two calls. The outputs start uninitialised, so the -1 check
  // shows that a failed lookup writes all five.
  EXPECT_FALSE(GuildCacheGetEmblem(m_guid, 4, Record, &out[0], &out[1], &out[2], &out[3], &out[4]));
  EXPECT_FALSE(GuildCacheGetEmblem(m_guid, 4, Record, &out[0], &out[1], &out[2], &out[3], &out[4]));
  ASSERT_EQ(DBCacheTestSent().size(), 1u);
  EXPECT_EQ(DBCacheTestSent()[0], TestBytes().U32(CMSG_GUILD_QUERY).U32(4).Bytes());
  for (int32_t v : out) EXPECT_EQ(v, -1);
  // Zero is a real emblem value, so five zeros count as a complete emblem.
  Handle(GuildQueryResponseHandler, guild(4, "Knights", {0, 0, 0, 0, 0}));
  EXPECT_EQ(s_calls.size(), 2u);
  EXPECT_TRUE(GuildCacheGetEmblem(m_guid, 4, nullptr, &out[0], &out[1], &out[2], &out[3], &out[4]));
  for (int32_t v : out) EXPECT_EQ(v, 0);
  // A single -1 among the five means there is no emblem. The lookup then reports -1 for all five
  // instead of passing on 3, 4, 6 and 7.
  Handle(GuildQueryResponseHandler, guild(4, "Knights", {3, 4, -1, 6, 7}));
  EXPECT_FALSE(GuildCacheGetEmblem(m_guid, 4, nullptr, &out[0], &out[1], &out[2], &out[3], &out[4]));
  for (int32_t v : out) EXPECT_EQ(v, -1);
  EXPECT_FALSE(GuildCacheGetEmblem(m_guid, 0, Record, &out[0], &out[1], &out[2], &out[3], &out[4]));
  // The emblem values are usable here, but the empty guild name makes the answer a not-found and
  // the held guild is removed.
  Handle(GuildQueryResponseHandler, guild(4, "", {1, 1, 1, 1, 1}));
  EXPECT_EQ(g_guildCache.Entry(4), nullptr);
  EXPECT_EQ(GuildTabardCreationCost(), 100000u);
}

}  // namespace
