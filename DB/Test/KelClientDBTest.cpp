// The table loader over in-memory files: ids and the index, empty and damaged files.
#include "KelClientDB.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "ClientDBRecords.h"
#include "TestClientDB.h"

using dbtest::Bytes;
using dbtest::KdbcWriter;
using dbtest::ResidentBytes;

namespace {

// The bytes stay with the caller and the file object lives just for this call. Callers pass
// temporaries and read records afterwards, so a loaded table has to hold its own rows and texts.
template <class T>
bool LoadBytes(KelClientDB<T>* table, const Bytes& bytes) {
  CClientDBFile file(bytes.data(), bytes.size());
  return table->LoadFrom(&file);
}

// A generic row puts the id in column 0, id * 1000 + c in a plain column c and the text "id:c" in
// a text column. Row 1 thus has 1001 in column 1, and row 2 has "2:14" in column 14.
KdbcWriter AreaRows(std::initializer_list<int32_t> ids) {
  KdbcWriter w(AreaTableRec::kColumnKinds);
  for (int32_t id : ids) w.GenericRow(id);
  return w;
}

TEST(KelClientDB, SparseIdsIndexOnlyTheirRecords) {
  KelClientDB<AreaTableRec> table;
  ASSERT_TRUE(LoadBytes(&table, AreaRows({1, 2, 5}).Build()));
  EXPECT_TRUE(table.IsLoaded());
  EXPECT_EQ(table.GetNumRecords(), 3);
  EXPECT_EQ(table.GetMaxID(), 5);
  // One id from each kind of miss: negative, below the first row, in the gap between 2 and 5, just
  // past the largest id, and far past it.
  for (int32_t id : {-1, 0, 3, 4, 6, 1 << 30}) EXPECT_EQ(table.GetRecord(id), nullptr) << id;
  EXPECT_EQ(table.GetRecord(5), table.GetRecordByIndex(2));
  EXPECT_EQ(table.GetRecord(1)->m_col1, 1001);
  // Slot 3 of the texts that start at column 11 is column 11 + 3 = 14.
  EXPECT_STREQ(table.GetRecord(2)->m_col11[3], "2:14");
  EXPECT_EQ(table.GetRecordByIndex(3), nullptr);
  EXPECT_EQ(table.GetRecordByIndex(-1), nullptr);
}

TEST(KelClientDB, LaterDuplicateOwnsTheId) {
  KelClientDB<AreaTableRec> table;
  ASSERT_TRUE(LoadBytes(&table, AreaRows({7, 7}).Build()));
  // Both rows stay reachable by position; just the id lookup goes to row 1, the later one.
  EXPECT_EQ(table.GetRecord(7), table.GetRecordByIndex(1));
  EXPECT_NE(table.GetRecordByIndex(0), nullptr);
}

// Every id finds the last row that has it; ids between them find nothing.
void ExpectIndexed(const KelClientDB<AreaTableRec>& table, const std::vector<int32_t>& ids) {
  // Later rows overwrite earlier ones, so {9000, 1, 9000} gives 1 -> row 1 and 9000 -> row 2. The
  // map is sorted, which makes its last key the largest id. The list must not be empty, or
  // rbegin() below has nothing to point at.
  std::map<int32_t, int32_t> last;
  for (size_t r = 0; r < ids.size(); ++r) last[ids[r]] = int32_t(r);
  for (const auto& [id, row] : last) {
    EXPECT_EQ(table.GetRecord(id), table.GetRecordByIndex(row)) << id;
    // A neighbour that is itself an id in the list is skipped here, as its own turn in the loop
    // checks it. For id 0 there is no lower neighbour to probe.
    if (id > 0 && !last.count(id - 1)) {
      EXPECT_EQ(table.GetRecord(id - 1), nullptr) << id - 1;
    }
    if (!last.count(id + 1)) {
      EXPECT_EQ(table.GetRecord(id + 1), nullptr) << id + 1;
    }
  }
  EXPECT_EQ(table.GetMaxID(), last.rbegin()->first);
}

// The race detector keeps about four bytes of shadow for each byte the program
// touches, and the resident size counts them: the bound grows with them.
#if defined(__SANITIZE_THREAD__)
const uint64_t kIndexGrowthBound = 80u << 20;
#else
// At four shadow bytes for each byte touched, 16 MiB becomes 16 + 4 * 16 = 80 MiB, the bound
// above. Both stay below the 128 MiB of a full index, so either build can tell the two apart.
const uint64_t kIndexGrowthBound = 16u << 20;
#endif

// A few rows at high ids cost memory by their rows, not by their largest id; the
// dense and sparse index answer alike on each side of the change between them.
TEST(KelClientDB, HighIdsOfFewRowsIndexOnlyTheRows) {
  std::vector<int32_t> edge(1000);  // the largest id a dense index is kept for
  for (size_t r = 0; r < edge.size(); ++r) edge[r] = int32_t(r);
  // Ids 0 to 998 and then 4 * 1000 + 4096 - 1 = 8095. pastEdge ends at 8096, one id further, so
  // the pair covers both sides of the change with otherwise equal rows. If the loader's limit
  // moves, this formula has to move with it.
  edge.back() = 4 * 1000 + 4096 - 1;
  std::vector<int32_t> pastEdge = edge;
  pastEdge.back() += 1;
  std::vector<int32_t> contiguous(50000);
  for (size_t r = 0; r < contiguous.size(); ++r) contiguous[r] = int32_t(r);
  // The second list is unsorted, includes id 0 and repeats two ids with other rows between them,
  // so the last row must win without equal ids being neighbours in the file.
  const std::vector<std::vector<int32_t>> cases = {
      {CLIENTDB_MAX_ID}, {5, CLIENTDB_MAX_ID, 0x800000, 0, CLIENTDB_MAX_ID, 0x800000}, {9000, 1, 9000}, edge, pastEdge,
      contiguous,
  };
  for (const std::vector<int32_t>& ids : cases) {
    SCOPED_TRACE(testing::Message() << ids.size() << " rows, last id " << ids.back());
    KdbcWriter w(AreaTableRec::kColumnKinds);
    for (int32_t id : ids) w.GenericRow(id);
    Bytes bytes = w.Build();
    // Measured after the file bytes are built and before the table exists, so the growth counts
    // the load and not its input.
    uint64_t before = ResidentBytes();
    KelClientDB<AreaTableRec> table;
    ASSERT_TRUE(LoadBytes(&table, bytes));
    EXPECT_LT(ResidentBytes(), before + kIndexGrowthBound) << "an index of 2^24 entries is 128 MiB";
    ExpectIndexed(table, ids);
  }
}

TEST(KelClientDB, WrongMagicOrNoRecordsStayEmptyAndReload) {
  KdbcWriter wrongMagic = AreaRows({1});
  // The row behind the magic is good, so the empty table can come from the magic alone.
  wrongMagic.magic = "CBDK";
  KdbcWriter noRecords(AreaTableRec::kColumnKinds);
  for (const Bytes& bytes : {wrongMagic.Build(), noRecords.Build()}) {
    KelClientDB<AreaTableRec> table;
    dbtest::CaptureConsole();
    // Neither file counts as a failure: the load returns true and prints nothing, yet the table
    // stays unloaded. That is what lets the second load below go through, where a loaded table
    // would abort.
    EXPECT_TRUE(LoadBytes(&table, bytes));
    EXPECT_TRUE(dbtest::ConsoleLines().empty());
    EXPECT_FALSE(table.IsLoaded());
    EXPECT_EQ(table.GetNumRecords(), 0);
    EXPECT_EQ(table.GetMaxID(), -1);
    EXPECT_EQ(table.GetRecord(0), nullptr);
    EXPECT_EQ(table.GetRecordByIndex(0), nullptr);
    EXPECT_TRUE(LoadBytes(&table, AreaRows({4}).Build()));  // no "Already loaded"
    EXPECT_EQ(table.GetMaxID(), 4);
  }
}

TEST(KelClientDB, RowPositionIsTheIdWithoutAnIdColumn) {
  KdbcWriter w(TerrainTypeRec::kColumnKinds);
  // These values would be trouble as ids, with a duplicate 7 and a negative -3. Here they are
  // plain data in column 0, and the five rows get the ids 0 to 4.
  for (int32_t v : {40, 7, 7, -3, 0}) w.GenericRow(v);
  KelClientDB<TerrainTypeRec> table;
  ASSERT_TRUE(LoadBytes(&table, w.Build()));
  EXPECT_EQ(table.GetMaxID(), 4);
  for (int32_t n = 0; n < 5; ++n) {
    EXPECT_EQ(table.GetRecord(n), table.GetRecordByIndex(n));
    EXPECT_EQ(table.GetRecord(n)->GetID(), n);
  }
  EXPECT_EQ(table.GetRecord(3)->m_col0, -3);
}

TEST(KelClientDB, LocalisedStringSlotsPointAtTheirTexts) {
  const char* texts[8] = {"en", "ko", "fr", "de", "cn", "tw", "x1", "x2"};
  KdbcWriter w(QuestSortRec::kColumnKinds);
  // Column 0 is the id, columns 1 to 8 are the text slots and column 9 is a plain number. Reading
  // 9 back from m_col9 shows that exactly eight slots were taken.
  w.Row().U32(1);
  for (const char* t : texts) w.Str(t);
  w.U32(9);
  w.Row().U32(2);
  for (int i = 0; i < 8; ++i) w.Str("same");
  w.U32(9);
  KelClientDB<QuestSortRec> table;
  ASSERT_TRUE(LoadBytes(&table, w.Build()));
  for (int slot = 0; slot < 8; ++slot) {
    EXPECT_STREQ(table.GetRecord(1)->m_col1[slot], texts[slot]);
    // This compares addresses, not characters: the eight slots of row 2 share one text in the
    // block.
    EXPECT_EQ(table.GetRecord(2)->m_col1[slot], table.GetRecord(2)->m_col1[0]);
  }
  EXPECT_EQ(table.GetRecord(1)->m_col9, 9);
}

TEST(KelClientDB, OffsetOutsideTheBlockIsTheEmptyText) {
  KdbcWriter w(StringLookupsRec::kColumnKinds);
  // The block is a zero byte, "Icons" and its terminator: 1 + 5 + 1 = 7 bytes, with valid offsets
  // 0 to 6.
  w.Row().U32(0).Str("Icons");
  w.Row().U32(1).Offset(0xFFFFFFF0u);
  w.Row().U32(2).Offset(7);  // exactly the block size: just past the last text
  KelClientDB<StringLookupsRec> table;
  ASSERT_TRUE(LoadBytes(&table, w.Build()));
  EXPECT_STREQ(table.GetRecord(0)->m_text, "Icons");
  for (int32_t id : {1, 2}) {
    const char* text = table.GetRecord(id)->m_text;
    EXPECT_STREQ(text, "");
    // Inside the table's own block: right after the three records.
    EXPECT_EQ(text, reinterpret_cast<const char*>(table.GetRecordByIndex(0) + 3) + 7);
  }
}

TEST(KelClientDB, StringBlockGetsATerminator) {
  KdbcWriter w(StringLookupsRec::kColumnKinds);
  w.Row().U32(0).Str("unterminated");
  w.stringSize = 1 + 5;  // the block ends inside the text: "\0unter"
  Bytes bytes = w.Build();
  // Header 20, one row of two 4-byte columns, then the 6 bytes the header now declares. The file
  // really ends after "unter", so without an added zero a reader of the text would run on past the
  // block.
  bytes.resize(20 + 8 + 6);
  KelClientDB<StringLookupsRec> table;
  ASSERT_TRUE(LoadBytes(&table, bytes));
  EXPECT_STREQ(table.GetRecord(0)->m_text, "unter");
}

// Damaged files: each fails with its message, leaves the table empty, and never
// reads or writes outside its buffers (run under AddressSanitizer).
struct BadCase {
  const char* name;
  Bytes bytes;
  // A part of the last console line, not the whole of it.
  const char* message;
};

std::vector<BadCase> BadCases() {
  std::vector<BadCase> cases;
  // The writer is taken by value and built at once, so a caller can go on changing its own copy.
  auto add = [&](const char* name, KdbcWriter w, const char* message) { cases.push_back({name, w.Build(), message}); };
  KdbcWriter good = AreaRows({1, 2, 3});
  // Where the string block starts: 20 + 3 * 84 = 272.
  uint32_t rows = 20 + 3 * good.RowSize();
  // Each of the five 4-byte header fields is cut before its first byte and before its last; 0 is
  // the empty file and 19 is one byte short of a full header.
  for (uint32_t cut : {0u, 3u, 4u, 7u, 8u, 11u, 12u, 15u, 16u, 19u}) {
    KdbcWriter w = good;
    w.cutTo = cut;
    if (cut >= 4 && cut < 8)
      add("short count", w, "the file ends inside its header");
    else if (cut >= 4)
      add("short header", w, "the file ends inside its header");
    else
      add("short magic", w, "the file ends inside its header");
  }
  KdbcWriter shortRow = good;
  shortRow.cutTo = rows - 1;
  // With no string block declared, the one missing byte can belong to the last row alone.
  shortRow.stringSize = 0;
  add("short row", shortRow, "need");
  KdbcWriter shortStrings = good;
  shortStrings.cutTo = rows + 2;
  add("short string block", shortStrings, "need");
  KdbcWriter huge = good;
  // 2147483647 rows of 84 bytes come to about 180 * 10^9 bytes, more than 32 bits can hold, so the
  // needed size has to be computed wider.
  huge.recordCount = 0x7FFFFFFF;
  add("huge count", huge, "need");
  KdbcWriter hugeSigned = good;
  // As a signed 32-bit number this count would be -1; the message must show it unsigned.
  hugeSigned.recordCount = 0xFFFFFFFFu;
  add("count above 2^31", hugeSigned, "record count 4294967295 is too large");
  KdbcWriter hugeStrings = good;
  hugeStrings.stringSize = 0xFFFFFFFFu;
  add("huge string block", hugeStrings, "need");
  // Row numbers in messages count from 0. Row 0 is good here, yet the table must end up empty, not
  // partly filled.
  add("negative id", AreaRows({1, -5, 3}), "row 1 has the negative id -5");
  add("huge id", AreaRows({1, 0x7FFFFFFF}), "row 1 has the id 2147483647, above the largest allowed id");
  // Another layout: read from memory, a damaged file like the others.
  KdbcWriter columns = AreaRows({1});
  // Just the header field changes; the row keeps its 21 columns. The next case leaves the column
  // count right and alters the row size, so each check is reached on its own.
  columns.columnCount = 20;
  add("other column count", columns, "has wrong number of columns (found 20, expected 21)");
  KdbcWriter rowSize = AreaRows({1});
  rowSize.rowSize = 80;
  add("other row size", rowSize, "has wrong row size (found 80, expected 84)");
  return cases;
}

TEST(KelClientDB, DamagedFilesFailWithTheirMessage) {
  for (const BadCase& c : BadCases()) {
    SCOPED_TRACE(c.name);
    KelClientDB<AreaTableRec> table;
    // A new capture for each case, so that back() below can't be a line left by the case before.
    dbtest::CaptureConsole();
    EXPECT_FALSE(LoadBytes(&table, c.bytes));
    ASSERT_FALSE(dbtest::ConsoleLines().empty());
    EXPECT_NE(dbtest::ConsoleLines().back().find("DBFilesClient\\AreaTable.dbc"), std::string::npos);
    EXPECT_NE(dbtest::ConsoleLines().back().find(c.message), std::string::npos) << dbtest::ConsoleLines().back();
    EXPECT_FALSE(table.IsLoaded());
    EXPECT_EQ(table.GetMaxID(), -1);
    EXPECT_EQ(table.GetRecord(1), nullptr);
  }
}

// A caller meeting an empty table later finds the reason of its first failure.
TEST(KelClientDB, TheFirstFailureOfEachFileIsKept) {
  KelClientDB<AreaTableRec> table;
  KdbcWriter cut = AreaRows({1});
  cut.cutTo = 3;
  dbtest::CaptureConsole();
  EXPECT_FALSE(LoadBytes(&table, cut.Build()));
  const char* kept = ClientDBLoadFailure(AreaTableRec::GetFilename());
  ASSERT_NE(kept, nullptr);
  // rfind from position 0 is a test for the prefix. Failures are looked up by file name, not by
  // table, so in a shared process the reason kept may come from an earlier test; the text after
  // the name is left open.
  EXPECT_EQ(std::string(kept).rfind("DBFilesClient\\AreaTable.dbc: ", 0), 0u) << kept;
  // A shorter prefix, a name one letter short, an empty name and a file that was not loaded: the
  // whole name has to match.
  for (const char* other : {"DBFilesClient\\Area", "DBFilesClient\\AreaTable.db", "", "DBFilesClient\\Never.dbc"})
    EXPECT_EQ(ClientDBLoadFailure(other), nullptr) << other;
  EXPECT_EQ(ClientDBLoadFailure(nullptr), nullptr);
}

TEST(KelClientDBDeath, SecondLoadIsFatal) {
  Bytes bytes = AreaRows({1}).Build();
  // The block runs in a child process, so the abort doesn't end the test run. The first load must
  // succeed, as a table left empty would accept the second.
  EXPECT_DEATH(
      {
        KelClientDB<AreaTableRec> table;
        LoadBytes(&table, bytes);
        LoadBytes(&table, bytes);
      },
      "Already loaded! Aborting to prevent memory leak!");
}

}  // namespace
