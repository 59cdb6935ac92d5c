// The client database start-up over an archive of all 128 tables, its checks and
// its lookups.
#include "DBClient.h"

#include <gtest/gtest.h>

#include "SFile.h"
#include "SFile2Format.h"
#include "TestClientDB.h"
#include "TestFiles.h"

using dbtest::Bytes;
using dbtest::KdbcWriter;

namespace {

template <class T>
Bytes GenericTable(int32_t rows) {
  KdbcWriter w(T::kColumnKinds);
  for (int32_t id = 1; id <= rows; ++id) w.GenericRow(id);
  return w.Build();
}

// One row of ItemSubClass (or ItemClass): the named columns set, the rest zero or empty.
template <class T>
void SubClassRow(KdbcWriter& w, int32_t classID, int32_t subClassID, uint32_t flags, int flagsColumn) {
  w.Row();
  for (int c = 0; c < T::kNumColumns; ++c) {
    if (T::kColumnKinds[c] == 's')
      w.Str("");
    else if (c == 0)
      w.I32(classID);
    else if (c == 1 && flagsColumn == 4)
      w.I32(subClassID);
    else
      w.U32(c == flagsColumn ? flags : 0);
  }
}

struct SubClass {
  int32_t classID, subClassID;
  uint32_t flags;
};

Bytes ItemSubClasses(std::initializer_list<SubClass> rows) {
  KdbcWriter w(ItemSubClassRec::kColumnKinds);
  for (SubClass s : rows) SubClassRow<ItemSubClassRec>(w, s.classID, s.subClassID, s.flags, 4);
  return w.Build();
}

// Item classes 0 to 4, class 2 the weapon class (or the classes flagged in weapons).
Bytes ItemClasses(std::initializer_list<int32_t> weapons) {
  KdbcWriter w(ItemClassRec::kColumnKinds);
  for (int32_t c = 0; c < 5; ++c) {
    bool weapon = false;
    for (int32_t x : weapons) weapon |= x == c;
    SubClassRow<ItemClassRec>(w, c, 0, weapon ? 1 : 0, 2);
  }
  return w.Build();
}

// Resistances with the ids given, the flags column 1 from physical.
Bytes Resistances(std::initializer_list<int32_t> ids, int32_t physical) {
  KdbcWriter w(ResistancesRec::kColumnKinds);
  for (int32_t id : ids) {
    w.Row().I32(id).U32(id == physical ? 1 : 0).U32(0);
    for (int i = 0; i < 8; ++i) w.Str("Physical");
    w.U32(0);
  }
  return w.Build();
}

Bytes StringLookups() {
  KdbcWriter w(StringLookupsRec::kColumnKinds);
  for (int32_t id = 0; id < 4; ++id) w.Row().I32(id).Str(id == 3 ? "Interface\\Icons" : "");
  return w.Build();
}

template <class T>
void LoadInto(KelClientDB<T>* table, const Bytes& bytes) {
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(table->LoadFrom(&file));
}

// A record class whose file the archive does not hold.
struct MissingRec : StationeryRec {
  static const char* GetFilename() { return "DBFilesClient\\Missing.dbc"; }
};
// Record classes whose files in the archive have one column too few / other rows.
struct FewerColumnsRec : AnimationDataRec {
  static const char* GetFilename() { return "DBFilesClient\\FewerColumns.dbc"; }
};
struct OtherRowsRec : AnimationDataRec {
  static const char* GetFilename() { return "DBFilesClient\\OtherRows.dbc"; }
};

SArchive* s_archive = nullptr;

// The installation: Data\dbc.VEK with every table (compressed, as shipped) plus a
// damaged VideoHardware table; opened once per process.
void InstallArchive() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::vector<VekWriterFile> files;
  auto add = [&](const char* name, const Bytes& bytes) {
    files.push_back(sfiletest::VekFile(name, bytes, VEK_FLAG_COMPRESS));
  };
#define ADD_TABLE(record, global) add(record::GetFilename(), GenericTable<record>(3));
  CLIENTDB_LOADED_TABLES(ADD_TABLE)
#undef ADD_TABLE
  for (VekWriterFile& f : files) {
    std::string name = f.name;
    if (name == ResistancesRec::GetFilename()) f.data = Resistances({0, 1, 2, 3, 4, 5, 6}, 0);
    if (name == ItemClassRec::GetFilename()) f.data = ItemClasses({2});
    if (name == ItemSubClassRec::GetFilename())
      f.data = ItemSubClasses({{2, 0, 0}, {2, 1, 0}, {2, 2, 4}, {2, 3, 0}, {4, 0, 0}, {4, 2, 0}, {-1, 7, 0}});
    if (name == StringLookupsRec::GetFilename()) f.data = StringLookups();
  }
  KdbcWriter video(VideoHardwareRec::kColumnKinds);
  video.GenericRow(1).GenericRow(2);
  video.recordCount = 1000;
  add(VideoHardwareRec::GetFilename(), video.Build());
  KdbcWriter fewer("pspps");
  fewer.GenericRow(1);
  add(FewerColumnsRec::GetFilename(), fewer.Build());
  KdbcWriter otherRows(AnimationDataRec::kColumnKinds);
  otherRows.GenericRow(1);
  otherRows.rowSize = 28;
  add(OtherRowsRec::GetFilename(), otherRows.Build());

