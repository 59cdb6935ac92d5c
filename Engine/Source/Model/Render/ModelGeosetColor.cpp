// The colour entries of an instance's geosets: instance alpha with its blend-mode
// switch, tint, hiding by selection group, and merging the shown geosets of one
// material into one added geoset.
#include <cmath>

#include "Model/Anim/Anim.h"
#include "Model/Render/ModelDraw.h"
#include "Model/Render/ModelInternal.h"
#include "SErr.h"

namespace {

constexpr float MODEL_ALPHA_EPSILON = 9.536743e-7f;
constexpr uint32_t GEOSET_TINTABLE = 0x1;
// A merged geoset is one batch: 16-bit index counts, and no more vertices than
// the device draws at once.
constexpr uint32_t MODEL_MERGE_MAX_INDICES = 0xFFFF;
constexpr uint32_t MODEL_MERGE_MAX_VERTICES = Gx_MaxVertices;

// A new entry is shown, untinted and fully opaque.
const CGeosetColor s_newEntry = {{255, 255, 255}, 255, 0xFFFFFFFF, 1.0f, 1.0f, 0, 0};

// The replay functions unpack the arguments from the slots their setter packed them into, so a
// change to one side must be made on the other.
void ReplayAlpha(HMODEL model, const MODELOPARGS& a) { ModelSetAlpha(model, a.ints.b[0], a.ints.i[0], a.ints.b[1]); }

void ReplayTint(HMODEL model, const MODELOPARGS& a) {
  ModelSetGeosetTint(model, a.ints.b[0], a.ints.b[1], a.ints.b[2], a.ints.b[3]);
}

void ReplayGroupHidden(HMODEL model, const MODELOPARGS& a) {
  ModelSetGeosetGroupHidden(model, uint32_t(a.ints.i[0]), a.ints.b[0]);
}

void ReplayGroupRangeHidden(HMODEL model, const MODELOPARGS& a) {
  ModelSetGeosetGroupRangeHidden(model, uint32_t(a.ints.i[0]), uint32_t(a.ints.i[1]), a.ints.b[0]);
}

void ReplayMerge(HMODEL model, const MODELOPARGS&) { ModelMergeGeosets(model); }

// Every geoset of the instance with its colour entry: the shared geosets, then on a
// complex instance the added ones.
template <class F>
void EachGeoset(CModelUnique* unique, CModelShared* shared, F f) {
  MODELARRAYS a = ModelUniqueArrays(unique);
  // Stops at the shorter of the two lists, so a geoset without a colour entry is passed over.
  for (uint32_t i = 0; i < shared->numGeosets && i < a.numGeosetColors; ++i) f(*shared->Geoset(i), a.geosetColors[i]);
  if (!unique->IsComplex()) return;
  CModelComplex* c = static_cast<CModelComplex*>(unique);
  for (uint32_t j = 0; j < c->addedGeosets.Count(); ++j) {
    // Colour entries of added geosets follow the shared ones: with 5 shared geosets, added geoset
    // 1 uses entry 6.
    uint32_t entry = shared->numGeosets + j;
    if (entry < c->geosetColors.Count()) f(c->addedGeosets[j].header, c->geosetColors[entry]);
  }
}

void MakeGeosetMaterialUnique(CModelUnique* unique, const CGeosetShared& g) {
  MODELARRAYS a = ModelUniqueArrays(unique);
  // The builds checked every material id; added geosets name their own.
  if (g.materialId < a.numMaterials) ModelMakeMaterialUnique(&a.materials[g.materialId]);
}

// Replaces the three colour bytes and keeps the top one: 0xFFFFFFFF with 10, 20, 30 becomes
// 0xFF0A141E.
void SetTintBytes(CGeosetColor& entry, uint8_t red, uint8_t green, uint8_t blue) {
  entry.tint = (entry.tint & 0xFF000000) | uint32_t(red) << 16 | uint32_t(green) << 8 | blue;
}

// The alpha of one geoset's colour entry; the geoset's material is made unique first.
void ApplyAlpha(CModelUnique* unique, const CGeosetShared& g, CGeosetColor& entry, float alpha, uint32_t blendMode) {
  // An unchanged alpha ends the call here, before the material is made unique, and the blend mode
  // passed in is then not applied either.
  if (std::fabs(entry.instanceAlpha - alpha) < MODEL_ALPHA_EPSILON) return;
  entry.instanceAlpha = alpha;
  // The drawn alpha is the product of both factors, so an instance at 0.5 with a geoset at 0.5 is
  // drawn at 0.25.
  entry.alpha = AnimColorByte(alpha * entry.geosetAlpha);
  MODELARRAYS a = ModelUniqueArrays(unique);
  if (g.materialId >= a.numMaterials) return;
  HMATERIAL* slot = &a.materials[g.materialId];
  BRASK_VALIDATE(*slot, "uniqueMtl");
  // The call takes the address of the slot and may change the handle in it, so the material is
  // looked up only afterwards. Writing layers without this step would alter the material for its
  // other users.
  ModelMakeMaterialUnique(slot);
  CMaterial* material = MaterialFromHandle(*slot);
  CMaterialShared* shared = material->Shared();
  BRASK_VALIDATE(shared, "sharedMtl");
  for (uint32_t i = 0; i < material->layers.Count(); ++i) {
    CTexLayer& layer = material->layers[i];
    // Full alpha brings back each layer's mode from the shared material. Below that, only layers
    // with a mode under 2 are switched; one that already has a mode of 2 or more keeps it until
    // alpha is full again.
    if (entry.alpha == 255) {
      if (i < shared->layers.Count()) layer.blendMode = shared->layers[i].blendMode;
    } else if (layer.blendMode < 2) {
      layer.blendMode = blendMode;
    }
  }
}

// Marks the shared geosets whose selection group lies in first to last, both ends included. Added
// geosets and child models are not touched. If the data is not available, the call is queued under
// code, with arguments laid out for both replay functions.
void SetGroupsHidden(HMODEL model, uint32_t code, MODELOPREPLAY replay, uint32_t first, uint32_t last, uint8_t hidden) {
  BRASK_VALIDATE(model, "modelptr");
  CModelUnique* unique;
  CModelShared* shared;
  if (!ModelGetData(model, &unique, &shared)) {
    MODELOPARGS a{};
    a.ints.i[0] = int32_t(first);
    a.ints.i[1] = int32_t(last);
    a.ints.b[0] = hidden;
    ModelQueueOperation(model, code, replay, a);
    return;
  }
  MODELARRAYS a = ModelUniqueArrays(unique);
  for (uint32_t i = 0; i < shared->numGeosets && i < a.numGeosetColors; ++i) {
    uint32_t group = shared->Geoset(i)->selectionGroup;
    if (group >= first && group <= last) a.geosetColors[i].hidden = hidden;
  }
}

// Merge writes one triangle batch and copies all of a geoset's indices, so a source qualifies only
// if its single batch is triangles and covers every index.
bool Mergeable(const CGeosetShared& g, uint8_t* block) {
  if (g.numBatches != 1) return false;
  const CGxBatch& batch = *GeosetBatches(block, g);
  return batch.m_primType == GxPrim_Triangles && batch.m_count == g.numPrimitiveIndices;
}

// The shared geosets listed become one added geoset with id geosetId.
CAddedGeoset Merge(CModelShared* shared, const TSGrowableArray<uint32_t>& list, uint32_t geosetId) {
  // The list must not be empty: the first source supplies the material and flags, and its length
  // divides the centre.
  CAddedGeoset added;
  CGeosetShared& h = added.header;
  h = CGeosetShared{};
  const CGeosetShared& first = *shared->Geoset(list[0]);
  h.materialId = first.materialId;
  h.flags = first.flags;
  h.geosetId = geosetId;
  C3Vector centre(0, 0, 0);
  for (uint32_t k = 0; k < list.Count(); ++k) {
    const CGeosetShared& g = *shared->Geoset(list[k]);
    // One skinned source is enough to mark the merged geoset as skinned; the other flags come from
    // the first source alone.
    h.flags |= g.flags & GEOSET_SKINNED;
    h.numVertices += g.numVertices;
    h.numPrimitiveIndices += g.numPrimitiveIndices;
    centre += g.centre;
  }
  // The centre is the plain mean of the source centres, whatever their vertex counts.
  float n = float(list.Count());
  h.centre = C3Vector(centre.x / n, centre.y / n, centre.z / n);
  h.numBatches = 1;
  // The header stays outside the block, so the vertices start at offset 0, followed by the batch
  // and the indices.
  h.verticesOffset = 0;
  h.batchesOffset = 48 * h.numVertices;
  h.indicesOffset = h.batchesOffset + sizeof(CGxBatch);
  uint32_t bytes = h.indicesOffset + 2 * h.numPrimitiveIndices;
  // The block needs no zeroing, because the vertices, the batch and the indices written below fill
  // it completely.
  added.block = static_cast<uint8_t*>(ModelAlignedAlloc(bytes, __FILE__, __LINE__));
  CGxBatch& batch = *GeosetBatches(added.block, h);
  batch = CGxBatch{
      GxPrim_Triangles, 0, uint16_t(h.numPrimitiveIndices), 0, uint16_t(h.numVertices ? h.numVertices - 1 : 0), 0};
  CModelVertex* vertices = GeosetVertices(added.block, h);
  uint16_t* indices = GeosetIndices(added.block, h);
  uint32_t vertexBase = 0, indexBase = 0;
  for (uint32_t k = 0; k < list.Count(); ++k) {
    const CGeosetShared& g = *shared->Geoset(list[k]);
    memcpy(vertices + vertexBase, GeosetVertices(shared->geosets, g), 48 * g.numVertices);
    const uint16_t* from = GeosetIndices(shared->geosets, g);
    // Indices are moved past the vertices already copied: after a first source of 4 vertices,
    // index 0 of the second becomes 4. The limits checked in ModelMergeGeosets bound the totals.
    for (uint32_t i = 0; i < g.numPrimitiveIndices; ++i) indices[indexBase + i] = uint16_t(from[i] + vertexBase);
    vertexBase += g.numVertices;
    indexBase += g.numPrimitiveIndices;
  }
  return added;
}

// The blocks must be freed before the count is cleared, as the array holds the pointers to them.
void FreeAdded(CModelComplex* c) {
  for (uint32_t i = 0; i < c->addedGeosets.Count(); ++i) ModelAlignedFree(c->addedGeosets[i].block);
  c->addedGeosets.SetCount(0);
}

}  // namespace

