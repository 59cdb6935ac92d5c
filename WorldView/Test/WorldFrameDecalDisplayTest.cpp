// On the OpenGL device under a private X server, 64 x 64: a spell that places a
// building, aimed at the ground, shows the building's bounds as a translucent box
// at the decal centre, green where it may stand and red where it may not, turned
// with the targeting facing.
#include <gtest/gtest.h>

#include "ClientDBRead.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "MapObj.h"
#include "MapObjDef.h"
#include "Model/Render/ModelRender.h"
#include "Model/Render/ModelRenderPass.h"
#include "ModelDisplayStack.h"
#include "SpellAimingWorld.h"
#include "SpellCast.h"
#include "SpellTargeting.h"
#include "TestClientDB.h"
#include "WorldFrame.h"
#include "WorldPlacementDouble.h"

using gltest::Near;
using gltest::Pixel;
using gltest::Rgb;
using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;

namespace {

const uint32_t kHut = 1008;  // places a turnable building at a point on the ground
const int32_t kHutObject = 77;
const int32_t kHutDisplay = 5;
const Rgb kClear{0, 0, 255};

void LoadTables() {
  using namespace spelltest;
  LoadSpells({{int32_t(kHut), {{9, 0x40}, {kColEffect0, 81}, {kColEffectMisc0, kHutObject}}, "Hut"}});
  if (g_gameObjectDisplayInfoDB.IsLoaded()) return;
  dbtest::KdbcWriter displays(GameObjectDisplayInfoRec::kColumnKinds);
  displays.Row().I32(kHutDisplay).Str("World\\wmo\\Test\\Hut.wmo");
  for (size_t c = 2; c < displays.Kinds().size(); ++c) displays.I32(0);
  dbtest::Bytes bytes = displays.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(g_gameObjectDisplayInfoDB.LoadFrom(&file));
}

// The building the preview places: loaded, 1.5 wide along its own x, 0.5 deep and
// high, around its origin.
CMapObj* s_hut;
CMapObjDef* s_hutDef;

class WorldFrameDecalDisplay : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_stack.Start(64, 64));
    LoadTables();
    m_world.SetUp(0.0f);
    s_hut = new CMapObj();
    s_hut->m_loaded = true;
    s_hut->m_bbox = MOBOX{{-0.75f, -0.25f, -0.25f}, {0.75f, 0.25f, 0.25f}};
    s_hutDef = new CMapObjDef();
    s_hutDef->m_mapObj = s_hut;
    // The world would place the building; here the spell gets it as is.
    WORLDPLACEMENTDOUBLE world = {};
    world.add = [](const char*, const C3Vector&, float) -> CMapBaseObj* { return s_hutDef; };
    world.release = [](CMapBaseObj*) {};
    WorldPlacementDoubleSet(&world);
    GameObjectStats_C record{};
    record.m_displayId = kHutDisplay;
    g_gameObjectCache.AddRecord(&record, kHutObject);
    CGWorldFrame::LoadSpellShadowTextures();
  }
  void TearDown() override {
    CGWorldFrame::ReleaseSpellShadowTextures();
    m_world.TearDown();
    WorldPlacementDoubleSet(nullptr);
    delete s_hutDef;
    delete s_hut;
    m_stack.Stop();
  }
  // One paint of the decal with the eye at the decal centre: the identity view and
  // projection show the box's own extent in clip space.
  void Paint(uint32_t index) {
    const C3Vector eye(100.0f, 200.0f, 10.0f), forward(0.0f, 0.0f, -1.0f);
    CGWorldFrame::s_spellDecal.index = index;
    CGWorldFrame::s_spellDecal.centre = eye;
    m_stack.BeginClipSpacePaint(kClear);
    // The world's ambient light at full strength, so that the box shows its own colour.
    GxRsSet(GxRs_SceneAmbient, NQuorrel::CImVector(0xFF, 0xFF, 0xFF, 0xFF));
    ModelSceneBegin(eye, forward);
    CGWorldFrame::RenderSpellTargetDecal(eye, eye + forward);
    ModelSceneFlushOpaque(nullptr);
    ModelSceneFlushTransparent(nullptr);
  }

  spelltest::AimingWorld m_world;
  ModelDisplayStack m_stack;
};

bool Tinted(const Rgb& p) { return !bool(Near(p, kClear, 2)); }

}  // namespace

TEST_F(WorldFrameDecalDisplay, ThePlacedBuildingsBoundsShowInTheDecalsColourTurnedWithTheFacing) {
  ASSERT_TRUE(SpellCastSpell(kHut, nullptr, 0));
  ASSERT_EQ(SpellGetPlacementModel(), s_hutDef);
  struct Step {
    bool turned;
    uint32_t index;
  } steps[] = {{false, CGWorldFrame::DECAL_ACCEPTABLE},
               {false, CGWorldFrame::DECAL_UNACCEPTABLE},
               {true, CGWorldFrame::DECAL_ACCEPTABLE}};
  for (const Step& step : steps) {
    if (step.turned) SpellRotateTargetingFacing();
    Paint(step.index);
    // Along the box's length (x) at facing 0, across it (y) a quarter turn later.
    Rgb along = Pixel(12, 32), across = Pixel(32, 12);
    Rgb inside = step.turned ? across : along, outside = step.turned ? along : across;
    EXPECT_TRUE(Tinted(inside)) << step.turned << step.index;
    EXPECT_TRUE(Near(outside, kClear, 0)) << step.turned << step.index;
    if (step.index == CGWorldFrame::DECAL_ACCEPTABLE)
      EXPECT_GT(inside.g, inside.r + 16) << step.turned;
    else
      EXPECT_GT(inside.r, inside.g + 16);
    EXPECT_TRUE(Near(Pixel(2, 2), kClear, 0));
  }
  // With the mouse off the frame no decal shows.
  Paint(CGWorldFrame::DECAL_NONE);
  EXPECT_TRUE(Near(Pixel(32, 32), kClear, 0));
}
