/*
 * Checks how unit tokens such as "player" or "party2" turn into object ids, and how changes in an
 * object's fields become script events. A changed field maps to an event id, and the event is
 * fired once for each token that currently names the unit. Party, target and mouseover are set in
 * g_world, while the player and its pet come from the player object. The watch test drives real
 * update messages through a client; others call the handlers directly.
 */
#include <cstring>

#include "CGItem_C.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "GameUIItem.h"
#include "GameUITestSupport.h"
#include "ObjectTestUtil.h"
#include "ScriptEvents.h"

namespace {

const uint64_t kPlayer = 0x10;
const uint64_t kOther = 0x20;
// The unit and player blocks within the update fields.
const uint32_t kUnitWords = 6;
const uint32_t kPlayerWords = 6 + 158;

class ScriptEventsTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    // Lets a script call the lookup, because an unknown token raises a script error that has to be
    // caught by a running script.
    FrameScript_RegisterFunction("GuidOf", [](lua_State* L) {
      FrameScriptApi_PushNumber(L, double(GetGUIDFromName(FrameScriptApi_ToString(L, 1))));
      return 1;
    });
  }
};

}  // namespace

TEST_F(ScriptEventsTest, TheTableHas458IdsOf381Named) {
  uint32_t named = 0;
  uint32_t aura = 0;
  for (uint32_t id = 0; id < NUM_SCRIPT_EVENTS; ++id) {
    if (g_scriptEventNames[id]) ++named;
    if (g_scriptEventNames[id] && !strcmp(g_scriptEventNames[id], "UNIT_AURA")) ++aura;
  }
  // Some ids have no name: 458 - 381 = 77 entries are null, so a name must be checked before use.
  EXPECT_EQ(named, 381u);
  EXPECT_EQ(aura, 45u);
  EXPECT_STREQ(g_scriptEventNames[14], "UNIT_HEALTH");
  EXPECT_STREQ(g_scriptEventNames[156], "UNIT_ATTACK_POWER");
  EXPECT_STREQ(g_scriptEventNames[158], "UNIT_COMBAT");
  EXPECT_EQ(g_scriptEventNames[341], nullptr);
  EXPECT_EQ(g_scriptEventNames[155], nullptr);
  EXPECT_STREQ(g_scriptEventNames[457], "CHAT_MSG_SPELL_PERIODIC_CREATURE_BUFFS");
}

TEST_F(ScriptEventsTest, EveryNamedIdTheGameFiresCarriesItsName) {
  // The field events' runs are their own table: their first words must be the ids' own.
#define KEL_CHECK_EVENT_NAME(name, id) EXPECT_STREQ(g_scriptEventNames[EVENT_##name], #name);
  // Expands to one comparison for each event in the list, between the table's entry and the
  // event's own name as text.
  KEL_SCRIPT_EVENTS(KEL_CHECK_EVENT_NAME)
#undef KEL_CHECK_EVENT_NAME
}

TEST_F(ScriptEventsTest, TokensResolveWithoutCase) {
  // The array counts from 0 and the tokens from 1, so index 1 is party2.
  g_world.party[1] = kOther;
  g_world.target = 0x99;  // not in view
  g_world.mouseover = 0x40;
  UiTestCreatePlayer(kPlayer, {{kUnitWords + 2, 0x30}});  // its summon
  UiTestCreateObject(0x40, 5);                            // not a unit
  EXPECT_EQ(GetGUIDFromName("PLAYER"), kPlayer);
  EXPECT_EQ(GetGUIDFromName("Pet"), 0x30u);
  EXPECT_EQ(GetGUIDFromName("PARTY2"), kOther);
  EXPECT_EQ(GetGUIDFromName("party2"), kOther);
  EXPECT_EQ(GetGUIDFromName("target"), 0x99u);
  // A target out of view still has an id but no unit object, so code that needs the unit must
  // expect null.
  EXPECT_EQ(GetUnitFromName("target"), nullptr);
  // The mouseover object exists but is no unit, so the token resolves to nothing.
  EXPECT_EQ(GetGUIDFromName("mouseover"), 0u);
  EXPECT_EQ(GetGUIDFromName(""), 0u);
  EXPECT_NE(GetUnitFromName("player"), nullptr);
  // Only the final digits 1-4 name a party slot.
  for (const char* token : {"party0", "party5", "party", "partyX"}) {
    EXPECT_EQ(GetGUIDFromName(token), 0u) << token;
    EXPECT_EQ(GetUnitFromName(token), nullptr) << token;
  }
}

TEST_F(ScriptEventsTest, WithoutAPlayerOnlyTheStoredSelectionsRemain) {
  g_world.target = 0x99;
  EXPECT_EQ(GetUnitFromName("player"), nullptr);
  EXPECT_EQ(GetGUIDFromName("player"), 0u);
  EXPECT_EQ(GetGUIDFromName("pet"), 0u);
  // The target is a stored id and needs no player object, unlike "player" and "pet".
  EXPECT_EQ(GetGUIDFromName("target"), 0x99u);
}

TEST_F(ScriptEventsTest, AnUnknownTokenIsAScriptError) {
  EXPECT_FALSE(Run("GuidOf('focus')"));
  EXPECT_NE(Errors().find("Unknown unit name: focus"), std::string::npos);
  // An empty token is not an error, in contrast to an unknown one.
  EXPECT_TRUE(Run("x = GuidOf('')"));
}

