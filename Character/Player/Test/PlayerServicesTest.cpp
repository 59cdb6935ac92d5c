// The party's, the vendor's and trainer's and the charters' messages, and the small
// messages that reach the buff display, heals and rest: events, game errors and
// console lines, the calls into the panels (recorded), and every message in a cut
// and an oversized form.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "ClientServices/ClientConnection.h"
#include "ClientServices/ClientServices.h"
#include "ConsoleOutput.h"
#include "DBCacheInstances.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "FriendList/FriendList.h"
#include "GameUIParty.h"
#include "GameUIRest.h"
#include "GameUIServices.h"
#include "Net/NetClient.h"
#include "NpcInteraction.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "Os/OsTime.h"
#include "Player.h"
#include "PlayerMerchant.h"
#include "PlayerMessages.h"
#include "PlayerParty.h"
#include "PlayerPetition.h"
#include "PlayerRequests.h"
#include "ScriptEventRecorder.h"
#include "ScriptEvents.h"

using testupdate::Bytes;

namespace {

// The signature lists print GUIDs in decimal: kBo is 81 (0x51), kCy 82 and kDi 83.
const uint64_t kPlayer = 0x0000000000000042ull;
const uint64_t kBo = 0x0000000000000051ull;
const uint64_t kCy = 0x0000000000000052ull;
// Left out of the name cache by SetUp, so that a test can see what happens to a line whose player
// has no known name.
const uint64_t kDi = 0x0000000000000053ull;
const uint64_t kVendor = 0xF130000000000500ull;
const uint64_t kItem = 0x4000000000000077ull;

const char kTexts[] =
    "ERR_INVITED_TO_GROUP_S = 'invited by %s' ERR_DECLINE_GROUP_S = '%s declines' ERR_UNINVITE_YOU = 'uninvited' "
    "ERR_NEW_LEADER_S = '%s leads' ERR_NEW_LEADER_YOU = 'you lead' ERR_GROUP_DISBANDED = 'disbanded' "
    "ERR_JOINED_GROUP_S = '%s joins' ERR_LEFT_GROUP_S = '%s leaves' ERR_LEFT_GROUP_YOU = 'you leave' "
    "ERR_INVITE_PLAYER_S = 'you invite %s' ERR_BAD_PLAYER_NAME_S = 'no %s' ERR_TARGET_NOT_IN_GROUP_S = '%s not in' "
    "ERR_GROUP_FULL = 'full' ERR_ALREADY_IN_GROUP_S = '%s in one' ERR_NOT_IN_GROUP = 'no group' "
    "ERR_NOT_LEADER = 'not leader' ERR_PLAYER_WRONG_FACTION = 'faction' ERR_IGNORING_YOU_S = '%s ignores' "
    "ERR_SET_LOOT_FREEFORALL = 'ffa' ERR_SET_LOOT_ROUNDROBIN = 'rr' ERR_SET_LOOT_MASTER = 'master' "
    "ERR_NEW_LOOT_MASTER_S = 'looter %s' "
    "ERR_ITEM_NOT_FOUND = 'not found' ERR_VENDOR_NOT_INTERESTED = 'not interested' ERR_VENDOR_HATES_YOU = 'hates' "
    "ERR_NOT_OWNER = 'not owner' ERR_DESTROY_NONEMPTY_BAG = 'bag' ERR_VENDOR_SOLD_OUT = 'sold out' "
    "ERR_NOT_ENOUGH_MONEY = 'poor' ERR_VENDOR_TOO_FAR = 'far' ERR_ITEM_MAX_COUNT = 'max' "
    "ERR_PETITION_SIGNED = 'signed' ERR_PETITION_ALREADY_SIGNED = 'already' ERR_PETITION_IN_GUILD = 'in guild' "
    "ERR_PETITION_CREATOR = 'creator' ERR_PETITION_SIGNED_S = '%s signs' ERR_PETITION_DECLINED_S = '%s refuses' "
    "ERR_PETITION_NOT_ENOUGH_SIGNATURES = 'too few'";

// Errors (as interface error or system line) as "!text", other events with arg1.
const char kRecord[] =
    "local e = event == 'UI_ERROR_MESSAGE' or event == 'CHAT_MSG_SYSTEM' local t = e and ('!' .. tostring(arg1)) "
    "or event if not e and arg1 then t = t .. ':' .. tostring(arg1) end recorded = (recorded or '') .. t .. ';'";

// What the panels were asked, in order.
std::string s_calls;
// A map keeps its elements in place, so the pointer that the member hook hands out stays good
// while other members are added.
std::map<uint64_t, PARTYMEMBERSTATS> s_members;

// One string for the panels' calls, so a comparison checks their order and number along with their
// arguments.
void Call(const std::string& text) { s_calls += text + ";"; }

// Repeats the writers of Bytes so that they return Body&. Without that, str could not follow a u64
// in a chain, and a chain could not initialise a Body.
struct Body : Bytes {
  Body& str(const std::string& s) {
    // The size plus one includes the terminator: "Bo" takes three bytes.
    raw(s.c_str(), s.size() + 1);
    return *this;
  }
  Body& u8(uint8_t v) {
    Bytes::u8(v);
    return *this;
  }
  Body& u32(uint32_t v) {
    Bytes::u32(v);
    return *this;
  }
  Body& u64(uint64_t v) {
    Bytes::u64(v);
    return *this;
  }
  Body& f32(float v) {
    Bytes::f32(v);
    return *this;
  }
};

// A group-list entry.
struct Member {
  const char* name;
  uint64_t guid;
  // Sent as one byte; 0 marks a member that is offline.
  uint8_t online;
};

// A negative method leaves out the loot rules. That is the form of an empty list, which ends after
// the leader's GUID.
Body GroupList(const std::vector<Member>& members, uint64_t leader, int32_t method = -1, uint64_t master = 0) {
  Body b;
  b.u32(uint32_t(members.size()));
  for (const Member& m : members) b.str(m.name).u64(m.guid).u8(m.online);
  b.u64(leader);
  if (method >= 0) b.u8(uint8_t(method)).u64(master);
  return b;
}

Body Stats(uint64_t guid, uint32_t health, uint8_t powerType, uint32_t maxPower, uint32_t status) {
  Body b;
  // After the power come the level (12), one more value and the area (40); the whole message is 53
  // bytes. The tests check the level, the area and the last coordinate afterwards to prove that no
  // column has slipped.
  b.u64(guid).u32(health).u32(100).u8(powerType).u32(5).u32(maxPower).u32(12).u32(1).u32(40);
  b.f32(1.5f).f32(2.5f).f32(3.5f).u32(status);
  return b;
}

Body VendorRow(uint32_t slot, uint32_t item, uint32_t available) {
  Body b;
  // Seven 32-bit values, kept by the client in this order: values[0] is the slot, values[1] the
  // item and values[3] the number available.
  b.u32(slot).u32(item).u32(900 + item).u32(available).u32(25).u32(0).u32(1);
  return b;
}

// The announced count and the rows written are separate, so a body can promise more rows than it
// holds. Items are numbered from 100 and slots from 1.
Body VendorList(uint64_t vendor, uint32_t count, uint32_t rows) {
  Body b;
  b.u64(vendor).u8(uint8_t(count));
  for (uint32_t i = 0; i < rows; ++i) b.add(VendorRow(i + 1, 100 + i, 5));
  return b;
}

Body Charters(uint64_t vendor, uint32_t count, uint32_t firstFlags) {
  Body b;
  b.u64(vendor).u8(uint8_t(count));
  // The flags of the first charter can be chosen and the others get 1, which lets a test refuse
  // the first while later ones are on offer. Costs run from 1000 and indices from 1.
  for (uint32_t i = 0; i < count; ++i) b.u32(i + 1).u32(0).u32(0).u32(1000 + i).u32(i == 0 ? firstFlags : 1);
  return b;
}

// Installs recorders instead of the real panels. GUID arguments are mostly compared with the
// expected one and written as 1 or 0, which keeps the expected strings short. The lambdas capture
// nothing, as the hooks are plain function pointers.
void InstallPanels() {
  PLAYERPANELHOOKS hooks = {};
  hooks.partyCountMembers = [] { return uint32_t(s_members.size()); };
  // Null for a GUID without a record; statistics for someone outside the party end here.
  hooks.partyGetMemberData = [](uint64_t guid) -> PARTYMEMBERSTATS* {
    auto it = s_members.find(guid);
    return it == s_members.end() ? nullptr : &it->second;
  };
  hooks.merchantShow = [](uint64_t vendor, const PLAYERVENDORROW* rows, uint32_t count) {
    std::string text = "show " + std::to_string(vendor == kVendor) + " " + std::to_string(count);
    // First and last item tell which rows arrived without listing them. An empty list must skip
    // this, since count - 1 would wrap.
    if (count) text += " " + std::to_string(rows[0].values[1]) + ".." + std::to_string(rows[count - 1].values[1]);
    Call(text);
  };
  hooks.merchantUpdateAvailable = [](uint64_t, uint32_t slot, uint32_t available) {
    Call("avail " + std::to_string(slot) + "=" + std::to_string(available));
  };
  hooks.classTrainerSetNpc = [](uint64_t trainer, uint32_t type) {
    Call("trainer " + std::to_string(trainer == kVendor) + " " + std::to_string(type));
  };
  hooks.classTrainerSetServices = [](const TRAINERSERVICES& s) {
    std::string text = "services " + std::to_string(s.count);
    // Writes spell, state, cost, level, third ability and the zeros column for a service, so a
    // column read at the wrong offset shows up in the text.
    for (uint32_t i = 0; i < s.count; ++i)
      text += " " + std::to_string(s.spells[i]) + "/" + std::to_string(s.states[i]) + "/" +
              std::to_string(s.moneyCosts[i]) + "/" + std::to_string(s.levels[i]) + "/" +
              std::to_string(s.abilities[2][i]) + "/" + std::to_string(s.zeros[i]);
    Call(text + " " + s.greeting);
  };
  hooks.guildRegistrarShow = [](uint64_t vendor, const PETITIONCHARTER& charter) {
    Call("registrar " + std::to_string(vendor == kVendor) + " " + std::to_string(charter.index) + " " +
         std::to_string(charter.cost));
  };
  hooks.petitionSetCurrent = [](uint64_t item, uint32_t id) {
    Call("petition " + std::to_string(item == kItem) + " " + std::to_string(id));
  };
  hooks.petitionSetSignatures = [](uint32_t count, const uint64_t* signers, const uint32_t* values) {
    std::string text = "signatures " + std::to_string(count);
    for (uint32_t i = 0; i < count; ++i) text += " " + std::to_string(signers[i]) + "/" + std::to_string(values[i]);
    Call(text);
  };
  hooks.petitionAddSignature = [](uint64_t item, uint64_t signer) {
    Call("sign " + std::to_string(item == kItem) + " " + std::to_string(signer));
  };
  hooks.buffFrameSetEndTime = [](uint32_t slot, uint32_t endTime) {
    // The end time depends on the clock, so a yes or no is written: a duration of 4000 ms leaves
    // at most 5000. An end time already past would wrap to a huge unsigned number and give 0.
    Call("buff " + std::to_string(slot) + " " + std::to_string(endTime - OsGetTickCount() <= 5000));
  };
  PlayerSetPanelHooks(&hooks);
}

std::vector<std::string> s_console;

class PlayerServicesTest : public ::testing::Test {
protected:
  void SetUp() override {
    objtest::EnterWorld(&m_client);
    FrameScript_Initialize();
    ScriptEventNames();
    FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
    FrameScript_ExecuteText(kTexts, "texts");
    // The recorder hears just the events listed here; a test that expects another one has to add
    // it first.
    m_events.Start(
        {"UI_ERROR_MESSAGE", "CHAT_MSG_SYSTEM", "PARTY_INVITE_REQUEST", "PARTY_INVITE_CANCEL", "PARTY_MEMBERS_CHANGED",
         "PARTY_MEMBER_DISABLE", "PARTY_LEADER_CHANGED", "PARTY_LOOT_METHOD_CHANGED", "UNIT_HEALTH", "UNIT_MAXHEALTH",
         "UNIT_MANA", "UNIT_MAXMANA", "UNIT_RAGE", "UNIT_MAXRAGE", "UNIT_PVP_UPDATE", "PETITION_CLOSED",
         "GUILD_REGISTRAR_CLOSED", "ITEM_LOCK_CHANGED", "UNIT_COMBAT"},
        kRecord);
    // The services must exist before the player modules, whose handlers Deliver looks up in the
    // connection. TearDown takes the modules down in the opposite order, the services after them.
    ClientServices_Initialize(nullptr);
    PlayerInitialize();
    PlayerClientInitialize();
    FriendListInitialize();
    GAMEUIWORLDHOOKS ui = {};
    ui.partyMemberGuid = PartyGetMemberGuid;
    // Names come from the cache without asking the server. A GUID that is not cached gives null,
    // which is how kDi stays nameless.
    ui.nameOf = [](uint64_t guid) -> const char* {
      const NameCache* name = g_nameCache.GetRecord(guid, nullptr, nullptr, 0);
      return name ? name->m_name : nullptr;
    };
    GameUIWorldSetHooks(&ui);
    InstallPanels();
    // Console lines go to s_console for the test; the handler that was there before is kept and
    // put back in TearDown.
    m_previousConsole = ConsoleSetWriteHandler([](const char* text, uint32_t) { s_console.push_back(text); });
    PartyMembersChanged();
    // The loot method is module state and outlives a test, so it goes back to 0; otherwise a list
    // with the same method could differ in the events it fires.
    PartySetLootMethod(0, 0);
    // The recorders are emptied after the party was reset, so traces of SetUp do not reach the
    // first comparison.
    s_calls.clear();
    s_members.clear();
    s_console.clear();
    for (uint64_t guid : {kPlayer, kBo, kCy}) CacheName(guid);
    m_events.Take();
  }
  void TearDown() override {
    // The trainer last asked is remembered outside the fixture; left in place, it would let a
    // later test's list through.
    PlayerNpcRequestsClear();
    ConsoleSetWriteHandler(m_previousConsole);
    PlayerSetPanelHooks(nullptr);
    GameUIWorldSetHooks(nullptr);
    PlayerMerchantClear();
    // The name cache is global, so the names added by SetUp are taken out again one by one.
    for (uint64_t guid : {kPlayer, kBo, kCy}) g_nameCache.RemoveRecord(guid);
    FriendListShutdown();
    PlayerClientShutdown();
    PlayerShutdown();
    ClientServices_Destroy();
    m_events.Stop();
    FrameScript_SetEventNames(nullptr, 0);
    FrameScript_Destroy();
    objtest::LeaveWorld();
  }

