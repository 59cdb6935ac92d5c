/*
 * Checks the arithmetic of floating world text without a font: the settings of each type, then
 * size, alpha, rise and flash colour as functions of age, and last how a text ages and finishes.
 * The fixture sets up scripting once for the suite, but the console variables and the text module
 * anew for each test. Heights and rises are compared as multiples of two constants worked out from
 * the default settings.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "FrameScript.h"
#include "TestConsole.h"
#include "WorldTextInternal.h"

namespace {

// H and A of the default settings on the default 4:3 screen.
constexpr float kH = 0.035f * 0.6f;
// About 0.194; type 5 rises twice this, about 0.389.
constexpr float kA = 7.0f * 0.027777778f;

class WorldTextTest : public ConsoleTestBase {
protected:
  static void SetUpTestSuite() {
    ConsoleTestPrefPath();
    FrameScript_Initialize();
  }
  static void TearDownTestSuite() { FrameScript_Destroy(); }
  void SetUp() override {
    ConsoleTestBase::SetUp();
    ConsoleCommandInitialize();
    WorldTextInitialize();
  }
  // Fonts are released while the console still exists, then the variables go, before the base
  // fixture ends.
  void TearDown() override {
    WorldTextReleaseFonts();
    CVar_Destroy();
    ConsoleCommandDestroy();
    ConsoleTestBase::TearDown();
  }
};

TEST_F(WorldTextTest, TypesTakeTheirParametersFromTheSettings) {
  struct Case {
    uint32_t type;
    float rise;
    uint32_t total, fadeIn, fadeOut, color;
    float fullHeight;
    uint32_t flags;
  } const cases[] = {
      {0, kA, 800, 0, 800, 0xFFFFFFFF, kH, 0x48},
      {2, 0.0f, 800, 0, 800, 0xFFFFFFFF, 1.5f * kH, 0x10},
      {3, kA, 1200, 200, 200, 0xFF00FF00, kH, 0x08},
      {5, 2.0f * kA, 6000, 500, 400, 0x8094008B, kH, 0},
      {6, 0.0f, 0xFFFFFFFF, 0, 0xFFFFFFFF, 0xFFFF8040, kH, 0},
  };
  for (const Case& c : cases) {
    const WORLDTEXTPARAMS& p = WorldTextGetParams(c.type);
    EXPECT_NEAR(p.rise, c.rise, 1e-6f) << c.type;
    EXPECT_EQ(p.totalTime, c.total) << c.type;
    EXPECT_EQ(p.fadeInTime, c.fadeIn) << c.type;
    EXPECT_EQ(p.fadeOutTime, c.fadeOut) << c.type;
    // Packs the colour as alpha, red, green, blue from the top byte down, so 0xFF00FF00 is opaque
    // green.
    EXPECT_EQ(uint32_t(p.color.a) << 24 | uint32_t(p.color.r) << 16 | uint32_t(p.color.g) << 8 | p.color.b, c.color);
    EXPECT_NEAR(p.fullHeight, c.fullHeight, 1e-7f) << c.type;
    EXPECT_EQ(p.flags, c.flags) << c.type;
    EXPECT_NEAR(p.yMargin, 0.03f, 1e-7f);
    EXPECT_EQ(p.shadowColor.a, 0x7F);
  }
  // A changed setting counts at the next initialisation.
  CVar_Set(CVar_Lookup("DamageFontTotalTime"), "900", true, false, false);
  WorldTextInitialize();
  // Type 3 had a total of 1200 in the table above, so 900 can only come from the changed setting.
  EXPECT_EQ(WorldTextGetParams(3).totalTime, 900u);
}

// The expected values treat fadeOutTime as the age at which fading starts, not as a length. Type 5
// fades from 400 to 6000, so at 3200 it is (3200 - 400) / 5600 = half gone. Type 0 has 800 for
// both fadeOutTime and totalTime and so keeps its full alpha.
TEST_F(WorldTextTest, SizeAndAlphaOverTheLife) {
  struct Case {
    uint32_t type;
    uint32_t elapsed;
    float size;  // times H
    uint8_t alpha;
  } const cases[] = {
      {2, 40, 1.05f * 1.5f, 127},                       // critical at progress 0.05
      {2, 120, 1.5f * 1.5f, 255}, {2, 600, 1.5f, 127},  // fading out at 0.75
      {2, 800, 1.5f, 255},                              // progress 1 matches no row: scale 1, factor 1
      {0, 0, 1.0f, 255},                                // full alpha for its whole life
      {0, 799, 1.0f, 255},        {0, 800, 1.0f, 255}, {5, 250, 1.0f, 127},  // half faded in
      {5, 3200, 1.0f, 128},                                                  // half faded out
      {5, 6000, 1.0f, 0},
  };
  for (const Case& c : cases) {
    const WORLDTEXTPARAMS& p = WorldTextGetParams(c.type);
    EXPECT_NEAR(WorldTextSizeAt(p, c.elapsed, p.totalTime), c.size * kH, 1e-6f) << c.type << " " << c.elapsed;
    uint8_t text = 0;
    uint8_t shadow = 0;
    WorldTextAlphaAt(p, c.elapsed, p.totalTime, &text, &shadow);
    EXPECT_EQ(text, c.alpha) << c.type << " " << c.elapsed;
    // The shadow's own alpha of 0x7F is its ceiling, however opaque the text is.
    EXPECT_LE(shadow, 0x7F);
  }
  // A copy, so zeroing the heights leaves the type's shared parameters alone; the size must then
  // stop at a floor of 0.001.
  WORLDTEXTPARAMS tiny = WorldTextGetParams(0);
  tiny.startHeight = tiny.fullHeight = 0.0f;
  EXPECT_FLOAT_EQ(WorldTextSizeAt(tiny, 10, tiny.totalTime), 0.001f);
}

TEST_F(WorldTextTest, BouncingTextsAndFlashes) {
  WORLDTEXTPARAMS p = WorldTextGetParams(3);
  // With a life of 1000 the ages in the table read as thousandths of it: 415 is progress 0.415.
  p.totalTime = 1000;
  struct Case {
    uint32_t elapsed;
    float rise;  // times the rise
  } const cases[] = {{0, 1.5f}, {330, 0.0f}, {415, 0.2f}, {580, 0.1f}, {700, 0.0f}, {1000, 0.0f}};
  for (const Case& c : cases) EXPECT_NEAR(WorldTextRiseAt(p, c.elapsed, 1000), c.rise * p.rise, 1e-3f) << c.elapsed;
  // Linear motion gains the whole rise over the life.
  const WORLDTEXTPARAMS& linear = WorldTextGetParams(5);
  EXPECT_NEAR(WorldTextRiseAt(linear, 3000, 6000), linear.rise * 0.5f, 1e-6f);

  WORLDTEXTPARAMS flash = WorldTextGetParams(0);
  // The arguments run blue, green, red, alpha, so this is red 50 and blue 200. The flash starts as
  // pure red and has reached the text's own colour by 400 ms.
  flash.color = NQuorrel::CImVector(200, 100, 50, 255);
  const NQuorrel::CImVector start = WorldTextFlashAt(flash, 0);
  EXPECT_EQ(start.r, 255);
  EXPECT_EQ(start.g, 0);
  EXPECT_EQ(start.b, 0);
  const NQuorrel::CImVector end = WorldTextFlashAt(flash, 400);
  EXPECT_EQ(end.r, 50);
  EXPECT_EQ(end.g, 100);
  EXPECT_EQ(end.b, 200);
}

TEST_F(WorldTextTest, TextsAgeHiddenOrNotAndFinish) {
  const NQuorrel::C44Matrix m;
  const NQuorrel::C3Vector at{1.0f, 2.0f, 3.0f};
  const NQuorrel::CImVector green(0, 255, 0, 255);
  // The 80 characters are cut to 63, and the colour passed in replaces the type's white.
  HWORLDTEXT t = WorldTextCreate(0, std::string(80, 'x').c_str(), &green);
  EXPECT_EQ(std::strlen(WorldTextObject(t)->text), 63u);
  EXPECT_EQ(WorldTextObject(t)->params.color.g, 255);
  EXPECT_EQ(WorldTextObject(t)->params.color.r, 0);
  // Updates take seconds while the parameters hold milliseconds: 500 of type 0's 800 are used
  // here, and the hidden 310 below bring the age to 810.
  WorldTextUpdate(t, 0.5f, m, &at);
  EXPECT_FALSE(WorldTextIsFinished(t));
  // Without a font there is no string, and nothing to draw.
  EXPECT_EQ(WorldTextObject(t)->string, nullptr);
  WorldTextRender(t);
  // A hidden text keeps ageing.
  WorldTextSetShown(t, false);
  WorldTextUpdate(t, 0.31f, m, &at);
  WorldTextSetShown(t, true);
  EXPECT_TRUE(WorldTextIsFinished(t));
  HandleRelease(t);

  // Type 6's 32-bit age can never pass its total.
  HWORLDTEXT forever = WorldTextCreate(6, "ever", nullptr);
  // Eight steps of a billion milliseconds add up to more than 32 bits hold, so the loop carries
  // the age past its largest value.
  for (int i = 0; i < 8; ++i) WorldTextUpdate(forever, 1.0e6f, m, &at);
  EXPECT_FALSE(WorldTextIsFinished(forever));
  // The strings are destroyed while a text is still alive, and its handle must still release
  // normally afterwards.
  WorldTextDestroyStrings();
  HandleRelease(forever);
  EXPECT_TRUE(WorldTextIsFinished(nullptr));
}

}  // namespace
