/*
 * Checks how race and class masks turn into lists of names and into a single "race class" text,
 * over two small tables built in memory. The suite's set-up writes rows with the table writer,
 * turns them into bytes and loads them into the global race and class tables, which the functions
 * under test then read. The tests share those globals and none loads a table itself, so the set-up
 * must succeed before any of them means something. In a mask, bit id - 1 stands for the record
 * with that id: 0x9 is ids 1 and 4.
 */
#include "ItemUserNames.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ClientDBRead.h"
#include "DBClient.h"
#include "TestClientDB.h"

namespace {

// A row of the table's kinds: the columns given, 0 and "" elsewhere.
void Row(dbtest::KdbcWriter* table, const std::map<size_t, uint32_t>& values,
         const std::map<size_t, std::string>& texts) {
  // Both maps are keyed by column index from 0. The column's kind decides which map is read, so a
  // number given for an 's' column, or a text for another kind, is dropped without a message.
  table->Row();
  const std::string& kinds = table->Kinds();
  for (size_t c = 0; c < kinds.size(); ++c) {
    auto value = values.find(c);
    auto text = texts.find(c);
    if (kinds[c] == 's')
      table->Str(text != texts.end() ? text->second : "");
    else if (kinds[c] == 'b')
      table->U8(0);
    else
      table->U32(value != values.end() ? value->second : 0);
  }
}

template <class DB>
void Load(DB* db, const dbtest::KdbcWriter& table) {
  // Kept in a local because the reader is built on this buffer's address and size and is used
  // until LoadFrom returns.
  const dbtest::Bytes bytes = table.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  // A failed ASSERT returns from this helper only; the callers wrap it in ASSERT_NO_FATAL_FAILURE
  // to stop as well.
  ASSERT_TRUE(db->LoadFrom(&file));
}

// Races 1 Human, 2 Orc, 3 Dwarf (flagged not playable), 4 Elf; classes 1 Warrior, 2 Mage.
class ItemUserNames : public ::testing::Test {
protected:
  // The tables load once a process.
  static void SetUpTestSuite() {
    dbtest::KdbcWriter races(ChrRacesRec::kColumnKinds);
    Row(&races, {{0, 1}}, {{17, "Human"}});
    Row(&races, {{0, 2}}, {{17, "Orc"}});
    // The 1 in column 1 is the flag that keeps Dwarf out of the lists and out of "missing".
    Row(&races, {{0, 3}, {1, 1}}, {{17, "Dwarf"}});
    Row(&races, {{0, 4}}, {{17, "Elf"}});
    ASSERT_NO_FATAL_FAILURE(Load(&g_chrRacesDB, races));
    dbtest::KdbcWriter classes(ChrClassesRec::kColumnKinds);
    Row(&classes, {{0, 1}}, {{5, "Warrior"}});
    Row(&classes, {{0, 2}}, {{5, "Mage"}});
    ASSERT_NO_FATAL_FAILURE(Load(&g_chrClassesDB, classes));
  }
};

TEST_F(ItemUserNames, TheAllowedRacesAreListedAndTheUnplayableOnesNeverMissed) {
  struct Case {
    uint32_t mask;
    int32_t race;
    const char* list;
    bool missing, usable;
  };
  // 0xB is 1 + 2 + 8: ids 1, 2 and 4. Only Dwarf is left out, so nothing counts as missing.
  const Case cases[] = {
      {0x9, 4, "Human, Elf", true, true},   // Orc left out
      {0x9, 2, "Human, Elf", true, false},  // the player's race is not among them
      {0xB, 1, "Human, Orc, Elf", false, true},
      {0x4, 1, "", true, false},  // the unplayable race alone: nothing named
      {0x0, 1, "", true, false},
  };
  for (const Case& c : cases) {
    char list[64];
    const ITEMUSERLIST users = ItemUsersRaces(c.mask, c.race, list, sizeof(list));
    EXPECT_STREQ(list, c.list) << c.mask;
    EXPECT_EQ(users.missing, c.missing) << c.mask;
    EXPECT_EQ(users.usable, c.usable) << c.mask;
  }
  // A list longer than its buffer is cut.
  char small[8];
  // Eight bytes hold seven characters and the terminator, so the cut falls right after the first
  // separator.
  ItemUsersRaces(0xB, 1, small, sizeof(small));
  EXPECT_STREQ(small, "Human, ");
}

TEST_F(ItemUserNames, TheClassesAreListedAsTheRacesAre) {
  char list[64];
  ITEMUSERLIST users = ItemUsersClasses(0x1, 2, list, sizeof(list));
  EXPECT_STREQ(list, "Warrior");
  EXPECT_TRUE(users.missing);
  EXPECT_FALSE(users.usable);
  users = ItemUsersClasses(0x3, 2, list, sizeof(list));
  EXPECT_STREQ(list, "Warrior, Mage");
  EXPECT_FALSE(users.missing);
  EXPECT_TRUE(users.usable);
}

TEST_F(ItemUserNames, OneRaceAndOneClassMakeOneText) {
  EXPECT_TRUE(ItemUsersSingle(0x2, 0x2));
  EXPECT_TRUE(ItemUsersSingle(0x0, 0x1));
  EXPECT_FALSE(ItemUsersSingle(0x3, 0x1));
  char text[64];
  // The player's race and class follow the two masks: 0x2 and 0x2 name Orc and Mage, which ids 2
  // and 2 satisfy.
  EXPECT_TRUE(ItemUsersSingleText(0x2, 0x2, 2, 2, text, sizeof(text)));
  EXPECT_STREQ(text, "Orc Mage");
  EXPECT_FALSE(ItemUsersSingleText(0x2, 0x2, 1, 2, text, sizeof(text)));
  EXPECT_FALSE(ItemUsersSingleText(0x2, 0x2, 2, 1, text, sizeof(text)));
  // A part not named does not count against the player.
  EXPECT_TRUE(ItemUsersSingleText(0x0, 0x1, 2, 1, text, sizeof(text)));
  EXPECT_STREQ(text, "Warrior");
  // Mask 0x4 holds just the unplayable race, which gives no name and so does not count against
  // race 1.
  EXPECT_TRUE(ItemUsersSingleText(0x4, 0x0, 1, 1, text, sizeof(text)));
  EXPECT_STREQ(text, "");
}

}  // namespace