  static void CacheName(uint64_t guid) {
    static const std::map<uint64_t, const char*> kNames = {{kPlayer, "Ana"}, {kBo, "Bo"}, {kCy, "Cy"}};
    NameCache name = {};
    // at() throws for a GUID that has no entry, so a new cached player needs its name in the map
    // first.
    strcpy(name.m_name, kNames.at(guid));
    name.m_guid = guid;
    g_nameCache.AddRecord(&name, guid);
  }

  // Runs the registered handler on a body; returns its result.
  int32_t Deliver(NETMESSAGE msgId, const Bytes& body, uint32_t* read = nullptr) {
    MESSAGE_HANDLER handler = g_clientConnection->m_handlers[msgId];
    EXPECT_NE(handler, nullptr) << msgId;
    CDataStore msg;
    msg.PutData(body.b.data(), uint32_t(body.b.size()));
    msg.Finalize();
    // Without a handler the result is 0, which differs from the 1 that the tests expect of a
    // handled message.
    int32_t result = handler ? handler(nullptr, msgId, 0, &msg) : 0;
    // Filled on request with the position the handler reached, for tests that check how much of a
    // body was consumed.
    if (read) *read = msg.m_read;
    return result;
  }
  // Not part of SetUp, because the vendor test first needs a world without the active player.
  void MakePlayer() {
    objtest::DispatchUpdate(&m_client, {testupdate::Create(kPlayer, 4, testupdate::Move(), {}, 0x1)});
    m_events.Take();
  }
  // Can be called again with other flags for the same GUID, as the charter test does for each of
  // its cases. The events of the creation are dropped.
  void MakeVendor(uint32_t npcFlags) {
    objtest::DispatchUpdate(&m_client,
                            {testupdate::Create(kVendor, 3, testupdate::Move(), {{UNIT_NPC_FLAGS, npcFlags}}, 0)});
    m_events.Take();
  }
  // Hands over the lines and empties the record, so a comparison covers what was written since the
  // last one. Calls() does the same for the panels.
  std::string Console() {
    std::string text;
    for (const std::string& line : s_console) text += line + ";";
    s_console.clear();
    return text;
  }
  std::string Calls() {
    std::string text = s_calls;
    s_calls.clear();
    return text;
  }

