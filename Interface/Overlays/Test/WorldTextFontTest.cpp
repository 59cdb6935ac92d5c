// Floating world text with a real font on a recording device: where on the screen the
// laid-out string lands for points inside and outside the view.
#include <gtest/gtest.h>

#include <string>

#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "FrameScript.h"
#include "TestConsole.h"
#include "TestGxuFont.h"
#include "WorldFrameHooks.h"
#include "WorldTextInternal.h"

using NQuorrel::C3Vector;

namespace {

// The world frame's projection, as the tests need it: the point through the matrix to
// 0..1, remembering what it was asked.
struct PROJECTION {
  C3Vector point;
  const NQuorrel::C44Matrix* matrix = nullptr;
  bool noClamp = false;
  bool cameraRelative = true;
  bool fixed = false;  // answer `at` whatever the point
  NQuorrel::C2Vector at;
};
PROJECTION s_projection;

NQuorrel::C2Vector Project(const C3Vector& p, const NQuorrel::C44Matrix& m, bool noClamp, bool cameraRelative) {
  s_projection.point = p;
  s_projection.matrix = &m;
  s_projection.noClamp = noClamp;
  s_projection.cameraRelative = cameraRelative;
  if (s_projection.fixed) return s_projection.at;
  const float x = p.x * m.a0 + p.y * m.b0 + p.z * m.c0 + m.d0;
  const float y = p.x * m.a1 + p.y * m.b1 + p.z * m.c1 + m.d1;
  const float w = p.x * m.a3 + p.y * m.b3 + p.z * m.c3 + m.d3;
  return NQuorrel::C2Vector((x / w + 1.0f) * 0.5f, (y / w + 1.0f) * 0.5f);
}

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
    s_projection = PROJECTION{};
    WORLDFRAMEHOOKS frame = {};
    frame.projectPoint = Project;
    WorldFrameSetHooks(&frame);
  }
  void TearDown() override {
    WorldFrameSetHooks(nullptr);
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

// The text's point, raised by its offset and rise, goes to the world frame's
// projection with the matrix it was given, for 0..1 coordinates of the point itself;
// the text centres where the world frame says.
TEST_F(WorldTextFontTest, TextIsPlacedWhereTheWorldFrameProjectsItsPoint) {
  const NQuorrel::C44Matrix identity;
  s_projection.fixed = true;
  s_projection.at = NQuorrel::C2Vector(0.25f, 0.4f);
  HWORLDTEXT t = WorldTextCreate(5, "42", nullptr);
  const C3Vector base(10.0f, 20.0f, 30.0f);
  WorldTextUpdate(t, 0.1f, identity, &base);
  const WORLDTEXTSTRING* w = WorldTextObject(t);
  ASSERT_NE(nullptr, w->string);
  EXPECT_EQ(s_projection.matrix, &identity);
  EXPECT_TRUE(s_projection.noClamp);
  EXPECT_FALSE(s_projection.cameraRelative);
  EXPECT_FLOAT_EQ(s_projection.point.x, 10.0f);
  EXPECT_FLOAT_EQ(s_projection.point.z, 30.0f + w->params.zOffset + WorldTextRiseAt(w->params, w->elapsed, w->total));
  const C3Vector& p = w->string->m_position;
  EXPECT_NEAR(0.25f, p.x + w->width * 0.5f, 1e-3f);
  EXPECT_NEAR(0.4f, p.y, 1e-3f);
  HandleRelease(t);
}

}  // namespace
