// The player object: what a create block must carry, the active player's world
// entry, bags, readiness, names, selection, the idle yawn, trivial units,
// resistances and the character screens' race models.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ClientServices/ClientServices.h"
#include "DBClient.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestScript.h"
#include "ObjectTestUtil.h"
#include "PlayerClientHooks.h"
#include "PlayerWords.h"
#include "UnitClientHooks.h"
#include "UnitMovement.h"
#include "UnitTestTables.h"

using namespace testupdate;

namespace {

// The party presence hook logs GUIDs in decimal, so the expected strings "present 7", "present 8"
// and "gone 7" depend on these two values. Change them together.
const uint64_t kActive = 0x0000000000000007ull;
const uint64_t kOther = 0x0000000000000008ull;
const uint64_t kCreature = 0xF130000000000100ull;
// The PLAYER_ constants count from the start of the player's own words, so each use as a field
// index adds this base of 6 + 158 = 164. The UNIT_FIELD_ constants are used as they stand.
const uint32_t kPlayerBase = 6 + 158;

// The hooks are lambdas without captures, so what they record, and the answers they read, must
// live outside the fixture. SetUp resets all four variables, which keeps one test's calls out of
// the next. Entries stay in call order, so comparing the whole vector also checks the sequence.
std::vector<std::string> s_calls;
std::vector<std::string> s_events;
uint64_t s_target = 0;
bool s_renderOwn = true;

void Call(const std::string& name) { s_calls.push_back(name); }

// Every test starts in a fresh world with recording hooks but no objects. It creates players
// through real update messages, then compares s_calls, s_events or the object's own answers.
class PlayerObjectTest : public ::testing::Test {
protected:
  void SetUp() override {
    UnitTestLoadTables();
    m_script.Start([](const std::string& line) { s_events.push_back(line); });
    objtest::ScriptEvents::SetGlobalString("CHAT_FLAG_AFK", "<AFK>");
    objtest::ScriptEvents::SetGlobalString("CHAT_FLAG_DND", "<DND>");
    objtest::EnterWorld(&m_client);
    // Cleared after EnterWorld, so that nothing logged while the world is set up counts towards a
    // test's expected calls.
    s_calls.clear();
    s_events.clear();
    s_target = 0;
    s_renderOwn = true;
    // The tables are filled only after EnterWorld, because entering a world resets the player's
    // table and would drop these entries. Entries not assigned below stay null.
    PLAYERCLIENTHOOKS hooks = {};
    hooks.registerActiveFieldHandlers = [](CGPlayer_C*) { Call("register"); };
    hooks.unregisterActiveFieldHandlers = [](CGPlayer_C*) { Call("unregister"); };
    hooks.stopMirrorTimers = [] { Call("timers"); };
    hooks.gameUIEnterWorld = [] { Call("enter"); };
    hooks.gameUILeaveWorld = [] { Call("leave"); };
    hooks.partyMemberPresence = [](uint64_t guid, bool present) {
      Call(std::string(present ? "present " : "gone ") + std::to_string(guid));
    };
    hooks.stopAttackTimers = [] { Call("attack"); };
    hooks.clearItemExpirations = [] { Call("expirations"); };
    hooks.applyStoredSpells = [](CGPlayer_C*) { Call("spells"); };
    hooks.restoreActionButtons = [](CGPlayer_C*) { Call("buttons"); };
    hooks.setGhostPresentation = [](bool ghost) { Call(ghost ? "ghost" : "alive"); };
    // The client services are in the world by the time the loading screen goes.
    hooks.loadingScreenDisable = [] { Call(ClientServices_IsInWorld() ? "loading in world" : "loading"); };
    hooks.loadingScreenSetSeeThrough = [](bool on) { Call(on ? "see through" : "opaque"); };
    hooks.nameRenderOwn = [] { return s_renderOwn; };
    hooks.sendIdleEmote = [](CGPlayer_C*) { Call("yawn"); };
    PlayerClientSetHooks(&hooks);
    UNITCLIENTHOOKS units = {};
    // Tests choose the current selection by writing s_target; 0 stands for no selection.
    units.gameUIGetTarget = [] { return s_target; };
    UnitClientSetHooks(&units);
  }
  // The script is stopped only after the world is left, the reverse of SetUp, so it is there for
  // as long as the objects are.
  void TearDown() override {
    UnitClientSetHooks(nullptr);
    objtest::LeaveWorld();
    m_script.Stop();
  }
  void Update(const std::vector<Bytes>& blocks) { objtest::DispatchUpdate(&m_client, blocks); }
  // Gives null both for a GUID without an object and for an object that is not a player, so the
  // type check guards the cast. Tests for refused create blocks rely on the null.
  CGPlayer_C* Player(uint64_t guid) {
    CGObject_C* object = ClntObjMgrFindObject(guid);
    return object && object->IsA(TYPEMASK_PLAYER) ? static_cast<CGPlayer_C*>(object) : nullptr;
  }
  // The active player (create flag 1) and another player.
  void CreateBoth(Fields active = {}, Fields other = {}) {
    // Both blocks travel in one message, the active player's first; the entry test's "present 7"
    // before "present 8" rests on that order.
    Update({Create(kActive, 4, Move(), active, 0x1), Create(kOther, 4, Move(), other)});
  }
  NetClient m_client;
  objtest::ScriptEvents m_script;
};

}  // namespace

