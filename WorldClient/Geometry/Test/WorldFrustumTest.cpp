#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "WorldFrustum.h"

using NQuorrel::C33Matrix;
using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::CAaBox;
using NQuorrel::CRect;

namespace {

// The unit cube as a camera would see it looking along +x with z up: right is -y, so
// the near quad lies at x = 0 with its left side at y = 1, the far quad at x = 1.
const C3Vector kCube[8] = {{0, 1, 0}, {0, 1, 1}, {0, 0, 1}, {0, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}, {1, 0, 0}};

CWFrustum Cube() {
  CWFrustum f;
  f.SetCorners(kCube);
  return f;
}

void ExpectNear(const C3Vector& want, const C3Vector& got, const char* what) {
  EXPECT_NEAR(want.x, got.x, 1e-5f) << what;
  EXPECT_NEAR(want.y, got.y, 1e-5f) << what;
  EXPECT_NEAR(want.z, got.z, 1e-5f) << what;
}

// The stack back at its base around the cube.
void StackOnCube() {
  while (WorldSceneFrustumDepth()) WorldScenePopFrustum();
  WorldSceneFrustumBegin(kCube);
  WorldSceneSetFrustumCorners(kCube);
}

}  // namespace

TEST(WorldFrustum, PlanesComeFromTheirCornersAndPointInward) {
  CWFrustum f = Cube();
  struct {
    C3Vector normal;
    float d;
  } const want[6] = {
      {{0, 0, -1}, 1},  // top: z <= 1
      {{0, 0, 1}, 0},   // bottom
      {{0, -1, 0}, 1},  // left: y <= 1
      {{0, 1, 0}, 0},   // right
      {{-1, 0, 0}, 1},  // far: x <= 1
      {{1, 0, 0}, 0},   // near: the far plane turned, through corner 2
  };
  for (uint32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(want[i].normal, f.m_planes[i].normal) << "plane " << i;
    EXPECT_EQ(want[i].d, f.m_planes[i].distance) << "plane " << i;
  }
}

TEST(WorldFrustum, ANewFrustumFacesUpAndDegenerateCornersAreFatal) {
  CWFrustum f;
  for (const NQuorrel::C4Plane& p : f.m_planes) {
    EXPECT_EQ(C3Vector(0, 0, 1), p.normal);
    EXPECT_EQ(0.0f, p.distance);
  }
  EXPECT_EQ(C3Vector(), f.m_corners[7]);
  C3Vector flat[8] = {};
  EXPECT_DEATH(f.SetCorners(flat), "s > s_minLength");
}

TEST(WorldFrustum, CameraFrustumOutcodesNameThePlanesPassed) {
  CWFrustum f;
  f.InitFromCamera(C3Vector(0, 0, 0), C3Vector(10, 0, 0), C3Vector(0, 0, 1), 90.0f, 4.0f / 3.0f, 1.0f, 100.0f);
  EXPECT_EQ(90.0f, f.m_fov);
  EXPECT_EQ(100.0f, f.m_far);
  EXPECT_EQ(C3Vector(10, 0, 0), f.m_target);
  struct {
    C3Vector p;
    uint32_t code;
  } const cases[] = {
      {{50, 0, 0}, 0},
      {{0.5f, 0, 0}, 1u << CWFrustum::Near},
      {{200, 0, 0}, 1u << CWFrustum::Far},
      {{50, 0, 500}, 1u << CWFrustum::Top},
      {{50, 0, -500}, 1u << CWFrustum::Bottom},
      // The camera's right is -y when it looks along +x with z up.
      {{50, 500, 0}, 1u << CWFrustum::Left},
      {{50, -500, 0}, 1u << CWFrustum::Right},
  };
  for (const auto& c : cases) EXPECT_EQ(c.code, f.PointOutcode(c.p)) << c.p.x << " " << c.p.y << " " << c.p.z;
}

TEST(WorldFrustum, BoxesGetTheToleranceAndSpheresDoNot) {
  CWFrustum f = Cube();
  struct {
    float gap;  // how far beyond the top plane the shape starts
    uint32_t box, sphere;
  } const cases[] = {
      {0.0f, CWFrustum::Inside, CWFrustum::Inside},
      {0.019f, CWFrustum::Inside, CWFrustum::Outside},
      {0.0195f, CWFrustum::Outside, CWFrustum::Outside},
  };
  for (const auto& c : cases) {
    float z = 1.0f + c.gap;
    EXPECT_EQ(c.box, f.CullBox(C3Vector(0.2f, 0.2f, z), C3Vector(0.8f, 0.8f, z + 1))) << c.gap;
    EXPECT_EQ(c.box, f.PointOutcode(C3Vector(0.5f, 0.5f, z)) ? CWFrustum::Outside : CWFrustum::Inside) << c.gap;
    EXPECT_EQ(c.sphere, f.CullSphere(C3Vector(0.5f, 0.5f, z + 0.25f), 0.25f)) << c.gap;
  }
}

