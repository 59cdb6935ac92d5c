// The server's spell messages: cast results with their optional details, the
// start and release of casts (events, targets, cast state), delays, channels,
// the resist log, and every message refused when it is cut or too long.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "ClientServices/ClientServices.h"
#include "DBClient.h"
#include "GameUIServices.h"
#include "GameUIServicesDouble.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "SpellCast.h"
#include "SpellCooldowns.h"
#include "SpellFailure.h"
#include "SpellMessageTestSupport.h"
#include "SpellMessages.h"
#include "SpellTargets.h"
#include "SpellValues.h"

using namespace spelltest;
using testupdate::Bytes;

namespace {

// The player and the boar exist in every test. The other two guids are in the object mirror just
// in the tests that add them, so elsewhere they stand for objects the client does not know.
const uint64_t kPlayer = 0x0000000000000042ull;
const uint64_t kBoar = 0xF130000000000200ull;
const uint64_t kOther = 0xF130000000000201ull;
const uint64_t kChest = 0xF110000000000300ull;
const uint32_t kBolt = 133;
const uint32_t kChannel = 134;
const uint32_t kNamedChannel = 135;
const uint32_t kSwing = 136;  // waits for the next melee swing

// Static because the send function in SetUp captures nothing; SetUp empties both lists.
std::vector<uint32_t> s_castRequests;    // the spell ids of the CMSG_CAST_SPELL sent
std::vector<uint32_t> s_cancelRequests;  // and of the CMSG_CANCEL_CAST

// A handler's message: the body after the opcode.
struct Message : CDataStore {
  // An empty body is skipped because its data pointer may be null. Finalize has to follow the last
  // write, before a handler reads.
  explicit Message(const Bytes& body) {
    if (!body.b.empty()) PutData(body.b.data(), uint32_t(body.b.size()));
    Finalize();
  }
};

// Calls the handler directly, without a connection, with a null context and time 0. The handler's
// return value is passed on for the test of refused messages.
int32_t Deliver(MESSAGE_HANDLER handler, NETMESSAGE opcode, const Bytes& body) {
  Message msg(body);
  return handler(nullptr, opcode, 0, &msg);
}

// The mask that says which targets follow, then the one guid that this mask announces.
Bytes TargetUnit(uint64_t guid) { return Bytes().u16(SPELL_TARGET_UNIT).u64(guid); }

// The layout has two guids in front, and both are the caster here. The targets come last, so a
// test can append bytes to make the message too long or pass a cut target block.
Bytes SpellStart(uint64_t caster, uint32_t spell, uint16_t flags, uint32_t castTime, const Bytes& targets) {
  return Bytes().u64(caster).u64(caster).u32(spell).u16(flags).u32(castTime).add(targets);
}

// Hits are bare guids, while each miss has one more byte in front of its guid. Both counts are
// single bytes, so a list may hold at most 255 entries. The hits are written first whatever the
// flags say. The target is the first hit, or the boar when there is none.
Bytes SpellGo(uint64_t caster, uint32_t spell, uint16_t flags, const std::vector<uint64_t>& hits,
              const std::vector<uint64_t>& misses) {
  Bytes b;
  b.u64(caster).u64(caster).u32(spell).u16(flags).u8(uint8_t(hits.size()));
  for (uint64_t g : hits) b.u64(g);
  b.u8(uint8_t(misses.size()));
  for (uint64_t g : misses) b.u8(1).u64(g);
  return b.add(TargetUnit(hits.empty() ? kBoar : hits[0]));
}

class SpellMessagesTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The rows carry just the columns the tests depend on: the bolt names the channel as its next
    // spell, the named channel has the attribute that shows its name, and the swing has the one
    // that makes it wait for a blow.
    LoadSpells({{int32_t(kBolt), {{kColNextSpell, int32_t(kChannel)}}, "Sample Bolt"},
                {int32_t(kChannel), {}, "Drain"},
                {int32_t(kNamedChannel), {{kColAttributesEx, 0x20000000}}, "Named Drain"},
                {int32_t(kSwing), {{kColAttributes, 0x4}}, "Heavy Swing"}});
    m_world.SetUp();
    m_world.Run("CHANNELING = 'Channeling'");
    m_world.AddUnit(kPlayer, 4, true);
    m_world.AddUnit(kBoar, 3);
    GAMEUINETDOUBLE net = {};
    // Stands in for the network: a sent message is looked at and goes no further. The first word
    // is the opcode, and in the two messages recorded here the spell id follows it. memcpy reads
    // them whatever their alignment.
    net.send = [](CDataStore* msg) {
      const uint8_t* bytes = msg->m_data;
      uint32_t opcode, spell;
      memcpy(&opcode, bytes, 4);
      memcpy(&spell, bytes + 4, 4);
      if (opcode == 300) s_castRequests.push_back(spell);
      if (opcode == 301) s_cancelRequests.push_back(spell);
      return int32_t(1);
    };
    GameUINetDoubleSet(&net);
    // The reset comes before the lists and events are emptied, so nothing that the set-up or an
    // earlier cast caused is counted in the test.
    SpellCastReset();
    s_castRequests.clear();
    s_cancelRequests.clear();
    m_world.m_events.Take();
    // The log keeps growing from test to test, so its length is remembered and just the difference
    // is checked.
    m_log = objtest::ConnectionLog().size();
  }
  void TearDown() override {
    // Done while the network double is still in place, so a message sent by the reset would still
    // go to it.
    SpellCastReset();
    GameUINetDoubleSet(nullptr);
    m_world.TearDown();
  }
  // Null for a guid that is not in the mirror. The cast does not check the type, so use it for
  // units only, not for the chest.
  CGUnit_C* Unit(uint64_t guid) { return static_cast<CGUnit_C*>(ClntObjMgrFindObject(guid)); }
  // connection.log lines since the set-up.
  size_t NewLogLines() { return objtest::ConnectionLog().size() - m_log; }

  World m_world;
  size_t m_log = 0;
};