// A player is made only with a display, a race row, a native sex of 0 or 1 and the
// race's display for that sex; otherwise the create block is a protocol error.
TEST_F(PlayerObjectTest, CreateBlockWithoutALookMakesNoPlayer) {
  struct Case {
    const char* what;
    Fields fields;
    bool made;
  };
  // A case lists only the words it changes. The rest of a valid look comes from the Create helper,
  // which is why "female" can succeed with nothing but the sex given.
  const Case cases[] = {
      {"display 0", {{UNIT_FIELD_DISPLAYID, 0}}, false},
      {"no race row", {{UNIT_FIELD_BYTES_0, 9}}, false},
      {"sex 2", {{kPlayerBase + PLAYER_BYTES_3, 2}}, false},
      {"no female display", {{UNIT_FIELD_BYTES_0, TEST_MALE_ONLY_RACE}, {kPlayerBase + PLAYER_BYTES_3, 1}}, false},
      {"male of that race", {{UNIT_FIELD_BYTES_0, TEST_MALE_ONLY_RACE}}, true},
      {"female", {{kPlayerBase + PLAYER_BYTES_3, 1}}, true},
  };
  // Raised before each use, so the cases take 0x21 to 0x26 and no lookup can find a player left by
  // an earlier case.
  uint64_t guid = 0x20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    size_t lines = objtest::ConnectionLog().size();
    Update({Create(++guid, 4, Move(), c.fields)});
    EXPECT_EQ(Player(guid) != nullptr, c.made);
    // A refused block adds exactly one line to the connection log and an accepted one adds none,
    // so the size is taken afresh for each case.
    EXPECT_EQ(objtest::ConnectionLog().size(), lines + (c.made ? 0 : 1));
  }
}

// A create block that fails makes no object and names no active player: a player
// without a look, values beyond the object's block.
TEST_F(PlayerObjectTest, ACreateBlockThatFailsMakesNoObjectAndNamesNoActivePlayer) {
  // The block carries the active player flag, so this shows that the flag alone does not name an
  // active player: the GUID stays 0 when the object cannot be made.
  Update({Create(kActive + 2, 4, Move(), {{UNIT_FIELD_DISPLAYID, 0}}, 0x1)});
  EXPECT_EQ(Player(kActive + 2), nullptr);
  EXPECT_EQ(ClntObjMgrGetActivePlayer(), 0u);
  CreateBoth();
  ASSERT_EQ(ClntObjMgrGetActivePlayer(), kActive);
  // Valid words run from 0 to 855, so 860 is out of range. The valid health word beside it does
  // not save the block, and player 7 remains the active one.
  Update({Create(kActive + 3, 4, Move(), {{UNIT_FIELD_HEALTH, 5}, {860, 1}}, 0x1)});  // the block has 856 words
  EXPECT_EQ(Player(kActive + 3), nullptr);
  EXPECT_EQ(ClntObjMgrGetActivePlayer(), kActive);
  const uint64_t unit = 0xF130000000000100ull;
  // Word 300 would fit a player's 856 words, so the limit checked here is that of the type being
  // created.
  Update({Create(unit, 3, Move(), {{UNIT_FIELD_HEALTH, 5}, {300, 1}})});  // beyond a unit's block
  EXPECT_EQ(ClntObjMgrFindObject(unit), nullptr);
  EXPECT_NE(Player(kActive), nullptr);
}