  NetClient m_client;
  ScriptEventRecorder m_events;
  CONSOLEWRITEHANDLER m_previousConsole = nullptr;
};

Body Name(const std::string& name) { return Body().str(name); }

}  // namespace

TEST_F(PlayerServicesTest, InvitationsLeaderAndDisbanding) {
  MakePlayer();
  struct Case {
    NETMESSAGE msgId;
    Body body;
    const char* seen;
  } cases[] = {
      {SMSG_GROUP_INVITE, Name("Bo"), "PARTY_INVITE_REQUEST:Bo;!invited by Bo;"},
      {SMSG_GROUP_CANCEL, Name("Bo"), "PARTY_INVITE_CANCEL;"},
      {SMSG_GROUP_DECLINE, Name("Bo"), "!Bo declines;"},
      {SMSG_GROUP_SET_LEADER, Name("Bo"), "!Bo leads;"},
      // The player's own name in another case.
      {SMSG_GROUP_SET_LEADER, Name("aNA"), "!you lead;"},
      // A name longer than its 48 bytes is cut.
      {SMSG_GROUP_DECLINE, Name(std::string(60, 'z')), "!zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz declines;"},
      // No party: the disbanding shows nothing but still empties the roster.
      {SMSG_GROUP_DESTROYED, Body(), "PARTY_MEMBERS_CHANGED;"},
  };
  // The cases run in one world and in order. The disbanding comes last, still without a party, and
  // is repeated below with one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seen);
    EXPECT_EQ(Deliver(c.msgId, c.body), 1);
    EXPECT_EQ(m_events.Take(), c.seen);
  }
  // With Bo in the party, the disbanding now has something to report and shows its message before
  // the roster is emptied.
  Deliver(SMSG_GROUP_LIST, GroupList({{"Bo", kBo, 1}}, kBo, 0));
  m_events.Take();
  Deliver(SMSG_GROUP_DESTROYED, Body());
  EXPECT_EQ(m_events.Take(), "!disbanded;PARTY_MEMBERS_CHANGED;");
  EXPECT_EQ(PartyGetMemberGuid(0), 0u);
  Deliver(SMSG_GROUP_LIST, GroupList({{"Bo", kBo, 1}}, kBo, 0));
  m_events.Take();
  Deliver(SMSG_GROUP_UNINVITE, Body());
  // Being removed reports in the other order than the disbanding: the roster is emptied first and
  // the message follows.
  EXPECT_EQ(m_events.Take(), "PARTY_MEMBERS_CHANGED;!uninvited;");
  EXPECT_EQ(PartyGetLeader(), 0u);
}

