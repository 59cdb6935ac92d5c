// The block lists over the groups' device pools, and the layouts groups write into
// their blocks.
#include "MapObjBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Gx/CGxDevice/CGxBuffer.h"
#include "MapObj.h"
#include "MapObjFixture.h"
#include "MapObjRead.h"
#include "SMem.h"
#include "TestGxDevice.h"

namespace {

// Each test starts from a list over a pool of 1,000 bytes, small enough to check block offsets by
// hand. The list keeps the address of the pointer passed to Alloc, so a block taken back later
// turns its holder's pointer null.
class VBBListTest : public GxDeviceFixture {
protected:
  void SetUp() override {
    // The list is made over a device pool, so the device comes up before it and, in TearDown, goes
    // down after it.
    GxDeviceFixture::SetUp();
    m_list.Create(GxPoolTarget_Vertex, GxPoolUsage_Dynamic, 1000);
  }
  void TearDown() override {
    m_list.Destroy();
    GxDeviceFixture::TearDown();
  }
  // Each block as (base, size, in use).
  std::vector<std::vector<uint32_t>> Layout() const {
    std::vector<std::vector<uint32_t>> out;
    for (VBBList::Block* b = m_list.Head(); b; b = m_list.Next(b)) {
      // A block counts as in use while it has a client pointer, so a freed block shows 0 in the
      // third place.
      out.push_back({b->m_base, b->m_size, b->m_clientPtr ? 1u : 0u});
    }
    return out;
  }

  VBBList m_list;
};

using L = std::vector<std::vector<uint32_t>>;

}  // namespace

TEST_F(VBBListTest, BlocksTakeAnItemMoreAndStartOnAnItemBoundary) {
  VBBList::Block* a = nullptr;
  VBBList::Block* b = nullptr;
  // The sizes are stride times count plus one: 36 * 10 = 360 and 32 * 5 = 160, which leaves 1000 -
  // 520 = 480 free.
  m_list.Alloc(&a, 36, 9);  // 360 bytes
  m_list.Alloc(&b, 32, 4);  // 160 bytes
  ASSERT_TRUE(a && b);
  EXPECT_EQ(Layout(), (L{{0, 360, 1}, {360, 160, 1}, {520, 480, 0}}));
  // The block starts at 360, which is no multiple of 32, so its buffer starts at the next one,
  // 384. The 128 bytes of four items then end at 512, inside the block's end at 520: the extra
  // item pays for the rounding.
  EXPECT_EQ(GxBufBase(b->m_buffer), 384u);
  EXPECT_EQ(GxBufSize(b->m_buffer), 128u);
  // A block just handed out holds no data yet, so its buffer is not valid until something fills
  // it.
  EXPECT_FALSE(GxBufValid(b->m_buffer));
  m_list.Free(a);
  EXPECT_EQ(a, nullptr);
  m_list.Free(b);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(Layout(), (L{{0, 1000, 0}}));
}

// A free block of exactly the request is not taken: the smallest block in use goes.
TEST_F(VBBListTest, ExactFitIsNotUsedAndTheSmallestBlockInUseIsEvicted) {
  VBBList::Block* big = nullptr;
  VBBList::Block* small = nullptr;
  VBBList::Block* mid = nullptr;
  // Each request comes to one byte more than its count: 500 + 100 + 200 = 800 bytes in use.
  m_list.Alloc(&big, 1, 499);   // 500
  m_list.Alloc(&small, 1, 99);  // 100
  m_list.Alloc(&mid, 1, 199);   // 200, leaving 200 free
  ASSERT_TRUE(big && small && mid);
  // 200 bytes: the free 200 is not enough; small goes, then mid, whose room joins
  // small's and the free block's.
  VBBList::Block* next = nullptr;
  // Evicting small frees 500..600, which does not touch the free 800..1000. Evicting mid joins
  // them into 500..1000, from which 200 bytes are cut and 300 stay free.
  m_list.Alloc(&next, 1, 199);
  EXPECT_EQ(small, nullptr);
  EXPECT_EQ(mid, nullptr);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(Layout(), (L{{0, 500, 1}, {500, 200, 1}, {700, 300, 0}}));
  // Freeing between two free blocks merges all three.
  m_list.Alloc(&small, 1, 99);
  EXPECT_EQ(Layout(), (L{{0, 500, 1}, {500, 200, 1}, {700, 100, 1}, {800, 200, 0}}));
  m_list.Free(big);
  // This block, 700..800, borders the free 800..1000 and merges with it. The block at 500 is still
  // in use and keeps the free 0..500 apart.
  m_list.Free(small);
  EXPECT_EQ(Layout(), (L{{0, 500, 0}, {500, 200, 1}, {700, 300, 0}}));
  m_list.Free(next);
  EXPECT_EQ(Layout(), (L{{0, 1000, 0}}));
}

