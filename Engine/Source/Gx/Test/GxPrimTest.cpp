/*
 * Checks how vertices and indices get from the caller to a draw: the vertex format tables, the
 * pointer path that interleaves separate arrays into a stream buffer, buffer binding, and
 * immediate mode between begin and end. The recording device keeps the events and the positions of
 * each draw, which the tests read back. Attribute masks tie the parts together, since the format
 * table, the dirty flags and the recorded draws use the same bits. The split tests put the vertex
 * number into x, so that gaps or repeats at a seam show up.
 */
#include <cstring>
#include <vector>

#include "TestGxDevice.h"

using namespace NQuorrel;

namespace {

class GxPrimTest : public GxDeviceFixture {};

TEST(GxVertexFormats, SizesOffsetsMasks) {
  // Rows are indexed by format number, and -1 marks an absent attribute. The mask bits are 0x001
  // position, 0x006 the two blend attributes, 0x008 normal, 0x010 colour, 0x020 and 0x040 the
  // coordinate sets. Row 4, for example, is 12 + 12 + 4 + 8 = 36 bytes with mask 0x039, so its
  // colour sits at 24 and its coordinates at 28.
  struct Row {
    uint32_t size, mask;
    int32_t normal, color, tex0, tex1;
  } rows[GxVertexBufferFormats_Last] = {
      {12, 0x001, -1, -1, -1, -1}, {24, 0x009, 12, -1, -1, -1}, {28, 0x019, 12, 24, -1, -1},
      {32, 0x029, 12, -1, 24, -1}, {36, 0x039, 12, 24, 28, -1}, {40, 0x069, 12, -1, 24, 32},
      {44, 0x079, 12, 24, 28, 36}, {16, 0x011, -1, 12, -1, -1}, {24, 0x031, -1, 12, 16, -1},
      {32, 0x071, -1, 12, 16, 24}, {20, 0x021, -1, -1, 12, -1}, {28, 0x061, -1, -1, 12, 20},
      {48, 0x06F, 20, -1, 32, 40}};
  for (uint32_t f = 0; f < GxVertexBufferFormats_Last; ++f) {
    EXPECT_EQ(rows[f].size, GxVertexFormatSize(f)) << f;
    EXPECT_EQ(rows[f].mask, GxVertexFormatDesc(f).m_mask) << f;
    EXPECT_EQ(rows[f].normal, s_vertexAttribOffset[f][GxVA_Normal]) << f;
    EXPECT_EQ(rows[f].color, s_vertexAttribOffset[f][GxVA_Color]) << f;
    EXPECT_EQ(rows[f].tex0, s_vertexAttribOffset[f][GxVA_TexCoord0]) << f;
    EXPECT_EQ(rows[f].tex1, s_vertexAttribOffset[f][GxVA_TexCoord1]) << f;
  }
  EXPECT_EQ(12u, GxVertexAttribOffset(GxVBF_PBNT0T1, GxVA_BlendWeight));
  EXPECT_EQ(16u, GxVertexAttribOffset(GxVBF_PBNT0T1, GxVA_BlendIndices));
  // Asking for an attribute the format lacks is fatal; callers do not get the -1 marker back.
  EXPECT_DEATH(GxVertexAttribOffset(GxVBF_PC, GxVA_Normal), "s_vertexAttribOffset\\[format\\]\\[attrib\\] != F");
  EXPECT_DEATH(GxVertexFormatSize(13), "format < GxVertexBufferFormats_Last");
}

// Incomplete primitives are dropped: 7 vertices make 7 / 2 = 3 lines or 7 / 3 = 2 triangles, and a
// strip or fan makes 7 - 2 = 5. A fan of one vertex must give 0, not wrap below zero.
TEST(GxPrimCount, Table) {
  EXPECT_EQ(7u, GxPrimCount(GxPrim_Points, 7));
  EXPECT_EQ(3u, GxPrimCount(GxPrim_Lines, 7));
  EXPECT_EQ(6u, GxPrimCount(GxPrim_LineStrip, 7));
  EXPECT_EQ(2u, GxPrimCount(GxPrim_Triangles, 7));
  EXPECT_EQ(5u, GxPrimCount(GxPrim_TriangleStrip, 7));
  EXPECT_EQ(5u, GxPrimCount(GxPrim_TriangleFan, 7));
  EXPECT_EQ(0u, GxPrimCount(GxPrim_TriangleFan, 1));
}

TEST_F(GxPrimTest, PointerPathWritesFormat8WithSwappedColour) {
  C3Vector pos[2] = {C3Vector(1, 2, 3), C3Vector(4, 5, 6)};
  CImVector col[2] = {CImVector(0x10, 0x20, 0x30, 0x40), CImVector(1, 2, 3, 4)};
  C2Vector tex[2] = {C2Vector(0.5f, 0.25f), C2Vector(1, 1)};
  // Colour format 1 stores red and blue swapped, while 0 keeps the bytes in the order of
  // CImVector.
  for (uint32_t colorFormat : {1u, 0u}) {
    m_device->m_caps.m_colorFormat = colorFormat;
    GxPrimVertexPtr(2, pos, 12, nullptr, 0, col, 4, tex, 8, nullptr, 0);
    CGxBuf* buf = m_device->m_streamBufs[GxPoolTarget_Vertex];
    // Position 12, colour 4 and coordinates 8 make a stride of 24, so colour is read at 12,
    // coordinates at 16 and the second vertex at 24.
    EXPECT_EQ(24u, buf->m_itemSize);
    EXPECT_EQ(0x031u, m_device->m_primVertexMask);
    const uint8_t* mem = static_cast<TSGrowableArray<uint8_t>*>(buf->m_pool->m_apiSpecific)->Ptr();
    const uint8_t want[2][4] = {{0x30, 0x20, 0x10, 0x40}, {0x10, 0x20, 0x30, 0x40}};
    EXPECT_EQ(0, memcmp(mem + 12, want[colorFormat ? 0 : 1], 4)) << colorFormat;
    float uv[2];
    memcpy(uv, mem + 16, 8);
    EXPECT_EQ(0.5f, uv[0]);
    float p[3];
    memcpy(p, mem + 24, 12);
    EXPECT_EQ(4.0f, p[0]);
  }
}

TEST_F(GxPrimTest, PointerPathLimits) {
  // One element over the limit, so the refused call also has real memory behind its count.
  std::vector<C3Vector> pos(Gx_MaxVertices + 1);
  GxPrimVertexPtr(Gx_MaxVertices, pos.data(), 12, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
  EXPECT_DEATH(GxPrimVertexPtr(Gx_MaxVertices + 1, pos.data(), 12, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0),
               "count <= Gx_MaxVertices");
  C2Vector uv[1];
  // Position with only the second coordinate set gives mask 0x041, which matches no row of the
  // format table.
  EXPECT_DEATH(GxPrimVertexPtr(1, pos.data(), 12, nullptr, 0, nullptr, 0, nullptr, 0, uv, 8),
               "unhandled vertex format");
  std::vector<uint16_t> indices(Gx_MaxIndices);
  GxPrimIndexPtr(Gx_MaxIndices, indices.data());
  EXPECT_EQ(uint32_t(Gx_MaxIndices), m_device->m_primIndexBuf->m_itemCount);
}

TEST_F(GxPrimTest, BatchChecks) {
  CGxBatch batches[3] = {};
  EXPECT_DEATH(GxPrimDrawBatches(batches, 3), "count <= Gx_MaxBatchCount");
  CGxPool* pool = GxPoolCreate(GxPoolTarget_Vertex, GxPoolUsage_Static, 64);
  CGxBuf* buf = GxBufCreate(pool, 4, 4, 0);
  GxBufLock(buf);
  EXPECT_DEATH(GxPrimDrawBatch(batches), "m_bufLocked\\[GxPoolTarget_Vertex\\] == nullptr");
  GxBufUnlock(buf, 0);
  GxBufDestroy(buf);
  GxPoolDestroy(pool);
}

TEST_F(GxPrimTest, BindingMarksOnlyChanges) {
  CGxPool* pool = GxPoolCreate(GxPoolTarget_Vertex, GxPoolUsage_Static, 1024);
  CGxBuf* buf = GxBufCreate(pool, 24, 10, 0);
  GxPrimVertexBuf(buf, GxVBF_PN);
  EXPECT_EQ(0x009u, m_device->m_primVertexDirty);
  // Cleared by hand, in place of the draw that would consume the dirty bits.
  m_device->m_primVertexDirty = 0;
  GxPrimVertexBuf(buf, GxVBF_PN);
  EXPECT_EQ(0u, m_device->m_primVertexDirty);
  // A lock and unlock may have changed the contents or their place, so binding the same buffer and
  // format again has to mark its attributes.
  GxBufLock(buf);
  GxBufUnlock(buf, 0);
  GxPrimVertexBuf(buf, GxVBF_PN);
  EXPECT_EQ(0x009u, m_device->m_primVertexDirty);
  m_device->m_primVertexDirty = 0;
  GxPrimVertexBuf(buf, GxVBF_PC);  // another stride, colour instead of normal
  // Position is marked for its new stride, normal because it goes away and colour because it
  // arrives: 0x001 + 0x008 + 0x010 = 0x019.
  EXPECT_EQ(0x019u, m_device->m_primVertexDirty);
  GxBufDestroy(buf);
  // Destroying a buffer also removes it from the bindings, so no later draw can reach freed memory
  // through them.
  EXPECT_EQ(nullptr, m_device->m_primVertexBuf[GxVA_Position]);
  GxPoolDestroy(pool);
}

TEST_F(GxPrimTest, DrawElementsNeedsLockedVertices) {
  uint16_t indices[3] = {0, 1, 2};
  // Without locked vertex pointers the call draws nothing and does not assert.
  GxPrimDrawElements(GxPrim_Triangles, 3, indices);
  EXPECT_EQ(0u, m_device->Count(CGxDeviceRecording::Rec_Draw));
  C3Vector pos[3];
  GxPrimLockVertexPtrs(3, pos, 12, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
  GxPrimDrawElements(GxPrim_Triangles, 3, indices);
  ASSERT_EQ(1u, m_device->Count(CGxDeviceRecording::Rec_Draw));
  GxScenePresent();
  EXPECT_EQ(1u, GxPerfCounterGet(GxPerfCounter_Primitives));
  EXPECT_EQ(1u, GxPerfCounterGet(GxPerfCounter_Batches));
  // Three 16-bit indices are 6 bytes, and three positions of 12 bytes are 36.
  EXPECT_EQ(6u, GxPerfCounterGet(GxPerfCounter_IndexBytes));
  EXPECT_EQ(36u, GxPerfCounterGet(GxPerfCounter_VertexBytes));
  EXPECT_DEATH(GxPrimLockVertexPtrs(3, pos, 12, nullptr, 0, nullptr, 0, pos, 4, nullptr, 0, nullptr, 0),
               "bone == nullptr");
}

// Immediate-mode primitives of any length reach the device in draws of at most
// Gx_MaxVertices vertices, split on primitive boundaries.
struct SplitCase {
  EGxPrim type;
  uint32_t vertices;
  uint32_t primitives;  // drawn in all
};

class GxImmediateSplitTest : public GxDeviceFixture, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(GxImmediateSplitTest, SplitsAndCarries) {
  const SplitCase& c = GetParam();
  GxPrimBegin(c.type);
  for (uint32_t i = 0; i < c.vertices; ++i) {
    GxPrimColor(CImVector(0, 0, 0, uint8_t(i)));
    // The vertex number is stored as a float, which is exact for the counts used here.
    GxPrimVertex(C3Vector(float(i), 0, 0));
  }
  GxPrimEnd();
  uint32_t primitives = 0;
  uint32_t expectNext = 0;
  for (uint32_t d = 0; d < m_device->m_events.size(); ++d) {
    const CGxDeviceRecording::Event& e = m_device->m_events[d];
    if (e.kind != CGxDeviceRecording::Rec_Draw) continue;
    EXPECT_LE(uint32_t(e.batch.m_count), Gx_MaxVertices);
    primitives += GxPrimCount(e.batch.m_primType, e.batch.m_count);
    EXPECT_EQ(0x079u, e.id);  // positions, normals, colours and the two units' coordinates
    const std::vector<C3Vector>& pos = m_device->m_drawPositions[d];
    ASSERT_FALSE(pos.empty());
    if (c.type == GxPrim_TriangleFan) {
      EXPECT_EQ(0.0f, pos[0].x);  // every part keeps the centre
      // Zero means no draw has been seen yet. In later parts of a fan the vertex after the centre
      // must repeat the last one of the part before, or a triangle would be lost at the seam.
      if (expectNext) {
        EXPECT_EQ(float(expectNext - 1), pos[1].x);
      }
    } else if (expectNext) {
      // A line strip repeats one vertex across the seam, a triangle strip two, and separate
      // primitives none. If a strip's first part ends at vertex N - 1, expectNext is N and the
      // next part starts at N - 2.
      uint32_t carried = c.type == GxPrim_LineStrip ? 1 : (c.type == GxPrim_TriangleStrip ? 2 : 0);
      EXPECT_EQ(float(expectNext - carried), pos[0].x);
    }
    expectNext = uint32_t(pos.back().x) + 1;
  }
  EXPECT_EQ(c.primitives, primitives);
  EXPECT_EQ(c.vertices, expectNext);
}

// The expected totals are those of the unsplit input, such as 70000 - 2 = 69998 for a strip and
// 70002 / 3 = 23334 for triangles, so splitting may neither add nor drop a primitive.
INSTANTIATE_TEST_SUITE_P(
    Types, GxImmediateSplitTest,
    ::testing::Values(SplitCase{GxPrim_Points, 70000, 70000}, SplitCase{GxPrim_Lines, 70000, 35000},
                      SplitCase{GxPrim_Triangles, 70002, 23334}, SplitCase{GxPrim_LineStrip, 70000, 69999},
                      SplitCase{GxPrim_TriangleStrip, 70000, 69998}, SplitCase{GxPrim_TriangleFan, 70000, 69998},
                      SplitCase{GxPrim_Triangles, 32766, 10922}, SplitCase{GxPrim_TriangleStrip, 32768, 32766}));

TEST_F(GxPrimTest, ImmediateStripKeepsWinding) {
  GxPrimBegin(GxPrim_TriangleStrip);
  // Ten vertices past the limit force a single split. Winding alternates along a strip, so a
  // second part starting on an odd triangle would face the wrong way.
  for (uint32_t i = 0; i < Gx_MaxVertices + 10; ++i) GxPrimVertex(C3Vector(float(i), 0, 0));
  GxPrimEnd();
  ASSERT_EQ(2u, m_device->m_drawPositions.size());
  // The first part holds an even vertex count, so the second starts on an even triangle.
  EXPECT_EQ(0u, m_device->m_drawPositions[0].size() % 2);
  EXPECT_EQ(float(Gx_MaxVertices - 2), m_device->m_drawPositions[1][0].x);
}

TEST_F(GxPrimTest, ImmediateNesting) {
  EXPECT_DEATH(GxPrimEnd(), "m_inBeginEnd == 1");
  GxPrimBegin(GxPrim_Lines);
  EXPECT_DEATH(GxPrimBegin(GxPrim_Lines), "m_inBeginEnd == 0");
  // A begin and end with no vertices between them sends no draw.
  GxPrimEnd();
  EXPECT_EQ(0u, m_device->Count(CGxDeviceRecording::Rec_Draw));
}

}  // namespace
