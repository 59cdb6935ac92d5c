// The active player's auto-attack: the attack command's toggle and refusals, the
// once-per-attack warnings, standing up and sitting down, the tutorials of a
// stopped attack and the attack-break timer.
#include <gtest/gtest.h>

#include "Base/CDataStore.h"
#include "GameErrors.h"
#include "GameUIInternal.h"
#include "GameUITarget.h"
#include "MeleeTestSupport.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "PlayerMelee.h"
#include "Tutorials.h"
#include "UnitClientHooks.h"
#include "UnitCombat.h"

using namespace meleetest;
using namespace testupdate;

namespace {

// Both go to Dispatch as the message id, so the tests below reach the real handlers through the
// registered route.
const uint16_t kNotInRange = 323, kStateUpdate = 328;
const uint64_t kFriend = 0x0000000000000009ull;

// Gives the tests an active player, a boar to fight and short error texts. The script events are
// compared as one string, with each event closed by a semicolon.
class PlayerMeleeTest : public MeleeWorld {
protected:
  void SetUp() override {
    MeleeWorld::SetUp();
    TutorialsInitialize();
    GameUIState().loaded = true;
    // The error texts are script globals. Distinct short words let a test tell from
    // UI_ERROR_MESSAGE alone which refusal was taken.
    Run("ERR_NO_ATTACK_TARGET = 'no target' ERR_ATTACK_DEAD = 'dead' ERR_BADATTACKPOS = 'bad position' "
        "ERR_INVALID_ATTACK_TARGET = 'invalid'");
    m_player = AddActivePlayer();
    AddUnit(kBoar, 3, 3);
  }
  void TearDown() override {
    // The loaded flag is global state, so it is cleared here or it would still be set for the next
    // test.
    GameUIState().loaded = false;
    TutorialsShutdown();
    MeleeWorld::TearDown();
  }
  // The events since the last call, without the target changes.
  std::string Events() {
    std::string all = m_events.Take(), kept;
    // Relies on a semicolon after the last event too: without it find returns npos, and npos + 1
    // wraps to 0, which restarts the scan. "A;PLAYER_TARGET_CHANGED;B;" becomes "A;B;".
    for (size_t at = 0; at < all.size();) {
      size_t end = all.find(';', at);
      std::string one = all.substr(at, end - at + 1);
      if (one.find("PLAYER_TARGET_CHANGED") != 0) kept += one;
      at = end + 1;
    }
    return kept;
  }
  CGPlayer_C* m_player = nullptr;
};

}  // namespace

TEST_F(PlayerMeleeTest, TheAttackCommandTogglesAndStartsOnTheTarget) {
  GameUISetTarget(kBoar, false);
  Events();
  EXPECT_EQ(PlayerAttackTarget(m_player), 1);
  EXPECT_EQ(PlayerGetAttackTarget(), kBoar);
  // Combat is entered by the command itself; the swing request only goes out when the first timer
  // fires.
  EXPECT_EQ(Events(), "PLAYER_ENTER_COMBAT;");
  // The first check asks the server to swing at the boar.
  ASSERT_TRUE(FireFirstTimer());
  EXPECT_EQ(SentOpcodes().back(), uint32_t(CMSG_ATTACKSWING));
  // The same call with an attack running is the other half of the toggle: it returns 0 and ends
  // the attack.
  EXPECT_EQ(PlayerAttackTarget(m_player), 0);
  EXPECT_FALSE(PlayerIsAttacking());
  EXPECT_EQ(Events(), "PLAYER_LEAVE_COMBAT;");
  EXPECT_EQ(SentOpcodes().back(), uint32_t(CMSG_ATTACKSTOP));
}

TEST_F(PlayerMeleeTest, TheRefusalsOfTheAttackCommand) {
  // A party member is friendly: it is dropped and no enemy is near (the boar stands
  // beyond the nearest-enemy search's 20 yards).
  AddUnit(kFriend, 4, 2, {{UNIT_FIELD_FLAGS, kPlayerControlled}});
  testupdate::Move far;
  far.x = 100.0f;
  objtest::DispatchUpdate(ClntObjMgrGetConnection(), {testupdate::Movement(kBoar, far)});
  // Starts from a copy of the current hooks, so only the party check differs. It is static because
  // its address is handed over and this test does not take it back.
  static UNITCLIENTHOOKS hooks = UnitClientHooks();
  hooks.partyIsMemberOrSelf = [](uint64_t) { return true; };
  UnitClientSetHooks(&hooks);
  // The fields are written to the player, not to the target. The second row sets the flag and zero
  // health together, and only the death text may appear.
  const struct {
    const char* what;
    uint64_t target;
    Fields fields;
    const char* error;
  } cases[] = {
      {"friendly target", kFriend, {}, "UI_ERROR_MESSAGE:no target;"},
      {"stunned and dead",
       kBoar,
       {{UNIT_FIELD_HEALTH, 0}, {UNIT_FIELD_FLAGS, kPlayerControlled | 0x40000}},
       "UI_ERROR_MESSAGE:dead;"},
      {"dead target", kBoar + 1, {}, "UI_ERROR_MESSAGE:invalid;"},
  };
  AddUnit(kBoar + 1, 3, 3, {{UNIT_FIELD_HEALTH, 0}});
  for (const auto& c : cases) {
    for (const auto& f : c.fields) m_player->m_obj[f.first] = f.second;
    GameUISetTarget(c.target, false);
    Events();
    EXPECT_EQ(PlayerAttackTarget(m_player), 0) << c.what;
    EXPECT_EQ(Events(), c.error) << c.what;
    // Undo the row's fields. Left at zero health from the second row, the player could draw "dead"
    // in the third, which has to test the target.
    m_player->m_obj[UNIT_FIELD_HEALTH] = 100;
    m_player->m_obj[UNIT_FIELD_FLAGS] = kPlayerControlled;
  }
}