void ModelSetAlpha(HMODEL model, uint8_t alpha, int32_t blendMode, int32_t recurse) {
  BRASK_VALIDATE(model, "modelptr");
  // ApplyAlpha switches layers whose mode is below 2, so the replacement has to be 2 or higher.
  BRASK_VALIDATE(blendMode >= 2, "newBlendMode >= GxBlend_Alpha");
  CModelUnique* unique;
  CModelShared* shared;
  if (!ModelGetData(model, &unique, &shared)) {
    MODELOPARGS a{};
    a.ints.i[0] = blendMode;
    a.ints.b[0] = alpha;
    a.ints.b[1] = uint8_t(recurse != 0);
    ModelQueueOperation(model, MODELOP_SET_ALPHA, ReplayAlpha, a);
    return;
  }
  // Maps the byte to 0 to 1: 255 gives 1.0 and 128 about 0.502.
  float value = float(alpha) * 0.003921569f;
  EachGeoset(unique, shared, [&](const CGeosetShared& g, CGeosetColor& entry) {
    ApplyAlpha(unique, g, entry, value, uint32_t(blendMode));
  });
  // Each child goes through the full call, so one whose data is not available queues its own
  // operation.
  if (recurse) ModelForEachChild(unique, [&](HMODEL child) { ModelSetAlpha(child, alpha, blendMode, 1); });
}

