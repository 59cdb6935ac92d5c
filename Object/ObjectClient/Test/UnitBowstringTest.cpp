// Bowstrings and the bow's pull: which ranged weapon is the bow, the string through
// the drawing hand or straight, nothing while loading until the nock, the quivering
// quad for a second after a shot, and the pull played over the draw's duration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "RecordingModel.h"
#include "UnitBowstrings.h"
#include "UnitOverlayHooks.h"
#include "UnitTestTables.h"

using namespace testupdate;

namespace {

const uint64_t kUnit = 0xF130000000000100ull;
const NQuorrel::C3Vector kCamera(10, 20, 30);
uint32_t s_drawnLines, s_drawnQuads;

UNITOVERLAYHOOKS Hooks() {
  UNITOVERLAYHOOKS h = {};
  h.drawBowstringLines = [](const NQuorrel::C3Vector*, uint32_t, const uint16_t*, uint32_t count,
                            const NQuorrel::C3Vector&) { s_drawnLines += count; };
  h.drawBowstringQuads = [](const void*, uint32_t, const uint16_t*, uint32_t count, const NQuorrel::C3Vector&) {
    s_drawnQuads += count;
  };
  return h;
}

class UnitBowstringTest : public ::testing::Test {
protected:
  void SetUp() override {
    UnitTestLoadTables();
    m_models = &recmodel::Install();
    objtest::EnterWorld(&m_client);
    static const UNITOVERLAYHOOKS hooks = Hooks();
    UnitOverlaySetHooks(&hooks);
    s_drawnLines = s_drawnQuads = 0;
  }
  void TearDown() override {
    UnitDrawBowstrings(kCamera);
    UnitDrawBowstringVibrations(kCamera);
    objtest::LeaveWorld();
    UnitOverlaySetHooks(nullptr);
    recmodel::Uninstall();
  }
  // A creature holding a ranged weapon of an inventory type, its bow model at a
  // hand point; the bow's string ends (event objects 0 and 1) at one place.
  CGUnit_C* Archer(uint32_t inventoryType, uint32_t point, bool nock = false) {
    objtest::DispatchUpdate(&m_client, {Create(kUnit, 3, Move(),
                                               {{UNIT_FIELD_DISPLAYID, TEST_DISPLAY},
                                                {UNIT_FIELD_HEALTH, 10},
                                                {UNIT_VIRTUAL_ITEM_SLOT_DISPLAY + 2, TEST_ITEM_DISPLAY},
                                                {UNIT_VIRTUAL_ITEM_INFO + 4, 2u | inventoryType << 24}})});
    auto* unit = static_cast<CGUnit_C*>(ClntObjMgrFindObject(kUnit));
    if (!unit->m_model) unit->m_model = m_models->Create("creature.mdx", 0, 0);
    m_models->byFile[m_models->Of(unit->m_model)->file].hasEventPosition = false;
    recmodel::Answers& bowAnswers = m_models->byFile["bow.mdx"];
    bowAnswers.allObjectIds = false;
    bowAnswers.objectIds = nock ? std::set<uint32_t>{0, 1, 3} : std::set<uint32_t>{0, 1};
    bowAnswers.eventPosition = NQuorrel::C3Vector(1, 2, 3);
    bowAnswers.durations[2] = 400;
    m_bow = m_models->Create("bow.mdx", 0, 0);
    m_models->Of(unit->m_model)->attached.push_back({point, m_bow});
    return unit;
  }
  static uint32_t Lines(uint32_t* indices, const NQuorrel::C3Vector** vertices = nullptr) {
    const NQuorrel::C3Vector* v;
    const uint16_t* i;
    uint32_t n = UnitBowstringLineVertices(&v, &i, indices);
    if (vertices) *vertices = v;
    return n;
  }
  recmodel::Recorder* m_models = nullptr;
  HMODEL m_bow = nullptr;
  NetClient m_client;
};

}  // namespace

TEST_F(UnitBowstringTest, TheBowIsTheWeaponAtItsTypesHand) {
  struct Case {
    uint32_t inventoryType, point;
    bool found;
  };
  const Case cases[] = {{15, 2, true}, {26, 1, true}, {15, 1, false}, {25, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inventoryType);
    CGUnit_C* unit = Archer(c.inventoryType, c.point);
    EXPECT_EQ(unit->GetBowModel(), nullptr);  // not drawing
    unit->m_currentAnims[1] = 109;
    HMODEL bow = unit->GetBowModel();
    EXPECT_EQ(bow, c.found ? m_bow : nullptr);
    if (bow) m_models->Release(bow);
    objtest::Dispatch(&m_client, Message(170, Bytes().u64(kUnit)));
  }
}

