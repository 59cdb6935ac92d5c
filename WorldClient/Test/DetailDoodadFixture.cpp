/*
 * Builds and takes down the world the detail-doodad tests run in. SetUp starts the services,
 * writes the model and texture files, initializes the doodads once the tables are loaded, and
 * fills in a chunk that points into the fixture's own arrays. TearDown releases the chunk's
 * doodads first, then shuts the services down. Messages gather in one static list, emptied for
 * each test.
 */
#include "DetailDoodadFixture.h"

#include <map>

#include "ClientDBRead.h"
#include "DBClient.h"
#include "DetailModelWriter.h"
#include "Gx/GxApi/GxApi.h"
#include "Quorrel/C44Matrix.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "Services/SysMsg/SysMsg.h"
#include "Services/Texture/Texture.h"
#include "TestChunkGrid.h"
#include "TestClientDB.h"
#include "TestTgaWriter.h"
#include "WorldTestTables.h"

namespace {

// Columns left out of the maps become 0 or an empty string. The table's column kinds, not the
// maps, decide which map is consulted.
void Row(dbtest::KdbcWriter& w, std::map<size_t, int32_t> values, std::map<size_t, std::string> texts = {}) {
  w.Row();
  for (size_t c = 0; c < w.Kinds().size(); ++c) {
    if (w.Kinds()[c] == 's')
      w.Str(texts.count(c) ? texts[c] : "");
    else
      w.I32(values.count(c) ? values[c] : 0);
  }
}

// Once per process: the tables are globals that stay loaded.
void LoadTables() {
  // One table stands for both, since they are loaded together.
  if (g_groundEffectDoodadDB.IsLoaded()) return;
  dbtest::KdbcWriter doodads(GroundEffectDoodadRec::kColumnKinds);
  Row(doodads, {{0, 1}, {1, DD_TUFT}}, {{2, "Test\\Tuft.mdl"}});
  Row(doodads, {{0, 2}, {1, DD_FLOWER}}, {{2, "Test\\Flower.mdx"}});
  Row(doodads, {{0, 3}, {1, DD_MISSING}}, {{2, "Test\\Missing.mdx"}});
  Row(doodads, {{0, 4}, {1, DD_BAD}}, {{2, "Test\\Bad.mdx"}});
  Row(doodads, {{0, 5}, {1, 7}}, {{2, "Test\\Tuft.mdx"}});  // a tag past the table: left out
  LoadTestTable(&g_groundEffectDoodadDB, doodads);
  dbtest::KdbcWriter effects(GroundEffectTextureRec::kColumnKinds);
  // Columns 5 to 8 hold the four doodad tags, -1 for none, and column 9 the density.
  Row(effects, {{0, GE_TUFT_FLOWER}, {5, DD_TUFT}, {6, DD_FLOWER}, {7, -1}, {8, -1}, {9, 4}});
  Row(effects, {{0, GE_NOTHING}, {5, -1}, {6, -1}, {7, -1}, {8, -1}, {9, 0}});
  Row(effects, {{0, GE_MISSING}, {5, DD_MISSING}, {6, DD_FLOWER}, {7, DD_MISSING}, {8, DD_FLOWER}, {9, 2}});
  LoadTestTable(&g_groundEffectTextureDB, effects);
}

void Collect(const char* text, uint32_t) { DetailDoodadTest::Messages().push_back(text); }

}  // namespace

// Tests rely on these sizes: vertex 2 lies at x 0.5 and z 1.0.
std::vector<uint8_t> DetailTestModel() { return DetailModelImage("Test\\Blade.tga", 0.5f, 1.0f); }

std::vector<std::string>& DetailDoodadTest::Messages() {
  static std::vector<std::string> s_messages;
  return s_messages;
}

void DetailDoodadTest::SetUp() {
  GxDeviceFixture::SetUp();
  LoadTables();
  AsyncFileReadStart();
  TextureInitialize();
  SysMsgInitialize();
  Messages().clear();
  SysMsgSetCallback(Collect);
  m_install.Write("Data/World/NoDXT/Detail/Test/Tuft.mdx", DetailTestModel());
  m_install.Write("Data/World/NoDXT/Detail/Test/Flower.mdx", DetailTestModel());
  // The file exists and can be read, so a refusal comes from parsing it.
  m_install.Write("Data/World/NoDXT/Detail/Test/Bad.mdx", Bytes(64, 0x5A));
  TgaSpec spec;
  spec.width = spec.height = 8;
  spec.data = TgaPattern(8, 8, 3);
  m_install.Write("Data/Test/Blade.tga", TgaBytes(spec));
  DetailDoodadInitialize();

  // A chunk of one layer with the first ground effect, on the plane DetailTestHeight.
  for (uint32_t i = 0; i < MAP_CHUNK_VERTEX_COUNT; ++i) {
    const NQuorrel::C2Vector p = TestChunkVertexXY(i);
    m_chunk.m_vertices[i] = NQuorrel::C3Vector(p.x, p.y, DetailTestHeight(p.x, p.y));
  }
  m_layer.m_effect = GE_TUFT_FLOWER;
  m_chunk.m_layerList[0] = &m_layer;
  m_chunk.m_nLayers = 1;
  m_chunk.m_header = &m_header;
  // A test changes the chunk's cells by writing to these arrays.
  m_chunk.m_cellLayerMap = m_layerMap;
  m_chunk.m_detailDoodadMask = m_mask;
  m_chunk.m_mcsh = m_shadow;
  m_chunk.m_mcshSize = MAP_SHADOW_MAP_BYTES;
  m_chunk.m_random.SetSeed((33u << 16) | 31u);
  DetailDoodadSetFrillDensity(16);
  // The eye well above the chunk, as the scene's chunk-relative transform puts it.
  NQuorrel::C44Matrix above;
  // The eye is at height 50 while the ground runs from about -7 to 3, so no doodad is near enough
  // to be left out.
  above.Translate(NQuorrel::C3Vector(0, 0, -50));
  GxXformSet(GxXform_World, above);
  m_device->ClearEvents();
}

void DetailDoodadTest::TearDown() {
  DetailDoodadChunkDestroy(&m_chunk);
  // m_layer is declared after m_chunk and so is destroyed before it; the chunk must not still
  // point there.
  m_chunk.m_layerList[0] = nullptr;
  DetailDoodadShutdown();
  SysMsgSetCallback(nullptr);
  AsyncFileReadWaitAll();
  TextureDestroy();
  AsyncFileReadStop();
  GxDeviceFixture::TearDown();
}

void DetailDoodadTest::WaitForReads() {
  AsyncFileReadWaitAll();
  // Parsing the models delivered by the first wait starts texture reads, which this one delivers.
  AsyncFileReadWaitAll();
  for (uint32_t id : {DD_TUFT, DD_FLOWER})
    if (DetailDoodadKind(id)->m_texture) TextureGetGxTex(DetailDoodadKind(id)->m_texture, 1, nullptr);
}