TEST_F(PlayerServicesTest, GroupListJoinsLeavesAndLootRules) {
  MakePlayer();
  // A first list: no join lines.
  Deliver(SMSG_GROUP_LIST, GroupList({{"Bo", kBo, 1}, {"Di", kDi, 0}}, kBo, 1));
  // The loot line and event come last, after the members and the leader; method 1 gives "rr".
  EXPECT_EQ(m_events.Take(),
            "PARTY_MEMBERS_CHANGED;PARTY_MEMBERS_CHANGED;PARTY_MEMBERS_CHANGED;PARTY_LEADER_CHANGED;!rr;"
            "PARTY_LOOT_METHOD_CHANGED;");
  EXPECT_EQ(PartyGetMemberGuid(0), kBo);
  EXPECT_EQ(PartyGetMemberGuid(1), kDi);
  // Cy joins; Bo (cached) and Di (not cached) leave; only Bo's leave shows.
  Deliver(SMSG_GROUP_LIST, GroupList({{"Cy", kCy, 1}}, kCy, 2, kCy));
  // Joins are told before the leader changes and leaves after it. Di leaves without a line because
  // no name is known. Method 2 adds a second line that names the master, Cy.
  EXPECT_EQ(m_events.Take(),
            "PARTY_MEMBERS_CHANGED;!Cy joins;PARTY_MEMBERS_CHANGED;PARTY_LEADER_CHANGED;!Bo leaves;!master;!looter Cy;"
            "PARTY_LOOT_METHOD_CHANGED;");
  // An empty list reads no loot rules and keeps them.
  Deliver(SMSG_GROUP_LIST, GroupList({}, 0));
  // Still 2 from the list before, although the roster is now empty.
  EXPECT_EQ(PartyGetLootMethod(), 2u);
  EXPECT_EQ(PartyGetMemberGuid(0), 0u);
  m_events.Take();
  // Six members: the party keeps four; the joins are computed over all six.
  Deliver(SMSG_GROUP_LIST, GroupList({{"Bo", kBo, 1}}, kBo, 2, kCy));
  m_events.Take();
  std::vector<Member> six;
  // GUIDs 0x100 to 0x105 tell the six apart although they share the name X, which lets the join
  // lines be counted by one search text.
  for (uint64_t i = 0; i < 6; ++i) six.push_back({"X", 0x100 + i, 1});
  Deliver(SMSG_GROUP_LIST, GroupList(six, kBo, 2, kCy));
  std::string seen = m_events.Take();
  size_t joins = 0;
  // Searching on from one place behind the last hit counts each line once and ends when nothing
  // more is found.
  for (size_t at = seen.find("!X joins"); at != std::string::npos; at = seen.find("!X joins", at + 1)) ++joins;
  EXPECT_EQ(joins, 6u);
  EXPECT_NE(seen.find("!Bo leaves"), std::string::npos);
  // The fourth and last slot holds the fourth entry of the list, so the party keeps the first four
  // in their order.
  EXPECT_EQ(PartyGetMemberGuid(3), 0x103u);
}