  std::string inst = sfiletest::Root() + "inst/";
  sfiletest::WriteVek(inst + "Data/dbc.VEK", files);
  ASSERT_TRUE(SFileSetBaseDir(inst.c_str()));
  SFileSetDataDir("Data\\");
  ASSERT_TRUE(SArchiveOpen((inst + "Data/dbc.VEK").c_str(), 100, 0, &s_archive));
}

// Closes the archive and empties the file system's file map after the last test.
class FileSystemEnvironment : public ::testing::Environment {
public:
  void TearDown() override {
    if (s_archive) SArchiveClose(s_archive);
    s_archive = nullptr;
    SFileShutdown();
  }
};
const auto* const s_environment = ::testing::AddGlobalTestEnvironment(new FileSystemEnvironment);

TEST(DBClientStartup, LoadsAllTablesInOrderAndPassesTheChecks) {
  InstallArchive();
  dbtest::CaptureConsole();
  ClientDBInitialize();
  EXPECT_TRUE(dbtest::ConsoleLines().empty());
  int loaded = 0;
#define CHECK_TABLE(record, global)                                                      \
  {                                                                                      \
    SCOPED_TRACE(#global);                                                               \
    EXPECT_TRUE(global.IsLoaded());                                                      \
    for (int32_t i = 0; i < global.GetNumRecords(); ++i)                                 \
      EXPECT_EQ(global.GetRecord(global.GetRecordByIndex(i)->GetID()) != nullptr, true); \
    loaded += global.IsLoaded();                                                         \
  }
  CLIENTDB_LOADED_TABLES(CHECK_TABLE)
#undef CHECK_TABLE
  EXPECT_EQ(loaded, 128);
  EXPECT_EQ(g_spellDB.GetMaxID(), 3);
  EXPECT_STREQ(g_spellDB.GetRecord(2)->m_col111[5], "2:116");
  EXPECT_EQ(g_charBaseInfoDB.GetRecord(2)->GetID(), 2);  // row positions

  EXPECT_EQ(ClientDBGetPhysicalDamageClass(), 0u);
  EXPECT_EQ(ClientDBGetNumWeaponSubclasses(), 4u);
  EXPECT_EQ(ClientDBGetUnarmedWeaponSubclass(), 2);
  EXPECT_STREQ(ClientDBGetStringLookup(3), "Interface\\Icons");
  EXPECT_EQ(ClientDBGetStringLookup(-1), nullptr);
  struct Lookup {
    uint32_t itemClass, subClass;
    int32_t row;  // -1: null
  };
  for (Lookup l : {Lookup{2, 0, 0}, Lookup{2, 3, 3}, Lookup{2, 4, -1}, Lookup{4, 2, 5}, Lookup{4, 1, -1},
                   Lookup{4, 3, -1}, Lookup{16, 0, -1}, Lookup{0xFFFFFFFFu, 0, -1}, Lookup{0, 0, -1}}) {
    const ItemSubClassRec* want = l.row < 0 ? nullptr : g_itemSubClassDB.GetRecordByIndex(l.row);
    EXPECT_EQ(ClientDBGetItemSubClass(l.itemClass, l.subClass), want) << l.itemClass << "/" << l.subClass;
  }
  ClientDBShutdown();
  EXPECT_TRUE(g_spellDB.IsLoaded());
}

TEST(DBClientStartup, ArchiveFilesLoadThroughTheFileSystem) {
  InstallArchive();
  dbtest::CaptureConsole();
  KelClientDB<VideoHardwareRec> video;
  EXPECT_FALSE(video.Load());  // a count beyond the file: refused, no crash
  EXPECT_FALSE(video.IsLoaded());
  ASSERT_FALSE(dbtest::ConsoleLines().empty());
  EXPECT_NE(dbtest::ConsoleLines().back().find("VideoHardware.dbc: 1000 rows of 76 bytes"), std::string::npos);
  KelClientDB<StringLookupsRec> lookups;
  EXPECT_TRUE(lookups.Load());
  EXPECT_STREQ(lookups.GetRecord(3)->m_text, "Interface\\Icons");
}

template <class T>
void LoadTable() {
  KelClientDB<T> table;
  table.Load();
}

// A table the installation lacks, or holds in another layout, ends the program with
// status 1 and the reason (no crash report: the program is not broken); a second
// start-up is the program's own fault and stays fatal.
TEST(DBClientStartupDeath, MissingOrMismatchedTablesEndTheProgramWithStatusOne) {
  InstallArchive();
  EXPECT_EXIT(LoadTable<MissingRec>(), testing::ExitedWithCode(1),
              "Unable to open DBFilesClient.Missing.dbc: the installation is damaged or incomplete");
  EXPECT_EXIT(LoadTable<FewerColumnsRec>(), testing::ExitedWithCode(1),
              "DBFilesClient.FewerColumns.dbc has wrong number of columns \\(found 5, expected 6\\): the "
              "installation does not match this client");
  EXPECT_EXIT(LoadTable<OtherRowsRec>(), testing::ExitedWithCode(1),
              "DBFilesClient.OtherRows.dbc has wrong row size \\(found 28, expected 24\\)");
  EXPECT_DEATH(
      {
        ClientDBInitialize();
        ClientDBInitialize();
      },
      "Already loaded! Aborting to prevent memory leak!");
}

TEST(DBClientChecks, DamageClasses) {
  struct Case {
    Bytes table;
    uint32_t physical;
    bool warned;
  };
  for (const Case& c :
       {Case{Resistances({0, 1, 2, 3, 4, 5, 6, 7, 8}, 0), 0, true}, Case{Resistances({0, 1, 2, 3, 4}, 3), 3, true},
        Case{Resistances({0, 1, 2, 3, 4, 5, 6}, 6), 6, false},
        Case{Resistances({0, 1, 2, 3, 4, 5, 6, 7}, 3), 3, true}}) {
    KelClientDB<ResistancesRec> table;
    LoadInto(&table, c.table);
    dbtest::CaptureConsole();
    ClientDBCheckDamageClasses(table);
    EXPECT_EQ(ClientDBGetPhysicalDamageClass(), c.physical);
    EXPECT_EQ(dbtest::ConsoleLines().size(), c.warned ? 1u : 0u);
    if (c.warned) {
      EXPECT_EQ(dbtest::ConsoleLines()[0], "Warning: The Resistances table has the wrong number of entries");
    }
  }
  // Records 7 and 8 are not examined: a second physical class there passes.
  KelClientDB<ResistancesRec> table;
  KdbcWriter w(ResistancesRec::kColumnKinds);
  for (int32_t id = 0; id < 9; ++id) {
    w.Row().I32(id).U32(id == 1 || id == 8 ? 1 : 0).U32(0);
    for (int i = 0; i < 8; ++i) w.Str("");
    w.U32(0);
  }
  LoadInto(&table, w.Build());
  ClientDBCheckDamageClasses(table);
  EXPECT_EQ(ClientDBGetPhysicalDamageClass(), 1u);
}

// A table that fails a check is bad data: status 1 and the file with the reason, as
// for a missing table.
TEST(DBClientChecksDeath, DamageClassFailures) {
  InstallArchive();  // the stop writes its log below the installation
  struct Case {
    Bytes table;
    const char* message;
  };
  for (const Case& c :
       {Case{Resistances({0, 1, 2, 4, 5, 6, 7}, 0),
             "Resistances.dbc: Error, the DamageClass table isn't numbered consecutively!"},
        Case{Resistances({0, 1, 2}, 9), "Resistances.dbc: Error, no physical damage class found in DamageClass table!"},
        Case{Bytes(),
             "Resistances.dbc: Error, no physical damage class found in DamageClass table! \\(the table is "
             "empty or could not be read\\)"}}) {
    EXPECT_EXIT(
        {
          KelClientDB<ResistancesRec> table;
          if (!c.table.empty()) LoadInto(&table, c.table);
          ClientDBCheckDamageClasses(table);
        },
        testing::ExitedWithCode(1), c.message);
  }
  KdbcWriter w(ResistancesRec::kColumnKinds);
  for (int32_t id = 0; id < 7; ++id) {
    w.Row().I32(id).U32(id == 2 || id == 5 ? 1 : 0).U32(0);
    for (int i = 0; i < 8; ++i) w.Str("");
    w.U32(0);
  }
  Bytes two = w.Build();
  EXPECT_EXIT(
      {
        KelClientDB<ResistancesRec> table;
        LoadInto(&table, two);
        ClientDBCheckDamageClasses(table);
      },
      testing::ExitedWithCode(1), "Resistances.dbc: Error, two physical damage types found in DamageClass table!");
}

TEST(DBClientChecks, WeaponSubclasses) {
  KelClientDB<ItemClassRec> classes;
  KelClientDB<ItemSubClassRec> subs;
  LoadInto(&classes, ItemClasses({2}));
  // Two records of subclass 1: the earlier one stays in the weapon list.
  LoadInto(&subs, ItemSubClasses({{2, 1, 0}, {2, 0, 0}, {2, 3, 0}, {2, 2, 4}, {2, 1, 0}, {3, 9, 4}}));
  ClientDBCheckWeapons(classes, subs);
  EXPECT_EQ(ClientDBGetNumWeaponSubclasses(), 4u);
  EXPECT_EQ(ClientDBGetUnarmedWeaponSubclass(), 2);
  // Item subclass lists keep the later of two records.
  ClientDBInitializeItemSubClasses(subs);
  EXPECT_EQ(ClientDBGetItemSubClass(2, 1), subs.GetRecordByIndex(4));
  EXPECT_EQ(ClientDBGetItemSubClass(3, 9), subs.GetRecordByIndex(5));
  EXPECT_EQ(ClientDBGetItemSubClass(3, 8), nullptr);
}

TEST(DBClientChecksDeath, WeaponFailures) {
  InstallArchive();  // the stop writes its log below the installation
  struct Case {
    std::initializer_list<int32_t> weapons;
    std::initializer_list<SubClass> subs;
    const char* message;
  };
  const Case cases[] = {
      {{2},
       {{2, 0, 4}, {2, 1, 0}, {2, 2, 0}, {2, 4, 0}},
       "ItemSubClass.dbc: Error, weapon subclasses in the ItemSubClass table have to be contiguous!"},
      // As many records as ids, one id twice: the gap is found in the list.
      {{2},
       {{2, 0, 4}, {2, 0, 0}, {2, 2, 0}},
       "ItemSubClass.dbc: Error, weapon subclasses in the ItemSubClass table have to be contiguous!"},
      // An id far beyond the records is a gap too, found before anything is allocated for it.
      {{2},
       {{2, 0, 4}, {2, 0x7FFFFFFF, 0}},
       "ItemSubClass.dbc: Error, weapon subclasses in the ItemSubClass table have to be contiguous!"},
      {{2}, {{2, 0, 4}, {2, 1, 4}}, "ItemSubClass.dbc: Error, only one weapon subclass can be unarmed!"},
      {{2},
       {{2, 0, 0}, {3, 1, 4}},
       "ItemSubClass.dbc: Error, there has to be one weapon subclass that's marked as unarmed!"},
      {{2},
       {},
       "ItemSubClass.dbc: Error, there has to be one weapon subclass that's marked as unarmed! \\(the table is empty"},
      {{1, 2}, {{2, 0, 4}}, "ItemClass.dbc: Error, only one entry in the ItemClass can be a weapon!"},
      {{}, {{2, 0, 4}}, "ItemClass.dbc: Error, at least one entry in the ItemClass has to be a weapon!"},
      {{2},
       {{2, 0, 4}, {2, -1, 0}},
       "ItemSubClass.dbc: Error, a weapon subclass in the ItemSubClass table is negative!"},
  };
  for (const Case& c : cases) {
    Bytes classBytes = ItemClasses(c.weapons), subBytes = ItemSubClasses(c.subs);
    EXPECT_EXIT(
        {
          KelClientDB<ItemClassRec> classes;
          KelClientDB<ItemSubClassRec> subs;
          LoadInto(&classes, classBytes);
          if (c.subs.size()) LoadInto(&subs, subBytes);
          ClientDBCheckWeapons(classes, subs);
        },
        testing::ExitedWithCode(1), c.message);
  }
}

TEST(DBClientChecksDeath, ItemSubClassListsAndLookupBounds) {
  InstallArchive();  // the stop writes its log below the installation
  Bytes tooHigh = ItemSubClasses({{15, 0, 0}, {16, 0, 0}});
  EXPECT_EXIT(
      {
        KelClientDB<ItemSubClassRec> subs;
        LoadInto(&subs, tooHigh);
        ClientDBInitializeItemSubClasses(subs);
      },
      testing::ExitedWithCode(1), "ItemSubClass.dbc: row 1 has the item class 16, above the largest item class 15");
  Bytes negative = ItemSubClasses({{3, -2, 0}});
  EXPECT_EXIT(
      {
        KelClientDB<ItemSubClassRec> subs;
        LoadInto(&subs, negative);
        ClientDBInitializeItemSubClasses(subs);
      },
      testing::ExitedWithCode(1), "ItemSubClass.dbc: row 0 has the negative subclass id -2");
  EXPECT_DEATH(ClientDBGetStringLookup(4), "lookup < NUM_STRINGLOOKUPS");
}

}  // namespace
