#include <gtest/gtest.h>

#include <cfloat>

#include "CollisionData.h"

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
  ASSERT_EQ(box->normals.Count(), 12u);
  EXPECT_EQ(box->normals[0].x, -1.0f);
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
  const Case cases[] = {{CAaBox(C3Vector(-1, -1, -1), C3Vector(2, 3, 4)), 12},
                        {CAaBox(C3Vector(10, 10, 10), C3Vector(11, 11, 11)), 0},
                        {CAaBox(C3Vector(0.9f, 0.5f, 0.5f), C3Vector(5, 1.5f, 2.5f)), 2}};
  for (const Case& c : cases) {
    TSGrowableArray<CFacet> facets;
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
  badIndex.collisionIndices[4] = 4;
  EXPECT_EQ(CollisionDataCreateFromModel(&badIndex), nullptr);
  MDLDATA shortNormals = WallAtX4();
  shortNormals.collisionNormals.SetCount(1);
  EXPECT_EQ(CollisionDataCreateFromModel(&shortNormals), nullptr);
  MDLDATA tooMany = WallAtX4();
  tooMany.collisionVertices.SetCount(0x10000);
  EXPECT_EQ(CollisionDataCreateFromModel(&tooMany), nullptr);
}
