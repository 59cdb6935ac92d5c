// Geoset and layer drawing.
#include "Model/Render/ModelDraw.h"

#include <algorithm>
#include <cstring>

#include "Gx/GxApi/GxApi.h"
#include "Model/Render/ModelDrawSkin.h"
#include "Model/Render/ModelRenderPass.h"
#include "Model/Render/ModelTransform.h"
#include "SErr.h"
#include "Services/Texture/Texture.h"

using NQuorrel::C2Vector;
using NQuorrel::CImVector;

namespace {

// Turns one geoset of one instance into device calls. Each drawing entry point finds the material
// and colour entry by the ids in the geoset's header, returns if either is missing, and then opens
// an environment whose destructor puts back the fog and the world transform. Inside it the texture
// transforms are pushed, vertices and indices supplied, and the layers drawn with their colours
// and states. When the shown layers agree on alpha and coordinate sets, one vertex supply serves
// them all; otherwise each layer gets its own. The bias here applies to the layers of every model.
float s_texLodBias = -1.0f;

struct FOGSTATES {
  int32_t mode;
  float start, end, density;
  CImVector color;
};

// Relies on the states of the two stages being neighbours in the enum, so stage 1 is first + 1.
EGxRenderState Stage(EGxRenderState first, uint32_t stage) { return EGxRenderState(first + stage); }

// Splits the word from its low byte up: 0xFF204060 passes 0x60, 0x40, 0x20 and 0xFF.
CImVector Word(uint32_t argb) {
  return CImVector(uint8_t(argb), uint8_t(argb >> 8), uint8_t(argb >> 16), uint8_t(argb >> 24));
}

// Null when the material has no shared half or the instance has more layers than it; callers must
// handle both.
const CTexLayerShared* SharedLayer(const CMaterial* material, uint32_t layerIndex) {
  const CMaterialShared* shared = material->Shared();
  return shared && layerIndex < shared->layers.Count() ? &shared->layers[layerIndex] : nullptr;
}

// Needs both a texture in the instance's layer and a coordinate set in the shared one, so a layer
// without a shared half has no active stage and is supplied without texture coordinates.
bool StageActive(const CTexLayer& layer, const CTexLayerShared* shared, uint32_t stage) {
  return layer.stage[stage].textureIndex != -1 && shared && shared->stage[stage].coordSet != -1;
}

// The per-geoset environment: the instance's callback (fog saved around it) and,
// for a rigid geoset, the bone matrix of its first vertex as the world transform.
class CGeosetEnvironment {
public:
  CGeosetEnvironment(const CModelRenderData& data, const MODELGEOSET& geoset) {
    const CGeosetShared& g = *geoset.header;
    CModelUnique* unique = data.unique;
    if (unique->callback) {
      // Read before the callback runs, because the callback may change any of the fog states for
      // this geoset.
      GxRsGet(GxRs_FogMode, &m_fog.mode);
      GxRsGet(GxRs_FogStart, &m_fog.start);
      GxRsGet(GxRs_FogEnd, &m_fog.end);
      GxRsGet(GxRs_FogDensity, &m_fog.density);
      GxRsGet(GxRs_FogColor, &m_fog.color);
      const C44Matrix& w = unique->worldMatrix;
      const C3Vector& c = g.centre;
      // Vectors are rows here: a centre of (1, 0, 0) lands on row a plus the translation d.
      C3Vector world(c.x * w.a0 + c.y * w.b0 + c.z * w.c0 + w.d0, c.x * w.a1 + c.y * w.b1 + c.z * w.c1 + w.d1,
                     c.x * w.a2 + c.y * w.b2 + c.z * w.c2 + w.d2);
      // The transformed centre is relative to the view position, so that position is added to give
      // the callback a point in the same space as its next argument.
      unique->callback(unique->callbackUser, world + ModelSceneViewPosition(), ModelSceneViewPosition(), 4);
      m_fogSaved = true;
    }
    if (!(g.flags & GEOSET_SKINNED)) {
      C44Matrix* bones = ModelGetBoneMatrices(unique);
      const CModelVertex* first = GeosetVertices(geoset.block, g);
      // A rigid geoset follows a single bone, so the first vertex speaks for all. An empty geoset
      // has no vertex to read and takes matrix 0.
      uint32_t bone = g.numVertices ? first->bones[0] : 0;
      GxXformPushSet(GxXform_World, bones[bone]);
      m_rigid = true;
    }
  }
  // Undoes just what the constructor did; the two flags keep the pop matched to a push and the fog
  // writes to a real save.
  ~CGeosetEnvironment() {
    if (m_rigid) GxXformPop(GxXform_World);
    if (m_fogSaved) {
      GxRsSet(GxRs_FogMode, m_fog.mode);
      GxRsSet(GxRs_FogStart, m_fog.start);
      GxRsSet(GxRs_FogEnd, m_fog.end);
      GxRsSet(GxRs_FogDensity, m_fog.density);
      GxRsSet(GxRs_FogColor, m_fog.color);
    }
  }

private:
  FOGSTATES m_fog{};
  bool m_fogSaved = false;
  bool m_rigid = false;
};

void LayerStates(const CModelRenderData& data, const CTexLayer& layer, CStatus* status) {
  // These six states are written whether on or off, so a layer does not inherit them from the one
  // drawn before.
  GxRsSet(GxRs_Lighting, int32_t(!(data.flags & MODELADD_NO_LIGHTING) && !(layer.flags & TEXLAYER_UNLIT)));
  GxRsSet(GxRs_Fog, int32_t(!(data.flags & MODELADD_NO_FOG) && !(layer.flags & TEXLAYER_UNFOGGED)));
  GxRsSet(GxRs_DepthTest, int32_t(!(layer.flags & TEXLAYER_NO_DEPTH_TEST)));
  GxRsSet(GxRs_DepthWrite, int32_t(!(layer.flags & TEXLAYER_NO_DEPTH_WRITE)));
  GxRsSet(GxRs_Culling, int32_t(!(layer.flags & TEXLAYER_TWO_SIDED)));
  GxRsSet(GxRs_BlendingMode, int32_t(layer.blendMode));
  for (uint32_t s = 0; s < 2; ++s) {
    HTEXTURE texture = ModelLayerTexture(data.arrays, layer, s);
    // An opaque layer in a one-layer draw needs no texture, but an alpha-keyed one keeps it, since
    // the texture's alpha decides which pixels are drawn. The null also clears what the previous
    // layer bound to the stage.
    if (!texture || (layer.blendMode == GxBlend_Opaque && (data.flags & MODELADD_ONE_LAYER))) {
      GxRsSet(Stage(GxRs_Texture0, s), static_cast<void*>(nullptr));
      continue;
    }
    CGxTex* gxTex = TextureGetGxTex(texture, 1, status);
    GxRsSet(Stage(GxRs_ColorOp0, s), int32_t(layer.stage[s].stageOp));
    GxRsSet(Stage(GxRs_Texture0, s), static_cast<void*>(gxTex));
  }
}

void ColorStates(const CTexLayerShared* shared, CImVector color, const CMaterial* material) {
  GxRsSet(GxRs_MatDiffuse, color);
  GxRsSet(GxRs_MatEmissive, Word(material->emissive));
  if (!shared) return;
  for (uint32_t s = 0; s < 2; ++s) {
    uint32_t flags = shared->stage[s].stageFlags;
    // Written for both stages even without the flag, so an environment-mapped layer does not pass
    // its coordinate generation on to the next.
    GxRsSet(Stage(GxRs_TexGen0, s), int32_t((flags & TEXSTAGE_SPHERE_ENV) ? 6 : 0));
    if (flags & TEXSTAGE_LOD_BIAS) GxRsSet(Stage(GxRs_TexLodBias0, s), s_texLodBias);
  }
}

// Texture transforms of a layer's active stages; popped by the destructor exactly
// as pushed. A matrix index beyond the instance's texture matrices applies none.
class CTextureTransforms {
public:
  CTextureTransforms(const CModelRenderData& data, const CTexLayer& layer, const CTexLayerShared* shared, bool apply) {
    if (!apply) return;
    C44Matrix* matrices = ModelGetTextureMatrices(data.unique);
    for (uint32_t s = 0; s < 2; ++s) {
      if (!StageActive(layer, shared, s)) continue;
      const CTexStageShared& stage = shared->stage[s];
      bool inRange = stage.matrixIndex >= 0 && uint32_t(stage.matrixIndex) < data.shared->numTexBones;
      if (!stage.transformMode || !matrices || !inRange) {
        // Turns off a transform mode left from an earlier draw; nothing is pushed, so m_pushed
        // stays false and the destructor skips the stage.
        GxRsSet(Stage(GxRs_TexTransform0, s), 0);
        continue;
      }
      GxRsSet(Stage(GxRs_TexTransform0, s), int32_t(stage.transformMode));
      GxXformPushSet(EGxXform(GxXform_Tex0 + s), matrices[stage.matrixIndex]);
      // Kept per stage, because stage 1 can push a matrix when stage 0 did not.
      m_pushed[s] = true;
    }
  }
  ~CTextureTransforms() {
    for (uint32_t s = 0; s < 2; ++s) {
      if (!m_pushed[s]) continue;
      GxXformPop(EGxXform(GxXform_Tex0 + s));
      GxRsSet(Stage(GxRs_TexTransform0, s), 0);
    }
  }

private:
  bool m_pushed[2] = {false, false};
};

// The shared geosets' batches address the model's one index buffer (refilled after
// the device lost it); an instance's added geosets carry their own indices.
void SupplyIndices(CModelShared* shared, const MODELGEOSET& geoset) {
  const CGeosetShared& g = *geoset.header;
  // The block pointer tells the two kinds apart: a shared geoset has the model's own block, an
  // added one a block of its own.
  if (!shared->indexBuf || geoset.block != shared->geosets) {
    GxPrimIndexPtr(g.numPrimitiveIndices, GeosetIndices(geoset.block, g));
    return;
  }
  // The buffer serves all the shared geosets, so a refill writes every one of them and not just
  // the one being drawn.
  if (!GxBufValid(shared->indexBuf)) {
    uint16_t* out = static_cast<uint16_t*>(GxBufLock(shared->indexBuf));
    for (uint32_t i = 0; i < shared->numGeosets; ++i) {
      const CGeosetShared& each = *shared->Geoset(i);
      memcpy(out, GeosetIndices(shared->geosets, each), each.numPrimitiveIndices * sizeof(uint16_t));
      // The geosets lie back to back in their order: after one with 300 indices the next starts at
      // index 300. The batches' index positions have to follow the same layout.
      out += each.numPrimitiveIndices;
    }
    GxBufUnlock(shared->indexBuf, shared->numIndices * uint32_t(sizeof(uint16_t)));
  }
  GxPrimIndexBuf(shared->indexBuf);
}

void SupplyVertices(const CModelRenderData& data, const MODELGEOSET& geoset, const CTexLayer& layer,
                    const CTexLayerShared* shared) {
  const CGeosetShared& g = *geoset.header;
  const CModelVertex* v = GeosetVertices(geoset.block, g);
  bool t0 = StageActive(layer, shared, 0), t1 = StageActive(layer, shared, 1);
  if (g.flags & GEOSET_SKINNED) {
    // Stage 1 alone still carries pair 0: the device has no format with pair 1 only.
    uint32_t pairs = t1 ? 2 : (t0 ? 1 : 0);
    uint32_t size = ModelSkinVertexSize(pairs);
    // Skinned vertices are written anew for each supply: 200 vertices with one pair take 200 * 32
    // = 6400 bytes. They come out already moved by their bones, which is why the environment
    // pushes no bone matrix for them.
    CGxBuf* buf = GxBufStream(GxPoolTarget_Vertex, size, g.numVertices);
    void* out = GxBufLock(buf);
    ModelSkinVertices(v, g.numVertices, ModelGetBoneMatrices(data.unique), pairs, out);
    GxBufUnlock(buf, g.numVertices * size);
    GxPrimVertexBuf(buf, ModelSkinVertexFormat(pairs));
  } else {
    const C2Vector* tex0 = (t0 || t1) ? reinterpret_cast<const C2Vector*>(v->texCoord0) : nullptr;
    const C2Vector* tex1 = t1 ? reinterpret_cast<const C2Vector*>(v->texCoord1) : nullptr;
    // The rigid path hands over pointers into the geoset's block, with a whole vertex as the
    // stride, so the block must stay in place until the batches are drawn.
    GxPrimVertexPtr(g.numVertices, &v->position, sizeof(CModelVertex), &v->normal, sizeof(CModelVertex), nullptr, 0,
                    tex0, sizeof(CModelVertex), tex1, sizeof(CModelVertex));
  }
  SupplyIndices(data.shared, geoset);
}

// The device draws at most two batches a call.
void DrawBatches(const MODELGEOSET& geoset) {
  const CGeosetShared& g = *geoset.header;
  const CGxBatch* batches = GeosetBatches(geoset.block, g);
  // With a limit of two, five batches go out as 2, 2 and 1.
  for (uint32_t i = 0; i < g.numBatches; i += Gx_MaxBatchCount) {
    GxPrimDrawBatches(batches + i, std::min<uint32_t>(Gx_MaxBatchCount, g.numBatches - i));
  }
}

// The first layer has already put the fog colour on the pixels. A later blended layer fogs towards
// black, so that an additive one fades out instead of adding the colour again; the push keeps the
// change to this draw.
void DrawWithBlackFog(bool black, const MODELGEOSET& geoset) {
  if (black) {
    GxRsPush();
    GxRsSet(GxRs_FogColor, CImVector(0, 0, 0, 0xFF));
  }
  DrawBatches(geoset);
  if (black) GxRsPop();
}

bool Scaled(const CModelRenderData& data) { return (data.unique->m_flags & MODELUNIQUE_SCALED) != 0; }

// True when one colour and one vertex supply can serve every shown layer. Hidden layers do not
// count: alphas 255, 0, 255 pass, while 255 and 128 do not.
bool Uniform(const CMaterial* material) {
  const TSGrowableArray<CTexLayer>& layers = material->layers;
  if (layers.Count() <= 1) return true;
  const CMaterialShared* shared = material->Shared();
  int32_t first = -1;
  for (uint32_t i = 0; i < layers.Count(); ++i) {
    if (!layers[i].alpha) continue;
    if (first < 0) {
      first = int32_t(i);
      continue;
    }
    if (layers[i].alpha != layers[first].alpha) return false;
    // Different coordinate sets would need different vertices. The first shown layer comes before
    // i, so the bound on i covers both lookups.
    for (uint32_t s = 0; s < 2 && shared && i < shared->layers.Count(); ++s) {
      if (shared->layers[i].stage[s].coordSet != shared->layers[first].stage[s].coordSet) return false;
    }
  }
  return true;
}

// Every shown layer drawn with the vertices already supplied.
void LayerLoop(const CModelRenderData& data, const MODELGEOSET& geoset, const CMaterial* material, CImVector color,
               CStatus* status) {
  // A scaled matrix changes the length of the normals, which matters only when lighting uses them.
  bool normalise = Scaled(data) && !(data.flags & MODELADD_NO_LIGHTING);
  if (normalise) GxRsSet(GxRs_NormalizeNormals, 1);
  uint32_t drawn = 0;
  for (uint32_t i = 0; i < material->layers.Count(); ++i) {
    const CTexLayer& layer = material->layers[i];
    if (!layer.alpha) continue;
    // Ends the loop at the first transparent layer, so whatever lies above it is left out too.
    if (layer.blendMode > GxBlend_AlphaKey && (data.flags & MODELADD_NO_TRANSPARENT)) break;
    ColorStates(SharedLayer(material, i), color, material);
    LayerStates(data, layer, status);
    // Tests the count of layers drawn and not the index, so a blended layer whose lower layers are
    // all hidden keeps the normal fog colour.
    DrawWithBlackFog(drawn > 0 && layer.blendMode > GxBlend_AlphaKey, geoset);
    if (data.flags & MODELADD_ONE_LAYER) break;
    ++drawn;
  }
  if (normalise) GxRsSet(GxRs_NormalizeNormals, 0);
}

// Each shown layer with its own colour and vertex supply.
void PerLayer(const CModelRenderData& data, const MODELGEOSET& geoset, const CMaterial* material,
              const CGeosetColor& entry, CStatus* status) {
  bool normalise = Scaled(data);
  if (normalise) GxRsSet(GxRs_NormalizeNormals, 1);
  uint32_t drawn = 0;
  for (uint32_t i = 0; i < material->layers.Count(); ++i) {
    const CTexLayer& layer = material->layers[i];
    if (!layer.alpha) continue;
    const CTexLayerShared* shared = SharedLayer(material, i);
    ColorStates(shared, ModelEntryColor(entry, layer.alpha), material);
    // Lives for one pass of the loop, so this layer's matrices are popped before the next layer
    // pushes its own.
    CTextureTransforms transforms(data, layer, shared, true);
    // Repeated for each layer because their active stages can differ; a skinned geoset is
    // therefore skinned once per shown layer.
    SupplyVertices(data, geoset, layer, shared);
    LayerStates(data, layer, status);
    DrawWithBlackFog(drawn > 0 && shared && shared->blendMode > GxBlend_AlphaKey, geoset);
    ++drawn;
  }
  if (normalise) GxRsSet(GxRs_NormalizeNormals, 0);
}

// The index of the lowest layer with any alpha, or -1 when the whole material is hidden.
int32_t FirstShown(const CMaterial* material) {
  for (uint32_t i = 0; i < material->layers.Count(); ++i) {
    if (material->layers[i].alpha) return int32_t(i);
  }
  return -1;
}

}  // namespace

