// Ribbon emitters: the ring's size, edges along the samples, ageing, texture cells,
// colours, copies and the strip handed to a recording device.
#include <cmath>

#include "Base/Handle.h"
#include "Services/Effects/RibbonEmitter.h"
#include "Services/Texture/Texture.h"
#include "TestGxDevice.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::CImVector;
using NQuorrel::CRect;

namespace {

struct RibbonDeleter {
  void operator()(CRibbonEmitter* r) const { r->Release(); }
};

// The object lives in SMemAlloc storage and starts with one reference, which the caller must give
// up through Release rather than delete.
CRibbonEmitter* NewRibbon() { return new (SMemAlloc(sizeof(CRibbonEmitter), __FILE__, __LINE__, 0)) CRibbonEmitter; }

// One layer per texture (null: an untextured layer), replaceable ids as given.
int32_t Init(CRibbonEmitter& r, float rate, float life, uint32_t rows = 1, uint32_t cols = 1,
             std::vector<HTEXTURE> textures = {nullptr}, std::vector<uint32_t> replaces = {0}) {
  TSGrowableArray<HTEXTURE> t;
  TSGrowableArray<CRibbonMat> m;
  TSGrowableArray<uint32_t> ids;
  // The three arrays grow together, so index i names one layer in all of them; replaces needs at
  // least as many entries as textures.
  for (size_t i = 0; i < textures.size(); ++i) *t.New() = textures[i], *ids.New() = replaces[i], m.New();
  CRect rect;
  rect.maxx = rect.maxy = 1.0f;
  return r.Initialize(rate, life, CImVector(0, 0, 0, 0x80), t, m, ids, rect, rows, cols);
}

C44Matrix At(float x, float y = 0.0f) {
  C44Matrix m;
  m.d0 = x, m.d1 = y;
  return m;
}

// The sample has to be set before the update, because Update places the new edges between the
// previous sample and this one.
void Step(CRibbonEmitter& r, float x, float seconds) {
  r.SetTransform(At(x), C3Vector());
  r.Update(seconds, 0);
}

// Reads the count straight from the handle's object, so the handle must not be null.
int32_t Refs(HTEXTURE t) { return reinterpret_cast<CHandleObject*>(t)->m_refcount; }

}  // namespace

