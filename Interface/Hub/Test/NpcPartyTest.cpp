// The NPC interaction (a second window ends the first, an item never goes out of
// range, a vanished or far object ends it) and the party roster's entry points.
#include <array>
#include <string>
#include <vector>

#include "CGGameObject_C.h"
#include "CGObject_C.h"
#include "GameObjectTypes.h"
#include "GameUIModules.h"
#include "GameUIParty.h"
#include "GameUIServices.h"
#include "GameUITestSupport.h"
#include "NpcInteraction.h"
#include "ObjectFields.h"
#include "UnitClientHooks.h"

namespace {

// The recorded calls show these GUIDs in decimal: 0x21 is 33, 0x22 is 34, 0x40 is 64 and 0x60 is
// 96.
const uint64_t kPlayer = 0x10;
const uint64_t kVendor = 0x21;
const uint64_t kTrainer = 0x22;
const uint64_t kChest = 0x40;
const uint64_t kLetter = 0x50;
const uint64_t kAlly = 0x60;

// Filled by the unit watch hook and the two windows' close hooks, in call order, so one comparison
// checks both what happened and when.
std::vector<std::string> s_calls;
// The chest is a quest giver, whose animation state follows an interaction with it.
const uint32_t kQuestGiverType = 2;
const uint32_t kAnimInteracting = 2;
const uint32_t kAnimInteractionOver = 4;

// Neither cast is checked. The chest must exist and have been created with the quest giver type,
// which SetUp does, for its base object to be the animated kind.
uint32_t ChestAnimState() {
  const auto* chest = static_cast<const CGGameObject_C*>(GameUIObject(kChest));
  return static_cast<const CGGameObject_C_TypeAnimated*>(chest->m_baseObj)->m_animState;
}
// The GUIDs two NPC windows hold (the gossip tested before the quest dialogue).
uint64_t s_gossip = 0;
uint64_t s_quest = 0;

// Puts two fake NPC windows and a watch recorder around the real interaction and roster code. The
// windows are just the two GUIDs above: a test assigns one to open a window, and the close hook
// zeroes it.
class NpcPartyTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    s_calls.clear();
    // The units' own interface watches, as the unit code reports their first and last.
    UNITCLIENTHOOKS units = {};
    units.scriptEventsWatchUnit = [](uint64_t guid, bool on) {
      s_calls.push_back((on ? "watch " : "unwatch ") + std::to_string(guid));
    };
    UnitClientSetHooks(&units);
    s_gossip = s_quest = 0;
    // The fifth entry tells which object the window holds, and the sixth closes it.
    const GAMEUIMODULEHOOKS gossip = {nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      [] { return s_gossip; },
                                      [] {
                                        // Recorded before the GUID is zeroed; the other order
                                        // would log 0 for each close.
                                        s_calls.push_back("close gossip " + std::to_string(s_gossip));
                                        s_gossip = 0;
                                      }};
    const GAMEUIMODULEHOOKS quest = {nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     [] { return s_quest; },
                                     [] {
                                       s_calls.push_back("close quest " + std::to_string(s_quest));
                                       s_quest = 0;
                                     }};
    GameUISetModule(GAMEUIMODULE_GOSSIP, &gossip);
    GameUISetModule(GAMEUIMODULE_QUESTS, &quest);
    UiTestCreatePlayer(kPlayer);
    for (uint64_t npc : {kVendor, kTrainer}) {
      UiTestCreateObject(npc, LEVEL_UNIT);
      UiTestSetPosition(npc, 5, 0, 0);
    }
    UiTestCreateObject(kChest, LEVEL_GAMEOBJECT, {{OBJECT_FIELD_WORDS + GAMEOBJECT_WORD_TYPE_ID, kQuestGiverType}});
    UiTestCreateObject(kLetter, LEVEL_ITEM);
    // The health and the position set below are what the roster tests later expect in this
    // member's snapshot.
    UiTestCreateObject(kAlly, LEVEL_PLAYER, {{UNIT_FIELD_HEALTH, 70}});
    UiTestSetPosition(kAlly, 2, 3, 4);
  }
  void TearDown() override {
    // The interaction, roster and loot method live outside the fixture, so each is put back by
    // hand. The interaction ends while the windows' hooks are still installed. Loot method 0 lets
    // the next test's first change count as a change.
    NpcInteractionEnd();
    PartyMembersChanged();
    PartySetLootMethod(0, 0);
    GameUISetModule(GAMEUIMODULE_GOSSIP, nullptr);
    GameUISetModule(GAMEUIMODULE_QUESTS, nullptr);
    UnitClientSetHooks(nullptr);
    UiTest::TearDown();
  }
};

}  // namespace

