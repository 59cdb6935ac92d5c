/*
 * Checks how server messages and direct calls turn into interface events, sounds, calls to other
 * parts and replies to the server. Deliver() builds a real message and passes it to the hub's
 * handler; other tests call the interface functions themselves after arranging the fake world in
 * g_world and g_items. The logs empty when read, so each expectation starts from the previous
 * read. Time comes from s_tick, which moves only when a test moves it. Many tables run their rows
 * against state left by the row before, so the order of the rows is part of the test.
 */
#include <cstring>

#include "Base/CDataStore.h"
#include "CGItem_C.h"
#include "CSimpleTop.h"
#include "CursorContents.h"
#include "DBCacheInstances.h"
#include "DBServerRecords.h"
#include "GameUI.h"
#include "GameUICombat.h"
#include "GameUICorpse.h"
#include "GameUIInternal.h"
#include "GameUILoot.h"
#include "GameUIMessages.h"
#include "GameUIPlayerState.h"
#include "GameUITarget.h"
#include "GameUIZone.h"
#include "HubMessagesTestSupport.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "ObjectCombat.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "PlayerWords.h"
#include "Tutorials.h"

namespace {

const uint64_t kPlayer = 0x10;
// 0x21 is 33 in decimal, the number seen in "loot open 33 25 2;". In the same way kRing, 0x40,
// appears as 64 in "cast at 64;".
const uint64_t kBoar = 0x21;
const uint64_t kChest = 0x30;
const uint64_t kRing = 0x40;
const uint32_t kHealth = 14;
const uint32_t kPlayerWords = 6 + 158;  // the player block follows the object and unit blocks

// The clock in milliseconds, kept at file scope so that the probe's lambda can read it without a
// capture.
uint32_t s_tick = 0;

// A message body from little-endian fields.
struct Body {
  std::vector<uint8_t> bytes;
  Body& U8(uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  // Shifts the value out lowest byte first, so the result does not depend on the host's byte
  // order: 30000 is 0x7530 and becomes 30 75 00 00.
  Body& U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
    return *this;
  }
  // Copies the bit pattern instead of converting the number: 10.0f is 0x41200000 and goes out as
  // 00 00 20 41.
  Body& F32(float f) {
    uint32_t v = 0;
    memcpy(&v, &f, 4);
    return U32(v);
  }
  // Low half first, which keeps the whole 64-bit value little-endian: kBoar becomes 21 followed by
  // seven zero bytes.
  Body& U64(uint64_t v) { return U32(uint32_t(v)).U32(uint32_t(v >> 32)); }
};

class GameUIMessagesTest : public HubTest {
protected:
  void SetUp() override {
    HubTest::SetUp();
    s_tick = 5000;
    GameUISetTickProbe([] { return s_tick; });
    UiTestCreatePlayer(kPlayer);
    // Makes the player alive, as the death and corpse tests need a living player to start from.
    UiTestSetUnitFields(kPlayer, {{kHealth, 100}});
    UiTestCreateObject(kBoar, LEVEL_UNIT);
    GameUISetPlayerHasControl(1);
    Events();
    Calls();
  }
  void TearDown() override {
    // Takes the probe away so that tests of other fixtures do not run on this clock.
    GameUISetTickProbe(nullptr);
    HubTest::TearDown();
  }
  // Writes the opcode and the body, then reads the opcode back so that the handler finds the read
  // position at the start of the body. An empty body is skipped because data() of an empty vector
  // may be null.
  void Deliver(NETMESSAGE id, const Body& body) {
    CDataStore msg;
    msg.Put32(uint32_t(id));
    if (!body.bytes.empty()) msg.PutData(body.bytes.data(), uint32_t(body.bytes.size()));
    msg.Finalize();
    uint32_t opcode = 0;
    msg.Get32(opcode);
    // The handler must answer 1 for malformed messages too; whether one was dropped shows only in
    // the state and the logs.
    EXPECT_EQ(GameUIHubMessageHandler(nullptr, id, 0, &msg), 1);
  }
  // Gives the corpse as "map x,y,z" with the coordinates cut to whole numbers. The map starts at 0
  // here, so a -1 in the text was written by CorpseGetPosition.
  std::string Corpse() {
    int32_t map = 0;
    float at[3] = {};
    CorpseGetPosition(&map, at);
    return std::to_string(map) + " " + std::to_string(int(at[0])) + "," + std::to_string(int(at[1])) + "," +
           std::to_string(int(at[2]));
  }
};

}  // namespace