TEST_F(PlayerMeleeTest, TheBadPositionWarningShowsOncePerAttack) {
  PlayerStartAttack(m_player, kBoar);
  Events();
  Dispatch(Message(kNotInRange, Bytes().u64(kPlayer).u64(kBoar)));
  Dispatch(Message(kNotInRange, Bytes().u64(kPlayer).u64(kBoar)));
  EXPECT_EQ(Events(), "UI_ERROR_MESSAGE:bad position;");
  // Stopping and starting again re-arms the warning, so the same message shows its text a second
  // time.
  PlayerStopAttack(m_player);
  PlayerStartAttack(m_player, kBoar);
  Events();
  Dispatch(Message(kNotInRange, Bytes().u64(kPlayer).u64(kBoar)));
  EXPECT_EQ(Events(), "UI_ERROR_MESSAGE:bad position;");
}

TEST_F(PlayerMeleeTest, StartingStandsThePlayerUpAndSittingDownStopsTheAttack) {
  m_player->m_obj[UNIT_FIELD_BYTES_1] = 1;  // sitting
  PlayerStartAttack(m_player, kBoar);
  // The first opcode sent is the stand request, so it precedes whatever else the start sends.
  EXPECT_EQ(SentOpcodes().front(), uint32_t(CMSG_STANDSTATECHANGE));
  Events();
  PlayerOnStandStateChanged(m_player, 0, 1);
  EXPECT_EQ(Events(), "PLAYER_SIT;PLAYER_LEAVE_COMBAT;");
  EXPECT_FALSE(PlayerIsAttacking());
  // Standing up again does not resume the attack: PLAYER_STAND comes alone.
  PlayerOnStandStateChanged(m_player, 1, 0);
  EXPECT_EQ(Events(), "PLAYER_STAND;");
}

TEST_F(PlayerMeleeTest, StoppingLowOnHealthOrManaTriggersTheirTutorials) {
  // The top byte of bytes0 is the power type. In the third row the mana word is 0 of 100, yet type
  // 1 keeps tutorial 11 quiet.
  const struct {
    uint32_t health, bytes0, power;
    bool tutorial10, tutorial11;
  } cases[] = {
      {40, 1, 100, true, false},              // 40 % health
      {100, 1, 20, false, true},              // 20 % mana
      {100, 1u | 1u << 24, 0, false, false},  // rage never counts as mana
  };
  for (const auto& c : cases) {
    // The server's flags: 32 tutorials, none seen.
    uint8_t none[4] = {};
    // The store reads straight from the local array: BORROWED marks memory it does not own, and
    // the array is declared first so that it outlives the store.
    CDataStore flags;
    flags.m_data = none;
    flags.m_base = 0;
    flags.m_alloc = CDataStore::BORROWED;
    flags.m_size = sizeof(none);
    flags.m_read = 0;
    // Sent again for each row, because a tutorial triggered by one row would otherwise still count
    // in the next.
    TutorialOnTutorialFlags(nullptr, SMSG_TUTORIAL_FLAGS, 0, &flags);
    m_player->m_obj[UNIT_FIELD_HEALTH] = c.health;
    m_player->m_obj[UNIT_FIELD_BYTES_0] = c.bytes0;
    m_player->m_obj[UNIT_FIELD_HEALTH + 1] = c.power;
    m_player->m_obj[UNIT_FIELD_MAXHEALTH + 1] = 100;
    PlayerStartAttack(m_player, kBoar);
    PlayerStopAttack(m_player);
    EXPECT_EQ(TutorialIsTriggered(10), c.tutorial10) << c.health << " " << c.power;
    EXPECT_EQ(TutorialIsTriggered(11), c.tutorial11) << c.health << " " << c.power;
  }
}

TEST_F(PlayerMeleeTest, TheAttackBreaksOnceAnOwnSwingFindsTheVictimFarAway) {
  PlayerStartAttack(m_player, kBoar);
  // Drops the timer left by the start, so the count below sees only what the dispatched message
  // arms.
  m_timers.clear();
  CGUnit_C* boar = static_cast<CGUnit_C*>(ClntObjMgrFindObject(kBoar));
  boar->m_move.m_position.x = 50;
  Dispatch(Message(321, Bytes().u64(kPlayer).u64(kBoar)));
  // No own swing yet: however far, the timer keeps the attack.
  ASSERT_EQ(m_timers.size(), 1u);
  m_sent.clear();
  ASSERT_TRUE(FireFirstTimer());
  // The fired timer has armed itself again, and nothing was sent: the attack is still on.
  EXPECT_EQ(m_timers.size(), 1u);
  EXPECT_TRUE(m_sent.empty());
  // The player's own swing at the boar, 50 yards off on x, is what lets the next timer end the
  // attack.
  Dispatch(Message(kStateUpdate, Swing(0x2, kPlayer, kBoar, 7, 1)));
  ASSERT_TRUE(FireFirstTimer());
  EXPECT_TRUE(m_timers.empty());
  EXPECT_EQ(SentOpcodes(), std::vector<uint32_t>{uint32_t(CMSG_ATTACKSTOP)});
}