TEST(WorldFrustum, TheSignBitOfTheNormalPicksTheBoxCorner) {
  // With an infinite maximum x, a plane that takes the maximum gets no number and
  // cannot reject; one whose x component is -0 takes the finite minimum and rejects.
  const float inf = std::numeric_limits<float>::infinity();
  const C3Vector lo(0, 0, -5), hi(inf, 1, -1);
  CWFrustum plus;
  EXPECT_EQ(CWFrustum::Inside, plus.CullBox(lo, hi));
  CWFrustum minus;
  minus.m_planes[0].normal.x = -0.0f;
  EXPECT_EQ(CWFrustum::Outside, minus.CullBox(lo, hi));
}

TEST(WorldFrustum, OrientedBoxesAreTestedWhereTheirRotationPutsThem) {
  CWFrustum f = Cube();
  const C3Vector lo(0, 0, 0), hi(1, 0.1f, 0.1f);
  const C3Vector t(-0.5f, 0.5f, 0.5f);
  const C33Matrix identity;
  // A quarter turn about z: the box's x runs along world y, its y along world -x.
  const C33Matrix quarter(0, 1, 0, -1, 0, 0, 0, 0, 1);
  EXPECT_EQ(CWFrustum::Inside, f.CullOrientedBox(lo, hi, identity, t));
  EXPECT_EQ(CWFrustum::Outside, f.CullOrientedBox(lo, hi, quarter, t));
  EXPECT_EQ(CWFrustum::Inside, f.CullOrientedBox(lo, hi, quarter, C3Vector(0.5f, 0.2f, 0.5f)));
  StackOnCube();
  EXPECT_TRUE(WorldSceneCullOrientedBox(CAaBox(lo, hi), quarter, t));
  EXPECT_FALSE(WorldSceneCullOrientedBox(CAaBox(lo, hi), identity, t));
}

TEST(WorldFrustum, TranslateAndTransformMoveTheSameWay) {
  const C3Vector v(2, -3, 4);
  CWFrustum moved = Cube(), transformed = Cube();
  moved.m_eye = transformed.m_eye = C3Vector(0.5f, 0.5f, -1);
  moved.Translate(v);
  C44Matrix m;
  m.Translate(v);
  transformed.Transform(m);
  for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(kCube[i] + v, moved.m_corners[i]) << i;
  for (uint32_t i = 0; i < 6; ++i) {
    ExpectNear(moved.m_planes[i].normal, transformed.m_planes[i].normal, "normal");
    EXPECT_NEAR(moved.m_planes[i].distance, transformed.m_planes[i].distance, 1e-5f) << i;
  }
  EXPECT_EQ(C3Vector(2.5f, -2.5f, 3), moved.m_eye);
  ExpectNear(moved.m_eye, transformed.m_eye, "eye");
  EXPECT_EQ(0u, moved.PointOutcode(C3Vector(0.5f, 0.5f, 0.5f) + v));
}

TEST(WorldFrustum, CopiesLeaveTheListPlaceAlone) {
  CWFrustumList list;
  CWFrustum inList = Cube(), outside;
  list.LinkNode(&inList, BTPL_LINK_BEFORE);
  outside.m_far = 7.0f;
  inList = outside;
  EXPECT_TRUE(inList.m_link.IsLinked());
  EXPECT_EQ(7.0f, inList.m_far);
  EXPECT_EQ(C3Vector(), inList.m_corners[0]);
  outside = inList;
  EXPECT_FALSE(outside.m_link.IsLinked());
  CWFrustum& same = inList;
  inList = same;
  EXPECT_EQ(&inList, list.Head());
}

