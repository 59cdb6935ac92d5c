// The server's melee messages: reading a swing, refusing what cannot be acted on,
// holding a swing until the attacker's hit moment, the victim's reaction by state
// and equipment, being hit with nothing selected, and environmental damage.
#include <gtest/gtest.h>

#include <string>

#include "Base/CDataStore.h"
#include "GameUITarget.h"
#include "MeleeTestSupport.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "Os/W32/OsSound.h"
#include "PlayerMelee.h"
#include "SoundTestRecorder.h"
#include "SoundTestTables.h"
#include "UnitCombat.h"
#include "UnitTestTables.h"

using namespace meleetest;
using namespace testupdate;

namespace {

// Message ids as plain numbers, given to Message() ahead of the body. The five refusals of a swing
// share one handler, so kNotInRange stands in for them where only the common checks matter.
const uint16_t kAttackStart = 321, kAttackStop = 322, kNotInRange = 323, kStateUpdate = 328, kEnvironment = 506;

const NQuorrel::C3Vector kHere(0, 0, 1);

// Parses the bytes of a body in place: the store borrows the vector's memory, so the body must
// outlive the call and nothing is copied. Reading starts at 0 because a Swing body has no message
// id in front; Message() adds that for the tests that dispatch. A false result still leaves info
// cleared and partly filled.
bool Read(const Bytes& body, AttackerStateInfo* info) {
  CDataStore msg;
  msg.m_data = const_cast<uint8_t*>(body.b.data());
  msg.m_base = 0;
  msg.m_alloc = CDataStore::BORROWED;
  msg.m_size = uint32_t(body.b.size());
  msg.m_read = 0;
  return ReadAttackerStateUpdate(&msg, info);
}

// Packs four characters with the first in the lowest byte, so "$CAH" becomes 0x48414324. Going
// through uint8_t keeps a character above 127 from spreading its sign into the higher bytes. The
// text needs at least four characters.
uint32_t Tag(const char* text) {
  return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 | uint32_t(uint8_t(text[2])) << 16 |
         uint32_t(uint8_t(text[3])) << 24;
}

// Counts exact matches of the whole string, so "sound 7 2" does not count "sound 7 3". The tests
// can therefore tell "once" from "twice", which a plain search could not.
size_t Count(const std::vector<std::string>& calls, const std::string& call) {
  size_t n = 0;
  for (const std::string& c : calls) n += c == call;
  return n;
}

class UnitCombatTest : public MeleeWorld {};

}  // namespace

// Swing's arguments run: hit flags, attacker, victim, damage, victim state, number of damage
// parts, blocked amount, special value, special spell. Later tests leave off the trailing ones
// they do not need.
TEST_F(UnitCombatTest, ASwingIsReadWithItsSurplusPartsDroppedAndBadOnesRefused) {
  AttackerStateInfo info;
  // Seven parts: five are kept, the two others read past; the fields after them land.
  ASSERT_TRUE(Read(Swing(0x2, kBoar, kPlayer, 7, 1, 7, 0, 0, 44), &info));
  EXPECT_EQ(info.attacker, kBoar);
  EXPECT_EQ(info.subDamage[4].school, 4);
  // The spell comes after the parts in the message. Had the reader stopped at the fifth of the
  // seven, this field would be filled from the bytes of the sixth.
  EXPECT_EQ(info.specialSpell, 44u);
  // One part: the other schools read as empty.
  ASSERT_TRUE(Read(Swing(0x2, kBoar, kPlayer, 7, 1), &info));
  EXPECT_EQ(info.subDamage[0].school, 0);
  // The same info held seven parts' worth of data a moment ago, where this school was 1. Reading
  // -1 here shows that each read clears the structure first.
  EXPECT_EQ(info.subDamage[1].school, -1);
  // The debug block is read over.
  Bytes debug = Swing(0x2002, kBoar, kPlayer, 7, 1);
  // The block in full: a word, 19 floats and a word, 84 bytes. It is announced by the 0x2000 bit
  // of the hit flags, the one difference from the 0x2 used above.
  debug.u32(0);
  for (int i = 0; i < 19; ++i) debug.f32(0);
  debug.u32(0);
  EXPECT_TRUE(Read(debug, &info));

  // Without a debug block the blocked amount is the last field, so taking one byte away leaves
  // that word short while everything before it is complete.
  Bytes cut = Swing(0x2, kBoar, kPlayer, 7, 1);
  cut.b.pop_back();
  // Each case differs from an accepted swing in one respect. The second sets the debug bit but
  // ends after the blocked amount, so the reader runs past the end while skipping the block.
  const struct {
    const char* what;
    Bytes body;
  } refused[] = {
      {"cut", cut},
      {"debug block missing", Swing(0x2002, kBoar, kPlayer, 7, 1)},
      {"attacker 0", Swing(0x2, 0, kPlayer, 7, 1)},
      {"victim 0", Swing(0x2, kBoar, 0, 7, 1)},
      {"one GUID twice", Swing(0x2, kBoar, kBoar, 7, 1)},
      {"state 9", Swing(0x2, kBoar, kPlayer, 7, 9)},
  };
  for (const auto& c : refused) EXPECT_FALSE(Read(c.body, &info)) << c.what;
}

