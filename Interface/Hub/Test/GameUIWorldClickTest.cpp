// The hub's world clicks and mouse-over: a left click selects (and offers a
// trade to a player when the cursor holds an item or money), a right click
// targets and uses, the ground and nothing drop the cursor's contents or clear the
// target, and the mouse-over moves the highlight of an object with a model with the
// sound of the unit's reaction (of the units in a real object manager, their models a
// recording model layer's).
#include <string>
#include <vector>

#include "CGGameObject_C.h"
#include "DBCacheInstances.h"
#include "GameObjectDefs.h"
#include "GameUIHubFuncs.h"
#include "GameUIHubInstall.h"
#include "GameUIServices.h"
#include "GameUITarget.h"
#include "GameUITestSupport.h"
#include "GameUITooltipHooks.h"
#include "GameUIWorldClick.h"
#include "Net/Opcodes.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "RecordingModel.h"
#include "SimpleInputEvents.h"
#include "UnitClientHooks.h"
#include "UnitOverlayHooks.h"
#include "UnitTestTables.h"
#include "UnitTracking.h"

namespace {

const uint64_t kPlayer = 0x10;
const uint64_t kBoar = 0x21;
const uint64_t kFriend = 0x22;
const uint64_t kChest = 0x40;
const uint64_t kRogue = 0x50;
const uint64_t kAbsent = 0x99;
const uint64_t kSign = 0xF110000000000600ull;
const uint32_t kSignEntry = 901;

std::vector<std::string> s_calls;
uint32_t s_cursor = GAMEUI_CURSOR_EMPTY;
uint32_t s_itemError = 0;
uint64_t s_partner = 0;
bool s_spellWaits = false;
bool s_spellTakesPoint = false;

void Call(const std::string& call) { s_calls.push_back(call); }

class GameUIWorldClickTest : public UiTest {
protected:
  void SetUp() override {
    objtest::InitLogs();
    UiTest::SetUp();
    UnitTestLoadFactions();
    objtest::EnterWorld(&m_client);
    GameUIHubInstall();
    s_calls.clear();
    GameUITargetReset();
    s_cursor = GAMEUI_CURSOR_EMPTY;
    s_itemError = 0;
    s_partner = 0;
    s_spellWaits = false;
    s_spellTakesPoint = false;
    GAMEUIWORLDHOOKS hooks = GameUIWorld();
    hooks.playerSetMouseOver = [](uint64_t guid) { Call("mouseover " + std::to_string(guid)); };
    hooks.spellIsTargetingActive = [] { return s_spellWaits; };
    hooks.spellTargetPoint = [](const float*) { return s_spellTakesPoint; };
    hooks.spellTargetingRightPress = [] { Call("turn or stop"); };
    hooks.cursorItemTradeError = [] { return s_itemError; };
    hooks.tradePartner = [] { return s_partner; };
    hooks.tradeAddCursorItem = [] { Call("trade item"); };
    hooks.playerInitiateTrade = [](uint64_t guid) { Call("trade " + std::to_string(guid)); };
    hooks.mouseoverGuid = GameUIGetMouseOver;
    GameUIWorldSetHooks(&hooks);
    // The units' reactions toward the player (template 1): the boar is of its enemies
    // (2), the friend of the traders (5), whom the player's standing befriends.
    UNITCLIENTHOOKS units = {};
    units.reputationGetStanding = [](uint32_t) { return UnitTestStandingForReaction(4); };
    UnitClientSetHooks(&units);
    // A unit's own use of a hostile unit starts the player's attack.
    UNITOVERLAYHOOKS overlay = {};
    overlay.startAttack = [](uint64_t guid) { Call("attack " + std::to_string(guid)); };
    UnitOverlaySetHooks(&overlay);
    objtest::DispatchUpdate(
        &m_client,
        {testupdate::Create(kPlayer, 4, testupdate::Move(), {{UNIT_FIELD_FACTIONTEMPLATE, 1}, {UNIT_FIELD_HEALTH, 100}},
                            0x1),
         testupdate::Create(kBoar, 3, testupdate::Move(), {{UNIT_FIELD_FACTIONTEMPLATE, 2}, {UNIT_FIELD_HEALTH, 50}}),
         testupdate::Create(kFriend, 3, testupdate::Move(), {{UNIT_FIELD_FACTIONTEMPLATE, 5}, {UNIT_FIELD_HEALTH, 50}}),
         testupdate::Create(kChest, 5, testupdate::Move(), {}),
         testupdate::Create(kRogue, 4, testupdate::Move(), {{UNIT_FIELD_HEALTH, 80}})});
    for (uint64_t guid : {kPlayer, kBoar, kFriend, kChest, kRogue}) ASSERT_TRUE(ClntObjMgrFindObject(guid));
    // The mouse-over highlights objects with a model: all but the rogue have one.
    recmodel::Install();
    for (uint64_t guid : {kBoar, kFriend, kChest}) GiveModel(guid);
    GAMEUIHUBFUNCS hub = GameUIHubFuncs();
    hub.cursorContents = [] { return s_cursor; };
    hub.cursorClear = [](bool unlock) {
      Call(unlock ? "clear unlocked" : "clear");
      s_cursor = GAMEUI_CURSOR_EMPTY;
    };
    hub.cursorRequestDeleteItem = [] { Call("delete item"); };
    GameUISetHubFuncs(&hub);
  }
  void TearDown() override {
    GameUIUpdateMouseOver(0, 0);
    GameUITargetReset();
    UnitClientSetHooks(nullptr);
    UnitOverlaySetHooks(nullptr);
    objtest::LeaveWorld();
    recmodel::Uninstall();
    UiTest::TearDown();
  }
  // A model of the model layer for the object, which the object keeps.
  static void GiveModel(uint64_t guid) { ClntObjMgrFindObject(guid)->m_model = ObjectModelCreate("Test.mdx", nullptr); }
  // The mouse-over highlight (kind 1) of the mirror's object.
  static bool Highlighted(uint64_t guid) { return (ClntObjMgrFindObject(guid)->m_highlightBits & 0x2) != 0; }
  // The opcodes sent since the last call.
  std::vector<uint32_t> Sent() {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < g_world.sent.size(); ++i) out.push_back(SentOpcode(i));
    g_world.sent.clear();
    return out;
  }
  NetClient m_client;
};

}  // namespace