void ModelRenderDataBuild(CModel* model, uint32_t flags, CModelRenderData* data) {
  BRASK_VALIDATE(model, "modelptr");
  BRASK_VALIDATE(model->Unique(), "modelptr->data");
  data->model = model;
  data->unique = model->Unique();
  data->shared = model->Shared();
  // These are views into the instance's own arrays, so the data must be built again after anything
  // resizes them.
  data->arrays = ModelUniqueArrays(data->unique);
  data->flags = flags;
}

CMaterial* ModelGeosetMaterial(const CModelRenderData& data, const CGeosetShared& geoset) {
  if (geoset.materialId >= data.arrays.numMaterials) return nullptr;
  return MaterialFromHandle(data.arrays.materials[geoset.materialId]);
}

CGeosetColor* ModelGeosetColor(const CModelRenderData& data, const CGeosetShared& geoset) {
  if (geoset.geosetId >= data.arrays.numGeosetColors) return nullptr;
  return &data.arrays.geosetColors[geoset.geosetId];
}

HTEXTURE ModelLayerTexture(const MODELARRAYS& arrays, const CTexLayer& layer, uint32_t stage) {
  int32_t index = layer.stage[stage].textureIndex;
  if (index < 0 || uint32_t(index) >= arrays.numTextures) return nullptr;
  return arrays.textures[index].texture;
}