TEST_F(PlayerObjectTest, ActivePlayerEntersTheWorldInOrder) {
  CreateBoth();
  // The active player's own steps come first and run once; the other player adds only its
  // presence. "loading in world" instead of "loading" shows that the client services had already
  // entered the world when the screen was dropped.
  std::vector<std::string> expected = {"register", "spells",           "buttons",   "alive",
                                       "enter",    "loading in world", "present 7", "present 8"};
  EXPECT_EQ(s_calls, expected);
  EXPECT_EQ(UnitGetActiveMover(), kActive);
  ASSERT_NE(Player(kActive), nullptr);
  EXPECT_EQ(Player(kActive)->m_nativeDisplayID, TEST_PLAYER_DISPLAY);
}

// On a transport in view the world loads behind the loading screen; a transport
// that is not in view does not hold it.
TEST_F(PlayerObjectTest, ThePlayersTransportInViewKeepsTheLoadingScreen) {
  const uint64_t kShip = 0xF120000000000300ull;
  Move ride = Move();
  ride.flags = MOVEFLAG_ON_TRANSPORT;
  ride.transport = kShip;
  struct Case {
    const char* what;
    bool shipInView;
    const char* screen;
  } cases[] = {{"ship in view", true, "see through"}, {"ship not in view", false, "loading in world"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A world of its own for each case; entering it resets the player's table.
    const PLAYERCLIENTHOOKS hooks = PlayerClientHooks();
    const UNITCLIENTHOOKS units = UnitClientHooks();
    objtest::LeaveWorld();
    objtest::EnterWorld(&m_client);
    PlayerClientSetHooks(&hooks);
    UnitClientSetHooks(&units);
    if (c.shipInView) Update({Create(kShip, 5, Move(), {{6 + 1, 0x8}, {6 + 8, FloatBits(1)}})});
    // Clears whatever the new world and the ship logged, so the counts below belong to the
    // player's creation alone.
    s_calls.clear();
    Update({Create(kActive, 4, ride, {}, 0x1)});
    ASSERT_NE(Player(kActive), nullptr);
    if (c.shipInView) {
      EXPECT_EQ(Player(kActive)->m_move.m_transportGUID, kShip);
    }
    EXPECT_NE(std::find(s_calls.begin(), s_calls.end(), c.screen), s_calls.end());
    // The find above would still pass if both reactions had happened. The sum of 1 shows that the
    // screen is either made see-through or dropped, once and not both.
    EXPECT_EQ(std::count(s_calls.begin(), s_calls.end(), "loading in world") +
                  std::count(s_calls.begin(), s_calls.end(), "see through"),
              1);
  }
}

TEST_F(PlayerObjectTest, LeavingAndReenteringViewTogglesTheActiveReactions) {
  CreateBoth();
  s_calls.clear();
  Player(kActive)->Disable();
  Player(kOther)->Disable();
  Player(kActive)->Reenable();
  Player(kOther)->Reenable();
  // The first four entries come from disabling the active player, "gone 8" from disabling the
  // other, and the last two from the active player's return. The other player's return logs
  // nothing, and the active one's does not repeat the spells, buttons or loading screen steps of
  // its creation.
  std::vector<std::string> expected = {"gone 7", "unregister", "timers", "leave", "gone 8", "register", "enter"};
  EXPECT_EQ(s_calls, expected);
}

// Only the active player's destruction ends the attack, leaves the world UI and drops
// the item times held for items not yet seen.
TEST_F(PlayerObjectTest, DestroyingTheActivePlayerReleasesItsActiveState) {
  CreateBoth();
  s_calls.clear();
  ClntObjMgrFreeAllObjects();
  // Both players are destroyed, yet each entry appears once, so the other player's end adds
  // nothing. Unlike Disable, this path logs no "gone", "unregister" or "timers".
  std::vector<std::string> expected = {"attack", "leave", "expirations"};
  EXPECT_EQ(s_calls, expected);
}

TEST_F(PlayerObjectTest, OtherPlayersHoldEquipmentAndBagSlotsOnly) {
  // A slot holds a GUID of two words, so slot 22 starts 44 words after the first. It is the last
  // of the 23 slots numbered 0 to 22. Only the low word is sent, which gives the GUID 0x55.
  CreateBoth({}, {{kPlayerBase + PLAYER_FIELD_INV_SLOT_HEAD + 2 * 22, 0x55}});
  EXPECT_EQ(Player(kActive)->GetBag()->NumSlots(), 69u);
  EXPECT_EQ(Player(kOther)->GetBag()->NumSlots(), 23u);
  EXPECT_EQ(Player(kOther)->GetBag()->SlotGUID(22), 0x55u);
  EXPECT_EQ(Player(kOther)->GetVisibleItemList(), Player(kOther)->GetBag());
  EXPECT_EQ(Player(kOther)->GetLootGUID(), 0u);
  Player(kActive)->m_lootGUID = kCreature;
  EXPECT_EQ(Player(kActive)->GetLootGUID(), kCreature);
  EXPECT_EQ(Player(kOther)->GetLootGUID(), 0u);
}

// Each AddPendingItemRecord needs its own OnItemRecordArrived: after two adds, one arrival is not
// enough. Once the player has been ready, a further pending record does not make it unready again,
// so a visible player does not vanish while a new item loads.
TEST_F(PlayerObjectTest, ReadyOnceEveryItemRecordArrivedThenLatched) {
  CreateBoth();
  CGPlayer_C* player = Player(kOther);
  player->AddPendingItemRecord();
  player->AddPendingItemRecord();
  EXPECT_FALSE(player->IsReadyToRender());
  player->OnItemRecordArrived();
  EXPECT_FALSE(player->IsReadyToRender());
  player->OnItemRecordArrived();
  EXPECT_TRUE(player->IsReadyToRender());
  player->AddPendingItemRecord();
  EXPECT_TRUE(player->IsReadyToRender());
}

TEST_F(PlayerObjectTest, NamesAreDrawnByKindAndNeverOwnWhileRenderOwnIsOff) {
  CreateBoth();
  struct Case {
    uint64_t guid;
    uint32_t kind;
    bool selected, renderOwn, drawn;
  };
  // For the other player, kind 1 needs the selection, kinds 2 and 3 do not, and an unselected kind
  // 4 is not drawn. With s_renderOwn off, the active player's name stays hidden even when selected
  // or of kind 3.
  const Case cases[] = {
      {kOther, 1, false, true, false},  {kOther, 1, true, true, true},     {kOther, 2, false, true, true},
      {kOther, 3, false, true, true},   {kOther, 4, false, true, false},   {kActive, 2, false, true, true},
      {kActive, 1, true, false, false}, {kActive, 3, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.guid) + " kind " + std::to_string(c.kind));
    s_target = c.selected ? c.guid : 0;
    s_renderOwn = c.renderOwn;
    EXPECT_EQ(Player(c.guid)->IsSelectableFor(c.kind), c.drawn);
  }
}

