// The active player's requests byte for byte, the checks before them, the choice
// of an NPC's service, the taxi and item-read answers, the spirit healer and the
// resurrection answer, over the melee tests' world.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "ClientServices/ClientServices.h"
#include "DBClient.h"
#include "MeleeTestSupport.h"
#include "NpcInteraction.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "Player.h"
#include "PlayerObject.h"
#include "PlayerPanelHooks.h"
#include "PlayerRequests.h"
#include "PlayerWords.h"
#include "TableRows.h"
#include "TestClientDB.h"
#include "UnitClientHooks.h"
#include "UnitTracking.h"

using namespace meleetest;
using testupdate::Bytes;

namespace {

// The hooks print the low 16 bits of a GUID, so this one reads as 1024 (0x0400) in the expected
// panel calls and kBag as 16 (0x0010).
const uint64_t kNpc = 0xF130000000000400ull;
const uint64_t kOther = 0xF130000000000500ull;
const uint64_t kBag = 0x4000000000000010ull;
const uint64_t kBankBag = 0x4000000000000011ull;
const uint64_t kAny = 0x1122334455667788ull;  // any GUID a request carries
const uint32_t kNpcFlags = UNIT_NPC_FLAGS;
// An index into m_playerData and not an amount; the spirit healer test stores 7900 there.
const uint32_t kNextLevelXp = 155;

// Script globals with short texts, so an expected event string shows which error was chosen.
const char kStrings[] =
    "ERR_TICKET_NO_TEXT = 'No text.' ERR_TAXINOTENOUGHMONEY = 'Poor.' ERR_TAXINOPATHS = 'No paths.' "
    "ERR_CANT_INTERACT_SHAPESHIFTED = 'Shifted.' ERR_EMBLEMERROR_NOTABARDGEOSET = 'No tabard.'";

// Lives outside the fixture because the panel hooks are plain function pointers and cannot reach a
// test's members. SetUp empties it for that reason.
std::vector<std::string> s_panelCalls;

// The start of an expected message: the opcode as 32 bits, to which the case adds its body.
// Request(411).u32(9) is therefore eight bytes.
Bytes Request(uint32_t opcode) { return Bytes().u32(opcode); }

class PlayerRequestsTest : public MeleeWorld {
protected:
  // The connection services start before PlayerInitialize, because Deliver later finds the
  // module's handlers in the connection's table. The records are emptied last, after the player
  // was added, so that a test sees just its own messages, events and console lines.
  void SetUp() override {
    MeleeWorld::SetUp();
    ClientServices_Initialize(nullptr);
    PlayerInitialize();
    Run(kStrings);
    LoadTaxiNodes();
    PLAYERPANELHOOKS panels = {};
    panels.taxiMapOpen = [](uint64_t guid, uint32_t node, uint64_t a, uint64_t b) {
      s_panelCalls.push_back("open " + std::to_string(guid & 0xFFFF) + " " + std::to_string(node) + " " +
                             std::to_string(a) + " " + std::to_string(b));
    };
    panels.taxiMapClose = [] { s_panelCalls.push_back("close"); };
    panels.itemTextShowPage = [](uint64_t guid, bool translate) {
      s_panelCalls.push_back("page " + std::to_string(guid & 0xFFFF) + " " + std::to_string(translate));
    };
    // The object whose text counts as open. A failed read of kOther can thus close the text
    // window, while one of kBag leaves it alone.
    panels.itemTextGetObject = [] { return kOther; };
    PlayerSetPanelHooks(&panels);
    s_panelCalls.clear();
    m_player = AddActivePlayer();
    m_sent.clear();
    m_events.Take();
    objtest::g_console.clear();
  }
  // Undoes SetUp in reverse: the hooks go first, then the player module, then the services it
  // registered with, and the world last.
  void TearDown() override {
    PlayerSetPanelHooks(nullptr);
    UnitClientSetHooks(nullptr);
    PlayerShutdown();
    ClientServices_Destroy();
    MeleeWorld::TearDown();
  }
  static void LoadTaxiNodes() {
    // The table is global and outlives a test, so the first test that needs it fills it and the
    // later ones reuse it.
    if (g_taxiNodesDB.IsLoaded()) return;
    dbtest::KdbcWriter w(TaxiNodesRec::kColumnKinds);
    // Nodes 1 and 3 exist and node 2 does not, matching the mask 0x5 (bits 0 and 2) that the taxi
    // messages carry.
    w.GenericRow(1).GenericRow(3);
    tablerows::Load(&g_taxiNodesDB, w);
  }
  // The server's message through the handler the player module registered; the
  // bytes it read.
  uint32_t Deliver(NETMESSAGE msgId, const Bytes& body) {
    // A missing handler is reported by the expectation and then skipped below, so the test goes on
    // and returns 0 bytes read instead of calling through null.
    MESSAGE_HANDLER handler = g_clientConnection->m_handlers[msgId];
    EXPECT_NE(handler, nullptr) << msgId;
    CDataStore msg;
    msg.PutData(body.b.data(), uint32_t(body.b.size()));
    // Ends the writing; the handler then reads from the start, and m_read afterwards tells how far
    // it got.
    msg.Finalize();
    if (handler) handler(nullptr, msgId, 0, &msg);
    return msg.m_read;
  }
  // A new NPC each time (kNpc first).
  CGUnit_C* Npc(uint32_t flags, float x = 2.0f, uint32_t questStatus = 0) {
    // The second NPC of a test gets kNpc + 1, the third kNpc + 2, so a test that names kNpc means
    // the first one it made.
    CGUnit_C* npc = AddUnit(kNpc + m_npcs++, 3, x, {{kNpcFlags, flags}});
    // Set after the unit exists, since the status is a member of the object and not one of the
    // fields passed at creation. Whatever the creation sent is dropped next.
    npc->m_questGiverStatus = questStatus;
    m_sent.clear();
    return npc;
  }
  // A slot takes two 32-bit words, the low half first: slot 19 is written at offsets 38 and 39
  // from the head.
  void SetSlot(uint32_t slot, uint64_t guid) {
    m_player->m_playerData[PLAYER_FIELD_INV_SLOT_HEAD + 2 * slot] = uint32_t(guid);
    m_player->m_playerData[PLAYER_FIELD_INV_SLOT_HEAD + 2 * slot + 1] = uint32_t(guid >> 32);
  }
  // The expectation does not stop the test, so an empty list has to be answered with an empty
  // message instead of reading m_sent[0].
  std::vector<uint8_t> Only() {
    EXPECT_EQ(m_sent.size(), 1u);
    return m_sent.empty() ? std::vector<uint8_t>() : m_sent[0];
  }