void ModelDrawSingleLayer(const CModelRenderData& data, const MODELGEOSET& geoset, uint32_t layerIndex,
                          bool stateChanged, bool geosetChanged, CStatus* status) {
  CMaterial* material = ModelGeosetMaterial(data, *geoset.header);
  CGeosetColor* entry = ModelGeosetColor(data, *geoset.header);
  // Tested before the environment is made, so a geoset that cannot be drawn neither runs the
  // callback nor touches the transforms.
  if (!material || !entry || layerIndex >= material->layers.Count()) return;
  CGeosetEnvironment environment(data, geoset);
  const CTexLayer& layer = material->layers[layerIndex];
  const CTexLayerShared* shared = SharedLayer(material, layerIndex);
  CImVector color = ModelEntryColor(*entry, layer.alpha);
  CTextureTransforms transforms(data, layer, shared, !(data.flags & MODELADD_ONE_LAYER));
  // Without a change, the vertices and indices of the previous draw are used again, so
  // geosetChanged may be false only straight after a draw of the same geoset with the same active
  // stages.
  if (geosetChanged) SupplyVertices(data, geoset, layer, shared);
  bool normalise = Scaled(data) && !(data.flags & MODELADD_NO_LIGHTING);
  if (normalise) GxRsSet(GxRs_NormalizeNormals, 1);
  ColorStates(shared, color, material);
  if (stateChanged) LayerStates(data, layer, status);
  // Only one layer is seen here, so its index stands in for the count of layers already drawn.
  DrawWithBlackFog(layerIndex != 0 && shared && shared->blendMode > GxBlend_AlphaKey, geoset);
  if (normalise) GxRsSet(GxRs_NormalizeNormals, 0);
}

