// The player module's reactions for the player object: mount results, player-flag
// changes, death, the player's own model visibility and the idle yawn's message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientDBRead.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "GameErrors.h"
#include "GameUI.h"
#include "GameUICorpse.h"
#include "GameUIServices.h"
#include "GameUIWorldViewHooks.h"
#include "Net/NetClient.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "PlayerObject.h"
#include "PlayerWords.h"
#include "ScriptEventRecorder.h"
#include "ScriptEvents.h"
#include "TestClientDB.h"

using testupdate::Bytes;

namespace {

// Created in SetUp with the trailing 0x1 that kOther is created without; the tests treat it as the
// active player.
const uint64_t kPlayer = 0x0000000000000042ull;
const uint64_t kOther = 0x0000000000000043ull;

// Lua run for a recorded event: it appends the name and a semicolon, so Take() yields the order as
// one string. The "or ''" covers the first event, when recorded is still nil.
const char kRecord[] = "recorded = (recorded or '') .. event .. ';'";

class PlayerObjectReactionsTest : public ::testing::Test {
protected:
  // The script engine and its event names come up before the recorder starts, and the recorder
  // before the player object is created. The final Take() drops the events of that creation, so a
  // test begins with an empty record.
  void SetUp() override {
    objtest::EnterWorld(&m_client);
    FrameScript_Initialize();
    ScriptEventNames();
    FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
    m_events.Start(kRecord);
    PlayerObjectReset();
    GAMEUIWORLDHOOKS world = {};
    GameUIWorldSetHooks(&world);
    objtest::DispatchUpdate(&m_client, {testupdate::Create(kPlayer, 4, testupdate::Move(), {}, 0x1)});
    m_events.Take();
  }
  void TearDown() override {
    GameUIWorldSetHooks(nullptr);
    m_events.Stop();
    FrameScript_SetEventNames(nullptr, 0);
    FrameScript_Destroy();
    objtest::LeaveWorld();
  }
  // Null while the object is not in the manager, which is why the tests assert on the pointer
  // before writing its fields.
  CGPlayer_C* Player() { return static_cast<CGPlayer_C*>(ClntObjMgrFindObject(kPlayer)); }
  NetClient m_client;
  ScriptEventRecorder m_events;
};

}  // namespace

TEST_F(PlayerObjectReactionsTest, MountResultsShowTheirErrorAndUnknownCodesNothing) {
  // The messages are looked up as script globals, so they must exist before the first case; a
  // failed script would make each comparison below meaningless.
  ASSERT_EQ(FrameScript_ExecuteText("ERR_MOUNT_TOOFARAWAY = 'Too far' ERR_MOUNT_FORCEDDISMOUNT = 'Forced' "
                                    "ERR_DISMOUNT_NOTYOURPET = 'Not yours' ERR_MOUNT_OTHER = 'Other'",
                                    "strings"),
            1);
  struct Case {
    bool mount;
    uint32_t code;
    const char* text;  // "" : nothing shown
  };
  // Codes 1, 5 and 9 have a mount text and 10 and 11 none; 0xFFFFFFFF checks that a code far
  // outside the table is ignored too.
  const Case cases[] = {{true, 1, "Too far"},    {true, 9, "Forced"}, {true, 10, ""},          {true, 11, ""},
                        {false, 2, "Not yours"}, {false, 3, ""},      {true, 0xFFFFFFFFu, ""}, {true, 5, "Other"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mount) + " " + std::to_string(c.code));
    // The last error stays set between cases, so an unchanged text means nothing was shown: code
    // 10 finds "Forced" before and after and counts as "". Neighbouring cases must therefore not
    // expect the same text.
    std::string before = GameUIGetLastErrorText();
    if (c.mount)
      PlayerShowMountResult(c.code);
    else
      PlayerShowDismountResult(c.code);
    std::string after = GameUIGetLastErrorText();
    EXPECT_EQ(after == before ? "" : after, c.text);
  }
}

