// The procedural cloud layer: a density field of animated value noise, lit by the sun
// or the moon, refreshed a band of texture rows per step and laid over the upper sky
// on a dome of its own. The texture's centre is straight up, its rim the horizon.
//
// Threads: main thread only.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "DayNightSky.h"
#include "Quorrel/C2Vector.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/CImVector.h"

class CGxTex;

#define DN_CLOUD_MESH_VERTICES 192
#define DN_CLOUD_MESH_INDICES 374

struct DNClouds {
  float falloffBase = 0.96f;
  uint8_t densityOffset = 0;     // (1 - density) x 255
  float densityOverride = 0.0f;  // 0: the light's density
  int32_t lod = 0;
  int32_t rowsPerStep = 32;
  int32_t nextRow = 0;
  int32_t size = 0;  // texels across: 128 at level 0, 256 at level 1
  int32_t shift = 0;
  int32_t octaves = 4;
  int32_t enabled = 0;
  TSFixedArray<NQuorrel::CImVector> pixels;
  TSFixedArray<uint8_t> density;
  TSFixedArray<float> noise;
  TSFixedArray<float> prevRow;  // the first three octaves of the row above
  TSFixedArray<NQuorrel::C2Vector> gradient;
  NQuorrel::C3Vector positions[DN_CLOUD_MESH_VERTICES];
  NQuorrel::C2Vector texCoords[DN_CLOUD_MESH_VERTICES];
  NQuorrel::CImVector colors[DN_CLOUD_MESH_VERTICES];
  uint16_t indices[DN_CLOUD_MESH_INDICES] = {};
  uint16_t indexCount = 0;
  uint16_t vertexCount = 0;
  uint16_t counter = 0;  // one more per full refresh: the drift of the pattern
  NQuorrel::CImVector fogColor;
  float fogStart = 0.0f;
  float fogEnd = 0.0f;
  float countdown = 0.0f;  // seconds to the next step
  CGxTex* texture = nullptr;
};

DNClouds& DNCloudsGet();

// The steps the update calls are in DayNightSky.h.

void DNCloudsBuildMesh(float radius);
void DNCloudsSetDensity(float density);
void DNCloudsBuildFalloff(float base);
// Cloud density 0..1 over a world point; 0 while the clouds are off.
float DNCloudsDensityAt(const NQuorrel::C3Vector& point);
// Where a camera-relative direction meets the sky, in texels (0..size).
NQuorrel::C2Vector DNCloudsTexturePos(const NQuorrel::C3Vector& fromCamera);
void DNCloudsDestroyTexture();
// The cloud light curve at a time of day (0 by the moon's change-over).
float DNCloudsLightStrength(float dayFraction);
// The noise lattice's value at (i, j, l), each taken mod 256, and the blend weight of
// an 8-bit fraction: the tables the rows' noise is built from, for checks of it.
float DNCloudsLattice(uint32_t i, uint32_t j, uint32_t l);
float DNCloudsBlendWeight(uint32_t fraction);
