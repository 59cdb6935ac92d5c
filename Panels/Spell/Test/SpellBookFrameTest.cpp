// The spell book: spells at the server's slots or the first free one (told to the
// server), abilities in their own book, announced spells, ranks replaced in place
// (also in the form list), spells known without a slot, and the pet book.
#include <gtest/gtest.h>

#include <vector>

#include "ClientDBRead.h"
#include "DBClient.h"
#include "GameErrors.h"
#include "GameUISpellHooks.h"
#include "GameUITestSupport.h"
#include "SpellBookFrame.h"
#include "SpellPanelsTestTables.h"
#include "TestClientDB.h"

namespace {

class SpellBookFrameTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    SpellPanelsTestLoadTables();
    SpellBookFrameInitialize();
    // The learned-spell messages are built from these script globals, so the tests define short
    // ones whose results they can compare.
    Run("ERR_LEARN_SPELL_S = 'You have learned %s.' ERR_LEARN_ABILITY_S = 'Ability %s.'");
    // Reading the events also empties their list. This drops those of the setup, and later each
    // call returns only what came since the one before.
    Events();
  }
  void TearDown() override {
    SpellBookFrameShutdown();
    UiTest::TearDown();
  }
  // The CMSG_NEW_SPELL_SLOT messages sent: (spell, slot code) pairs.
  std::vector<std::pair<uint32_t, int32_t>> SlotMessages() {
    std::vector<std::pair<uint32_t, int32_t>> out;
    for (size_t n = 0; n < g_world.sent.size(); ++n) {
      // Other messages may be sent as well, and only those with this opcode are decoded.
      if (SentOpcode(n) != 299) continue;
      std::vector<uint8_t> b = SentBody(n);
      // The bytes are joined low byte first. The top one is made unsigned before the shift, since
      // shifting a promoted int by 24 could reach its sign bit.
      uint32_t spell = uint32_t(b[0] | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24);
      // The code is signed: FE FF FF FF becomes 0xFFFFFFFE and then -2, the second ability slot.
      int32_t code = int32_t(uint32_t(b[4] | b[5] << 8 | b[6] << 16 | uint32_t(b[7]) << 24));
      out.push_back({spell, code});
    }
    return out;
  }
};

TEST_F(SpellBookFrameTest, ServerSlotsAreKeptAndATakenOneMovesToTheFirstFreeSlot) {
  SpellBookAddSpell(kBolt, 3, false, 0);
  // Slot 3 is already held by Bolt, so rank 2 goes to the first free place, index 0.
  SpellBookAddSpell(kBolt2, 3, false, 0);
  SpellBookAddSpell(kKick, -1, false, 0);
  EXPECT_EQ(SpellBookGetSpell(2, SPELLBOOK_SPELL), kBolt);
  EXPECT_EQ(SpellBookGetSpell(0, SPELLBOOK_SPELL), kBolt2);
  EXPECT_EQ(SpellBookGetSpell(0, SPELLBOOK_ABILITY), kKick);
  // Kick is in the other book and is not counted.
  EXPECT_EQ(SpellBookSpellCount(), 2u);
  // Only the moved spell is reported, with its new code 1. The two that got the slots they asked
  // for need no message.
  EXPECT_EQ(SlotMessages(), (std::vector<std::pair<uint32_t, int32_t>>{{kBolt2, 1}}));
  EXPECT_EQ(Events(), "");
}

TEST_F(SpellBookFrameTest, AbilitiesSearchFromTheSecondSlotButTheAttackTakesTheFirst) {
  // Slot 0 asks the book to choose a place. Kick gets index 1 although index 0 is free, which
  // keeps the first place for the attack, added after it.
  SpellBookAddSpell(kKick, 0, false, 0);
  SpellBookAddSpell(kAttack, 0, false, 0);
  EXPECT_EQ(SpellBookGetSpell(1, SPELLBOOK_ABILITY), kKick);
  EXPECT_EQ(SpellBookGetSpell(0, SPELLBOOK_ABILITY), kAttack);
  // An ability at index n is sent as -(n + 1): index 1 as -2 and index 0 as -1.
  EXPECT_EQ(SlotMessages(), (std::vector<std::pair<uint32_t, int32_t>>{{kKick, -2}, {kAttack, -1}}));
}