TEST_F(UnitBowstringTest, HoldingTheStringAndLoadingIt) {
  CGUnit_C* unit = Archer(15, 2);
  unit->m_currentAnims[1] = 109;  // HoldBow: the model has no drawing hand, one straight line
  unit->UpdateBowstring(kCamera);
  uint32_t indices = 0;
  const NQuorrel::C3Vector* v = nullptr;
  ASSERT_EQ(Lines(&indices, &v), 2u);
  EXPECT_EQ(indices, 2u);
  // Through the model space and back: the bow's camera-relative point made a world point.
  EXPECT_NEAR(v[0].x, 11.0f, 1e-4f);
  EXPECT_NEAR(v[0].y, 22.0f, 1e-4f);
  EXPECT_NEAR(v[0].z, 33.0f, 1e-4f);
  // With the hand: two lines through it.
  m_models->byFile[m_models->Of(unit->m_model)->file].hasEventPosition = true;
  unit->OnTransformApplied();
  EXPECT_EQ(Lines(&indices), 5u);
  EXPECT_EQ(indices, 6u);
  UnitDrawBowstrings(kCamera);
  EXPECT_EQ(s_drawnLines, 6u);
  EXPECT_EQ(Lines(&indices), 0u);
  // LoadBow draws nothing until the nock pulls the string.
  unit->m_currentAnims[1] = 105;
  unit->OnTransformApplied();
  EXPECT_EQ(Lines(&indices), 0u);
  unit->m_unitFlags |= UNITFLAG_BOW_PULLED;
  unit->OnTransformApplied();
  EXPECT_EQ(Lines(&indices), 3u);
}

TEST_F(UnitBowstringTest, AfterTheShotTheStringQuiversForASecond) {
  CGUnit_C* unit = Archer(15, 2, true);
  unit->m_currentAnims[0] = 46;
  unit->m_currentAnims[1] = 46;  // AttackBow
  unit->m_unitFlags |= UNITFLAG_BOW_PULLED;
  unit->ReleaseBowDraw();
  EXPECT_FALSE(unit->m_unitFlags & UNITFLAG_BOW_PULLED);
  EXPECT_TRUE(m_models->Has("setAnimation " + recmodel::detail::Name(m_bow) + " 0 0"));
  objtest::g_now += 500;
  unit->OnTransformApplied();
  const BOWSTRINGVERTEX* quad;
  const uint16_t* quadIndices;
  uint32_t count = 0;
  ASSERT_EQ(UnitBowstringQuadVertices(&quad, &quadIndices, &count), 5u);
  EXPECT_EQ(std::vector<uint16_t>(quadIndices, quadIndices + count),
            (std::vector<uint16_t>{0, 1, 4, 0, 4, 2, 4, 1, 3, 2, 4, 3}));
  EXPECT_EQ(quad[0].color, 0x7FFFFFFFu);
  EXPECT_EQ(quad[1].color, 0x00FFFFFFu);
  UnitDrawBowstringVibrations(kCamera);
  EXPECT_EQ(s_drawnQuads, 12u);
  // 1001 ms after the release the straight string returns.
  objtest::g_now += 501;
  unit->OnTransformApplied();
  EXPECT_EQ(UnitBowstringQuadVertices(&quad, &quadIndices, &count), 0u);
  EXPECT_EQ(Lines(&count), 2u);
  EXPECT_EQ(unit->m_bowReleaseTime, -1);
}

TEST_F(UnitBowstringTest, ThePullLastsTheDraw) {
  CGUnit_C* unit = Archer(15, 2);
  unit->m_currentAnims[0] = 105;
  unit->m_currentAnims[1] = 105;
  unit->SetAmmoDisplay(0, 0);
  unit->PlayBowAnimation(800);  // a 400 ms pull over 800 ms: half speed
  std::string bow = recmodel::detail::Name(m_bow);
  EXPECT_TRUE(m_models->Has("setAnimation " + bow + " 2 0"));
  EXPECT_TRUE(m_models->Has("setAnimationSpeed " + bow + " 0.5 0"));
  // Not in a ranged animation: nothing.
  m_models->calls.clear();
  unit->m_currentAnims[0] = 0;
  unit->PlayBowAnimation(800);
  EXPECT_EQ(m_models->Count("setAnimation"), 0u);
}
