// Every truncation and a thousand byte-flipped copies of each fixture image: each is
// read or refused, and a read image keeps every list inside itself.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Base/Status.h"
#include "MapObjFixture.h"
#include "MapObjRead.h"
#include "SMem.h"

namespace {

using Bytes = std::vector<uint8_t>;

// True when count records of size bytes at list lie inside [image, image + size).
bool Inside(const void* list, uint64_t count, uint64_t bytes, const uint8_t* image, uint32_t size) {
  // A null list passes only with a zero count, so a count kept without its list fails here.
  if (!list) {
    return count == 0;
  }
  auto* p = static_cast<const uint8_t*>(list);
  // The factors are 64-bit, so a damaged 32-bit count times a record size can't wrap to a small
  // number. A list that ends exactly at the image's end is inside.
  return p >= image && p + count * bytes <= image + size;
}

// The header goes in as one record, so a null header fails. Name blocks are measured in bytes, the
// other lists in records.
void ExpectRootInside(const CMapObj& o) {
  const uint8_t* im = o.m_image;
  uint32_t n = o.m_imageSize;
  EXPECT_TRUE(Inside(o.m_header, 1, sizeof(MOHEADER), im, n));
  EXPECT_TRUE(Inside(o.m_textureNameList, o.m_textureNameSize, 1, im, n));
  EXPECT_TRUE(Inside(o.m_materialList, o.m_materialCount, sizeof(MOMATERIAL), im, n));
  EXPECT_TRUE(Inside(o.m_groupNameList, o.m_groupNameSize, 1, im, n));
  EXPECT_TRUE(Inside(o.m_groupInfoList, o.m_groupInfoCount, sizeof(MOGROUPINFO), im, n));
  EXPECT_TRUE(Inside(o.m_portalVertexList, o.m_portalVertexCount, sizeof(MOVEC3), im, n));
  EXPECT_TRUE(Inside(o.m_portalList, o.m_portalCount, sizeof(MOPORTAL), im, n));
  EXPECT_TRUE(Inside(o.m_portalRefList, o.m_portalRefCount, sizeof(MOPORTALREF), im, n));
  EXPECT_TRUE(Inside(o.m_lightList, o.m_lightCount, sizeof(MOLIGHT), im, n));
  EXPECT_TRUE(Inside(o.m_doodadSetList, o.m_doodadSetCount, sizeof(MODOODADSET), im, n));
  EXPECT_TRUE(Inside(o.m_doodadNameList, o.m_doodadNameSize, 1, im, n));
  EXPECT_TRUE(Inside(o.m_doodadDefList, o.m_doodadDefCount, sizeof(MODOODADDEF), im, n));
  EXPECT_TRUE(Inside(o.m_fogList, o.m_fogCount, sizeof(MOFOG), im, n));
  EXPECT_TRUE(Inside(o.m_convexVolumePlaneList, o.m_convexVolumePlaneCount, sizeof(MOPLANE), im, n));
  // This count also sizes the group pointers, which are not in the image, so it has a bound of its
  // own.
  EXPECT_LE(o.m_groupCount, MAPOBJ_MAX_GROUPS);
}

void ExpectGroupInside(const CMapObjGroup& g) {
  const uint8_t* im = g.m_image;
  uint32_t n = g.m_imageSize;
  EXPECT_TRUE(Inside(g.m_polyList, g.m_polyCount, sizeof(MOPOLY), im, n));
  EXPECT_TRUE(Inside(g.m_indexList, g.m_indexCount, 2, im, n));
  EXPECT_TRUE(Inside(g.m_vertexList, g.m_vertexCount, sizeof(MOVEC3), im, n));
  EXPECT_TRUE(Inside(g.m_batchList, g.m_batchCount, sizeof(MOBATCH), im, n));
  EXPECT_TRUE(Inside(g.m_colorVertexList, g.m_colorVertexCount, sizeof(MOCOLOR), im, n));
  EXPECT_TRUE(Inside(g.m_stripIndexList, g.m_stripIndexCount, 2, im, n));
  // Strip batches have no count of their own: there is one for each batch, or no list at all.
  EXPECT_TRUE(Inside(g.m_stripBatchList, g.m_stripBatchList ? g.m_batchCount : 0, sizeof(MOSTRIPBATCH), im, n));
  if (g.m_liquid) {
    // Widened before the multiplication, so two large damaged extents can't wrap to a product that
    // seems to fit.
    uint64_t tiles = uint64_t(g.m_liquid->xtiles) * g.m_liquid->ytiles;
    EXPECT_TRUE(Inside(g.m_liquidTiles, tiles, 1, im, n));
  }
}

// A new copy of bytes in a block of exactly their size, as the file reads make them.
uint8_t* Image(const Bytes& bytes) {
  auto* image = static_cast<uint8_t*>(SMemAlloc(uint32_t(bytes.size()), __FILE__, __LINE__));
  // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
  if (!bytes.empty()) {
    memcpy(image, bytes.data(), bytes.size());
  }
  return image;
}

// The result and the status must agree for any input; the lists are looked at only after a
// successful read.
bool ReadRoot(CMapObj* o, const Bytes& bytes) {
  CStatus status;
  o->m_image = Image(bytes);
  o->m_imageSize = uint32_t(bytes.size());
  bool ok = ReadMapObjRoot(o, &status);
  EXPECT_EQ(ok, status.IsOk());
  if (ok) {
    ExpectRootInside(*o);
  }
  return ok;
}

// Tries the image without strips, then with them if the first read refused it. The second try runs
// on the same group and image, so a refusal must leave both fit for another read.
void ReadGroupCopy(const Bytes& root, uint32_t index, const Bytes& bytes) {
  CMapObj o;
  ASSERT_TRUE(ReadRoot(&o, root));
  CMapObjGroup* group = o.m_groupPtrList[index];
  group->m_image = Image(bytes);
  group->m_imageSize = uint32_t(bytes.size());
  CStatus status;
  for (bool strips : {false, true}) {
    if (group->m_loaded) {
      break;
    }
    bool ok = ReadMapObjGroup(group, {false, strips}, &status);
    // Compared with m_loaded and not with status, which may still hold the first try's refusal.
    EXPECT_EQ(ok, group->m_loaded);
    if (ok) {
      ExpectGroupInside(*group);
    }
  }
}

// A small deterministic generator, so that a failing copy can be found again.
uint32_t Next(uint32_t* state) {
  *state = *state * 1664525u + 1013904223u;
  // The low bits of such a generator repeat quickly (the lowest just alternates), so the low eight
  // are dropped before callers take remainders.
  return *state >> 8;
}

// Flips one to four bits of a non-empty image. The same bit can be drawn twice and restored, so a
// copy may equal the original and callers can't expect a refusal.
Bytes Flipped(const Bytes& image, uint32_t* state) {
  Bytes copy = image;
  uint32_t flips = 1 + Next(state) % 4;
  for (uint32_t i = 0; i < flips; ++i) {
    copy[Next(state) % copy.size()] ^= uint8_t(1u << (Next(state) % 8));
  }
  return copy;
}

TEST(MapObjDamage, EveryTruncatedRootIsRefusedButForItsOptionalEnd) {
  Bytes root = MapWriteWmoRoot(MapObjFixtureRoot());
  for (size_t size = 0; size < root.size(); ++size) {
    CMapObj o;
    bool ok = ReadRoot(&o, Bytes(root.begin(), root.begin() + long(size)));
    // Cut before MCVP's whole header, the root is whole without its convex volume.
    EXPECT_EQ(ok, size >= root.size() - 24 && size < root.size() - 16) << size;
  }
}

// Unlike the root, a group has no end that may be missing, so each shorter length must fail. Each
// length gets a new object, so no state carries over.
TEST(MapObjDamage, EveryTruncatedGroupIsRefused) {
  WmoRootRec rec = MapObjFixtureRoot();
  Bytes root = MapWriteWmoRoot(rec);
  for (uint32_t n = 0; n < 2; ++n) {
    Bytes group = MapWriteWmoGroup(MapObjFixtureGroup(rec, int(n)));
    for (size_t size = 0; size < group.size(); ++size) {
      CMapObj o;
      ASSERT_TRUE(ReadRoot(&o, root));
      CMapObjGroup* g = o.m_groupPtrList[n];
      g->m_image = Image(Bytes(group.begin(), group.begin() + long(size)));
      g->m_imageSize = uint32_t(size);
      CStatus status;
      EXPECT_FALSE(ReadMapObjGroup(g, {false, true}, &status)) << n << " " << size;
    }
  }
}

TEST(MapObjDamage, FlippedRootsAreReadOrRefused) {
  Bytes root = MapWriteWmoRoot(MapObjFixtureRoot());
  uint32_t state = 35;
  for (int i = 0; i < 1000; ++i) {
    CMapObj o;
    // The result is dropped because both outcomes are right; the checks are inside ReadRoot.
    ReadRoot(&o, Flipped(root, &state));
  }
}

TEST(MapObjDamage, FlippedGroupsAreReadOrRefused) {
  WmoRootRec rec = MapObjFixtureRoot();
  Bytes root = MapWriteWmoRoot(rec);
  // One state runs through both groups, so the second group's copies depend on the draws made for
  // the first.
  uint32_t state = 120;
  for (uint32_t n = 0; n < 2; ++n) {
    Bytes group = MapWriteWmoGroup(MapObjFixtureGroup(rec, int(n)));
    for (int i = 0; i < 1000; ++i) {
      ReadGroupCopy(root, n, Flipped(group, &state));
    }
  }
}

}  // namespace