TEST_F(SpellMessagesTest, CastResultDetailsAreMinusOneWhereTheMessageEnds) {
  // The reader knows what is there by the length alone. After the spell and status (5 bytes) a
  // failure has a code (6), then no, one or two details of 4 bytes (10, 14). 8 bytes end inside a
  // detail and are refused. A success must end at 5.
  struct Case {
    const char* name;
    Bytes body;
    bool read;
    uint8_t status = 0, code = 0;
    int32_t first = -1, second = -1;
  } cases[] = {
      {"success", Bytes().u32(kBolt).u8(0), true, 0, 0, -1, -1},
      {"code only", Bytes().u32(kBolt).u8(2).u8(46), true, 2, 46, -1, -1},
      {"one detail", Bytes().u32(kBolt).u8(2).u8(46).u32(7), true, 2, 46, 7, -1},
      {"two details", Bytes().u32(kBolt).u8(2).u8(46).u32(7).u32(9), true, 2, 46, 7, 9},
      {"a cut detail", Bytes().u32(kBolt).u8(2).u8(46).u16(7), false},
      {"a success with a code", Bytes().u32(kBolt).u8(0).u8(46), false},
      {"no status", Bytes().u32(kBolt), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Message msg(c.body);
    SPELLCASTRESULT result;
    // A refused message leaves nothing to compare, so the loop goes on to the next case.
    ASSERT_EQ(SpellReadCastResult(&msg, &result), c.read);
    if (!c.read) continue;
    EXPECT_EQ(result.spellId, kBolt);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.code, c.code);
    EXPECT_EQ(result.first, c.first);
    EXPECT_EQ(result.second, c.second);
  }
}

TEST_F(SpellMessagesTest, TheResultOfTheCurrentCastEndsItAndCastsTheNextSpell) {
  // Sends the first request and makes the bolt the current cast. Without that the result below
  // would have no cast to end and no next spell to start.
  ASSERT_TRUE(SpellCastSpell(kBolt, nullptr, 0));
  ASSERT_EQ(SpellGetCurrentCastId(), kBolt);
  m_world.m_events.Take();
  Deliver(SpellOnCastResult, SMSG_CAST_RESULT, Bytes().u32(kBolt).u8(0));
  // Looks for the stop among the events, since casting the next spell may add others.
  EXPECT_NE(m_world.m_events.Take().find("SPELLCAST_STOP;"), std::string::npos);
  // The second request comes from the result handler: the bolt's row names 134 as its next spell,
  // which then becomes the current cast.
  EXPECT_EQ(s_castRequests, (std::vector<uint32_t>{kBolt, kChannel}));
  EXPECT_EQ(SpellGetCurrentCastId(), kChannel);
}