void ModelDrawMultiLayer(const CModelRenderData& data, const MODELGEOSET& geoset, uint32_t layerIndex,
                         bool geosetChanged, CStatus* status) {
  CMaterial* material = ModelGeosetMaterial(data, *geoset.header);
  CGeosetColor* entry = ModelGeosetColor(data, *geoset.header);
  if (!material || !entry || layerIndex >= material->layers.Count()) return;
  CGeosetEnvironment environment(data, geoset);
  if (!Uniform(material)) {
    // Goes through all the layers itself, so layerIndex and geosetChanged play no part on this
    // path.
    PerLayer(data, geoset, material, *entry, status);
    return;
  }
  // Stands for all the shown layers, so the index should name one of them: a hidden layer's alpha
  // of 0 would make the colour of the whole loop transparent.
  const CTexLayer& layer = material->layers[layerIndex];
  const CTexLayerShared* shared = SharedLayer(material, layerIndex);
  CTextureTransforms transforms(data, layer, shared, !(data.flags & MODELADD_ONE_LAYER));
  if (geosetChanged) SupplyVertices(data, geoset, layer, shared);
  LayerLoop(data, geoset, material, ModelEntryColor(*entry, layer.alpha), status);
}

void ModelDrawMaterial(const CModelRenderData& data, const MODELGEOSET& geoset, CStatus* status) {
  CMaterial* material = ModelGeosetMaterial(data, *geoset.header);
  CGeosetColor* entry = ModelGeosetColor(data, *geoset.header);
  if (!material || !entry) return;
  CGeosetEnvironment environment(data, geoset);
  // PerLayer does not look at the one-layer flag, so such a draw goes to LayerLoop, which stops
  // after its first layer.
  if (!Uniform(material) && !(data.flags & MODELADD_ONE_LAYER)) {
    PerLayer(data, geoset, material, *entry, status);
    return;
  }
  int32_t first = FirstShown(material);
  if (first < 0) return;
  const CTexLayer& layer = material->layers[first];
  CImVector color = ModelEntryColor(*entry, layer.alpha);
  // Zero when the geoset is faded out, or when the product rounds down to nothing, as 1 * 254 /
  // 255 does. Leaving here saves the vertex supply.
  if (!color.a) return;
  const CTexLayerShared* shared = SharedLayer(material, uint32_t(first));
  CTextureTransforms transforms(data, layer, shared, !(data.flags & MODELADD_ONE_LAYER));
  SupplyVertices(data, geoset, layer, shared);
  LayerLoop(data, geoset, material, color, status);
}

// An x of 0 gives -1, 1 gives 0, and 2 or more gives 1.
void ModelSetTextureLodBias(float x) { s_texLodBias = std::max(-1.0f, std::min(1.0f, x - 1.0f)); }
