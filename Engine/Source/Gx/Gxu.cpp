/*
 * Does the geometry for cameras, culling and picking on the CPU, with two small pixel helpers at
 * the end. The matrix builders and the frustum functions share one convention, row vectors with
 * clip z from -w to +w, so a change to one must be carried to the others. The frustum planes feed
 * the sphere test. Both primitive pickers end in PickTriangles, which splits the primitive into
 * triangles and keeps the nearest hit of the single-triangle test. The projection to window
 * coordinates reads the current device's transforms and window, while the skinned picker and the
 * colour fill each keep a static buffer between calls.
 */
#include "Gx/Gxu.h"

#include <cmath>
#include <cstring>

#include "Gx/GxApi/GxApi.h"
#include "Quorrel/CMath.h"

using namespace NQuorrel;

namespace {

constexpr float PI = 3.14159265358979323846f;

// The tolerance of 1/1024 is on the squared length, so the length itself may be off by about
// 1/2048. The ray tests need a unit direction for their distances to be in world units.
bool IsUnitVector(const C3Vector& v) { return std::fabs(v.SquaredMag() - 1.0f) < 0.0009765625f; }

C3Vector Normalized(C3Vector v) {
  CMath::normalize(v.x, v.y, v.z);
  return v;
}

// Triangle k of an indexed primitive.
void TriangleIndices(uint32_t primType, const uint16_t* i, uint32_t k, uint32_t out[3]) {
  if (primType == GxPrim_Triangles) {
    out[0] = i[3 * k], out[1] = i[3 * k + 1], out[2] = i[3 * k + 2];
  } else if (primType == GxPrim_TriangleStrip) {
    // Every second triangle of a strip has the opposite winding. It is not swapped back here,
    // because the ray test accepts both sides.
    out[0] = i[k], out[1] = i[k + 1], out[2] = i[k + 2];
  } else {
    // All triangles of a fan share index 0: triangle 2 uses entries 0, 3 and 4.
    out[0] = i[0], out[1] = i[k + 1], out[2] = i[k + 2];
  }
}

// Nine indices make 3 triangles as a list but 7 as a strip or fan. With fewer than two indices the
// unsigned subtraction would wrap, so the callers insist on at least three.
uint32_t TriangleCount(uint32_t primType, uint32_t indexCount) {
  return primType == GxPrim_Triangles ? indexCount / 3 : indexCount - 2;
}

int32_t PickTriangles(const C3Vector& origin, const C3Vector& direction, uint32_t posCount, const C3Vector* pos,
                      uint32_t primType, uint32_t indexCount, const uint16_t* indices, bool frontOnly, float* distance,
                      uint32_t* triangle) {
  *distance = CMath::s_infinity;
  *triangle = 0;
  uint32_t count = TriangleCount(primType, indexCount);
  for (uint32_t k = 0; k < count; ++k) {
    uint32_t t[3];
    TriangleIndices(primType, indices, k, t);
    // Indices address the caller's vertices; one beyond them is a broken mesh.
    BRASK_ASSERT(t[0] < posCount && t[1] < posCount && t[2] < posCount);
    float d;
    if (!GxuIntersectRayTriangle(origin, direction, pos[t[0]], pos[t[1]], pos[t[2]], &d)) continue;
    // A negative distance is a hit behind the origin. The skinned picker asks for these to be
    // dropped; the plain one compares signed distances.
    if (frontOnly && d < 0.0f) continue;
    // The comparison is strict, so of two triangles at the same distance the earlier one is kept.
    if (d < *distance) {
      *distance = d;
      *triangle = k;
    }
  }
  // The distance started at infinity, so it is finite only if some triangle was taken. On a miss
  // the triangle number stays 0.
  return std::isfinite(*distance) ? 1 : 0;
}

}  // namespace

void GxuXformCreateProjection(float fovyInRadians, float aspect, float minZ, float maxZ, C44Matrix* out) {
  BRASK_ASSERT(fovyInRadians > 0.0f && fovyInRadians < PI);
  BRASK_ASSERT(aspect > 0.0f);
  BRASK_ASSERT(minZ < maxZ);
  // Turns the diagonal angle into the vertical one. With an aspect of 4/3 the root is 5/3, so a
  // diagonal of 1.0 radian becomes 0.6.
  float fovy = fovyInRadians / std::sqrt(aspect * aspect + 1.0f);
  // Half the height of the near plane; multiplied by the aspect it gives half the width.
  float e = minZ * std::tan(fovy * 0.5f);
  *out = C44Matrix(minZ / (aspect * e), 0, 0, 0, 0, minZ / e, 0, 0, 0, 0, (minZ + maxZ) / (maxZ - minZ), 1, 0, 0,
                   -2.0f * minZ * maxZ / (maxZ - minZ), 0);
}

