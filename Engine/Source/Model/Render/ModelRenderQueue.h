// The render pass's queued entries and their pools (kept from pass to pass).
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "Model/Render/ModelDraw.h"
#include "Model/Render/ModelRenderPass.h"

// Opaque entry flags above the add flags.
enum : uint32_t {
  OPAQUE_ADD_FLAGS = 0xF,
  OPAQUE_SKINNED = 0x1000,
  OPAQUE_MULTI_LAYER = 0x2000,
};

struct COpaqueLayer {
  MODELGEOSET geoset;
  HMODEL model;  // one reference until the pass empties
  uint32_t flags;
  uint32_t layerIndex;
  uint32_t passIndex;
  const CTexLayer* layer;
  HTEXTURE textures[2];  // the layer's textures through its own instance
  float distSq;
};

enum : uint32_t {
  TRANSPARENT_GEOSET = 0,
  TRANSPARENT_CUSTOM_GEOSET = 1,  // param: the custom geoset's id
  TRANSPARENT_PARTICLES = 2,      // user: the instance's CParticleEmitter2
  TRANSPARENT_RIBBON = 3,         // user: the instance's CRibbonEmitter
  TRANSPARENT_CALLBACK = 4,
};

struct CTransparentObject {
  uint32_t kind;
  int32_t priority;
  float distSq;
  HMODEL model;  // kinds below 4: one reference
  MODELGEOSET geoset;
  MODELSCENECALLBACK callback;
  void* user;
  uint32_t param;
};

struct MODELSCENE {
  C3Vector viewPos{0, 0, 0};
  C3Vector viewDir{0, 0, 0};
  TSGrowableArray<COpaqueLayer> opaque;
  TSGrowableArray<CTransparentObject> transparent;
  bool flushing = false;
};
MODELSCENE& ModelScene();

// The layer state order: coordinate mode, flags, blend mode, then per stage the
// operation and the texture; the first difference (a minus b).
int32_t ModelLayerStateCompare(const COpaqueLayer& a, const COpaqueLayer& b);