// Reports the instance alpha of the first entry, without the geoset's own factor. A model with no
// data or no entries reads as 255.
uint8_t ModelGetAlpha(HMODEL model) {
  CModelUnique* unique;
  if (!ModelGetUnique(model, &unique)) return 255;
  MODELARRAYS a = ModelUniqueArrays(unique);
  if (!a.numGeosetColors) return 255;
  return uint8_t(a.geosetColors[0].instanceAlpha * 255.0f);
}

void ModelSetGeosetTint(HMODEL model, uint8_t red, uint8_t green, uint8_t blue, int32_t recurse) {
  BRASK_VALIDATE(model, "modelptr");
  CModelUnique* unique;
  CModelShared* shared;
  if (!ModelGetData(model, &unique, &shared)) {
    MODELOPARGS a{};
    a.ints.b[0] = red;
    a.ints.b[1] = green;
    a.ints.b[2] = blue;
    a.ints.b[3] = uint8_t(recurse != 0);
    ModelQueueOperation(model, MODELOP_SET_GEOSET_TINT, ReplayTint, a);
    return;
  }
  EachGeoset(unique, shared, [&](const CGeosetShared& g, CGeosetColor& entry) {
    MakeGeosetMaterialUnique(unique, g);
    SetTintBytes(entry, red, green, blue);
  });
  if (recurse) ModelForEachChild(unique, [&](HMODEL child) { ModelSetGeosetTint(child, red, green, blue, 1); });
}

