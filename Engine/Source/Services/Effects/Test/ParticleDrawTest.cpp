// Drawing second-kind particles: the quads written (corners, cells, colours, tails,
// twinkle, sorting, the per-draw limit), the draw handed to a recording device, and
// the emitter's bounds.
#include <cmath>
#include <cstring>
#include <vector>

#include "Base/Handle.h"
#include "Services/Effects/EffectManager.h"
#include "Services/Effects/ParticleShapes.h"
#include "Services/Texture/Texture.h"
#include "TestGxDevice.h"

using NQuorrel::C2Vector;
using NQuorrel::CImVector;

namespace {

// A plane that places its particles where the test says.
class CPlacedEmitter : public CPlaneParticleEmitter {
public:
  // Handed out in turn and started over from the front when more particles are made than there are
  // places; an empty list puts every particle at the origin.
  std::vector<C3Vector> m_places;
  size_t m_next = 0;

protected:
  // Ignores the transform and leaves the particle at rest, so its position stays as given through
  // later updates. Age and phase are set here too, because this replaces the base's creation and
  // nothing else in it runs.
  void CreateParticle(CParticle2& p, float, const C44Matrix&) override {
    p.age = 0.0f;
    p.phase = 0;
    p.position = m_places.empty() ? C3Vector() : m_places[m_next++ % m_places.size()];
    p.velocity = C3Vector();
  }
};

// Field for field the unlit vertex that FillQuads writes: 12 bytes of position, 4 of colour, 8 of
// texture coordinate, 24 in all.
struct Vertex {
  C3Vector position;
  CImVector color;
  C2Vector uv;
};

// Returns an emitter whose burst has already been thrown; the caller owns the reference and must
// release it or hand it to a parent or the manager. The update that carries out the burst lasts 1
// ms, so the particles are 0.001 s old. The half added to the rate keeps the truncation on the
// wanted count: 3 becomes 3.5 and throws 3.
CPlacedEmitter* Placed(const std::vector<C3Vector>& places, uint32_t count) {
  CPlacedEmitter* e = new CPlacedEmitter;
  e->m_places = places;
  e->SetLifeSpan(10.0f);
  // A burst throws trunc(rate) particles into a pool of life x rate x 1.15.
  e->SetEmissionRate(float(count) + 0.5f);
  e->Burst();
  e->Update(1e-3f, C44Matrix(), C3Vector());
  return e;
}

// The unlit quads of an emitter seen through the identity view.
std::vector<Vertex> Fill(CParticleEmitter2& e) {
  // FillQuads is not told how large the buffer is, so it must have room for the largest draw,
  // whatever the emitter holds.
  std::vector<uint8_t> bytes(size_t(CParticleEmitter2::MAX_DRAW_VERTICES) * CParticleEmitter2::QuadVertexSize(false));
  uint32_t n = e.FillQuads(C44Matrix(), bytes.data(), false);
  std::vector<Vertex> out(n);
  for (uint32_t i = 0; i < n; ++i) {
    // The step of 24 bytes holds for the unlit layout alone. The fields are copied out with memcpy
    // because the bytes are a plain buffer, not an array of Vertex objects.
    const uint8_t* v = bytes.data() + i * 24;
    memcpy(&out[i].position, v, 12);
    memcpy(&out[i].color, v + 12, 4);
    memcpy(&out[i].uv, v + 16, 8);
  }
  return out;
}

class ParticleDrawTest : public GxDeviceFixture {
protected:
  // The particle manager goes before the device, while whatever its emitters still hold can be let
  // go.
  void TearDown() override {
    ParticleManagerDestroy();
    GxDeviceFixture::TearDown();
  }
};

}  // namespace

TEST_F(ParticleDrawTest, AHeadQuadFacesTheViewerAroundItsParticle) {
  CPlacedEmitter* e = Placed({C3Vector(1, 2, 3)}, 1);
  ASSERT_EQ(e->NumLive(), 1u);
  std::vector<Vertex> v = Fill(*e);
  ASSERT_EQ(v.size(), 4u);
  // Scale 1: corners (-1, 1), (-1, -1), (1, 1), (1, -1) about the particle, white.
  const float x[4] = {0, 0, 2, 2}, y[4] = {3, 1, 3, 1}, u[4] = {0, 0, 1, 1}, w[4] = {0, 1, 0, 1};
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(v[i].position.x, x[i], 1e-5f);
    EXPECT_NEAR(v[i].position.y, y[i], 1e-5f);
    EXPECT_NEAR(v[i].position.z, 3.0f, 1e-5f);
    EXPECT_EQ(v[i].uv.x, u[i]);
    EXPECT_EQ(v[i].uv.y, w[i]);
    EXPECT_EQ(v[i].color.a, 255);
  }
  e->Release();
}

