// Cache files: the header, what is written, what a load keeps, and the safe
// replacement of the old file.
#include "DBCache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "DBCacheInstances.h"
#include "DBCacheTestEnv.h"
#include "DBCacheTestRecord.h"
#include "DBCacheTestWriter.h"
#include "SStr.h"

namespace {

// A cache of a small test record with int keys, so that most tests here do not depend on the
// layout of a real record kind.
typedef DBCache<TESTRECORD, int, HASHKEY_INT> TestCache;

// Tag and name of the tests' own file, kept apart from those of the game's caches.
const uint32_t TAG = DBCacheTag('K', 'T', 'S', 'T');
const char* const NAME = "filetest.kdb";

// Path of a cache file in the KDB folder under the test preference path, where the caches under
// test load and save.
std::string FilePath(const char* name = NAME) { return DBCacheTestPrefPath(std::string("KDB/") + name); }

// The serialised body of a test record: a 32-bit number, then the text with its zero. The text
// "one" makes 4 + 4 = 8 bytes.
std::vector<uint8_t> TestData(uint32_t value, const std::string& text) {
  return TestBytes().U32(value).Str(text).Bytes();
}

class DBCacheFileTest : public testing::Test {
protected:
  static void SetUpTestSuite() { DBCacheTestInitOs(); }
  // Runs before each test. The release counter is static and the file outlives a test, so both are
  // reset; files with other names must be removed by the tests that use them.
  void SetUp() override {
    DBCacheTestInstallNet();
    TESTRECORD::s_releases = 0;
    unlink(FilePath().c_str());
  }

  // The last argument makes the cache persistent. The caller deletes the cache, and that delete is
  // also what saves the file in several tests.
  static TestCache* NewCache() { return new TestCache(TAG, NAME, 1, 0, true, true); }
};

TEST_F(DBCacheFileTest, HeadersCarryTheTagBuildRecordSizeAndVersion) {
  // Rows here, in the expected table and in both name lists are in the same order, matched by
  // index. A further cache needs a row in each of them and a higher count in the loops.
  struct {
    uint32_t recordSize, version;
    uint32_t tag;
    bool persist;
  } kinds[] = {
      {CreatureStats_C::RECORD_SIZE, CreatureStats_C::VERSION, g_creatureCache.FileTag(), g_creatureCache.Persists()},
      {GameObjectStats_C::RECORD_SIZE, GameObjectStats_C::VERSION, g_gameObjectCache.FileTag(),
       g_gameObjectCache.Persists()},
      {ItemStats_C::RECORD_SIZE, ItemStats_C::VERSION, g_itemCache.FileTag(), g_itemCache.Persists()},
      {NPCText::RECORD_SIZE, NPCText::VERSION, g_npcTextCache.FileTag(), g_npcTextCache.Persists()},
      {NameCache::RECORD_SIZE, NameCache::VERSION, g_nameCache.FileTag(), g_nameCache.Persists()},
      {GuildStats_C::RECORD_SIZE, GuildStats_C::VERSION, g_guildCache.FileTag(), g_guildCache.Persists()},
      {QuestCache::RECORD_SIZE, QuestCache::VERSION, g_questCache.FileTag(), g_questCache.Persists()},
      {PageTextCache_C::RECORD_SIZE, PageTextCache_C::VERSION, g_pageTextCache.FileTag(), g_pageTextCache.Persists()},
      {PetNameCache::RECORD_SIZE, PetNameCache::VERSION, g_petNameCache.FileTag(), g_petNameCache.Persists()},
      {CGPetition::RECORD_SIZE, CGPetition::VERSION, g_petitionCache.FileTag(), g_petitionCache.Persists()},
      {ItemTextCache_C::RECORD_SIZE, ItemTextCache_C::VERSION, g_itemTextCache.FileTag(), g_itemTextCache.Persists()},
  };
  // Each row is record size, version, tag and whether the cache persists. The first three are part
  // of the file header, so changing one makes existing files of that cache unusable.
  const uint32_t expected[11][4] = {
      {44, 1, DBCacheTag('K', 'M', 'O', 'B'), 1},   {64, 1, DBCacheTag('K', 'G', 'O', 'B'), 1},
      {428, 5, DBCacheTag('K', 'I', 'D', 'B'), 1},  {320, 1, DBCacheTag('K', 'N', 'P', 'C'), 1},
      {72, 4, DBCacheTag('K', 'N', 'A', 'M'), 0},   {760, 1, DBCacheTag('K', 'G', 'L', 'D'), 0},
      {6360, 3, DBCacheTag('K', 'Q', 'S', 'T'), 1}, {1028, 1, DBCacheTag('K', 'P', 'T', 'X'), 1},
      {56, 1, DBCacheTag('K', 'P', 'N', 'M'), 0},   {5056, 1, DBCacheTag('K', 'P', 'T', 'N'), 0},
      {2000, 1, DBCacheTag('K', 'I', 'T', 'X'), 1},
  };
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(kinds[i].recordSize, expected[i][0]);
    EXPECT_EQ(kinds[i].version, expected[i][1]);
    EXPECT_EQ(kinds[i].tag, expected[i][2]);
    EXPECT_EQ(kinds[i].persist, expected[i][3] != 0);
  }