TEST_F(GameUIMessagesTest, TheCorpseQueryIsReadWholeOrChangesNothing) {
  struct {
    Body body;
    const char* corpse;
  } cases[] = {
      {Body().U8(0), "-1 0,0,0"},
      {Body().U8(1).U32(1).F32(10).F32(20).F32(30), "1 10,20,30"},
      {Body().U8(1).U32(2).F32(10).F32(20), "1 10,20,30"},             // short: dropped
      {Body().U8(1).U32(2).F32(1).F32(2).F32(3).U8(9), "1 10,20,30"},  // long: dropped
      {Body().U8(0).U32(2), "1 10,20,30"},                             // not found, yet more: dropped
      {Body(), "1 10,20,30"},
  };
  // The position carries over between rows: the second row sets map 1 at 10,20,30, and each later
  // row must leave exactly that. The bad rows with a position name map 2, so even a partly applied
  // message would show.
  for (const auto& c : cases) {
    Deliver(MSG_CORPSE_QUERY, c.body);
    EXPECT_EQ(Corpse(), c.corpse);
  }
  // The minimap marks a corpse on the player's map (the test world's map is 1).
  EXPECT_EQ(Calls(), "minimap 10,20;");
}

TEST_F(GameUIMessagesTest, SoundsAndTheReclaimDelayComeFromTheirMessages) {
  UiTestSetPosition(kBoar, 7, 0, 0);
  Deliver(SMSG_PLAY_MUSIC, Body().U32(12));
  Deliver(SMSG_PLAY_OBJECT_SOUND, Body().U32(13).U64(kBoar));
  Deliver(SMSG_PLAY_OBJECT_SOUND, Body().U32(14).U64(0x999));  // no such object
  Deliver(SMSG_PLAY_MUSIC, Body().U32(15).U8(0));              // too long
  Deliver(SMSG_GM_PLAYER_INFO, Body().U32(1));
  // Five messages leave two sounds. The 7 is the boar's x position, so the sound is placed at the
  // object that the GUID names.
  EXPECT_EQ(Sounds(), "sound 12;3d 13 at 7 channel -1 volume 100;");
  Deliver(SMSG_CORPSE_RECLAIM_DELAY, Body().U32(30000));
  s_tick += 10000;
  EXPECT_EQ(GameUIGetCorpseRecoveryDelay(), 20000u);
  s_tick += 30000;
  // 40000 ms have passed of a delay of 30000. The result must stop at 0, since an unsigned
  // subtraction would wrap to a huge wait.
  EXPECT_EQ(GameUIGetCorpseRecoveryDelay(), 0u);
}

TEST_F(GameUIMessagesTest, CombatEventsNameEveryTokenOfTheUnit) {
  // Events name units by token, not by GUID. Making the boar the target gives it the token
  // "target"; the player is "player".
  g_world.target = kBoar;
  struct {
    uint32_t state, hitInfo;
    int32_t damage;
    const char* expected;
  } cases[] = {
      {1, 0x2, 7, "UNIT_COMBAT:target,WOUND,,7,2,nil,nil,nil,nil;"},
      {1, 0x8, 12, "UNIT_COMBAT:target,WOUND,CRITICAL,12,2,nil,nil,nil,nil;"},
      {0, 0x10000, 0, "UNIT_COMBAT:target,MISS,ABSORB,0,2,nil,nil,nil,nil;"},
      {5, 0x80000, 3, "UNIT_COMBAT:target,WOUND,GLANCING,3,2,nil,nil,nil,nil;"},
      {8, 0x100000, 3, "UNIT_COMBAT:target,DEFLECT,CRUSHING,3,2,nil,nil,nil,nil;"},
      {9, 0, 3, ""},  // a victim state past the table
  };
  for (const auto& c : cases) {
    // The record is cleared first, so a row depends only on the fields set below. The victim state
    // chooses the action word, the hit flags the second word, and the school of the first
    // sub-damage ends up after the amount.
    AttackerStateInfo record;
    AttackerStateInfoClear(record);
    record.victim = kBoar;
    record.newVictimState = c.state;
    record.hitInfo = c.hitInfo;
    record.totalDamage = c.damage;
    record.subDamage[0].school = 2;
    GameUIFireUnitCombatMelee(record);
    EXPECT_EQ(Events(), c.expected) << c.state;
  }
  GameUIFireEnvironmentalDamage(3, 0);
  GameUIFireEnvironmentalDamage(6, 10);
  // One event for two calls: type 3 with no damage is told as ABSORB in school 2, while type 6 is
  // dropped although it carries 10 damage.
  EXPECT_EQ(Events(), "UNIT_COMBAT:player,WOUND,ABSORB,0,2,nil,nil,nil,nil;");
  GameUIFireUnitCombatWound(kBoar, 4, 1, 0x40000);
  GameUIFireUnitCombatHeal(kPlayer, 9);
  GameUIFireUnitSpellMiss(kBoar, 2);
  GameUIFireUnitSpellMiss(kBoar, 10);
  // The heal has no fields after the amount, unlike the wounds with their school and four nils.
  // Miss reason 2 reads RESIST, and reason 10 fires nothing.
  EXPECT_EQ(Events(),
            "UNIT_COMBAT:target,WOUND,BLOCK,4,1,nil,nil,nil,nil;UNIT_COMBAT:player,HEAL,,9;"
            "UNIT_SPELLMISS:target,RESIST;");
}