TEST(WorldFrustum, CornersNarrowToAScreenRectangle) {
  C3Vector out[8];
  WorldSceneNarrowCorners(kCube, CRect{0, 0, 1, 1}, out);
  for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(kCube[i], out[i]) << i;
  // The right half, the middle half of its height.
  WorldSceneNarrowCorners(kCube, CRect{0.25f, 0.5f, 0.75f, 1.0f}, out);
  const C3Vector want[8] = {{0, 0.5f, 0.25f}, {0, 0.5f, 0.75f}, {0, 0, 0.75f}, {0, 0, 0.25f},
                            {1, 0.5f, 0.25f}, {1, 0.5f, 0.75f}, {1, 0, 0.75f}, {1, 0, 0.25f}};
  for (uint32_t i = 0; i < 8; ++i) ExpectNear(want[i], out[i], "corner");

  StackOnCube();
  ASSERT_TRUE(WorldScenePushFrustum());
  WorldSceneSetFrustumRect(CRect{0.25f, 0.5f, 0.75f, 1.0f});
  EXPECT_FALSE(WorldSceneCullSphere(C3Vector(0.5f, 0.25f, 0.5f), 0.01f));
  EXPECT_TRUE(WorldSceneCullSphere(C3Vector(0.5f, 0.75f, 0.5f), 0.01f));
  EXPECT_TRUE(WorldSceneCullBox(CAaBox(C3Vector(0.2f, 0.2f, 0.8f), C3Vector(0.8f, 0.4f, 0.9f))));
  WorldScenePopFrustum();
  // The base is untouched by what was narrowed above it.
  EXPECT_FALSE(WorldSceneCullSphere(C3Vector(0.5f, 0.75f, 0.5f), 0.01f));
}

TEST(WorldFrustum, TheStackTakes31PushesAndRefusesThe32nd) {
  StackOnCube();
  for (uint32_t i = 1; i < WORLD_FRUSTUM_STACK_SIZE; ++i) {
    CWFrustum* top = WorldScenePushFrustum();
    ASSERT_TRUE(top) << i;
    EXPECT_EQ(top, WorldSceneGetFrustum());
    EXPECT_EQ(kCube[5], top->m_corners[5]) << "a push copies the previous top";
  }
  EXPECT_EQ(31u, WorldSceneFrustumDepth());
  EXPECT_EQ(nullptr, WorldScenePushFrustum());
  EXPECT_EQ(31u, WorldSceneFrustumDepth());
  for (uint32_t i = 0; i < 31; ++i) WorldScenePopFrustum();
  EXPECT_DEATH(WorldScenePopFrustum(), "frustumIndex > 0");
}

TEST(WorldFrustum, TransformAndSetActOnTheTopOnly) {
  StackOnCube();
  WorldScenePushFrustum();
  C44Matrix m;
  m.Translate(C3Vector(10, 0, 0));
  WorldSceneTransformFrustum(m);
  EXPECT_TRUE(WorldSceneCullSphere(C3Vector(0.5f, 0.5f, 0.5f), 0.1f));
  EXPECT_FALSE(WorldSceneCullSphere(C3Vector(10.5f, 0.5f, 0.5f), 0.1f));
  WorldSceneSetFrustum(Cube());
  EXPECT_FALSE(WorldSceneCullSphere(C3Vector(0.5f, 0.5f, 0.5f), 0.1f));
  WorldScenePopFrustum();
  EXPECT_EQ(kCube[0], WorldSceneGetFrustum()->m_corners[0]);
}

TEST(WorldFrustum, ThePoolReusesFreedFrustums) {
  WorldSceneFrustumPoolShutdown();
  CWFrustum* a = WorldSceneAllocFrustum();
  CWFrustum* b = WorldSceneAllocFrustum();
  ASSERT_TRUE(a && b && a != b);
  EXPECT_FALSE(a->m_link.IsLinked());
  // A group's portal list gives its frustum back by freeing it.
  CWFrustumList groupFrusta;
  groupFrusta.LinkNode(a, BTPL_LINK_BEFORE);
  WorldSceneFreeFrustum(a);
  WorldSceneFreeFrustum(b);
  EXPECT_TRUE(groupFrusta.IsEmpty());
  EXPECT_EQ(2u, WorldSceneFrustumPoolFreeCount());
  EXPECT_EQ(a, WorldSceneAllocFrustum()) << "from the head of the free list";
  EXPECT_EQ(b, WorldSceneAllocFrustum());
  EXPECT_EQ(0u, WorldSceneFrustumPoolFreeCount());
  WorldSceneFreeFrustum(a);
  WorldSceneFreeFrustum(b);
  WorldSceneFrustumPoolShutdown();
  EXPECT_EQ(0u, WorldSceneFrustumPoolFreeCount());
  EXPECT_DEATH(WorldSceneFreeFrustum(nullptr), "frustum");
}