// An active player made with a pet tells the interface its pet has changed; one
// without tells nothing.
TEST_F(PlayerObjectTest, TheActivePlayersPetIsAnnounced) {
  CreateBoth();
  EXPECT_EQ(std::count(s_events.begin(), s_events.end(), "event PLAYER_PET_CHANGED"), 0);
  // The hook tables are not put back after this second entry, which is enough here because only
  // script events are counted.
  objtest::LeaveWorld();
  objtest::EnterWorld(&m_client);
  s_events.clear();
  // The pet's GUID is sent as two words, low half first. No object with that GUID is created, so
  // the announcement depends on the summon field and not on the pet being in view.
  CreateBoth({{UNIT_FIELD_SUMMON, uint32_t(kCreature)}, {UNIT_FIELD_SUMMON + 1, uint32_t(kCreature >> 32)}});
  EXPECT_EQ(std::count(s_events.begin(), s_events.end(), "event PLAYER_PET_CHANGED"), 1);
}

TEST_F(PlayerObjectTest, AwayTextLeadsTheNameOnTheFirstLine) {
  CreateBoth({}, {{kPlayerBase + PLAYER_BYTES_2, PLAYERBYTES2_AFK}});
  CGPlayer_C* player = Player(kOther);
  char text[64];
  player->GetDNDText(text, sizeof(text));
  // The player is flagged AFK only, so the DND text must come back as an empty string and not
  // leave the buffer unset.
  EXPECT_STREQ(text, "");
  EXPECT_EQ(player->FormatNameText(0, 0x1, text, sizeof(text)), 1u);
  EXPECT_EQ(std::string(text), std::string("<AFK>") + player->GetUnitName());
  // Size-limited: the caller's buffer is never overrun.
  char small[4];
  player->FormatNameText(0, 0x1, small, sizeof(small));
  // Four bytes hold three characters and the terminating zero, so "<AFK>" is cut to "<AF".
  EXPECT_STREQ(small, "<AF");
}