TEST_F(GameUIMessagesTest, ExactlyFortyUnitsFromTheCorpseIsInRange) {
  const float corpse[3] = {40, 0, 0};
  CorpseSetPosition(1, corpse);
  struct {
    float x;
    const char* expected;
  } cases[] = {{0, "CORPSE_IN_RANGE;"}, {-0.5f, "CORPSE_OUT_OF_RANGE;"}, {-0.5f, ""}, {10, "CORPSE_IN_RANGE;"}};
  // With the corpse at x = 40, x = 0 is exactly 40 away and still in range, while -0.5 is 40.5
  // away and out. Repeating -0.5 is silent because only a change is told, and x = 10 is back in
  // range at 30.
  for (const auto& c : cases) {
    UiTestSetPosition(kPlayer, c.x, 0, 0);
    CorpseCheckRange();
    EXPECT_EQ(Events(), c.expected) << c.x;
  }
  GameUISetCorpseReclaimDelay(0);
  // Setting the delay tells the range again although it has not changed.
  EXPECT_EQ(Events(), "CORPSE_IN_RANGE;");
  // World entry forgets it; a ghost asks the server where it lies, a living player
  // does not. The ghost flag is the object manager's player's own.
  for (uint32_t bytes2 : {0u, PLAYERBYTES2_GHOST}) {
    SCOPED_TRACE(bytes2);
    g_world.sent.clear();
    // Sent as an object update through the connection, since the ghost check reads the object
    // manager's player.
    objtest::DispatchUpdate(ClntObjMgrGetConnection(),
                            {testupdate::Values(kPlayer, {{kPlayerWords + PLAYER_BYTES_2, bytes2}})});
    // Puts the corpse in range first, so that the reset has a state to leave and its event can be
    // seen.
    CorpseSetInRange(1);
    Events();
    CorpseReset();
    EXPECT_EQ(Events(), "CORPSE_OUT_OF_RANGE;");
    ASSERT_EQ(g_world.sent.size(), bytes2 ? 1u : 0u);
    if (!bytes2) continue;
    EXPECT_EQ(SentOpcode(0), uint32_t(MSG_CORPSE_QUERY));
    EXPECT_TRUE(SentBody(0).empty());
  }
}

