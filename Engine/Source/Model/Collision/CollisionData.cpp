#include "CollisionData.h"

#include <cfloat>

#include "Gx/Gxu.h"
#include "SErr.h"

using NQuorrel::C44Matrix;
using NQuorrel::CAaBox;
using NQuorrel::CFacet;

namespace {

template <class T>
void CopyArray(TSFixedArray<T>& to, const TSGrowableArray<T>& from) {
  to.SetCount(from.Count());
  for (uint32_t i = 0; i < from.Count(); ++i) to[i] = from[i];
}

}  // namespace

uint32_t CCollisionData::ComputeNormals(uint32_t n) {
  if (normals.Count() != n) normals.SetCount(n);
  for (uint32_t j = 0; j < n; ++j) {
    const C3Vector& v0 = vertices[indices[3 * j]];
    C3Vector cross = NQuorrel::Cross(vertices[indices[3 * j + 1]] - v0, vertices[indices[3 * j + 2]] - v0);
    float length = cross.Mag();
    normals[j] = length >= 2.3841858e-7f ? cross * (1.0f / length) : cross;
  }
  return n;
}

void CCollisionData::GetFacets(const CCollisionData* collide, const C44Matrix& m, float scale, const CAaBox& query,
                               TSGrowableArray<CFacet>* facets) {
  BRASK_ASSERT(collide);
  BRASK_ASSERT(facets);
  uint32_t triangles = collide->normals.Count();
  uint32_t first = facets->Count();
  facets->SetCount(first + triangles);
  float inv = 1.0f / scale;
  uint32_t rejected = 0;
  for (uint32_t t = 0; t < triangles; ++t) {
    CFacet& facet = (*facets)[first + t - rejected];
    for (uint32_t k = 0; k < 3; ++k) facet.vertices[k] = collide->vertices[collide->indices[3 * t + k]] * m;
    if (query.TriangleOutside(facet.vertices[0], facet.vertices[1], facet.vertices[2])) {
      ++rejected;
      continue;
    }
    const C3Vector& n = collide->normals[t];
    C3Vector r(n.x * m.a0 + n.y * m.b0 + n.z * m.c0, n.x * m.a1 + n.y * m.b1 + n.z * m.c1,
               n.x * m.a2 + n.y * m.b2 + n.z * m.c2);
    r = r * inv;
    facet.plane.normal = r;
    facet.plane.distance = -(r.x * facet.vertices[0].x + r.y * facet.vertices[0].y + r.z * facet.vertices[0].z);
  }
  facets->SetCount(first + triangles - rejected);
}

bool CCollisionData::IntersectSegment(const CCollisionData* collide, const C44Matrix& m, const C3Vector& start,
                                      const C3Vector& end, float* t) {
  BRASK_ASSERT(collide);
  *t = FLT_MAX;
  C3Vector d = end - start;
  float length = d.Mag();
  if (!(length >= 2.3841858e-7f)) return false;
  C3Vector dir = d * (1.0f / length);
  for (uint32_t i = 0; i < collide->normals.Count(); ++i) {
    C3Vector v[3];
    for (uint32_t k = 0; k < 3; ++k) v[k] = collide->vertices[collide->indices[3 * i + k]] * m;
    float h = 0.0f;
    if (GxuIntersectRayTriangle(start, dir, v[0], v[1], v[2], &h) && h >= 0.0f && h < *t) *t = h;
  }
  if (*t == FLT_MAX) return false;
  *t /= length;
  return *t <= 1.0f;
}

HCOLLISIONDATA CollisionDataCreateFromModel(const MDLDATA* model) {
  uint32_t vertexCount = model->collisionVertices.Count();
  uint32_t indexCount = model->collisionIndices.Count();
  if (!vertexCount || vertexCount > 0xFFFF) return nullptr;
  // Every query reads three indices per normal, each naming a vertex.
  if (uint64_t(indexCount) != 3 * uint64_t(model->collisionNormals.Count())) return nullptr;
  for (uint32_t i = 0; i < indexCount; ++i)
    if (model->collisionIndices[i] >= vertexCount) return nullptr;
  CCollisionData* data = new CCollisionData;
  CopyArray(data->vertices, model->collisionVertices);
  CopyArray(data->indices, model->collisionIndices);
  CopyArray(data->normals, model->collisionNormals);
  data->bounds = CAaBox::FromPoints(data->vertices.Ptr(), vertexCount);
  return HandleFromObject<HCOLLISIONDATA>(data);
}

HCOLLISIONDATA CollisionDataCreateBox(const CAaBox& box) {
  static const uint16_t kIndices[36] = {4, 6, 0, 0, 6, 2, 4, 0, 5, 5, 0, 1, 0, 2, 1, 1, 2, 3,
                                        2, 6, 3, 3, 6, 7, 1, 3, 5, 5, 3, 7, 5, 7, 4, 4, 7, 6};
  CCollisionData* data = new CCollisionData;
  data->vertices.SetCount(8);
  for (uint32_t k = 0; k < 8; ++k)
    data->vertices[k] =
        C3Vector((k & 1) ? box.max.x : box.min.x, (k & 2) ? box.max.y : box.min.y, (k & 4) ? box.max.z : box.min.z);
  data->indices.SetCount(36);
  for (uint32_t i = 0; i < 36; ++i) data->indices[i] = kIndices[i];
  data->ComputeNormals(12);
  data->bounds = box;
  return HandleFromObject<HCOLLISIONDATA>(data);
}
