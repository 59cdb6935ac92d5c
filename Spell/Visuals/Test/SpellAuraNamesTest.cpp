// The aura effects' names: one row per number 0..130 is needed, rows beyond are
// ignored, lookups beyond answer the invalid name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include <string>
#include <vector>

#include "DBClient.h"
#include "SpellAuraNames.h"
#include "TableRows.h"
#include "TestHome.h"

namespace {

// Rows of the numbers given, in that order, named after their number.
void LoadAuraRows(const std::vector<int32_t>& numbers) {
  dbtest::KdbcWriter rows(SpellAuraNamesRec::kColumnKinds);
  for (int32_t n : numbers)
    tablerows::Row(rows, {{0, n}}, {{2, "AURA_" + std::to_string(n)}, {3, "Aura " + std::to_string(n)}});
  tablerows::Load(&g_spellAuraNamesDB, rows);
}

std::vector<int32_t> AllNumbers() {
  std::vector<int32_t> numbers;
  for (int32_t n = 130; n >= 0; --n) numbers.push_back(n);
  return numbers;
}

TEST(SpellAuraNamesTest, EveryNumberNamedAndTheRestInvalid) {
  std::vector<int32_t> numbers = AllNumbers();
  numbers.insert(numbers.begin() + 40, 200);
  LoadAuraRows(numbers);
  SpellAuraNamesInitialize();
  struct Case {
    uint32_t number;
    const char* internal;
    const char* display;
  };
  const Case cases[] = {{0, "AURA_0", "Aura 0"},
                        {77, "AURA_77", "Aura 77"},
                        {130, "AURA_130", "Aura 130"},
                        {131, "INVALID_SPELL_AURA_EFFECT", "INVALID_SPELL_AURA_EFFECT"},
                        {200, "INVALID_SPELL_AURA_EFFECT", "INVALID_SPELL_AURA_EFFECT"}};
  for (const Case& c : cases) {
    EXPECT_STREQ(SpellAuraGetInternalName(c.number), c.internal) << c.number;
    EXPECT_STREQ(SpellAuraGetDisplayName(c.number), c.display) << c.number;
  }
  SpellAuraNamesShutdown();
  EXPECT_STREQ(SpellAuraGetInternalName(0), "INVALID_SPELL_AURA_EFFECT");
}

// A damaged table ended in a fatal assertion and a crash report; it ends as a
// missing table does: its reason, status 1. The table loads once per process: each
// bad table is loaded in the ending child.
TEST(SpellAuraNamesTest, MissingOrDoubledNumberEndsTheStartWithItsReason) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::vector<int32_t> doubled = AllNumbers();
  doubled.push_back(5);
  std::vector<int32_t> missing = AllNumbers();
  missing.erase(missing.begin() + 10);  // 120
  struct Case {
    std::vector<int32_t> numbers;
    const char* reason;
  };
  const Case cases[] = {{doubled, "SpellAuraNames.dbc: the aura number 5 has more than one row"},
                        {missing, "SpellAuraNames.dbc: the aura number 120 has no row"}};
  // One name for this process and a death test's child that runs the test again.
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "SpellAuraNamesTest";
  std::filesystem::create_directories(folder);
  TestStartPrivateHomeUntilExit("SpellAuraNamesTest");
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          LoadAuraRows(c.numbers);
          // The stop writes its log below the working folder.
          if (chdir(folder.c_str()) == 0) SpellAuraNamesInitialize();
        },
        testing::ExitedWithCode(1), c.reason);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