void GxuXformCreateOrtho(float minX, float maxX, float minY, float maxY, float minZ, float maxZ, C44Matrix* out) {
  // The x and y bounds need only differ: passing them in reverse order mirrors that axis. A range
  // of 0..800 gives a scale of 0.0025 and an offset of -1, so 800 maps to 1.
  BRASK_ASSERT(minX != maxX);
  BRASK_ASSERT(minY != maxY);
  BRASK_ASSERT(minZ < maxZ);
  *out = C44Matrix(2.0f / (maxX - minX), 0, 0, 0, 0, 2.0f / (maxY - minY), 0, 0, 0, 0, 2.0f / (maxZ - minZ), 0,
                   -(minX + maxX) / (maxX - minX), -(minY + maxY) / (maxY - minY), -(minZ + maxZ) / (maxZ - minZ), 1);
}

void GxuXformCreateOrtho(const CGxuOrtho& b, C44Matrix* out) {
  GxuXformCreateOrtho(b.minX, b.maxX, b.minY, b.maxY, b.minZ, b.maxZ, out);
}

// Builds the camera's axes as matrix columns, with the eye's negated projections on them as the
// translation. The up vector need not be perpendicular to the view, since y is rebuilt from x and
// z, but it must not be parallel to it, or the cross product has no direction.
void GxuXformCreateLookAt(const C3Vector& eye, const C3Vector& target, const C3Vector& up, C44Matrix* out) {
  C3Vector zv = target - eye;
  // The limit is on the squared length, so eye and target must be at least 0.1 apart.
  BRASK_ASSERT(zv.SquaredMag() >= 0.01f);
  BRASK_ASSERT(up.SquaredMag() >= 0.01f);
  C3Vector z = Normalized(zv);
  C3Vector x = Normalized(Cross(z, up));
  C3Vector y = Normalized(Cross(x, z));
  *out = C44Matrix(x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0, -Dot(eye, x), -Dot(eye, y), -Dot(eye, z), 1);
}