// Both units exist here, so a message that slipped through would have someone to act on. A case
// that is merely ignored for want of a unit would fail too, since it would write no log line.
TEST_F(UnitCombatTest, RefusedMessagesAreDroppedWithOneLogLine) {
  AddActivePlayer();
  AddUnit(kBoar, 3, 3);
  // The cut bodies end at a field boundary: the start lacks its victim, the stop its final word,
  // the environment message its amount. Type 6 is the first value past the accepted range of 0 to
  // 5.
  const struct {
    const char* what;
    Bytes message;
  } cases[] = {
      {"start cut", Message(kAttackStart, Bytes().u64(kBoar))},
      {"start victim 0", Message(kAttackStart, Bytes().u64(kBoar).u64(0))},
      {"stop cut", Message(kAttackStop, Bytes().u64(kBoar).u64(kPlayer))},
      {"swing same GUID", Message(kStateUpdate, Swing(0x2, kBoar, kBoar, 7, 1))},
      {"environment type 6", Message(kEnvironment, Bytes().u64(kPlayer).u8(6).u32(5))},
      {"environment cut", Message(kEnvironment, Bytes().u64(kPlayer).u8(1))},
  };
  for (const auto& c : cases) {
    // The log keeps growing through the loop, so each case is measured against its own starting
    // size, while the recorded calls are simply emptied.
    size_t before = objtest::ConnectionLog().size();
    m_calls.clear();
    Dispatch(c.message);
    EXPECT_EQ(objtest::ConnectionLog().size(), before + 1) << c.what;
    EXPECT_TRUE(m_calls.empty()) << c.what;
  }
  // Two of the cases name the boar as an attacker starting on someone; neither may leave a victim
  // on it.
  EXPECT_EQ(static_cast<CGUnit_C*>(ClntObjMgrFindObject(kBoar))->m_combat.victim, 0u);
}

// The GUID of the active player outlives its object here, as the ASSERT confirms. OnSwingFailure
// then gets past its GUID check and refuses at the object look-up, which is where the single log
// line comes from.
TEST_F(UnitCombatTest, ASwingFailureForAGoneActivePlayerIsRefused) {
  AddActivePlayer();
  Dispatch(Message(170, Bytes().u64(kPlayer)));
  ASSERT_EQ(ClntObjMgrGetActivePlayer(), kPlayer);
  size_t before = objtest::ConnectionLog().size();
  Dispatch(Message(kNotInRange, Bytes().u64(kPlayer).u64(kBoar)));
  EXPECT_EQ(objtest::ConnectionLog().size(), before + 1);
}

TEST_F(UnitCombatTest, ASwingWaitsForTheHitMomentAndANewSwingLandsTheOldOne) {
  AddActivePlayer();
  AddUnit(kBoar, 3, 3);
  Dispatch(Message(kStateUpdate, Swing(0x2, kBoar, kPlayer, 7, 1)));
  // The attack sound plays now, the wound waits for the boar's weapon.
  EXPECT_EQ(Count(m_calls, "sound 512 0"), 1u);
  EXPECT_EQ(Count(m_calls, "sound 7 2"), 0u);
  // The attacker holds one swing at a time, so the arrival of the 5 forces the 7 to land first.
  // The event must therefore carry 7, not the amount of the newer message.
  Dispatch(Message(kStateUpdate, Swing(0x2, kBoar, kPlayer, 5, 1)));
  EXPECT_EQ(Count(m_calls, "sound 7 2"), 1u);
  EXPECT_NE(m_events.Take().find("UNIT_COMBAT:player,WOUND,,7,0"), std::string::npos);
  // This tag on the attacker is the hit moment. It lands the swing still held, so the wound sound
  // is heard a second time and the event carries 5.
  UnitCombatOnCombatAnimEvent(kBoar, Tag("$CAH"), 0, kHere, 0);
  EXPECT_EQ(Count(m_calls, "sound 7 2"), 2u);
  EXPECT_NE(m_events.Take().find("UNIT_COMBAT:player,WOUND,,5,0"), std::string::npos);
  // Nothing is left to land.
  UnitCombatOnCombatAnimEvent(kBoar, Tag("$CAH"), 0, kHere, 0);
  EXPECT_EQ(Count(m_calls, "sound 7 2"), 2u);
}