TEST_F(ParticleDrawTest, ACellPicksItsColumnAndRow) {
  CPlacedEmitter* e = Placed({C3Vector()}, 1);
  // Rows come first: 4 rows of 8 columns.
  e->SetTextureCells(4, 8);
  CParticleKey k;
  // First and last cell are the same, so the particle's age has no influence on the cell. Cell 13
  // in rows of 8 is row 1, column 5, which starts at u = 5/8 = 0.625 and v = 1/4 = 0.25; the
  // opposite corner is one cell further, 6/8 and 2/4.
  k.SetHeadCells(13, 13);
  k.SetTimes(0.0f, 0.5f);
  e->SetParticleKey(0, k);
  std::vector<Vertex> v = Fill(*e);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_FLOAT_EQ(v[0].uv.x, 0.625f);  // column 5
  EXPECT_FLOAT_EQ(v[0].uv.y, 0.25f);   // row 1
  EXPECT_FLOAT_EQ(v[3].uv.x, 0.75f);
  EXPECT_FLOAT_EQ(v[3].uv.y, 0.5f);
  e->Release();
}

TEST_F(ParticleDrawTest, ColoursFollowTheDeviceByteOrder) {
  CPlacedEmitter* e = Placed({C3Vector()}, 1);
  CParticleKey k;
  // Start and end colour are equal, so no blending over age blurs the byte check.
  k.SetColors(CImVector(10, 20, 30, 40), CImVector(10, 20, 30, 40));
  e->SetParticleKey(0, k);
  for (uint32_t order : {0u, 1u}) {
    // The order is read at each fill, so changing it between two fills of the same emitter is
    // enough: with 1, red and blue change places while alpha stays where it is.
    m_device->m_caps.m_colorFormat = order;
    std::vector<Vertex> v = Fill(*e);
    EXPECT_EQ(v[0].color.b, order ? 30 : 10);
    EXPECT_EQ(v[0].color.r, order ? 10 : 30);
    EXPECT_EQ(v[0].color.a, 40);
  }
  e->Release();
}

TEST_F(ParticleDrawTest, OneDrawHoldsAtMostSixteenThousandVertices) {
  struct Case {
    bool tail, sorted;
    // The limit of 16384 vertices divided by the vertices of one particle: 16384 / 4 = 4096 with a
    // head alone, 16384 / 8 = 2048 with head and tail.
    uint32_t drawn;
  } cases[] = {{false, false, 4096}, {false, true, 4096}, {true, false, 2048}};
  for (const Case& c : cases) {
    std::vector<C3Vector> places;
    // Each particle gets a depth of its own, so a vertex's z tells which particle it came from.
    for (uint32_t i = 0; i < 5000; ++i) places.push_back(C3Vector(0, 0, float(i)));
    CPlacedEmitter* e = Placed(places, 5000);
    ASSERT_EQ(e->NumLive(), 5000u);
    e->SetHeadTail(true, c.tail, 1.0f, false);
    e->SetSorted(c.sorted);
    std::vector<Vertex> v = Fill(*e);
    EXPECT_EQ(v.size(), c.drawn * e->m_vertsPerParticle);
    EXPECT_EQ(e->m_drawnParticles, c.drawn);
    EXPECT_EQ(e->m_drawnIndices, c.drawn * e->m_indicesPerParticle);
    if (c.sorted) {
      // The deepest first; the rest do not wait in the queue for the next draw.
      EXPECT_EQ(v.front().position.z, 4999.0f);
      // Sorted from 4999 downwards, 4096 particles end at depth 904; the nearest 904 are the ones
      // left out.
      EXPECT_EQ(v.back().position.z, float(5000 - 4096));
      // A second fill must start from the deepest again. Particles left over in the sorting queue
      // would otherwise come first here.
      std::vector<Vertex> again = Fill(*e);
      EXPECT_EQ(again.front().position.z, 4999.0f);
    } else {
      // Without sorting the particles are written in the order of the live list.
      EXPECT_EQ(v.front().position.z, e->LiveParticle(0).position.z);
    }
    e->Release();
  }
}