TEST_F(NpcPartyTest, ASecondWindowEndsTheFirstInteraction) {
  NpcInteractionSet(kChest, NPC_INTERACTION_DISTANCE_SQ);
  EXPECT_EQ(ChestAnimState(), kAnimInteracting);
  s_gossip = kChest;
  // Setting the vendor ends the chest's interaction first, which closes the gossip holding GUID 64
  // and moves the chest to its end animation.
  NpcInteractionSet(kVendor, NPC_INTERACTION_DISTANCE_SQ);
  EXPECT_EQ(ChestAnimState(), kAnimInteractionOver);
  s_quest = kVendor;
  EXPECT_EQ(NpcInteractionGetGuid(), kVendor);
  // A GUID other than the current one leaves the interaction alone, so a late end for another NPC
  // can't close this window.
  NpcInteractionEndIfGuid(kTrainer);
  EXPECT_EQ(NpcInteractionGetGuid(), kVendor);
  NpcInteractionEndIfGuid(kVendor);
  EXPECT_EQ(NpcInteractionGetGuid(), 0u);
  EXPECT_EQ(s_calls, (std::vector<std::string>{"close gossip 64", "close quest 33"}));
}

TEST_F(NpcPartyTest, TheEndClosesTheOneWindowThatHoldsTheObject) {
  // The quest dialogue holds the interaction's object, the gossip an older one.
  s_gossip = kTrainer;
  s_quest = kVendor;
  NpcInteractionSet(kVendor, NPC_INTERACTION_DISTANCE_SQ);
  NpcInteractionEnd();
  EXPECT_EQ(s_calls, (std::vector<std::string>{"close quest 33"}));
  // The trainer's window stays open, because closing goes by the GUID a window holds and not by
  // its being open.
  EXPECT_EQ(s_gossip, kTrainer);
  // Both hold it: the gossip is tested first and only it closes.
  s_calls.clear();
  s_gossip = s_quest = kVendor;
  NpcInteractionSet(kVendor, NPC_INTERACTION_DISTANCE_SQ);
  NpcInteractionEnd();
  EXPECT_EQ(s_calls, (std::vector<std::string>{"close gossip 33"}));
  EXPECT_EQ(s_quest, kVendor);
}