TEST_F(PlayerServicesTest, AMemberTheListSaysWentOfflineIsDisabled) {
  MakePlayer();
  // Starts with one member online and one offline, so that the next list holds both a change and a
  // state that stays.
  Deliver(SMSG_GROUP_LIST, GroupList({{"Bo", kBo, 1}, {"Di", kDi, 0}}, kBo, 0));
  m_events.Take();
  // Bo goes offline (slot 1); Di stays offline and hears nothing new.
  Deliver(SMSG_GROUP_LIST, GroupList({{"Bo", kBo, 0}, {"Di", kDi, 0}}, kBo, 0));
  EXPECT_EQ(
      m_events.Take(),
      "PARTY_MEMBERS_CHANGED;PARTY_MEMBERS_CHANGED;PARTY_MEMBER_DISABLE:1;PARTY_MEMBERS_CHANGED;PARTY_LEADER_CHANGED;"
      "PARTY_LOOT_METHOD_CHANGED;");
  // The member at index 0 is reported as 1 in the event, since the script side counts from 1.
  EXPECT_FALSE(PartyGetMemberData(0)->enabled);
  // Offline again: no second disable.
  Deliver(SMSG_GROUP_LIST, GroupList({{"Bo", kBo, 0}, {"Di", kDi, 0}}, kBo, 0));
  // Bo was already disabled by the list before, so the event marks the change to offline and not
  // the offline state.
  EXPECT_EQ(m_events.Take().find("PARTY_MEMBER_DISABLE"), std::string::npos);
}

TEST_F(PlayerServicesTest, GroupListCountPastTheBodyStops) {
  MakePlayer();
  // 2^32-1 members announced, one present: one member, no endless loop.
  Body body;
  // Behind the one entry follow the leader and the loot rules. The loop must end with the body and
  // not with the count, and these left-over bytes must not turn into a second member, so slot 1
  // stays 0.
  body.u32(0xFFFFFFFFu).str("Bo").u64(kBo).u8(1).u64(kBo).u8(0).u64(0);
  EXPECT_EQ(Deliver(SMSG_GROUP_LIST, body), 1);
  EXPECT_EQ(PartyGetMemberGuid(0), kBo);
  EXPECT_EQ(PartyGetMemberGuid(1), 0u);
}

TEST_F(PlayerServicesTest, MemberStatisticsFillTheRecordAndFireUnitEvents) {
  MakePlayer();
  Deliver(SMSG_GROUP_LIST, GroupList({{"Bo", kBo, 1}}, kBo, 0));
  // The statistics are written into a record that the party panel owns, so it has to exist before
  // the first message.
  s_members[kBo] = PARTYMEMBERSTATS();
  m_events.Take();
  struct Case {
    Body body;
    const char* seen;
  } cases[] = {
      // Max power 0 → 50 and the PvP bit set.
      {Stats(kBo, 70, 0, 50, PARTY_STATUS_ONLINE | PARTY_STATUS_PVP),
       "UNIT_HEALTH:party1;UNIT_MAXHEALTH:party1;UNIT_MANA:party1;UNIT_MAXMANA:party1;PARTY_MEMBERS_CHANGED;"
       "UNIT_PVP_UPDATE:party1;"},
      // Nothing changed of the two: rage events only.
      {Stats(kBo, 60, 1, 50, PARTY_STATUS_ONLINE | PARTY_STATUS_PVP),
       "UNIT_HEALTH:party1;UNIT_MAXHEALTH:party1;UNIT_RAGE:party1;UNIT_MAXRAGE:party1;"},
      // A power type without events.
      {Stats(kBo, 50, 9, 50, PARTY_STATUS_ONLINE | PARTY_STATUS_PVP), "UNIT_HEALTH:party1;UNIT_MAXHEALTH:party1;"},
      // Not a member: nothing.
      {Stats(kCy, 1, 0, 1, 0), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seen);
    uint32_t read = 0;
    EXPECT_EQ(Deliver(SMSG_PARTY_MEMBER_STATS, c.body, &read), 1);
    // Also holds for Cy, who has no record: the message is read to its end even though nothing is
    // stored.
    EXPECT_EQ(read, c.body.b.size());
    EXPECT_EQ(m_events.Take(), c.seen);
  }
  const PARTYMEMBERSTATS& bo = s_members[kBo];
  // The values of the last case for Bo. The message for Cy came after it and has left this record
  // alone.
  EXPECT_EQ(bo.health, 50u);
  EXPECT_EQ(bo.powerType, 9u);
  EXPECT_EQ(bo.level, 12u);
  EXPECT_EQ(bo.areaId, 40u);
  EXPECT_FLOAT_EQ(bo.position[2], 3.5f);
  // A cut message changes nothing.
  Body cut = Stats(kBo, 1, 0, 1, 0);
  // 20 bytes still hold the GUID and the new health of 1, but the message ends inside a later
  // column. Health stays 50, so the record may be written just after the whole message was read.
  cut.b.resize(20);
  Deliver(SMSG_PARTY_MEMBER_STATS, cut);
  EXPECT_EQ(s_members[kBo].health, 50u);
}

TEST_F(PlayerServicesTest, PartyCommandResults) {
  MakePlayer();
  struct Case {
    uint32_t operation, result;
    const char* seen;
  } cases[] = {
      {0, 0, "!you invite Bo;"},
      {1, 0, ""},
      {2, 0, "PARTY_MEMBERS_CHANGED;!you leave;"},
      {5, 1, "!no Bo;"},
      {0, 2, "!Bo not in;"},
      {0, 3, "!full;"},
      {0, 4, "!Bo in one;"},
      {0, 5, "!no group;"},
      {0, 6, "!not leader;"},
      {0, 7, "!faction;"},
      {0, 8, "!Bo ignores;"},
      {0, 9, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seen);
    Body body;
    body.u32(c.operation).str("Bo").u32(c.result);
    Deliver(SMSG_PARTY_COMMAND_RESULT, body);
    EXPECT_EQ(m_events.Take(), c.seen);
  }
}