TEST_F(GameUIMessagesTest, ZoneChangesFireOnlyForNewTexts) {
  struct {
    int32_t id;
    const char* zone;
    const char* subzone;
    int32_t indoors;
    const char* expected;
  } cases[] = {
      {12, "Elwynn", "Goldshire", 0, "ZONE_CHANGED_NEW_AREA;"},
      {12, "ELWYNN", "goldshire", 0, ""},
      {12, "Elwynn", "Inn", 1, "ZONE_CHANGED_INDOORS;"},
      {12, "Elwynn", "Mill", 0, "ZONE_CHANGED;"},
      {12, "Elwynn", nullptr, 0, "ZONE_CHANGED;"},
      {12, "Elwynn", "", 0, ""},
      {40, "Westfall", nullptr, 0, "ZONE_CHANGED_NEW_AREA;"},
  };
  // Each row is compared with the one before. Case differences do not count, and a null subzone
  // equals an empty one: after "Mill" the null row fires, but the empty row after it does not. A
  // new zone fires the new-area event alone, even though its subzone changes too.
  for (const auto& c : cases) {
    GameUISetZoneText(c.id, c.zone, c.subzone, c.zone, c.indoors);
    // A null char pointer must not be streamed, so the trace prints "none" instead.
    EXPECT_EQ(Events(), c.expected) << c.id << " " << (c.subzone ? c.subzone : "none");
  }
  EXPECT_STREQ(GameUIGetZoneText(), "Westfall");
  // The world map follows the first zone after a load only.
  EXPECT_EQ(Calls(), "world map follows;");
  // After the reset the same zone counts as new, which gives the second "world map follows;" and
  // the new-area event at the head of the last string.
  GameUIResetZoneAndReleaseTimer();
  GameUISetZoneText(40, "Westfall", nullptr, "Westfall", 0);
  EXPECT_EQ(Calls(), "world map follows;");
  GameUISetMinimapZoneText("Westfall");
  GameUISetMinimapZoneText("westfall");
  GameUISetMinimapZoneText("");
  // Three minimap texts give two events: "westfall" equals "Westfall", while going to an empty
  // text is a change.
  EXPECT_EQ(Events(), "ZONE_CHANGED_NEW_AREA;MINIMAP_ZONE_CHANGED;MINIMAP_ZONE_CHANGED;");
}

TEST_F(GameUIMessagesTest, LosingControlDropsTheCursorTheTargetAndTheSpell) {
  CursorPickupSpell(20, false);
  Events();
  GameUISetPlayerHasControl(0);
  EXPECT_EQ(CursorGetSpellSlot(), 0u);
  EXPECT_EQ(Calls(), "target 0;spell cancel 19;");
  // The loss is announced last, when the cursor is already empty, so a listener never sees the old
  // contents after it.
  EXPECT_EQ(Events(), "ACTIONBAR_HIDEGRID;CURSOR_UPDATE;PLAYER_CONTROL_LOST;");
  GameUISetPlayerHasControl(0);
  GameUISetPlayerHasControl(1);
  // The second loss in a row is silent; only the change back is told.
  EXPECT_EQ(Events(), "PLAYER_CONTROL_GAINED;");
  // Death drops the cursor too.
  CursorPickupMoney(3);
  Events();
  UiTestSetUnitFields(kPlayer, {{kHealth, 0}});
  GameUIUpdatePlayerAliveState();
  // Here the order is the other way round from losing control: the death is told first and the
  // money dropped after it.
  EXPECT_EQ(Events(), "PLAYER_DEAD;PLAYER_MONEY;CURSOR_UPDATE;");
  // The unit's own revival tells the interface first; the state update says it again.
  UiTestSetUnitFields(kPlayer, {{kHealth, 5}});
  EXPECT_EQ(Events(), "PLAYER_ALIVE;");
  GameUIUpdatePlayerAliveState();
  EXPECT_EQ(Events(), "PLAYER_ALIVE;");
}

