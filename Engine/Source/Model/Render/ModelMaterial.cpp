// Run-time materials made from the file's MTLS records, from the model data tree
// and from caller geometry, and their clones.
#include "Model/Render/ModelMaterial.h"

#include "Model/Anim/Anim.h"
#include "Model/Render/ModelImage.h"
#include "Model/Render/ModelTypes.h"
#include "SErr.h"

namespace {

// The size word and the six 4-byte fields read after it make 7 * 4 = 28 bytes. A layer may declare
// a larger size.
constexpr uint32_t MTLS_LAYER_BYTES = 28;

// Both halves get the same number of layers, so one index names the same layer in each. The
// material keeps the shared half's reference until its destructor releases it.
HMATERIAL MakeMaterial(uint32_t layerCount, int32_t priorityPlane) {
  CMaterial* material = new CMaterial;
  CMaterialShared* shared = new CMaterialShared;
  shared->priorityPlane = priorityPlane;
  shared->layers.SetCount(layerCount);
  material->layers.SetCount(layerCount);
  material->shared = HandleFromObject<HMATERIALSHARED>(shared);
  return HandleFromObject<HMATERIAL>(material);
}

}  // namespace

CMaterial::~CMaterial() {
  if (shared) HandleRelease(shared);
}

// Filter modes 3 and 4 both give blend mode 3, so later ones shift down: 5 gives 4 and 6 gives 5.
// Modes of 7 or more give 0.
uint32_t MaterialBlendFromFilter(uint32_t filterMode) {
  static const uint32_t s_blend[7] = {0, 1, 2, 3, 3, 4, 5};
  return filterMode < 7 ? s_blend[filterMode] : 0;
}

// The bits are remapped, not copied: shading 0x30 gives 0x10 | 0x2 = 0x12. Shading bit 0x2 has no
// layer flag, because MaterialFillLayer turns it into a stage flag.
uint8_t MaterialFlagsFromShading(uint32_t shading) {
  uint8_t flags = 0;
  if (shading & 0x1) flags |= TEXLAYER_UNLIT;
  if (shading & 0x10) flags |= TEXLAYER_TWO_SIDED;
  if (shading & 0x20) flags |= TEXLAYER_UNFOGGED;
  if (shading & 0x40) flags |= TEXLAYER_NO_DEPTH_TEST;
  if (shading & 0x80) flags |= TEXLAYER_NO_DEPTH_WRITE;
  if (shading & 0x100) flags |= TEXLAYER_KEEP_BLEND;
  return flags;
}

// Both file forms pass through here, so equal fields give equal layers. Only stage 0 of each half
// is filled; stage 1 keeps its defaults.
void MaterialFillLayer(CTexLayer& layer, CTexLayerShared& sharedLayer, const MATERIALLAYERFIELDS& f,
                       uint32_t textureAnimCount, uint32_t options) {
  uint32_t blend = MaterialBlendFromFilter(f.filterMode);
  // The mode is stored twice so that the shared copy still tells how the layer was loaded after
  // MaterialSetFullAlpha changes the instance's copy.
  sharedLayer.blendMode = blend;
  layer.blendMode = blend;
  CTexStageShared& stage = sharedLayer.stage[0];
  stage.matrixIndex = f.textureAnimId;
  stage.coordSet = f.coordId;
  // A texture animation the file does not have gets no transform.
  bool animated = f.textureAnimId >= 0 && uint32_t(f.textureAnimId) < textureAnimCount;
  // With two texture animations, an id of 1 turns the transform on, while 2 or -1 leaves it off.
  // The static option turns it off for every id.
  stage.transformMode = animated && !(options & MODEL_OPT_STATIC) ? 1 : 0;
  stage.stageFlags = 0;
  if (f.shadingFlags & 0x2) stage.stageFlags |= TEXSTAGE_SPHERE_ENV;
  if (options & MODEL_OPT_LOD_BIAS) stage.stageFlags |= TEXSTAGE_LOD_BIAS;
  layer.stage[0].textureIndex = int32_t(f.textureId);
  layer.stage[0].stageOp = 1;
  layer.coordMode = f.coordId == -1 ? 1 : 3;
  layer.alpha = AnimColorByte(f.alpha);
  // Blend modes from 2 up, which come from filter modes 2 to 6, stop depth writes even if the
  // shading flags lack 0x80.
  layer.flags = uint8_t((blend >= 2 ? TEXLAYER_NO_DEPTH_WRITE : 0) | MaterialFlagsFromShading(f.shadingFlags));
}