// The unit code ends an attacker's combat visuals as it leaves sight: its swing lands
// then, once.
TEST_F(UnitCombatTest, ASwingStillPendingLandsWhenItsAttackerLeavesSight) {
  AddActivePlayer();
  AddUnit(kBoar, 3, 3);
  Dispatch(Message(kStateUpdate, Swing(0x2, kBoar, kPlayer, 7, 1)));
  EXPECT_EQ(Count(m_calls, "sound 7 2"), 0u);
  // The boar goes while its swing is still held. No hit moment can come from it any more, so
  // without landing the swing here the wound would be lost.
  objtest::DispatchUpdate(&m_client, {GuidList(3, {kBoar})});
  EXPECT_EQ(Count(m_calls, "sound 7 2"), 1u);
  EXPECT_NE(m_events.Take().find("UNIT_COMBAT:player,WOUND,,7,0"), std::string::npos);
  // A second end of the visuals for the same GUID, now with no swing held: the count must stay at
  // 1.
  UnitCombatEndVisuals(kBoar);
  EXPECT_EQ(Count(m_calls, "sound 7 2"), 1u);
}

// The boar is never added, so OnAttackerStateUpdate finds no attacking unit and applies the hit
// straight to the victim. With nobody to animate there is no hit moment to wait for.
TEST_F(UnitCombatTest, AnAttackerWithoutObjectHitsAtOnce) {
  AddActivePlayer();
  Dispatch(Message(kStateUpdate, Swing(0x2, kBoar, kPlayer, 7, 1)));
  EXPECT_EQ(Count(m_calls, "sound 7 2"), 1u);
  EXPECT_NE(m_events.Take().find("UNIT_COMBAT:player,WOUND,,7,0"), std::string::npos);
}

TEST_F(UnitCombatTest, TheVictimsEquipmentTurnsParriesAndBlocksIntoDeflections) {
  // The deflection sounds through the game sound layer, whose fixture names the
  // shield's wood Other.wav.
  SoundTestStart();
  OsSoundSetListener({0, 0, 0}, nullptr, {1, 0, 0}, {0, 0, 1});
  AddActivePlayer();
  AddUnit(kBoar, 3, 3);
  // Off-hand: a shield (class 4, inventory type 14).
  CGUnit_C* wolf =
      AddUnit(kWolf, 3, -3,
              {{UNIT_VIRTUAL_ITEM_SLOT_DISPLAY + 1, TEST_ITEM_DISPLAY}, {UNIT_VIRTUAL_ITEM_INFO + 2, 4 | 14u << 24}});
  ASSERT_TRUE(wolf);
  // The state column is what the server sends; AdjustVictimState may replace it. A parry (3) by
  // the unarmed boar becomes a deflection, and a wound (1) with damage 0 and 4 blocked becomes a
  // block or a deflection depending on the off-hand. With damage 3 the wound stays as sent, so
  // neither sound is expected.
  const struct {
    const char* what;
    uint64_t victim;
    uint32_t state;
    int32_t damage, blocked;
    const char* sound;
    const char* word;
  } cases[] = {
      {"parry without a weapon", kBoar, 3, 0, 0, "Other.wav", "DEFLECT"},
      {"blocked without an off-hand", kBoar, 1, 0, 4, "Other.wav", "DEFLECT"},
      {"blocked with a shield", kWolf, 1, 0, 4, "block 768", "WOUND"},
      {"blocked, damage through", kWolf, 1, 3, 4, "", "WOUND"},
  };
  for (const auto& c : cases) {
    m_calls.clear();
    m_events.Take();
    // Sounds from the case before would still be live and appear in the list of files, so each
    // case starts from silence.
    SoundTestStopAll();
    Dispatch(Message(kStateUpdate, Swing(0x0, kPlayer, c.victim, c.damage, c.state, 1, c.blocked)));
    // The player is the attacker here and gets no animation event in this test, so the held hit is
    // landed by hand before the sounds are checked.
    UnitCombatFlushPendingHit(static_cast<CGUnit_C*>(ClntObjMgrFindObject(kPlayer)));
    const bool deflected = std::string(c.word) == "DEFLECT";
    EXPECT_EQ(SoundTestLiveFiles(), deflected ? c.sound : "") << c.what;
    EXPECT_EQ(Count(m_calls, "block 768"), std::string(c.sound) == "block 768" ? 1u : 0u) << c.what;
  }
  SoundTestStop();
}