TEST_F(SpellMessagesTest, AnAnsweredPreviousCastIsNotCancelledByTheMeleeStop) {
  // Both rounds start from an empty cast state, so that the second does not see the first one's
  // swing or cancel request.
  for (bool answered : {false, true}) {
    SCOPED_TRACE(answered ? "answered" : "unanswered");
    SpellCastReset();
    s_cancelRequests.clear();
    // The swing waits for the next blow while the bolt is cast.
    SpellSetCurrentCast(kSwing, 0);
    // Setting the bolt pushes the swing back to the previous cast, which is the one the melee stop
    // looks at.
    SpellSetCurrentCast(kBolt, 0);
    if (answered) Deliver(SpellOnCastResult, SMSG_CAST_RESULT, Bytes().u32(kSwing).u8(0));
    SpellOnMeleeStopped();
    // Unanswered, the swing is still pending on the server and must be cancelled with one request
    // for 136. The server's answer makes the client forget it, so nothing is sent. The bolt stays
    // current either way.
    EXPECT_EQ(s_cancelRequests, answered ? std::vector<uint32_t>{} : std::vector<uint32_t>{kSwing});
    EXPECT_EQ(SpellGetCurrentCastId(), kBolt);
  }
}

TEST_F(SpellMessagesTest, ASuccessWithoutACurrentCastStopsTheCastBar) {
  // Nothing was cast through SpellCastSpell here, yet the bar must still be told to stop.
  Deliver(SpellOnCastResult, SMSG_CAST_RESULT, Bytes().u32(kBolt).u8(0));
  EXPECT_EQ(m_world.m_events.Take(), "SPELLCAST_STOP;");
  // The server ends the player's cast state with its result.
  Unit(kPlayer)->StartCastTimer(kBolt, 1000000);
  Deliver(SpellOnCastResult, SMSG_CAST_RESULT, Bytes().u32(kBolt).u8(0));
  EXPECT_EQ(Unit(kPlayer)->m_currentSpell, 0u);
}

TEST_F(SpellMessagesTest, OwnSpellStartFiresTheCastBarOnlyForACastTime) {
  // With a cast time of 0 there is nothing for the bar to show, so no event fires. The next
  // message differs in its 1500 ms alone.
  Deliver(SpellOnSpellStartOrGo, SMSG_SPELL_START, SpellStart(kPlayer, kBolt, 0, 0, TargetUnit(kBoar)));
  EXPECT_EQ(m_world.m_events.Take(), "");
  Deliver(SpellOnSpellStartOrGo, SMSG_SPELL_START, SpellStart(kPlayer, kBolt, 0, 1500, TargetUnit(kBoar)));
  EXPECT_EQ(m_world.m_events.Take(), "SPELLCAST_START:Sample Bolt,1500;");
}

TEST_F(SpellMessagesTest, AnotherCastersStartGivesItsCastStateUnlessNoPrecast) {
  Deliver(SpellOnSpellStartOrGo, SMSG_SPELL_START,
          SpellStart(kBoar, kBolt, SPELL_CAST_FLAG_NO_PRECAST, 1500, TargetUnit(kPlayer)));
  EXPECT_EQ(Unit(kBoar)->m_currentSpell, 0u);
  Deliver(SpellOnSpellStartOrGo, SMSG_SPELL_START, SpellStart(kBoar, kBolt, 0, 1500, TargetUnit(kPlayer)));
  EXPECT_EQ(Unit(kBoar)->m_currentSpell, kBolt);
  // The cast events belong to the player's own bar, so another caster's start changes its unit and
  // fires none.
  EXPECT_EQ(m_world.m_events.Take(), "");
  // The failure ends it.
  Deliver(SpellOnSpellFailure, SMSG_SPELL_FAILURE, Bytes().u64(kBoar).u32(kBolt).u8(31));
  EXPECT_EQ(Unit(kBoar)->m_currentSpell, 0u);
}