TEST_F(GameUIMessagesTest, ReleasingLootTellsTheServerAndDropsADeadTarget) {
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  ASSERT_TRUE(player);
  // The looted GUID is kept in two places, the loot window's and the player's own, and both must
  // be set for a release to look real.
  g_items.loot = kBoar;
  player->m_lootGUID = kBoar;
  GameUISetTarget(kBoar, false);
  // Throws away whatever setting the target sent, so that index 0 below is the release.
  g_world.sent.clear();
  Events();
  LootReleaseCurrent(true, true);
  EXPECT_EQ(player->m_lootGUID, 0u);  // the player's own loot GUID goes first
  // Stops the test before the entries are indexed. The release must come before the cleared
  // selection.
  ASSERT_EQ(g_world.sent.size(), 2u);
  EXPECT_EQ(SentOpcode(0), uint32_t(CMSG_LOOT_RELEASE));
  EXPECT_EQ(SentBody(0), Body().U64(kBoar).bytes);
  // The dead unit is no target any more, and the server hears so.
  EXPECT_EQ(SentOpcode(1), uint32_t(CMSG_SET_SELECTION));
  EXPECT_EQ(SentBody(1), Body().U64(0).bytes);
  EXPECT_EQ(GameUIGetTarget(), 0u);
  EXPECT_EQ(Events(), "PLAYER_TARGET_CHANGED;");
  EXPECT_EQ(Calls(), "loot close;");
  // An item being looted is kept; the last slot taken releases the loot.
  UiTestCreateObject(kChest, LEVEL_ITEM);
  g_items.loot = kChest;
  player->m_lootGUID = kChest;
  LootReleaseCurrent(true, true);
  EXPECT_EQ(player->m_lootGUID, 0u);
  // For an item the player's loot GUID is cleared as for a unit, but the window gets no close
  // call.
  EXPECT_EQ(Calls(), "");
  g_items.lootSlots = {4, 6};
  g_items.lootMoney = true;
  LootRemoveSlot(5);
  LootRemoveSlot(6);
  // Slot 5 is not in the loot and is ignored. The number in the event is a row, not the slot:
  // money takes row 1, so slot 6, second in the list, is row 3 and slot 4 is row 2.
  EXPECT_EQ(Events(), "LOOT_SLOT_CLEARED:3;");
  LootRemoveSlot(4);
  EXPECT_EQ(Events(), "LOOT_SLOT_CLEARED:2;");
  EXPECT_EQ(Calls(), "loot close;");
  // Looting a unit targets it.
  LootOpen(kBoar, 25, 2);
  EXPECT_EQ(GameUIGetTarget(), kBoar);
  EXPECT_EQ(Calls(), "loot open 33 25 2;");
}

TEST_F(GameUIMessagesTest, ReceivingTheSpecialItemTriggersItsTutorials) {
  EnableTutorials();
  // The chat line is formatted from these script globals, so they must be set before the item is
  // pushed.
  Run("LOOT_ITEM_SELF = 'You receive loot: %s|Hitem:%d:%d:%d:%d|h[%s]|h%s.' "
      "LOOT_ITEM = '%s receives loot: %s|Hitem:%d:%d:%d:%d|h[%s]|h%s.'");
  ItemStats_C record = {};
  char name[] = "Ring";
  record.m_name[0] = name;
  record.m_values[1] = 1;
  record.m_spell[0][0] = 20;  // on use
  g_itemCache.AddRecord(&record, 6948);
  GameUIItemPushed(kPlayer, 255, 6948, 1, 0, false, true);
  // Kept in a string because reading empties the log, and two searches need the same text.
  std::string events = Events();
  // Bag 255 is reported as 0, whereas bag 0 is reported as 1 in the last test of this suite.
  EXPECT_NE(events.find("ITEM_PUSH:0,"), std::string::npos) << events;
  EXPECT_NE(events.find("You receive loot: |Hitem:6948:0:0:1|h[Ring]|h."), std::string::npos) << events;
  for (uint32_t tutorial : {7u, 8u, 30u}) EXPECT_TRUE(TutorialIsTriggered(tutorial)) << tutorial;
  EXPECT_FALSE(TutorialIsTriggered(9));
  // Another unit's loot: a line only when shown and not pushed.
  g_world.names[kBoar] = "Boar";
  GameUIItemPushed(kBoar, 0, 6948, 2, 0, true, true);
  EXPECT_EQ(Events().find("receives loot"), std::string::npos);
  g_itemCache.RemoveRecord(6948);
}

TEST_F(GameUIMessagesTest, AnEnchantedItemAsksBeforeItsEnchantmentIsReplaced) {
  UiTestCreateObject(kRing, LEVEL_ITEM);
  UiTestSetItemFields(kRing, {{ITEM_WORD_ENCHANTMENT, 40}});
  g_items.castSpell = 30;
  GameUISpellTargetItem(kRing);
  EXPECT_EQ(Events(), "REPLACE_ENCHANT:Old,New;");
  // The item is remembered for the answer, and the empty call log below shows that nothing is cast
  // while the question is open.
  EXPECT_EQ(GameUIGetEnchantItem(), kRing);
  EXPECT_EQ(Calls(), "");
  UiTestSetItemFields(kRing, {{ITEM_WORD_FLAGS, 0x2000}});
  GameUISpellTargetItem(kRing);
  EXPECT_EQ(Events(), "");
  g_items.castSpell = 20;
  GameUISpellTargetItem(kRing);
  // The call log was last read before the flagged attempt, so this single cast stands for both
  // attempts since then.
  EXPECT_EQ(Calls(), "cast at 64;");
}