TEST_F(SpellBookFrameTest, ALearnedSpellIsAnnounced) {
  // The third argument asks for the announcement. Bolt goes into the spells' book, so the text
  // comes from ERR_LEARN_SPELL_S and not from the ability's string.
  SpellBookAddSpell(kBolt, 0, true, 0);
  EXPECT_EQ(std::string(GameUIGetLastErrorText()), "You have learned Bolt.");
  EXPECT_NE(Events().find("SPELLS_CHANGED"), std::string::npos);
  EXPECT_TRUE(SpellBookKnowsSpell(kBolt));
}

TEST_F(SpellBookFrameTest, SomeSpellsAreKnownWithoutASlot) {
  // The rows differ from a plain spell in one column each: attribute 0x80, attribute 0x20, and a
  // cast window of 1. Each is enough to keep the spell out of the book's slots.
  for (uint32_t spell : {kHidden, kRecipe, kCraft}) SpellBookAddSpell(spell, 0, false, 0);
  for (uint32_t spell : {kHidden, kRecipe, kCraft}) EXPECT_TRUE(SpellBookKnowsSpell(spell)) << spell;
  EXPECT_EQ(SpellBookGetSpell(0, SPELLBOOK_SPELL), 0u);
  EXPECT_TRUE(SlotMessages().empty());
  // There is no row for 999, so it is not even recorded as known.
  SpellBookAddSpell(999, 0, false, 0);
  EXPECT_FALSE(SpellBookKnowsSpell(999));
}

TEST_F(SpellBookFrameTest, AHigherRankTakesTheOldSlot) {
  SpellBookAddSpell(kBolt, 5, false, 0);
  // The new rank inherits index 4, the old one is forgotten and the count stays 1. The server is
  // told with code 5, since it knew that slot by the old rank.
  SpellBookReplaceSpell(kBolt, kBolt2);
  EXPECT_EQ(SpellBookGetSpell(4, SPELLBOOK_SPELL), kBolt2);
  EXPECT_FALSE(SpellBookKnowsSpell(kBolt));
  EXPECT_TRUE(SpellBookKnowsSpell(kBolt2));
  EXPECT_EQ(SpellBookSpellCount(), 1u);
  EXPECT_EQ(SlotMessages(), (std::vector<std::pair<uint32_t, int32_t>>{{kBolt2, 5}}));
  SpellBookRemoveSpell(kBolt2, false);
  EXPECT_EQ(SpellBookGetSpell(4, SPELLBOOK_SPELL), 0u);
  EXPECT_EQ(SpellBookSpellCount(), 0u);
}

TEST_F(SpellBookFrameTest, ThePetBookSurvivesAReset) {
  SpellBookAddPetSpell(kBolt);
  // The hidden spell is refused by the pet book too, as the check after the reset shows.
  SpellBookAddPetSpell(kHidden);
  SpellBookReset();
  EXPECT_TRUE(SpellBookPetKnowsSpell(kBolt));
  EXPECT_FALSE(SpellBookPetKnowsSpell(kHidden));
  EXPECT_TRUE(SpellBookHasPetSpells());
  // Pet spells need their own clearing, because the reset leaves them in place.
  SpellBookClearPetSpells();
  EXPECT_FALSE(SpellBookPetKnowsSpell(kBolt));
}

