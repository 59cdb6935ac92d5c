// Lightning: the bolt's line and its limits, flicker, scrolling, the id table and the
// band handed to a recording device.
#include <cmath>
#include <optional>

#include "Base/Handle.h"
#include "Services/Effects/Lightning.h"
#include "Services/Texture/Texture.h"
#include "TestGxDevice.h"

using NQuorrel::C3Vector;
using NQuorrel::CImVector;

namespace {

const CImVector kColor(10, 20, 30, 200);

// The manager sits in an optional so that its life falls inside the device's: it is built after
// the base SetUp and reset before the base TearDown. A plain member would outlive the device,
// since members are destroyed after TearDown has run.
class LightningTest : public GxDeviceFixture {
protected:
  void SetUp() override {
    GxDeviceFixture::SetUp();
    m_manager.emplace();
  }
  // The bolts let go of their textures while the device exists.
  void TearDown() override {
    m_manager.reset();
    GxDeviceFixture::TearDown();
  }
  // The defaults leave jitter, scroll period and texture out, so a test turns on just what it
  // measures; without jitter the points lie on the straight line. The fixed 0.5 is the half width
  // that the band test reads back from the vertices. A bolt starts hidden and has no points yet.
  uint32_t Create(const C3Vector& src, const C3Vector& dst, float segment, float jitter = 0.0f, float period = 0.0f,
                  HTEXTURE texture = nullptr) {
    return m_manager->CreateBolt(src, dst, segment, 0.5f, kColor, jitter, period, 7.0f, texture, nullptr, nullptr);
  }
  // A visible bolt gets its points in an update, not at creation, so this shows it and runs one
  // update of 0.1 s. The id must belong to a live bolt, because the pointer from Bolt is
  // dereferenced without a check.
  CLightning& Shown(uint32_t id) {
    m_manager->SetVisible(id, true);
    m_manager->UpdateAll(0.1f);
    return *m_manager->Bolt(id);
  }
  std::optional<CLightningManager> m_manager;
};

// Reads the count straight from the object behind the handle, which relies on a texture handle
// being the object's pointer.
int32_t Refs(HTEXTURE t) { return reinterpret_cast<CHandleObject*>(t)->m_refcount; }

}  // namespace

