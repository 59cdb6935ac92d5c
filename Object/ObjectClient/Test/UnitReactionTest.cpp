// Reactions, attack and assistance between mirrored units over written faction
// tables: template enmity and friendship, the active player's standings and wars,
// immunities, duels and a reputation index outside the reputation list; race
// reactions, interaction, cooperation and party sides.
#include <gtest/gtest.h>

#include <map>

#include "ClientDBRead.h"
#include "DBClient.h"
#include "Net/NetClient.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "TestClientDB.h"
#include "UnitClientHooks.h"
#include "UnitReaction.h"
#include "UnitTestTables.h"

using namespace testupdate;

namespace {

// Make reads the object type from the guid: 7 and 9 have nothing above bit 47 and become players,
// while the 0xF130 guids become creatures.
const uint64_t kPlayer = 7, kOtherPlayer = 9;
const uint64_t kWolf = 0xF130000000000100ull, kGuard = 0xF130000000000101ull, kBoar = 0xF130000000000102ull;
const uint64_t kTrader = 0xF130000000000103ull, kOddRep = 0xF130000000000104ull;
const uint32_t kFactionTemplateWord = 6 + 27;

// The reputation hooks read these two at call time, so a test can change them between checks
// without setting the hooks again.
int32_t s_standing;
bool s_war;

class UnitReactionTest : public ::testing::Test {
protected:
  // The hooks know one faction, 50; any other has standing 0 and no war. The units differ mainly
  // in their template: 1 for both players and the guard, 2 for the wolf, 3 for the boar, 5 for the
  // trader and 4 for kOddRep.
  void SetUp() override {
    UnitTestLoadTables();
    UnitTestLoadFactions();
    UNITCLIENTHOOKS hooks = {};
    hooks.reputationIsAtWar = [](uint32_t faction) { return s_war && faction == 50; };
    hooks.reputationGetStanding = [](uint32_t faction) { return faction == 50 ? s_standing : 0; };
    UnitClientSetHooks(&hooks);
    objtest::EnterWorld(&m_client);
    s_standing = 0;
    s_war = false;
    // Create flag 0x1 makes this one the active player, the only unit whose standings and wars
    // count. Unit flag 0x8 marks both players as player-controlled.
    Make(kPlayer, 1, 0x8, 0x1);
    Make(kOtherPlayer, 1, 0x8);
    Make(kWolf, 2);
    Make(kGuard, 1);
    Make(kBoar, 3);
    Make(kTrader, 5);
    Make(kOddRep, 4);
  }
  void TearDown() override {
    objtest::LeaveWorld();
    UnitClientSetHooks(nullptr);
  }
  // The shift leaves the top 16 bits of the guid: 0xF130 is not zero and gives type 3, while guid
  // 7 gives 0 and so type 4.
  void Make(uint64_t guid, uint32_t factionTemplate, uint32_t flags = 0, uint32_t createFlags = 0) {
    Move m;
    Fields fields = {{UNIT_FIELD_DISPLAYID, TEST_DISPLAY},
                     {UNIT_FIELD_HEALTH, 10},
                     {UNIT_FIELD_MAXHEALTH, 10},
                     {kFactionTemplateWord, factionTemplate},
                     {UNIT_FIELD_FLAGS, flags}};
    objtest::DispatchUpdate(&m_client, {Create(guid, guid >> 48 ? 3 : 4, m, fields, createFlags)});
  }
  // Replaces the whole flags word, so a caller has to repeat the bits it wants to keep, such as
  // 0x8 on a player.
  void SetFlags(uint64_t guid, uint32_t flags) {
    objtest::DispatchUpdate(&m_client, {Values(guid, {{UNIT_FIELD_FLAGS, flags}})});
  }
  NetClient m_client;
};

}  // namespace

