// Run-time materials: the half the file fixes (CMaterialShared: loaded blend modes,
// texture-stage set-up, priority plane) and the half an instance may change
// (CMaterial: layer flags, blend mode, texture index per stage, alpha, emissive
// colour). Materials name textures by index into the instance's textures; copies of
// an instance share materials until one changes them (made unique first).
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "Base/Base.h"

typedef struct HMATERIAL__* HMATERIAL;
typedef struct HMATERIALSHARED__* HMATERIALSHARED;
struct CModelTexture;

// Layer flags.
enum : uint8_t {
  TEXLAYER_UNLIT = 0x1,
  TEXLAYER_UNFOGGED = 0x2,
  TEXLAYER_NO_DEPTH_TEST = 0x4,
  TEXLAYER_NO_DEPTH_WRITE = 0x8,
  TEXLAYER_TWO_SIDED = 0x10,
  TEXLAYER_KEEP_BLEND = 0x20,
};

// Shared stage flags.
enum : uint32_t {
  TEXSTAGE_SPHERE_ENV = 0x1,
  TEXSTAGE_LOD_BIAS = 0x2,
};

struct CTexStage {
  uint32_t stageOp = 1;
  int32_t textureIndex = -1;  // into the instance's textures
};

struct CTexLayer {
  uint32_t coordMode = 8;  // 3 a coordinate set, 1 sphere environment map
  uint8_t flags = 0;
  uint32_t blendMode = 0;  // EGxBlend
  CTexStage stage[2];
  uint8_t alpha = 255;  // 0: not drawn
};

struct CTexStageShared {
  int32_t matrixIndex = -1;    // texture animation, -1 none
  int32_t coordSet = 0;        // -1 none
  uint32_t transformMode = 0;  // 1: apply the texture matrix of matrixIndex
  uint32_t stageFlags = 0;
};

struct CTexLayerShared {
  uint32_t blendMode = 0;  // as loaded
  CTexStageShared stage[2];
};

class CMaterialShared : public CHandleObject {
public:
  TSGrowableArray<CTexLayerShared> layers;
  int32_t priorityPlane = 0;  // draw-order key of transparent geosets
};

class CMaterial : public CHandleObject {
public:
  ~CMaterial() override;

  TSGrowableArray<CTexLayer> layers;
  HMATERIALSHARED shared = nullptr;  // one reference
  uint32_t emissive = 0;

  CMaterialShared* Shared() const { return static_cast<CMaterialShared*>(HandleGetObject(shared)); }
};

inline CMaterial* MaterialFromHandle(HMATERIAL material) { return static_cast<CMaterial*>(HandleGetObject(material)); }

// Makers (one reference each). From one MTLS material record after its size word
// (read unaligned within recordBytes; a record that does not fit, or a layer naming a
// texture beyond textureCount, gives null), from caller geometry, and a private clone.
HMATERIAL MaterialCreateFromMtls(const uint8_t* record, uint32_t recordBytes, uint32_t textureCount,
                                 uint32_t textureAnimCount, uint32_t options);
HMATERIAL MaterialCreateSingleLayer(CModelTexture* slot, uint32_t textureIndex, HTEXTURE texture, uint32_t blendMode,
                                    uint32_t layerFlags, uint32_t replaceableId);
HMATERIAL MaterialClone(HMATERIAL source);
struct MDLMATERIALSECTION;
HMATERIAL MaterialCreateFromTree(const MDLMATERIALSECTION& source, uint32_t textureAnimCount, uint32_t options);

// One layer's file fields, and the layer pair they make.
struct MATERIALLAYERFIELDS {
  uint32_t filterMode;
  uint32_t shadingFlags;
  uint32_t textureId;
  int32_t textureAnimId;
  int32_t coordId;
  float alpha;
};
void MaterialFillLayer(CTexLayer& layer, CTexLayerShared& sharedLayer, const MATERIALLAYERFIELDS& fields,
                       uint32_t textureAnimCount, uint32_t options);
// Layers loaded alpha-blended blend (on) or are alpha-tested (off), unless kept.
// Changes the material in place, for every holder.
void MaterialSetFullAlpha(HMATERIAL material, bool on);

// The blend mode of an MTLS filter mode, and layer flags of shading flags.
uint32_t MaterialBlendFromFilter(uint32_t filterMode);
uint8_t MaterialFlagsFromShading(uint32_t shadingFlags);