TEST_F(GameUIWorldClickTest, ClicksSelectUseTradeDropAndClear) {
  const uint32_t select = uint32_t(CMSG_SET_SELECTION);
  const uint32_t kEmpty = GAMEUI_CURSOR_EMPTY, kItem = GAMEUI_CURSOR_ITEM, kMoney = GAMEUI_CURSOR_MONEY;
  const uint32_t kSpell = GAMEUI_CURSOR_OTHER;
  auto object = [](uint64_t guid, uint32_t button) { return GameUIClickWorldObject(guid, button); };
  auto nothing = [](uint64_t, uint32_t button) { return GameUIClickNothing(button); };
  auto ground = [](uint64_t, uint32_t button) { return GameUIClickGround(NQuorrel::C3Vector(7, 0, 0), button); };
  auto plate = [](uint64_t guid, uint32_t button) { return GameUIWorldClick(guid, button); };
  struct Case {
    const char* name;
    int32_t (*click)(uint64_t guid, uint32_t button);
    uint64_t guid;
    uint32_t button;
    uint32_t cursor;
    uint64_t targetBefore;
    int32_t result;
    uint64_t target;
    std::vector<uint32_t> sent;
    std::vector<std::string> calls;
    std::string error;
  } cases[] = {
      {"left on a unit selects it", object, kBoar, 1, kEmpty, 0, 1, kBoar, {select}, {}, ""},
      {"left on a missing object", object, kAbsent, 1, kEmpty, kBoar, 0, kBoar, {}, {}, ""},
      {"right on a unit targets and uses it", object, kBoar, 4, kEmpty, 0, 1, kBoar, {select}, {"attack 33"}, ""},
      {"money on a player opens a trade", object, kRogue, 1, kMoney, 0, 1, kRogue, {select}, {"trade 80"}, ""},
      {"a bound item on a player is refused, the player targeted",
       object,
       kRogue,
       1,
       kItem,
       0,
       1,
       kRogue,
       {select},
       {},
       "ERR_TRADE_BOUND_ITEM"},
      {"an item on a unit only targets it", object, kBoar, 1, kItem, 0, 1, kBoar, {select}, {}, ""},
      {"a plate's left click selects", plate, kBoar, 1, kEmpty, 0, 1, kBoar, {select}, {}, ""},
      {"a plate's middle click does nothing", plate, kBoar, 2, kEmpty, 0, 0, 0, {}, {}, ""},
      {"left on nothing clears", nothing, 0, 1, kEmpty, kBoar, 1, 0, {select}, {"clear unlocked"}, ""},
      {"left on nothing with a spell drops it and keeps the target",
       nothing,
       0,
       1,
       kSpell,
       kBoar,
       1,
       kBoar,
       {},
       {"clear unlocked"},
       ""},
      {"left on nothing with an item asks to destroy it",
       nothing,
       0,
       1,
       kItem,
       kBoar,
       1,
       kBoar,
       {},
       {"delete item"},
       ""},
      {"right on nothing drops and keeps", nothing, 0, 4, kItem, kBoar, 1, kBoar, {}, {"clear unlocked"}, ""},
      {"right on the ground drops the item and walks",
       ground,
       0,
       4,
       kItem,
       kBoar,
       1,
       kBoar,
       {},
       {"clear unlocked"},
       ""},
      {"left on the ground clears", ground, 0, 1, kEmpty, kBoar, 1, 0, {select}, {}, ""},
      {"left on the ground with an item asks to destroy it",
       ground,
       0,
       1,
       kItem,
       kBoar,
       1,
       kBoar,
       {},
       {"delete item"},
       ""},
  };
  for (const Case& c : cases) {
    GameUITargetReset();
    g_world.sent.clear();
    if (c.targetBefore) GameUISetTarget(c.targetBefore, false);
    Sent();
    s_calls.clear();
    s_cursor = c.cursor;
    s_itemError = c.error.empty() ? 0 : 34;
    Run("ERR_TRADE_BOUND_ITEM = 'bound'");
    EXPECT_EQ(c.click(c.guid, c.button), c.result) << c.name;
    EXPECT_EQ(GameUIGetTarget(), c.target) << c.name;
    EXPECT_EQ(Sent(), c.sent) << c.name;
    EXPECT_EQ(s_calls, c.calls) << c.name;
    EXPECT_EQ(Events().find("UI_ERROR_MESSAGE") != std::string::npos, !c.error.empty()) << c.name;
  }
}