  CGPlayer_C* m_player = nullptr;
  // The framework builds a new fixture for a test, so the count starts at 0 and the first NPC is
  // kNpc.
  uint64_t m_npcs = 0;
};

TEST_F(PlayerRequestsTest, RequestsByteForByte) {
  struct Case {
    const char* name;
    std::function<void()> send;
    Bytes expected;
  };
  // Names are sent with their terminator, hence 4 bytes for "Ana" and 6 for "Stuck". Functions
  // without parameters are stored directly, the others through a lambda that fixes their
  // arguments. "buy" ends in a second byte of 1 that the caller does not pass, whereas "buy in
  // slot" ends with the amount.
  const Case cases[] = {
      {"invite", [] { PlayerInviteByName("Ana"); }, Request(110).raw("Ana", 4)},
      {"uninvite", [] { PlayerUninviteByName("Ana"); }, Request(117).raw("Ana", 4)},
      {"uninvite guid", [] { PlayerUninviteByGuid(kAny); }, Request(118).u64(kAny)},
      {"accept group", PlayerAcceptGroup, Request(114)},
      {"decline group", PlayerDeclineGroup, Request(115)},
      {"leave group", PlayerLeaveGroup, Request(123)},
      {"loot method", [] { PlayerSetLootMethod(2, kAny); }, Request(122).u32(2).u64(kAny)},
      {"accept guild", PlayerAcceptGuild, Request(132)},
      {"decline guild", PlayerDeclineGuild, Request(133)},
      {"autostore", [] { PlayerAutoStoreLootItem(3); }, Request(262).u8(3)},
      {"store in slot", [] { PlayerStoreLootInSlot(19, 4, 2); }, Request(263).u8(19).u8(4).u8(2)},
      {"sell", [] { PlayerSellItem(kAny, kBag, 5); }, Request(414).u64(kAny).u64(kBag).u8(5)},
      {"buy", [] { PlayerBuyItem(kAny, 4711, 1); }, Request(416).u64(kAny).u32(4711).u8(1).u8(1)},
      {"buy in slot", [] { PlayerBuyItemInSlot(kAny, 4711, kBag, 3, 1); },
       Request(417).u64(kAny).u32(4711).u64(kBag).u8(3).u8(1)},
      {"query quest", [] { PlayerQuestGiverRequest(CMSG_QUESTGIVER_QUERY_QUEST, kAny, 9); },
       Request(388).u64(kAny).u32(9)},
      {"accept quest", [] { PlayerQuestGiverRequest(CMSG_QUESTGIVER_ACCEPT_QUEST, kAny, 9); },
       Request(391).u64(kAny).u32(9)},
      {"complete quest", [] { PlayerQuestGiverRequest(CMSG_QUESTGIVER_COMPLETE_QUEST, kAny, 9); },
       Request(392).u64(kAny).u32(9)},
      {"request reward", [] { PlayerQuestGiverRequest(CMSG_QUESTGIVER_REQUEST_REWARD, kAny, 9); },
       Request(394).u64(kAny).u32(9)},
      {"choose reward", [] { PlayerChooseQuestReward(kAny, 9, 2); }, Request(396).u64(kAny).u32(9).u32(2)},
      {"push quest", [] { PlayerPushQuestToParty(9); }, Request(411).u32(9)},
      {"remove quest", [] { PlayerRemoveQuest(4); }, Request(402).u8(4)},
      {"quest status", [] { PlayerQueryQuestGiverStatus(kAny); }, Request(384).u64(kAny)},
      {"taxi nodes", [] { PlayerQueryAvailableTaxiNodes(kAny); }, Request(426).u64(kAny)},
      {"activate taxi", [] { PlayerActivateTaxi(kAny, 1, 3); }, Request(427).u64(kAny).u32(1).u32(3)},
      {"signatures", [] { PlayerShowPetitionSignatures(kAny); }, Request(444).u64(kAny)},
      {"get ticket", PlayerGetGMTicket, Request(527)},
      {"delete ticket", PlayerDeleteGMTicket, Request(533)},
      {"update ticket", [] { PlayerUpdateGMTicket(2, "Stuck"); }, Request(517).u8(2).raw("Stuck", 6)},
      {"inspect", [] { PlayerInspect(kAny); }, Request(274).u64(kAny)},
      {"gossip", [] { PlayerGossipHello(kAny); }, Request(377).u64(kAny)},
      {"quest hello", [] { PlayerQuestGiverHello(kAny); }, Request(386).u64(kAny)},
      {"list", [] { PlayerListInventory(kAny); }, Request(412).u64(kAny)},
      {"trainer", [] { PlayerTrainerList(kAny); }, Request(430).u64(kAny)},
      {"binder", [] { PlayerBinderActivate(kAny); }, Request(435).u64(kAny)},
      {"banker", [] { PlayerBankerActivate(kAny); }, Request(437).u64(kAny)},
      {"petitions", [] { PlayerPetitionShowList(kAny); }, Request(441).u64(kAny)},
      {"battlefield", [] { PlayerBattlefieldList(kAny); }, Request(570).u64(kAny)},
      {"auction", [] { PlayerAuctionHello(kAny); }, Request(595).u64(kAny)},
      {"stable", [] { PlayerListStabledPets(kAny); }, Request(621).u64(kAny)},
      {"repop", CGPlayer_C::RepopRequest, Request(344)},
  };
  for (const Case& c : cases) {
    // Emptied before the call, so that Only() also proves that one call sends exactly one message.
    m_sent.clear();
    c.send();
    EXPECT_EQ(Only(), c.expected.b) << c.name;
  }
  // The trainer request does more than send: it remembers whom it asked, and the requests after it
  // in the table leave that in place.
  EXPECT_EQ(PlayerGetAskedTrainer(), kAny);
}

TEST_F(PlayerRequestsTest, ChecksBeforeSending) {
  // A player the client never saw is neither invited nor promoted; GUID 0 is
  // neither inspected nor its signatures shown; money needs a loot target.
  EXPECT_EQ(PlayerInviteByGuid(kOther), 0);
  // Returns 0 like the invitation, so a caller can tell that no request went out.
  EXPECT_EQ(PlayerPromoteToLeader(kOther), 0);
  PlayerInspect(0);
  PlayerShowPetitionSignatures(0);
  PlayerLootMoney();
  // No resurrection was offered in this test, so there is nobody to answer and nothing is sent.
  PlayerSendResurrectResponse(true);
  EXPECT_TRUE(m_sent.empty());
  // With a loot target the same call that was silent above now sends its request, an opcode
  // without a body.
  m_player->m_lootGUID = kBoar;
  PlayerLootMoney();
  EXPECT_EQ(Only(), Request(348).b);
}

TEST_F(PlayerRequestsTest, GMTickets) {
  // An empty text is refused with an error by both the new and the changed ticket, which accounts
  // for the two equal events.
  PlayerNewGMTicket(1, "");
  PlayerUpdateGMTicket(1, "");
  EXPECT_TRUE(m_sent.empty());
  EXPECT_EQ(m_events.Take(), "UI_ERROR_MESSAGE:No text.;UI_ERROR_MESSAGE:No text.;");
  // A text of 600 characters is cut to 511 and its terminator.
  std::string text(600, 'x');
  PlayerNewGMTicket(3, text.c_str());
  Bytes expected = Request(515).u8(3).f32(0.0f).f32(0.0f).f32(1.0f);
  // 511 characters and the zero make 512 bytes. The fixed string after it has 23 characters and
  // its terminator, so the cut text must not shift or swallow it.
  expected.raw(text.c_str(), 511).u8(0).raw("Reserved for future use", 24);
  EXPECT_EQ(Only(), expected.b);
}

TEST_F(PlayerRequestsTest, TextEmoteAtItselfSendsZero) {
  EmotesTextRec wave = {};
  wave.m_ID = 101;
  // The player's own GUID goes out as 0, while the boar's in the next call is sent as it is.
  UnitSendTextEmote(m_player, &wave, kPlayer);
  UnitSendTextEmote(m_player, &wave, kBoar);
  ASSERT_EQ(m_sent.size(), 2u);
  EXPECT_EQ(m_sent[0], Request(258).u32(101).u64(0).b);
  EXPECT_EQ(m_sent[1], Request(258).u32(101).u64(kBoar).b);
}

TEST_F(PlayerRequestsTest, StateEmoteSetsTheStandStateFirst) {
  // Sitting first, so that the first emote has a state to change; the message this causes is
  // dropped.
  m_player->SetStandState(1);  // sitting
  m_sent.clear();
  // Emote 63 is of type 1 with stand state 0, emote 60 sets nothing.
  EmotesTextRec stand = {}, talk = {};
  stand.m_ID = 7;
  stand.m_col2 = 63;
  talk.m_ID = 8;
  talk.m_col2 = 60;
  UnitSendTextEmote(m_player, &stand, 0);
  UnitSendTextEmote(m_player, &talk, 0);
  // The stand state change (255) has to precede the first emote (258). The second emote sets no
  // state and sends 258 alone, so the player stays standing.
  EXPECT_EQ(SentOpcodes(), (std::vector<uint32_t>{255, 258, 258}));
  EXPECT_EQ(m_player->GetStandState(), 0u);
}

TEST_F(PlayerRequestsTest, ReadItemNamesTheBag) {
  // The request names a bag by its slot, not its GUID, so the bag must be found in the inventory
  // fields: kBag in slot 19 is sent as 19. Items the player carries outside a bag use 255.
  SetSlot(19, kBag);
  PlayerReadItem(kPlayer, 30);
  PlayerReadItem(kBag, 2);
  // A book in a bank bag cannot be read.
  PlayerReadItem(kBankBag, 1);
  ASSERT_EQ(m_sent.size(), 2u);
  EXPECT_EQ(m_sent[0], Request(173).u8(255).u8(30).b);
  EXPECT_EQ(m_sent[1], Request(173).u8(19).u8(2).b);
}

TEST_F(PlayerRequestsTest, ServiceByNpcFlags) {
  struct Case {
    uint32_t flags;
    uint32_t questStatus;
    // One flag selects one request; with several, the order of the checks decides. Gossip (0x1)
    // wins over the vendor (0x4). A quest giver (0x2) wins over the vendor with quest status 2 but
    // not with status 1.
    uint32_t opcode;  // 0: nothing sent
  } const cases[] = {
      {0x1 | 0x4, 0, 377}, {0x2 | 0x4, 1, 412}, {0x2 | 0x4, 2, 386},     {0x8, 0, 426},   {0x10, 0, 430},
      {0x40, 0, 435},      {0x80, 0, 437},      {0x100 | 0x200, 0, 441}, {0x400, 0, 570}, {0x800, 0, 595},
      {0x2000, 0, 621},    {0x1000, 0, 0},      {0x200, 0, 0},  // no tabard geoset: an error instead
  };
  for (const Case& c : cases) {
    // A new NPC for each case, so neither the flags nor the quest status of an earlier one carry
    // over.
    CGUnit_C* npc = Npc(c.flags, 2.0f, c.questStatus);
    PlayerInteractWithUnit(m_player, npc, true);
    std::vector<uint32_t> expected;
    // Opcode 0 leaves the expected list empty, so the case demands that nothing at all was sent.
    if (c.opcode) expected.push_back(c.opcode);
    EXPECT_EQ(SentOpcodes(), expected) << std::hex << c.flags;
  }
  // Taken once after the loop: the tabard case is the one that reports an error, and flag 0x1000
  // is silent as well as unanswered.
  EXPECT_EQ(m_events.Take(), "UI_ERROR_MESSAGE:No tabard.;");
}

TEST_F(PlayerRequestsTest, FarNpcIsWalkedToFirst) {
  // With this setting on, a click on an NPC out of reach starts a walk instead of a request.
  objtest::SetAutoInteract(true);
  PlayerInteractWithUnit(m_player, Npc(0x4, 6.0f), true);
  EXPECT_TRUE(m_sent.empty());
  // At distance 6 the player is on its way and the vendor has not been asked; at distance 5,
  // below, the request goes out at once.
  EXPECT_EQ(UnitGetAutoMoveKind(), 5u);
  // The walk to the first NPC is ended and its tracking state reset, otherwise the second click
  // would start with a movement still under way.
  m_player->StopTracking(false, true);
  UnitTrackingReset();
  PlayerInteractWithUnit(m_player, Npc(0x4, 5.0f), true);
  EXPECT_EQ(SentOpcodes(), std::vector<uint32_t>{412});
}

TEST_F(PlayerRequestsTest, CanInteractNow) {
  struct Case {
    const char* name;
    std::function<void(CGPlayer_C*)> change;
    bool can;
  };
  // Each case spoils one condition of an otherwise possible interaction, so a failure points at
  // the check that is missing.
  const Case cases[] = {
      {"near", [](CGPlayer_C*) {}, true},
      {"its loot open", [](CGPlayer_C* p) { p->m_lootGUID = kNpc; }, false},
      {"something in use", [](CGPlayer_C* p) { p->SetObjectInUse(kOther); }, false},
      {"falling", [](CGPlayer_C* p) { p->m_move.m_flags |= 0x1000; }, false},
      {"stunned", [](CGPlayer_C* p) { p->m_obj[UNIT_FIELD_FLAGS] |= 0x40000; }, false},
      {"dead", [](CGPlayer_C* p) { p->m_obj[UNIT_FIELD_HEALTH] = 0; }, false},
  };
  CGUnit_C* npc = Npc(0x4, 1.0f);
  for (const Case& c : cases) {
    // Undoes what the cases may have changed, before the next change is made. Without it "dead"
    // would also be stunned and falling, and would pass for the wrong reason. The masks clear one
    // bit and keep the other flags.
    m_player->m_lootGUID = 0;
    m_player->SetObjectInUse(0);
    m_player->m_move.m_flags &= ~0x1000u;
    m_player->m_obj[UNIT_FIELD_FLAGS] &= ~0x40000u;
    m_player->m_obj[UNIT_FIELD_HEALTH] = 100;
    c.change(m_player);
    EXPECT_EQ(PlayerCanInteractNow(m_player, npc), c.can) << c.name;
  }
  // Beyond melee reach only with AutoInteract.
  m_player->m_obj[UNIT_FIELD_HEALTH] = 100;
  // At distance 4 the answer depends on AutoInteract alone, which is why the same NPC is asked
  // about before and after the switch.
  CGUnit_C* far = Npc(0x4, 4.0f);
  EXPECT_FALSE(PlayerCanInteractNow(m_player, far));
  objtest::SetAutoInteract(true);
  EXPECT_TRUE(PlayerCanInteractNow(m_player, far));
  // Asked with AutoInteract still on, so the null unit itself is what makes the answer false.
  EXPECT_FALSE(PlayerCanInteractNow(m_player, nullptr));
}

TEST_F(PlayerRequestsTest, CreatureTracking) {
  // Creature type 0 (none), a type outside the mask, the dynamic flag.
  CGUnit_C* npc = Npc(0);
  // With each bit of the mask set, an NPC is still untracked when its type is 0, as type 0 has no
  // bit to match.
  m_player->m_playerData[602] = 0xFFFFFFFFu;
  EXPECT_FALSE(PlayerIsCreatureTracked(m_player, npc));
  // The dynamic flag 0x2 tracks a unit whatever the mask says about its type.
  npc->m_obj[UNIT_DYNAMIC_FLAGS] |= 0x2;
  EXPECT_TRUE(PlayerIsCreatureTracked(m_player, npc));
  EXPECT_FALSE(PlayerIsCreatureTracked(m_player, nullptr));
}

TEST_F(PlayerRequestsTest, QuestGiversAskedForTheirStatus) {
  // The vendor made next shows the filter: the request names the one unit with the quest giver
  // flag.
  CGUnit_C* giver = Npc(0x2);
  Npc(0x4);
  PlayerQueryQuestGiverStatuses();
  EXPECT_EQ(Only(), Request(384).u64(giver->m_guid).b);
}

// The active player's death ends the talk with the NPC and asks the quest givers
// around again; another player's death touches neither.
TEST_F(PlayerRequestsTest, DeathEndsTheInteractionAndAsksTheQuestGivers) {
  CGUnit_C* giver = Npc(0x2);
  CGUnit_C* other = AddUnit(kOther, 4, 3.0f, {{UNIT_FIELD_HEALTH, 0}});
  // Opens a talk by hand, so that there is something for the death to end.
  NpcInteractionSet(giver->m_guid, 0.0f);
  m_sent.clear();
  // Another player's death is the control: the talk stays and no request is sent before the active
  // player dies.
  PlayerOnPlayerDeath(other->m_guid);
  EXPECT_EQ(NpcInteractionGetGuid(), giver->m_guid);
  EXPECT_TRUE(m_sent.empty());
  PlayerOnPlayerDeath(m_player->m_guid);
  EXPECT_EQ(NpcInteractionGetGuid(), 0u);
  EXPECT_EQ(Only(), Request(384).u64(giver->m_guid).b);
}

TEST_F(PlayerRequestsTest, NewTaxiPathAsksFlightMasters) {
  // A flight master (0x8) and a vendor (0x4) are both near, and the single 424 shows that the
  // vendor is left out. The message has no body; its arrival is the whole signal.
  Npc(0x8);
  Npc(0x4);
  Deliver(SMSG_NEW_TAXI_PATH, Bytes());
  EXPECT_EQ(SentOpcodes(), std::vector<uint32_t>{424});
}

TEST_F(PlayerRequestsTest, TaxiMessages) {
  // Without a flight master, the known nodes 1 and 3 go to the console.
  EXPECT_EQ(Deliver(SMSG_SHOWTAXINODES, Bytes().u32(0).u64(0x5).u64(0)), 20u);
  // Mask 0x5 has bits 0 and 2 set, and bit n stands for node n + 1, so nodes 1 and 3 are listed.
  // The 20 bytes read are the leading 32-bit zero and two 64-bit masks.
  EXPECT_EQ(objtest::g_console, (std::vector<std::string>{"[01]: 1:5", "[03]: 3:5"}));
  Deliver(SMSG_SHOWTAXINODES, Bytes().u32(1).u64(kNpc).u32(3).u64(0x5).u64(0x4));
  Deliver(SMSG_SHOWTAXINODES, Bytes().u32(1).u64(kNpc).u32(3).u64(0).u64(0x4));
  // A cut body is dropped whole.
  EXPECT_EQ(Deliver(SMSG_SHOWTAXINODES, Bytes().u32(1).u64(kNpc).u32(3).u64(0x5)), 24u);
  // Result 0 closes the map, which gives the one "close" below; the results 3 and 13 do not close
  // it.
  for (uint32_t result : {0u, 3u, 13u}) Deliver(SMSG_ACTIVATETAXIREPLY, Bytes().u32(result));
  // Of the messages with a flight master just the first opens the map: NPC 1024, node 3, masks 5
  // and 4. The one whose first mask is 0 and the cut one add no "open".
  EXPECT_EQ(s_panelCalls, (std::vector<std::string>{"open 1024 3 5 4", "close"}));
  EXPECT_EQ(m_events.Take(), "UI_INFO_MESSAGE:No paths.;UI_INFO_MESSAGE:Poor.;");
}

TEST_F(PlayerRequestsTest, TaxiNodeStatusIcon) {
  CGUnit_C* npc = Npc(0x8);
  // A GUID and one byte, nine in all. Without the byte the handler reads the eight there are, and
  // with four more behind it still stops at nine.
  Bytes body = Bytes().u64(kNpc).u8(1);
  EXPECT_EQ(Deliver(SMSG_TAXINODE_STATUS, body), 9u);
  EXPECT_EQ(Deliver(SMSG_TAXINODE_STATUS, Bytes().u64(kNpc)), 8u);
  Bytes longer = body;
  longer.u32(7);
  // Bytes past the fixed body are left to the message layer.
  EXPECT_EQ(Deliver(SMSG_TAXINODE_STATUS, longer), 9u);
  EXPECT_NE(npc, nullptr);
}

TEST_F(PlayerRequestsTest, SpiritHealerConfirmation) {
  CGUnit_C* healer = Npc(0x20, 3.0f);
  // The loss shown is a twentieth of this: 7900 / 20 = 395.
  m_player->m_playerData[kNextLevelXp] = 7900;
  // Alive: nothing.
  PlayerSpiritHealerActivate(m_player, kNpc);
  EXPECT_EQ(m_events.Take(), "");
  m_player->m_playerData[PLAYER_BYTES_2] = PLAYERBYTES2_GHOST;
  // A second healer at distance 6 is too far for the question, while the one at distance 3 gets
  // it.
  AddUnit(kOther, 3, 6.0f, {{kNpcFlags, 0x20}});
  PlayerSpiritHealerActivate(m_player, kOther);
  EXPECT_EQ(m_events.Take(), "");
  PlayerSpiritHealerActivate(m_player, healer->m_guid);
  EXPECT_EQ(m_events.Take(), "CONFIRM_XP_LOSS:395;");
  m_sent.clear();
  // GUID 0 is the player's confirmation. The request names the healer of the last question, so
  // that one has to be remembered between the two calls.
  PlayerSpiritHealerActivate(m_player, 0);
  EXPECT_EQ(Only(), Request(538).u64(kNpc).b);
}

TEST_F(PlayerRequestsTest, ResurrectionAnswer) {
  // Stores who offered the resurrection; the answer takes its GUID from here.
  Deliver(SMSG_RESURRECT_REQUEST, Bytes().u64(kOther).u8(0));
  m_sent.clear();
  PlayerSendResurrectResponse(true);
  // The first answer used the offer up, so this one sends nothing, and Only() finds the single
  // message with its byte of 1 for acceptance.
  PlayerSendResurrectResponse(false);
  EXPECT_EQ(Only(), Request(346).u64(kOther).u8(1).b);
}

TEST_F(PlayerRequestsTest, NoLootWhileWalking) {
  // Dead, lootable and within reach, so the forward movement set below is the one thing left that
  // can hold the request back.
  CGUnit_C* boar = AddUnit(kBoar, 3, 1.0f, {{UNIT_FIELD_HEALTH, 0}, {UNIT_DYNAMIC_FLAGS, 0x1}});
  m_sent.clear();
  m_player->m_move.m_flags |= 0x1;  // forward
  PlayerRequestLoot(m_player, boar, false);
  EXPECT_TRUE(m_sent.empty());
}

TEST_F(PlayerRequestsTest, ItemReadAnswers) {
  struct Case {
    NETMESSAGE msgId;
    Bytes body;
    const char* page;  // "" for none
    const char* events;
  };
  // The byte after the GUID decides: 0 shows the page as a good answer does, 1 shows it
  // untranslated and announces the wait, where 1500 ms become 1.5 seconds, and 2 closes the
  // window. The last applies just when the item is the open one, kOther here, so the same answer
  // for kBag has no effect.
  const Case cases[] = {
      {SMSG_READ_ITEM_OK, Bytes().u64(kBag), "page 16 1", ""},
      {SMSG_READ_ITEM_FAILED, Bytes().u64(kBag).u8(0), "page 16 1", ""},
      {SMSG_READ_ITEM_FAILED, Bytes().u64(kBag).u8(1).u32(1500), "page 16 0", "ITEM_TEXT_TRANSLATION:1.5;"},
      {SMSG_READ_ITEM_FAILED, Bytes().u64(kOther).u8(2), "", "ITEM_TEXT_CLOSED;"},
      {SMSG_READ_ITEM_FAILED, Bytes().u64(kBag).u8(2), "", ""},
      // Short forms do nothing.
      {SMSG_READ_ITEM_OK, Bytes().u32(1), "", ""},
      {SMSG_READ_ITEM_FAILED, Bytes().u64(kBag), "", ""},
      {SMSG_READ_ITEM_FAILED, Bytes().u64(kBag).u8(1).u16(1), "", ""},
  };
  for (const Case& c : cases) {
    s_panelCalls.clear();
    // The short forms are also read to their end; they differ in that no panel call and no event
    // follows.
    EXPECT_EQ(Deliver(c.msgId, c.body), c.body.b.size());
    EXPECT_EQ(s_panelCalls, *c.page ? std::vector<std::string>{c.page} : std::vector<std::string>{});
    EXPECT_EQ(m_events.Take(), c.events);
  }
}

}  // namespace