TEST_F(SpellMessagesTest, SpellGoListsTheTargetsInTheMessagesOrder) {
  // The other unit is in the mirror but the chest is not, and the chest's guid is listed all the
  // same. The list holds guids and does not need the objects.
  m_world.AddUnit(kOther, 3);
  Deliver(SpellOnSpellStartOrGo, SMSG_SPELL_GO, SpellGo(kPlayer, kBolt, 0, {kBoar}, {kOther, kChest}));
  const CGUnit_C* player = Unit(kPlayer);
  ASSERT_EQ(player->m_channelTargets.Count(), 3u);
  EXPECT_EQ(player->m_channelTargets[0], kBoar);
  EXPECT_EQ(player->m_channelTargets[2], kChest);
  // The bytes are laid out as before, hits first; only the order in the list changes. The count of
  // 3 rather than 6 shows that a release replaces the earlier targets instead of adding to them.
  Deliver(SpellOnSpellStartOrGo, SMSG_SPELL_GO,
          SpellGo(kPlayer, kBolt, SPELL_CAST_FLAG_MISSES_FIRST, {kBoar}, {kOther, kChest}));
  ASSERT_EQ(player->m_channelTargets.Count(), 3u);
  EXPECT_EQ(player->m_channelTargets[0], kOther);
  EXPECT_EQ(player->m_channelTargets[1], kChest);
  EXPECT_EQ(player->m_channelTargets[2], kBoar);
  EXPECT_EQ(player->m_channelSpell, kBolt);
}

TEST_F(SpellMessagesTest, UnknownSpellsAndCastersAreReadAndIgnored) {
  // The spell 999 has no row, and in the next two messages the caster is not in the mirror. The
  // bodies are well formed, so there is no log line, unlike for cut messages.
  Deliver(SpellOnSpellStartOrGo, SMSG_SPELL_START, SpellStart(kBoar, 999, 0, 1500, TargetUnit(kPlayer)));
  Deliver(SpellOnSpellStartOrGo, SMSG_SPELL_START, SpellStart(kOther, kBolt, 0, 1500, TargetUnit(kPlayer)));
  Deliver(SpellOnSpellStartOrGo, SMSG_SPELL_GO, SpellGo(kOther, kBolt, 0, {kBoar}, {}));
  EXPECT_EQ(Unit(kBoar)->m_currentSpell, 0u);
  EXPECT_EQ(m_world.m_events.Take(), "");
  EXPECT_EQ(NewLogLines(), 0u);
}

TEST_F(SpellMessagesTest, DelayPushesTheCastAndTellsThePlayersBar) {
  // Gives the boar a running cast for the delay to push. The player is given none, and its delay
  // still reaches the bar with the 500 from the message.
  Deliver(SpellOnSpellStartOrGo, SMSG_SPELL_START, SpellStart(kBoar, kBolt, 0, 1500, TargetUnit(kPlayer)));
  Deliver(SpellOnSpellDelayed, SMSG_SPELL_DELAYED, Bytes().u64(kBoar).u32(500));
  EXPECT_EQ(m_world.m_events.Take(), "");
  Deliver(SpellOnSpellDelayed, SMSG_SPELL_DELAYED, Bytes().u64(kPlayer).u32(500));
  EXPECT_EQ(m_world.m_events.Take(), "SPELLCAST_DELAYED:500;");
}

TEST_F(SpellMessagesTest, ChannelsNameTheSpellOnlyWhenItsAttributeSaysSo) {
  struct Case {
    uint32_t spell;
    int32_t duration;
    const char* events;
  } cases[] = {
      {kChannel, 0, ""},
      {kChannel, -5, ""},
      {kChannel, 3000, "SPELLCAST_CHANNEL_START:3000,Channeling;"},
      {kNamedChannel, 3000, "SPELLCAST_CHANNEL_START:3000,Named Drain;"},
      {999, 3000, "SPELLCAST_CHANNEL_START:3000,Channeling;"},
  };
  for (const Case& c : cases) {
    Deliver(SpellOnChannelStart, MSG_CHANNEL_START, Bytes().u32(c.spell).u32(uint32_t(c.duration)));
    EXPECT_EQ(m_world.m_events.Take(), c.events) << c.spell << " " << c.duration;
  }
  Deliver(SpellOnChannelUpdate, MSG_CHANNEL_UPDATE, Bytes().u32(1200));
  EXPECT_EQ(m_world.m_events.Take(), "SPELLCAST_CHANNEL_UPDATE:1200;");
}

