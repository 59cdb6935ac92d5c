// Frustum culling, segment tests against bounding spheres, triangles and hit-test
// shapes, and the debug displays.
#include <cmath>

#include "Gx/GxApi/GxApi.h"
#include "Model/Render/ModelBounds.h"
#include "Model/Render/ModelPick.h"
#include "Model/Render/ModelTransform.h"
#include "ModelTestFixture.h"

namespace {

// Each test gets a fresh device and installation from the base fixture. Placed and Shapes build
// what the queries run against, and a model made through Placed is kept by Create, so TearDown
// releases it and no test does so itself.
class ModelPickTest : public ModelTest {
protected:
  void SetUp() override {
    ModelTest::SetUp();
    // The frame number stays 1 for the whole test. Matrices from the frame pool go stale when it
    // changes, so a placement made by Placed still holds when a query follows it.
    m_device->m_perfCountersLast[GxPerfCounter_FrameNumber] = 1;
  }
  // Writes the model file, creates the model, polls until it has loaded and then places it at
  // facing 0 and scale 1, with the eye at the origin looking along +y. A failed load is only
  // recorded by EXPECT_TRUE, so the test carries on after it.
  HMODEL Placed(const char* name, const TestModel& m, const C3Vector& at = C3Vector(0, 0, 0),
                uint32_t flags = MODEL_OPT_HITTEST) {
    Write(name, m);
    HMODEL model = Create(name, flags);
    EXPECT_TRUE(Load(model));
    ModelSetPosition(model, at, 0.0f, C3Vector(0, 0, 1), 1.0f, C3Vector(0, 0, 0), C3Vector(0, 1, 0), -1);
    return model;
  }
  // A cube of planes: |x|, |y|, |z| at most 10.
  static void CubePlanes() {
    C4Plane planes[6];
    for (uint32_t i = 0; i < 6; ++i) {
      C3Vector n(0, 0, 0);
      // i / 2 picks the axis and the low bit the sign: i = 3 gives (0, -1, 0). Inside is where n *
      // p - 10 is not positive, so x = 9.9 gives -0.1 on the +x plane and lies within.
      n[i / 2] = (i & 1) ? -1.0f : 1.0f;
      planes[i] = C4Plane(n, -10.0f);
    }
    ModelSetCullPlanes(planes);
  }
  static TestModel Shapes(std::vector<TestHitTest> shapes) {
    TestModel m;
    m.hitTests = std::move(shapes);
    return m;
  }
};

// The edge counts as a hit: an offset of 1.0 equals the radius and is taken, 1.0001 is not.
TEST_F(ModelPickTest, ASegmentExactlyOneRadiusAwayHitsTheSphere) {
  HMODEL model = Placed("Ball.mdx", TestModel());
  C3Vector centre;
  float radius;
  ASSERT_TRUE(ModelGetCurrentBounds(model, &centre, &radius));
  // The offsets below are chosen for a radius of exactly 1, so another radius would make the cases
  // meaningless.
  ASSERT_EQ(radius, 1.0f);
  const struct {
    float offset;
    bool hit;
  } cases[] = {{0.0f, true}, {1.0f, true}, {1.0001f, false}, {-1.0f, true}};
  for (const auto& c : cases) {
    C3Vector p0 = centre + C3Vector(c.offset, -5, 0), p1 = centre + C3Vector(c.offset, 5, 0);
    float dist = -1;
    EXPECT_EQ(ModelIntersectBoundsSphere(model, 1.0f, p0, p1, false, &dist), c.hit) << c.offset;
    if (c.hit) {
      // The distance runs from p0 to the point of the segment closest to the centre, not to the
      // sphere's surface. At offset 0 the surface is met after 4, yet 5 is expected.
      EXPECT_FLOAT_EQ(dist, 5.0f);
    }
    float centreDistSq;
    EXPECT_EQ(ModelSegmentQuery(model, 1.0f, p0, p1, MODELQUERY_SPHERE, &dist, &centreDistSq, false), c.hit ? 1u : 0u);
    // The squared distance is filled in on a miss too: at offset 1.0001 the query returns 0 and
    // this still has to hold.
    EXPECT_FLOAT_EQ(centreDistSq, c.offset * c.offset);
  }
}

// A model without a radius of its own is judged by its first sequence's sphere: the
// sequence record's radius and the middle of its box.
TEST_F(ModelPickTest, TheSphereOfAModelWithoutRadiusIsItsSequences) {
  TestModel m;
  m.radius = 0.0f;
  m.sequences = 1;
  m.sequenceRadius = 3.0f;
  HMODEL model = Placed("Seq.mdx", m);
  C3Vector centre;
  float radius;
  ASSERT_TRUE(ModelGetCurrentBounds(model, &centre, &radius));
  EXPECT_EQ(radius, 3.0f);
  EXPECT_EQ(centre, C3Vector(0, 0, 1));
  // Both offsets lie inside the sequence's radius of 3 but well outside a radius of 1, so a
  // fallback to any smaller sphere up to 2.5 would miss.
  for (float offset : {2.5f, -2.9f}) {
    float dist = -1;
    EXPECT_TRUE(ModelIntersectBoundsSphere(model, 1.0f, centre + C3Vector(offset, -5, 0),
                                           centre + C3Vector(offset, 5, 0), false, &dist))
        << offset;
  }
}

// The same place is given once as a matrix and once as a position, and both calls must agree. The
// last argument decides whether attached models count.
TEST_F(ModelPickTest, TheFrustumTestTakesChildrenWhenAsked) {
  CubePlanes();
  TestModel parent;
  parent.attachments = {{0, ""}};
  parent.radius = 0.5f;
  HMODEL model = Placed("Parent.mdx", parent);
  const struct {
    float x;
    bool in;
  } cases[] = {{0, true}, {9.9f, true}, {11.2f, false}, {-30, false}};
  for (const auto& c : cases) {
    C44Matrix world;
    world.Translate(C3Vector(c.x, 0, 0));
    EXPECT_EQ(ModelIsInFrustum(model, &world, 1.0f, false), c.in) << c.x;
    C3Vector at(c.x, 0, 0), axis(0, 0, 0);
    EXPECT_EQ(ModelIsInFrustumAt(model, &at, 1.0f, &axis, 1.0f, false), c.in) << c.x;
  }
  // At x = -30 the parent's sphere of 0.5 is far outside the cube, while a sphere of 50 around the
  // attached child reaches back across it. Only the call that takes children may therefore answer
  // true.
  TestModel big;
  big.radius = 50.0f;
  HMODEL child = Placed("Big.mdx", big);
  ASSERT_EQ(ModelAttach(model, 0, child, 1.0f), 1);
  C44Matrix far;
  far.Translate(C3Vector(-30, 0, 0));
  EXPECT_FALSE(ModelIsInFrustum(model, &far, 1.0f, false));
  EXPECT_TRUE(ModelIsInFrustum(model, &far, 1.0f, true));
}

TEST_F(ModelPickTest, ThePlanesComeFromTheDevicesView) {
  // An orthographic box of half-size 4 about the eye; the sphere has radius 1 about
  // (x + 0.5, 0.5, 0.5).
  C44Matrix projection;
  // Scaling by 0.25 brings a coordinate of 4 to 1, the edge of clip space, which gives the box its
  // half-size.
  projection.Scale(0.25f);
  GxXformSetView(C44Matrix());
  GxXformSetProjection(projection);
  // The planes are derived from the view and projection set on the device, so both have to be set
  // before this call.
  ModelCullPlanesFromView();
  HMODEL model = Placed("Seen.mdx", TestModel());
  const struct {
    float x;
    // At x = 4.4 the sphere's centre is at 4.9 and its near side at 3.9, inside the box; at 4.6
    // the near side is at 4.1, outside.
    bool in;
  } cases[] = {{0, true}, {3, true}, {4.4f, true}, {4.6f, false}, {-6, false}};
  for (const auto& c : cases) {
    C44Matrix world;
    world.Translate(C3Vector(c.x, 0, 0));
    EXPECT_EQ(ModelIsInFrustum(model, &world, 1.0f, false), c.in) << c.x;
  }
}

TEST_F(ModelPickTest, TrianglesAreHitWhereTheSegmentCrossesThem) {
  HMODEL model = Placed("Quad.mdx", TestModel());
  float dist = 0;
  EXPECT_TRUE(ModelIntersectSegment(model, 1.0f, C3Vector(0.5f, 0.5f, 5), C3Vector(0.5f, 0.5f, -5), false, &dist));
  EXPECT_NEAR(dist, 5.0f, 1e-4f);
  EXPECT_FALSE(ModelIntersectSegment(model, 1.0f, C3Vector(2, 2, 5), C3Vector(2, 2, -5), false, &dist));
  // A miss sets the distance to infinity instead of leaving the 5 from the hit before.
  EXPECT_TRUE(std::isinf(dist));
  // Both ends lie on the quad itself, but a segment without length has no direction and hits
  // nothing.
  EXPECT_FALSE(ModelIntersectSegment(model, 1.0f, C3Vector(0.5f, 0.5f, 0), C3Vector(0.5f, 0.5f, 0), false, &dist));
  float centreDistSq;
  EXPECT_EQ(ModelSegmentQuery(model, 1.0f, C3Vector(0.5f, 0.5f, 5), C3Vector(0.5f, 0.5f, -5),
                              MODELQUERY_SPHERE | MODELQUERY_TRIANGLES, &dist, &centreDistSq, false),
            3u);
  // The sphere is met sooner than the quad: the nearer one with 0x8.
  EXPECT_EQ(
      ModelSegmentQuery(model, 1.0f, C3Vector(0.5f, 0.5f, 5), C3Vector(0.5f, 0.5f, -5),
                        MODELQUERY_SPHERE | MODELQUERY_TRIANGLES | MODELQUERY_NEAREST, &dist, &centreDistSq, false),
      3u);
  // The sphere's centre is at z = 0.5, so the closest point is 4.5 from the start, against 5 for
  // the quad.
  EXPECT_LT(dist, 5.0f);
  // Hiding group 0 takes the quad's triangles out of picking as well as out of sight.
  ModelSetGeosetGroupHidden(model, 0, 1);
  EXPECT_FALSE(ModelIntersectSegment(model, 1.0f, C3Vector(0.5f, 0.5f, 5), C3Vector(0.5f, 0.5f, -5), false, &dist));
}

TEST_F(ModelPickTest, HitTestShapes) {
  // The list order sets each object index and with it the pivot. The cylinder is third, so its
  // stored x of -2 plus the pivot's 2 puts its axis at x = 0. The sphere, second, stays at x = 0
  // because no pivot is added.
  HMODEL model =
      Placed("Shapes.mdx", Shapes({{0, {-1, -1, 0, 1, 1, 2}}, {2, {0, 0, 10, 1}}, {1, {-2, 5, 0, 2, 1}}, {3, {4, 4}}}));
  // Each shape sits at its object's pivot, (object index, 0, 0); a sphere's centre
  // is taken as stored.
  ASSERT_TRUE(ModelHasHitTestShapes(model));
  const struct {
    C3Vector p0, p1;
    bool hit;
    float dist;
  } cases[] = {
      {{0.5f, -5, 1}, {0.5f, 5, 1}, true, 4.0f},   // parallel to the x faces, inside their slab
      {{1.5f, -5, 1}, {1.5f, 5, 1}, false, 0.0f},  // parallel, outside it
      {{-5, 0, 10}, {5, 0, 10}, true, 5.0f},       // through the sphere's centre (its closest point)
      {{0.5f, 5, -3}, {0.5f, 5, 3}, true, 0.0f},   // along the cylinder's axis
      {{0, 5, 3}, {0, 5, 4}, false, 0.0f},         // above the cylinder
      {{30, 30, 0}, {30, 30, 1}, false, 0.0f},     // nowhere near
  };
  for (const auto& c : cases) {
    float dist = -1;
    EXPECT_EQ(ModelIntersectHitTest(model, 1.0f, c.p0, c.p1, false, &dist), c.hit) << c.p0.x << "," << c.p0.y;
    if (c.hit) {
      EXPECT_NEAR(dist, c.dist, 1e-4f);
    }
  }
  float dist, centreDistSq;
  // Asking for two kinds of test at once still gives 0 when neither meets the segment.
  EXPECT_EQ(ModelSegmentQuery(model, 1.0f, C3Vector(30, 30, 0), C3Vector(30, 30, 1),
                              MODELQUERY_HITTEST | MODELQUERY_TRIANGLES, &dist, &centreDistSq, false),
            0u);
  EXPECT_EQ(ModelSegmentQuery(model, 1.0f, C3Vector(0.5f, -5, 1), C3Vector(0.5f, 5, 1), MODELQUERY_HITTEST, &dist,
                              &centreDistSq, false),
            2u);
  // The hit-test option alone is not enough: this model is created with it too, but its file holds
  // no shapes.
  EXPECT_FALSE(ModelHasHitTestShapes(Placed("None.mdx", TestModel())));
}

TEST_F(ModelPickTest, DisplaysSwitchOnAndOff) {
  HMODEL model = Placed("Shown.mdx", Shapes({{0, {-1, -1, 0, 1, 1, 2}}, {1, {0, 0, 0, 2, 1}}, {3, {4, 4}}}));
  ModelShowBounds(model);
  EXPECT_TRUE(ModelIsShowingBounds(model));
  EXPECT_FALSE(ModelIsShowingOtherBounds(model));
  // Refreshing moves the model from one bounds display to the other, and the two are never
  // reported together here. ModelHideBounds then ends the second one as well.
  ModelRefreshBoundsBox(model);
  EXPECT_FALSE(ModelIsShowingBounds(model));
  EXPECT_TRUE(ModelIsShowingOtherBounds(model));
  ModelHideBounds(model);
  EXPECT_FALSE(ModelIsShowingOtherBounds(model));
  CModelComplex* c = static_cast<CModelComplex*>(Unique(model));
  // Counts taken before the display is shown, to check that hiding it leaves no material or geoset
  // colour behind.
  uint32_t materials = c->materials.Count(), colours = c->geosetColors.Count();
  ModelShowHitTest(model);
  ModelShowHitTest(model);  // once only
  EXPECT_TRUE(ModelIsShowingHitTest(model));
  ASSERT_EQ(c->addedGeosets.Count(), 1u);
  // Box, cylinder and plane share one added geoset: the cylinder brings 66 vertices and 192
  // indices, the plane 4 and 6.
  EXPECT_EQ(c->addedGeosets[0].header.numVertices, uint32_t(MODEL_BOX_VERTICES + 66 + 4));
  EXPECT_EQ(c->addedGeosets[0].header.numPrimitiveIndices, uint32_t(MODEL_BOX_INDICES + 192 + 6));
  ModelHideHitTest(model);
  EXPECT_FALSE(ModelIsShowingHitTest(model));
  EXPECT_EQ(c->addedGeosets.Count(), 0u);
  EXPECT_EQ(c->materials.Count(), materials);
  EXPECT_EQ(c->geosetColors.Count(), colours);
  // Queued while loading.
  Write("Later.mdx", TestModel());
  HMODEL later = Create("Later.mdx");
  ModelShowBounds(later);
  // The request is kept but not reported until the load completes, so this must be read before
  // Load polls the file loader.
  EXPECT_FALSE(ModelIsShowingBounds(later));
  ASSERT_TRUE(Load(later));
  EXPECT_TRUE(ModelIsShowingBounds(later));
}

TEST_F(ModelPickTest, SphereModels) {
  // A radius this close to zero gives no model at all.
  EXPECT_EQ(ModelCreateSphereRadius(1e-8f, nullptr), nullptr);
  // This handle does not come from Create, so Keep has to register it for release in TearDown. Its
  // geometry is read below without any polling.
  HMODEL sphere = Keep(ModelCreateSphere(C3Vector(1, 2, 3), 2.0f, nullptr, 0));
  ASSERT_TRUE(sphere);
  const CModelShared* shared = Shared(sphere);
  const CGeosetShared& g = *shared->Geoset(0);
  ASSERT_EQ(g.numVertices, uint32_t(MODEL_SPHERE_VERTICES));
  const CModelVertex* v = GeosetVertices(shared->geosets, g);
  for (uint32_t i = 0; i < g.numVertices; ++i) EXPECT_NEAR((v[i].position - C3Vector(1, 2, 3)).Mag(), 2.0f, 1e-5f) << i;
  const uint16_t* indices = GeosetIndices(shared->geosets, g);
  for (uint32_t i = 0; i < g.numPrimitiveIndices; ++i) EXPECT_LT(indices[i], g.numVertices);
  // The first vertex is the top of the sphere: centre z 3 plus radius 2.
  EXPECT_EQ(v[0].position.z, 5.0f);
}

}  // namespace