  const char* names[11] = {g_creatureCache.FileName(), g_gameObjectCache.FileName(), g_itemCache.FileName(),
                           g_npcTextCache.FileName(),  g_nameCache.FileName(),       g_guildCache.FileName(),
                           g_questCache.FileName(),    g_pageTextCache.FileName(),   g_petNameCache.FileName(),
                           g_petitionCache.FileName(), g_itemTextCache.FileName()};
  const char* expectedNames[11] = {"creaturecache.kdb", "gameobjectcache.kdb", "itemcache.kdb",    "npccache.kdb",
                                   "namecache.kdb",     "guildcache.kdb",      "questcache.kdb",   "pagetextcache.kdb",
                                   "petnamecache.kdb",  "petitioncache.kdb",   "itemtextcaxhe.kdb"};
  for (int i = 0; i < 11; ++i) EXPECT_STREQ(names[i], expectedNames[i]);

  // The creature cache's file as the destructor writes it.
  CreatureStatsCache cache(g_creatureCache.FileTag(), "headertest.kdb", 1, 0, true, true);
  // SetUp removes only filetest.kdb, so a leftover of this name has to go first.
  unlink(FilePath("headertest.kdb").c_str());
  // There is no file to load, but the call is still needed: a cache that has not tried to load
  // refuses to save.
  cache.LoadFile();
  ASSERT_TRUE(cache.SaveFile());
  std::vector<uint8_t> bytes = TestReadFile(FilePath("headertest.kdb"));
  // The whole file of an empty cache, 24 bytes. The tag is stored low byte first, so KMOB appears
  // as B, O, M, K; then come build 3810, record size 44 and version 1. The last two zero words are
  // the end marker, a key of 0 with a length of 0.
  EXPECT_EQ(bytes, TestBytes().U8('B').U8('O').U8('M').U8('K').U32(3810).U32(44).U32(1).U32(0).U32(0).Bytes());
}

TEST_F(DBCacheFileTest, SaveWritesValidSaveableEntriesInCreationOrder) {
  TestCache* cache = NewCache();
  cache->LoadFile();
  // An answer with three records, each a key followed by its body. The keys 9, 4 and 6 are out of
  // numeric order on purpose, so that creation order and key order can be told apart.
  TestMessage answers(TestBytes()
                          .U8(3)
                          .U32(9)
                          .Raw(TestData(90, "nine"))
                          .U32(4)
                          .Raw(TestData(40, ""))
                          .U32(6)
                          .Raw(TestData(60, "six"))
                          .Bytes());
  cache->HandleResponse(answers.Store(), false);
  uint64_t guid = 1;
  // A lambda without captures, so it converts to the plain function pointer that GetRecord takes.
  // It ignores its arguments.
  int32_t (*ignore)(uint32_t, const uint64_t*, uintptr_t, int32_t) = [](uint32_t, const uint64_t*, uintptr_t, int32_t) {
    return 0;
  };
  // Key 12 was not in the answer, so this leaves an entry without data, which must not reach the
  // file.
  cache->GetRecord(12, &guid, ignore, 0);  // pending
  // Entry 6 is valid but barred from saving, so only 9 and 4 remain to be written.
  cache->SetNoSave(6);
  // The destructor does the saving, so the file can be examined only after this line.
  delete cache;  // saves
  uint32_t header[4];
  std::vector<TESTFILERECORD> records;
  ASSERT_TRUE(TestParseCacheFile(TestReadFile(FilePath()), header, &records));
  EXPECT_EQ(header[0], TAG);
  EXPECT_EQ(header[2], TESTRECORD::RECORD_SIZE);
  EXPECT_EQ(header[3], TESTRECORD::VERSION);
  ASSERT_EQ(records.size(), 2u);
  // 9 comes before 4 because it was created first; sorting by key would reverse them.
  EXPECT_EQ(records[0].key, 9u);
  EXPECT_EQ(records[0].data, TestData(90, "nine"));
  EXPECT_EQ(records[1].key, 4u);
  // A save goes through a temporary file beside the real one, and a successful save leaves none
  // behind.
  EXPECT_FALSE(TestFileExists(FilePath() + ".tmp"));

  // The file read back gives the same records, in file order.
  TestCache* again = NewCache();
  again->LoadFile();
  ASSERT_NE(again->First(), nullptr);
  EXPECT_EQ(again->First()->m_recordId, 9);
  // With no callback given, the lookup returns what the file supplied.
  EXPECT_STREQ(again->GetRecord(9, &guid, nullptr, 0)->m_text, "nine");
  EXPECT_EQ(again->GetRecord(4, &guid, nullptr, 0)->m_value, 40u);
  // 6 was held back from the save, so the new cache knows nothing of it.
  EXPECT_EQ(again->GetRecord(6, &guid, nullptr, 0), nullptr);
  delete again;
}

