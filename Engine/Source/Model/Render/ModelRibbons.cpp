// Ribbon emitters from the ribbon records of either file form: one ribbon of the
// ribbon registry per record, set up from the record's fixed values and its instance
// material's layers. A record that cannot make a ribbon (a missing material, a rate
// below one edge a second) leaves a null entry with one message; the model loads.
#include <cmath>

#include "Model/Anim/Anim.h"
#include "Model/Render/ModelInternal.h"
#include "Model/Render/ModelRecords.h"
#include "Quorrel/CRect.h"
#include "Services/Effects/EffectManager.h"
#include "Services/Effects/RibbonEmitter.h"

namespace {

// The fixed part after the node: its own size word, then the fields.
constexpr uint32_t RIBBON_FIXED_BYTES = 56;

struct CRibbonRecord {
  float above, below, alpha;
  C3Color color;
  float lifeSpan;
  uint32_t textureSlot, emissionRate, rows, columns, materialId;
  float gravity;
};

CRibbonRecord ImageRecord(const uint8_t* f) {
  return {ImageF32(f + 4),  ImageF32(f + 8),
          ImageF32(f + 12), C3Color(ImageF32(f + 16), ImageF32(f + 20), ImageF32(f + 24)),
          ImageF32(f + 28), ImageU32(f + 32),
          ImageU32(f + 36), ImageU32(f + 40),
          ImageU32(f + 44), ImageU32(f + 48),
          ImageF32(f + 52)};
}

CRibbonRecord TreeRecord(const MDLRIBBONEMITTER& r) {
  return {r.heightAbove,  r.heightBelow, r.alpha,   r.color,      r.lifeSpan, r.textureSlot,
          r.emissionRate, r.rows,        r.columns, r.materialId, r.gravity};
}

// The binary form truncates, the text form rounds (so a file may give bytes one
// apart); both clamp to a byte rather than fail or wrap.
uint8_t RoundedByte(float c) {
  float x = c * 255.0f + 0.5f;
  if (!(x >= 0.0f)) return 0;
  return x >= 255.0f ? 255 : uint8_t(x);
}

NQuorrel::CImVector RecordColor(const CRibbonRecord& r, bool rounded) {
  auto byte = [rounded](float c) { return rounded ? RoundedByte(c) : AnimColorByte(c); };
  return NQuorrel::CImVector(byte(r.color.b), byte(r.color.g), byte(r.color.r), byte(r.alpha));
}

struct CRibbonLayers {
  TSGrowableArray<CRibbonMat> materials;
  TSGrowableArray<HTEXTURE> textures;
  TSGrowableArray<uint32_t> replaces;
};

// One ribbon from one record, or null (with a message) when the record makes none.
CRibbonEmitter* SetupRibbon(const CRibbonRecord& r, bool rounded, CModelComplex* unique, const char* fileName,
                            CStatus* status) {
  if (r.materialId >= unique->materials.Count() || !unique->materials[r.materialId]) {
    status->Add(1, "Model %s: a ribbon names a missing material; it is left out.\n", fileName);
    return nullptr;
  }
  CRibbonLayers layers;
  ModelBuildRibbonLayers(unique->materials[r.materialId], unique->m_textures, layers.materials, layers.textures,
                         layers.replaces);
  CRibbonEmitter* ribbon = RibbonManagerGet()->CreateRibbon();
  NQuorrel::CRect whole;
  whole.miny = whole.minx = 0.0f;
  whole.maxy = whole.maxx = 1.0f;
  if (!ribbon->Initialize(float(r.emissionRate), r.lifeSpan, RecordColor(r, rounded), layers.textures, layers.materials,
                          layers.replaces, whole, r.rows, r.columns)) {
    status->Add(1, "Model %s: a ribbon emits less than one edge a second; it is left out.\n", fileName);
    RibbonManagerGet()->DetachRibbon(ribbon);
    return nullptr;
  }
  ribbon->SetAbove(r.above);
  ribbon->SetBelow(r.below);
  ribbon->SetTextureSlot(r.textureSlot);
  ribbon->SetEmitting(false);
  ribbon->SetGravity(r.gravity);
  return ribbon;
}

}  // namespace

void ModelBuildRibbonLayers(HMATERIAL material, const TSGrowableArray<CModelTexture>& textures,
                            TSGrowableArray<CRibbonMat>& materials, TSGrowableArray<HTEXTURE>& layerTextures,
                            TSGrowableArray<uint32_t>& replaces) {
  const CMaterial* m = MaterialFromHandle(material);
  uint32_t n = m->layers.Count();
  materials.SetCount(n);
  layerTextures.SetCount(n);
  replaces.SetCount(n);
  for (uint32_t k = 0; k < n; ++k) {
    const CTexLayer& layer = m->layers[k];
    CRibbonMat& mat = materials[k];
    mat = CRibbonMat();
    mat.lit = !(layer.flags & TEXLAYER_UNLIT);
    mat.fogged = !(layer.flags & TEXLAYER_UNFOGGED);
    mat.depthTest = !(layer.flags & TEXLAYER_NO_DEPTH_TEST);
    mat.depthWrite = !(layer.flags & TEXLAYER_NO_DEPTH_WRITE);
    mat.cull = !(layer.flags & TEXLAYER_TWO_SIDED);
    mat.blendMode = layer.blendMode;
    // A layer naming no texture of the instance draws untextured.
    int32_t t = layer.stage[0].textureIndex;
    bool known = t >= 0 && uint32_t(t) < textures.Count();
    layerTextures[k] = known ? textures[uint32_t(t)].texture : nullptr;
    replaces[k] = known ? textures[uint32_t(t)].replaceableId : 0;
  }
}

bool ModelReadRibbonEmitters(const uint8_t* image, uint32_t size, CModelComplex* unique, CModelShared* shared,
                             const char* fileName, CStatus* status) {
  CModelRecords records;
  if (!ModelFindRecords(image, size, "RIBB", true, RIBBON_FIXED_BYTES, fileName, status, &records)) return false;
  if (!records.first) return true;
  unique->ribbons.SetCount(records.count);
  shared->ribbonObjects.SetCount(records.count);
  const uint8_t* r = records.first;
  for (uint32_t i = 0; i < records.count; ++i, r = CModelRecords::Next(r)) {
    shared->ribbonObjects[i] = ModelRecordObjectId(r);
    unique->ribbons[i] = SetupRibbon(ImageRecord(ModelRecordFields(r, true)), false, unique, fileName, status);
  }
  return true;
}

void ModelCreateRibbonEmitters(const MDLDATA* tree, CModelComplex* unique, CModelShared* shared, const char* fileName,
                               CStatus* status) {
  uint32_t n = tree->ribbonEmitters.Count();
  unique->ribbons.SetCount(n);
  shared->ribbonObjects.SetCount(n);
  for (uint32_t i = 0; i < n; ++i) {
    const MDLRIBBONEMITTER& r = tree->ribbonEmitters[i];
    shared->ribbonObjects[i] = r.obj.objectId;
    unique->ribbons[i] = SetupRibbon(TreeRecord(r), true, unique, fileName, status);
  }
}

void ModelDetachRibbons(TSFixedArray<CRibbonEmitter*>& ribbons) {
  for (uint32_t i = 0; i < ribbons.Count(); ++i)
    if (ribbons[i]) RibbonManagerGet()->DetachRibbon(ribbons[i]);
  ribbons.SetCount(0);
}