// The selection alone changes nothing: with s_target on the creature the result is still
// m_localTarget, 0x99. It switches to the creature only when that is also this player's combat
// victim.
TEST_F(PlayerObjectTest, TargetShownIsTheSelectionOnlyWhileItIsTheVictim) {
  CreateBoth();
  CGPlayer_C* player = Player(kOther);
  player->m_localTarget = 0x99;
  s_target = kCreature;
  EXPECT_EQ(player->GetTargetGUID(), 0x99u);
  player->m_combat.victim = kCreature;
  EXPECT_EQ(player->GetTargetGUID(), kCreature);
}

// Switching the idle emote on sends one yawn at once and sets m_idleEmoteTime, an absolute time in
// milliseconds, for the next. The delay varies, so the test reads it back and moves the clock
// relative to it.
TEST_F(PlayerObjectTest, IdleYawnIsSentAgainEvery180To300Seconds) {
  CreateBoth();
  CGPlayer_C* player = Player(kActive);
  s_calls.clear();
  player->SetIdleEmote(true);
  EXPECT_EQ(s_calls, std::vector<std::string>{"yawn"});
  uint32_t due = player->m_idleEmoteTime - objtest::g_now;
  EXPECT_GE(due, 180000u);
  EXPECT_LE(due, 300000u);
  // One millisecond before the due time a frame sends nothing; at the due time itself it sends.
  objtest::g_now += due - 1;
  player->UpdateFrame();
  EXPECT_EQ(s_calls.size(), 1u);
  objtest::g_now += 1;
  player->UpdateFrame();
  EXPECT_EQ(s_calls.size(), 2u);
  player->SetIdleEmote(false);
  // 400000 ms is more than the longest delay of 300000, so a yawn still pending after the
  // switch-off would show up here.
  objtest::g_now += 400000;
  player->UpdateFrame();
  EXPECT_EQ(s_calls.size(), 2u);
}

TEST_F(PlayerObjectTest, CreaturesFarBelowThePlayersLevelAreTrivial) {
  struct Case {
    uint32_t playerLevel, unitLevel;
    bool trivial;
  };
  // The level gap allowed grows with the player's level. At 20 a gap of 6 is not trivial and 7 is;
  // at 9 the step lies between 4 and 5; at 120 a gap of 12 is still not trivial.
  const Case cases[] = {{20, 14, false}, {20, 13, true},   {9, 5, false},    {9, 4, true},
                        {5, 5, false},   {120, 100, true}, {120, 108, false}};
  CreateBoth();
  Update({Create(kCreature, 3, Move(), {})});
  CGUnit_C* creature = static_cast<CGUnit_C*>(ClntObjMgrFindObject(kCreature));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.playerLevel) + " vs " + std::to_string(c.unitLevel));
    // Levels are written straight into the objects' words, without an update message, so one pair
    // of objects serves all cases.
    Player(kActive)->m_obj[UNIT_FIELD_LEVEL] = c.playerLevel;
    creature->m_obj[UNIT_FIELD_LEVEL] = c.unitLevel;
    EXPECT_EQ(CGPlayer_C::IsUnitTrivial(creature), c.trivial);
  }
  EXPECT_FALSE(CGPlayer_C::IsUnitTrivial(Player(kOther)));
  EXPECT_FALSE(CGPlayer_C::IsUnitTrivial(nullptr));
}

