/*
 * Tests detail doodads from parsing a model, through placing instances on a chunk, to the draw. A
 * test either fills a set by hand with DetailDoodadInstAdd or lets DetailDoodadChunkCreate fill
 * one from the fixture chunk, then calls WaitForReads before it expects a draw. Results are read
 * from the set's slots, the recording device and the message list. Sets and buffers are pooled and
 * counted, so a set has to be released before the doodads shut down; the death test leaves one
 * held to see the count fail.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "DetailDoodadFixture.h"
#include "Gx/CGxDevice/CGxBuffer.h"
#include "Gx/CGxDevice/CGxTex.h"
#include "Gx/GxApi/GxApi.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/CRandom.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "World.h"

using NQuorrel::C3Vector;
using NQuorrel::C4Plane;

namespace {

// Level ground for sets filled by hand, where the tilt plays no part.
const C4Plane kUp(C3Vector(0, 0, 1), 0);

uint32_t Instances(const CDetailDoodadInst* inst, uint32_t slot) { return inst->m_slots[slot].m_instances.Count(); }

}  // namespace

TEST_F(DetailDoodadTest, KindsFollowTheTableTags) {
  // The count covers tags 0 to 4 whether or not a row has them; it is not the number of rows,
  // whose tags are 0 to 3 and 7.
  EXPECT_EQ(uint32_t(DD_KINDS), DetailDoodadKindCount());
  EXPECT_STREQ("Test\\Tuft.mdl", DetailDoodadKind(DD_TUFT)->m_fileName);
  EXPECT_EQ(nullptr, DetailDoodadKind(DD_NONE)) << "no row has tag 4; the row with tag 7 is left out";
  EXPECT_NE(nullptr, DetailDoodadAlphaRamp());
}

TEST_F(DetailDoodadTest, ParseModelKeepsPositionNormalAndFirstTexCoord) {
  // This object stands outside the table of kinds and is parsed straight from memory, so the test
  // unloads it itself.
  CDetailDoodadData data;
  data.m_fileName = "Test\\Tuft.mdx";
  std::vector<uint8_t> image = DetailTestModel();
  ASSERT_TRUE(data.ParseModel(image.data(), uint32_t(image.size()))) << (Messages().empty() ? "" : Messages()[0]);
  ASSERT_NE(nullptr, data.m_geom);
  ASSERT_EQ(8u, data.m_geom->m_vertices.Count());
  ASSERT_EQ(12u, data.m_geom->m_indices.Count());
  // Vertex 2 is a top right corner: x 0.5, z 1.0 and texture coordinate (1, 0).
  const CDetailDoodadVertex& top = data.m_geom->m_vertices[2];
  EXPECT_FLOAT_EQ(0.5f, top.position.x);
  EXPECT_FLOAT_EQ(1.0f, top.position.z);
  EXPECT_FLOAT_EQ(1.0f, top.normal.z);
  EXPECT_FLOAT_EQ(1.0f, top.u);
  EXPECT_FLOAT_EQ(0.0f, top.v);
  // The last of the 12 indices names the last of the 8 vertices, so the list was read to its end.
  EXPECT_EQ(7u, data.m_geom->m_indices[11]);
  EXPECT_NE(nullptr, data.m_texture);
  EXPECT_TRUE(Messages().empty()) << Messages()[0];
  data.Unload();
}

TEST_F(DetailDoodadTest, ModelNamesEndingInLLoadTheMdxFile) {
  CDetailDoodadInst* inst = DetailDoodadInstCreate();
  DetailDoodadInstAdd(inst, DD_TUFT, C3Vector(), 0, kUp);
  WaitForReads();
  EXPECT_EQ(1u, DetailDoodadKind(DD_TUFT)->m_loaded);
  EXPECT_NE(nullptr, DetailDoodadKind(DD_TUFT)->m_geom) << "Tuft.mdl was read as Tuft.mdx";
  // The file's bytes are not kept once the geometry has been built from them.
  EXPECT_EQ(nullptr, DetailDoodadKind(DD_TUFT)->m_fileBuffer);
  DetailDoodadInstDestroy(inst);
}

TEST_F(DetailDoodadTest, AMissingModelIsTriedOncePerMapLoadAndHidesNothingElse) {
  CDetailDoodadInst* inst = DetailDoodadInstCreate();
  // Five adds of the same kind leave one message, because the failure is remembered for the kind
  // until DetailDoodadResetMissing.
  for (int i = 0; i < 5; ++i) DetailDoodadInstAdd(inst, DD_MISSING, C3Vector(), 0, kUp);
  DetailDoodadInstAdd(inst, DD_FLOWER, C3Vector(), 0, kUp);
  ASSERT_EQ(1u, Messages().size());
  EXPECT_NE(std::string::npos, Messages()[0].find("World\\NoDXT\\Detail\\Test\\Missing.mdx not found"));
  EXPECT_EQ(int32_t(DD_FLOWER), inst->m_slots[0].m_doodadId) << "the missing kind takes no slot";
  EXPECT_EQ(-1, inst->m_slots[1].m_doodadId);
  WaitForReads();
  DetailDoodadInstRender(inst);
  EXPECT_EQ(1u, Draws()) << "the flower is drawn";
  DetailDoodadResetMissing();
  DetailDoodadInstAdd(inst, DD_MISSING, C3Vector(), 0, kUp);
  EXPECT_EQ(2u, Messages().size()) << "a new map load tries it once more";
  DetailDoodadInstDestroy(inst);
}

TEST_F(DetailDoodadTest, ADamagedModelIsRefusedWithOneMessage) {
  CDetailDoodadInst* inst = DetailDoodadInstCreate();
  DetailDoodadInstAdd(inst, DD_BAD, C3Vector(), 0, kUp);
  WaitForReads();
  // m_loaded tells that the read has finished, not that it succeeded; a refused model is known by
  // its null geometry.
  EXPECT_EQ(1u, DetailDoodadKind(DD_BAD)->m_loaded);
  EXPECT_EQ(nullptr, DetailDoodadKind(DD_BAD)->m_geom);
  // Adding the refused kind again and rendering it bring no second message and no draw.
  DetailDoodadInstAdd(inst, DD_BAD, C3Vector(), 0, kUp);
  DetailDoodadInstRender(inst);
  ASSERT_EQ(1u, Messages().size());
  EXPECT_NE(std::string::npos, Messages()[0].find("Test\\Bad.mdx refused"));
  EXPECT_EQ(0u, Draws());
  DetailDoodadInstDestroy(inst);
}

TEST_F(DetailDoodadTest, AddChoosesTheKindsSlotThenAnEmptyOneAndDropsAThirdKind) {
  struct Case {
    uint32_t id;
    int32_t slot0, slot1;
    uint32_t n0, n1;
  };
  // The rows run in order on one set, so each expects the state the row before it left. After the
  // third row the slots hold two tufts and one flower, and the last three adds must change
  // nothing.
  const Case cases[] = {
      {DD_TUFT, DD_TUFT, -1, 1, 0},        {DD_FLOWER, DD_TUFT, DD_FLOWER, 1, 1},
      {DD_TUFT, DD_TUFT, DD_FLOWER, 2, 1}, {DD_BAD, DD_TUFT, DD_FLOWER, 2, 1},  // a third kind
      {DD_NONE, DD_TUFT, DD_FLOWER, 2, 1},                                      // no kind has the tag
      {99, DD_TUFT, DD_FLOWER, 2, 1},                                           // past the table
  };
  CDetailDoodadInst* inst = DetailDoodadInstCreate();
  for (const Case& c : cases) {
    DetailDoodadInstAdd(inst, c.id, C3Vector(1, 2, 3), 1, kUp);
    EXPECT_EQ(c.slot0, inst->m_slots[0].m_doodadId) << c.id;
    EXPECT_EQ(c.slot1, inst->m_slots[1].m_doodadId) << c.id;
    EXPECT_EQ(c.n0, Instances(inst, 0)) << c.id;
    EXPECT_EQ(c.n1, Instances(inst, 1)) << c.id;
  }
  const CDetailDoodadInstAdd& add = inst->m_slots[0].m_instances[0];
  EXPECT_EQ(1u, add.shadowed);
  EXPECT_EQ(uint32_t(DD_TUFT), add.doodadId);
  EXPECT_FLOAT_EQ(2.0f, add.position.y);
  DetailDoodadInstDestroy(inst);
  CDetailDoodadInst* again = DetailDoodadInstCreate();
  // Only the address of the destroyed set is compared. The same memory must come back with its
  // slots empty, or old instances would turn up in another chunk.
  EXPECT_EQ(inst, again) << "sets come back from the pool";
  EXPECT_EQ(-1, again->m_slots[0].m_doodadId);
  EXPECT_EQ(0u, Instances(again, 0));
  DetailDoodadInstDestroy(again);
}

TEST_F(DetailDoodadTest, PlacementRestsEveryDoodadOnItsCellsTriangle) {
  DetailDoodadChunkCreate(&m_chunk);
  CDetailDoodadInst* inst = m_chunk.m_detailDoodadInst;
  ASSERT_NE(nullptr, inst);
  // 16 samples of 4 doodads: columns (k + i) & 3 name the tuft and the flower once each.
  EXPECT_EQ(16u, Instances(inst, 0));
  EXPECT_EQ(16u, Instances(inst, 1));
  for (const CDetailDoodadSlot& slot : inst->m_slots) {
    for (uint32_t i = 0; i < slot.m_instances.Count(); ++i) {
      const CDetailDoodadInstAdd& add = slot.m_instances[i];
      // The chunk reaches from 0 down to about -33.33 on both axes; the bound leaves a little room
      // for rounding.
      EXPECT_GE(add.position.x, -33.34f);
      EXPECT_LE(add.position.x, 0.0f);
      EXPECT_GE(add.position.y, -33.34f);
      EXPECT_LE(add.position.y, 0.0f);
      // Every vertex lies on one plane, so whichever triangle a doodad falls on, its height must
      // equal the plane's at that spot.
      EXPECT_NEAR(DetailTestHeight(add.position.x, add.position.y), add.position.z, 1e-3f);
      // The plane z = 0.1x + 0.2y + 3 has the normal (-0.1, -0.2, 1) divided by its length, about
      // 1.025, which gives roughly 0.976 for z and -0.098 for x.
      float len = std::sqrt(0.1f * 0.1f + 0.2f * 0.2f + 1.0f);
      EXPECT_NEAR(1.0f / len, add.plane.normal.z, 1e-4f);
      EXPECT_NEAR(-0.1f / len, add.plane.normal.x, 1e-4f);
      // The fixture's shadow map is all zero, which means no shadow.
      EXPECT_EQ(0u, add.shadowed);
    }
  }
}

TEST_F(DetailDoodadTest, PlacementDrawsTwoNumbersPerDoodadEvenWhenNoneIsPlaced) {
  struct Case {
    uint16_t effect;
    int32_t frill;
    uint32_t placed;
    uint32_t draws;  // random numbers taken
  };
  // A sample takes two numbers and each of its doodads two more, placed or not. The first row has
  // 16 samples of 4 doodads: 32 + 128 = 160 numbers. Two of the effect's four tags are none, so 32
  // of the 64 doodads are placed.
  const Case cases[] = {
      {GE_TUFT_FLOWER, 16, 32, 16 * 2 + 16 * 4 * 2},
      {GE_NOTHING, 16, 0, 16 * 2 + 16 * 8 * 2},  // density 0 means 8
      {GE_TUFT_FLOWER, 1, 2, 2 + 4 * 2},
      {GE_TUFT_FLOWER, 128, 256, 128 * 2 + 128 * 4 * 2},
      {0x7777, 16, 0, 16 * 2},  // no such effect: the cell is skipped
      {0xFFFF, 16, 0, 16 * 2},  // no effect
  };
  for (const Case& c : cases) {
    m_layer.m_effect = c.effect;
    DetailDoodadSetFrillDensity(c.frill);
    // The copy is taken anew for each case, because the chunk's own generator runs on from one
    // case to the next. Stepped by the expected number of draws, it must end in the same state as
    // the chunk's.
    NQuorrel::CRandom reference = m_chunk.m_random;
    for (uint32_t i = 0; i < c.draws; ++i) NQuorrel::CRandomNextUInt32(reference);
    DetailDoodadChunkCreate(&m_chunk);
    EXPECT_EQ(c.placed, Instances(m_chunk.m_detailDoodadInst, 0) + Instances(m_chunk.m_detailDoodadInst, 1))
        << c.effect << " " << c.frill;
    EXPECT_EQ(reference.m_sum, m_chunk.m_random.m_sum) << c.effect << " " << c.frill;
    DetailDoodadChunkDestroy(&m_chunk);
  }
}

TEST_F(DetailDoodadTest, MaskedHoledAndUnsettledCellsTakeNothing) {
  struct Case {
    const char* what;
    uint8_t mask;
    uint16_t holes;
    uint16_t layerRow;
    uint32_t layers;
  };
  // A row of the layer map has two bits for each of eight cells, so 0x5555 names layer 1 in all of
  // them and 0xFFFF layer 3. Both are past the layers the chunk has in those cases.
  const Case cases[] = {
      {"every cell excluded", 0xFF, 0, 0, 1},
      {"every block a hole", 0, 0xFFFF, 0, 1},
      {"layer 1 of a chunk of one layer", 0, 0, 0x5555, 1},
      {"layer 3 of a chunk of two layers", 0, 0, 0xFFFF, 2},
  };
  for (const Case& c : cases) {
    std::memset(m_mask, c.mask, sizeof(m_mask));
    m_header.holes = c.holes;
    for (uint16_t& row : m_layerMap) row = c.layerRow;
    m_chunk.m_nLayers = c.layers;
    // A chunk that claims two layers needs both pointers set.
    m_chunk.m_layerList[1] = c.layers > 1 ? &m_layer : nullptr;
    DetailDoodadChunkCreate(&m_chunk);
    // A chunk with layers gets a set even when nothing could be placed; only the chunk without
    // layers, below, gets none.
    ASSERT_NE(nullptr, m_chunk.m_detailDoodadInst) << c.what;
    EXPECT_EQ(0u, Instances(m_chunk.m_detailDoodadInst, 0) + Instances(m_chunk.m_detailDoodadInst, 1)) << c.what;
    DetailDoodadChunkDestroy(&m_chunk);
  }
  m_chunk.m_layerList[1] = nullptr;
  m_chunk.m_nLayers = 0;
  DetailDoodadChunkCreate(&m_chunk);
  EXPECT_EQ(nullptr, m_chunk.m_detailDoodadInst) << "a chunk without layers gets no set";
}

TEST_F(DetailDoodadTest, ShadowedSpotsAreDrawnGrey) {
  // All bits set puts the whole chunk in shadow.
  std::memset(m_shadow, 0xFF, sizeof(m_shadow));
  DetailDoodadChunkCreate(&m_chunk);
  CDetailDoodadInst* inst = m_chunk.m_detailDoodadInst;
  WaitForReads();
  DetailDoodadInstRender(inst);
  ASSERT_EQ(2u, Draws());
  const CDetailDoodadSlot& slot = inst->m_slots[0];
  EXPECT_EQ(1u, slot.m_instances[0].shadowed);
  // In the baked vertex the colour follows a position and a normal of 12 bytes each, hence byte
  // 24.
  const uint8_t* bytes = static_cast<const uint8_t*>(GxBufLock(slot.m_vtxBuf));
  uint32_t colour;
  std::memcpy(&colour, bytes + 24, 4);
  GxBufUnlock(slot.m_vtxBuf, 0);
  EXPECT_EQ(0xFFC0C0C0u, colour);
}

TEST_F(DetailDoodadTest, RenderBakesEachKindIntoOneDrawWithTheFade) {
  DetailDoodadChunkCreate(&m_chunk);
  CDetailDoodadInst* inst = m_chunk.m_detailDoodadInst;
  DetailDoodadInstRender(inst);
  EXPECT_EQ(0u, Draws()) << "not ready while the models are read";
  WaitForReads();
  // A value other than the usual 128 shows that the render state is taken from this global.
  CWorld::s_detailDoodadAlpha = 90;
  DetailDoodadInstRender(inst);
  ASSERT_EQ(2u, Draws());
  const CGxBatch& batch = m_device->m_events.back().batch;
  EXPECT_EQ(uint32_t(GxPrim_Triangles), batch.m_primType);
  // 16 instances of 12 indices and 8 vertices make 192 indices, the highest of them 127.
  EXPECT_EQ(16u * 12u, batch.m_count);
  EXPECT_EQ(16u * 8u - 1u, batch.m_maxIndex);
  // The last instance's top right corner: its position plus the model's.
  const CDetailDoodadInstAdd& last = inst->m_slots[1].m_instances[15];
  // Instance 15 starts at vertex 120 and its corner is vertex 122. The model is moved to its place
  // without being turned or scaled, so the corner is a plain sum.
  const C3Vector& drawn = m_device->m_drawPositions.back()[15 * 8 + 2];
  EXPECT_FLOAT_EQ(last.position.x + 0.5f, drawn.x);
  EXPECT_FLOAT_EQ(last.position.z + 1.0f, drawn.z);
  int32_t value = 0;
  GxRsGet(GxRs_AlphaRef, &value);
  EXPECT_EQ(90, value);
  // The second texture stage carries the ramp, with coordinates generated from the eye-space
  // position, so the fade follows the distance without being baked into the vertices.
  GxRsGet(EGxRenderState(GxRs_TexGen0 + 1), &value);
  EXPECT_EQ(int32_t(GxTexGen_EyeLinear), value);
  GxRsGet(GxRs_Culling, &value);
  EXPECT_EQ(1, value);
  void* ramp = nullptr;
  GxRsGet(EGxRenderState(GxRs_Texture0 + 1), &ramp);
  EXPECT_EQ(static_cast<void*>(DetailDoodadAlphaRamp()), ramp);
  // The global outlives the test, so later tests need the usual value back.
  CWorld::s_detailDoodadAlpha = 128;

  // Redrawn from the same buffers; released, rebuilt from the free stack.
  uint32_t made = DetailDoodadBufCreateCount();
  CGxBuf* vtx = inst->m_slots[0].m_vtxBuf;
  DetailDoodadInstRender(inst);
  EXPECT_EQ(vtx, inst->m_slots[0].m_vtxBuf);
  DetailDoodadInstReleaseBuffers(inst);
  EXPECT_EQ(nullptr, inst->m_slots[0].m_vtxBuf);
  DetailDoodadInstRender(inst);
  // Three renders of two slots each; the render before the models arrived drew nothing.
  EXPECT_EQ(6u, Draws());
  EXPECT_EQ(made, DetailDoodadBufCreateCount()) << "released buffers are reused";
  // One vertex and one index buffer for each of the two slots.
  EXPECT_EQ(4u, made);
}

// A doodad within 2 units of the eye is left out, the others drawn in the runs around
// it; one just beyond is drawn.
TEST_F(DetailDoodadTest, DoodadsAtTheEyeAreLeftOutOfTheDraw) {
  CDetailDoodadInst* inst = DetailDoodadInstCreate();
  // The three tufts own indices 0 to 11, 12 to 23 and 24 to 35, so leaving out the middle one
  // splits the draw into two runs of 12.
  for (float x : {0.0f, 5.0f, 10.0f}) DetailDoodadInstAdd(inst, DD_TUFT, C3Vector(x, 0, 0), 0, kUp);
  WaitForReads();
  struct Case {
    C3Vector eye;
    std::vector<std::pair<uint32_t, uint32_t>> runs;  // first index, count
  };
  // In the third row the eye is 1.5 units from the last tuft, which ends the run at 24. In the
  // fourth it is 2.1 above the middle one, so all 36 indices go in one draw.
  const Case kCases[] = {{C3Vector(5, 0, 1), {{0, 12}, {24, 12}}},
                         {C3Vector(0, 0, 1.9f), {{12, 24}}},
                         {C3Vector(10, 1.5f, 0), {{0, 24}}},
                         {C3Vector(5, 0, 2.1f), {{0, 36}}}};
  for (const Case& c : kCases) {
    NQuorrel::C44Matrix world;
    // Moving the world by the negated position puts the eye at c.eye in the set's own space.
    world.Translate(C3Vector(-c.eye.x, -c.eye.y, -c.eye.z));
    GxXformSet(GxXform_World, world);
    m_device->ClearEvents();
    DetailDoodadInstRender(inst);
    // This must stop the test on a mismatch, since the loop below indexes c.runs once for each
    // draw.
    ASSERT_EQ(c.runs.size(), Draws()) << c.eye.x << "," << c.eye.z;
    uint32_t n = 0;
    for (const auto& e : m_device->m_events) {
      if (e.kind != CGxDeviceRecording::Rec_Draw) continue;
      EXPECT_EQ(c.runs[n].first, e.batch.m_start) << n;
      EXPECT_EQ(c.runs[n].second, e.batch.m_count) << n;
      // The runs share one vertex buffer, so the highest index covers all three tufts even when
      // one is left out.
      EXPECT_EQ(3u * 8u - 1u, e.batch.m_maxIndex);
      ++n;
    }
  }
  DetailDoodadInstDestroy(inst);
}

TEST_F(DetailDoodadTest, TheFadeIsFullTo66UnitsOfEyeDepthAndNoneFrom99) {
  const NQuorrel::C44Matrix m = DetailDoodadFadeMatrix();
  struct Case {
    float y, z, u, v;
  };
  // Along the depth u is (z - 66) / 33, so 82.5 gives 0.5 and 0 gives -2; across it v is y / 33,
  // so -16.5 gives -0.5.
  for (const Case& c : {Case{0, 66, 0, 0}, Case{0, 99, 1, 0}, Case{33, 82.5f, 0.5f, 1}, Case{-16.5f, 0, -2, -0.5f}}) {
    // Row vector (0, y, z, 1) times the matrix.
    float u = c.y * m.b0 + c.z * m.c0 + m.d0;
    float v = c.y * m.b1 + c.z * m.c1 + m.d1;
    EXPECT_NEAR(c.u, u, 1e-5f) << c.z;
    EXPECT_NEAR(c.v, v, 1e-5f) << c.y;
  }
}

TEST_F(DetailDoodadTest, ASlotStaysWithinOneSixteenBitBatch) {
  CDetailDoodadInst* inst = DetailDoodadInstCreate();
  for (uint32_t i = 0; i < 70000; ++i) DetailDoodadInstAdd(inst, DD_TUFT, C3Vector(), 0, kUp);
  // The adds past the limit are dropped without ending the test.
  EXPECT_LT(Instances(inst, 0), 65536u);
  WaitForReads();
  DetailDoodadInstRender(inst);
  ASSERT_EQ(1u, Draws());
  const CGxBatch& batch = m_device->m_events.back().batch;
  // 65535 / 12 is 5461 whole tufts, which makes 65532 indices and a highest index of 5461 * 8 - 1
  // = 43687.
  EXPECT_EQ(65535u / 12u * 12u, batch.m_count) << "as many whole tufts as 65,535 indices hold";
  EXPECT_EQ(65535u / 12u * 8u - 1u, batch.m_maxIndex);
  const uint16_t* indices = static_cast<const uint16_t*>(GxBufLock(inst->m_slots[0].m_idxBuf));
  // The last tuft's base is 5460 * 8 = 43680 and its last index 7, so 43687 still fits in 16 bits.
  EXPECT_EQ(batch.m_maxIndex, indices[batch.m_count - 1u]) << "the base never wraps";
  GxBufUnlock(inst->m_slots[0].m_idxBuf, 0);
  DetailDoodadInstDestroy(inst);
}

TEST_F(DetailDoodadTest, IdleTimersReleaseBuffersThenTheSet) {
  DetailDoodadChunkCreate(&m_chunk);
  WaitForReads();
  DetailDoodadInstRender(m_chunk.m_detailDoodadInst);
  // After 5.5 idle seconds the buffers are gone but the 16 placed tufts remain, so the set can be
  // baked again without a new placement. After 10.5 the set goes too.
  m_chunk.m_idleSeconds = 5.5f;
  DetailDoodadChunkIdle(&m_chunk);
  ASSERT_NE(nullptr, m_chunk.m_detailDoodadInst);
  EXPECT_EQ(nullptr, m_chunk.m_detailDoodadInst->m_slots[0].m_vtxBuf);
  EXPECT_EQ(16u, Instances(m_chunk.m_detailDoodadInst, 0));
  m_chunk.m_idleSeconds = 10.5f;
  DetailDoodadChunkIdle(&m_chunk);
  EXPECT_EQ(nullptr, m_chunk.m_detailDoodadInst);
}

using DetailDoodadDeathTest = DetailDoodadTest;

// The statement runs in a child process, so the set it leaves held does not upset this process's
// own TearDown. The threadsafe style starts that child afresh instead of carrying on from a fork,
// which matters in a program with other threads.
TEST_F(DetailDoodadDeathTest, ShutdownWithASetStillHeldFailsTheBufferCount) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        CDetailDoodadInst* inst = DetailDoodadInstCreate();
        DetailDoodadInstAdd(inst, DD_TUFT, C3Vector(), 0, kUp);
        WaitForReads();
        DetailDoodadInstRender(inst);
        DetailDoodadShutdown();
      },
      "g_gxBufCreateCount==g_gxBufDestroyCount");
}

TEST_F(DetailDoodadTest, TheRampFadesFromAlpha252To0AcrossItsColumns) {
  CGxTex* ramp = DetailDoodadAlphaRamp();
  ASSERT_NE(nullptr, ramp);
  EXPECT_EQ(64u, ramp->m_width);
  EXPECT_EQ(8u, ramp->m_height);
  // The fill answers the latch with the texels and a pitch of four bytes a texel.
  uint32_t pitch = 0;
  const void* pixels = nullptr;
  // The fill is called directly, as the device would call it, and hands back its texels through
  // the last two arguments.
  ramp->m_userFunc(GxTex_Latch, 64, 8, 0, 0, ramp->m_userArg, pitch, pixels);
  ASSERT_NE(nullptr, pixels);
  EXPECT_EQ(256u, pitch);
  // Alpha is 4 * (63 - column): 252 in column 0, 124 in column 32 and 0 in column 63, over
  // constant white. Checking the first and last row shows that it does not vary down the texture.
  const uint32_t* texels = static_cast<const uint32_t*>(pixels);
  for (uint32_t row : {0u, 7u})
    for (uint32_t column : {0u, 1u, 32u, 63u})
      EXPECT_EQ((4u * (63u - column)) << 24 | 0x00FFFFFFu, texels[row * 64 + column]) << row << "," << column;
}

TEST_F(DetailDoodadTest, ARebuiltSetContinuesTheChunksSequence) {
  // Creating the doodads advances the chunk's generator, so its state has to be copied before the
  // first create.
  NQuorrel::CRandom seeded = m_chunk.m_random;
  DetailDoodadChunkCreate(&m_chunk);
  const C3Vector first = m_chunk.m_detailDoodadInst->m_slots[0].m_instances[0].position;
  DetailDoodadChunkDestroy(&m_chunk);
  DetailDoodadChunkCreate(&m_chunk);
  const C3Vector again = m_chunk.m_detailDoodadInst->m_slots[0].m_instances[0].position;
  // One coordinate might repeat by chance, so a difference in either is enough.
  EXPECT_TRUE(first.x != again.x || first.y != again.y) << "a rebuilt chunk gets other places";
  DetailDoodadChunkDestroy(&m_chunk);
  m_chunk.m_random = seeded;
  DetailDoodadChunkCreate(&m_chunk);
  const C3Vector replay = m_chunk.m_detailDoodadInst->m_slots[0].m_instances[0].position;
  EXPECT_FLOAT_EQ(first.x, replay.x) << "the same seed, the same places";
  EXPECT_FLOAT_EQ(first.y, replay.y);
}
