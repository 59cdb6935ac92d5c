/*
 * Tests the Gxu helpers for projections, view matrices, frustums, ray hits and pixels with small
 * cases whose answers can be worked out by hand. Points are row vectors with the matrix on their
 * right, z grows away from the viewer, and the perspective depth runs from -1 to 1 after the
 * divide by w. Only the window projection uses the device fixture, for its viewport and window
 * size.
 */
#include <cmath>

#include "Gx/Gxu.h"
#include "TestGxDevice.h"

using namespace NQuorrel;

namespace {

TEST(Gxu, Projection) {
  C44Matrix m;
  GxuXformCreateProjection(3.14159265f / 2, 1.0f, 1.0f, 3.0f, &m);
  // For near 1 and far 3, c2 is (3 + 1) / (3 - 1) = 2 and d2 is -2 * 3 * 1 / (3 - 1) = -3. c3 = 1
  // copies z into w.
  EXPECT_FLOAT_EQ(2.0f, m.c2);
  EXPECT_FLOAT_EQ(-3.0f, m.d2);
  EXPECT_EQ(1.0f, m.c3);
  EXPECT_EQ(0.0f, m.d3);
  // The vertical angle is the diagonal one over sqrt(aspect^2 + 1).
  EXPECT_FLOAT_EQ(1.0f / std::tan(3.14159265f / 4 / std::sqrt(2.0f)), m.b1);
  for (float z : {1.0f, 3.0f}) {
    C4Vector clip = C4Vector(0, 0, z, 1) * m;
    EXPECT_FLOAT_EQ(z == 1.0f ? -1.0f : 1.0f, clip.z / clip.w);
  }
  EXPECT_DEATH(GxuXformCreateProjection(0.0f, 1, 1, 3, &m), "fovyInRadians > 0.0f");
  EXPECT_DEATH(GxuXformCreateProjection(1.0f, 1, 3, 3, &m), "minZ < maxZ");
}

TEST(Gxu, Ortho) {
  C44Matrix m;
  GxuXformCreateOrtho(CGxuOrtho{0, 4, 0, 2, 0, 10}, &m);
  C4Vector p = C4Vector(4, 2, 10, 1) * m;
  EXPECT_FLOAT_EQ(1.0f, p.x);
  EXPECT_FLOAT_EQ(1.0f, p.y);
  EXPECT_FLOAT_EQ(1.0f, p.z);
  EXPECT_DEATH(GxuXformCreateOrtho(1, 1, 0, 1, 0, 1, &m), "minX != maxX");
}

TEST(Gxu, LookAt) {
  C44Matrix m;
  GxuXformCreateLookAt(C3Vector(0, 0, -5), C3Vector(0, 0, 0), C3Vector(0, 1, 0), &m);
  C3Vector target = C3Vector(0, 0, 0) * m;
  EXPECT_FLOAT_EQ(5.0f, target.z);
  EXPECT_FLOAT_EQ(0.0f, target.x);
  // An up vector along the line of sight gives a zero cross product, so no sideways axis can be
  // built.
  EXPECT_DEATH(GxuXformCreateLookAt(C3Vector(0, 0, 0), C3Vector(0, 0, 1), C3Vector(0, 0, 2), &m), "s > ");
  // The squared distance is 0.0001, under the limit of 0.01: eye and target must be about 0.1 or
  // more apart.
  EXPECT_DEATH(GxuXformCreateLookAt(C3Vector(0, 0, 0), C3Vector(0, 0, 0.01f), C3Vector(0, 1, 0), &m),
               "zv.SquaredMag\\(\\) >= 0.01f");
}

TEST(Gxu, FrustumCornersAndPlanes) {
  C44Matrix view, proj;
  GxuXformCreateProjection(3.14159265f / 2, 1.0f, 1.0f, 3.0f, &proj);
  C3Vector c[8];
  GxuXformFrustumCorners(view, proj, c);
  EXPECT_NEAR(1.0f, c[0].z, 1e-4);
  EXPECT_NEAR(3.0f, c[4].z, 1e-4);
  EXPECT_LT(c[0].x, 0.0f);
  EXPECT_GT(c[1].y, 0.0f);
  C3Vector lo, hi;
  GxuXformFrustumBounds(view, proj, &lo, &hi);
  EXPECT_NEAR(3.0f, hi.z, 1e-4);
  C4Plane planes[6];
  GxuXformFrustumPlanes(view * proj, planes);
  EXPECT_EQ(1, GxuSphereInPlanes(C3Vector(0, 0, 2), 0.1f, planes));
  EXPECT_EQ(0, GxuSphereInPlanes(C3Vector(0, 0, 5), 0.1f, planes));
  EXPECT_EQ(0, GxuSphereInPlanes(C3Vector(0, 0, 0.5f), 0.1f, planes));
  // The far plane is at z = 3. A sphere at 3.5 with radius 1 reaches back to 2.5, and that overlap
  // is enough.
  EXPECT_EQ(1, GxuSphereInPlanes(C3Vector(0, 0, 3.5f), 1.0f, planes));
}

TEST(Gxu, RaySphere) {
  float d;
  EXPECT_EQ(1, GxuIntersectRaySphere(C3Vector(0, 0, 0), C3Vector(0, 0, 1), C3Vector(0, 0, 5), 1, &d));
  // The distance runs to the point nearest the centre, 5, not to the surface at 4.
  EXPECT_EQ(5.0f, d);
  // Inside the sphere with its centre behind: a hit at a negative distance.
  EXPECT_EQ(1, GxuIntersectRaySphere(C3Vector(0, 0, 0), C3Vector(0, 0, 1), C3Vector(0, 0, -0.5f), 1, &d));
  EXPECT_EQ(-0.5f, d);
  EXPECT_EQ(0, GxuIntersectRaySphere(C3Vector(0, 0, 0), C3Vector(0, 0, 1), C3Vector(3, 0, 5), 1, &d));
  // A miss still writes the distance, as infinity.
  EXPECT_TRUE(std::isinf(d));
  EXPECT_DEATH(GxuIntersectRaySphere(C3Vector(), C3Vector(0, 0, 2), C3Vector(), 1, &d), "IsUnitVector");
}

TEST(Gxu, RayTriangle) {
  float d;
  C3Vector a(-1, -1, 2), b(1, -1, 2), c(0, 1, 2);
  EXPECT_EQ(1, GxuIntersectRayTriangle(C3Vector(), C3Vector(0, 0, 1), a, b, c, &d));
  EXPECT_FLOAT_EQ(2.0f, d);
  EXPECT_EQ(1, GxuIntersectRayTriangle(C3Vector(), C3Vector(0, 0, 1), a, c, b, &d));         // both faces
  EXPECT_EQ(0, GxuIntersectRayTriangle(C3Vector(0, 0, 2), C3Vector(1, 0, 0), a, b, c, &d));  // in its plane
  EXPECT_EQ(0, GxuIntersectRayTriangle(C3Vector(5, 0, 0), C3Vector(0, 0, 1), a, b, c, &d));
}

TEST(Gxu, RayPrimAndSkinned) {
  // The first triangle lies at z = -2, behind the origin; the second slopes from z = -2 to 4 and
  // meets the ray at z = 1. The plain test reports the smaller distance, -2, the skinned one the
  // hit in front.
  C3Vector pos[4] = {C3Vector(-1, -1, -2), C3Vector(1, -1, -2), C3Vector(0, 1, -2), C3Vector(0, 1, 4)};
  uint16_t idx[6] = {0, 1, 2, 0, 1, 3};
  float d;
  uint32_t tri;
  EXPECT_EQ(1, GxuIntersectRayPrim(C3Vector(), C3Vector(0, 0, 1), 4, pos, GxPrim_Triangles, 6, idx, &d, &tri));
  EXPECT_FLOAT_EQ(-2.0f, d);  // behind the origin counts here
  EXPECT_EQ(0u, tri);
  uint8_t bones[4][4] = {}, weights[4][4] = {};
  // Full weight on bone 0 with an identity matrix leaves the positions as they are.
  for (auto& w : weights) w[0] = 255;
  C44Matrix identity;
  EXPECT_EQ(1, GxuIntersectRaySkinnedPrim(C3Vector(), C3Vector(0, 0, 1), &bones[0][0], 4, &weights[0][0], 4, &identity,
                                          4, pos, 12, GxPrim_Triangles, 6, idx, &d, &tri));
  EXPECT_EQ(1u, tri);  // the triangle behind is ignored
  EXPECT_GT(d, 0.0f);
  uint16_t bad[3] = {0, 1, 9};
  EXPECT_DEATH(GxuIntersectRayPrim(C3Vector(), C3Vector(0, 0, 1), 4, pos, GxPrim_Triangles, 3, bad, &d, &tri),
               "posCount");
  EXPECT_DEATH(GxuIntersectRayPrim(C3Vector(), C3Vector(0, 0, 1), 4, pos, GxPrim_Lines, 6, idx, &d, &tri),
               "primType == GxPrim_Triangles");
}

TEST(Gxu, ScalePixels) {
  uint32_t src[16], dst[4] = {};
  for (uint32_t i = 0; i < 16; ++i) src[i] = i;
  // Halving picks the top-left pixel of each 2 by 2 block (0, 2, 8, 10) without averaging. The
  // pitches are in bytes.
  EXPECT_EQ(8u, GxuScalePixels(src, GxTex_Argb8888, 4, 4, 16, dst, GxTex_Argb8888, 2, 2, 8));
  EXPECT_EQ(0u, dst[0]);
  EXPECT_EQ(2u, dst[1]);
  EXPECT_EQ(8u, dst[2]);
  EXPECT_EQ(10u, dst[3]);
  EXPECT_DEATH(GxuScalePixels(src, GxTex_Argb8888, 4, 4, 16, dst, GxTex_Rgb565, 2, 2, 8), "srcFormat == dstFormat");
}

TEST(Gxu, SolidColorFill) {
  uint32_t pitch = 0;
  const void* pixels = nullptr;
  // The colour travels in the pointer value itself, not behind it. It is taken at the lock, so the
  // latch delivers it even with a null argument.
  GxuSolidColorFill(GxTex_Lock, 8, 8, 0, 0, reinterpret_cast<void*>(uintptr_t(0xFF00FF00u)), pitch, pixels);
  GxuSolidColorFill(GxTex_Latch, 8, 8, 0, 0, nullptr, pitch, pixels);
  EXPECT_EQ(32u, pitch);
  EXPECT_EQ(0xFF00FF00u, static_cast<const uint32_t*>(pixels)[63]);
}

class GxuDeviceTest : public GxDeviceFixture {};

TEST_F(GxuDeviceTest, ProjectToWindow) {
  GxXformSetViewport(0.5f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f);
  C3Vector in[2] = {C3Vector(-1, -1, 7), C3Vector(1, 1, 7)}, out[2];
  GxuXformProjectToWindow(2, in, out);
  // The viewport covers the right half of a 640 by 480 window, so x = -1 lands on 320. y is
  // flipped: -1 is the bottom edge, 480.
  EXPECT_FLOAT_EQ(320.0f, out[0].x);
  EXPECT_FLOAT_EQ(480.0f, out[0].y);
  EXPECT_FLOAT_EQ(640.0f, out[1].x);
  EXPECT_FLOAT_EQ(0.0f, out[1].y);
  EXPECT_EQ(1.0f, out[1].z);
}

}  // namespace