TEST(WorldFrustum, AQueryVolumeKeepsItsCameraShape) {
  CWFrustum volume;
  volume.m_fov = 1.5f;
  volume.m_aspect = 2.0f;
  volume.m_near = 0.25f;
  volume.m_far = 40.0f;
  volume.m_eye = C3Vector(1, 2, 3);
  WorldQueryVolumeInit(&volume, kCube);
  EXPECT_EQ(1.5f, volume.m_fov);
  EXPECT_EQ(2.0f, volume.m_aspect);
  EXPECT_EQ(0.25f, volume.m_near);
  EXPECT_EQ(40.0f, volume.m_far);
  EXPECT_EQ(C3Vector(), volume.m_eye);
  EXPECT_EQ(Cube().m_planes[2].normal, volume.m_planes[2].normal);
}

TEST(WorldFrustum, ClippingKeepsWhatLiesInsideTheUnitCube) {
  const C3Vector* out[WORLD_CLIP_POOL_SIZE];
  uint32_t n = 99;
  const C3Vector inside[3] = {{0.1f, 0.1f, 0.5f}, {0.9f, 0.1f, 0.5f}, {0.5f, 0.9f, 0.5f}};
  ASSERT_TRUE(WorldClipPolygonToUnitCube(inside, 3, out, &n));
  ASSERT_EQ(3u, n);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(&inside[i], out[i]);

  const C3Vector beyond[3] = {{1.1f, 0, 0}, {2, 0.5f, 0.5f}, {1.5f, 1, 1}};
  EXPECT_FALSE(WorldClipPolygonToUnitCube(beyond, 3, out, &n));
  EXPECT_FALSE(WorldClipPolygonToUnitCube(inside, 0, out, &n));

  // A triangle in the plane x + y + z = 1.5 around the cube: it crosses all six faces
  // and leaves the regular hexagon through the face centres' midpoints.
  const C3Vector big[3] = {{-3, -3, 7.5f}, {7.5f, -3, -3}, {-3, 7.5f, -3}};
  ASSERT_TRUE(WorldClipPolygonToUnitCube(big, 3, out, &n));
  ASSERT_EQ(6u, n);
  for (uint32_t i = 0; i < n; ++i) {
    const C3Vector& p = *out[i];
    EXPECT_NEAR(1.5f, p.x + p.y + p.z, 1e-4f);
    for (float c : {p.x, p.y, p.z}) {
      EXPECT_GE(c, -1e-5f);
      EXPECT_LE(c, 1.0f + 1e-5f);
    }
  }
}

TEST(WorldFrustum, PolygonsBeyondTheClipPointsAreRefused) {
  const C3Vector* out[WORLD_CLIP_POOL_SIZE];
  uint32_t n = 0;
  // n points round a circle a little wider than the cube's side: the four points on
  // the axes poke out of four faces and each cut adds one point.
  auto ring = [](uint32_t count) {
    std::vector<C3Vector> p;
    for (uint32_t i = 0; i < count; ++i) {
      float a = 6.2831853f * float(i) / float(count);
      p.emplace_back(0.5f + 0.501f * std::cos(a), 0.5f + 0.501f * std::sin(a), 0.5f);
    }
    return p;
  };
  std::vector<C3Vector> fits = ring(12), tooMany = ring(28), tooLong = ring(32);
  ASSERT_TRUE(WorldClipPolygonToUnitCube(fits.data(), 12, out, &n));
  EXPECT_EQ(16u, n);
  EXPECT_FALSE(WorldClipPolygonToUnitCube(tooMany.data(), 28, out, &n));
  EXPECT_EQ(0u, n);
  EXPECT_FALSE(WorldClipPolygonToUnitCube(tooLong.data(), 32, out, &n));
}

