/*
 * Builds collision meshes from a model tree, from the bytes of a binary image or from a box, and
 * answers facet and segment queries on them. The two model builders check counts and index ranges
 * before they allocate, and that is what lets the queries loop over the normals and read three
 * indices for each without further tests. The box builder fills in its own vertices and indices
 * and derives the normals from them. Queries transform the vertices anew on each call and leave
 * the mesh unchanged.
 */
#include "CollisionData.h"

#include <cfloat>

#include <cstring>

#include "Gx/Gxu.h"
#include "Model/File/MdlFile.h"
#include "Model/File/MdlTrack.h"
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

// A reading position in the section that refuses to pass its end.
struct CChunkReader {
  const uint8_t* at;
  // Bytes from at to the end of the section; the two move together.
  uint32_t left;

  bool U32(uint32_t* v) {
    if (left < 4) return false;
    memcpy(v, at, 4);
    at += 4, left -= 4;
    return true;
  }
  // The tagged count of an array of elements of elementBytes each, all within the section.
  bool Array(uint32_t tag, uint32_t elementBytes, uint32_t* count, const uint8_t** data) {
    // The product is taken in 64 bits because a count of 0x40000000 elements of 12 bytes would
    // wrap to 0 in 32 bits and pass the test. A refusal may come after the tag and count were
    // consumed, so the caller has to give up the section and not try another array.
    uint32_t t = 0;
    if (!U32(&t) || t != tag || !U32(count) || uint64_t(*count) * elementBytes > left) return false;
    *data = at;
    at += *count * elementBytes, left -= *count * elementBytes;
    return true;
  }
};

}  // namespace

// Needs 3 * n valid indices in place. The winding decides the side: the normal is (v1 - v0) x (v2
// - v0), scaled to length 1 unless the triangle is too thin to divide by its length.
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

// Appends the transformed triangles that the query box does not rule out, keeping the facets
// already in the list. The scale must be the matrix's uniform scale and not zero, as the normals
// are divided by it.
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
    // A rejected triangle gives its slot to the next one. With first = 1, t = 3 and two rejections
    // so far, the facet goes to slot 2, so the kept facets stay contiguous.
    CFacet& facet = (*facets)[first + t - rejected];
    for (uint32_t k = 0; k < 3; ++k) facet.vertices[k] = collide->vertices[collide->indices[3 * t + k]] * m;
    if (query.TriangleOutside(facet.vertices[0], facet.vertices[1], facet.vertices[2])) {
      ++rejected;
      continue;
    }
    const C3Vector& n = collide->normals[t];
    // Only the 3x3 part applies, since a direction must not be translated. The division by scale
    // then brings the normal back to its stored length.
    C3Vector r(n.x * m.a0 + n.y * m.b0 + n.z * m.c0, n.x * m.a1 + n.y * m.b1 + n.z * m.c1,
               n.x * m.a2 + n.y * m.b2 + n.z * m.c2);
    r = r * inv;
    facet.plane.normal = r;
    // Chosen so that normal · p + distance is 0 at the first vertex, and so on the whole plane.
    facet.plane.distance = -(r.x * facet.vertices[0].x + r.y * facet.vertices[0].y + r.z * facet.vertices[0].z);
  }
  // Cuts off the slots left over by the rejected triangles.
  facets->SetCount(first + triangles - rejected);
}

// Gives the nearest hit as a fraction of the segment. A hit beyond the end returns false but still
// leaves its fraction: from x = -8 to x = 2 a wall at x = 4 is 12 away on a length of 10, so *t is
// 1.2. FLT_MAX means that nothing was hit.
bool CCollisionData::IntersectSegment(const CCollisionData* collide, const C44Matrix& m, const C3Vector& start,
                                      const C3Vector& end, float* t) {
  BRASK_ASSERT(collide);
  *t = FLT_MAX;
  C3Vector d = end - start;
  float length = d.Mag();
  // Written as a negated comparison so that a NaN length is refused too.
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
  // Indices are 16 bits wide, which sets the limit on vertices.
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

HCOLLISIONDATA CollisionDataCreateFromChunk(const void* image, uint32_t size) {
  BRASK_ASSERT(image);
  const uint8_t* base = static_cast<const uint8_t*>(image);
  // The pointer found is that of the section's length word; the payload starts 4 bytes later.
  const uint8_t* at = static_cast<const uint8_t*>(MDLFileFindSection(image, size, MDLTag("CLID")));
  if (!at) return nullptr;
  uint32_t bytes = 0;
  memcpy(&bytes, at, 4);
  // The section search does not compare the length with the image, so it is done here, in 64 bits,
  // before any payload byte is read.
  if (uint64_t(at - base) + 4 + bytes > size) return nullptr;
  CChunkReader r{at + 4, bytes};
  uint32_t numVertices = 0, numIndices = 0, numNormals = 0;
  const uint8_t *vertices = nullptr, *indices = nullptr, *normals = nullptr;
  // The arrays must come in this order and fill the section exactly; a single byte left over
  // refuses the mesh.
  if (!r.Array(MDLTag("VRTX"), 12, &numVertices, &vertices) || !r.Array(MDLTag("TRI "), 2, &numIndices, &indices) ||
      !r.Array(MDLTag("NRMS"), 12, &numNormals, &normals) || r.left)
    return nullptr;
  if (!numVertices || numVertices > 0xFFFF || uint64_t(numIndices) != 3 * uint64_t(numNormals)) return nullptr;
  for (uint32_t i = 0; i < numIndices; ++i) {
    uint16_t index;
    // Copied out because the index may lie at an odd address in the image.
    memcpy(&index, indices + 2 * i, 2);
    if (index >= numVertices) return nullptr;
  }
  CCollisionData* data = new CCollisionData;
  data->vertices.SetCount(numVertices);
  data->indices.SetCount(numIndices);
  data->normals.SetCount(numNormals);
  memcpy(data->vertices.Ptr(), vertices, 12 * size_t(numVertices));
  memcpy(data->indices.Ptr(), indices, 2 * size_t(numIndices));
  memcpy(data->normals.Ptr(), normals, 12 * size_t(numNormals));
  data->bounds = CAaBox::FromPoints(data->vertices.Ptr(), numVertices);
  return HandleFromObject<HCOLLISIONDATA>(data);
}

HCOLLISIONDATA CollisionDataCreateBox(const CAaBox& box) {
  static const uint16_t kIndices[36] = {4, 6, 0, 0, 6, 2, 4, 0, 5, 5, 0, 1, 0, 2, 1, 1, 2, 3,
                                        2, 6, 3, 3, 6, 7, 1, 3, 5, 5, 3, 7, 5, 7, 4, 4, 7, 6};
  CCollisionData* data = new CCollisionData;
  data->vertices.SetCount(8);
  // The bits of k choose the corner: bit 0 for x, bit 1 for y, bit 2 for z. Vertex 5 is binary
  // 101, so it takes max x, min y and max z.
  for (uint32_t k = 0; k < 8; ++k)
    data->vertices[k] =
        C3Vector((k & 1) ? box.max.x : box.min.x, (k & 2) ? box.max.y : box.min.y, (k & 4) ? box.max.z : box.min.z);
  data->indices.SetCount(36);
  for (uint32_t i = 0; i < 36; ++i) data->indices[i] = kIndices[i];
  // Must follow the vertices and indices, from which it reads. The first triangle, 4 6 0, has
  // edges along +y and -z, so its normal is -x, outward from the min x face.
  data->ComputeNormals(12);
  data->bounds = box;
  return HandleFromObject<HCOLLISIONDATA>(data);
}