HMATERIAL MaterialCreateFromMtls(const uint8_t* record, uint32_t recordBytes, uint32_t textureCount,
                                 uint32_t textureAnimCount, uint32_t options) {
  if (recordBytes < 8) return nullptr;
  int32_t priorityPlane = ImageI32(record);
  // The count is checked by division before anything is allocated, so a huge value cannot overflow
  // a product. A 64-byte record leaves 56 bytes for layers and so allows at most two.
  uint32_t layerCount = ImageU32(record + 4);
  // Every layer takes at least its fixed fields.
  if (layerCount > (recordBytes - 8) / MTLS_LAYER_BYTES) return nullptr;
  HMATERIAL handle = MakeMaterial(layerCount, priorityPlane);
  CMaterial* material = MaterialFromHandle(handle);
  const uint8_t* p = record + 8;
  uint32_t left = recordBytes - 8;
  for (uint32_t i = 0; i < layerCount; ++i) {
    // The size counts its own word. With fewer than 4 bytes left it is taken as 0 and refused, so
    // nothing is read past the record.
    uint32_t size = left >= 4 ? ImageU32(p) : 0;
    if (size < MTLS_LAYER_BYTES || size > left) {
      HandleRelease(handle);
      return nullptr;
    }
    MATERIALLAYERFIELDS f{ImageU32(p + 4),  ImageU32(p + 8),  ImageU32(p + 12),
                          ImageI32(p + 16), ImageI32(p + 20), ImageF32(p + 24)};
    // Releasing the only handle frees the partly filled material together with its shared half.
    if (f.textureId >= textureCount) {
      HandleRelease(handle);
      return nullptr;
    }
    MaterialFillLayer(material->layers[i], material->Shared()->layers[i], f, textureAnimCount, options);
    // Stepping by the declared size skips any bytes a layer holds beyond its 28 fixed ones.
    p += size;
    left -= size;
  }
  // The layers must use up the record exactly; leftover bytes refuse the whole material.
  if (left != 0) {
    HandleRelease(handle);
    return nullptr;
  }
  return handle;
}

HMATERIAL MaterialCreateFromTree(const MDLMATERIALSECTION& source, uint32_t textureAnimCount, uint32_t options) {
  HMATERIAL handle = MakeMaterial(source.layers.Count(), source.priorityPlane);
  CMaterial* material = MaterialFromHandle(handle);
  for (uint32_t i = 0; i < source.layers.Count(); ++i) {
    const MDLTEXLAYER& l = source.layers[i];
    MATERIALLAYERFIELDS f{l.filterMode, l.flags, l.textureId, l.textureAnimId, l.coordId, l.alpha};
    MaterialFillLayer(material->layers[i], material->Shared()->layers[i], f, textureAnimCount, options);
  }
  return handle;
}

// The texture goes into the caller's slot, while the material holds only its index. No depth flag
// is derived from the blend mode here, so a caller wanting depth writes off must pass shading bit
// 0x80.
HMATERIAL MaterialCreateSingleLayer(CModelTexture* slot, uint32_t textureIndex, HTEXTURE texture, uint32_t blendMode,
                                    uint32_t layerFlags, uint32_t replaceableId) {
  HMATERIAL handle = MakeMaterial(1, 0);
  CMaterial* material = MaterialFromHandle(handle);
  CTexLayer& layer = material->layers[0];
  layer.coordMode = 3;
  layer.blendMode = blendMode;
  layer.stage[0].stageOp = 1;
  layer.stage[0].textureIndex = int32_t(textureIndex);
  layer.alpha = 255;
  // The keep-blend flag is dropped, so MaterialSetFullAlpha can still switch a layer made with
  // blend mode 2.
  layer.flags = uint8_t(MaterialFlagsFromShading(layerFlags) & ~TEXLAYER_KEEP_BLEND);
  material->Shared()->layers[0].blendMode = blendMode;
  // The new reference is taken before the old one is released, so passing the texture already in
  // the slot cannot free it.
  if (texture) HandleAddRef(texture);
  if (slot->texture) HandleRelease(slot->texture);
  slot->texture = texture;
  slot->replaceableId = replaceableId;
  return handle;
}

// The clone has its own layers and emissive colour but shares the file-fixed half by reference, so
// changing its blend mode or flags leaves the source alone.
HMATERIAL MaterialClone(HMATERIAL source) {
  BRASK_VALIDATE(source, "source");
  CMaterial* from = MaterialFromHandle(source);
  CMaterial* material = new CMaterial;
  material->layers = from->layers;
  material->shared = HandleAddRef(from->shared);
  material->emissive = from->emissive;
  return HandleFromObject<HMATERIAL>(material);
}

void MaterialSetFullAlpha(HMATERIAL handle, bool on) {
  BRASK_VALIDATE(handle, "materialUnique");
  CMaterial* material = MaterialFromHandle(handle);
  CMaterialShared* shared = material->Shared();
  BRASK_VALIDATE(shared, "materialShared");
  for (uint32_t i = 0; i < shared->layers.Count() && i < material->layers.Count(); ++i) {
    CTexLayer& layer = material->layers[i];
    // The loaded mode is tested because the current one is 1 after switching off, and the layer
    // could then not be found to switch back to 2.
    if (shared->layers[i].blendMode == 2 && !(layer.flags & TEXLAYER_KEEP_BLEND)) layer.blendMode = on ? 2 : 1;
  }
}
