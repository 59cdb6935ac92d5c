/*
 * Checks the collision meshes that the three builders make, and what they refuse. The square wall
 * at x = 4 serves twice, once as a model tree and once as section bytes, so the same segment must
 * give the same fraction on both. The failure cases start from that valid wall and damage it, and
 * each must give a null handle. The box test covers the corner numbering, the outward winding and
 * the facet query.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

#include "CollisionData.h"
#include "MdlxTestWriter.h"

using NQuorrel::C44Matrix;
using NQuorrel::CAaBox;
using NQuorrel::CFacet;

namespace {

CCollisionData* Object(HCOLLISIONDATA h) { return static_cast<CCollisionData*>(HandleGetObject(h)); }

// A square in the plane x = 4 (two triangles) crossing the x axis.
MDLDATA WallAtX4() {
  MDLDATA model;
  const C3Vector v[] = {{4, -1, -1}, {4, 1, -1}, {4, 1, 1}, {4, -1, 1}};
  for (const C3Vector& p : v) *model.collisionVertices.New() = p;
  // Both triangles share the diagonal from 0 to 2 and are wound so that their normals face +x,
  // matching the two normals added below.
  const uint16_t idx[] = {0, 1, 2, 0, 2, 3};
  for (uint16_t i : idx) *model.collisionIndices.New() = i;
  *model.collisionNormals.New() = C3Vector(1, 0, 0);
  *model.collisionNormals.New() = C3Vector(1, 0, 0);
  return model;
}

}  // namespace

TEST(CollisionData, BoxMesh) {
  HCOLLISIONDATA h = CollisionDataCreateBox(CAaBox(C3Vector(0, 0, 0), C3Vector(1, 2, 3)));
  CCollisionData* box = Object(h);
  EXPECT_EQ(box->vertices[5].x, 1.0f);
  EXPECT_EQ(box->vertices[5].y, 0.0f);
  EXPECT_EQ(box->vertices[5].z, 3.0f);
  EXPECT_EQ(box->bounds.max.y, 2.0f);
  EXPECT_EQ(box->vertices.Count(), 8u);
  EXPECT_EQ(box->indices.Count(), 36u);
  ASSERT_EQ(box->normals.Count(), 12u);
  EXPECT_EQ(box->normals[0].x, -1.0f);
  // The middle of the 1 by 2 by 3 box, from which each face normal has to point away.
  C3Vector centre(0.5f, 1, 1.5f);
  for (uint32_t t = 0; t < 12; ++t) {
    EXPECT_FLOAT_EQ(box->normals[t].Mag(), 1.0f);
    // Outward: the normal points away from the centre.
    C3Vector off = box->vertices[box->indices[3 * t]] - centre;
    EXPECT_GT(off.x * box->normals[t].x + off.y * box->normals[t].y + off.z * box->normals[t].z, 0.0f);
  }
  // Query boxes: around everything, far away, straddling one face.
  struct Case {
    CAaBox query;
    uint32_t facets;
  };
  // The last query starts at x = 0.9 and runs past the face at x = 1, while its y and z ranges
  // stay clear of the other faces, so just the two triangles of that face remain.
  const Case cases[] = {{CAaBox(C3Vector(-1, -1, -1), C3Vector(2, 3, 4)), 12},
                        {CAaBox(C3Vector(10, 10, 10), C3Vector(11, 11, 11)), 0},
                        {CAaBox(C3Vector(0.9f, 0.5f, 0.5f), C3Vector(5, 1.5f, 2.5f)), 2}};
  for (const Case& c : cases) {
    TSGrowableArray<CFacet> facets;
    // One facet is present beforehand, so the count also shows that the query appends: 13, 1 and 3
    // facets in the three cases.
    facets.SetCount(1);
    CCollisionData::GetFacets(box, C44Matrix(), 1.0f, c.query, &facets);
    EXPECT_EQ(facets.Count(), 1 + c.facets);
  }
  HandleRelease(h);
}

TEST(CollisionData, SegmentFractions) {
  MDLDATA model = WallAtX4();
  HCOLLISIONDATA h = CollisionDataCreateFromModel(&model);
  ASSERT_NE(h, nullptr);
  struct Case {
    C3Vector start, end;
    bool hit;
    float t;
  };
  // The wall at 4 lies at 4 of 10 in the first case. In the second it is 12 away on a segment of
  // length 10, so there is no hit but the fraction is still reported. The third has no length and
  // leaves FLT_MAX.
  const Case cases[] = {{{0, 0, 0}, {10, 0, 0}, true, 0.4f},
                        {{-8, 0, 0}, {2, 0, 0}, false, 1.2f},
                        {{1, 0, 0}, {1, 0, 0}, false, FLT_MAX}};
  for (const Case& c : cases) {
    float t = 0;
    EXPECT_EQ(CCollisionData::IntersectSegment(Object(h), C44Matrix(), c.start, c.end, &t), c.hit);
    EXPECT_FLOAT_EQ(t, c.t);
  }
  HandleRelease(h);
}

TEST(CollisionData, InconsistentMeshesGiveNone) {
  MDLDATA empty;
  *empty.collisionNormals.New() = C3Vector(0, 0, 1);
  EXPECT_EQ(CollisionDataCreateFromModel(&empty), nullptr);
  MDLDATA badIndex = WallAtX4();
  // Four vertices allow indices 0 to 3, so 4 is the first one out of range.
  badIndex.collisionIndices[4] = 4;
  EXPECT_EQ(CollisionDataCreateFromModel(&badIndex), nullptr);
  MDLDATA shortNormals = WallAtX4();
  // One normal calls for three indices, and the wall has six.
  shortNormals.collisionNormals.SetCount(1);
  EXPECT_EQ(CollisionDataCreateFromModel(&shortNormals), nullptr);
  MDLDATA tooMany = WallAtX4();
  // One more than the 0xFFFF allowed; the indices are still in range, so the vertex count alone is
  // at fault.
  tooMany.collisionVertices.SetCount(0x10000);
  EXPECT_EQ(CollisionDataCreateFromModel(&tooMany), nullptr);
}

namespace {

// A model image holding only a collision section: vertices, indices and normals as
// counted, tags as given, extra bytes after the normals.
struct ChunkCase {
  // The defaults describe a valid wall, so a case needs to set only what it damages.
  const char* name;
  uint32_t vertices = 4;
  std::vector<uint16_t> indices{0, 1, 2, 0, 2, 3};
  uint32_t normals = 2;
  const char* tags[3] = {"VRTX", "TRI ", "NRMS"};
  uint32_t claimNormals = 0xFFFFFFFF;  // the count word; otherwise the number written
  uint32_t extra = 0;
};

std::vector<uint8_t> ChunkImage(const ChunkCase& c) {
  MdlxTestWriter w;
  // A section ahead of the collision one makes the search step over a payload before it finds its
  // tag.
  w.BeginSection("VERS");
  w.U32(1500);
  w.EndSection();
  w.BeginSection("CLID");
  w.Tag(c.tags[0]);
  w.U32(c.vertices);
  // Yields the corners of the tree's wall in the same order: y is 1 for vertices 1 and 2, z is 1
  // for vertices 2 and 3.
  for (uint32_t i = 0; i < c.vertices; ++i) w.Vec(4, (i == 1 || i == 2) ? 1.0f : -1.0f, i >= 2 ? 1.0f : -1.0f);
  w.Tag(c.tags[1]);
  w.U32(uint32_t(c.indices.size()));
  for (uint16_t i : c.indices) w.U16(i);
  w.Tag(c.tags[2]);
  w.U32(c.claimNormals == 0xFFFFFFFF ? c.normals : c.claimNormals);
  for (uint32_t i = 0; i < c.normals; ++i) w.Vec(1, 0, 0);
  for (uint32_t i = 0; i < c.extra; ++i) w.U8(0);
  w.EndSection();
  // The builder expects the image after its magic, so the first four bytes are left out.
  return std::vector<uint8_t>(w.Bytes().begin() + 4, w.Bytes().end());
}

}  // namespace

TEST(CollisionData, ChunkMeshesAreReadWholeOrNotAtAll) {
  ChunkCase good{"good"};
  std::vector<uint8_t> image = ChunkImage(good);
  HCOLLISIONDATA h = CollisionDataCreateFromChunk(image.data(), uint32_t(image.size()));
  ASSERT_TRUE(h);
  CCollisionData* mesh = Object(h);
  EXPECT_EQ(mesh->vertices.Count(), 4u);
  EXPECT_EQ(mesh->indices[5], 3u);
  EXPECT_EQ(mesh->normals.Count(), 2u);
  EXPECT_EQ(mesh->bounds.min.y, -1.0f);
  EXPECT_EQ(mesh->bounds.max.z, 1.0f);
  // The same wall as the tree's: the segment along x meets it at 4 of 10.
  float t = 0;
  EXPECT_TRUE(CCollisionData::IntersectSegment(mesh, C44Matrix(), C3Vector(0, 0, 0), C3Vector(10, 0, 0), &t));
  EXPECT_FLOAT_EQ(t, 0.4f);
  HandleRelease(h);

  ChunkCase bad[6] = {{"index past the vertices"}, {"normals not a third of the indices"},
                      {"tags out of order"},       {"normals past the section"},
                      {"bytes left over"},         {"no vertices"}};
  // Each entry from here on breaks one rule, in the order of the names above.
  bad[0].indices[4] = 4;
  bad[1].normals = 1;
  bad[2].tags[1] = "NRMS";
  bad[2].tags[2] = "TRI ";
  // At 12 bytes each this claims 0x300000000 bytes, whose low 32 bits are 0, so the size check
  // must work in 64 bits to refuse it.
  bad[3].claimNormals = 0x40000000;
  bad[4].extra = 4;
  bad[5].vertices = 0;
  // Indices and normals are emptied as well, so that 0 = 3 * 0 holds and the missing vertices are
  // the reason for the refusal.
  bad[5].indices.clear();
  bad[5].normals = 0;
  for (const ChunkCase& c : bad) {
    std::vector<uint8_t> damaged = ChunkImage(c);
    EXPECT_EQ(CollisionDataCreateFromChunk(damaged.data(), uint32_t(damaged.size())), nullptr) << c.name;
  }
  // Eight zero bytes form one complete header with tag 0 and length 0. The search steps over it,
  // reaches the end and finds no collision section.
  std::vector<uint8_t> none(8, 0);
  EXPECT_EQ(CollisionDataCreateFromChunk(none.data(), uint32_t(none.size())), nullptr);
}