TEST_F(ScriptEventsTest, AUnitEventFiresOncePerToken) {
  UiTestCreatePlayer(kPlayer);
  g_world.target = kPlayer;
  g_world.mouseover = kPlayer;
  // This handler takes a byte offset into the unit block, hence 4 times the word index, which is
  // also the event id; the call below takes the id itself.
  ScriptEventsOnUnitFieldChanged(kPlayer, 4 * EVENT_UNIT_LEVEL, nullptr);
  EXPECT_EQ(Events(), "UNIT_LEVEL:player;UNIT_LEVEL:target;UNIT_LEVEL:mouseover;");
  ScriptEventsSignalUnitEvent(kOther, EVENT_UNIT_LEVEL);
  EXPECT_EQ(Events(), "");
}

TEST_F(ScriptEventsTest, AUnitFrameReloadRedrawsEachFrameShowingTheUnit) {
  UiTestCreatePlayer(kPlayer);
  g_world.target = kPlayer;
  GameUIRefreshUnitFrame(kPlayer);
  // The name events for all tokens come before the first portrait event.
  EXPECT_EQ(Events(),
            "UNIT_NAME_UPDATE:player;UNIT_NAME_UPDATE:target;UNIT_PORTRAIT_UPDATE:player;UNIT_PORTRAIT_UPDATE:target;");
  GameUIRefreshUnitFrame(kOther);
  EXPECT_EQ(Events(), "");
}

TEST_F(ScriptEventsTest, TheFirstWatchFiresEveryNamedUnitEventOnce) {
  objtest::InitLogs();
  NetClient client;
  objtest::EnterWorld(&client);
  // Alive from the start, so that no health change below is a revival (which has an event of its own).
  objtest::DispatchUpdate(
      &client, {testupdate::Create(kPlayer, 4, testupdate::Move(), {{kUnitWords + EVENT_UNIT_HEALTH, 100}}, 0x1)});
  ScriptEventsWatchUnit(kPlayer);
  std::string events = Events();
  auto count = [&](const std::string& what) {
    size_t n = 0;
    for (size_t at = events.find(what); at != std::string::npos; at = events.find(what, at + 1)) ++n;
    return n;
  };
  // Many fields share one event name: the 45 aura ids each fire, but the inventory slots and the
  // two experience words fire once as a group.
  EXPECT_EQ(count("UNIT_AURA:player;"), 45u);
  EXPECT_EQ(count("UNIT_STATS:player;"), 5u);
  EXPECT_EQ(count("UNIT_INVENTORY_CHANGED:player;"), 1u);
  EXPECT_EQ(count("PLAYER_XP_UPDATE;"), 1u);
  // The watches ride on the object's field handlers: the first and last named unit
  // words, the first and last inventory slots and both experience words; an unnamed
  // unit word is not watched.
  const struct {
    uint32_t word;  // of the update fields
    const char* event;
  } changes[] = {
      {kUnitWords + EVENT_UNIT_HEALTH, "UNIT_HEALTH:player;"},
      {kUnitWords + EVENT_UNIT_LEVEL, "UNIT_LEVEL:player;"},
      {kUnitWords + 155, ""},
      {kUnitWords + EVENT_UNIT_ATTACK_POWER, "UNIT_ATTACK_POWER:player;"},
      {kPlayerWords + 12, "UNIT_INVENTORY_CHANGED:player;"},
      {kPlayerWords + 12 + 2 * 22, "UNIT_INVENTORY_CHANGED:player;"},
      {kPlayerWords + 154, "PLAYER_XP_UPDATE;"},
      {kPlayerWords + 155, "PLAYER_XP_UPDATE;"},
  };
  // Rises with each update, so that every write is a real change; it never reaches 0, which keeps
  // the player alive.
  uint32_t value = 1;
  // The second round repeats the updates after the watch was removed and must hear nothing;
  // removing it again is harmless.
  for (bool watched : {true, false}) {
    for (const auto& c : changes) {
      SCOPED_TRACE(c.word);
      objtest::DispatchUpdate(&client, {testupdate::Values(kPlayer, {{c.word, value++}})});
      EXPECT_EQ(Events(), watched ? c.event : "");
    }
    ScriptEventsUnwatchUnit(kPlayer);
    EXPECT_EQ(Events(), "");
  }
  objtest::LeaveWorld();
}

TEST_F(ScriptEventsTest, APartyMembersEquipmentChangeTouchesNoLock) {
  const uint64_t kHelm = 0x500;
  g_world.party[2] = kOther;
  UiTestCreatePlayer(kPlayer, {{kPlayerWords + 12, uint32_t(kHelm)}});
  UiTestCreateObject(kOther, 4);
  UiTestCreateObject(kHelm, 1);
  GameUIItemSetLock(kHelm, true);
  // Offset 48 is word 12 of the player block, the first slot, where the player wears the locked
  // helm. The change belongs to the party member, so the player's lock must stay.
  ScriptEventsOnInventorySlotChanged(kOther, 48, nullptr);
  EXPECT_EQ(Events(), "UNIT_INVENTORY_CHANGED:party3;");
  EXPECT_TRUE(GameUIItem(kHelm)->IsLocked());
  // The slot's own item again keeps its lock; a new one in the slot loses it.
  uint64_t previous = kHelm;
  ScriptEventsOnInventorySlotChanged(kPlayer, 48, &previous);
  EXPECT_TRUE(GameUIItem(kHelm)->IsLocked());
  // A previous item different from the present one means the slot was refilled, and that clears
  // the lock.
  previous = 0x400;
  ScriptEventsOnInventorySlotChanged(kPlayer, 48, &previous);
  EXPECT_FALSE(GameUIItem(kHelm)->IsLocked());
}