// With a count of 0 a reason byte follows. Reason 0 still opens an empty window, 3 and 4 just
// write to the console, and an unknown one such as 9 does nothing. The result is 1 in each of
// these cases and 0 without the active player.
TEST_F(PlayerServicesTest, VendorListsOpenTheMerchantWindow) {
  // Without the active player nothing is read.
  EXPECT_EQ(Deliver(SMSG_LIST_INVENTORY, VendorList(kVendor, 3, 3)), 0);
  MakePlayer();
  struct Case {
    Body body;
    const char* calls;
    const char* console;
  } cases[] = {
      {VendorList(kVendor, 3, 3), "show 1 3 100..102;", ""},
      {Body().u64(kVendor).u8(0).u8(0), "show 1 0;", "Vendor has no inventory;"},
      {Body().u64(kVendor).u8(0).u8(3), "", "Vendor is dead;"},
      {Body().u64(kVendor).u8(0).u8(4), "", "You can't shop while dead.;"},
      {Body().u64(kVendor).u8(0).u8(9), "", ""},
      // 200 rows: the table's 128 are shown, the rest skipped.
      {VendorList(kVendor, 200, 200), "show 1 128 100..227;", ""},
      // Rows announced but cut: the whole rows read are shown.
      {VendorList(kVendor, 5, 2), "show 1 2 100..101;", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.calls);
    EXPECT_EQ(Deliver(SMSG_LIST_INVENTORY, c.body), 1);
    EXPECT_EQ(Calls(), c.calls);
    EXPECT_EQ(Console(), c.console);
  }
  // The last list had two rows and an earlier one 128, so the third row must have been cleared and
  // not left over.
  EXPECT_EQ(PlayerMerchantItems()[2].values[0], 0u);
  EXPECT_EQ(PlayerMerchantVendor(), kVendor);
}

TEST_F(PlayerServicesTest, PurchasesAndFailuresUpdateTheRows) {
  MakePlayer();
  // Slot 7 occurs twice.
  Body list;
  // Rows at index 0 and 2 share slot 7, and slot 8 lies between them at index 1; updates go by
  // slot and not by index.
  list.u64(kVendor).u8(3).add(VendorRow(7, 1, 4)).add(VendorRow(8, 2, 4)).add(VendorRow(7, 3, 4));
  Deliver(SMSG_LIST_INVENTORY, list);
  Calls();
  Deliver(SMSG_BUY_ITEM, Body().u64(kVendor).u32(8).u32(3));
  EXPECT_EQ(Calls(), "avail 8=3;");
  // The client's own row changes along with the panel, from 4 to 3.
  EXPECT_EQ(PlayerMerchantItems()[1].values[3], 3u);
  // Another vendor's answer changes nothing.
  Deliver(SMSG_BUY_ITEM, Body().u64(kVendor + 1).u32(8).u32(0));
  Deliver(SMSG_BUY_FAILED, Body().u64(kVendor + 1).u32(8).u8(1));
  EXPECT_EQ(Calls(), "");
  // The foreign vendor's failure still shows its error; what the vendor check holds back is the
  // change of the rows.
  EXPECT_EQ(m_events.Take(), "!sold out;");
  Deliver(SMSG_BUY_FAILED, Body().u64(kVendor).u32(7).u8(1));
  // Reason 1 sets the slot's stock to 0 in both rows that carry it, hence two equal calls.
  EXPECT_EQ(Calls(), "avail 7=0;avail 7=0;");
  EXPECT_EQ(m_events.Take(), "!sold out;");
  struct Case {
    uint8_t reason;
    const char* seen;
  } failures[] = {{0, "!not found;"}, {2, "!poor;"}, {3, "!not found;"}, {4, "!hates;"},      {5, "!far;"}, {6, ""},
                  {7, "!sold out;"},  {8, "!max;"},  {9, "!not found;"}, {200, "!not found;"}};
  for (const Case& c : failures) {
    SCOPED_TRACE(c.seen);
    Deliver(SMSG_BUY_FAILED, Body().u64(kVendor).u32(8).u8(c.reason));
    EXPECT_EQ(m_events.Take(), c.seen);
  }
  // None of these reasons touches the stock. Even 7, which shows the same text as reason 1, leaves
  // the rows as they are.
  EXPECT_EQ(Calls(), "");
  struct Sell {
    uint8_t result;
    const char* seen;
  } sells[] = {{0, ""},  // the server's item update unlocks it
               {1, "!not found;ITEM_LOCK_CHANGED;"},
               {2, "!not interested;ITEM_LOCK_CHANGED;"},
               {3, "!hates;ITEM_LOCK_CHANGED;"},
               {4, "!not owner;ITEM_LOCK_CHANGED;"},
               {5, "ITEM_LOCK_CHANGED;"},
               {6, "!bag;ITEM_LOCK_CHANGED;"},
               {7, "ITEM_LOCK_CHANGED;"}};
  for (const Sell& c : sells) {
    SCOPED_TRACE(c.seen);
    Deliver(SMSG_SELL_ITEM, Body().u64(kVendor).u64(kItem).u8(c.result));
    EXPECT_EQ(m_events.Take(), c.seen);
  }
}