TEST_F(UnitReactionTest, ReactionsFollowTemplatesAndStandings) {
  struct Case {
    const char* name;
    // a is the unit that reacts and b the one it reacts to, and the order matters: the trader
    // judges the player by standing, while the player judges the trader by whether they are at
    // war.
    uint64_t a, b;
    int32_t standing;
    bool war;
    // Higher is friendlier. Toward the active player the trader gives 0 at standing -601, 1 at
    // -301, 4 at 300 and 6 at 2100, while toward the other player -601 changes nothing and the
    // templates give 3.
    int32_t reaction;
  } cases[] = {
      {"itself", kWolf, kWolf, 0, false, 4},
      {"enemy group", kWolf, kGuard, 0, false, 1},
      {"enemy group back", kGuard, kWolf, 0, false, 1},
      {"friend group", kGuard, kOtherPlayer, 0, false, 4},
      {"toward the active player: its standing", kGuard, kPlayer, 0, false, 3},
      {"nobody's", kBoar, kGuard, 0, false, 3},
      {"standing 300", kTrader, kPlayer, 300, false, 4},
      {"standing -301", kTrader, kPlayer, -301, false, 1},
      {"standing -601", kTrader, kPlayer, -601, false, 0},
      {"standing 2100", kTrader, kPlayer, 2100, false, 6},
      {"toward another player: templates", kTrader, kOtherPlayer, -601, false, 3},
      {"the player at peace", kPlayer, kTrader, 0, false, 4},
      {"the player at war", kPlayer, kTrader, 0, true, 1},
      {"reputation index 70 counts as none", kOddRep, kPlayer, -601, false, 3},
      {"two players, one the active", kPlayer, kOtherPlayer, 0, false, 4},
      {"missing unit", kPlayer, 0xF130000000000999ull, 0, false, 3},
  };
  for (const Case& c : cases) {
    s_standing = c.standing;
    s_war = c.war;
    EXPECT_EQ(UnitGetReaction(c.a, c.b), c.reaction) << c.name;
  }
}

TEST_F(UnitReactionTest, AttackRules) {
  struct Case {
    const char* name;
    uint64_t target;
    uint32_t targetFlags;
    bool war;
    bool attack;
  } cases[] = {
      {"hostile creature", kWolf, 0, false, true},
      {"neutral creature", kBoar, 0, false, true},
      {"friendly guard", kGuard, 0, false, false},
      {"unattackable", kWolf, 0x2, false, false},
      {"immune to players", kWolf, 0x100, false, false},
      {"traders at peace", kTrader, 0, false, false},
      {"traders at war", kTrader, 0, true, true},
      {"another player without PvP", kOtherPlayer, 0x8, false, false},
  };
  for (const Case& c : cases) {
    s_war = c.war;
    // Each row writes the full flags word, so the wolf's 0x2 is gone when the next row sets 0x100.
    SetFlags(c.target, c.targetFlags);
    EXPECT_EQ(UnitCanAttack(kPlayer, c.target), c.attack) << c.name;
  }
  // Creatures of enemy groups fight each other either way round.
  EXPECT_TRUE(UnitCanAttack(kGuard, kWolf));
}

TEST_F(UnitReactionTest, AssistanceAndPvP) {
  EXPECT_FALSE(UnitCanAssist(kPlayer, kWolf));
  EXPECT_FALSE(UnitCanAssist(kPlayer, kGuard));  // not flagged for PvP
  // 0x1000 is the PvP flag; 0x8 is repeated because the write replaces the word.
  SetFlags(kPlayer, 0x8 | 0x1000);
  EXPECT_TRUE(UnitIsPvPFlagged(kPlayer));
  EXPECT_TRUE(UnitCanAssist(kPlayer, kGuard));
  // Between creatures no PvP flag is needed: neither of them has 0x1000, and the boar is merely
  // neutral toward the guard.
  EXPECT_TRUE(UnitCanAssist(kGuard, kBoar));
  // Bit 0x100 overrides 0x1000: the player no longer counts as flagged although the PvP bit is
  // still set.
  SetFlags(kPlayer, 0x8 | 0x1000 | 0x100);
  EXPECT_FALSE(UnitIsPvPFlagged(kPlayer));
}