// The boar has no object, so the blow lands at once. Compared with the ordinary 0x2 swing, the
// added 0x8 bit changes the sound from "sound 7 2" to "sound 7 3" and puts CRITICAL in the event.
// The animation slot must not change: a dead victim does not react with a wound animation.
TEST_F(UnitCombatTest, ACriticalHitOnADeadVictimStillSoundsAndReports) {
  AddActivePlayer({{UNIT_FIELD_HEALTH, 0}});
  CGUnit_C* player = static_cast<CGUnit_C*>(ClntObjMgrFindObject(kPlayer));
  uint32_t before = player->m_currentAnims[0];
  Dispatch(Message(kStateUpdate, Swing(0xA, kBoar, kPlayer, 9, 1)));
  EXPECT_EQ(Count(m_calls, "sound 7 3"), 1u);
  EXPECT_NE(m_events.Take().find("UNIT_COMBAT:player,WOUND,CRITICAL,9,0"), std::string::npos);
  EXPECT_EQ(player->m_currentAnims[0], before);
}

TEST_F(UnitCombatTest, AnOffHandSwingWithoutDamageSoundsWithoutAnimation) {
  AddActivePlayer();
  CGUnit_C* boar = AddUnit(kBoar, 3, 3);
  // Taken before the swing so that any animation started on the attacker shows up as a difference;
  // the sound alone must be the trace of this swing.
  uint32_t before = boar->m_currentAnims[0];
  Dispatch(Message(kStateUpdate, Swing(0x201, kBoar, kPlayer, 0, 0)));
  EXPECT_EQ(Count(m_calls, "sound 512 0"), 1u);
  EXPECT_EQ(boar->m_currentAnims[0], before);
}

// The spell is 78 in each case; only state 1 with a special value of 0 is reported. State 2
// without a spell does produce an event, DODGE, as ADefenceBeforeTheBlowLandsLeavesNoWound shows.
TEST_F(UnitCombatTest, ASpecialAttackIsReportedOnlyAsAPlainWound) {
  AddActivePlayer();
  const struct {
    uint32_t state, specialValue;
    bool reported;
  } cases[] = {{1, 0, true}, {2, 0, false}, {1, 3, false}};
  for (const auto& c : cases) {
    m_events.Take();
    Dispatch(Message(kStateUpdate, Swing(0x2, kBoar, kPlayer, 4, c.state, 1, 0, c.specialValue, 78)));
    EXPECT_EQ(m_events.Take().find("UNIT_COMBAT") != std::string::npos, c.reported) << c.state << c.specialValue;
  }
}

TEST_F(UnitCombatTest, BeingHitWithNothingSelectedTargetsTheAttacker) {
  AddActivePlayer();
  AddUnit(kBoar, 3, 3);
  // Damage 0 and state 0: even a swing that does no harm selects its attacker, and it does so
  // without waiting for the hit moment.
  Dispatch(Message(kStateUpdate, Swing(0x1, kBoar, kPlayer, 0, 0)));
  EXPECT_EQ(GameUIGetTarget(), kBoar);
  // A target already chosen stays.
  AddUnit(kWolf, 3, -3);
  Dispatch(Message(kStateUpdate, Swing(0x2, kWolf, kPlayer, 3, 1)));
  EXPECT_EQ(GameUIGetTarget(), kBoar);
}