TEST_F(DBCacheFileTest, LoadKeepsEveryGoodRecord) {
  const uint32_t size = TESTRECORD::RECORD_SIZE, version = TESTRECORD::VERSION;
  std::vector<uint8_t> good1 = TestData(1, "one"), good2 = TestData(2, "two");
  std::vector<uint8_t> longest = TestData(3, std::string(31, 'x'));
  // Ties the longest text to the limit: 4 bytes of number, 31 characters and a zero make 36. The
  // too long case below uses 37 bytes, one more than is accepted.
  ASSERT_EQ(longest.size(), TESTRECORD::MAX_SERIALIZED);
  // A header that differs in any field rejects the whole file. A bad record whose length is known
  // is stepped over, and loading goes on with the next. A file that ends early, or an end key with
  // a length other than 0, stops the load but keeps what was read before. In the case cut short,
  // the record claims 20 bytes and has 8.
  struct {
    const char* name;
    std::vector<uint8_t> file;
    std::vector<int> keys;  // keys held afterwards
  } cases[] = {
      {"zero-byte file", {}, {}},
      {"header only", TestCacheFile(TAG, 3810, size, version).Bytes(), {}},
      {"other tag", TestCacheFile(TAG + 1, 3810, size, version).Record(1, good1).End().Bytes(), {}},
      {"other build", TestCacheFile(TAG, 3809, size, version).Record(1, good1).End().Bytes(), {}},
      {"other record size", TestCacheFile(TAG, 3810, size + 1, version).Record(1, good1).End().Bytes(), {}},
      {"other version", TestCacheFile(TAG, 3810, size, version + 1).Record(1, good1).End().Bytes(), {}},
      {"two records", TestCacheFile(TAG, 3810, size, version).Record(1, good1).Record(2, good2).End().Bytes(), {1, 2}},
      {"longest record", TestCacheFile(TAG, 3810, size, version).Record(3, longest).End().Bytes(), {3}},
      {"too long a record is skipped",
       TestCacheFile(TAG, 3810, size, version)
           .Record(1, good1)
           .Record(4, std::vector<uint8_t>(37, 'y'))
           .Record(2, good2)
           .End()
           .Bytes(),
       {1, 2}},
      {"unreadable record is skipped",
       TestCacheFile(TAG, 3810, size, version).Record(5, TestBytes().U32(5).Bytes()).Record(2, good2).End().Bytes(),
       {2}},
      {"record with bytes left over is skipped",
       TestCacheFile(TAG, 3810, size, version).Record(5, TestBytes().Raw(good1).U8(0).Bytes()).End().Bytes(),
       {}},
      {"no end marker keeps the records", TestCacheFile(TAG, 3810, size, version).Record(1, good1).Bytes(), {1}},
      {"body cut short",
       TestCacheFile(TAG, 3810, size, version).Record(1, good1).RecordWithLength(2, 20, good2).Bytes(),
       {1}},
      {"end key with a length",
       TestCacheFile(TAG, 3810, size, version).Record(1, good1).End(7).Record(2, good2).Bytes(),
       {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Overwrites what the previous case's cache may have saved on delete, so the cases do not
    // affect each other.
    TestWriteFile(FilePath(), c.file);
    // The same file through a cache that does not persist: even good records must be ignored.
    TestCache cache(TAG, NAME, 1, 0, true, false);  // not persistent: loads nothing
    cache.LoadFile();
    EXPECT_EQ(cache.First(), nullptr);
    TestCache* loaded = NewCache();
    loaded->LoadFile();
    std::vector<int> keys;
    // Collects the keys in the order the cache walks its entries, so the comparison checks the
    // order of loading as well as the set of keys.
    for (auto* entry = loaded->First(); entry; entry = loaded->Next(entry)) {
      EXPECT_TRUE(entry->m_valid);
      keys.push_back(entry->m_recordId);
    }
    EXPECT_EQ(keys, c.keys);
    loaded->Clear();
    delete loaded;
  }
}

TEST_F(DBCacheFileTest, ALaterRecordOfTheSameKeyReplacesTheEarlier) {
  TestWriteFile(FilePath(), TestCacheFile(TAG, 3810, TESTRECORD::RECORD_SIZE, TESTRECORD::VERSION)
                                .Record(1, TestData(1, "first"))
                                .Record(1, TestData(2, "second"))
                                .End()
                                .Bytes());
  TestCache cache(TAG, NAME, 1, 0, true, true);
  cache.LoadFile();
  uint64_t guid = 0;
  EXPECT_STREQ(cache.GetRecord(1, &guid, nullptr, 0)->m_text, "second");
  // Replacing the first record must release its text exactly once. The count is checked before
  // Clear, which would release the second record too.
  EXPECT_EQ(TESTRECORD::s_releases, 1);
  cache.Clear();
}

TEST_F(DBCacheFileTest, NothingIsWrittenBeforeTheFileWasLoaded) {
  std::vector<uint8_t> old = TestCacheFile(TAG, 3810, TESTRECORD::RECORD_SIZE, TESTRECORD::VERSION)
                                 .Record(1, TestData(1, "kept"))
                                 .End()
                                 .Bytes();
  TestWriteFile(FilePath(), old);
  {
    // LoadFile is left out on purpose. This cache knows nothing of the record on disk, so a save
    // would replace the old file with record 5 alone.
    TestCache cache(TAG, NAME, 1, 0, true, true);
    TESTRECORD record = {5, nullptr};
    cache.AddRecord(&record, 5);
    EXPECT_FALSE(cache.SaveFile());
  }
  // Compared after the scope has closed, so the save in the destructor is covered as well as the
  // direct call.
  EXPECT_EQ(TestReadFile(FilePath()), old);
}

TEST_F(DBCacheFileTest, AFailedWriteKeepsTheOldFile) {
  std::vector<uint8_t> old = TestCacheFile(TAG, 3810, TESTRECORD::RECORD_SIZE, TESTRECORD::VERSION)
                                 .Record(1, TestData(1, "kept"))
                                 .End()
                                 .Bytes();
  TestWriteFile(FilePath(), old);
  // The temporary file cannot be created where a directory of its name stands.
  std::string temp = FilePath() + ".tmp";
  ASSERT_EQ(mkdir(temp.c_str(), 0755), 0);
  {
    TestCache cache(TAG, NAME, 1, 0, true, true);
    // Needed so that the save fails because of the temporary file and not because nothing was
    // loaded.
    cache.LoadFile();
    TESTRECORD record = {5, nullptr};
    cache.AddRecord(&record, 5);
    EXPECT_FALSE(cache.SaveFile());
  }  // the destructor's save fails the same way
  // Removed before the comparison, since a directory left here would also block the saves of later
  // tests.
  rmdir(temp.c_str());
  EXPECT_EQ(TestReadFile(FilePath()), old);
}

TEST_F(DBCacheFileTest, QuestRecordsOfAnyLengthSurviveARestart) {
  // The lengths are of whole serialised records and run up to the largest possible one, to show
  // that none is cut or dropped on the way to the file and back.
  const uint32_t lengths[] = {2048, 2049, 6000, QuestCache::MAX_SERIALIZED};
  unlink(FilePath("questtest.kdb").c_str());
  {
    QuestRecordCache cache(g_questCache.FileTag(), "questtest.kdb", 1, 0, false, true);
    cache.LoadFile();
    for (uint32_t i = 0; i < 4; ++i) {
      QuestCache quest;
      quest.m_questId = int32_t(100 + i);
      // 216 bytes of numbers, eight texts with their zeros: the title takes the rest.
      uint32_t rest = lengths[i] - 216 - 8;
      // Fills the texts one after another, each up to its field size less one for the zero, and
      // hands the remainder on. For 2048 there are 2048 - 216 - 8 = 1824 characters to spread over
      // the eight texts.
      uint32_t title = rest < QUEST_TITLE_CHARS - 1 ? rest : QUEST_TITLE_CHARS - 1;
      std::string titleText(title, 'T'), text1(std::min(rest - title, QUEST_LONG_TEXT_CHARS - 1), 'a');
      std::string text2(std::min(rest - title - uint32_t(text1.size()), QUEST_LONG_TEXT_CHARS - 1), 'b');
      uint32_t left = rest - title - uint32_t(text1.size() + text2.size());
      std::string event(std::min(left, QUEST_EVENT_TEXT_CHARS - 1), 'e');
      left -= uint32_t(event.size());
      // The size() + 1 copies the terminating zero as well.
      memcpy(quest.m_title, titleText.c_str(), titleText.size() + 1);
      memcpy(quest.m_text1, text1.c_str(), text1.size() + 1);
      memcpy(quest.m_text2, text2.c_str(), text2.size() + 1);
      memcpy(quest.m_eventText, event.c_str(), event.size() + 1);
      for (auto& objective : quest.m_objectiveText) {
        uint32_t n = std::min(left, QUEST_OBJECTIVE_TEXT_CHARS - 1);
        // With nothing left, n is 0 and only the zero is set, which makes an empty text.
        memset(objective, 'o', n);
        objective[n] = '\0';
        left -= n;
      }
      // If characters were left over, the record would be shorter than its listed length and the
      // size checks below would mean nothing.
      ASSERT_EQ(left, 0u);
      cache.AddRecord(&quest, quest.m_questId);
    }
  }
  uint32_t header[4];
  std::vector<TESTFILERECORD> records;
  ASSERT_TRUE(TestParseCacheFile(TestReadFile(FilePath("questtest.kdb")), header, &records));
  ASSERT_EQ(records.size(), 4u);
  // The file was written when the cache above went out of scope. Each body has exactly the
  // serialised length, without padding to the record size.
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(records[i].data.size(), lengths[i]);

  QuestRecordCache cache(g_questCache.FileTag(), "questtest.kdb", 1, 0, false, true);
  cache.LoadFile();
  for (uint32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(lengths[i]);
    // Without a callback this only looks up what was loaded, so a record lost on the way shows as
    // null.
    const QuestCache* quest = cache.GetRecord(int(100 + i), nullptr, nullptr, 0);
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(quest->m_questId, int32_t(100 + i));
    // The eight text lengths together are the record length less 224: 216 bytes of numbers and
    // eight zeros.
    EXPECT_EQ(SStrLen(quest->m_title) + SStrLen(quest->m_text1) + SStrLen(quest->m_text2) +
                  SStrLen(quest->m_eventText) + SStrLen(quest->m_objectiveText[0]) +
                  SStrLen(quest->m_objectiveText[1]) + SStrLen(quest->m_objectiveText[2]) +
                  SStrLen(quest->m_objectiveText[3]),
              lengths[i] - 224);
  }
}

TEST_F(DBCacheFileTest, ItemTextRecordsAreTheTextAndItsZero) {
  unlink(FilePath("itemtexttest.kdb").c_str());
  {
    ItemTextCache cache(g_itemTextCache.FileTag(), "itemtexttest.kdb", 1, 0, true, true);
    cache.LoadFile();
    ItemTextCache_C text;
    memset(&text, 0, sizeof(text));
    // Seven bytes: the six letters and the zero.
    memcpy(text.m_text, "letter", 7);
    cache.AddRecord(&text, 3);
  }
  uint32_t header[4];
  std::vector<TESTFILERECORD> records;
  ASSERT_TRUE(TestParseCacheFile(TestReadFile(FilePath("itemtexttest.kdb")), header, &records));
  ASSERT_EQ(records.size(), 1u);
  // The body is 7 bytes, not the 2000 of the field: only the text up to its zero is written.
  EXPECT_EQ(records[0].data, TestBytes().Str("letter").Bytes());
}

TEST_F(DBCacheFileTest, CachesThatDoNotPersistTouchNoFile) {
  std::string kdb = DBCacheTestPrefPath("KDB");
  // The four caches marked 0 in the expected table above. Their files are removed first, so that
  // finding one at the end can only mean it was written here.
  for (const char* name : {"namecache.kdb", "guildcache.kdb", "petnamecache.kdb", "petitioncache.kdb"})
    unlink(FilePath(name).c_str());
  // Loading comes first so that the refused saves below are due to the caches not persisting, and
  // not to a missing load.
  g_nameCache.LoadFile();
  g_guildCache.LoadFile();
  g_petNameCache.LoadFile();
  g_petitionCache.LoadFile();
  EXPECT_FALSE(g_nameCache.SaveFile());
  EXPECT_FALSE(g_guildCache.SaveFile());
  EXPECT_FALSE(g_petNameCache.SaveFile());
  EXPECT_FALSE(g_petitionCache.SaveFile());
  for (const char* name : {"namecache.kdb", "guildcache.kdb", "petnamecache.kdb", "petitioncache.kdb"})
    EXPECT_FALSE(TestFileExists(FilePath(name))) << name;
}

}  // namespace
