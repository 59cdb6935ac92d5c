// Drawing one queued geoset of one instance: the per-geoset environment, the layer
// colour, each layer's render states and textures, texture transforms, vertices
// (straight from the shared geoset, or skinned on the CPU) and indices, then the
// batches. Called by the render pass inside a render-state push of its own.
#pragma once

#include <cstdint>

#include "Model/Render/ModelTypes.h"

class CStatus;

// A geoset header and the block its offsets are relative to.
struct MODELGEOSET {
  const CGeosetShared* header = nullptr;
  uint8_t* block = nullptr;
};

// The instance arrays one entry draws with, and the entry's add flags.
struct CModelRenderData {
  MODELARRAYS arrays{};
  CModel* model = nullptr;
  CModelUnique* unique = nullptr;
  CModelShared* shared = nullptr;
  uint32_t flags = 0;
};

// Add flags.
enum : uint32_t {
  MODELADD_NO_TRANSPARENT = 0x1,
  MODELADD_ONE_LAYER = 0x2,
  MODELADD_NO_LIGHTING = 0x4,
  MODELADD_NO_FOG = 0x8,
};

// Geoset flags the drawing reads.
enum : uint32_t {
  GEOSET_SORT_NEAR = 0x4,
  GEOSET_SORT_FAR = 0x8,
  GEOSET_PROJECT_2D = 0x10,
  GEOSET_SKINNED = 0x20,
};

void ModelRenderDataBuild(CModel* model, uint32_t flags, CModelRenderData* data);

// The material a geoset draws with; null when its id is beyond the instance's.
CMaterial* ModelGeosetMaterial(const CModelRenderData& data, const CGeosetShared& geoset);
// The colour entry of a geoset; null when its id is beyond the instance's.
CGeosetColor* ModelGeosetColor(const CModelRenderData& data, const CGeosetShared& geoset);
// A layer's texture of a stage, null for none (or an index the instance lacks).
HTEXTURE ModelLayerTexture(const MODELARRAYS& arrays, const CTexLayer& layer, uint32_t stage);

// One layer of an opaque entry; the states only when they changed, the vertices
// only when the geoset did.
void ModelDrawSingleLayer(const CModelRenderData& data, const MODELGEOSET& geoset, uint32_t layerIndex,
                          bool stateChanged, bool geosetChanged, CStatus* status);
// Every shown layer of a skinned geoset, from its one entry.
void ModelDrawMultiLayer(const CModelRenderData& data, const MODELGEOSET& geoset, uint32_t layerIndex,
                         bool geosetChanged, CStatus* status);
// Every shown layer of the geoset's material.
void ModelDrawMaterial(const CModelRenderData& data, const MODELGEOSET& geoset, CStatus* status);

// Stored x - 1, clamped to [-1, 1].
void ModelSetTextureLodBias(float x);