// Each row sets one interaction, runs a single distance check and looks at whether the GUID
// survived. From the origin, the first two positions have squared distances of 25 and 34, which
// bracket the limit. A limit of 0 turns the range check off, so the vendor stays even at 500.
TEST_F(NpcPartyTest, TheInteractionEndsOutOfRangeOrWithoutItsObject) {
  struct {
    const char* name;
    uint64_t guid;
    float maxSq;
    std::array<float, 3> at;
    bool disabled;
    uint64_t player;
    bool stays;
  } cases[] = {
      {"in range", kVendor, NPC_INTERACTION_DISTANCE_SQ, {5, 0, 0}, false, kPlayer, true},
      {"out of range", kVendor, NPC_INTERACTION_DISTANCE_SQ, {5, 3, 0}, false, kPlayer, false},
      {"no range", kVendor, 0.0f, {500, 0, 0}, false, kPlayer, true},
      {"an item far away", kLetter, NPC_INTERACTION_DISTANCE_SQ, {100, 0, 0}, false, kPlayer, true},
      {"disabled", kVendor, NPC_INTERACTION_DISTANCE_SQ, {1, 0, 0}, true, kPlayer, false},
      {"gone", 0x99, NPC_INTERACTION_DISTANCE_SQ, {1, 0, 0}, false, kPlayer, false},
      {"no player", kVendor, NPC_INTERACTION_DISTANCE_SQ, {1, 0, 0}, false, 0, false},
  };
  for (const auto& c : cases) {
    // Only units are moved. The letter is an item, and 0x99 has no object to place, so their
    // positions in the table are not applied.
    if (GameUIObjectTypeMask(c.guid) & GAMEUI_TYPEMASK_UNIT) UiTestSetPosition(c.guid, c.at[0], c.at[1], c.at[2]);
    // Each row arranges its own player, so removing it in one row can't affect another.
    if (c.player)
      UiTestCreatePlayer(c.player);
    else
      UiTestRemoveObject(kPlayer);
    // The object mirror's object going away.
    if (c.disabled) GameUIObject(c.guid)->Disable();
    // The object is already disabled or absent when the interaction is set; it is the check that
    // follows which has to notice.
    NpcInteractionSet(c.guid, c.maxSq);
    NpcInteractionCheckDistance();
    EXPECT_EQ(NpcInteractionGetGuid(), c.stays ? c.guid : 0u) << c.name;
    NpcInteractionEnd();
    // The vendor is used again by later rows, which would otherwise end for this reason and not
    // their own.
    if (c.disabled) GameUIObject(c.guid)->Reenable();
  }
}

// Follows the roster through joining, leadership, going offline and back, overflow and disbanding.
// Events carry 1-based slots while the getters take 0-based indexes, so the ally at index 0 shows
// up as PARTY_MEMBER_DISABLE:1.
TEST_F(NpcPartyTest, TheRosterFollowsTheGroupsChanges) {
  PartyAddMember(kAlly, true);
  PartyAddMember(kTrainer, false);
  EXPECT_EQ(PartyGetMemberGuid(0), kAlly);
  EXPECT_EQ(PartyGetMemberGuid(1), kTrainer);
  // An index past the roster gives 0 rather than reading beyond it.
  EXPECT_EQ(PartyGetMemberGuid(7), 0u);
  EXPECT_TRUE(GameUIIsPartyMemberOrSelf(kPlayer));
  EXPECT_TRUE(GameUIIsPartyMemberOrSelf(kAlly));
  EXPECT_FALSE(GameUIIsPartyMemberOrSelf(kVendor));
  PartySetLeader(kTrainer);
  // Naming the same leader again is silent: the events below hold a single PARTY_LEADER_CHANGED.
  PartySetLeader(kTrainer);
  EXPECT_EQ(PartyGetLeaderIndex(), 1);
  // Disabling a member copies health and position from its object, so the party frames still have
  // values to show, and drops its unit watch.
  PartySetMemberEnabled(kAlly, false);
  EXPECT_EQ(PartyGetMemberData(0)->health, 70u);
  EXPECT_FLOAT_EQ(PartyGetMemberData(0)->position[2], 4.0f);
  PartySetMemberEnabled(kAlly, true);
  EXPECT_EQ(Events(),
            "PARTY_MEMBERS_CHANGED;PARTY_MEMBERS_CHANGED;PARTY_LEADER_CHANGED;PARTY_MEMBER_DISABLE:1;"
            "PARTY_MEMBER_ENABLE:1;");
  // A full party takes no fifth member.
  for (uint64_t guid : {0x61u, 0x62u, 0x63u}) PartyAddMember(guid, true);
  // With two members present, 0x61 and 0x62 take indexes 2 and 3, and 0x63 is dropped.
  EXPECT_EQ(PartyGetMemberGuid(3), 0x62u);
  // Discards the events of the joins above, so the last check sees only what emptying the roster
  // sends.
  Events();
  // Called on its own, this empties the roster, clears the leader and releases the watches still
  // held.
  PartyMembersChanged();
  EXPECT_EQ(PartyGetLeaderIndex(), -1);
  EXPECT_EQ(PartyGetLeader(), 0u);
  EXPECT_EQ(PartyGetMemberGuid(0), 0u);
  EXPECT_EQ(Events(), "PARTY_MEMBERS_CHANGED;");
  // The trainer is watched although it joined disabled. The three GUIDs added last have no objects
  // and leave no entry here.
  EXPECT_EQ(s_calls,
            (std::vector<std::string>{"watch 96", "watch 34", "unwatch 96", "watch 96", "unwatch 96", "unwatch 34"}));
}