// The outputs are cleared first, so a model without data or entries reads as black; otherwise the
// first entry's tint stands for the whole model.
void ModelGetGeosetTint(HMODEL model, uint8_t* red, uint8_t* green, uint8_t* blue) {
  *red = *green = *blue = 0;
  CModelUnique* unique;
  if (!ModelGetUnique(model, &unique)) return;
  MODELARRAYS a = ModelUniqueArrays(unique);
  if (!a.numGeosetColors) return;
  uint32_t tint = a.geosetColors[0].tint;
  *red = uint8_t(tint >> 16);
  *green = uint8_t(tint >> 8);
  *blue = uint8_t(tint);
}

// The tint mark lives in the instance's colour entry, not in the shared geoset, so
// each instance of a file is tinted on its own.
void ModelTintGeosets(HMODEL model, uint8_t red, uint8_t green, uint8_t blue) {
  CModelUnique* unique;
  CModelShared* shared;
  // Unlike ModelSetGeosetTint, this call is not queued; without data it does nothing.
  if (!ModelGetData(model, &unique, &shared)) return;
  MODELARRAYS a = ModelUniqueArrays(unique);
  for (uint32_t i = 0; i < shared->numGeosets && i < a.numGeosetColors; ++i) {
    const CGeosetShared& g = *shared->Geoset(i);
    CGeosetColor& entry = a.geosetColors[i];
    // Only geosets flagged as tintable take part, and an entry already marked keeps its tint until
    // ModelClearGeosetTint removes the mark.
    if (!(g.flags & GEOSET_TINTABLE) || entry.tinted) continue;
    entry.tinted = 1;
    MakeGeosetMaterialUnique(unique, g);
    SetTintBytes(entry, red, green, blue);
  }
  ModelForEachChild(unique, [&](HMODEL child) { ModelTintGeosets(child, red, green, blue); });
}

// Only marked entries go back to white; a tint given by ModelSetGeosetTint to an unmarked entry
// stays.
void ModelClearGeosetTint(HMODEL model) {
  CModelUnique* unique;
  CModelShared* shared;
  if (!ModelGetData(model, &unique, &shared)) return;
  MODELARRAYS a = ModelUniqueArrays(unique);
  for (uint32_t i = 0; i < shared->numGeosets && i < a.numGeosetColors; ++i) {
    CGeosetColor& entry = a.geosetColors[i];
    if (!entry.tinted) continue;
    entry.tinted = 0;
    MakeGeosetMaterialUnique(unique, *shared->Geoset(i));
    SetTintBytes(entry, 255, 255, 255);
  }
  ModelForEachChild(unique, [](HMODEL child) { ModelClearGeosetTint(child); });
}

int32_t ModelIsGeosetTinted(HMODEL model) {
  CModelUnique* unique;
  CModelShared* shared;
  if (!ModelGetData(model, &unique, &shared)) return 0;
  MODELARRAYS a = ModelUniqueArrays(unique);
  for (uint32_t i = 0; i < shared->numGeosets && i < a.numGeosetColors; ++i)
    if (a.geosetColors[i].tinted) return 1;
  int32_t tinted = 0;
  ModelForEachChild(unique, [&](HMODEL child) {
    // A later child without a tint would otherwise overwrite the 1 found in an earlier one.
    if (!tinted) tinted = ModelIsGeosetTinted(child);
  });
  return tinted;
}