// The trade's untraded item: only while trading, for a permanent enchantment, is a
// replacement asked about; otherwise the spell code takes the item.
TEST_F(GameUIMessagesTest, TheTradesUntradedItemAsksOnlyBeforeReplacingAPermanentEnchantment) {
  struct Case {
    uint32_t spell;
    uint64_t partner;
    uint32_t enchantment;
    const char* events;
    const char* calls;
  } cases[] = {
      {30, kBoar, 40, "TRADE_REPLACE_ENCHANT:Old,New;", ""},
      {30, 0, 40, "", "cast at trade item;"},
      {30, kBoar, 0, "", "cast at trade item;"},
      {30, kBoar, 99, "", "cast at trade item;"},
      {20, kBoar, 40, "", "cast at trade item;"},
  };
  // The first row is the only one that asks. Each other row changes one value of it, the spell,
  // the partner or the enchantment, and that is enough to go straight to the cast.
  for (const Case& c : cases) {
    g_items.castSpell = c.spell;
    g_items.tradePartner = c.partner;
    g_items.tradeEnchantment = c.enchantment;
    GameUISpellTargetTradeItem();
    EXPECT_EQ(Events(), c.events) << c.spell << " " << c.partner << " " << c.enchantment;
    EXPECT_EQ(Calls(), c.calls) << c.spell << " " << c.partner << " " << c.enchantment;
  }
}

TEST_F(GameUIMessagesTest, InvitationsScreenshotsAndMessagesBecomeEvents) {
  GameUIFireResurrectRequest("Kel");
  GameUIFirePartyInviteRequest("Ana");
  GameUIFirePartyInviteCancel();
  GameUIFireGuildInviteRequest("Ana", "Wolves");
  GameUIFireGuildInviteCancel();
  GameUIScreenshotDone(1);
  GameUIScreenshotDone(0);
  // An empty text fires nothing, so the ten calls leave nine events. The second argument chooses
  // between error (1) and info (0).
  GameUIShowMessage("", 1);
  GameUIShowMessage("Too far", 1);
  GameUIShowMessage("Saved", 0);
  EXPECT_EQ(Events(),
            "RESURRECT_REQUEST:Kel;PARTY_INVITE_REQUEST:Ana;PARTY_INVITE_CANCEL;GUILD_INVITE_REQUEST:Ana,Wolves;"
            "GUILD_INVITE_CANCEL;SCREENSHOT_SUCCEEDED;SCREENSHOT_FAILED;UI_ERROR_MESSAGE:Too far;"
            "UI_INFO_MESSAGE:Saved;");
}

TEST_F(GameUIMessagesTest, AHiddenInterfaceKeepsItsFramesUndrawn) {
  CSimpleTop top;
  GameUIState().root = &top;
  GameUIHideInterface();
  EXPECT_EQ(top.m_showFrames, 0);
  GameUIShowInterface();
  EXPECT_EQ(top.m_showFrames, 1);
  // The root points at a local object, so it must be cleared before that object goes out of scope.
  GameUIState().root = nullptr;
}

TEST_F(GameUIMessagesTest, AnItemWaitsForItsRecordAndAGoneReceiverGetsNothing) {
  ItemStats_C record = {};
  char name[] = "Stone";
  record.m_name[0] = name;
  // None of the three records is cached yet, so each push has to wait; the check below proves that
  // nothing is announced early.
  GameUIItemPushed(kPlayer, 0, 7001, 1, 0, false, false);
  GameUIItemPushed(kBoar, 0, 7002, 1, 0, false, true);
  GameUIItemPushed(kPlayer, 0, 7003, 1, 0, false, true);  // the server has none
  EXPECT_EQ(Events(), "");
  // The record's arrival completes the waiting push without a second call.
  g_itemCache.AddRecord(&record, 7001);
  EXPECT_NE(Events().find("ITEM_PUSH:1,"), std::string::npos);
  // The receiver goes while its push still waits, so the late record must find no unit and stay
  // silent. A "not found" answer also ends its wait without an event.
  UiTestRemoveObject(kBoar);
  g_itemCache.AddRecord(&record, 7002);
  g_itemCache.RecordNotFound(7003);
  EXPECT_EQ(Events(), "");
  g_itemCache.RemoveRecord(7001);
  g_itemCache.RemoveRecord(7002);
}
