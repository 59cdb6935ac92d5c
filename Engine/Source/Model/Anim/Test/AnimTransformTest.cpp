#include <gtest/gtest.h>

#include <cmath>

#include "Model/Anim/AnimMatrixStack.h"
#include "Model/Anim/AnimTransform.h"
#include "Model/Anim/Test/AnimTestModel.h"

namespace {

struct D3 {
  double x, y, z;
};
D3 Cross(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
D3 Unit(D3 a) {
  double s = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  return {a.x / s, a.y / s, a.z / s};
}
C3Vector Row(const C44Matrix& m, int i) {
  const float* r = &m.a0 + 4 * i;
  return C3Vector(r[0], r[1], r[2]);
}
void ExpectNear(const C3Vector& v, D3 r, double s, const char* what) {
  EXPECT_NEAR(v.x, r.x * s, 1e-5) << what;
  EXPECT_NEAR(v.y, r.y * s, 1e-5) << what;
  EXPECT_NEAR(v.z, r.z * s, 1e-5) << what;
}
// A top matrix: a turn about z by deg and a uniform scale.
C44Matrix View(float deg, float scale) {
  C44Matrix m;
  m.Rotate(float(deg * M_PI / 180.0), C3Vector(0, 0, 1), true);
  m.Scale(C3Vector(scale, scale, scale));
  m.d0 = 5, m.d1 = 6, m.d2 = 7;
  return m;
}

}  // namespace

TEST(AnimTransform, BillboardFacesCamera) {
  struct {
    float deg, scale;
    C3Vector camera;
    uint8_t flags;
  } cases[] = {{0, 1, {0, 1, 0}, 0x38},  {30, 2, {0.6f, 0, 0.8f}, 0x38}, {75, 0.5f, {0, 0, -1}, 0x38},
               {30, 2, {0, 1, 0}, 0x08}, {30, 2, {0.6f, 0.8f, 0}, 0x10}, {75, 0.5f, {0, 0.6f, 0.8f}, 0x20}};
  for (auto& k : cases) {
    ANIMINFO info;
    info.cameraVector = k.camera;
    C44Matrix m = View(k.deg, k.scale);
    MatrixStackSet(m);
    AnimBillboard(info, k.flags);
    const C44Matrix& t = MatrixStackTop();
    D3 c{k.camera.x, k.camera.y, k.camera.z}, rows[3];
    if (k.flags == 0x38) {
      D3 f{-c.x, -c.y, -c.z};
      double p = std::sqrt(f.x * f.x + f.y * f.y);
      D3 s = p > 1e-3 ? D3{-f.y / p, f.x / p, 0} : D3{1, 0, 0};
      rows[0] = f, rows[1] = s, rows[2] = Cross(f, s);
    } else {
      int axis = k.flags == 0x08 ? 0 : k.flags == 0x10 ? 1 : 2;
      C3Vector r = Row(m, axis);
      D3 a = Unit({r.x, r.y, r.z});
      if (axis == 0) rows[0] = a, rows[2] = Unit(Cross(a, c)), rows[1] = Cross(a, rows[2]);
      if (axis == 1) rows[1] = a, rows[2] = Unit(Cross(a, c)), rows[0] = Cross(a, rows[2]);
      if (axis == 2) rows[2] = a, rows[1] = Unit(Cross(c, a)), rows[0] = Cross(rows[1], a);
    }
    for (int i = 0; i < 3; ++i) ExpectNear(Row(t, i), rows[i], k.scale, "billboard row");
    ExpectNear(Row(t, 3), {5, 6, 7}, 1, "translation kept");
  }
}

TEST(AnimTransform, NoDirectionKeepsOrientation) {
  C44Matrix flat = View(30, 2);
  flat.c0 = flat.c1 = flat.c2 = 0;  // a scaling key of 0 on z
  struct {
    C44Matrix top;
    C3Vector camera;
    uint8_t flags;
  } cases[] = {{View(30, 2), {0, 0, 0}, 0x38},         // no camera vector
               {View(30, 2), {0, 0, 0}, 0x08},         // no camera vector, locked axis
               {flat, {0, 1, 0}, 0x20},                // the locked axis has no length
               {View(0, 1), {1, 0, 0}, 0x08},          // locked axis parallel to the view
               {View(0, 1), {0, 0, 1}, 0x20},          // the same for z
               {View(30, 2), {0.6f, 0.8f, 0}, 0x18}};  // two lock bits: no billboard
  for (auto& k : cases) {
    ANIMINFO info;
    info.cameraVector = k.camera;
    MatrixStackSet(k.top);
    AnimBillboard(info, k.flags);
    const C44Matrix& t = MatrixStackTop();
    for (int i = 0; i < 4; ++i) {
      C3Vector a = Row(t, i), b = Row(k.top, i);
      EXPECT_EQ(a.x, b.x);
      EXPECT_EQ(a.y, b.y);
      EXPECT_EQ(a.z, b.z);
    }
  }
}

TEST(AnimTransform, BasisFromDirection) {
  struct {
    C3Vector d;
    int32_t ok;
    D3 side;
  } cases[] = {{{0, 3, 0}, 1, {-1, 0, 0}},
               {{2, 0, 2}, 1, {0, 1, 0}},
               {{0, 0, 1}, 1, {1, 0, 0}},
               {{0, 0, 0}, 0, {0, 1, 0}},
               {{1e-4f, 0, 0}, 0, {0, 1, 0}}};
  for (auto& k : cases) {
    C3Vector f, s, u;
    EXPECT_EQ(AnimBasisFromDirection(k.d, f, s, u), k.ok);
    D3 fd = k.ok ? D3{k.d.x, k.d.y, k.d.z} : D3{1, 0, 0};
    ExpectNear(f, fd, 1, "forward");
    ExpectNear(s, k.side, 1, "side");
    ExpectNear(u, Cross(fd, k.side), 1, "up");
  }
}

TEST(AnimTransform, LookAtRotation) {
  // Root: a turn of 30 degrees about z at scale 2; the target straight up the y axis, then
  // up and along x. The top turned by the result is (basis)(root rotation)(top).
  struct {
    C3Vector to;
  } cases[] = {{{0, 3, 0}}, {{4, 0, 4}}, {{-1, 2, 2}}};
  for (auto& k : cases) {
    ANIMINFO info;
    info.rootScale = C3Vector(2, 2, 2);
    C44Matrix top = View(30, 2);
    MatrixStackSet(top);
    C4Quaternion q = AnimLookAtRotation(info, C3Vector(0, 0, 0), k.to);
    MatrixStackRotate(q);
    D3 f = Unit({k.to.x, k.to.y, k.to.z});
    double p = std::sqrt(f.x * f.x + f.y * f.y);
    D3 s{-f.y / p, f.x / p, 0}, u = Cross(f, s);
    double a = 30 * M_PI / 180, ca = std::cos(a), sa = std::sin(a);
    // Rows of the root rotation (row vectors): x -> (c, s), y -> (-s, c).
    D3 rr[3] = {{ca, sa, 0}, {-sa, ca, 0}, {0, 0, 1}};
    // Basis matrix with columns f, s, u: row i = (f_i, s_i, u_i).
    D3 b[3] = {{f.x, s.x, u.x}, {f.y, s.y, u.y}, {f.z, s.z, u.z}};
    for (int i = 0; i < 3; ++i) {
      D3 br{0, 0, 0};  // row i of basis * root rotation
      const double bi[3] = {b[i].x, b[i].y, b[i].z};
      for (int j = 0; j < 3; ++j) br = {br.x + bi[j] * rr[j].x, br.y + bi[j] * rr[j].y, br.z + bi[j] * rr[j].z};
      D3 row{0, 0, 0};  // then times the top's rotation (scale 2 applied below)
      const double bb[3] = {br.x, br.y, br.z};
      for (int j = 0; j < 3; ++j) row = {row.x + bb[j] * rr[j].x, row.y + bb[j] * rr[j].y, row.z + bb[j] * rr[j].z};
      ExpectNear(Row(MatrixStackTop(), i), row, 2, "look-at row");
    }
  }
}

TEST(AnimTransform, LookAtDegenerateInputs) {
  ANIMINFO info;
  // A target at the pivot: the identity.
  info.rootScale = C3Vector(1, 1, 1);
  MatrixStackSet(View(30, 1));
  C4Quaternion q = AnimLookAtRotation(info, C3Vector(1, 2, 3), C3Vector(1, 2, 3));
  EXPECT_EQ(q, C4Quaternion(0, 0, 0, 1));
  // A root scale of 0 on one row: that row is not divided, the result stays finite.
  C44Matrix flat = View(30, 2);
  flat.a0 = flat.a1 = flat.a2 = 0;
  info.rootScale = C3Vector(0, 2, 2);
  MatrixStackSet(flat);
  q = AnimLookAtRotation(info, C3Vector(0, 0, 0), C3Vector(0, 1, 0));
  EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
  MatrixStackLoadIdentity();
}

TEST(AnimTransform, BillboardedBoneThroughEvaluation) {
  // One bone with the file's full billboard flag at pivot (1, 0, 0), no keys.
  MdlxTestWriter w;
  AnimTestHeader(w, 1, {{0, 1000, 0, 1.0f, 0, 0, 0}});
  w.BeginSection("BONE");
  w.U32(1);
  AnimTestBone(w, "Sprite", 0, -1, 0x0008, nullptr);
  w.EndSection();
  std::vector<uint8_t> image = w.Bytes();
  const C3Vector cameras[] = {{0, 1, 0}, {0.6f, 0, -0.8f}, {3, 4, 0}};
  for (const C3Vector& camera : cameras) {
    HANIM anim = AnimCreateFromModelData(image.data() + 4, uint32_t(image.size() - 4), 0);
    ASSERT_NE(anim, nullptr);
    AnimUseDefaultOrdering(anim);
    AnimSetAnimationBase(anim, 0, 0);
    TSFixedArray<C3Vector> pivots;
    pivots.SetCount(1);
    pivots[0] = C3Vector(1, 0, 0);
    C44Matrix bone;
    ANIMEVALDATA data;
    data.boneMtx = &bone;
    data.numBones = 1;
    data.pivots = &pivots;
    data.cameraVector = &camera;
    MatrixStackLoadIdentity();
    AnimEvaluateInstance(anim, data);
    HandleRelease(anim);
    // Rows: forward = -camera (normalised), side in the ground plane, up; about the pivot.
    D3 f = Unit({-camera.x, -camera.y, -camera.z});
    double p = std::sqrt(f.x * f.x + f.y * f.y);
    D3 side = p > 1e-3 ? D3{-f.y / p, f.x / p, 0} : D3{1, 0, 0}, rows[3] = {f, side, Cross(f, side)};
    for (int i = 0; i < 3; ++i) ExpectNear(Row(bone, i), rows[i], 1, "bone row");
    ExpectNear(Row(bone, 3), {1 - f.x, -f.y, -f.z}, 1, "bone turns about its pivot");
  }
}