// Languages 0, 3, 7 and the largest id a table allows.
void LoadLanguages() {
  // A table loads once per program, and more than one test calls this.
  if (!g_languagesDB.IsLoaded()) {
    dbtest::KdbcWriter languages(LanguagesRec::kColumnKinds);
    for (int32_t id : {0, 3, 7, 0xFFFFFF}) {
      languages.Row().I32(id);
      // Eight text columns stand between the id and the last number, and each has to be written
      // for the row to match the column kinds.
      for (int32_t i = 1; i < 9; ++i) languages.Str("");
      languages.I32(0);
    }
    dbtest::Bytes bytes = languages.Build();
    CClientDBFile file(bytes.data(), bytes.size());
    ASSERT_TRUE(g_languagesDB.LoadFrom(&file));
  }
}

// A language at the largest id costs the book the languages taught, not an entry
// per id below it. First of the tests that load the languages, whose arrays a
// later build could reuse.
TEST_F(SpellBookFrameTest, AHighLanguageIdCostsTheLanguagesTaughtOnly) {
  LoadLanguages();
  // SetUp has already built a book. It is shut down before the memory is measured, so that the
  // difference covers a whole new book made with the languages loaded.
  SpellBookFrameShutdown();
  uint64_t before = dbtest::ResidentBytes();
  SpellBookFrameInitialize();
  // One 4-byte entry for each id up to 0xFFFFFF would take 2^24 * 4 bytes, or 64 MiB. The limit of
  // 16 MiB leaves room for noise and still catches that.
  EXPECT_LT(dbtest::ResidentBytes(), before + (16u << 20)) << "2^24 language spells are 64 MiB";
  SpellBookAddSpell(kLanguage, 0, false, 0);
  EXPECT_EQ(SpellBookGetLanguageSpell(3), kLanguage);
}

TEST_F(SpellBookFrameTest, ALanguageSpellIsKeptByItsLanguage) {
  LoadLanguages();
  // When this test runs alone, SetUp built the book before the languages were loaded, so it is
  // built again with them.
  SpellBookFrameShutdown();
  SpellBookFrameInitialize();
  Events();
  SpellBookAddSpell(kLanguage, 0, false, 0);
  EXPECT_EQ(SpellBookGetLanguageSpell(3), kLanguage);
  // Language 7 is in the table but no spell taught it, and 8 is not in the table; both give 0.
  EXPECT_EQ(SpellBookGetLanguageSpell(7), 0u);
  EXPECT_EQ(SpellBookGetLanguageSpell(8), 0u);
  EXPECT_EQ(SpellBookGetLanguageSpell(0x1000000), 0u);  // beyond the table
  EXPECT_EQ(Events(), "LANGUAGE_LIST_CHANGED;");
  // A language past the table is table data: the spell is known and teaches none.
  SpellBookAddSpell(kFarLanguage, 0, false, 0);
  EXPECT_TRUE(SpellBookKnowsSpell(kFarLanguage));
  EXPECT_EQ(SpellBookGetLanguageSpell(0x1000000), 0u);
  // No language was added, so the language list is not announced as changed.
  EXPECT_EQ(Events(), "");
  SpellBookReset();
  EXPECT_EQ(SpellBookGetLanguageSpell(3), 0u);
}

// The spells other windows read by role are forgotten with the spell: a removed
// skinning spell offers no Skin, a removed duel spell no duel.
TEST_F(SpellBookFrameTest, ARemovedSpellNoLongerHasItsRole) {
  // Pairs each spell with the function that reads its role, so that one loop checks all four in
  // the same way.
  struct Role {
    uint32_t spell;
    uint32_t (*get)();
  } roles[] = {{kDuel, SpellBookGetDuelSpell},
               {kUnstuck, SpellBookGetUnstuckSpell},
               {kSkinning, SpellBookGetSkinningSpell},
               {kDualWield, SpellBookGetDualWieldSpell}};
  for (const Role& r : roles) {
    SCOPED_TRACE(r.spell);
    SpellBookAddSpell(r.spell, 0, false, 0);
    EXPECT_EQ(r.get(), r.spell);
    // Bolt was never added here. Removing it must be harmless and must not clear a role held by a
    // different spell.
    SpellBookRemoveSpell(kBolt, false);  // another spell leaves the role alone
    EXPECT_EQ(r.get(), r.spell);
    SpellBookRemoveSpell(r.spell, false);
    EXPECT_EQ(r.get(), 0u);
    EXPECT_FALSE(SpellBookKnowsSpell(r.spell));
  }
}

