// Floating world text with a real font on a recording device: where on the screen the
// laid-out string lands for points inside and outside the view.
#include <gtest/gtest.h>

#include <string>

#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "FrameScript.h"
#include "TestConsole.h"
#include "TestGxuFont.h"
#include "WorldTextInternal.h"

using NQuorrel::C3Vector;

namespace {

class WorldTextFontTest : public FontFixture {
protected:
  static void SetUpTestSuite() {
    ConsoleTestPrefPath();
    FrameScript_Initialize();
  }
  static void TearDownTestSuite() { FrameScript_Destroy(); }
  void SetUp() override {
    FontFixture::SetUp();
    ConsoleCommandInitialize();
    const std::string script = std::string("DAMAGE_TEXT_FONT = \"") + DEJAVU_SANS + "\"";
    FrameScript_ExecuteText(script.c_str(), "WorldTextFontTest");
    WorldTextInitialize();
  }
  void TearDown() override {
    WorldTextReleaseFonts();
    CVar_Destroy();
    ConsoleCommandDestroy();
    FontFixture::TearDown();
  }
};

// The identity takes a point's x and y straight to clip space: the text centres on a
// point in view and stays whole on the screen for points beyond its edges.
TEST_F(WorldTextFontTest, TextCentresOnItsPointAndStaysOnTheScreen) {
  const NQuorrel::C44Matrix identity;
  struct {
    const char* name;
    float clipX, clipY;
    float centreX;  // normalised; < 0: only kept on the screen
    float centreY;
  } const cases[] = {
      {"centre", 0.0f, 0.0f, 0.5f, 0.5f},     {"right half", 0.5f, -0.5f, 0.75f, 0.25f},
      {"far right", 5.0f, 0.0f, -1.0f, 0.5f}, {"far left", -5.0f, 0.0f, -1.0f, 0.5f},
      {"far above", 0.0f, 5.0f, 0.5f, -1.0f},
  };
  for (const auto& c : cases) {
    HWORLDTEXT t = WorldTextCreate(0, "123", nullptr);
    const C3Vector base(c.clipX, c.clipY, 0.0f);
    WorldTextUpdate(t, 0.1f, identity, &base);
    const WORLDTEXTSTRING* w = WorldTextObject(t);
    ASSERT_NE(nullptr, w->string) << c.name;
    ASSERT_GT(w->width, 0.0f) << c.name;
    const C3Vector& p = w->string->m_position;
    if (c.centreX >= 0.0f) {
      EXPECT_NEAR(c.centreX, p.x + w->width * 0.5f, 1e-3f) << c.name;
    }
    if (c.centreY >= 0.0f) {
      EXPECT_NEAR(c.centreY, p.y, 1e-3f) << c.name;
    }
    EXPECT_GE(p.x, 0.0f) << c.name;
    EXPECT_LE(p.x + w->width, 1.0f) << c.name;
    EXPECT_GE(p.y - w->height * 0.5f, 0.0f) << c.name;
    EXPECT_LE(p.y + w->height * 0.5f, 1.0f) << c.name;
    HandleRelease(t);
  }
}

}  // namespace
