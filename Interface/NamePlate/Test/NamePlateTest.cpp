// The plates over units and their health bars: the bar's automatic colour and its
// unit binding, the plate's reaction colours, level, skull and sheep, alpha by the
// selection, the flash under the mouse, and the unit code's plates made as these
// frames.
#include <gtest/gtest.h>

#include "CSimpleFontString.h"
#include "CSimpleTexture.h"
#include "FrameScriptEvents.h"
#include "FrameWidgets.h"
#include "GameUIServices.h"
#include "GameUITarget.h"
#include "GameUIWorldClick.h"
#include "NamePlateFrame.h"
#include "NamePlateTestHooks.h"
#include "NamePlates.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "ScriptEvents.h"
#include "SimpleHealthBar.h"
#include "TestRegion.h"
#include "UnitClientHooks.h"
#include "UnitNamePlates.h"
#include "UnitOverlayHooks.h"
#include "UnitSettings.h"
#include "UnitTestTables.h"

using namespace testupdate;
using NQuorrel::CImVector;

namespace {

const uint64_t kPlayer = 0x0000000000000007ull;
const uint64_t kOther = 0x0000000000000009ull;
const uint64_t kUnit = 0xF130000000000100ull;
const uint64_t kUnitB = 0xF130000000000101ull;

// The constructor takes blue, green, red, alpha, so (0, 0, 255, 255) is opaque red. A bar colour
// written as 0xFF0000FF is alpha, red, green, blue and compares equal to kBlue.
const CImVector kRed(0, 0, 255, 255);
const CImVector kGreen(0, 255, 0, 255);
const CImVector kBlue(255, 0, 0, 255);
const CImVector kYellow(0, 255, 255, 255);
const CImVector kWhite(255, 255, 255, 255);

int32_t s_standing;  // the active player's toward the units' faction
CSimpleFrame* s_world;

// Each test starts in a newly entered world that holds only the player. Tests add units with Make,
// alter them with Change, and build bars or plates under s_world, which they delete themselves.
class NamePlateTest : public RegionTest {
protected:
  void SetUp() override {
    // The object tests' home first: its settings are freed at the end of the run.
    objtest::InitLogs();
    FrameWidgets_Install();
    RegionTest::SetUp();
    ScriptEventNames();
    FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
    UnitTestLoadTables();
    UnitTestLoadFactions();
    objtest::EnterWorld(&m_client);
    // Units are of a faction with reputation (template 5), the player of template 1.
    UNITCLIENTHOOKS units = {};
    // The lambda captures nothing and reads the file's variable at each call, so a test picks the
    // reaction by assigning s_standing before it makes the plate.
    units.reputationGetStanding = [](uint32_t) { return s_standing; };
    UnitClientSetHooks(&units);
    GAMEUIWORLDHOOKS ui = {};
    GameUIWorldSetHooks(&ui);
    s_standing = UnitTestStandingForReaction(3);
    s_world = new CSimpleFrame(nullptr);
    // Level 10 is the base the level cases count from: 25 is 15 above it, 24 is 14 above.
    Make(kPlayer, 4, {{UNIT_FIELD_LEVEL, 10}, {UNIT_FIELD_FACTIONTEMPLATE, 1}}, 0x1);
  }
  // The unit code's plates are shut down before their parent frame goes. The hooks are cleared
  // only after the world is left, so units going away can still call them.
  void TearDown() override {
    GameUITargetReset();
    UnitNamePlatesShutdown();
    delete s_world;
    objtest::LeaveWorld();
    UnitOverlaySetHooks(nullptr);
    UnitClientSetHooks(nullptr);
    GameUIWorldSetHooks(nullptr);
    FrameScript_SetEventNames(nullptr, 0);
    RegionTest::TearDown();
  }
  // Returns the object the manager holds under the GUID once the update is dispatched. The values
  // below are defaults, because emplace keeps a key that is already there: a test passing health
  // 90 gets 90 of 100, one passing nothing gets 50 of 100.
  CGUnit_C* Make(uint64_t guid, uint8_t type, Fields fields, uint32_t createFlags = 0) {
    fields.emplace(UNIT_FIELD_FACTIONTEMPLATE, 5);
    fields.emplace(UNIT_FIELD_DISPLAYID, TEST_DISPLAY);
    fields.emplace(UNIT_FIELD_HEALTH, 50);
    fields.emplace(UNIT_FIELD_MAXHEALTH, 100);
    objtest::DispatchUpdate(&m_client, {Create(guid, type, Move(), fields, createFlags)});
    return static_cast<CGUnit_C*>(ClntObjMgrFindObject(guid));
  }
  void Change(uint64_t guid, const Fields& fields) { objtest::DispatchUpdate(&m_client, {Values(guid, fields)}); }
  // A bar whose colour can be read back from its texture.
  static CGSimpleHealthBar* NewBar() {
    auto* bar = new CGSimpleHealthBar(s_world);
    bar->SetStatusBarTexture(new CSimpleTexture(nullptr, DRAWLAYER_ARTWORK, true), DRAWLAYER_ARTWORK);
    return bar;
  }
  static CImVector BarColor(const CGSimpleHealthBar* bar) { return bar->m_barTexture->GetVertexColor(); }
  // Binds a plate directly, without the overlay hooks or the unit code's own plate records. The
  // caller deletes it.
  CGNamePlateFrame* Plate(CGUnit_C* unit) {
    auto* plate = new CGNamePlateFrame(s_world);
    plate->SetUnit(unit);
    return plate;
  }
  NetClient m_client;
};

bool Same(const CImVector& a, const CImVector& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace

// The edge is a fifth: 21 of 100 fills 0.21 and is green, 20 of 100 fills 0.2, which is not above
// the limit, and is red. With a maximum of 0 or -10 the range becomes 0 to 0, so the value reads 0
// although the health is 5.
TEST_F(NamePlateTest, HealthBarColourFollowsTheFraction) {
  struct Case {
    int32_t health, maxHealth;
    float value, max;
    CImVector color;
  } cases[] = {
      {21, 100, 21, 100, kGreen},
      {20, 100, 20, 100, kRed},
      {0, 100, 0, 100, kRed},
      {5, 0, 0, 0, kRed},
      // A negative maximum spans nothing.
      {5, -10, 0, 0, kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.health);
    CGUnit_C* unit = Make(kUnit, 3, {});
    // Negative numbers travel as unsigned words: -10 is sent as 0xFFFFFFF6 and turns back into -10
    // when the bar casts the field to int32_t.
    Change(kUnit, {{UNIT_FIELD_HEALTH, uint32_t(c.health)}, {UNIT_FIELD_MAXHEALTH, uint32_t(c.maxHealth)}});
    CGSimpleHealthBar* bar = NewBar();
    bar->SetUnit(unit);
    EXPECT_FLOAT_EQ(bar->m_value, c.value);
    EXPECT_FLOAT_EQ(bar->m_max, c.max);
    EXPECT_TRUE(Same(BarColor(bar), c.color));
    // The colour chosen from the fraction must leave the automatic mode on, or the next change of
    // health would not recolour the bar.
    EXPECT_EQ(bar->m_autoColor, 1);
    delete bar;
  }
}

TEST_F(NamePlateTest, HealthBarFollowsItsUnitUntilRebound) {
  CGUnit_C* a = Make(kUnit, 3, {});
  CGUnit_C* b = Make(kUnitB, 3, {{UNIT_FIELD_HEALTH, 90}});
  CGSimpleHealthBar* bar = NewBar();
  bar->SetUnit(a);
  Change(kUnit, {{UNIT_FIELD_HEALTH, 10}});
  EXPECT_FLOAT_EQ(bar->m_value, 10.0f);
  EXPECT_TRUE(Same(BarColor(bar), kRed));
  // Only the maximum changes here. The health stays 10, but 10 of 40 is 0.25, above a fifth, so
  // the bar must turn green again; this holds because either field's handler applies both values.
  Change(kUnit, {{UNIT_FIELD_MAXHEALTH, 40}});
  EXPECT_FLOAT_EQ(bar->m_max, 40.0f);
  EXPECT_TRUE(Same(BarColor(bar), kGreen));

  bar->SetUnit(b);
  EXPECT_FLOAT_EQ(bar->m_value, 90.0f);
  // The first unit still exists and still changes, but binding the second took the bar's handlers
  // off it, so the value stays at 90.
  Change(kUnit, {{UNIT_FIELD_HEALTH, 1}});
  EXPECT_FLOAT_EQ(bar->m_value, 90.0f);

  // Unbinding keeps the value and colour; the unit's changes no longer arrive.
  bar->SetUnit(nullptr);
  EXPECT_EQ(bar->m_unitGUID, 0u);
  Change(kUnitB, {{UNIT_FIELD_HEALTH, 2}});
  EXPECT_FLOAT_EQ(bar->m_value, 90.0f);
  EXPECT_TRUE(Same(BarColor(bar), kGreen));
  delete bar;
}

// At 50 of 100 the bar starts out green. Once a colour is set from outside, 5 of 100, which would
// turn an automatic bar red, moves the value and leaves the colour.
TEST_F(NamePlateTest, AColourFromOutsideEndsTheAutomaticColour) {
  CGUnit_C* unit = Make(kUnit, 3, {});
  CGSimpleHealthBar* bar = NewBar();
  bar->SetUnit(unit);
  bar->SetStatusBarColor(0xFF0000FFu);
  EXPECT_EQ(bar->m_autoColor, 0);
  Change(kUnit, {{UNIT_FIELD_HEALTH, 5}});
  EXPECT_FLOAT_EQ(bar->m_value, 5.0f);
  EXPECT_TRUE(Same(BarColor(bar), kBlue));
  delete bar;
}

// A creature (type 3) is green at reaction 4, yellow at 3 and 2, and red below. A player (type 4)
// is blue from 2 up and red at 1.
TEST_F(NamePlateTest, BarColourByReaction) {
  struct Case {
    uint8_t type;
    int32_t reaction;
    CImVector color;
  } cases[] = {
      {3, 4, kGreen}, {3, 3, kYellow}, {3, 2, kYellow}, {3, 1, kRed}, {3, 0, kRed},
      {4, 4, kBlue},  {4, 3, kBlue},   {4, 2, kBlue},   {4, 1, kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.reaction));
    uint64_t guid = c.type == 4 ? kOther : kUnit;
    s_standing = UnitTestStandingForReaction(c.reaction);
    CGNamePlateFrame* plate = Plate(Make(guid, c.type, {}));
    EXPECT_TRUE(Same(plate->m_barColor, c.color));
    EXPECT_TRUE(Same(BarColor(plate->m_healthBar), c.color));
    // The health no longer recolours a bar in its reaction colour.
    Change(guid, {{UNIT_FIELD_HEALTH, 1}});
    EXPECT_TRUE(Same(BarColor(plate->m_healthBar), c.color));
    delete plate;
  }
}

// The text is set even where the skull or the sheep hides it, so it is checked in every case.
// Skull and sheep need a hostile unit: level 40 at reaction 3 still shows its number. Flag 0x40
// adds the plus sign.
TEST_F(NamePlateTest, LevelSkullAndSheep) {
  struct Case {
    int32_t reaction;
    uint32_t level, flags;
    const char* text;
    bool levelShown, skull, sheep;
  } cases[] = {
      {1, 25, 0, "25", false, true, false},  // hostile, 15 above
      {1, 24, 0, "24", true, false, false},  // 14 above
      {3, 40, 0, "40", true, false, false},  // not hostile: always the level
      {1, 2, 0, "2", false, false, true},    // hostile and trivial
      {3, 2, 0, "2", true, false, false},    // trivial, not hostile
      {1, 12, 0x40, "12+", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    s_standing = UnitTestStandingForReaction(c.reaction);
    CGNamePlateFrame* plate = Plate(Make(kUnit, 3, {{UNIT_FIELD_LEVEL, c.level}, {UNIT_FIELD_FLAGS, c.flags}}));
    EXPECT_STREQ(plate->m_levelText->GetText(), c.text);
    EXPECT_EQ(plate->m_levelText->m_shown != 0, c.levelShown);
    EXPECT_EQ(plate->m_skull->m_shown != 0, c.skull);
    EXPECT_EQ(plate->m_sheep->m_shown != 0, c.sheep);
    delete plate;
  }
}

// Without a target both plates are opaque. With one, its own plate stays at 255 and the other
// drops to 127, just under half.
TEST_F(NamePlateTest, SelectionDimsOtherPlates) {
  CGNamePlateFrame* a = Plate(Make(kUnit, 3, {}));
  CGNamePlateFrame* b = Plate(Make(kUnitB, 3, {}));
  a->RunOnUpdate(0.0f);
  b->RunOnUpdate(0.0f);
  EXPECT_EQ(a->m_alpha, 255);
  EXPECT_EQ(b->m_alpha, 255);
  // A left click on a plate selects its unit.
  a->OnClick(GAMEUI_BUTTON_LEFT, false);
  EXPECT_EQ(GameUIGetTarget(), kUnit);
  // Both plates are updated again before their alpha is read; the second was not clicked, so the
  // test gives it no other call after the selection.
  a->RunOnUpdate(0.0f);
  b->RunOnUpdate(0.0f);
  EXPECT_EQ(a->m_alpha, 255);
  EXPECT_EQ(b->m_alpha, 127);
  delete a;
  delete b;
}

// The name is red while a flash runs, otherwise yellow under the mouse and white without it. The
// flash wins over the mouse, so entering the plate lights the glow but leaves the name red.
TEST_F(NamePlateTest, FlashUnderTheMouse) {
  CGNamePlateFrame* plate = Plate(Make(kUnit, 3, {}));
  plate->Flash();
  EXPECT_TRUE(Same(plate->m_nameText->GetVertexColor(), kRed));
  plate->OnEnter();
  EXPECT_EQ(GameUIGetMouseOver(), kUnit);
  EXPECT_TRUE(plate->m_glow->m_shown);
  EXPECT_TRUE(Same(plate->m_nameText->GetVertexColor(), kRed));
  // The two steps add up to 5.0: the flash still runs after 4.9 and is over after the last 0.1.
  // The mouse is still on the plate, so the name turns yellow and not white.
  plate->RunOnUpdate(4.9f);
  EXPECT_TRUE(Same(plate->m_nameText->GetVertexColor(), kRed));
  plate->RunOnUpdate(0.1f);
  EXPECT_TRUE(Same(plate->m_nameText->GetVertexColor(), kYellow));
  plate->OnLeave(false);
  EXPECT_EQ(GameUIGetMouseOver(), 0u);
  EXPECT_FALSE(plate->m_glow->m_shown);
  EXPECT_TRUE(Same(plate->m_nameText->GetVertexColor(), kWhite));
  // Without a flash the mouse turns the name yellow; a later flash ends white.
  plate->OnEnter();
  EXPECT_TRUE(Same(plate->m_nameText->GetVertexColor(), kYellow));
  plate->OnLeave(false);
  plate->Flash();
  // A single step longer than the flash must end it too, not run past its end.
  plate->RunOnUpdate(6.0f);
  EXPECT_TRUE(Same(plate->m_nameText->GetVertexColor(), kWhite));
  delete plate;
}

TEST_F(NamePlateTest, TheUnitCodeMakesThesePlates) {
  UNITOVERLAYHOOKS hooks = NamePlateTestOverlayHooks();
  NamePlatesInstall([] { return s_world; });
  hooks.cameraTarget = [] { return kPlayer; };
  // Every position projects to the same point, so the place the layout gives the plate is known in
  // advance.
  hooks.worldToScreen = [](const NQuorrel::C3Vector&, float* x, float* y) {
    *x = 0.4f;
    *y = 0.3f;
    return true;
  };
  UnitOverlaySetHooks(&hooks);
  UnitGlobalsSetFlagBit0(true);
  s_standing = UnitTestStandingForReaction(1);
  CGUnit_C* unit = Make(kUnit, 3, {});
  // The bit marks a unit seen in the frame before. Nothing is drawn in this test, so it is set by
  // hand before the plate is asked for.
  unit->m_unitStateFlags |= 0x20;
  unit->UpdateNamePlate();
  ASSERT_NE(unit->m_namePlate, nullptr);
  auto* plate = static_cast<CGNamePlateFrame*>(unit->m_namePlate->m_frame);
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(plate->m_unitGUID, kUnit);
  EXPECT_TRUE(Same(plate->m_barColor, kRed));
  EXPECT_TRUE(plate->m_visible);
  // Health falls from the default 50 to 10. The one change must both start the flash and move the
  // bar, which follows the field through its own handler.
  Change(kUnit, {{UNIT_FIELD_HEALTH, 10}});
  EXPECT_EQ(plate->m_flashTime, CGNamePlateFrame::kFlashMs);
  EXPECT_FLOAT_EQ(plate->m_healthBar->m_value, 10.0f);
  UnitLayoutNamePlates();
  EXPECT_FLOAT_EQ(plate->m_screenX, 0.4f);
  UnitSetNamePlatesMouseDisabled(true);
  // Releasing hides the frame without destroying it: the plate is still read on the next line and
  // deleted by the test.
  unit->ReleaseNamePlate();
  EXPECT_FALSE(plate->m_visible);
  // The interface went with its frames: the unit code's record keeps the frame's
  // address, which the hooks no longer touch.
  delete plate;
  // From here on the unit code works with the address of a destroyed frame. Binding, a health
  // change, layout and release must each get through without touching it; reaching the end is the
  // check.
  unit->UpdateNamePlate();
  ASSERT_NE(unit->m_namePlate, nullptr);
  Change(kUnit, {{UNIT_FIELD_HEALTH, 5}});
  UnitLayoutNamePlates();
  unit->ReleaseNamePlate();
  UnitGlobalsSetFlagBit0(false);
}