TEST_F(PlayerServicesTest, TrainerListsFromTheTrainerTalkedTo) {
  MakePlayer();
  Body list;
  // The GUID is followed by the trainer's type, 2, and the number of services, 2. Then come two
  // rows of 38 bytes and the greeting as a string.
  list.u64(kVendor).u32(2).u32(2);
  list.u32(133).u8(0).u32(100).u32(1).u32(2).u8(4).u32(0).u32(0).u32(0).u32(0).u32(11);
  list.u32(134).u8(2).u32(200).u32(0).u32(0).u8(10).u32(6).u32(5).u32(0).u32(0).u32(12);
  list.str("Hail");
  // Nobody asked this trainer: dropped.
  EXPECT_EQ(Deliver(SMSG_TRAINER_LIST, list), 1);
  // Neither a request nor a talk names this trainer, so the list is dropped, though the message
  // still counts as handled.
  EXPECT_EQ(Calls(), "");
  // The trainer asked, then the NPC talked to.
  PlayerTrainerList(kVendor);
  // The request first sets the panel to no trainer and type 0, so an older list does not stand
  // there until the answer comes.
  EXPECT_EQ(Calls(), "trainer 0 0;");
  Deliver(SMSG_TRAINER_LIST, list);
  EXPECT_EQ(Calls(), "trainer 1 2;services 2 133/0/100/4/11/0 134/2/200/10/12/0 Hail;");
  // Forgets the request, and the same list is dropped again; this shows that it was the request
  // that let it through.
  PlayerNpcRequestsClear();
  Deliver(SMSG_TRAINER_LIST, list);
  EXPECT_EQ(Calls(), "");
  // A talk under way is the second way to be accepted and gives the same result as the request
  // did.
  NpcInteractionSet(kVendor, 0);
  Deliver(SMSG_TRAINER_LIST, list);
  EXPECT_EQ(Calls(), "trainer 1 2;services 2 133/0/100/4/11/0 134/2/200/10/12/0 Hail;");
  // 2^32-1 services announced, one present: the columns hold what the body holds.
  Body huge;
  // The count must not size the columns or drive the loop by itself: the body ends after one
  // service. The check below asks just that some service arrived.
  huge.u64(kVendor).u32(0).u32(0xFFFFFFFFu);
  huge.u32(135).u8(0).u32(1).u32(0).u32(0).u8(1).u32(0).u32(0).u32(0).u32(0).u32(0).str("");
  Deliver(SMSG_TRAINER_LIST, huge);
  std::string calls = Calls();
  EXPECT_EQ(calls.find("services 0"), std::string::npos) << calls;
  // Ends the talk that was set by hand, as it is kept outside the fixture.
  NpcInteractionEnd();

  struct Case {
    uint32_t error;
    const char* console;
  } cases[] = {{0, "Trainer service 133 unavailable;"},
               {1, "Not enough money for trainer service 133;"},
               {2, "Not enough skill points for trainer service 133;"},
               {3, ""}};
  for (const Case& c : cases) {
    Deliver(SMSG_TRAINER_BUY_FAILED, Body().u64(kVendor).u32(133).u32(c.error));
    EXPECT_EQ(Console(), c.console);
  }
}

TEST_F(PlayerServicesTest, CharterListsOpenTheRegistrar) {
  MakePlayer();
  struct Case {
    uint32_t npcFlags, count, firstFlags;
    const char* calls;
  } cases[] = {
      {0x300, 1, 1, "registrar 1 1 1000;"},
      {0x100, 1, 1, ""},  // a petitioner that sells no tabards
      {0x300, 3, 0, ""},  // the first charter is not offered, whatever follows
      {0x300, 0, 0, ""},
      {0x300, 20, 1, "registrar 1 1 1000;"},  // ten kept, the rest skipped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.calls);
    MakeVendor(c.npcFlags);
    uint32_t read = 0;
    Body body = Charters(kVendor, c.count, c.firstFlags);
    EXPECT_EQ(Deliver(SMSG_PETITION_SHOWLIST, body, &read), 1);
    // The rows beyond the ten kept are still read: 20 charters make 9 + 20 * 20 = 409 bytes, and
    // the handler ends exactly there. The refused lists are read to their end as well.
    EXPECT_EQ(read, body.b.size());
    EXPECT_EQ(Calls(), c.calls);
  }
}

TEST_F(PlayerServicesTest, SignaturesSignResultsDeclinesAndTurnIns) {
  MakePlayer();
  Body signatures;
  // The charter item, its owner Bo, the petition's number 9 and two signers, each with a value.
  // The panel gets the number first and then the signers, 82 for Cy and 83 for Di.
  signatures.u64(kItem).u64(kBo).u32(9).u8(2).u64(kCy).u32(1).u64(kDi).u32(2);
  Deliver(SMSG_PETITION_SHOW_SIGNATURES, signatures);
  EXPECT_EQ(Calls(), "petition 1 9;signatures 2 82/1 83/2;");
  // With the owner on the ignore list the whole message is dropped, including the call that would
  // set the current petition.
  g_friendList->m_ignore[0] = kBo;
  Deliver(SMSG_PETITION_SHOW_SIGNATURES, signatures);
  EXPECT_EQ(Calls(), "");
  // Taken back at once, because Bo signs in the cases below.
  g_friendList->m_ignore[0] = 0;

  struct Case {
    uint64_t signer;
    uint32_t result;
    const char* seen;
    const char* calls;
    const char* console;
  } cases[] = {
      {kPlayer, 0, "!signed;PETITION_CLOSED;", "", ""},
      {kPlayer, 1, "!already;", "", ""},
      {kPlayer, 2, "!in guild;", "", ""},
      {kPlayer, 3, "!creator;", "", ""},
      {kPlayer, 4, "", "", "Petition error;"},
      // Another player: the line and the signature whatever the result.
      {kBo, 1, "!Bo signs;", "sign 1 81;", ""},
      {kDi, 0, "", "sign 1 83;", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seen);
    Deliver(SMSG_PETITION_SIGN_RESULTS, Body().u64(kItem).u64(c.signer).u32(c.result));
    EXPECT_EQ(m_events.Take(), c.seen);
    EXPECT_EQ(Calls(), c.calls);
    EXPECT_EQ(Console(), c.console);
  }
  Deliver(MSG_PETITION_DECLINE, Body().u64(kCy));
  Deliver(MSG_PETITION_DECLINE, Body().u64(kDi));
  // Di's refusal has no line either, for lack of a cached name.
  EXPECT_EQ(m_events.Take(), "!Cy refuses;");
  // Success closes the registrar, 2 and 4 have texts, and 1 goes to the console instead of the
  // error events.
  for (uint32_t result : {0u, 2u, 4u, 1u}) Deliver(SMSG_TURN_IN_PETITION_RESULTS, Body().u32(result));
  EXPECT_EQ(m_events.Take(), "GUILD_REGISTRAR_CLOSED;!in guild;!too few;");
  EXPECT_EQ(Console(), "Petition error;");
}