// The right click on the ground walks the active player there while AutoInteract is on.
TEST_F(GameUIWorldClickTest, RightOnTheGroundWalksThePlayerThere) {
  UnitTrackingReset();
  GameUIClickGround(NQuorrel::C3Vector(7, 0, 0), 4);
  EXPECT_EQ(UnitGetAutoMoveKind(), TRACKTYPE_NONE);
  objtest::SetAutoInteract(true);
  GameUIClickGround(NQuorrel::C3Vector(7, 0, 0), 1);
  EXPECT_EQ(UnitGetAutoMoveKind(), TRACKTYPE_NONE);
  GameUIClickGround(NQuorrel::C3Vector(7, 0, 0), 4);
  EXPECT_EQ(UnitGetAutoMoveKind(), 4u);  // to a point
  UnitTrackingReset();
}

TEST_F(GameUIWorldClickTest, TradingGoesOnWithThePartnerOnly) {
  s_cursor = GAMEUI_CURSOR_ITEM;
  s_partner = kRogue;
  GameUIClickObject(kRogue);
  EXPECT_EQ(s_calls, (std::vector<std::string>{"trade item"}));
  s_partner = 0x51;
  s_calls.clear();
  GameUIClickObject(kRogue);
  EXPECT_TRUE(s_calls.empty());
  // A waiting spell takes the click: no trade.
  s_partner = 0;
  s_spellWaits = true;
  GameUIClickObject(kRogue);
  EXPECT_TRUE(s_calls.empty());
}

TEST_F(GameUIWorldClickTest, AWaitingSpellTakesTheGroundAndTheRightPress) {
  GameUISetTarget(kBoar, false);
  s_spellWaits = true;
  s_spellTakesPoint = true;
  GameUIClickGround(NQuorrel::C3Vector(1, 2, 3), 1);
  EXPECT_EQ(GameUIGetTarget(), kBoar);
  CMouseEvent press;
  press.button = 4;
  EXPECT_EQ(GameUIWorldMouseDown(press), 0);
  press.button = 1;
  EXPECT_EQ(GameUIWorldMouseDown(press), 0);
  EXPECT_EQ(s_calls, (std::vector<std::string>{"turn or stop"}));
}