TEST_F(ParticleDrawTest, ATailStretchesBackAlongTheMotionOrIsASquareAtRest) {
  CPlacedEmitter* e = Placed({C3Vector()}, 1);
  e->SetHeadTail(false, true, 2.0f, false);
  std::vector<Vertex> rest = Fill(*e);
  ASSERT_EQ(rest.size(), 4u);
  EXPECT_NEAR(rest[0].position.x, -1.0f, 1e-5f);
  EXPECT_NEAR(rest[0].position.y, 1.0f, 1e-5f);
  // m_live holds indices into the pool, so the particle is reached through both. Setting the
  // velocity directly avoids an update that would also move it.
  e->m_particles[e->m_live[0]].velocity = C3Vector(1.0f, 0.0f, 0.0f);
  std::vector<Vertex> moving = Fill(*e);
  // From the particle back by velocity x length, one scale to each side.
  EXPECT_NEAR(moving[0].position.x, 0.0f, 1e-5f);
  EXPECT_NEAR(moving[0].position.y, -1.0f, 1e-5f);
  EXPECT_NEAR(moving[2].position.x, -2.0f, 1e-5f);
  EXPECT_NEAR(moving[3].position.y, 1.0f, 1e-5f);
  e->Release();
}

TEST_F(ParticleDrawTest, TwinkleHidesParticlesByTheirTableValue) {
  std::vector<C3Vector> places(128);
  CPlacedEmitter* e = Placed(places, 128);
  ASSERT_EQ(e->NumLive(), 128u);
  e->SetTwinkle(10.0f, 0.5f, 1.0f, 1.0f);
  ParticleManagerGet();
  uint32_t shown = 0;
  for (uint32_t i = 0; i < 128; ++i) {
    uint32_t index = e->m_live[i];
    // The expected count comes from the same table that the emitter reads, so the test holds
    // whatever random values it contains. A particle shows while its value is at most the share of
    // 0.5.
    shown += s_randomTable[index % PARTICLE_RANDOM_TABLE_SIZE] <= 0.5f;  // age 0: slot = index
  }
  std::vector<Vertex> v = Fill(*e);
  EXPECT_EQ(v.size(), shown * 4);
  // Without these two checks a table that hid all or none of the particles would pass and prove
  // nothing about the choice.
  EXPECT_GT(shown, 0u);
  EXPECT_LT(shown, 128u);
  e->Release();
}

TEST_F(ParticleDrawTest, RenderDrawsOneBatchWithTheEmittersStates) {
  HTEXTURE texture = TextureCreateSolid(CImVector(1, 2, 3, 255));
  CPlacedEmitter* e = Placed({C3Vector(1, 0, 0), C3Vector(2, 0, 0), C3Vector(3, 0, 0)}, 3);
  CParticleEmitter2::MATERIAL material = {GxBlend_Add, CParticleEmitter2::RENDER_FOGGED};
  e->SetMaterial(material, texture);
  // The emitter holds a reference of its own from SetMaterial on.
  HandleRelease(texture);
  m_device->ClearEvents();
  e->Render();
  ASSERT_EQ(m_device->Count(CGxDeviceRecording::Rec_Draw), 1u);
  for (const auto& ev : m_device->m_events) {
    if (ev.kind != CGxDeviceRecording::Rec_Draw) continue;
    // Three quads of two triangles are 3 x 6 = 18 indices over 3 x 4 = 12 vertices, so the highest
    // index is 11.
    EXPECT_EQ(ev.batch.m_count, 18u);
    EXPECT_EQ(ev.batch.m_maxIndex, 11u);
  }
  ASSERT_EQ(m_device->m_drawPositions.size(), 1u);
  EXPECT_EQ(m_device->m_drawPositions[0].size(), 12u);
  e->Release();
}

TEST_F(ParticleDrawTest, NothingIsDrawnWithoutALiveParticleOrATexture) {
  HTEXTURE texture = TextureCreateSolid(CImVector(1, 2, 3, 255));
  // The parent has a texture but no particle, and the child has both. Since neither is drawn, a
  // parent without live particles ends Render before it reaches its children.
  CPlacedEmitter* parent = new CPlacedEmitter;
  CPlacedEmitter* child = Placed({C3Vector()}, 1);
  child->SetTexture(texture);
  parent->SetTexture(texture);
  parent->AddChild(child);
  HandleRelease(texture);
  m_device->ClearEvents();
  parent->Render();  // the child's particle is not drawn either
  EXPECT_EQ(m_device->Count(CGxDeviceRecording::Rec_Draw), 0u);
  // Takes the child along, which is why the child is not released here.
  parent->Release();
  // The other half of the condition: a live particle, but no texture.
  CPlacedEmitter* bare = Placed({C3Vector()}, 1);
  bare->Render();
  EXPECT_EQ(m_device->Count(CGxDeviceRecording::Rec_Draw), 0u);
  bare->Release();
}