TEST(RibbonEmitter, TheRingHoldsEveryLiveEdgeAndNoMoreThanTheDeviceTakes) {
  struct Case {
    float rate, life;
    int32_t made;
    // Edges per second times life, rounded up, plus two: 10 x 1 + 2 = 12, and 10 x 0.25 = 2.5
    // becomes 3 + 2 = 5. At the limit this is 16382 + 2 = 16384.
    uint32_t capacity;
    float edgesPerSec, lifeSpan;
  } cases[] = {
      {10, 1, 1, 12, 10, 1},
      {2.5f, 1, 1, 5, 3, 1},        // whole edges a second
      {10, 0.1f, 1, 5, 10, 0.25f},  // the shortest life
      {10, 0, 1, 5, 10, 0.25f},     // a life of 0 or less is the shortest
      {10, -3, 1, 5, 10, 0.25f},
      {1e9f, 1, 1, 16384, 16382, 1},  // the ring stops at the device's limit
      {1, INFINITY, 1, 16384, 1, 16382},
      {0.5f, 1, 0, 0, 0, 0},  // below one edge a second: no ribbon
      {NAN, 1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    CRibbonEmitter r;
    // EXPECT rather than ASSERT, so that the rows with made 0 go on to check what the getters
    // report after a failed initialization.
    EXPECT_EQ(Init(r, c.rate, c.life), c.made);
    EXPECT_EQ(r.Capacity(), c.capacity);
    EXPECT_EQ(r.EdgesPerSec(), c.edgesPerSec);
    EXPECT_EQ(r.LifeSpan(), c.lifeSpan);
  }
}

TEST(RibbonEmitter, EdgesFallOnTheCurveBetweenSamplesOneIntervalApartInAge) {
  CRibbonEmitter r;
  ASSERT_EQ(Init(r, 10, 1), 1);
  r.SetAbove(1.0f), r.SetBelow(2.0f);
  // The first sample only fixes where the path begins; with no elapsed time it spawns nothing.
  Step(r, 0.0f, 0.0f);
  Step(r, 4.0f, 0.4f);  // four edges, the last at the current sample
  ASSERT_EQ(r.LiveEdges(), 4u);
  // Each edge takes two vertices: 2i is the lower one with v 0, and 2i + 1 the upper one with v 1.
  const CRibbonVertex* v = r.Vertices();
  for (uint32_t i = 0; i < 4; ++i) {
    // Samples with the same axes: the curve is the straight path.
    EXPECT_NEAR(v[2 * i].pos.x, float(i + 1), 1e-5f);
    EXPECT_NEAR(v[2 * i].pos.y, -2.0f, 1e-5f);
    EXPECT_NEAR(v[2 * i + 1].pos.y, 1.0f, 1e-5f);
    // u is age over life span. Ten edges a second puts neighbours 0.1 s apart, so the four edges
    // have ages 0.3, 0.2, 0.1 and 0 in a life of 1.
    EXPECT_NEAR(v[2 * i].u, (0.3f - 0.1f * float(i)), 1e-5f);  // u runs with age
    EXPECT_EQ(v[2 * i].v, 0.0f);
    EXPECT_EQ(v[2 * i + 1].v, 1.0f);
  }
  // The head sits at the current sample with age 0.
  EXPECT_NEAR(v[8].pos.x, 4.0f, 1e-5f);
  // Vertex 8 belongs to slot 4, the one after the four live edges.
  EXPECT_EQ(v[8].u, 0.0f);
}

TEST(RibbonEmitter, ElapsedTimeIsHeldToTheLifeSpan) {
  struct Case {
    float seconds;
    uint32_t live;
  } cases[] = {
      {5.0f, 11},  // the edges of positive age retire, the one of age 0 stays, ten new ones spawn
      {0.0f, 3},   // nothing spawns, retires or ages
      {-1.0f, 3},
      {NAN, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    CRibbonEmitter r;
    ASSERT_EQ(Init(r, 10, 1), 1);
    Step(r, 0.0f, 0.0f);
    // Leaves three edges, with ages 0.2, 0.1 and 0.
    Step(r, 3.0f, 0.3f);
    ASSERT_EQ(r.LiveEdges(), 3u);
    C3Vector before = r.Vertices()[0].pos;
    float u = r.Vertices()[0].u;
    // Five seconds count as one, the life span. The ages become 1.2, 1.1 and 1.0, so two edges
    // retire and one stays; with ten spawned that makes 11, one below the ring's capacity of 12.
    Step(r, 3.0f, c.seconds);
    EXPECT_EQ(r.LiveEdges(), c.live);
    // In the long step the first edge has retired, so only the rows that change nothing can
    // compare slot 0 with its earlier contents.
    if (c.live != 3) continue;
    EXPECT_EQ(r.Vertices()[0].pos, before);
    EXPECT_EQ(r.Vertices()[0].u, u);
  }
}

TEST(RibbonEmitter, GravityMovesAnEdgeByTheChangeOfItsSquaredAge) {
  CRibbonEmitter r;
  ASSERT_EQ(Init(r, 1, 10), 1);
  Step(r, 0.0f, 0.0f);
  Step(r, 0.0f, 1.0f);
  // A second argument of 1 ages the ribbon without spawning; at one edge a second, a normal update
  // would have added a second edge here.
  r.Update(1.0f, 1);  // age 1
  ASSERT_EQ(r.LiveEdges(), 1u);
  r.SetGravity(2.0f);
  float z = r.Vertices()[0].pos.z;
  r.Update(0.5f, 1);
  // Gravity times the difference of the squared ages: 2 x (1.5 x 1.5 - 1 x 1) = 2.5. Both vertices
  // of the edge move by the same amount.
  EXPECT_FLOAT_EQ(r.Vertices()[0].pos.z - z, 2.5f);
  EXPECT_FLOAT_EQ(r.Vertices()[1].pos.z - z, 2.5f);
}

TEST(RibbonEmitter, SwitchingOffAndOnStartsANewTrail) {
  CRibbonEmitter r;
  ASSERT_EQ(Init(r, 10, 1), 1);
  Step(r, 0.0f, 0.0f);
  Step(r, 0.0f, 0.2f);
  r.SetEmitting(false);
  Step(r, 50.0f, 0.1f);  // ignored while off
  r.SetEmitting(true);
  Step(r, 100.0f, 0.2f);
  const CRibbonVertex* v = r.Vertices();
  // Walks the live edges from the oldest to the slot before the write position, wrapping at the
  // capacity. A trail that bridged the gap would show positions between 0 and 100.
  for (uint32_t i = r.ReadPos(); i != r.WritePos(); i = (i + 1) % r.Capacity())
    EXPECT_TRUE(v[2 * i].pos.x == 0.0f || v[2 * i].pos.x == 100.0f) << v[2 * i].pos.x;
}

TEST(RibbonEmitter, TextureSlotsPickCellsRowByRowAndWrapAtTheCellCount) {
  struct Case {
    uint32_t slot;
    float minx, miny;
  } cases[] = {{5, 0.25f, 0.5f}, {8, 0.0f, 0.0f}, {13, 0.25f, 0.5f}, {7, 0.75f, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    CRibbonEmitter r;
    ASSERT_EQ(Init(r, 10, 1, 2, 4), 1);
    // Slot 3 is a cell that no row expects, so a second call that did nothing would be noticed.
    r.SetTextureSlot(3);
    r.SetTextureSlot(c.slot);
    // Two rows of four give cells 0.25 wide and 0.5 high. Slot 13 wraps to 13 - 8 = 5, which is
    // row 1, column 1, at (0.25, 0.5).
    EXPECT_EQ(r.Cell().minx, c.minx);
    EXPECT_EQ(r.Cell().miny, c.miny);
    EXPECT_EQ(r.Cell().maxx, c.minx + 0.25f);
    EXPECT_EQ(r.Cell().maxy, c.miny + 0.5f);
  }
  CRibbonEmitter none;
  ASSERT_EQ(Init(none, 10, 1, 0, 0), 1);  // no rows or columns: one cell
  none.SetTextureSlot(9);
  EXPECT_EQ(none.Cell().maxx, 1.0f);
}

TEST(RibbonEmitter, ColoursAreRoundedBytesHeldToTheirRange) {
  struct Case {
    // A negative a means SetAlpha is not called and the 0x80 given to Initialize must survive. A
    // half is 127.5 and rounds up to 0x80.
    float r, g, b, a;
    uint32_t word;
  } cases[] = {
      {1.0f, 0.5f, 0.0f, -1, 0x80FF8000u},  // alpha kept
      {1.2f, -0.5f, NAN, -1, 0x80FF0000u},  // bright stays bright
      {0.0f, 0.0f, 0.0f, 0.5f, 0x80000000u},
      {0.0f, 0.0f, 0.0f, 1.0f, 0xFF000000u},
  };
  for (const Case& c : cases) {
    CRibbonEmitter r;
    ASSERT_EQ(Init(r, 10, 1), 1);
    r.SetColor(c.r, c.g, c.b);
    if (c.a >= 0.0f) r.SetAlpha(c.a);
    const CImVector& k = r.Color();
    EXPECT_EQ(uint32_t(k.a) << 24 | uint32_t(k.r) << 16 | uint32_t(k.g) << 8 | k.b, c.word);
  }
}

TEST(RibbonEmitter, HeightsFromTracksAreNeverNegative) {
  CRibbonEmitter r;
  ASSERT_EQ(Init(r, 10, 1), 1);
  EXPECT_EQ(r.Above(), 10.0f);
  r.SetAbove(-2.0f), r.SetBelow(NAN);
  EXPECT_EQ(r.Above(), 0.0f);
  EXPECT_EQ(r.Below(), 0.0f);
}

class RibbonRenderTest : public GxDeviceFixture {
protected:
  // Gives the index count of the last draw, not a sum over draws, and 0 if nothing was drawn.
  uint32_t DrawnIndices() {
    uint32_t count = 0;
    for (const CGxDeviceRecording::Event& e : m_device->m_events)
      if (e.kind == CGxDeviceRecording::Rec_Draw) count = e.batch.m_count;
    return count;
  }
};

TEST_F(RibbonRenderTest, ReplaceTextureChangesTheLayersOfItsIdAndHoldsReferences) {
  HTEXTURE a = TextureCreateSolid(CImVector(1, 2, 3, 255)), b = TextureCreateSolid(CImVector(4, 5, 6, 255));
  // Later counts are compared with these, so the test does not depend on how many references
  // creation leaves.
  int32_t aRefs = Refs(a), bRefs = Refs(b);
  {
    CRibbonEmitter r;
    ASSERT_EQ(Init(r, 10, 1, 1, 1, {a, nullptr, a}, {0, 2, 0}), 1);
    EXPECT_EQ(Refs(a), aRefs + 2);
    // No layer has id 7, so nothing changes and the count returned is 0.
    EXPECT_EQ(r.ReplaceTexture(7, b), 0u);
    EXPECT_EQ(r.ReplaceTexture(2, b), 1u);
    EXPECT_EQ(Refs(b), bRefs + 1);
    EXPECT_EQ(r.ReplaceTexture(0, nullptr), 2u);  // every fixed-texture layer
    EXPECT_EQ(Refs(a), aRefs);
    CRibbonEmitter copy(r);
    // The copy takes its own reference for the one layer showing b. The end of the block destroys
    // both ribbons, which must bring b back to its starting count.
    EXPECT_EQ(Refs(b), bRefs + 2);
  }
  EXPECT_EQ(Refs(b), bRefs);
  HandleRelease(a), HandleRelease(b);
}

TEST(RibbonEmitter, ACopyCarriesTheLiveEdgesAndStartsItsOwnReferences) {
  CRibbonEmitter* r = NewRibbon();
  ASSERT_EQ(Init(*r, 10, 1), 1);
  Step(*r, 0.0f, 0.0f);
  Step(*r, 2.0f, 0.2f);
  // Raises the source to two references, so a copy that took over the count would not reach 0 on
  // its single Release below.
  r->AddRef();
  CRibbonEmitter* copy = new (SMemAlloc(sizeof(CRibbonEmitter), __FILE__, __LINE__, 0)) CRibbonEmitter(*r);
  EXPECT_EQ(copy->LiveEdges(), 2u);
  EXPECT_EQ(copy->Vertices()[2].pos, r->Vertices()[2].pos);
  EXPECT_EQ(r->Release(), 1);
  // The source is gone from here on, and the copy has to work from its own edges.
  EXPECT_EQ(r->Release(), 0);
  // Not updated since the copy: the registry's step ages it.
  copy->IdleUpdate(0.5f, nullptr, 1);
  // The first edge was 0.1 s old when copied, and 0.5 s more makes 0.6 of a life of 1.
  EXPECT_NEAR(copy->Vertices()[0].u, 0.6f, 1e-5f);
  copy->Update(0.1f, 1);
  copy->IdleUpdate(0.5f, nullptr, 1);  // updated since the last step: skipped
  EXPECT_NEAR(copy->Vertices()[0].u, 0.7f, 1e-5f);
  EXPECT_EQ(copy->Release(), 0);
}

TEST(RibbonEmitter, AFastRibbonNeverOverrunsItsRing) {
  CRibbonEmitter r;
  ASSERT_EQ(Init(r, 1e9f, 1e9f), 1);
  for (int i = 0; i < 4; ++i) Step(r, float(i), 1e9f);
  // One slot must stay free: the head needs it, and equal read and write positions would look like
  // an empty ring.
  EXPECT_LT(r.LiveEdges(), r.Capacity());
  EXPECT_GT(r.LiveEdges(), 16000u);
}

TEST_F(RibbonRenderTest, NothingIsDrawnUntilAnEdgeIsCommitted) {
  CRibbonEmitter r;
  ASSERT_EQ(Init(r, 10, 1), 1);
  // Half of the 0.1 s interval, so no edge is due yet. The remainder carries over, and the next
  // 0.05 s completes the first edge.
  Step(r, 0.0f, 0.05f);
  EXPECT_EQ(r.Render(), 0);
  EXPECT_EQ(m_device->Count(CGxDeviceRecording::Rec_Draw), 0u);
  Step(r, 1.0f, 0.05f);
  ASSERT_EQ(r.LiveEdges(), 1u);
  EXPECT_EQ(r.Render(), 1);
  EXPECT_EQ(m_device->Count(CGxDeviceRecording::Rec_Draw), 1u);
  EXPECT_EQ(DrawnIndices(), 4u);  // that edge and the head
}

TEST_F(RibbonRenderTest, AWrappedRingIsOneStripOfItsLiveEdgesAndTheHead) {
  CRibbonEmitter r;
  ASSERT_EQ(Init(r, 10, 1), 1);
  Step(r, 0.0f, 0.0f);
  // Stops as soon as the write position has wrapped behind the read position; the bound of 40
  // keeps a ring that never wraps from looping forever.
  for (int i = 1; i < 40 && !(r.ReadPos() > r.WritePos()); ++i) Step(r, float(i), 0.1f);
  ASSERT_GT(r.ReadPos(), r.WritePos());
  uint32_t n = r.Capacity();
  ASSERT_EQ(r.Render(), 1);
  // Two indices for each live edge and two for the head. With n 12, a read position of 11 and a
  // write position of 8, that is 2 x 9 + 2 = 20.
  EXPECT_EQ(DrawnIndices(), 2 * (r.WritePos() + n - r.ReadPos()) + 2);
  // The strip spans every vertex of the ring, head included, and nothing beyond it.
  ASSERT_EQ(m_device->m_drawPositions.size(), 1u);
  EXPECT_EQ(m_device->m_drawPositions[0].size(), 2 * n);
}

TEST_F(RibbonRenderTest, EachLayerDrawsTheStripWithItsStates) {
  CRibbonEmitter r;
  ASSERT_EQ(Init(r, 10, 1, 1, 1, {nullptr, nullptr}, {0, 0}), 1);
  Step(r, 0.0f, 0.0f);
  Step(r, 1.0f, 0.2f);
  r.SetUnlit(1);
  ASSERT_EQ(r.Render(), 1);
  EXPECT_EQ(m_device->Count(CGxDeviceRecording::Rec_Draw), 2u);
  EXPECT_EQ(r.Materials()[0].lit, 0);
  EXPECT_EQ(r.Materials()[1].fogged, 1);
}

TEST_F(RibbonRenderTest, TrackValuesOfAnySizeNeverEndTheProgram) {
  const float values[] = {0.0f, -1.0f, 1e30f, -1e30f, INFINITY, -INFINITY, NAN, 1e-30f, 0.5f};
  // Every rate is at least one edge a second, so Initialize has to succeed whatever life it is
  // given.
  for (float rate : {1.0f, 1e30f, INFINITY}) {
    for (float x : values) {
      SCOPED_TRACE(x);
      CRibbonEmitter r;
      ASSERT_EQ(Init(r, rate, x, 3, 5), 1);
      r.SetAbove(x), r.SetBelow(x), r.SetGravity(x);
      r.SetColor(x, x, x), r.SetAlpha(x);
      r.SetTextureSlot(uint32_t(0xFFFFFFFFu));
      for (int i = 0; i < 3; ++i) {
        // For an infinite x the first pass multiplies it by 0, which gives NaN, so the samples mix
        // NaN and infinite positions.
        C44Matrix m = At(x * float(i), x);
        m.b1 = x, m.c2 = x;
        r.SetTransform(m, C3Vector(x, x, x));
        r.Update(x, 0);
        r.Render();
      }
      // An ordinary step afterwards shows that the ring's positions are still consistent after the
      // extreme input.
      r.Update(1.0f, 0);
      EXPECT_LT(r.LiveEdges(), r.Capacity());
    }
  }
}