TEST_F(UnitCombatTest, WhileAStopIsOutstandingTheCheckSwingsAgainAtTheSameVictim) {
  CGPlayer_C* player = AddActivePlayer();
  AddUnit(kBoar, 3, 3);
  GameUISetTarget(kBoar, false);
  PlayerStartAttack(player, kBoar);
  // PlayerStartAttack leaves the request to a timer, so the timer has to fire before the swing
  // message can be found among those sent.
  ASSERT_TRUE(FireFirstTimer());
  ASSERT_EQ(SentOpcodes().back(), uint32_t(CMSG_ATTACKSWING));
  Dispatch(Message(kAttackStart, Bytes().u64(kPlayer).u64(kBoar)));
  EXPECT_EQ(player->m_combat.victim, kBoar);
  UnitCombatSendAttackStop(player);
  // Drops the first swing and the stop, so the next check sees only what
  // UnitCombatUpdateAutoAttack sends.
  m_sent.clear();
  UnitCombatUpdateAutoAttack(player);
  ASSERT_EQ(SentOpcodes(), std::vector<uint32_t>{uint32_t(CMSG_ATTACKSWING)});
  // The expected message is 12 bytes, the id and then the GUID. Comparing the bytes proves the
  // repeated swing names the same victim, which the id alone would not.
  CDataStore expected;
  expected.Put32(uint32_t(CMSG_ATTACKSWING)).Put64(kBoar);
  EXPECT_EQ(m_sent[0], std::vector<uint8_t>(expected.m_data, expected.m_data + expected.m_size));
  // The server's stop clears the record.
  Dispatch(Message(kAttackStop, Bytes().u64(kPlayer).u64(kBoar).u32(1)));
  EXPECT_EQ(player->m_combat.victim, 0u);
  EXPECT_TRUE(player->m_unitFlags & UNITFLAG_FACE_VICTIM);
}

// Environmental damage has no attacker and is reported as soon as it arrives, with no animation
// event needed. The second message brings an amount of 0 and is reported with ABSORB rather than
// as a plain wound.
TEST_F(UnitCombatTest, EnvironmentalDamageReportsThePlayersWound) {
  AddActivePlayer();
  Dispatch(Message(kEnvironment, Bytes().u64(kPlayer).u8(2).u32(12)));
  EXPECT_NE(m_events.Take().find("UNIT_COMBAT:player,WOUND,,12,0"), std::string::npos);
  Dispatch(Message(kEnvironment, Bytes().u64(kPlayer).u8(3).u32(0)));
  EXPECT_NE(m_events.Take().find("UNIT_COMBAT:player,WOUND,ABSORB,0,2"), std::string::npos);
}

TEST_F(UnitCombatTest, ADefenceBeforeTheBlowLandsLeavesNoWound) {
  AddActivePlayer();
  AddUnit(kBoar, 3, 3);
  Dispatch(Message(kStateUpdate, Swing(0x2, kBoar, kPlayer, 0, 2)));  // dodged
  // The defence tag comes before the hit moment. The events are collected after both tags, so the
  // test fixes the outcome, one DODGE text and no wound sound, but not which tag reports it.
  UnitCombatOnCombatAnimEvent(kBoar, Tag("$CPP"), 0, kHere, 0);
  UnitCombatOnCombatAnimEvent(kBoar, Tag("$CAH"), 0, kHere, 0);
  EXPECT_EQ(Count(m_calls, "sound 7 2"), 0u);
  EXPECT_NE(m_events.Take().find("UNIT_COMBAT:player,DODGE,,0,0"), std::string::npos);
}

TEST_F(UnitCombatTest, TheServersRefusalsOfASwingReachThePlayer) {
  CGPlayer_C* player = AddActivePlayer();
  AddUnit(kBoar, 3, 3);
  // Gives the error string a known text, so the event can be matched exactly.
  Run("ERR_CANTATTACK_NOTSTANDING = 'stand up'");
  Dispatch(Message(325, Bytes().u64(kPlayer).u64(kBoar)));
  EXPECT_NE(m_events.Take().find("UI_ERROR_MESSAGE:stand up"), std::string::npos);
  PlayerStartAttack(player, kBoar);
  ASSERT_TRUE(PlayerIsAttacking());
  // Unlike the not-standing refusal above, this one goes to PlayerOnSwingCannotAttack, which ends
  // the attack.
  Dispatch(Message(326, Bytes().u64(kPlayer).u64(kBoar)));
  EXPECT_FALSE(PlayerIsAttacking());
  // Another unit's refusal is not the player's.
  PlayerStartAttack(player, kBoar);
  // The first GUID is the attacker. As it is the boar, OnSwingFailure returns before it reaches
  // the player's code.
  Dispatch(Message(327, Bytes().u64(kBoar).u64(kPlayer)));
  EXPECT_TRUE(PlayerIsAttacking());
}