// A member's new object enables the member, also one the roster held offline: the
// watch that brings its unit events to the party frames and PARTY_MEMBER_ENABLE
// with its slot. A leaving one leaves its snapshot. Other players' objects change
// nothing.
TEST_F(NpcPartyTest, AMembersObjectComingAndGoingReachesTheRoster) {
  UiTestRemoveObject(kAlly);  // out of view as the member joins
  PartyAddMember(kAlly, true);
  PartyAddMember(kTrainer, false);
  Events();
  EXPECT_EQ(s_calls, std::vector<std::string>{"watch 34"});  // the one in view
  s_calls.clear();
  // The object has to exist before the update below, since the watch is placed on its unit.
  UiTestCreateObject(kAlly, LEVEL_PLAYER, {{UNIT_FIELD_HEALTH, 70}});
  UiTestSetPosition(kAlly, 2, 3, 4);
  PartyFrameUpdateMember(kAlly, true);
  PartyFrameUpdateMember(kTrainer, true);
  PartyFrameUpdateMember(kVendor, true);
  EXPECT_EQ(s_calls, std::vector<std::string>{"watch 96"});  // the trainer's is its second
  EXPECT_TRUE(PartyGetMemberData(1)->enabled);
  EXPECT_EQ(Events(), "PARTY_MEMBER_ENABLE:1;PARTY_MEMBER_ENABLE:2;");
  // Coming into view enables the member but copies nothing; while the object is there, the
  // snapshot keeps its old 0.
  EXPECT_EQ(PartyGetMemberData(0)->health, 0u);
  // Leaving copies the object's last health and position into the snapshot. The member stays
  // enabled, with no event and no unwatch.
  PartyFrameUpdateMember(kAlly, false);
  PartyFrameUpdateMember(kVendor, false);
  EXPECT_EQ(PartyGetMemberData(0)->health, 70u);
  EXPECT_FLOAT_EQ(PartyGetMemberData(0)->position[1], 3.0f);
  EXPECT_TRUE(PartyGetMemberData(0)->enabled);
  EXPECT_EQ(s_calls, std::vector<std::string>{"watch 96"});
  EXPECT_EQ(Events(), "");
}

// Chat lines appear only when the method changes, but PARTY_LOOT_METHOD_CHANGED is sent on every
// call. The repeated round robin therefore adds a second event and no text, and master loot adds
// two lines, the second naming the looter.
TEST_F(NpcPartyTest, TheLootMethodIsReportedWhenItChanges) {
  // The looter line fills its %s from this name.
  g_world.names[kAlly] = "Ally";
  Run("ERR_SET_LOOT_ROUNDROBIN = 'round robin' ERR_SET_LOOT_MASTER = 'master' ERR_NEW_LOOT_MASTER_S = 'looter %s'");
  PartySetLootMethod(1, 0);
  PartySetLootMethod(1, 0);
  PartySetLootMethod(2, kAlly);
  EXPECT_EQ(PartyGetLootMethod(), 2u);
  // The chat event's remaining arguments, empty but for two zeros, with the ';' that ends each
  // recorded event.
  const std::string chat = ",,,,,,0,0,;";
  EXPECT_EQ(Events(), "CHAT_MSG_SYSTEM:round robin" + chat +
                          "PARTY_LOOT_METHOD_CHANGED;PARTY_LOOT_METHOD_CHANGED;CHAT_MSG_SYSTEM:master" + chat +
                          "CHAT_MSG_SYSTEM:looter Ally" + chat + "PARTY_LOOT_METHOD_CHANGED;");
}