void ModelSetGeosetGroupHidden(HMODEL model, uint32_t group, uint8_t hidden) {
  // A single group is a range with equal ends, which is why ReplayGroupHidden reads only the
  // first.
  SetGroupsHidden(model, MODELOP_SET_GEOSET_GROUP_HIDDEN, ReplayGroupHidden, group, group, hidden);
}

void ModelSetGeosetGroupRangeHidden(HMODEL model, uint32_t firstGroup, uint32_t lastGroup, uint8_t hidden) {
  SetGroupsHidden(model, MODELOP_SET_GEOSET_GROUP_RANGE_HIDDEN, ReplayGroupRangeHidden, firstGroup, lastGroup, hidden);
}

// Hidden geosets count too. A model without data gives 0, the same answer as a missing group.
int32_t ModelHasGeosetGroup(HMODEL model, uint32_t group) {
  BRASK_VALIDATE(model, "modelptr");
  CModelUnique* unique;
  CModelShared* shared;
  if (!ModelGetData(model, &unique, &shared)) return 0;
  for (uint32_t i = 0; i < shared->numGeosets; ++i)
    if (shared->Geoset(i)->selectionGroup == group) return 1;
  return 0;
}

// Returns 1 when the merge was queued or carried out, even if nothing could be joined, and 0 for a
// model that is not complex. Sources hidden by an earlier merge stay hidden, so their groups must
// be shown again before a new merge can take them.
int32_t ModelMergeGeosets(HMODEL model) {
  BRASK_VALIDATE(model, "modelptr");
  CModelUnique* unique;
  CModelShared* shared;
  if (!ModelGetData(model, &unique, &shared)) {
    ModelQueueOperation(model, MODELOP_MERGE_GEOSETS, ReplayMerge, MODELOPARGS{});
    return 1;
  }
  if (!unique->IsComplex()) return 0;
  CModelComplex* c = static_cast<CModelComplex*>(unique);
  uint32_t n = shared->numGeosets;
  uint32_t had = c->geosetColors.Count();
  // Cuts off the entries of the added geosets, which are about to be freed, and keeps those of the
  // shared ones; if the list was shorter, the loop fills the gap.
  c->geosetColors.SetCount(n);
  for (uint32_t i = had; i < n; ++i) c->geosetColors[i] = s_newEntry;
  FreeAdded(c);
  // One list per material of the shown sources that are one triangle batch each; a
  // source that would take its list past one batch's limits stays as it is.
  uint32_t numMaterials = c->materials.Count();
  TSFixedArray<TSGrowableArray<uint32_t>> lists;
  lists.SetCount(numMaterials);
  TSFixedArray<uint32_t> vertices, indices;
  vertices.SetCount(numMaterials);
  indices.SetCount(numMaterials);
  for (uint32_t k = 0; k < n; ++k) {
    const CGeosetShared& g = *shared->Geoset(k);
    // The material id is checked here because it indexes the lists below.
    if (c->geosetColors[k].hidden || g.materialId >= numMaterials || !Mergeable(g, shared->geosets)) continue;
    uint32_t m = g.materialId;
    // A source that does not fit is skipped without closing the list: at 60000 indices one of 9000
    // is left out, but a later one of 3000 still goes in.
    if (vertices[m] + g.numVertices > MODEL_MERGE_MAX_VERTICES ||
        indices[m] + g.numPrimitiveIndices > MODEL_MERGE_MAX_INDICES)
      continue;
    vertices[m] += g.numVertices;
    indices[m] += g.numPrimitiveIndices;
    *lists[m].New() = k;
  }
  for (uint32_t m = 0; m < numMaterials; ++m) {
    // Joining needs at least two sources; a lone one stays shown as it is.
    if (lists[m].Count() < 2) continue;
    // Taken before New() raises the count. With 5 shared geosets the first merged one gets id 5
    // and, as the list was cut to 5, colour entry 5, where EachGeoset looks for it.
    uint32_t j = c->addedGeosets.Count();
    *c->addedGeosets.New() = Merge(shared, lists[m], n + j);
    *c->geosetColors.New() = s_newEntry;
    // The sources are now part of the merged geoset and would be drawn twice if they stayed shown.
    for (uint32_t k = 0; k < lists[m].Count(); ++k) c->geosetColors[lists[m][k]].hidden = 1;
  }
  return 1;
}