TEST_F(PlayerObjectTest, ResistancePartsAndNoSchoolBeyondSix) {
  CreateBoth({{UNIT_FIELD_RESISTANCES + 2, 30},
              {kPlayerBase + PLAYER_FIELD_RESISTANCEBUFFMODSPOSITIVE + 2, 12},
              {kPlayerBase + PLAYER_FIELD_RESISTANCEBUFFMODSNEGATIVE + 2, uint32_t(-4)}},
             {{UNIT_FIELD_RESISTANCES + 2, uint32_t(-5)}});
  int32_t total, nonNegative, positive, negative, base;
  // ASSERT is used because the out-values start uninitialised and must not be read if the call
  // fails.
  ASSERT_TRUE(Player(kActive)->GetResistance(2, &total, &nonNegative, &positive, &negative, &base));
  EXPECT_EQ(total, 30);
  EXPECT_EQ(positive, 12);
  EXPECT_EQ(negative, -4);
  // The base is the total without the modifiers: 30 - 12 - (-4) = 22. The negative part keeps its
  // sign, although the field word is unsigned.
  EXPECT_EQ(base, 22);
  ASSERT_TRUE(Player(kOther)->GetResistance(2, &total, &nonNegative, &positive, &negative, &base));
  // The other player's total is -5, which this value raises to 0.
  EXPECT_EQ(nonNegative, 0);
  EXPECT_EQ(positive, 0);
  EXPECT_FALSE(Player(kActive)->GetResistance(7, &total, &nonNegative, &positive, &negative, &base));
}

// The character screens' lists come from outside: an unknown race or sex, or a
// display or model row missing, give no model (no fatal error).
TEST_F(PlayerObjectTest, RaceModelsOnlyFromCompleteRows) {
  EXPECT_EQ(PlayerGetModelRecord(TEST_MODEL_RACE, UNITSEX_MALE), g_creatureModelDataDB.GetRecord(TEST_MODEL_DATA));
  // The comparison above would also hold if both sides were null, so this line proves that a row
  // was really found.
  EXPECT_NE(PlayerGetModelRecord(TEST_MODEL_RACE, UNITSEX_MALE), nullptr);
  EXPECT_EQ(PlayerGetModelRecord(TEST_MODEL_RACE, UNITSEX_FEMALE), nullptr);  // display without model data
  EXPECT_EQ(PlayerGetModelRecord(TEST_MODEL_RACE, UNITSEX_NONE), nullptr);
  EXPECT_EQ(PlayerGetModelRecord(TEST_MODEL_RACE, 7), nullptr);
  EXPECT_EQ(PlayerGetModelRecord(TEST_PLAYER_RACE, UNITSEX_MALE), nullptr);  // no display row
  EXPECT_EQ(PlayerGetModelRecord(99, UNITSEX_MALE), nullptr);
}

// The spell code asks players for their spell skill too: never fatal, 0 without a
// skill line (and for players other than the active one).
TEST_F(PlayerObjectTest, SpellSkillOfAPlayerWithoutTheSpellsLineIsZero) {
  CreateBoth();
  // A result of 0 does not tell a caller whether the skill line is missing or the player is not
  // the active one.
  EXPECT_EQ(Player(kActive)->GetSpellSkillValue(TEST_SPELL), 0);
  EXPECT_EQ(Player(kOther)->GetSpellSkillValue(TEST_SPELL), 0);
  EXPECT_EQ(Player(kActive)->GetSpellSkillValue(999999), 0);
}
