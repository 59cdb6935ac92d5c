/*
 * Drives the name records that hang over units, with each unit and model call answered by a fake.
 * One shared s_unit holds both the answers and a log of the calls made, so a test sets the
 * answers, clears the log, acts and compares the strings. The fixture gives each test a fresh unit
 * and installs the fakes before the name module starts. Draw stands in for the renderer; the
 * results are read from the record behind the handle, the log and the floating texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "FrameScript.h"
#include "PlayerNameDouble.h"
#include "PlayerNameInternal.h"
#include "SStr.h"
#include "TestConsole.h"
#include "WorldTextInternal.h"

namespace {

// A unit the fakes answer for; never dereferenced.
CGUnit_C* const kUnit = reinterpret_cast<CGUnit_C*>(uintptr_t(0x1000));
// The fakes ignore the model they are handed, so no model has to exist behind this value.
HMODEL const kModel = reinterpret_cast<HMODEL>(uintptr_t(0x2000));

struct FakeUnit {
  bool hasModel = true;
  uint32_t mount = 0;
  bool hasAttachment = true;
  NQuorrel::C3Vector moved{-1.0f, -1.0f, -1.0f};
  bool selectable = true;
  uint32_t lines = 1;
  std::vector<std::string> calls;
  uint32_t tick = 1000;
};
FakeUnit s_unit;

// The entries are matched to the members of PLAYERNAMEDOUBLE by position, so their order must
// follow that struct. The lambdas capture nothing, which lets them become plain function pointers;
// what they know and record lives in s_unit.
const PLAYERNAMEDOUBLE kFakes = {
    [](CGUnit_C*) { return s_unit.hasModel ? kModel : HMODEL(nullptr); },
    [](CGUnit_C*) { return s_unit.mount; },
    [](HMODEL, uint32_t attachment, NQuorrel::C3Vector* p) {
      s_unit.calls.push_back("attachment " + std::to_string(attachment));
      *p = {0.0f, 0.0f, 2.0f};
      // The point is filled in even when the answer is false. A caller that ignored the answer
      // would put the name at z 2 instead of the origin.
      return s_unit.hasAttachment;
    },
    [](HMODEL, const NQuorrel::C3Vector*, void*, uint32_t* id) {
      s_unit.calls.push_back("add geoset");
      *id = 5;
    },
    [](HMODEL, uint32_t, const NQuorrel::C3Vector* p) {
      s_unit.calls.push_back("move geoset");
      if (p) s_unit.moved = *p;
    },
    [](HMODEL, uint32_t id) { s_unit.calls.push_back("remove geoset " + std::to_string(id)); },
    [](HMODEL) {},
    [](CGUnit_C*, uint32_t) { return s_unit.selectable; },
    [](CGUnit_C*, bool shown) { s_unit.calls.push_back(shown ? "shown" : "not shown"); },
    [](CGUnit_C*, uint32_t* argb) {
      *argb = 0xFF00FF00u;
      return true;
    },
    [](CGUnit_C*, uint32_t, uint32_t, char* buffer, uint32_t size) {
      s_unit.calls.push_back("format");
      SStrCopy(buffer, "Name", size);
      // The line count is independent of the one-line text above, so a test can ask for two lines
      // without building them.
      return s_unit.lines;
    },
    []() {
      // Static, because the caller receives a pointer that must outlive this call.
      static const NQuorrel::C44Matrix s_view;
      return &s_view;
    },
    []() { return s_unit.tick; },
    []() { return uintptr_t(0); },
};

// The handle is the address of the record, which lets the tests read and clear flags directly.
PLAYERNAMEDESC* Record(HPLAYERNAME name) { return reinterpret_cast<PLAYERNAMEDESC*>(name); }

class PlayerNameTest : public ConsoleTestBase {
protected:
  static void SetUpTestSuite() {
    ConsoleTestPrefPath();
    FrameScript_Initialize();
  }
  static void TearDownTestSuite() { FrameScript_Destroy(); }
  void SetUp() override {
    ConsoleTestBase::SetUp();
    ConsoleCommandInitialize();
    // The unit is static and outlives a test, so answers and log entries of the previous test have
    // to be dropped here.
    s_unit = FakeUnit();
    PlayerNameDoubleSet(&kFakes);
    mode = CVar_Register("UnitNameRenderMode", "", 0, "0", nullptr, 1, false, 0);
    PlayerNameInitialize();
    WorldTextInitialize();
  }
  void TearDown() override {
    // The names shut down first, while the fakes and the settings they use still exist.
    PlayerNameShutdown();
    WorldTextReleaseFonts();
    PlayerNameDoubleSet(nullptr);
    CVar_Destroy();
    ConsoleCommandDestroy();
    ConsoleTestBase::TearDown();
  }
  // The model renderer's draw at a name point.
  static void Draw(HPLAYERNAME name, float z = 2.0f) {
    NQuorrel::C44Matrix world;
    // d2 is the z of the translation; a draw with z 9 shows up as position.z 9 in the record.
    world.d2 = z;
    PlayerNameModelCallback(kModel, &world, name);
  }
  CVar* mode = nullptr;
};

TEST_F(PlayerNameTest, ShowSettingsSetMaskBitsAndMarkNamesForRebuild) {
  HPLAYERNAME name = PlayerNameCreate(kUnit);
  ASSERT_TRUE(name);
  Draw(name);
  struct Case {
    const char* setting;
    const char* value;
    uint32_t unitMask;
    bool dirty;
  } const cases[] = {
      {"UnitNameUnitGuild", "0", 0xFFFFFFFDu, true},
      {"UnitNameUnitGuild", "0", 0xFFFFFFFDu, false},  // no change, no rebuild
      {"UnitNameUnitGuild", "1", 0xFFFFFFFFu, true},
      {"UnitNameUnitSummonedBy", "abc", 0xFFFFFFF7u, true},  // not a number: 0
  };
  // The rows build on each other. Guild clears bit 1 (0xFFFFFFFD), the repeat leaves it clear, "1"
  // restores it, and SummonedBy then clears bit 3 (0xFFFFFFF7). The dirty flag is cleared before
  // each change, so it can only come from that row.
  for (const Case& c : cases) {
    Record(name)->flags &= ~NAME_TEXT_DIRTY;
    CVar_Set(CVar_Lookup(c.setting), c.value, true, false, false);
    EXPECT_EQ(PlayerNameGetUnitMask(), c.unitMask) << c.setting << " " << c.value;
    EXPECT_EQ((Record(name)->flags & NAME_TEXT_DIRTY) != 0, c.dirty) << c.setting << " " << c.value;
  }
  CVar_Set(CVar_Lookup("UnitNameUnitSummonedBy"), "1", true, false, false);
  EXPECT_EQ(PlayerNameGetPlayerMask(), 0xFFFFFFFFu);
  HandleRelease(name);
}

TEST_F(PlayerNameTest, RecordsNeedAModelAndSitAtTheNamePoint) {
  s_unit.hasModel = false;
  EXPECT_EQ(PlayerNameCreate(kUnit), nullptr);
  // Creation gives up before it asks for an attachment or adds a geoset, so there is nothing to
  // undo.
  EXPECT_TRUE(s_unit.calls.empty());
  s_unit.hasModel = true;
  // Mount 0 means on foot and takes attachment 22; a nonzero mount takes 23.
  for (uint32_t mount : {0u, 7u}) {
    s_unit.calls.clear();
    s_unit.mount = mount;
    HPLAYERNAME name = PlayerNameCreate(kUnit);
    ASSERT_TRUE(name);
    EXPECT_EQ(s_unit.calls, (std::vector<std::string>{mount ? "attachment 23" : "attachment 22", "add geoset"}));
    EXPECT_EQ(Record(name)->geosetId, 5);
    PlayerNameSetPosition(name, nullptr);
    HandleRelease(name);
    // Releasing the handle removes the geoset by the id that the add call gave out, here 5.
    EXPECT_EQ(s_unit.calls.back(), "remove geoset 5");
  }
}

// Mounting and dismounting move the name to the model's attachment, or to the origin
// when there is no model or no such attachment.
TEST_F(PlayerNameTest, AnAnchorMovesTheNamePointToTheModelsAttachment) {
  HPLAYERNAME name = PlayerNameCreate(kUnit);
  ASSERT_TRUE(name);
  struct Case {
    HMODEL model;
    bool hasAttachment;
    std::vector<std::string> calls;
    float z;
  } const cases[] = {
      {kModel, true, {"attachment 23", "move geoset"}, 2.0f},
      {kModel, false, {"attachment 23", "move geoset"}, 0.0f},
      {nullptr, true, {"move geoset"}, 0.0f},
  };
  for (const Case& c : cases) {
    s_unit.calls.clear();
    // The marker of -1 differs from both expected heights, so a z of 0 proves that a point was
    // really passed.
    s_unit.moved = NQuorrel::C3Vector(-1.0f, -1.0f, -1.0f);
    s_unit.hasAttachment = c.hasAttachment;
    PlayerNameSetAnchor(name, c.model, 23);
    EXPECT_EQ(s_unit.calls, c.calls);
    EXPECT_FLOAT_EQ(s_unit.moved.z, c.z);
  }
  HandleRelease(name);
}

TEST_F(PlayerNameTest, NamesRebuildOnlyWhileShownAndStandOverTheirLines) {
  HPLAYERNAME name = PlayerNameCreate(kUnit);
  s_unit.lines = 2;
  // Creation logs its own attachment and geoset calls; they are dropped so that the log shows the
  // draw alone.
  s_unit.calls.clear();
  Draw(name);
  EXPECT_EQ(s_unit.calls, (std::vector<std::string>{"shown", "format"}));
  EXPECT_FLOAT_EQ(Record(name)->heightOffset, 0.4f);
  // The fake colour 0xFF00FF00 is read as alpha, red, green, blue: green is 0xFF and red is 0.
  EXPECT_EQ(Record(name)->color.g, 0xFF);
  EXPECT_EQ(Record(name)->color.r, 0x00);

  // Mode 4 or more: no name work, but the floating texts still follow the unit.
  PlayerNameSetTextDirty(name);
  CVar_Set(mode, "4", true, false, false);
  PlayerNameAddWorldText(name, 0, "12", nullptr);
  s_unit.calls.clear();
  Draw(name, 9.0f);
  EXPECT_TRUE(s_unit.calls.empty());
  // The position moves on although the name work is skipped, and the dirty flag survives, so the
  // rebuild is put off rather than lost.
  EXPECT_FLOAT_EQ(Record(name)->position.z, 9.0f);
  EXPECT_TRUE(Record(name)->flags & NAME_TEXT_DIRTY);

  // A unit that may not be selected in the mode loses its name.
  CVar_Set(mode, "1", true, false, false);
  s_unit.selectable = false;
  Draw(name);
  // The text is still dirty from before, yet no "format" follows: the unit is turned away ahead of
  // the rebuild.
  EXPECT_EQ(s_unit.calls, (std::vector<std::string>{"not shown"}));
  EXPECT_FALSE(Record(name)->flags & NAME_SHOWN);
  HandleRelease(name);
}

TEST_F(PlayerNameTest, FourFloatingTextsHiddenWhenNotDrawnAndAgedAcrossTheTickWrap) {
  // Set before the texts are added, so that their age counts from just below the wrap.
  s_unit.tick = 0xFFFFFFF0u;
  HPLAYERNAME name = PlayerNameCreate(kUnit);
  for (int i = 0; i < 5; ++i) PlayerNameAddWorldText(name, 0, "7", nullptr);
  for (HWORLDTEXT t : Record(name)->texts) ASSERT_TRUE(t);

  // The tick wraps 32 ms later.
  s_unit.tick = 0x10u;
  PlayerNameUpdateWorldTexts(name);
  // Unsigned subtraction carries across the wrap: 0x10 - 0xFFFFFFF0 = 0x20, which is 32.
  EXPECT_EQ(WorldTextObject(Record(name)->texts[0])->elapsed, 32u);

  // Not drawn in a frame: hidden; drawn again: shown.
  PlayerNameBeginFrame();
  // No Draw came between begin and end, and that is what hides the texts.
  PlayerNameEndFrame();
  EXPECT_EQ(WorldTextObject(Record(name)->texts[3])->hidden, 1);
  PlayerNameBeginFrame();
  Draw(name);
  PlayerNameEndFrame();
  EXPECT_EQ(WorldTextObject(Record(name)->texts[3])->hidden, 0);
  PlayerNameRenderWorldTexts();

  // Past their 800 ms the texts are released and the slots free again.
  s_unit.tick += 900;
  // The texts were already 32 ms old, so 900 more makes 932, past the limit of 800.
  PlayerNameUpdateWorldTexts(name);
  for (HWORLDTEXT t : Record(name)->texts) EXPECT_EQ(t, nullptr);
  HandleRelease(name);
}

}  // namespace