TEST_F(VBBListTest, OnlyLargerBlocksInUseFailWithoutEvicting) {
  VBBList::Block* big = nullptr;
  m_list.Alloc(&big, 1, 899);  // 900
  VBBList::Block* more = nullptr;
  // The request needs 200 bytes and 100 are free. The one block in use is larger than the request,
  // so it stays and the caller's pointer stays null.
  m_list.Alloc(&more, 1, 199);
  EXPECT_EQ(more, nullptr);
  EXPECT_NE(big, nullptr);
  // A request beyond the pool never evicts either.
  m_list.Alloc(&more, 36, 1000000);
  EXPECT_EQ(more, nullptr);
  EXPECT_NE(big, nullptr);
  m_list.Free(big);
}

TEST_F(VBBListTest, DestroyTakesBackBlocksStillGivenOut) {
  VBBList::Block* a = nullptr;
  VBBList::Block* b = nullptr;
  m_list.Alloc(&a, 4, 10);
  m_list.Alloc(&b, 4, 10);
  m_list.Destroy();
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b, nullptr);
  // The list is made again because TearDown destroys it once more.
  m_list.Create(GxPoolTarget_Vertex, GxPoolUsage_Dynamic, 1000);
}

namespace {

// The copy is allocated with SMemAlloc and handed over through m_image; the tests never free it
// themselves.
uint8_t* Copy(const std::vector<uint8_t>& bytes) {
  auto* image = static_cast<uint8_t*>(SMemAlloc(uint32_t(bytes.size()), __FILE__, __LINE__));
  memcpy(image, bytes.data(), bytes.size());
  return image;
}

// The fixture keeps the group records apart from the loaded object. A test edits m_groups first
// and then calls Read, which writes the record to bytes and parses them into the group.
class MapObjGroupBufferTest : public GxDeviceFixture {
protected:
  void SetUp() override {
    GxDeviceFixture::SetUp();
    // This makes the vertex and index block lists that the tests allocate from.
    MapObjInitialize();
    WmoRootRec root = MapObjFixtureRoot();
    m_mapObj = new CMapObj();
    m_mapObj->m_image = Copy(MapWriteWmoRoot(root));
    m_mapObj->m_imageSize = uint32_t(MapWriteWmoRoot(root).size());
    ASSERT_TRUE(ReadMapObjRoot(m_mapObj, nullptr));
    for (int g = 0; g < 2; ++g) m_groups[g] = MapObjFixtureGroup(root, g);
  }
  void TearDown() override {
    // The object goes before the lists, because its groups may still hold blocks of them.
    delete m_mapObj;
    MapObjShutdown();
    GxDeviceFixture::TearDown();
  }
  CMapObjGroup* Read(uint32_t index, bool strips) {
    CMapObjGroup* group = m_mapObj->m_groupPtrList[index];
    std::vector<uint8_t> bytes = MapWriteWmoGroup(m_groups[index]);
    group->m_image = Copy(bytes);
    group->m_imageSize = uint32_t(bytes.size());
    // A failed read is recorded without ending the test, as the method still has to return the
    // group.
    EXPECT_TRUE(ReadMapObjGroup(group, {true, strips}, nullptr));
    return group;
  }
  // The bytes of a block's buffer as the device holds them.
  static std::vector<uint8_t> Contents(VBBList::Block* block) {
    auto* at = static_cast<uint8_t*>(GxBufLock(block->m_buffer));
    // The bytes are copied while the buffer is locked, since the pointer is good only until the
    // unlock.
    std::vector<uint8_t> bytes(at, at + GxBufSize(block->m_buffer));
    GxBufUnlock(block->m_buffer, 0);
    return bytes;
  }

  CMapObj* m_mapObj = nullptr;
  WmoGroupRec m_groups[2];
};

}  // namespace