// Every body is one field short or long. Among them are a success with a byte after it, a target
// mask without its guid, the ammo flag with too little data behind it, a count of 200 hits with no
// guid following, and a 16-bit value where 32 bits are expected.
TEST_F(SpellMessagesTest, CutOrOverlongMessagesAreRefusedWithOneLogLine) {
  struct Case {
    MESSAGE_HANDLER handler;
    NETMESSAGE opcode;
    Bytes body;
  } cases[] = {
      {SpellOnCastResult, SMSG_CAST_RESULT, Bytes().u32(kBolt).u8(0).u8(1)},
      {SpellOnSpellStartOrGo, SMSG_SPELL_START, SpellStart(kPlayer, kBolt, 0, 1500, TargetUnit(kBoar)).u8(0)},
      {SpellOnSpellStartOrGo, SMSG_SPELL_START, SpellStart(kPlayer, kBolt, 0, 1500, Bytes().u16(SPELL_TARGET_UNIT))},
      {SpellOnSpellStartOrGo, SMSG_SPELL_START,
       SpellStart(kPlayer, kBolt, SPELL_CAST_FLAG_AMMO, 1500, TargetUnit(kBoar)).u32(5)},
      {SpellOnSpellStartOrGo, SMSG_SPELL_GO, Bytes().u64(kPlayer).u64(kPlayer).u32(kBolt).u16(0).u8(200)},
      {SpellOnSpellStartOrGo, SMSG_SPELL_GO, SpellGo(kPlayer, kBolt, 0, {kBoar}, {}).u8(0)},
      {SpellOnSpellFailure, SMSG_SPELL_FAILURE, Bytes().u64(kBoar).u32(kBolt)},
      {SpellOnSpellDelayed, SMSG_SPELL_DELAYED, Bytes().u64(kPlayer).u32(500).u8(0)},
      {SpellOnChannelStart, MSG_CHANNEL_START, Bytes().u32(kChannel).u16(3000)},
      {SpellOnChannelUpdate, MSG_CHANNEL_UPDATE, Bytes().u32(1200).u32(0)},
      {SpellOnAddDynamicTarget, MSG_ADD_DYNAMIC_TARGET, Bytes().u64(kBoar)},
      {SpellOnPlaySpellVisual, SMSG_PLAY_SPELL_VISUAL, Bytes().u64(kBoar).u16(1)},
  };
  for (const Case& c : cases) {
    // Counted anew for each case, so that two lines from one message cannot make up for none from
    // another.
    size_t before = objtest::ConnectionLog().size();
    // A refused message still returns 1, so the return value does not tell that it was bad; the
    // log line does.
    EXPECT_EQ(Deliver(c.handler, c.opcode, c.body), 1);
    EXPECT_EQ(objtest::ConnectionLog().size(), before + 1) << c.opcode;
  }
  // No refused message had any effect, so a handler has to read the message to its end before it
  // acts on it. The start with one byte too many would otherwise have fired the cast bar.
  EXPECT_EQ(m_world.m_events.Take(), "");
  EXPECT_EQ(Unit(kPlayer)->m_channelTargets.Count(), 0u);
}

TEST_F(SpellMessagesTest, ACasterThatIsNotAUnitIsAProtocolError) {
  m_world.AddUnit(kBoar, 3);
  // The chest is in the mirror but is no unit, so the handler has to check the type before it uses
  // the object as one.
  objtest::DispatchUpdate(&m_world.m_client,
                          {testupdate::Create(kChest, 5, testupdate::Move(), {{OBJECT_FIELD_ENTRY, 1}})});
  // Without the chest in the mirror the caster would merely be unknown, which is ignored without a
  // log line, and the test would check the wrong case.
  ASSERT_NE(ClntObjMgrFindObject(kChest), nullptr);
  Deliver(SpellOnSpellStartOrGo, SMSG_SPELL_START, SpellStart(kChest, kBolt, 0, 1500, TargetUnit(kPlayer)));
  EXPECT_EQ(NewLogLines(), 1u);
}

