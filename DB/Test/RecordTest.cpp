// The generated record classes: file names, layouts and reading one row.
#include "ClientDBRecords.h"

#include <gtest/gtest.h>

#include <cstring>

#include "ClientDBTableList.h"
#include "TestClientDB.h"

using dbtest::Bytes;
using dbtest::KdbcWriter;

namespace {

// The rows of a file, without header or string block.
Bytes RowsOf(const KdbcWriter& w) {
  // Skips the 20 header bytes and copies rows * row size bytes, which leaves out the string block.
  // Record::Read expects to start right at a row.
  Bytes file = w.Build();
  return Bytes(file.begin() + 20, file.begin() + 20 + w.NumRows() * w.RowSize());
}

// The row size is summed from the kinds, one byte for 'b' and four for the rest:
// CharStartOutfitRec has 4 byte columns and 37 others, 4 + 37 * 4 = 152. The file name comes from
// the class name without its last three letters, so SpellRec must give Spell.dbc.
TEST(Record, EveryClassMatchesItsKindsAndFileName) {
#define CHECK_RECORD(record)                                                           \
  {                                                                                    \
    std::string kinds = record::kColumnKinds;                                          \
    EXPECT_EQ(int32_t(kinds.size()), record::kNumColumns) << #record;                  \
    uint32_t size = 0;                                                                 \
    for (char k : kinds) size += k == 'b' ? 1 : 4;                                     \
    EXPECT_EQ(size, record::kRowSize) << #record;                                      \
    std::string table = #record;                                                       \
    table.resize(table.size() - 3);                                                    \
    EXPECT_EQ(std::string(record::GetFilename()), "DBFilesClient\\" + table + ".dbc"); \
  }
  CLIENTDB_ALL_RECORDS(CHECK_RECORD)
#undef CHECK_RECORD
  // The count the generator writes is the length of the list it writes.
  int loaded = 0;
// Each list entry expands to one increment; the arguments are ignored.
#define COUNT_TABLE(record, global) ++loaded;
  CLIENTDB_LOADED_TABLES(COUNT_TABLE)
#undef COUNT_TABLE
  EXPECT_EQ(loaded, CLIENTDB_NUM_LOADED_TABLES);
}

TEST(Record, FileNamesAndSizes) {
  EXPECT_STREQ(VideoHardwareRec::GetFilename(), "DBFilesClient\\VideoHardware.dbc");
  EXPECT_STREQ(SpellRec::GetFilename(), "DBFilesClient\\Spell.dbc");
  EXPECT_STREQ(ItemSubClassMaskRec::GetFilename(), "DBFilesClient\\ItemSubClassMask.dbc");
  EXPECT_STREQ(CharacterFacialHairStylesRec::GetFilename(), "DBFilesClient\\CharacterFacialHairStyles.dbc");
  EXPECT_STREQ(LoadingScreenTaxiSplinesRec::GetFilename(), "DBFilesClient\\LoadingScreenTaxiSplines.dbc");
  EXPECT_STREQ(WeaponSwingSounds2Rec::GetFilename(), "DBFilesClient\\WeaponSwingSounds2.dbc");
  struct Size {
    int32_t columns, expectedColumns;
    uint32_t row, expectedRow;
  };
  // Written out as numbers, so a wrong kinds string can't agree with itself: 155 * 4 = 620 and 37
  // * 4 = 148, while two byte columns make a row of 2 bytes without padding.
  for (Size s : {Size{SpellRec::kNumColumns, 155, SpellRec::kRowSize, 620},
                 Size{CharBaseInfoRec::kNumColumns, 2, CharBaseInfoRec::kRowSize, 2},
                 Size{CharStartOutfitRec::kNumColumns, 41, CharStartOutfitRec::kRowSize, 152},
                 Size{MapRec::kNumColumns, 37, MapRec::kRowSize, 148},
                 Size{TerrainTypeSoundsRec::kNumColumns, 1, TerrainTypeSoundsRec::kRowSize, 4}}) {
    EXPECT_EQ(s.columns, s.expectedColumns);
    EXPECT_EQ(s.row, s.expectedRow);
  }
}

// Reads one generic row of id 3 with a null string block: every text is empty,
// every plain column holds its value.
template <class T>
T ReadGenericNullStrings(std::vector<int>* plainColumns = nullptr) {
  // With id 3, a plain column c holds 3000 + c, so the number a test expects names the column it
  // came from. The record outlives the local row bytes, so its empty texts must not lie in them.
  KdbcWriter w(T::kColumnKinds);
  w.GenericRow(3);
  Bytes rows = RowsOf(w);
  CClientDBFile file(rows.data(), rows.size());
  T rec;
  EXPECT_TRUE(rec.Read(&file, nullptr, 0));
  return rec;
}

TEST(Record, NullStringBlockGivesEmptyTexts) {
  ChatChannelsRec chat = ReadGenericNullStrings<ChatChannelsRec>();
  // The two text groups take columns 3 to 10 and 12 to 19. The plain columns 11 and 20 come right
  // after them, so a group that read too few or too many slots would shift 3011 or 3020.
  for (int i = 0; i < 8; ++i) {
    EXPECT_STREQ(chat.m_col3[i], "");
    EXPECT_STREQ(chat.m_col12[i], "");
  }
  EXPECT_EQ(chat.m_ID, 3);
  EXPECT_EQ(chat.m_col1, 3001);
  EXPECT_EQ(chat.m_col2, 3002);
  EXPECT_EQ(chat.m_col11, 3011);
  EXPECT_EQ(chat.m_col20, 3020);

  SpellRec spell = ReadGenericNullStrings<SpellRec>();
  for (const char* const* loc : {spell.m_col111, spell.m_col120, spell.m_col129, spell.m_col138})
    for (int i = 0; i < 8; ++i) EXPECT_STREQ(loc[i], "");
  EXPECT_EQ(spell.m_col35, 3035);
  // Element 1 of the array that starts at column 36, so column 37 and the value 3037.
  EXPECT_EQ(spell.m_col36[1], 3037);
  EXPECT_EQ(spell.m_col56[0], 3056);
  // This array covers columns 98 to 100, whatever its name; its place in the row is what the three
  // values check.
  EXPECT_EQ(spell.m_effectMiscValue[0], 3098);
  EXPECT_EQ(spell.m_effectMiscValue[1], 3099);
  EXPECT_EQ(spell.m_effectMiscValue[2], 3100);
  EXPECT_EQ(spell.m_col104[2], 3106);
  EXPECT_EQ(spell.m_col119, 3119);
  // The last of the 155 columns, so an error in the width of any column before it would show here.
  EXPECT_EQ(spell.m_col154, 3154);

  MapRec map = ReadGenericNullStrings<MapRec>();
  EXPECT_STREQ(map.m_col1, "");
  // Tests the first character of each text for zero, which needs the pointers to be non-null even
  // without a block.
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(!*map.m_col3[i] && !*map.m_col18[i] && !*map.m_col27[i]);
  EXPECT_EQ(map.m_loadingScreenID, 3036);

  SoundEntriesRec sound = ReadGenericNullStrings<SoundEntriesRec>();
  for (const char* text : {sound.m_col2, sound.m_col3, sound.m_col4, sound.m_col5, sound.m_col6, sound.m_col7,
                           sound.m_col8, sound.m_col9, sound.m_col10, sound.m_col11, sound.m_col12, sound.m_col23})
    EXPECT_STREQ(text, "");
  // Column 13 + 9 = 22, the last number before the text in column 23.
  EXPECT_EQ(sound.m_col13[9], 3022);

  PaperDollItemFrameRec frame = ReadGenericNullStrings<PaperDollItemFrameRec>();
  // This record starts with texts and has no id in column 0; column 2 still holds 3 * 1000 + 2.
  EXPECT_STREQ(frame.m_col0, "");
  EXPECT_STREQ(frame.m_col1, "");
  EXPECT_EQ(frame.m_col2, 3002);
}

TEST(Record, TextsPointIntoTheGivenBlock) {
  KdbcWriter w(ChrClassesRec::kColumnKinds);
  w.GenericRow(4);
  Bytes file = w.Build();
  // The string block starts right after the single row. The record's texts point into these bytes,
  // so file has to stay alive while rec is used.
  const char* strings = reinterpret_cast<const char*>(file.data()) + 20 + w.RowSize();
  uint32_t stringSize = uint32_t(file.size()) - 20 - w.RowSize();
  // Starts behind the header, since Read takes columns from the current position and knows nothing
  // of a header.
  CClientDBFile rows(file.data() + 20, w.RowSize());
  ChrClassesRec rec;
  ASSERT_TRUE(rec.Read(&rows, strings, stringSize - 1));  // keep the final zero as the terminator
  EXPECT_STREQ(rec.m_col4, "4:4");
  // Slot 7 of the group that starts at column 5 is column 12.
  EXPECT_STREQ(rec.m_col5[7], "4:12");
  EXPECT_STREQ(rec.m_col14, "4:14");
}

TEST(Record, FloatsAndBytes) {
  KdbcWriter races(ChrRacesRec::kColumnKinds);
  races.Row();
  // Every column but the float and the texts holds its own number, so m_col8 == 8 shows that the
  // float in column 7 took exactly four bytes.
  for (int c = 0; c < ChrRacesRec::kNumColumns; ++c) {
    if (c == 7)
      races.F32(1.5f);
    else if (ChrRacesRec::kColumnKinds[c] == 's')
      races.Str("s");
    else
      races.U32(uint32_t(c));
  }
  Bytes rows = RowsOf(races);
  CClientDBFile file(rows.data(), rows.size());
  ChrRacesRec race;
  ASSERT_TRUE(race.Read(&file, nullptr, 0));
  EXPECT_EQ(race.m_MountScale, 1.5f);
  EXPECT_EQ(race.m_col8, 8);

  // Bytes 4 to 7 are the four byte columns; the first array starts at byte 8.
  KdbcWriter outfit(CharStartOutfitRec::kColumnKinds);
  outfit.Row().U32(9).U8(1).U8(2).U8(3).U8(4);
  // Columns 5 to 40 are 36 numbers. Column 5 holds 0x01020300 + 5 = 0x01020305 and the last,
  // element 11 of the array at column 29, holds 0x01020300 + 40. Different bytes within each
  // number reveal a read that starts off by one.
  for (int c = 5; c < 41; ++c) outfit.U32(0x01020300u + uint32_t(c));
  rows = RowsOf(outfit);
  CClientDBFile outfitFile(rows.data(), rows.size());
  CharStartOutfitRec rec;
  ASSERT_TRUE(rec.Read(&outfitFile, nullptr, 0));
  EXPECT_EQ(rec.m_ID, 9);
  // Gives each byte column its own decimal digit, so two swapped columns change the sum.
  EXPECT_EQ(rec.m_col1 * 1000 + rec.m_col2 * 100 + rec.m_col3 * 10 + rec.m_col4, 1234);
  EXPECT_EQ(rec.m_col5[0], 0x01020305);
  EXPECT_EQ(rec.m_col29[11], 0x01020300 + 40);

  KdbcWriter base(CharBaseInfoRec::kColumnKinds);
  base.Row().U8(1).U8(2).Row().U8(3).U8(4);
  rows = RowsOf(base);
  ASSERT_EQ(rows.size(), 4u);
  CClientDBFile baseFile(rows.data(), rows.size());
  CharBaseInfoRec first, second;
  // Both reads share one file and the second goes on where the first stopped; && keeps them in
  // that order. Rows 1, 2 and 3, 4 then give 1 + 20 + 300 + 4000 = 4321.
  ASSERT_TRUE(first.Read(&baseFile, nullptr, 0) && second.Read(&baseFile, nullptr, 0));
  EXPECT_EQ(first.m_col0 + first.m_col1 * 10 + second.m_col0 * 100 + second.m_col1 * 1000, 4321);
}

// A row that ends early: one console line, false, zeros and empty texts.
TEST(Record, ShortRowFails) {
  struct Case {
    Bytes rows;
    // The whole console line, compared for equality.
    const char* line;
  };
  KdbcWriter stationery(StationeryRec::kColumnKinds);
  stationery.GenericRow(1);
  KdbcWriter outfit(CharStartOutfitRec::kColumnKinds);
  outfit.GenericRow(1);
  KdbcWriter swing(WeaponSwingSounds2Rec::kColumnKinds);
  swing.GenericRow(1);
  Bytes s = RowsOf(stationery), o = RowsOf(outfit), w = RowsOf(swing);
  // Three kinds of cut: the last 4-byte column is missing, the row stops after the id and two of
  // the four byte columns, or the last column lacks one byte.
  for (const Case& c : {Case{Bytes(s.begin(), s.end() - 4), "Error reading StationeryRec"},
                        Case{Bytes(o.begin(), o.begin() + 6), "Error reading CharStartOutfitRec"},
                        Case{Bytes(w.begin(), w.end() - 1), "Error reading WeaponSwingSounds2Rec"}}) {
    dbtest::CaptureConsole();
    CClientDBFile file(c.rows.data(), c.rows.size());
    StationeryRec st;
    CharStartOutfitRec out;
    WeaponSwingSounds2Rec sw;
    // The expected line picks the class, and one record is read per case, so exactly one line may
    // appear.
    bool ok = std::string(c.line).find("Stationery") != std::string::npos ? st.Read(&file, "abc", 3)
              : std::string(c.line).find("Outfit") != std::string::npos   ? out.Read(&file, "abc", 3)
                                                                          : sw.Read(&file, "abc", 3);
    EXPECT_FALSE(ok);
    ASSERT_EQ(dbtest::ConsoleLines().size(), 1u);
    EXPECT_EQ(dbtest::ConsoleLines()[0], c.line);
  }
  StationeryRec st;
  CClientDBFile file(s.data(), s.size() - 4);
  EXPECT_FALSE(st.Read(&file, "abc", 3));
  // The id 1 is present in the shortened bytes, but a failed read must not leave it in the record:
  // numbers are zero and texts are empty, not null.
  EXPECT_EQ(st.m_ID, 0);
  EXPECT_STREQ(st.m_col2, "");
}

}  // namespace