TEST_F(PlayerObjectReactionsTest, FlagChangesFireTheEventAndRestingTheRestEvent) {
  CGPlayer_C* player = Player();
  ASSERT_NE(player, nullptr);
  player->m_playerData[PLAYER_BYTES_2] = PLAYERBYTES2_AFK;
  // The new flags are read from the player's fields and the old ones are passed in, so the field
  // has to be written before the call.
  PlayerOnPlayerFlagsChanged(player, 0);
  EXPECT_EQ(m_events.Take(), "PLAYER_FLAGS_CHANGED;");
  player->m_playerData[PLAYER_BYTES_2] = PLAYERBYTES2_AFK | PLAYERBYTES2_RESTING;
  PlayerOnPlayerFlagsChanged(player, PLAYERBYTES2_AFK);
  EXPECT_EQ(m_events.Take(), "PLAYER_FLAGS_CHANGED;PLAYER_UPDATE_RESTING;");
  player->m_playerData[PLAYER_BYTES_2] = PLAYERBYTES2_GHOST;
  // Resting is cleared while ghost stays set, so the rest event fires again but PLAYER_UNGHOST
  // waits for the next step.
  PlayerOnPlayerFlagsChanged(player, PLAYERBYTES2_GHOST | PLAYERBYTES2_RESTING);
  EXPECT_EQ(m_events.Take(), "PLAYER_FLAGS_CHANGED;PLAYER_UPDATE_RESTING;");
  player->m_playerData[PLAYER_BYTES_2] = 0;
  PlayerOnPlayerFlagsChanged(player, PLAYERBYTES2_GHOST);
  EXPECT_EQ(m_events.Take(), "PLAYER_FLAGS_CHANGED;PLAYER_UNGHOST;");
}

// Becoming a ghost and back switches the world view's ghost effect and then the
// ghost's light and sky.
TEST_F(PlayerObjectReactionsTest, TheGhostFlagSwitchesTheGhostsEffectAndWorld) {
  // Static because the hooks are plain function pointers, and a lambda that becomes one cannot
  // capture a local.
  static std::string s_world;
  s_world.clear();
  GAMEUIWORLDVIEWHOOKS view = {};
  view.setGhostEffect = [](bool ghost) { s_world += ghost ? "effect on;" : "effect off;"; };
  view.setGhostWorld = [](bool ghost) { s_world += ghost ? "world on;" : "world off;"; };
  GameUIWorldViewSetHooks(&view);
  CGPlayer_C* player = Player();
  ASSERT_NE(player, nullptr);
  player->m_playerData[PLAYER_BYTES_2] = PLAYERBYTES2_GHOST;
  PlayerOnPlayerFlagsChanged(player, 0);
  EXPECT_EQ(s_world, "effect on;world on;");
  player->m_playerData[PLAYER_BYTES_2] = 0;
  PlayerOnPlayerFlagsChanged(player, PLAYERBYTES2_GHOST);
  EXPECT_EQ(s_world, "effect on;world on;effect off;world off;");
  GameUIWorldViewSetHooks(nullptr);
}

// The active player's death starts the five minutes the interface counts down to
// the spirit's release; another player's death leaves the countdown alone.
TEST_F(PlayerObjectReactionsTest, TheActivePlayersDeathStartsTheReleaseCountdown) {
  static uint32_t s_tick;
  s_tick = 1000;
  // Replaces the clock, so the countdown is moved by adding to s_tick: 300000 ms less 299000
  // leaves 1000.
  GameUISetTickProbe([] { return s_tick; });
  GameUIClearReleaseTimer();
  objtest::DispatchUpdate(&m_client, {testupdate::Create(kOther, 4, testupdate::Move(), {})});
  PlayerOnPlayerDeath(kOther);
  EXPECT_EQ(GameUIGetReleaseTimeRemaining(), 0u);
  PlayerOnPlayerDeath(kPlayer);
  EXPECT_EQ(GameUIGetReleaseTimeRemaining(), 300000u);
  s_tick += 299000;
  EXPECT_EQ(GameUIGetReleaseTimeRemaining(), 1000u);
  GameUIClearReleaseTimer();
  GameUISetTickProbe(nullptr);
}

TEST_F(PlayerObjectReactionsTest, TogglingVisibilityTwiceRestoresIt) {
  EXPECT_EQ(PlayerIsVisible(), 1);
  EXPECT_EQ(PlayerToggleVisible(), 0);
  EXPECT_EQ(PlayerToggleVisible(), 1);
  // Returns 1 although the model is now hidden, so unlike the toggle's result this is not the new
  // state.
  EXPECT_EQ(PlayerSetVisible(0), 1);
  EXPECT_EQ(PlayerIsVisible(), 0);
  // The state outlives the player object, and the reset makes the model visible again.
  PlayerObjectReset();
  EXPECT_EQ(PlayerIsVisible(), 1);
}