void GxuXformFrustumCorners(const C44Matrix& view, const C44Matrix& projection, C3Vector corners[8]) {
  // The inverse of view times projection is the two inverses in reverse order: a clip-space row
  // vector leaves the projection first, then the view.
  C44Matrix r = projection.Inverse(projection.Determinant()) * view.Inverse(view.Determinant());
  static const float s_xy[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
  // The element d3 is 1 in the matrices of GxuXformCreateOrtho and 0 in those of
  // GxuXformCreateProjection.
  bool perspective = std::fabs(projection.d3 - 1.0f) >= 2.3841858e-7f;
  // Solves for the depth at which clip z equals -w, and the next line for +w. With minZ 1 and maxZ
  // 3, c2 is 2 and d2 is -3, which gives 1 and 3 again.
  float nearW = perspective ? -projection.d2 / (projection.c2 + 1.0f) : 1.0f;
  float farW = perspective ? -projection.d2 / (projection.c2 - 1.0f) : 1.0f;
  for (uint32_t i = 0; i < 8; ++i) {
    float z = i < 4 ? -1.0f : 1.0f;
    float w = i < 4 ? nearW : farW;
    // Scaling the corner by its w beforehand makes the transformed point come out with w equal to
    // 1, so no division follows.
    C4Vector clip(s_xy[i & 3][0] * w, s_xy[i & 3][1] * w, z * w, w);
    C4Vector p = clip * r;
    corners[i] = C3Vector(p.x, p.y, p.z);
  }
}

void GxuXformFrustumBounds(const C44Matrix& view, const C44Matrix& projection, C3Vector* minimum, C3Vector* maximum) {
  C3Vector c[8];
  GxuXformFrustumCorners(view, projection, c);
  *minimum = c[0];
  *maximum = c[0];
  // Corner 0 has already seeded both results, so the box grows from corner 1 on.
  for (uint32_t i = 1; i < 8; ++i) {
    for (uint32_t a = 0; a < 3; ++a) {
      if (c[i][a] < (*minimum)[a]) (*minimum)[a] = c[i][a];
      if (c[i][a] > (*maximum)[a]) (*maximum)[a] = c[i][a];
    }
  }
}

void GxuXformFrustumPlanes(const C44Matrix& m, C4Plane planes[6]) {
  const C4Vector c[4] = {C4Vector(m.a0, m.b0, m.c0, m.d0), C4Vector(m.a1, m.b1, m.c1, m.d1),
                         C4Vector(m.a2, m.b2, m.c2, m.d2), C4Vector(m.a3, m.b3, m.c3, m.d3)};
  for (uint32_t i = 0; i < 6; ++i) {
    C4Vector col = (i & 1) ? c[i / 2] * -1.0f : c[i / 2];
    // A point is inside while each clip coordinate lies between -w and w. Even planes test
    // coordinate - w and odd ones -coordinate - w, giving the order +x, -x, +y, -y, far, near.
    C4Vector p = col - c[3];
    // Dividing by the normal's length turns plane values into real distances, which
    // GxuSphereInPlanes needs to compare them with a radius.
    float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    planes[i] = C4Plane(C3Vector(p.x / length, p.y / length, p.z / length), p.w / length);
  }
}

int32_t GxuSphereInPlanes(const C3Vector& center, float radius, const C4Plane planes[6]) {
  for (uint32_t i = 0; i < 6; ++i) {
    // A centre 5 units outside a plane is rejected with radius 3 but kept with radius 6; a sphere
    // that just touches is kept. One near a frustum corner can pass every plane and still lie
    // outside.
    if (Dot(planes[i].normal, center) + planes[i].distance - radius > 0.0f) return 0;
  }
  return 1;
}

void GxuXformProjectToWindow(uint32_t count, const C3Vector* points, C3Vector* out) {
  C44Matrix vp;
  GxXformViewProjection(&vp);
  float minX, maxX, minY, maxY, minZ, maxZ;
  GxXformViewport(&minX, &maxX, &minY, &maxY, &minZ, &maxZ);
  const CGxRect& window = g_theGxDevicePtr->m_curWindowRect;
  float width = window.maxX - window.minX;
  float height = window.maxY - window.minY;
  for (uint32_t i = 0; i < count; ++i) {
    C4Vector clip = C4Vector(points[i].x, points[i].y, points[i].z, 1.0f) * vp;
    out[i].x = (minX + (maxX - minX) * (clip.x + 1.0f) * 0.5f) * width;
    // Clip y grows upward and window y downward, hence the subtraction: with a full viewport and a
    // height of 600, clip y of 1 lands at 0 and -1 at 600.
    out[i].y = height - height * (minY + (clip.y + 1.0f) * (maxY - minY) * 0.5f);
    out[i].z = 1.0f;
  }
}

// The distance reported is to the ray's closest approach to the centre, not to the surface. From
// the origin along +x, a sphere at (10, 3, 0) with radius 5 gives 10, though the ray enters it at
// 6.
int32_t GxuIntersectRaySphere(const C3Vector& origin, const C3Vector& rayDirection, const C3Vector& center,
                              float radius, float* distance) {
  BRASK_ASSERT(IsUnitVector(rayDirection));
  *distance = CMath::s_infinity;
  float s = Dot(rayDirection, center - origin);
  // The whole sphere lies behind the origin.
  if (s < -radius) return 0;
  C3Vector closest = origin + rayDirection * s;
  if ((closest - center).SquaredMag() > radius * radius) return 0;
  *distance = s;
  return 1;
}

// The Möller-Trumbore test: u and v are the hit's weights for b and c, and the distance is signed,
// so a triangle behind the origin also counts as a hit.
int32_t GxuIntersectRayTriangle(const C3Vector& origin, const C3Vector& rayDirection, const C3Vector& a,
                                const C3Vector& b, const C3Vector& c, float* distance) {
  BRASK_ASSERT(IsUnitVector(rayDirection));
  *distance = CMath::s_infinity;
  C3Vector e1 = b - a, e2 = c - a;
  C3Vector p = Cross(rayDirection, e2);
  float det = Dot(e1, p);
  // A determinant near zero means the ray runs parallel to the triangle or the triangle has no
  // area. Taking the absolute value lets both sides be hit.
  if (std::fabs(det) < 2.3841858e-7f) return 0;
  C3Vector t = origin - a;
  float u = Dot(t, p) / det;
  if (u < 0.0f || u > 1.0f) return 0;
  C3Vector q = Cross(t, e1);
  float v = Dot(rayDirection, q) / det;
  if (v < 0.0f || u + v > 1.0f) return 0;
  *distance = Dot(e2, q) / det;
  return 1;
}

int32_t GxuIntersectRayPrim(const C3Vector& origin, const C3Vector& rayDirection, uint32_t posCount,
                            const C3Vector* pos, uint32_t primType, uint32_t indexCount, const uint16_t* indices,
                            float* distance, uint32_t* triangle) {
  BRASK_ASSERT(IsUnitVector(rayDirection));
  BRASK_ASSERT(posCount);
  BRASK_ASSERT(pos);
  BRASK_ASSERT(primType == GxPrim_Triangles || primType == GxPrim_TriangleStrip || primType == GxPrim_TriangleFan);
  BRASK_ASSERT(indexCount >= 3);
  return PickTriangles(origin, rayDirection, posCount, pos, primType, indexCount, indices, false, distance, triangle);
}

int32_t GxuIntersectRaySkinnedPrim(const C3Vector& origin, const C3Vector& rayDirection, const uint8_t* boneIndices,
                                   uint32_t boneIndexStride, const uint8_t* boneWeights, uint32_t boneWeightStride,
                                   const C44Matrix* bones, uint32_t posCount, const C3Vector* pos, uint32_t posStride,
                                   uint32_t primType, uint32_t indexCount, const uint16_t* indices, float* distance,
                                   uint32_t* triangle) {
  BRASK_ASSERT(boneIndices);
  BRASK_ASSERT(boneWeights);
  BRASK_ASSERT(bones);
  BRASK_ASSERT(IsUnitVector(rayDirection));
  BRASK_ASSERT(posCount);
  BRASK_ASSERT(pos);
  BRASK_ASSERT(primType == GxPrim_Triangles || primType == GxPrim_TriangleStrip || primType == GxPrim_TriangleFan);
  BRASK_ASSERT(indexCount >= 3);
  // One scratch buffer serves every call, so two skinned picks must not overlap.
  static TSGrowableArray_<C3Vector, 0x47787554u /* GxuT */, -2> s_skinned;
  s_skinned.SetCount(posCount);
  for (uint32_t v = 0; v < posCount; ++v) {
    const C3Vector& p =
        *reinterpret_cast<const C3Vector*>(reinterpret_cast<const uint8_t*>(pos) + size_t(v) * posStride);
    const uint8_t* bi = boneIndices + size_t(v) * boneIndexStride;
    const uint8_t* bw = boneWeights + size_t(v) * boneWeightStride;
    // The first bone is applied even at weight 0, so its index must be valid in every vertex. The
    // other three are looked up only when their weight is not zero.
    C3Vector sum = (p * bones[bi[0]]) * float(bw[0]);
    for (uint32_t k = 1; k < 4; ++k) {
      if (bw[k]) sum += (p * bones[bi[k]]) * float(bw[k]);
    }
    // Weights are bytes in which 255 stands for one: 153 and 102 blend as 0.6 and 0.4.
    s_skinned[v] = sum * (1.0f / 255.0f);
  }
  return PickTriangles(origin, rayDirection, posCount, s_skinned.Ptr(), primType, indexCount, indices, true, distance,
                       triangle);
}

uint32_t GxuScalePixels(const void* srcPixels, uint32_t srcFormat, uint32_t srcWidth, uint32_t srcHeight,
                        uint32_t srcPitch, void* dstPixels, uint32_t dstFormat, uint32_t dstWidth, uint32_t dstHeight,
                        uint32_t dstPitch) {
  BRASK_ASSERT(srcFormat == dstFormat);
  BRASK_ASSERT(srcPixels);
  BRASK_ASSERT(srcFormat < GxTexFormats_Last);
  BRASK_ASSERT(dstPixels);
  BRASK_ASSERT(dstFormat < GxTexFormats_Last);
  if (!dstWidth || !dstHeight) return dstPitch;
  uint32_t texel = srcFormat == GxTex_Argb8888 ? 4 : 2;
  // A 16.16 fixed-point step, rounded down so that the last texel read stays inside the source.
  // Going from 4 to 8 texels the step is 32768, and the columns read are 0, 0, 1, 1, 2, 2, 3, 3.
  uint32_t xStep = uint32_t(uint64_t(srcWidth) * 65536 / dstWidth);
  uint32_t yStep = uint32_t(uint64_t(srcHeight) * 65536 / dstHeight);
  const uint8_t* src = static_cast<const uint8_t*>(srcPixels);
  uint8_t* dst = static_cast<uint8_t*>(dstPixels);
  for (uint32_t i = 0; i < dstHeight; ++i) {
    const uint8_t* row = src + size_t((uint64_t(i) * yStep) >> 16) * srcPitch;
    for (uint32_t j = 0; j < dstWidth; ++j)
      memcpy(dst + size_t(i) * dstPitch + size_t(j) * texel, row + size_t((uint64_t(j) * xStep) >> 16) * texel, texel);
  }
  return dstPitch;
}

void GxuSolidColorFill(EGxTexCommand command, uint32_t width, uint32_t height, uint32_t face, uint32_t level,
                       void* userArg, uint32_t& pitch, const void*& pixels) {
  static uint32_t s_texels[64];
  // Lock fills the buffer and Latch hands it out, so they must come in that order. All textures
  // share the buffer, so its texels have to be used before the next Lock with another colour.
  if (command == GxTex_Lock) {
    uint32_t color = uint32_t(reinterpret_cast<uintptr_t>(userArg));
    for (uint32_t& t : s_texels) t = color;
  } else if (command == GxTex_Latch) {
    BRASK_ASSERT(width * height <= 64);
    pitch = width * 4;
    pixels = s_texels;
  }
}
