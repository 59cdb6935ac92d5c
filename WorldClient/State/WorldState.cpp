/*
 * Holds the storage and starting values of the world's shared switches, clock, rectangles,
 * distances and drawing settings, together with the scene view that the camera update fills in.
 * They are plain variables without any locking, which is why they belong to one thread. The one
 * function derives the horizon distance from two of them, because the stored value can fall behind
 * the far clip.
 */
#include "WorldState.h"

#include "WorldSceneView.h"

uint32_t CWorldState::s_enables = 0;
uint32_t CWorldState::s_curTimeMs = 0;
float CWorldState::s_curTimeSec = 0.0f;
float CWorldState::s_tickTimeSec = 0.0f;
uint32_t CWorldState::s_frameCounter = 0;
float CWorldState::s_frameTimes[30] = {};
uint32_t CWorldState::s_frameTimeIndex = 0;
CiRect CWorldState::s_chunkRect;
CiRect CWorldState::s_prepareRect;
CiRect CWorldState::s_prevPrepareRect;
int32_t CWorldState::s_prepareRectJumped = 0;
int32_t CWorldState::s_chunkRadius[2] = {};
NQuorrel::CAaBox CWorldState::s_doodadQueryBox;
NQuorrel::CAaBox CWorldState::s_mapObjQueryBox;
float CWorldState::s_farClip = 0.0f;
float CWorldState::s_nearClip = 0.1f;  // the near clip option's default
float CWorldState::s_horizonFarClip = 0.0f;
float CWorldState::s_fogEnd = 0.0f;
float CWorldState::s_lodDist = 77.0f;
float CWorldState::s_smallCull = 0.01f;
float CWorldState::s_distCull = 500.0f;
int32_t CWorldState::s_maxLights = 4;
int32_t CWorldState::s_frillDensity = 16;
float CWorldState::s_unitDrawDist = 300.0f;
float CWorldState::s_textureLodDist = 777.0f;
int32_t CWorldState::s_nearLod = 3;
int32_t CWorldState::s_farLod = 2;
float CWorldState::s_texLodBias = 0.0f;
int32_t CWorldState::s_anisotropy = 0;
int32_t CWorldState::s_anisotropyShift = 0;
int32_t CWorldState::s_chunkVertexCapacity = 0;
int32_t CWorldState::s_chunkIndexCapacity = 0;
int32_t CWorldState::s_detailDoodadAlpha = 128;
int32_t CWorldState::s_shadowMapLevel = 0;
int32_t CWorldState::s_alphaMapLevel = 1;
NQuorrel::CImVector CWorldState::s_shadowColor;
CGxTex* CWorldState::s_shadowTexture = nullptr;
float CWorldState::s_texAnimOffsets[8][4] = {};
CMapEntity* CWorldState::s_playerEntity = nullptr;
CWaterParticulates* CWorldState::s_waterParticulates = nullptr;
int32_t CWorldState::s_waterMaxLod = 4;
int32_t CWorldState::s_waterWaves = 2;
int32_t CWorldState::s_waterSpecular = 1;
int32_t CWorldState::s_waterRipples = 1;
int32_t CWorldState::s_simpleDoodads = 0;

WorldSceneViewState g_worldSceneView;

// The floor is worked out on each call, so a changed far clip counts at once. With a far clip of
// 777 the floor is 1305: a stored horizon of 1000 gives 1305, one of 2112 gives 2112.
float CWorldState::HorizonFarClip() {
  float lowest = s_farClip + 528.0f;
  return s_horizonFarClip < lowest ? lowest : s_horizonFarClip;
}