TEST_F(ParticleDrawTest, BoundsHoldEveryParticleInTheEmittersCoordinates) {
  CPlacedEmitter* none = new CPlacedEmitter;
  // Values other than zero, so the checks show that GetBounds writes both results even when there
  // is no particle.
  C3Vector centre(9, 9, 9);
  float radius = 9.0f;
  none->Update(0.1f, C44Matrix(), C3Vector(5, 0, 0));
  none->GetBounds(centre, radius);
  EXPECT_EQ(centre, C3Vector());
  EXPECT_EQ(radius, 0.0f);
  none->Release();
  CPlacedEmitter* e = Placed({C3Vector(0, 0, 0), C3Vector(4, 0, 0)}, 2);
  e->GetBounds(centre, radius);
  EXPECT_NEAR(centre.x, 2.0f, 1e-5f);
  EXPECT_NEAR(radius, 3.0f, 1e-5f);  // 2 to each, plus a scale of 1
  // Seen from a transform scaled by 2, the same particles are half as far.
  C44Matrix scaled;
  // The particles are in world coordinates and are taken through the inverse transform: the span
  // of 0 to 4 becomes 0 to 2, its centre 1, and the radius 3 shrinks to 1.5 along with the
  // particle's scale.
  scaled.Scale(2.0f);
  e->SetTransform(scaled, C3Vector());
  e->GetBounds(centre, radius);
  EXPECT_NEAR(centre.x, 1.0f, 1e-5f);
  EXPECT_NEAR(radius, 1.5f, 1e-5f);
  // A transform without scale has no inverse: the bounds stay a point.
  C44Matrix flat;
  flat.Scale(0.0f);
  e->SetTransform(flat, C3Vector());
  e->GetBounds(centre, radius);
  EXPECT_EQ(radius, 0.0f);
  e->Release();
}

TEST_F(ParticleDrawTest, ChildrenStayOutOfTheRegistryAndKeepTheirDetachedParent) {
  CParticleManager* manager = ParticleManagerGet();
  CParticleEmitter2* parent = manager->CreatePlaneEmitter();
  CPlacedEmitter* child = Placed({C3Vector()}, 1);
  // The child must have a live particle before it is attached, as that is what later keeps the
  // detached parent from being removed.
  ASSERT_EQ(child->NumLive(), 1u);
  parent->AddChild(child);
  // The 0 asks for a copy without particles, though the children are copied as emitters.
  CParticleEmitter2* copy = manager->CloneEmitter2(parent, 0);
  // The copies are listed, their children are stepped by them alone.
  EXPECT_EQ(manager->m_emitters2.Count(), 2u);
  ASSERT_EQ(copy->NumChildren(), 1u);
  // Detaching hands the emitters over to the manager, which drops each one once nothing in it or
  // its children is alive. That is why nothing is released at the end of this test.
  manager->DetachEmitter2(copy);
  manager->DetachEmitter2(parent);
  manager->Update(0.1f, C3Vector(), C3Vector());
  // The copy had nothing alive; the parent stays while its child's particle lives.
  ASSERT_EQ(manager->m_detachedEmitters2.Count(), 1u);
  EXPECT_EQ(manager->m_detachedEmitters2[0], parent);
  // 0.001 s from Placed plus 0.1 s from the manager. An update by the registry as well as by the
  // parent would give 0.201.
  EXPECT_NEAR(child->LiveParticle(0).age, 0.101f, 1e-4f);  // aged once, not twice
  // The particle lives 10 s, so it is gone within 100 steps of 0.1 s; the count also ends the loop
  // if the parent is never dropped.
  for (uint32_t i = 0; i < 100 && manager->m_detachedEmitters2.Count(); ++i)
    manager->Update(0.1f, C3Vector(), C3Vector());
  EXPECT_EQ(manager->m_detachedEmitters2.Count(), 0u);
}
