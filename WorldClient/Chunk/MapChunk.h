// A terrain chunk: 8 × 8 cells of one area, with its heights and normals, texture
// layers, shadow and liquids, its graphics buffers and the placements it lists.
// Pointers into the tile's bytes stay valid while the chunk's area holds them.
#pragma once

#include <cstdint>

#include "Gx/CGxDevice/CGxTypes.h"
#include "MapBaseObj.h"
#include "MapChunkFormat.h"
#include "MapGrid.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/CAaBox.h"
#include "Quorrel/CRandom.h"

class CChunkLayer;
class CChunkLiquid;
class CGxBuf;
class CGxPixelShader;
class CGxTex;
class CMapSoundEmitter;
struct CDetailDoodadInst;

// Link policy of a chunk's list of sound emitters.
struct CMapSoundEmitterLink {
  static TSLink<CMapSoundEmitter>* Link(CMapSoundEmitter* node, int32_t);
};
typedef TSList<CMapSoundEmitter, CMapSoundEmitterLink> CMapSoundEmitterList;

class CMapChunk : public CMapBaseObj {
public:
  // Everything zero, the lists empty, m_random seeded with 0, the chunk kind bit set.
  CMapChunk();

  // Sets device light 0 from the map's global light and lights 1 to 3 from the
  // enabled lights linked to the chunk, in list order; disables the slots left over.
  // farAway is not read.
  void SetupLights(int32_t farAway) override;
  // Marks the chunk, its doodad placements and its entities for choosing their lights
  // again (a map light was linked to or unlinked from the chunk).
  void InvalidateLights();
  // The hole bits of the chunk's header, one per 2 x 2 cells; none without a header.
  uint16_t Holes() const;

  // Draws the chunk for the world scene's chunk pass, which has set the world transform
  // to the chunk's origin relative to the camera and selected its lights: rebuilds the
  // buffers when the buffer key changed or the device dropped them, then draws the
  // layers, or plain white when untextured (the zone-boundary display's ground outside
  // the player's zone). Texture transforms and coordinate generation are left as found;
  // the pass keeps the other states it needs around it.
  void Render(bool untextured);
  // The buffer steps: the shared mesh of the chunk's level through its vertex map and
  // index list, or all 145 vertices in grid order and the stitched or holed index list
  // (count indices), which becomes the chunk's own batch.
  void FillVertexBufferLod();
  void FillIndexBufferLod();
  void FillVertexBuffer();
  void FillIndexBuffer(const uint16_t* indices, uint32_t count);
  // The layer passes over batch: multi-pass (or untextured when nothing textured can be
  // drawn), one pass with a pixel shader, and plain white.
  void RenderLayers(const CGxBatch* batch);
  void RenderLayersShader(const CGxBatch* batch, CGxPixelShader* shader);
  void RenderUntextured(const CGxBatch* batch);

  NQuorrel::C3Vector m_chunkPosition;  // the corner and base height, from the MCNK header
  // The four corner vertices in world space, kept beside the fields the frame's pass
  // reads so that its distances do not reach into the vertex array.
  NQuorrel::C3Vector m_cornerPoints[4];
  int32_t m_cx = 0;     // column within the area
  int32_t m_cy = 0;     // row within the area
  int32_t m_cellX = 0;  // first global cell column (gx × 8)
  int32_t m_cellY = 0;  // first global cell row (gy × 8)
  int32_t m_gx = 0;
  int32_t m_gy = 0;
  NQuorrel::CAaBox m_terrainBounds;  // the surface alone; the base bounds may grow
  float m_idleSeconds = 0.0f;        // outside the view box
  int32_t m_index = 0;               // cy × 16 + cx
  int32_t m_lod = 0;                 // chosen this frame
  uint32_t m_bufferKey = 0;          // the buffer key (MapChunkRender.h) of the buffers' contents
  CDetailDoodadInst* m_detailDoodadInst = nullptr;
  CMapChunk* m_neighbours[4] = {};  // (gx, gy − 1), (gx + 1, gy), (gx, gy + 1), (gx − 1, gy)
  TSLink<CMapChunk> m_sceneLink;    // in the world scene's visible list
  CMapBaseObjChildList m_doodadDefLinkList;
  CMapBaseObjChildList m_mapObjDefLinkList;
  CMapBaseObjChildList m_entityLinkList;
  CMapBaseObjChildList m_lightLinkList;
  CMapSoundEmitterList m_soundEmitterList;
  CChunkLiquid* m_liquids[MAP_CHUNK_LIQUID_KINDS] = {};  // water, ocean, magma, slime
  CChunkLayer* m_layerList[MAP_CHUNK_MAX_LAYERS] = {};
  uint32_t m_nLayers = 0;
  CGxTex* m_shaderGxTexture = nullptr;
  CGxTex* m_shadowGxTexture = nullptr;
  const uint8_t* m_shadowMap = nullptr;  // MCSH data while shadows are in use
  CGxBuf* m_vtxBuf = nullptr;
  CGxBuf* m_idxBuf = nullptr;
  CGxBatch m_batch{};                // the stitched or holed index list's, with its maximum index
  const uint8_t* m_block = nullptr;  // the MCNK block (its tag)
  NQuorrel::CRandom m_random;
  uint32_t m_areaId = 0;
  NQuorrel::C3Vector m_normals[MAP_CHUNK_VERTEX_COUNT];
  NQuorrel::C3Vector m_vertices[MAP_CHUNK_VERTEX_COUNT];  // relative to m_chunkPosition
  // Into the block.
  const SMChunk* m_header = nullptr;
  const uint16_t* m_cellLayerMap = nullptr;     // eight rows of 2-bit layer indices
  const uint8_t* m_detailDoodadMask = nullptr;  // eight rows of bits
  const float* m_mcvt = nullptr;
  const int8_t* m_mcnr = nullptr;
  const uint8_t* m_mcsh = nullptr;
  const SMLayer* m_mcly = nullptr;
  const uint8_t* m_mcal = nullptr;
  const uint32_t* m_mcrf = nullptr;
  const uint8_t* m_mclq = nullptr;
  const uint8_t* m_mcse = nullptr;
  // Data sizes of the sub-chunks above, for their users' bounds checks.
  uint32_t m_mcalSize = 0;
  uint32_t m_mcshSize = 0;
  uint32_t m_mclqSize = 0;
  uint32_t m_mcseSize = 0;
};

// The box of a liquid layer's surface in world coordinates: its chunk's box with z
// replaced by the layer's height range.
void ChunkLiquidGetBounds(const CChunkLiquid& liquid, NQuorrel::CAaBox* out);

// Provided by the chunk textures: give a released texture back to its free list.
void ReleaseAlphaTexture(CGxTex* texture);
void ReleaseShadowTexture(CGxTex* texture);
// Provided by the chunk buffers: give a chunk's buffer pair back (both cleared).
void ReleaseChunkBuffers(CGxBuf** vertexBuffer, CGxBuf** indexBuffer);
