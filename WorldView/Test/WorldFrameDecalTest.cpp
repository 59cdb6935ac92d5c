// The ground decal while a spell for a point on the ground is being aimed: the
// acceptable patch within the spell's range, the unacceptable one beyond it, and
// none once the mouse leaves the frame.
#include <gtest/gtest.h>

#include "CSimpleTop.h"
#include "ClientDBRead.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "SpellAimingWorld.h"
#include "SpellCast.h"
#include "SpellTargeting.h"
#include "TestClientDB.h"
#include "WorldFrame.h"
#include "WorldFrameHooks.h"
#include "WorldView.h"

using namespace spelltest;

namespace {

const uint32_t kBlink = 1005;  // a point on the ground within 30 yards
const int32_t kRangeRow = 1;

void LoadTables() {
  LoadSpells({{int32_t(kBlink), {{9, 0x40}, {32, kRangeRow}}, "Blink"}});
  if (g_spellRangeDB.IsLoaded()) return;
  dbtest::KdbcWriter ranges(SpellRangeRec::kColumnKinds);
  ranges.Row().I32(kRangeRow).F32(0.0f).F32(30.0f).I32(0);
  for (size_t c = 4; c < ranges.Kinds().size(); ++c) ranges.Kinds()[c] == 's' ? ranges.Str("") : ranges.I32(0);
  dbtest::Bytes bytes = ranges.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(g_spellRangeDB.LoadFrom(&file));
}

class WorldFrameDecalTest : public ::testing::Test {
protected:
  void SetUp() override {
    LoadTables();
    m_world.SetUp(1.0f);
    m_top = new CSimpleTop;
    // The world asks the frame's camera through the table the program installs at start-up.
    WorldFrameSetHooks(WorldViewFrameHooks());
    m_frame = new CGWorldFrame(nullptr);
  }
  void TearDown() override {
    delete m_frame;
    WorldFrameSetHooks(nullptr);
    delete m_top;
    m_world.TearDown();
  }
  CGWorldFrameHit Ground(float x) {
    CGWorldFrameHit hit;
    hit.position = NQuorrel::C3Vector(x, 0.0f, 1.0f);
    return hit;
  }

  AimingWorld m_world;
  CSimpleTop* m_top = nullptr;
  CGWorldFrame* m_frame = nullptr;
};

TEST_F(WorldFrameDecalTest, TheDecalAcceptsThePointInRangeRefusesTheOneBeyondAndGoesWithTheMouse) {
  ASSERT_TRUE(SpellCastSpell(kBlink, nullptr, 0));
  ASSERT_TRUE(SpellTargetingWantsLocation());
  const CGWorldFrame::SPELLDECAL& decal = CGWorldFrame::s_spellDecal;
  m_frame->OnWorldPositionUnderCursor(Ground(20.0f));
  EXPECT_EQ(decal.index, uint32_t(CGWorldFrame::DECAL_ACCEPTABLE));
  EXPECT_EQ(decal.centre.x, 20.0f);
  EXPECT_EQ(decal.radius, 0.0f);  // the spell has no radius rows
  m_frame->OnWorldPositionUnderCursor(Ground(50.0f));
  EXPECT_EQ(decal.index, uint32_t(CGWorldFrame::DECAL_UNACCEPTABLE));
  EXPECT_EQ(decal.centre.x, 50.0f);
  m_frame->OnLeave(false);
  EXPECT_EQ(decal.index, uint32_t(CGWorldFrame::DECAL_NONE));
}

}  // namespace
