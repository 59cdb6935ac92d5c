// The fight of the test world on 127.0.0.1 (Tools/TestServer/test_world_combat.py),
// carried on from the object loopback: the client logs the sample character in with
// the program's own hook tables and the modules the world entry starts, on the
// sample's client tables and global strings. The player object made, the client is
// in the world; the attack on the boar reaches the server as CMSG_ATTACKSWING with
// its GUID and the swings come back as combat-log lines; the sample spell's cast
// goes out as CMSG_CAST_SPELL with its target block, SPELLCAST_START and
// SPELLCAST_STOP fire around the server's 1.5 s, and a second cast in the cooldown
// shows the cooldown error. KEL_LOOPBACK_MODE=bad_combat sends malformed combat and
// spell messages first, which the client drops (the run is also one under the
// address sanitizer).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ClientServices/ClientServices.h"
#include "DBCacheInstances.h"
#include "FrameScript.h"
#include "GameUITarget.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "Player.h"
#include "PlayerLoopback.h"
#include "PlayerMelee.h"
#include "SampleSpells.h"
#include "SpellCast.h"
#include "SpellMessages.h"
#include "UnitCombat.h"

namespace {

const uint64_t kBoar = SAMPLE_BOAR_GUID;
class CombatLoopback : public PlayerLoopback {
protected:
  CombatLoopback() : PlayerLoopback("world") {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartClient("combat"));
    const char* text = nullptr;
    ASSERT_TRUE(FrameScript_GetGlobalString("COMBATHITSELFOTHER", &text) && text);
    m_events.Start({"SPELLCAST_START", "SPELLCAST_STOP", "SPELLCAST_FAILED", "SPELLCAST_INTERRUPTED",
                    "UI_ERROR_MESSAGE", "CHAT_MSG_COMBAT_SELF_HITS", "CHAT_MSG_COMBAT_CREATURE_VS_SELF_HITS"});
  }
  void TearDown() override {
    StopWorld();
    StopClient();
    FrameScript_Destroy();
  }

  void InTheWorld();
  CGUnit_C* Boar() { return static_cast<CGUnit_C*>(ClntObjMgrFindObject(kBoar)); }
};

}  // namespace

// The world entered: the player object made (its create block whole: race, class,
// sex, display), the client in the world, the boar there; in mode bad_combat after
// the server's bad messages.
void CombatLoopback::InTheWorld() {
  ASSERT_NO_FATAL_FAILURE(EnterTheWorld());
  ASSERT_TRUE(Poll([this] { return Player() && ClientServices_IsInWorld() && Boar(); }));
  EXPECT_EQ(ClntObjMgrGetActivePlayer(), kCharacter);
  EXPECT_EQ(Boar()->m_obj[UNIT_FIELD_HEALTH], SAMPLE_BOAR_HEALTH);
  if (Mode() == "bad_combat") {
    size_t before = objtest::ConnectionLog().size();
    ASSERT_TRUE(ServerSaid("combat: bad combat messages sent"));
    // Each bad message is read and dropped with a line of connection.log, but for
    // those that name someone else (not-in-range swings, a cooldown, an unknown
    // spell or caster) and the swing of nine sub-damages, whose surplus is read and
    // dropped; the world goes on.
    Wait(1500);
    std::vector<std::string> lines = objtest::ConnectionLog();
    lines.erase(lines.begin(), lines.begin() + long(std::min(before, lines.size())));
    auto naming = [&lines](const char* opcode) {
      return std::count_if(lines.begin(), lines.end(),
                           [opcode](const std::string& line) { return line.find(opcode) != std::string::npos; });
    };
    EXPECT_EQ(naming(" 328"), 5) << lines.size();
    EXPECT_EQ(naming(" 321"), 2);
    EXPECT_EQ(naming(" 302 "), 2);
    EXPECT_EQ(naming(" 303 "), 2);
    EXPECT_GE(lines.size(), 20u);
    EXPECT_NE(Player(), nullptr);
    EXPECT_EQ(Boar()->m_obj[UNIT_FIELD_HEALTH], SAMPLE_BOAR_HEALTH);
  }
}

TEST_F(CombatLoopback, ThePlayerFightsTheBoar) {
  ASSERT_NO_FATAL_FAILURE(InTheWorld());
  // Melee on the selected boar (CMSG_SET_SELECTION): CMSG_ATTACKSWING with its GUID;
  // the server's swings both ways come back as combat-log lines.
  GameUISetTarget(kBoar, false);
  EXPECT_TRUE(ServerSaid("combat: selection 0xf130000000000b01"));
  PlayerStartAttack(Player(), kBoar);
  EXPECT_TRUE(ServerSaid("combat: attack swing request 3f010000010b0000000030f1"));
  EXPECT_TRUE(Seen("CHAT_MSG_COMBAT_SELF_HITS:You hit Sample Boar for 7.")) << m_events.Seen();
  EXPECT_TRUE(Seen("CHAT_MSG_COMBAT_CREATURE_VS_SELF_HITS:Sample Boar hits you for 3.")) << m_events.Seen();
  EXPECT_TRUE(Poll([this] { return Boar()->m_obj[UNIT_FIELD_HEALTH] < SAMPLE_BOAR_HEALTH; }));
  // The wounded boar's model flinches (its blood record is the sample's).
  EXPECT_TRUE(Poll([this] { return Boar()->m_flinchPush.x != 0.0f || Boar()->m_flinchPush.y != 0.0f; }));
  PlayerStopAttack(Player());
  EXPECT_TRUE(ServerSaid("combat: the fight ends: the player stops"));
}

TEST_F(CombatLoopback, ThePlayerCastsTheSampleSpell) {
  ASSERT_NO_FATAL_FAILURE(InTheWorld());
  // The cast: CMSG_CAST_SPELL (2C 01 00 00, the spell id, the unit target block),
  // SPELLCAST_START at the server's start, SPELLCAST_STOP at its release.
  ASSERT_TRUE(SpellCastSpell(SAMPLE_SPELL_BOLT, nullptr, kBoar));
  ASSERT_TRUE(ServerSaid("combat: cast request 2c0100002d0100000200010b0000000030f1"));
  ASSERT_TRUE(ServerSaid("combat: cast 301 at 0xf130000000000b01 starts"));
  EXPECT_TRUE(Seen("SPELLCAST_START:Sample Bolt")) << m_events.Seen();
  EXPECT_TRUE(Seen("SPELLCAST_STOP")) << m_events.Seen();
  ASSERT_TRUE(ServerSaid("combat: cast 301 hits the boar"));

  // A second cast in the 5 s cooldown: the cooldown error on the error line.
  Wait(500);
  SpellCastSpell(SAMPLE_SPELL_BOLT, nullptr, kBoar);
  EXPECT_TRUE(Seen("UI_ERROR_MESSAGE:Spell is not ready yet.")) << m_events.Seen();
}