// The second and third bodies have the right length but a zero guid on one side, so a complete
// message alone is not enough. The last one is a word short.
TEST_F(SpellMessagesTest, TheResistLogNeedsBothSides) {
  struct Case {
    Bytes body;
    bool read;
  } cases[] = {
      {Bytes().u64(kBoar).u64(kPlayer).u32(kBolt).f32(1).f32(2).u32(3).u32(4), true},
      {Bytes().u64(0).u64(kPlayer).u32(kBolt).f32(1).f32(2).u32(3).u32(4), false},
      {Bytes().u64(kBoar).u64(0).u32(kBolt).f32(1).f32(2).u32(3).u32(4), false},
      {Bytes().u64(kBoar).u64(kPlayer).u32(kBolt).f32(1).f32(2).u32(3), false},
  };
  for (const Case& c : cases) {
    Message msg(c.body);
    SPELLRESISTLOG log;
    EXPECT_EQ(SpellReadResistLog(&log, &msg), c.read);
    if (c.read) {
      EXPECT_EQ(log.attacker, kBoar);
      EXPECT_EQ(log.victim, kPlayer);
      // The two closing words are kept in order, 3 and then 4. Checking the last one shows that
      // the fields before it were read with the right sizes.
      EXPECT_EQ(log.words[1], 4u);
    }
  }
}

// Some handlers appear under two opcodes, such as start and release or the two modifier messages,
// and tell them apart by the opcode they are given. A handler newly registered on entry needs a
// row here, or its removal goes unchecked.
TEST_F(SpellMessagesTest, EntryRegistersEveryHandlerAndLeavingRemovesThem) {
  const struct {
    NETMESSAGE opcode;
    MESSAGE_HANDLER handler;
  } table[] = {
      {SMSG_CAST_RESULT, SpellOnCastResult},
      {SMSG_SPELL_START, SpellOnSpellStartOrGo},
      {SMSG_SPELL_GO, SpellOnSpellStartOrGo},
      {SMSG_SPELL_FAILURE, SpellOnSpellFailure},
      {SMSG_PET_CAST_FAILED, SpellOnPetCastFailed},
      {SMSG_SPELL_COOLDOWN, SpellOnSpellCooldown},
      {SMSG_ITEM_COOLDOWN, SpellOnItemCooldown},
      {SMSG_COOLDOWN_EVENT, SpellOnCooldownEvent},
      {SMSG_CLEAR_COOLDOWN, SpellOnCooldownEvent},
      {SMSG_COOLDOWN_CHEAT, SpellOnCooldownCheat},
      {SMSG_PET_TAME_FAILURE, SpellOnPetTameFailure},
      {SMSG_SPELL_DELAYED, SpellOnSpellDelayed},
      {MSG_CHANNEL_START, SpellOnChannelStart},
      {MSG_CHANNEL_UPDATE, SpellOnChannelUpdate},
      {MSG_ADD_DYNAMIC_TARGET, SpellOnAddDynamicTarget},
      {SMSG_PLAY_SPELL_VISUAL, SpellOnPlaySpellVisual},
      {SMSG_SET_FLAT_SPELL_MODIFIER, SpellOnSetSpellModifier},
      {SMSG_SET_PCT_SPELL_MODIFIER, SpellOnSetSpellModifier},
  };
  // The handler slots belong to the connection, which has to exist before the spell code can
  // register in them.
  ClientServices_Initialize(nullptr);
  // A second entry after leaving finds every slot empty again.
  for (int entry = 0; entry < 2; ++entry) {
    SpellClientInitialize();
    for (const auto& row : table) EXPECT_EQ(g_clientConnection->m_handlers[row.opcode], row.handler) << row.opcode;
    SpellClientShutdown();
    // A slot that keeps its handler after leaving fails here, in the round that left it.
    for (const auto& row : table) EXPECT_EQ(g_clientConnection->m_handlers[row.opcode], nullptr) << row.opcode;
  }
  ClientServices_Destroy();
}

}  // namespace