TEST_F(SpellBookFrameTest, ASupersedingFormRankTakesTheOldPlaceInTheFormList) {
  SpellBookAddSpell(kBear, 0, false, 0);
  SpellBookAddSpell(kCat, 0, false, 0);
  SpellBookAddSpell(kBear, 0, false, 0);  // listed once
  // Three additions give two events, since adding Bear Form again changes nothing.
  EXPECT_EQ(Events(), "UPDATE_SHAPESHIFT_FORMS;UPDATE_SHAPESHIFT_FORMS;");
  SpellBookReplaceSpell(kBear, kBear2);
  ASSERT_EQ(SpellBookFormCount(), 2u);
  // The new rank takes over both places of the old one: first in the form list, ahead of Cat Form,
  // and index 0 in the book.
  EXPECT_EQ(SpellBookGetForm(0), uint32_t(kBear2));
  EXPECT_EQ(SpellBookGetForm(1), uint32_t(kCat));
  EXPECT_EQ(SpellBookGetSpell(0, SPELLBOOK_SPELL), uint32_t(kBear2));
  SpellBookRemoveSpell(kCat, false);
  EXPECT_EQ(SpellBookFormCount(), 1u);
  EXPECT_NE(Events().find("UPDATE_SHAPESHIFT_FORMS"), std::string::npos);
  SpellBookReset();
  EXPECT_EQ(SpellBookFormCount(), 0u);
}

TEST_F(SpellBookFrameTest, TheCurrentSpellFollowsTheCastAndTheTargeting) {
  SpellBookAddSpell(kKick, 0, false, 0);
  SpellBookAddPetSpell(kNova);
  // The hooks' lambdas capture nothing, so the values they return must be static.
  static uint32_t s_cast, s_targeting;
  GAMEUISPELLHOOKS h = {};
  h.currentCastId = [] { return s_cast; };
  h.targetingSpellId = [] { return s_targeting; };
  GameUISpellSetHooks(&h);
  // Starting from 9 makes outputs that were never written stand out in the sums below.
  uint32_t slot = 9, book = 9;
  s_cast = kKick;
  SpellBookUpdateCurrentSpell();
  ASSERT_TRUE(SpellBookGetCurrentPosition(&slot, &book));
  // Slot and book are checked as one number: 11 is slot index 1 in book 1, where Kick went because
  // abilities start from the second place.
  EXPECT_EQ(slot * 10 + book, 11u);
  s_cast = 0, s_targeting = kNova;
  SpellBookUpdateCurrentSpell();
  ASSERT_TRUE(SpellBookGetCurrentPosition(&slot, &book));
  // 2 is slot index 0 in book 2, the pet's. With no cast under way, the spell being targeted
  // decides the position.
  EXPECT_EQ(slot * 10 + book, 2u);
  s_targeting = kBolt;  // in no book: the position stays
  SpellBookUpdateCurrentSpell();
  EXPECT_TRUE(SpellBookGetCurrentPosition(&slot, &book));
  s_targeting = 0;
  SpellBookUpdateCurrentSpell();
  EXPECT_FALSE(SpellBookGetCurrentPosition(&slot, &book));
  // Each of the four updates sends the event, including the one for Bolt that left the position as
  // it was.
  EXPECT_EQ(Events(),
            "CURRENT_SPELL_CAST_CHANGED;CURRENT_SPELL_CAST_CHANGED;CURRENT_SPELL_CAST_CHANGED;"
            "CURRENT_SPELL_CAST_CHANGED;");
  GameUISpellSetHooks(nullptr);
}

}  // namespace
