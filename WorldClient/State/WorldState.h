// The world's state below the map: its switches (s_enables and their bits), the flag
// bits of every world query, the frame clock, the chunk rectangles, the distances and
// the drawing settings the video options and console commands set. The facade (CWorld,
// World.h) derives from it, so CWorld::s_enables and CWorldState::s_enables are one
// variable; the map's lower parts read CWorldState without the facade above them.
//
// Threads: main thread only.
#pragma once

#include <cstdint>

#include "MapGrid.h"
#include "Quorrel/CAaBox.h"
#include "Quorrel/CImVector.h"

class CGxTex;
class CMapEntity;
class CWaterParticulates;

// Bits of CWorldState::s_enables read by the map.
#define WORLD_ENABLE_TERRAIN_LOD 0x00000004u
#define WORLD_ENABLE_TRIANGLE_STRIPS 0x00010000u
#define WORLD_ENABLE_SPECULAR 0x08000000u
#define WORLD_ENABLE_PIXEL_SHADERS 0x10000000u

class CWorldState {
public:
  // World switches (s_enables).
  enum : uint32_t {
    Enable_Doodads = 0x1,
    Enable_Terrain = 0x2,
    Enable_TerrainLod = 0x4,
    Enable_TerrainCull = 0x20,
    Enable_TerrainShadows = 0x40,
    Enable_MapObjects = 0x100,
    Enable_Footprints = 0x400,
    Enable_DoodadFullAlphaOff = 0x4000,
    Enable_DoodadAnimOff = 0x8000,
    Enable_TriangleStrips = 0x10000,
    Enable_ZoneBoundaries = 0x40000,
    Enable_DetailDoodads = 0x100000,
    Enable_QueryDisplay = 0x200000,  // facet queries record their terrain triangles for the debug view
    Enable_Water = 0x1000000,
    Enable_WaterParticulates = 0x2000000,
    Enable_LowDetail = 0x4000000,
    Enable_Trilinear = 0x800000,
    Enable_Specular = 0x8000000,
    Enable_PixelShaders = 0x10000000,
    Enable_Anisotropic = 0x80000000,
    Enable_Initial = 0x7100B73,
  };

  // The flag bits of every world query (CWorld::IntersectSegment and the others).
  enum : uint32_t {
    WQF_doodadCollision = 0x1,  // doodads and entities, on their collision geometry
    WQF_doodadGeometry = 0x2,   // doodads and entities, on their render geometry
    WQF_mapObjCollision = 0x10,
    WQF_mapObjGeometry = 0x20,
    WQF_mapObjCamera = 0x40,
    WQF_terrain = 0x100,
    WQF_walkable = 0x4000,  // facets facing up at most 50 degrees off vertical
    WQF_liquid = 0x10000,
  };

  static uint32_t s_enables;
  static uint32_t s_curTimeMs;
  static float s_curTimeSec;
  static float s_tickTimeSec;
  static uint32_t s_frameCounter;
  static float s_frameTimes[30];
  static uint32_t s_frameTimeIndex;

  static CiRect s_chunkRect;
  static CiRect s_prepareRect;
  static CiRect s_prevPrepareRect;
  static int32_t s_prepareRectJumped;
  static int32_t s_chunkRadius[2];
  static NQuorrel::CAaBox s_doodadQueryBox;
  static NQuorrel::CAaBox s_mapObjQueryBox;

  static float s_farClip;
  static float s_nearClip;
  static float s_horizonFarClip;
  // The horizon far clip to use: at least 528 yards beyond the far clip, which may
  // have grown since the horizon far clip was set.
  static float HorizonFarClip();
  static float s_fogEnd;
  static float s_lodDist;
  // Horizon tests drop what projects smaller than this (both radii, screen units).
  static float s_smallCull;
  // The DistCull and MaxLights options, kept as set: nothing reads them.
  static float s_distCull;
  static int32_t s_maxLights;
  // The detail doodads' density (frillDensity, 1..128).
  static int32_t s_frillDensity;
  // Entities farther than this are not drawn.
  static float s_unitDrawDist;
  static float s_textureLodDist;
  static int32_t s_nearLod;
  static int32_t s_farLod;
  static float s_texLodBias;
  static int32_t s_anisotropy;
  static int32_t s_anisotropyShift;
  static int32_t s_chunkVertexCapacity;
  static int32_t s_chunkIndexCapacity;
  static int32_t s_detailDoodadAlpha;
  static int32_t s_shadowMapLevel;
  static int32_t s_alphaMapLevel;
  static NQuorrel::CImVector s_shadowColor;
  static CGxTex* s_shadowTexture;
  // {u, v, 0, 1} per terrain texture animation direction.
  static float s_texAnimOffsets[8][4];
  static CMapEntity* s_playerEntity;
  // The specks around a camera in liquid, switched by the world scene (none when null).
  static CWaterParticulates* s_waterParticulates;

  // Settings only the console commands keep.
  static int32_t s_waterMaxLod;
  static int32_t s_waterWaves;
  static int32_t s_waterSpecular;
  static int32_t s_waterRipples;
  static int32_t s_simpleDoodads;
};