TEST_F(LightningTest, SegmentsFollowTheLengthWithinOneVertexLock) {
  struct Case {
    C3Vector dst;
    float segment;
    // Points are the whole segments in the length, plus two more segments, plus one for the
    // closing end: 10 / 1 gives 10 + 2 + 1 = 13. With no usable segment length the bolt counts as
    // one segment long, so 1 + 2 + 1 = 4. A length of 0 or NaN leaves the two extra segments, 3
    // points.
    uint32_t points;
  } cases[] = {
      {{10, 0, 0}, 1.0f, 13},  // 12 segments
      {{0, 0, 0}, 1.0f, 3},    // source on destination: two segments
      {{10, 0, 0}, 0.0f, 4},   // no segment length: the bolt's length
      {{10, 0, 0}, -2.0f, 4}, {{1e6f, 0, 0}, 1e-6f, LIGHTNING_MAX_SEGMENTS + 1}, {{NAN, 0, 0}, 1.0f, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    uint32_t id = Create(C3Vector(), c.dst, c.segment);
    CLightning& bolt = Shown(id);
    EXPECT_EQ(bolt.mPoints.Count(), c.points);
    // The band has a pair of vertices for each point, one on either side of the line, so 13 points
    // need 26 vertices and as many texture coordinates.
    EXPECT_EQ(bolt.mVertices.Count(), 2 * c.points);
    EXPECT_EQ(bolt.mTexCoords.Count(), 2 * c.points);
    m_manager->DeleteBolt(id);
  }
}

TEST_F(LightningTest, InnerPointsJitterAroundTheLineAndEndsStay) {
  const C3Vector src(1, 2, 3), dst(11, 2, 3);
  CLightning& bolt = Shown(Create(src, dst, 1.0f, 0.1f));
  ASSERT_EQ(bolt.mPoints.Count(), 13u);
  EXPECT_EQ(bolt.mPoints[0], src);
  EXPECT_EQ(bolt.mPoints[12], dst);
  bool moved = false;
  for (uint32_t i = 1; i < 12; ++i) {
    // Without jitter point i lies i/12 of the way along, so the difference is the jitter alone.
    C3Vector off = bolt.mPoints[i] - (src + (dst - src) * (float(i) / 12.0f));
    // Jitter of 0.1 x length 10 per axis, at most.
    EXPECT_LE(std::fabs(off.x), 1.0f + 1e-5f);
    EXPECT_LE(std::fabs(off.y), 1.0f + 1e-5f);
    EXPECT_LE(std::fabs(off.z), 1.0f + 1e-5f);
    // The y axis is the one to watch: both ends have y = 2, so an unmoved point gives exactly 0
    // there, while x could differ from the line through rounding.
    moved |= off.y != 0.0f;
  }
  EXPECT_TRUE(moved);
  // Texture coordinates lie in pairs, 2i and 2i + 1 for point i. x is the point's share of the
  // way: index 6 is point 3, 3/12 = 0.25, and index 25 is the last point, 1. y is 0.5 on the even
  // side and 1 on the odd side.
  EXPECT_EQ(bolt.mTexCoords[0].x, 0.0f);
  EXPECT_EQ(bolt.mTexCoords[0].y, 0.5f);
  EXPECT_EQ(bolt.mTexCoords[25].x, 1.0f);
  EXPECT_FLOAT_EQ(bolt.mTexCoords[6].x, 0.25f);
  EXPECT_EQ(bolt.mTexCoords[7].y, 1.0f);
}

TEST_F(LightningTest, FlickerMovesInnerPointsAQuarterOfTheWay) {
  CLightning& bolt = Shown(Create(C3Vector(), C3Vector(10, 0, 0), 1.0f, 0.1f));
  // Taken by value, since the update below overwrites the point.
  C3Vector before = bolt.mPoints[5];
  // The generator is shared by the bolts, so its state is saved, one set of points is drawn by
  // hand, and the state is put back. The update then draws the same numbers, which makes its
  // target known: with a fresh y of -0.4 and an old one of 0.8, the point lands on -0.1 + 0.6 =
  // 0.5.
  NQuorrel::CRandom saved = CLightningManager::s_random;
  TSFixedArray<C3Vector> fresh;
  bolt.BuildPoints(fresh);
  // Must come before UpdateAll; otherwise the update would draw the numbers that follow, and fresh
  // would not be its target.
  CLightningManager::s_random = saved;
  m_manager->UpdateAll(0.1f);
  C3Vector expected = fresh[5] * 0.25f + before * 0.75f;
  EXPECT_NEAR(bolt.mPoints[5].y, expected.y, 1e-5f);
  EXPECT_NEAR(bolt.mPoints[5].z, expected.z, 1e-5f);
}

TEST_F(LightningTest, ScrollTimeWrapsAtItsPeriod) {
  struct Case {
    float period, expected;
  } cases[] = {{2.0f, 0.5f}, {0.0f, 0.0f}};
  for (const Case& c : cases) {
    uint32_t id = Create(C3Vector(), C3Vector(1, 0, 0), 1.0f, 0.0f, c.period);
    m_manager->SetVisible(id, true);
    // The two updates add up to 2.5 s. A period of 2 leaves 2.5 - 2 = 0.5; a period of 0 means no
    // scrolling and keeps the time at 0.
    m_manager->UpdateAll(1.5f);
    m_manager->UpdateAll(1.0f);
    EXPECT_FLOAT_EQ(m_manager->Bolt(id)->mScrollTime, c.expected);
    m_manager->DeleteBolt(id);
  }
}

TEST_F(LightningTest, ADeletedIdIsHandedOutAgainWithTheNewTexture) {
  HTEXTURE a = TextureCreateSolid(CImVector(1, 0, 0, 255)), b = TextureCreateSolid(CImVector(2, 0, 0, 255));
  // The counts are read as a baseline, so the checks below depend on the change a bolt makes and
  // not on how many references a new texture starts with.
  int32_t aRefs = Refs(a), bRefs = Refs(b);
  uint32_t first = Create(C3Vector(), C3Vector(1, 0, 0), 1.0f, 0.0f, 0.0f, a);
  uint32_t second = Create(C3Vector(), C3Vector(1, 0, 0), 1.0f);
  EXPECT_EQ(Refs(a), aRefs + 1);
  // Kept for comparing addresses: a deleted bolt's object is used again for the next bolt that
  // gets its id.
  CLightning* object = m_manager->Bolt(first);
  m_manager->DeleteBolt(first);
  EXPECT_EQ(m_manager->Bolt(first), nullptr);
  EXPECT_EQ(Create(C3Vector(), C3Vector(2, 0, 0), 1.0f, 0.0f, 0.0f, b), first);
  EXPECT_EQ(m_manager->Bolt(first), object);
  // By the time the id is in use again the old bolt's reference to a is gone, so reuse neither
  // leaks the old texture nor keeps it on the new bolt.
  EXPECT_EQ(Refs(a), aRefs);
  EXPECT_EQ(Refs(b), bRefs + 1);
  // The one free id has been taken, so the table grows and the new id follows the highest one so
  // far.
  EXPECT_EQ(Create(C3Vector(), C3Vector(2, 0, 0), 1.0f), second + 1);
  HandleRelease(a), HandleRelease(b);
}

// Three kinds of bad id are covered: the reserved BADBOLT, one that was never handed out, and one
// already deleted. SetVisible passes over them, while SetEndpoints ends the program with a message
// that names the reason.
TEST_F(LightningTest, BadIdsAreIgnoredWhenShownAndFatalWhenMoved) {
  m_manager->SetVisible(CLightningManager::BADBOLT, true);
  m_manager->SetVisible(5, true);
  uint32_t id = Create(C3Vector(), C3Vector(1, 0, 0), 1.0f);
  m_manager->DeleteBolt(id);
  m_manager->SetVisible(id, true);
  C3Vector p;
  // The death check runs its statement in a child process, so the manager here is untouched and
  // can be used for the second check.
  EXPECT_DEATH(m_manager->SetEndpoints(CLightningManager::BADBOLT, &p, nullptr), "BADBOLT");
  EXPECT_DEATH(m_manager->SetEndpoints(id, &p, nullptr), "NOTUSEDFLAG");
}

TEST_F(LightningTest, AHiddenBoltIsNeitherUpdatedNorDrawn) {
  uint32_t id = Create(C3Vector(), C3Vector(10, 0, 0), 1.0f);
  m_manager->UpdateAll(0.1f);
  m_manager->RenderAll(C3Vector());
  CLightning* bolt = m_manager->Bolt(id);
  EXPECT_EQ(bolt->mPoints.Count(), 0u);
  // The rebuild flag survives updates while the bolt is hidden, so the first update after it is
  // shown builds the points.
  EXPECT_TRUE(bolt->mFlags & CLightning::FLAG_REBUILD);
  EXPECT_EQ(m_device->Count(CGxDeviceRecording::Rec_Draw), 0u);
  Shown(id);
  EXPECT_EQ(bolt->mPoints.Count(), 13u);
}

namespace {

// Stores the id it was called with in the caller's variable and moves the destination through the
// pointer, as an effect that follows a target would.
void MoveEnd(void* user, uint32_t boltId, C3Vector* src, C3Vector* dst) {
  *static_cast<uint32_t*>(user) = boltId;
  dst->x = 20.0f;
}

}  // namespace

TEST_F(LightningTest, TheBandComesToAPointAtBothEndsAndFacesTheView) {
  uint32_t id = Create(C3Vector(5, 0, 0), C3Vector(15, 0, 0), 1.0f);
  CLightning& bolt = Shown(id);
  // A start value that cannot be mistaken for the id, so an uncalled callback is noticed.
  uint32_t called = ~0u;
  m_manager->SetCallback(id, MoveEnd, &called);
  m_device->ClearEvents();
  // The callback runs inside this call. Its new end sets the rebuild flag, but the vertices still
  // come from the points built earlier: the last vertex is 15 - 5 = 10, not 20 - 5 = 15. The moved
  // end shows after the next update.
  m_manager->RenderAll(C3Vector(5, 0, 0));
  EXPECT_EQ(called, id);
  EXPECT_EQ(bolt.mDst.x, 20.0f);
  EXPECT_TRUE(bolt.mFlags & CLightning::FLAG_REBUILD);
  // Identity view: points are relative to the origin given.
  EXPECT_EQ(bolt.mVertices[0], C3Vector(0, 0, 0));
  EXPECT_EQ(bolt.mVertices[1], C3Vector(0, 0, 0));
  EXPECT_EQ(bolt.mVertices[25], C3Vector(10, 0, 0));
  // An inner pair straddles the line by the half width, in the view's xy plane.
  EXPECT_NEAR(bolt.mVertices[10].y, 0.5f, 1e-5f);
  EXPECT_NEAR(bolt.mVertices[11].y, -0.5f, 1e-5f);
  EXPECT_EQ(m_device->Count(CGxDeviceRecording::Rec_Draw), 1u);
  for (const CGxDeviceRecording::Event& e : m_device->m_events)
    if (e.kind == CGxDeviceRecording::Rec_Draw) {
      // 13 points with two vertices each, in a single batch.
      EXPECT_EQ(e.batch.m_count, 26u);
    }
}

// The same value goes in as length, segment, width, jitter, period, time step and view origin, so
// overflow and NaN reach the segment count, the scroll time and the vertices together.
TEST_F(LightningTest, ValuesOfAnySizeNeverEndTheProgram) {
  const float values[] = {0.0f, -1.0f, 1e30f, -1e30f, INFINITY, -INFINITY, NAN, 1e-30f};
  for (float x : values) {
    SCOPED_TRACE(x);
    uint32_t id =
        m_manager->CreateBolt(C3Vector(), C3Vector(x, 1, 0), x, x, kColor, x, x, x, nullptr, nullptr, nullptr);
    m_manager->SetVisible(id, true);
    m_manager->UpdateAll(x);
    m_manager->RenderAll(C3Vector(x, x, x));
    // An ordinary step after the odd one, to show that the state left behind can still be updated
    // and stays within the point limit.
    m_manager->UpdateAll(0.1f);
    EXPECT_LE(m_manager->Bolt(id)->mPoints.Count(), LIGHTNING_MAX_SEGMENTS + 1);
    m_manager->DeleteBolt(id);
  }
}
