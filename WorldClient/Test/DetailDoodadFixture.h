// The detail-doodad tests' world: a recording device, a private installation with the
// tuft and flower models (written by the sample's model writer) and their textures,
// the two ground-effect tables, and a free-standing chunk on a tilted plane.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ChunkLayer.h"
#include "DetailDoodad.h"
#include "MapChunk.h"
#include "MapChunkFormat.h"
#include "TestGxDevice.h"
#include "TestTextureFiles.h"

// Kinds of the tests' GroundEffectDoodad table, by tag.
enum : uint32_t {
  DD_TUFT = 0,     // "Test\Tuft.mdl": loads Tuft.mdx
  DD_FLOWER = 1,   // "Test\Flower.mdx"
  DD_MISSING = 2,  // no such file
  DD_BAD = 3,      // a file that is not a model
  DD_NONE = 4,     // no row has this tag
  DD_KINDS = 5,
};
// Ground effects of the tests' GroundEffectTexture table.
enum : uint16_t {
  GE_TUFT_FLOWER = 1,  // tuft, flower, none, none; density 4
  GE_NOTHING = 2,      // all none; density 0 (8)
  GE_MISSING = 3,      // the missing kind, then the flower; density 2
};

// The tuft's and flower's models: 8 vertices, 12 indices each.
std::vector<uint8_t> DetailTestModel();

// The plane the fixture chunk's vertices lie on (chunk-local).
inline float DetailTestHeight(float x, float y) { return 0.1f * x + 0.2f * y + 3.0f; }

class DetailDoodadTest : public GxDeviceFixture {
public:
  // Messages posted since the set-up.
  static std::vector<std::string>& Messages();

protected:
  void SetUp() override;
  void TearDown() override;
  // Delivers the model reads and the textures they start.
  void WaitForReads();
  uint32_t Draws() const { return m_device->Count(CGxDeviceRecording::Rec_Draw); }

  TestInstall m_install;
  CMapChunk m_chunk;
  CChunkLayer m_layer;
  SMChunk m_header{};
  uint16_t m_layerMap[8] = {};
  uint8_t m_mask[8] = {};
  uint8_t m_shadow[MAP_SHADOW_MAP_BYTES] = {};
};