// A game object whose type floats its tooltip (a generic object with the flag, in
// the real object manager) has the tooltip at the cursor; any other goes where the
// interface puts tooltips by default.
TEST_F(GameUIWorldClickTest, AFloatingTooltipObjectHasItsTooltipAtTheCursor) {
  GAMEUITOOLTIPHOOKS tooltip = {};
  tooltip.fadeOut = [] { Call("fade"); };
  tooltip.setOwnerAtCursor = [] { Call("at cursor"); };
  tooltip.buildObject = [](uint64_t guid) { Call("object " + std::to_string(guid)); };
  GameUITooltipSetHooks(&tooltip);
  GameObjectStats_C record{};
  record.m_type = GAMEOBJECT_TYPE_GENERIC;
  record.m_data[GameObjectDefsGetPropertyIndex(GAMEOBJECT_TYPE_GENERIC, PROP_FLOATING_TOOLTIP)] = 1;
  g_gameObjectCache.AddRecord(&record, int32_t(kSignEntry));
  const uint32_t typeWord = OBJECT_FIELD_WORDS + GAMEOBJECT_WORD_TYPE_ID;
  objtest::DispatchUpdate(
      &m_client, {testupdate::Create(kSign, 5, testupdate::Move(),
                                     {{OBJECT_FIELD_ENTRY, kSignEntry}, {typeWord, GAMEOBJECT_TYPE_GENERIC}})});
  GiveModel(kSign);
  Events();
  GameUIUpdateMouseOver(kSign, 0);
  EXPECT_EQ(Events(), "");
  EXPECT_TRUE(Highlighted(kSign));
  GameUIUpdateMouseOver(kChest, 0);
  EXPECT_EQ(Events(), "TOOLTIP_ANCHOR_DEFAULT;");
  EXPECT_FALSE(Highlighted(kSign));
  EXPECT_TRUE(Highlighted(kChest));
  const std::string sign = std::to_string(kSign);
  EXPECT_EQ(s_calls, (std::vector<std::string>{"at cursor", "object " + sign, "mouseover 0", "fade", "object 64"}));
  EXPECT_EQ(g_world.sounds, (std::vector<std::string>{"GAMEHIGHLIGHTNEUTRALUNIT", "GAMEHIGHLIGHTNEUTRALUNIT"}));
  GameUIUpdateMouseOver(0, 0);
  GameUITooltipSetHooks(nullptr);
  g_gameObjectCache.Clear();
}

TEST_F(GameUIWorldClickTest, HoveringMovesTheHighlightWithTheReactionsSound) {
  GameUIUpdateMouseOver(kBoar, 0);
  EXPECT_EQ(GameUIWorld().mouseoverGuid(), kBoar);
  EXPECT_EQ(Events(), "UPDATE_MOUSEOVER_UNIT;");
  EXPECT_TRUE(Highlighted(kBoar));
  GameUIUpdateMouseOver(kFriend, 0);
  EXPECT_FALSE(Highlighted(kBoar));
  EXPECT_TRUE(Highlighted(kFriend));
  EXPECT_EQ(s_calls, (std::vector<std::string>{"mouseover 33", "mouseover 0", "mouseover 34"}));
  EXPECT_EQ(g_world.sounds, (std::vector<std::string>{"GAMEHIGHLIGHTHOSTILEUNIT", "GAMEHIGHLIGHTFRIENDLYUNIT"}));
  // A game object asks for the tooltip; leaving it for nothing keeps nothing.
  GameUIUpdateMouseOver(kChest, 0);
  EXPECT_EQ(Events(), "UPDATE_MOUSEOVER_UNIT;TOOLTIP_ANCHOR_DEFAULT;");
  GameUIUpdateMouseOver(0, 0);
  EXPECT_EQ(GameUIGetMouseOver(), 0u);
  // An object without a model takes no highlight; the model's reference comes back.
  GameUIUpdateMouseOver(kRogue, 0);
  EXPECT_FALSE(Highlighted(kRogue));
  EXPECT_FALSE(Highlighted(kFriend));
  EXPECT_EQ(recmodel::Rec().Of(ClntObjMgrFindObject(kFriend)->m_model)->refs, 1);
  GameUIUpdateMouseOver(0, 0);
  // Without an active player nothing is kept.
  UiTestRemoveObject(kPlayer);
  GameUIUpdateMouseOver(kBoar, 0);
  EXPECT_EQ(GameUIGetMouseOver(), 0u);
}
