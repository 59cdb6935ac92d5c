// The section lists over damaged appearance tables: an empty or disordered ChrRaces or
// CharSections is refused with the file and the reason, and the start-up then ends
// with status 1 as for any damaged table.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "CharacterComponent.h"
#include "ClientDBRead.h"
#include "DBClient.h"
#include "KdbcWriter.h"
#include "TestHome.h"

namespace {

struct Section {
  int32_t race, sex, kind, variation, color, flags = 0;
};

// Replaces the table with the rows written by w (none: an empty table).
template <class T>
void Replace(KelClientDB<T>* table, const KdbcWriter& w) {
  table->~KelClientDB<T>();
  new (table) KelClientDB<T>();
  KdbcWriter::Bytes bytes = w.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  table->LoadFrom(&file);
}

void LoadRaces(const std::vector<int32_t>& ids) {
  KdbcWriter w(ChrRacesRec::kColumnKinds);
  for (int32_t id : ids) w.GenericRow(id);
  Replace(&g_chrRacesDB, w);
}

// CharSections: id, race, sex, kind, variation, colour, three names, flags.
void LoadSections(const std::vector<Section>& sections) {
  KdbcWriter w(CharSectionsRec::kColumnKinds);
  int32_t id = 1;
  for (const Section& s : sections) {
    w.Row().I32(id++).I32(s.race).I32(s.sex).I32(s.kind).I32(s.variation).I32(s.color);
    w.Str("").Str("").Str("").I32(s.flags);
  }
  Replace(&g_charSectionsDB, w);
}

const Section kSkin0 = {1, 0, COMPONENT_VARIATION_SKIN, 0, 0};
const Section kSkin1 = {1, 0, COMPONENT_VARIATION_SKIN, 1, 0};
const Section kFace0 = {1, 0, COMPONENT_VARIATION_FACE, 0, 0};

struct Case {
  const char* name;
  std::vector<int32_t> races;
  std::vector<Section> sections;
  const char* failure;  // null: the lists are built
  int32_t skinColors;   // of race 1's males, when built
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"valid", {1}, {kSkin0, kSkin1, kFace0}, nullptr, 1},
      {"one race at the largest id", {CLIENTDB_MAX_ID}, {kSkin0}, nullptr, 1},
      // Indices beyond a byte have no slot; the lists stay the size of their records.
      {"the largest colour", {1}, {kSkin0, {1, 0, COMPONENT_VARIATION_SKIN, 0, INT32_MAX}}, nullptr, 2},
      {"the largest variation", {1}, {kSkin0, {1, 0, COMPONENT_VARIATION_SKIN, INT32_MAX, 0}}, nullptr, 1},
      // A flagged record's slot follows the base colours: past the largest index.
      {"the largest colour of a flagged record",
       {1},
       {kSkin0, {1, 0, COMPONENT_VARIATION_SKIN, 0, INT32_MAX, 1}},
       nullptr,
       1},
      {"no races",
       {},
       {kSkin0},
       "DBFilesClient\\ChrRaces.dbc: the character screens need at least one race (the table is empty or could not "
       "be read)",
       0},
      {"no sections",
       {1},
       {},
       "DBFilesClient\\CharSections.dbc: the character screens need at least one section (the table is empty or "
       "could not be read)",
       0},
      {"variations not from 0",
       {1},
       {kSkin1, kSkin0},
       "DBFilesClient\\CharSections.dbc: the variations of a section are not numbered in order from 0",
       0},
      {"a section in two runs",
       {1},
       {kSkin0, kFace0, kSkin0},
       "DBFilesClient\\CharSections.dbc: the records are not ordered by race, sex and section",
       0},
      {"a variation in two runs",
       {1},
       {kSkin0, kSkin1, kSkin0},
       "DBFilesClient\\CharSections.dbc: the records of a variation are not together",
       0},
      {"a kind out of range",
       {1},
       {kSkin0, {1, 0, NUM_COMPONENT_VARIATIONS, 0, 0}},
       "DBFilesClient\\CharSections.dbc: a record has a section kind out of range",
       0},
  };
  return cases;
}

TEST(CharacterComponentTables, EmptyOrDisorderedTablesAreRefusedWithTheirReason) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    LoadRaces(c.races);
    LoadSections(c.sections);
    const char* failure = CharacterComponentBuildSections();
    if (c.failure) {
      ASSERT_NE(failure, nullptr);
      EXPECT_STREQ(failure, c.failure);
      EXPECT_FALSE(CharacterComponentIsInitialized());
    } else {
      EXPECT_EQ(failure, nullptr) << failure;
      EXPECT_TRUE(CharacterComponentIsInitialized());
      EXPECT_EQ(CharacterComponentNumSkinColors(1, 0), c.skinColors);
    }
    CharacterComponentDestroy();
  }
}

// The start-up's call ends the program as a damaged table does: status 1, no crash.
TEST(CharacterComponentTablesDeath, StartUpEndsWithStatusOne) {
  // One name for this process and a death test's child that runs the test again.
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "CharacterComponentTablesTest";
  std::filesystem::create_directories(folder);
  TestStartPrivateHomeUntilExit("CharacterComponentTablesTest");
  LoadRaces({1});
  LoadSections({kSkin1, kSkin0});
  EXPECT_EXIT(
      {
        // The stop writes its log below the working folder.
        if (chdir(folder.c_str()) == 0) CharacterComponentInitialize();
      },
      testing::ExitedWithCode(1), "CharSections.dbc: the variations of a section are not numbered in order from 0");
  std::filesystem::remove_all(folder);
}

}  // namespace