// Race 1's template is 2 (the guards' enemies); a race without a record is neutral.
TEST_F(UnitReactionTest, RaceReactions) {
  // The race is the lowest byte of this word, so the value 1 gives the boar race 1. The guard then
  // answers 1 for the race, although the boar's own template 3 is nobody's enemy.
  objtest::DispatchUpdate(&m_client, {Values(kBoar, {{UNIT_FIELD_BYTES_0, 1}})});
  EXPECT_EQ(UnitGetRaceReaction(kGuard, kBoar), 1);
  EXPECT_FALSE(UnitIsNotHostileToRace(kGuard, kBoar));
  EXPECT_EQ(UnitGetRaceReaction(kTrader, kBoar), 3);
  // The wolf has no race set, so the answer is the neutral 3, even though the guard's ordinary
  // reaction to the wolf is 1.
  EXPECT_EQ(UnitGetRaceReaction(kGuard, kWolf), 3);
  EXPECT_TRUE(UnitIsNotHostileToRace(kGuard, kWolf));
}

TEST_F(UnitReactionTest, InteractionNeedsAServiceAndNoEnmity) {
  const uint32_t kNpcFlagsWord = 6 + 141, kPlayerBytes2Word = 6 + 158 + 7;
  struct Case {
    const char* name;
    uint64_t creature;
    uint32_t npcFlags, unitFlags, playerBytes2;
    bool interact;
  } cases[] = {
      {"a guard with a service", kGuard, 0x1, 0, 0, true},
      {"bit 0x2000 counts", kGuard, 0x2000, 0, 0, true},
      {"bit 0x1000 alone does not", kGuard, 0x1000, 0, 0, false},
      {"no service", kGuard, 0, 0, 0, false},
      {"not to be interacted with", kGuard, 0x1, 0x2000000, 0, false},
      {"a hostile creature", kWolf, 0x1, 0, 0, false},
      {"a ghost, the record not allowing it", kGuard, 0x1, 0, 0x10, false},
  };
  for (const Case& c : cases) {
    // Every row sends all three words, zeros included, so the guard's 0x2000000 or the player's
    // ghost bit cannot leak into a later row.
    objtest::DispatchUpdate(&m_client,
                            {Values(c.creature, {{kNpcFlagsWord, c.npcFlags}, {UNIT_FIELD_FLAGS, c.unitFlags}}),
                             Values(kPlayer, {{kPlayerBytes2Word, c.playerBytes2}})});
    EXPECT_EQ(UnitCanInteract(kPlayer, c.creature), c.interact) << c.name;
  }
}

TEST_F(UnitReactionTest, CooperationAndPartySides) {
  EXPECT_TRUE(UnitCanCooperate(kGuard, kOtherPlayer));
  // Sharing a template is not enough: a unit does not cooperate with itself, though it does count
  // as in its own party below.
  EXPECT_FALSE(UnitCanCooperate(kGuard, kGuard));
  EXPECT_FALSE(UnitCanCooperate(kGuard, kWolf));
  EXPECT_TRUE(UnitIsInPartyWith(kWolf, kWolf));
  EXPECT_FALSE(UnitIsInPartyWith(kPlayer, kWolf));
  EXPECT_FALSE(UnitIsInPartyWith(kPlayer, kOtherPlayer));
  // A player-controlled unit whose controller is out of view counts as on the side.
  objtest::DispatchUpdate(&m_client, {Values(kWolf, {{UNIT_FIELD_FLAGS, 0x8}, {UNIT_FIELD_CHARMEDBY, 0x99}})});
  EXPECT_TRUE(UnitIsInPartyWith(kPlayer, kWolf));
}
