// What the caller of the evaluation pass hands in and gets back (ANIMEVALDATA), the
// renderer's geoset colour record, and the context of one pass (ANIMINFO).
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "Model/Anim/AnimTrack.h"
#include "Quorrel/C44Matrix.h"

using NQuorrel::C44Matrix;

class CAnim;
class CAnimData;
typedef struct HGXULIGHT__* HGXULIGHT;
class CParticleEmitter2;
class CRibbonEmitter;

// The renderer's colour of one geoset: the pass writes the bytes and the float alpha and
// reads the alpha factor.
struct CGeosetColor {
  uint8_t color[3] = {255, 255, 255};
  uint8_t alpha = 255;
  uint32_t tint = 0;
  float geosetAlpha = 1.0f;
  float instanceAlpha = 1.0f;
  uint32_t hidden = 0;
  uint8_t tinted = 0;  // this instance's tint of a tintable geoset is on
};

struct ANIMEVALDATA {
  C44Matrix* boneMtx = nullptr;
  uint32_t numBones = 0;
  C44Matrix* textureMtx = nullptr;
  uint32_t numTexBones = 0;
  const TSFixedArray<C3Vector>* pivots = nullptr;
  TSFixedArray<HGXULIGHT>* lights = nullptr;  // by light split index; null entries: no light
  TSFixedArray<CParticleEmitter2*>* emitters2 = nullptr;
  TSFixedArray<CRibbonEmitter*>* ribbons = nullptr;
  C44Matrix* attachMtx = nullptr;
  uint32_t numAttached = 0;
  CGeosetColor* geosetColors = nullptr;
  const C3Vector* position = nullptr;
  const C3Vector* cameraVector = nullptr;
  uint8_t* layerAlphas = nullptr;
  int32_t* layerTextureIds = nullptr;
  int32_t overrideAnimId = -1;
};

struct ANIMINFO {
  CAnim* unique = nullptr;
  CAnimData* shared = nullptr;
  C3Vector rootAxes[3];
  C3Vector rootScale;
  C3Vector rootTranslation;
  const TSFixedArray<C3Vector>* pivots = nullptr;
  SEQSTATE overrideState{255, SEQSTATE_CHANGED};
  const ANIMEVALDATA* data = nullptr;
  C3Vector cameraVector;
  C3Vector position;
};