TEST_F(PlayerServicesTest, AuraDurationsHealsAndRest) {
  MakePlayer();
  Deliver(SMSG_UPDATE_AURA_DURATION, Body().u8(3).u32(4000));
  // Slot 56 is out of range and must not reach the buff display; the single call below belongs to
  // slot 3.
  Deliver(SMSG_UPDATE_AURA_DURATION, Body().u8(56).u32(4000));
  EXPECT_EQ(Calls(), "buff 3 1;");
  int64_t before = OsGetCachedTime();
  Deliver(SMSG_SET_REST_START, Body().u32(600));
  // The message tells how many seconds ago the rest began, so the start is 600 before now. The two
  // seconds of tolerance cover a clock that moves on during the test.
  EXPECT_NEAR(double(GameUIGetRestStart()), double(before - 600), 2.0);
  Deliver(SMSG_HEALSPELL_ON_PLAYER, Body().u32(25));
  Deliver(SMSG_HEALSPELL_ON_PLAYERS_PET, Body().u64(kBo).u32(25));
  // The heal of the player gives this one event; the one for the pet adds none.
  EXPECT_EQ(m_events.Take(), "UNIT_COMBAT:player;");
  uint32_t read = 0;
  Deliver(SMSG_BINDZONEREPLY, Body().u32(1).u32(2), &read);
  // Nothing is shown for this message, so the two values read are the sign that it was handled.
  EXPECT_EQ(read, 8u);
}

// Every message of these handlers, cut after its first bytes and with 64 bytes too
// many: read within the body, nothing past it, never a crash.
TEST_F(PlayerServicesTest, CutAndOversizedForms) {
  MakePlayer();
  MakeVendor(0x300);
  Deliver(SMSG_GROUP_LIST, GroupList({{"Bo", kBo, 1}}, kBo, 0));
  // Party, statistics record, talk and vendor are in place so that the handlers go beyond their
  // early exits, where the reading of a body matters.
  s_members[kBo] = PARTYMEMBERSTATS();
  NpcInteractionSet(kVendor, 0);
  Body trainer;
  // A complete list of one service with an empty greeting; cutting its last byte takes the
  // greeting's terminator away.
  trainer.u64(kVendor).u32(0).u32(1).u32(1).u8(0).u32(1).u32(0).u32(0).u8(1).u32(0).u32(0).u32(0).u32(0).u32(0).str("");
  const struct {
    NETMESSAGE msgId;
    Body body;
  } messages[] = {
      {SMSG_GROUP_INVITE, Name("Bo")},
      {SMSG_GROUP_CANCEL, Name("Bo")},
      {SMSG_GROUP_DECLINE, Name("Bo")},
      {SMSG_GROUP_SET_LEADER, Name("Bo")},
      {SMSG_GROUP_LIST, GroupList({{"Bo", kBo, 1}}, kBo, 0)},
      {SMSG_PARTY_MEMBER_STATS, Stats(kBo, 1, 0, 1, 0)},
      {SMSG_PARTY_COMMAND_RESULT, Body().u32(0).str("Bo").u32(0)},
      {SMSG_LIST_INVENTORY, VendorList(kVendor, 3, 3)},
      {SMSG_SELL_ITEM, Body().u64(kVendor).u64(kItem).u8(1)},
      {SMSG_BUY_ITEM, Body().u64(kVendor).u32(1).u32(1)},
      {SMSG_BUY_FAILED, Body().u64(kVendor).u32(1).u8(1)},
      {SMSG_TRAINER_LIST, trainer},
      {SMSG_TRAINER_BUY_FAILED, Body().u64(kVendor).u32(1).u32(0)},
      {SMSG_PETITION_SHOWLIST, Charters(kVendor, 1, 1)},
      {SMSG_PETITION_SHOW_SIGNATURES, Body().u64(kItem).u64(kBo).u32(9).u8(1).u64(kCy).u32(1)},
      {SMSG_PETITION_SIGN_RESULTS, Body().u64(kItem).u64(kBo).u32(0)},
      {MSG_PETITION_DECLINE, Body().u64(kCy)},
      {SMSG_TURN_IN_PETITION_RESULTS, Body().u32(0)},
      {SMSG_UPDATE_AURA_DURATION, Body().u8(1).u32(1)},
      {SMSG_HEALSPELL_ON_PLAYER, Body().u32(5)},
      {SMSG_HEALSPELL_ON_PLAYERS_PET, Body().u64(kBo).u32(5)},
      {SMSG_ITEM_PUSH_RESULT, Body().u64(kPlayer).u32(0).u32(1).u8(255).u32(0).u32(0).u32(0)},
      {SMSG_REMOVED_SPELL, Body().u8(1).u8(0)},
      {SMSG_SET_REST_START, Body().u32(1)},
      {SMSG_BINDZONEREPLY, Body().u32(1).u32(2)},
  };
  for (const auto& m : messages) {
    SCOPED_TRACE(m.msgId);
    // Nothing at all, a few bytes, and all but the last one. For the names the three bytes are the
    // whole "Bo" and its terminator, and the last cut leaves the string unterminated.
    for (size_t cut : {size_t(0), size_t(3), m.body.b.size() - 1}) {
      Body shorter = m.body;
      shorter.b.resize(cut);
      uint32_t read = 0;
      EXPECT_EQ(Deliver(m.msgId, shorter, &read), 1);
      // The read position may stand one past a cut body but no further.
      EXPECT_LE(read, shorter.b.size() + 1);
    }
    Body longer = m.body;
    // The filler is not zero, so a string read that ran on into it would find no terminator there.
    longer.b.resize(longer.b.size() + 64, 0xEE);
    uint32_t read = 0;
    EXPECT_EQ(Deliver(m.msgId, longer, &read), 1);
    EXPECT_LE(read, longer.b.size());
  }
}