// The depth range of a triangle's part inside the cube, against the range of its clip to
// all six faces: triangles round and through the cube, and the edge cases by hand.
TEST(WorldFrustum, TheDepthRangeInsideTheCubeIsTheFullClipsRange) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-1.5f, 2.5f);
  uint32_t inside = 0;
  for (uint32_t n = 0; n < 5000; ++n) {
    C3Vector t[3];
    for (C3Vector& p : t) p = C3Vector(coordinate(random), coordinate(random), coordinate(random));
    const C3Vector* out[WORLD_CLIP_POOL_SIZE];
    uint32_t count = 0;
    bool clipped = WorldClipPolygonToUnitCube(t, 3, out, &count) && count > 0;
    float lo = -1.0f, hi = -1.0f;
    bool ranged = WorldDepthRangeInUnitCube(t, &lo, &hi);
    if (!clipped) {
      // A sliver the full clip drops can still touch the cube in one depth.
      if (ranged) {
        EXPECT_NEAR(lo, hi, 1e-4f) << n;
      }
      continue;
    }
    ASSERT_TRUE(ranged) << n;
    float expectLo = out[0]->z, expectHi = out[0]->z;
    for (uint32_t k = 1; k < count; ++k) {
      expectLo = std::min(expectLo, out[k]->z);
      expectHi = std::max(expectHi, out[k]->z);
    }
    EXPECT_NEAR(expectLo, lo, 1e-4f) << n;
    EXPECT_NEAR(expectHi, hi, 1e-4f) << n;
    ++inside;
  }
  EXPECT_GT(inside, 500u);

  struct Case {
    const char* what;
    C3Vector t[3];
    bool inside;
    float lo, hi;
  };
  const Case cases[] = {
      {"wholly inside", {{0.1f, 0.1f, 0.2f}, {0.9f, 0.1f, 0.4f}, {0.5f, 0.9f, 0.7f}}, true, 0.2f, 0.7f},
      {"across the depth", {{0.2f, 0.2f, -1.0f}, {0.8f, 0.2f, 2.0f}, {0.5f, 0.8f, 0.5f}}, true, 0.0f, 1.0f},
      {"beside the cube", {{1.1f, 0.0f, 0.0f}, {2.0f, 0.5f, 0.5f}, {1.5f, 1.0f, 1.0f}}, false, 0, 0},
      {"behind it", {{0.1f, 0.1f, 1.2f}, {0.9f, 0.1f, 1.5f}, {0.5f, 0.9f, 1.1f}}, false, 0, 0},
      {"before it", {{0.1f, 0.1f, -0.2f}, {0.9f, 0.1f, -0.5f}, {0.5f, 0.9f, -0.1f}}, false, 0, 0},
      // The side face cuts the triangle's slope: only x in [0, 1] counts, z = x.
      {"cut by a side", {{-1.0f, 0.5f, -1.0f}, {3.0f, 0.4f, 3.0f}, {3.0f, 0.6f, 3.0f}}, true, 0.0f, 1.0f},
      {"cut to half its slope", {{0.5f, 0.2f, 0.5f}, {3.0f, 0.2f, 3.0f}, {0.5f, 0.8f, 0.5f}}, true, 0.5f, 1.0f},
      // Shadows that cover the whole square, either way round: the plane over its corners.
      {"over the square", {{-2.0f, -2.0f, 0.2f}, {5.0f, -2.0f, 0.9f}, {-2.0f, 5.0f, 0.2f}}, true, 0.4f, 0.5f},
      {"over it, steep", {{-2.0f, -2.0f, -4.5f}, {-2.0f, 5.0f, -4.5f}, {5.0f, -2.0f, 9.5f}}, true, 0.0f, 1.0f},
  };
  for (const Case& c : cases) {
    float lo = -1.0f, hi = -1.0f;
    ASSERT_EQ(c.inside, WorldDepthRangeInUnitCube(c.t, &lo, &hi)) << c.what;
    if (!c.inside) continue;
    EXPECT_NEAR(c.lo, lo, 1e-5f) << c.what;
    EXPECT_NEAR(c.hi, hi, 1e-5f) << c.what;
  }
}

TEST(WorldFrustum, TheUnitCubeMatrixMapsABoxOntoTheCube) {
  const C3Vector origin(1, 2, 3);
  const C3Vector ends[3] = {{3, 2, 3}, {1, 5, 3}, {1, 2, 7}};
  C44Matrix m;
  ASSERT_TRUE(WorldUnitCubeMatrix(origin, ends, true, &m));
  ExpectNear(C3Vector(0, 0, 0), origin * m, "origin");
  ExpectNear(C3Vector(0.5f, 0.5f, 0.5f), C3Vector(2, 3.5f, 5) * m, "centre");
  ExpectNear(C3Vector(1, 1, 1), C3Vector(3, 5, 7) * m, "far corner");
  ASSERT_TRUE(WorldUnitCubeMatrix(origin, ends, false, &m));
  ExpectNear(C3Vector(1, 1, 1), C3Vector(2, 3, 4) * m, "edges alone");

  const C3Vector flat[3] = {{3, 2, 3}, {5, 2, 3}, {1, 2, 7}};
  EXPECT_FALSE(WorldUnitCubeMatrix(origin, flat, true, &m));
  EXPECT_EQ(C44Matrix(), m);
}