TEST_F(MapObjGroupBufferTest, InteriorVerticesCarryTheirColoursExteriorOnesNone) {
  // The test device writes colours red first; the pool is exterior (flag 0x8).
  m_groups[0].colours = {0x11223344, 0x55667788, 0x99AABBCC, 0xDDEEFF00};
  for (uint32_t g = 0; g < 2; ++g) {
    SCOPED_TRACE(g);
    CMapObjGroup* group = Read(g, false);
    // An interior vertex is position 12, normal 12, colour 4 and texture coordinates 8, 36 bytes
    // in all. Without the colour it is 32.
    uint32_t stride = g == 0 ? 36 : 32;
    EXPECT_EQ(group->m_vertexBufferSize, 4 * stride);
    MapObjVertexBufferList()->Alloc(&group->m_vertexVB, stride, group->m_vertexCount);
    ASSERT_NE(group->m_vertexVB, nullptr);
    group->FillVertexBuffer();
    EXPECT_TRUE(GxBufValid(group->m_vertexVB->m_buffer));
    std::vector<uint8_t> bytes = Contents(group->m_vertexVB);
    ASSERT_EQ(bytes.size(), 4u * stride);
    float pos[3], normal[3], uv[2];
    // Vertex 2 is the one checked. Its texture coordinates are the last 8 bytes in both layouts,
    // at offset 28 with a colour and 24 without, so they are found from the end of the stride.
    memcpy(pos, &bytes[stride * 2], 12);
    memcpy(normal, &bytes[stride * 2 + 12], 12);
    memcpy(uv, &bytes[stride * 2 + stride - 8], 8);
    EXPECT_EQ(pos[0], 1.0f);
    EXPECT_EQ(pos[1], 1.0f);
    EXPECT_EQ(normal[2], 1.0f);
    EXPECT_EQ(uv[0], 1.0f);
    EXPECT_EQ(uv[1], 1.0f);
    if (g == 0) {
      // Stored b, g, r, a = CC BB AA 99; written r, g, b, a.
      EXPECT_EQ(std::vector<uint8_t>(&bytes[2 * 36 + 24], &bytes[2 * 36 + 28]),
                (std::vector<uint8_t>{0xAA, 0xBB, 0xCC, 0x99}));
    }
    // Unload gives the block back to the list, which clears the group's pointer.
    group->Unload();
    EXPECT_EQ(group->m_vertexVB, nullptr);
  }
}

// An interior group without MOCV draws white and opaque.
TEST_F(MapObjGroupBufferTest, InteriorWithoutColoursIsWhiteOpaque) {
  m_groups[0].colours.clear();
  CMapObjGroup* group = Read(0, false);
  MapObjVertexBufferList()->Alloc(&group->m_vertexVB, 36, group->m_vertexCount);
  group->FillVertexBuffer();
  std::vector<uint8_t> bytes = Contents(group->m_vertexVB);
  for (uint32_t v = 0; v < 4; ++v) {
    EXPECT_EQ(std::vector<uint8_t>(&bytes[v * 36 + 24], &bytes[v * 36 + 28]),
              (std::vector<uint8_t>{255, 255, 255, 255}));
  }
  uint32_t face = 0;
  NQuorrel::CImVector colour;
  // White is what the buffer gets; a colour lookup on the same group still reports that there is
  // none.
  EXPECT_FALSE(group->GetColorAtPoint({0, 0, 0}, 0, &colour, &face));
  group->Unload();
}

TEST_F(MapObjGroupBufferTest, IndicesComeFromStripsWhenTheyAreInUse) {
  for (bool strips : {false, true}) {
    SCOPED_TRACE(strips);
    CMapObjGroup* group = Read(0, strips);
    // The buffer size is in bytes with two to an index: 12 bytes for the list's six indices, 8 for
    // the strip's four.
    uint32_t count = group->m_indexBufferSize / 2;
    MapObjIndexBufferList()->Alloc(&group->m_indexVB, 2, count);
    ASSERT_NE(group->m_indexVB, nullptr);
    group->FillIndexBuffer();
    std::vector<uint8_t> bytes = Contents(group->m_indexVB);
    std::vector<uint16_t> indices(count);
    memcpy(indices.data(), bytes.data(), count * 2);
    // The strip 0, 1, 3, 2 stands for the triangles (0, 1, 3) and (1, 3, 2). They cover the same
    // quad as the list but split it along the other diagonal.
    EXPECT_EQ(indices, strips ? (std::vector<uint16_t>{0, 1, 3, 2}) : (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    group->Unload();
  }
}