// A wounding blow leaves blood beside the victim for half a second: to the left of
// its facing (+y here) for a blow from in front, to the right for one from behind.
TEST_F(UnitCombatTest, AWoundingBlowLeavesBloodBesideTheVictim) {
  CGPlayer_C* player = AddActivePlayer();
  CGUnit_C* boar = AddUnit(kBoar, 3, 3);
  CGUnit_C* wolf = AddUnit(kWolf, 3, -3);
  Dispatch(Message(kStateUpdate, Swing(0x2, kBoar, kPlayer, 7, 1)));
  UnitCombatOnCombatAnimEvent(kBoar, Tag("$CAH"), 0, kHere, 0);
  Dispatch(Message(kStateUpdate, Swing(0x2, kPlayer, kBoar, 7, 1)));
  // The player's swings get no animation event here, so they are landed by flushing; the boar's
  // own swing above landed on its tag.
  UnitCombatFlushPendingHit(player);
  Dispatch(Message(kStateUpdate, Swing(0x2, kPlayer, kWolf, 0, 0)));
  UnitCombatFlushPendingHit(player);
  const struct {
    const char* name;
    CGUnit_C* victim;
    uint32_t splats;
    float side;  // the splat's offset across the facing
  } cases[] = {{"struck from in front", player, 1, 0.6666667f},
               {"struck from behind", boar, 1, -0.6666667f},
               {"missed", wolf, 0, 0.0f}};
  for (const auto& c : cases) {
    // An ASSERT, because the lines below index the first splat and need it to exist.
    ASSERT_EQ(c.victim->m_bloodSplats.Count(), c.splats) << c.name;
    if (!c.splats) continue;
    const BLOODSPLATNODE& splat = c.victim->m_bloodSplats[0];
    EXPECT_EQ(splat.expiry, objtest::g_now + 500) << c.name;
    // The tolerance allows for some spread in the position: 0.497 to 0.837 on the left passes. The
    // sign is still fixed, so a splat on the wrong side fails.
    EXPECT_NEAR(splat.position.y - c.victim->GetPosition().y, c.side, 0.17f) << c.name;
  }
}

// A wounding blow makes the victim's model give way: away from an attacker in front,
// toward one behind (every unit here faces +x).
TEST_F(UnitCombatTest, AWoundingBlowFlinchesTheVictimAlongTheLineToItsAttacker) {
  CGPlayer_C* player = AddActivePlayer();
  CGUnit_C* boar = AddUnit(kBoar, 3, 3);
  // The boar in front of the player: pushed away from it, to -x.
  Dispatch(Message(kStateUpdate, Swing(0x2, kBoar, kPlayer, 7, 1)));
  UnitCombatOnCombatAnimEvent(kBoar, Tag("$CAH"), 0, kHere, 0);
  // The flinch is timed from the moment the blow lands.
  EXPECT_EQ(player->m_flinchStart, objtest::g_now);
  EXPECT_NEAR(player->m_flinchPush.x, -0.15f, 1e-5f);
  EXPECT_FLOAT_EQ(player->m_flinchPush.y, 0.0f);
  // The player behind the boar: the boar is pushed toward it, to -x as well.
  Dispatch(Message(kStateUpdate, Swing(0x2, kPlayer, kBoar, 7, 1)));
  UnitCombatFlushPendingHit(player);
  // Both victims move to -x for opposite reasons, one away from its attacker and one toward it. A
  // rule that always pushed away would give +0.15 here.
  EXPECT_NEAR(boar->m_flinchPush.x, -0.15f, 1e-5f);
  // A miss leaves no flinch.
  CGUnit_C* wolf = AddUnit(kWolf, 3, -3);
  Dispatch(Message(kStateUpdate, Swing(0x2, kPlayer, kWolf, 0, 0)));
  UnitCombatFlushPendingHit(player);
  EXPECT_FLOAT_EQ(wolf->m_flinchPush.x, 0.0f);
}
