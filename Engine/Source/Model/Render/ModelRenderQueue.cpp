// Adding instances to the render pass.
#include "Model/Render/ModelRenderQueue.h"

#include "Base/Activity.h"
#include "Model/Render/ModelAnimWalk.h"
#include "Model/Render/ModelInternal.h"
#include "Model/Render/ModelTransform.h"
#include "SErr.h"
#include "Services/Effects/EffectManager.h"
#include "Services/Effects/ParticleSystem2.h"
#include "Services/Texture/Texture.h"

namespace {

// Turns model instances into entries of the two pools that the flush later sorts and draws.
// ModelSceneBegin stores the viewer and requires empty pools; ModelAddToScene then walks an
// instance's displays, geosets, emitters, custom geosets and children, and AddGeoset chooses
// between opaque layers and one transparent object. Each entry made for a model takes a reference
// that is held until the pool is emptied. Entries also keep raw pointers to layers and emitters,
// so these must stay in place until the flush.
C3Vector Transform(const C3Vector& v, const C44Matrix& m) {
  // The vector is a row on the left and the d row is the translation, so the point (0, 0, 0) maps
  // to (d0, d1, d2).
  return C3Vector(v.x * m.a0 + v.y * m.b0 + v.z * m.c0 + m.d0, v.x * m.a1 + v.y * m.b1 + v.z * m.c1 + m.d1,
                  v.x * m.a2 + v.y * m.b2 + v.z * m.c2 + m.d2);
}

bool TexturesReady(const MODELARRAYS& arrays) {
  for (uint32_t i = 0; i < arrays.numTextures; ++i) {
    // An empty texture slot does not hold the instance back; only a handle that yields no graphics
    // texture does.
    if (arrays.textures[i].texture && !TextureGetGxTex(arrays.textures[i].texture, 0, nullptr)) return false;
  }
  return true;
}

bool Opaque(const CTexLayer* firstShown) {
  // The first shown layer alone decides, whatever is stacked on it: it must blend no further than
  // alpha key and keep its depth test. With no shown layer the answer is true, and AddGeoset's
  // layer loop then queues nothing.
  return !firstShown || (firstShown->blendMode <= GxBlend_AlphaKey && !(firstShown->flags & TEXLAYER_NO_DEPTH_TEST));
}

void QueueTransparent(HMODEL model, const CModelUnique* unique, const CMaterial* material, const MODELGEOSET& geoset) {
  MODELSCENE& scene = ModelScene();
  const CGeosetShared& g = *geoset.header;
  C3Vector point = Transform(g.centre, unique->worldMatrix);
  // Shifts the sort point along the view direction without moving the geometry. With a unit
  // direction, a centre 10 straight ahead and radius 2, near sorting gives 8 squared, 64, and is
  // drawn later than the plain 100; far sorting gives 144 and is drawn earlier. Near wins if both
  // flags are set.
  if (g.flags & GEOSET_SORT_NEAR) {
    point -= scene.viewDir * g.radius;
  } else if (g.flags & GEOSET_SORT_FAR) {
    point += scene.viewDir * g.radius;
  }
  const CMaterialShared* shared = material->Shared();
  CTransparentObject* entry = scene.transparent.New();
  *entry = CTransparentObject{
      TRANSPARENT_GEOSET, shared ? shared->priorityPlane : 0, point.SquaredMag(), model, geoset, nullptr, nullptr, 0};
  // Matched by the release in ReleaseTransparent; without it the model could go away before the
  // flush.
  HandleAddRef(model);
}

void AddGeoset(HMODEL model, uint32_t flags, const MODELGEOSET& geoset, const CModelRenderData& data) {
  const CGeosetShared& g = *geoset.header;
  CGeosetColor* color = ModelGeosetColor(data, g);
  // A geoset without a colour entry or with zero alpha is dropped before any material work.
  if (!color || !color->alpha) return;
  CMaterial* material = ModelGeosetMaterial(data, g);
  if (!material) return;
  const TSGrowableArray<CTexLayer>& layers = material->layers;
  const CTexLayer* firstShown = nullptr;
  for (uint32_t i = 0; i < layers.Count(); ++i) {
    // One unfogged layer, even one with zero alpha, clears these three add flags for the whole
    // geoset; the no-fog flag stays.
    if (layers[i].flags & TEXLAYER_UNFOGGED)
      flags &= ~uint32_t(MODELADD_NO_TRANSPARENT | MODELADD_ONE_LAYER | MODELADD_NO_LIGHTING);
    if (!firstShown && layers[i].alpha) firstShown = &layers[i];
  }
  if (!Opaque(firstShown)) {
    // With neither flag the geoset becomes one transparent object and is done. With
    // MODELADD_NO_TRANSPARENT it is dropped. With MODELADD_ONE_LAYER alone it falls through, and
    // its first shown layer is queued as opaque.
    if (!(flags & (MODELADD_NO_TRANSPARENT | MODELADD_ONE_LAYER)))
      QueueTransparent(model, data.unique, material, geoset);
    if ((flags & MODELADD_NO_TRANSPARENT) || !(flags & MODELADD_ONE_LAYER)) return;
  }
  MODELSCENE& scene = ModelScene();
  // Opaque sorting uses the plain centre, without the near or far shift, and all layers of the
  // geoset share this value.
  float distSq = Transform(g.centre, data.unique->worldMatrix).SquaredMag();
  uint32_t queued = 0;
  bool first = true;
  for (uint32_t i = 0; i < layers.Count(); ++i) {
    const CTexLayer& layer = layers[i];
    if (!layer.alpha) continue;
    // The entry points at the layer inside the instance's material, so that layer array must not
    // be resized before the flush. The textures are looked up now, and the state comparison reads
    // these stored handles.
    COpaqueLayer* entry = scene.opaque.New();
    *entry = COpaqueLayer{geoset,
                          model,
                          flags & OPAQUE_ADD_FLAGS,
                          i,
                          0,
                          &layer,
                          {ModelLayerTexture(data.arrays, layer, 0), ModelLayerTexture(data.arrays, layer, 1)},
                          distSq};
    HandleAddRef(model);
    if (g.flags & GEOSET_SKINNED) entry->flags |= OPAQUE_SKINNED;
    // Stops after the first shown layer, leaving the pass number at 0 and the multi-layer bit
    // clear, so the flush uses ModelDrawSingleLayer.
    if (flags & MODELADD_ONE_LAYER) break;
    // Counts shown layers, not array slots: for an unskinned geoset with layer alphas 255, 0, 255
    // the entries have layer indices 0 and 2 but pass numbers 0 and 1.
    entry->passIndex = queued++;
    if (!first) {
      for (uint32_t j = i + 1; j < layers.Count(); ++j) {
        if (layers[j].alpha) entry->flags |= OPAQUE_MULTI_LAYER;
      }
      // A skinned geoset is queued once; its entry draws every shown layer.
      if (entry->flags & OPAQUE_SKINNED) break;
      first = false;
    } else {
      entry->flags |= OPAQUE_MULTI_LAYER;
    }
  }
}

void AddGeosets(HMODEL model, CModel* object, uint32_t flags) {
  CModelUnique* unique = object->Unique();
  if (!ModelGetBoneMatrices(unique)) return;
  CModelRenderData data;
  ModelRenderDataBuild(object, flags, &data);
  CModelShared* shared = object->Shared();
  for (uint32_t i = 0; i < shared->numGeosets; ++i) {
    const CGeosetShared* g = shared->Geoset(i);
    // Colour entries run parallel to geosets. An index past the colour array is not treated as
    // hidden here; AddGeoset makes its own colour lookup.
    if (i < data.arrays.numGeosetColors && data.arrays.geosetColors[i].hidden) continue;
    AddGeoset(model, flags, MODELGEOSET{g, shared->geosets}, data);
  }
  if (!unique->IsComplex()) return;
  TSGrowableArray<CAddedGeoset>& added = static_cast<CModelComplex*>(unique)->addedGeosets;
  for (uint32_t i = 0; i < added.Count(); ++i) {
    // Added geosets continue the numbering after the shared ones: with 3 shared geosets, the first
    // added one uses colour entry 3.
    uint32_t colorIndex = shared->numGeosets + i;
    if (colorIndex < data.arrays.numGeosetColors && data.arrays.geosetColors[colorIndex].hidden) continue;
    AddGeoset(model, flags, MODELGEOSET{&added[i].header, added[i].block}, data);
  }
}

// Custom geosets sort by their point; hiding the own geosets leaves them.
void AddCustomGeosets(HMODEL model, CModelUnique* unique) {
  if (!ModelGetBoneMatrices(unique)) return;
  uint32_t count;
  const CCustomGeoset* entries = ModelCustomGeosets(unique, &count);
  MODELSCENE& scene = ModelScene();
  for (uint32_t i = 0; i < count; ++i) {
    // Removed entries keep their slot, and the slot number i is stored as the id that
    // DrawCustomGeoset looks up again.
    if (!entries[i].callback) continue;
    float distSq = Transform(entries[i].position, unique->worldMatrix).SquaredMag();
    CTransparentObject* entry = scene.transparent.New();
    *entry = CTransparentObject{TRANSPARENT_CUSTOM_GEOSET, 0, distSq, model, MODELGEOSET{}, nullptr, nullptr, i};
    HandleAddRef(model);
  }
}

// The instance's emitters and ribbons, each sorted by its animated object's pivot.
void AddEmitters(HMODEL model, CModelComplex* unique, const CModelShared* shared) {
  MODELSCENE& scene = ModelScene();
  auto pivot = [&](const TSFixedArray<uint32_t>& objects, uint32_t i) {
    // A missing object number becomes a value that fails the pivot range check, so the emitter
    // sorts by the model's own origin instead of reading out of bounds.
    uint32_t object = i < objects.Count() ? objects[i] : 0xFFFFFFFF;
    C3Vector p = object < shared->pivots.Count() ? shared->pivots[object] : C3Vector(0, 0, 0);
    return Transform(p, unique->worldMatrix).SquaredMag();
  };
  for (uint32_t i = 0; i < unique->emitters2.Count(); ++i) {
    CParticleEmitter2* e = unique->emitters2[i];
    // Slots may be null, as for a ribbon record that could not be set up, so both loops skip them.
    if (!e) continue;
    *scene.transparent.New() = CTransparentObject{TRANSPARENT_PARTICLES,
                                                  e->m_priorityPlane,
                                                  pivot(shared->emitterObjects, i),
                                                  model,
                                                  MODELGEOSET{},
                                                  nullptr,
                                                  e,
                                                  0};
    HandleAddRef(model);
  }
  for (uint32_t i = 0; i < unique->ribbons.Count(); ++i) {
    if (!unique->ribbons[i]) continue;
    *scene.transparent.New() = CTransparentObject{
        TRANSPARENT_RIBBON, 0, pivot(shared->ribbonObjects, i), model, MODELGEOSET{}, nullptr, unique->ribbons[i], 0};
    HandleAddRef(model);
  }
}

}  // namespace

void ModelSceneBegin(const C3Vector& viewPos, const C3Vector& viewDir) {
  MODELSCENE& scene = ModelScene();
  BRASK_ASSERT(scene.opaque.Count() == 0);
  BRASK_ASSERT(scene.transparent.Count() == 0);
  // Stored before the effect manager runs, because a callback added during that call is measured
  // from this position.
  scene.viewPos = viewPos;
  scene.viewDir = viewDir;
  // Emitters whose model is gone step and queue themselves at the frame's first scene.
  EffectManagerSceneBegin(viewPos, viewDir);
}

void ModelAddToScene(HMODEL model, uint32_t addFlags) {
  BRASK_VALIDATE(model, "modelptr");
  CModel* object = ModelFromHandle(model);
  CModelUnique* unique = object->Unique();
  // This return comes before ActivityPush, so the activity stack stays balanced when a model is
  // not loaded or a flush is running.
  if (!unique || ModelScene().flushing) return;
  ActivityPush(ACTIVITY_MODEL);
  // One texture that is not ready leaves out the whole instance, attached children included, not
  // just the geosets using it.
  if (TexturesReady(ModelUniqueArrays(unique))) {
    // Displays and children are models of their own and go through this function again with add
    // flags 0, whatever the caller passed for the parent.
    if (unique->boundsDisplay) ModelAddToScene(unique->boundsDisplay, 0);
    if (unique->collisionDisplay) ModelAddToScene(unique->collisionDisplay, 0);
    if (!(unique->m_flags & MODELUNIQUE_GEOSETS_HIDDEN)) {
      AddGeosets(model, object, addFlags);
      if (unique->IsComplex() && !(addFlags & 2))
        AddEmitters(model, static_cast<CModelComplex*>(unique), object->Shared());
    }
    AddCustomGeosets(model, unique);
    ModelForEachChild(unique, false, [](HMODEL child, float) { ModelAddToScene(child, 0); });
  }
  ActivityPop(ACTIVITY_MODEL);
}

void ModelSceneAddCallback(const C3Vector& pos, int32_t priority, MODELSCENECALLBACK callback, void* user,
                           uint32_t param) {
  MODELSCENE& scene = ModelScene();
  if (scene.flushing) return;
  // The point is in world coordinates, so the viewer's position is subtracted to match the
  // eye-relative distances of the other entries: viewer (10, 0, 0) and point (13, 4, 0) give 9 +
  // 16 = 25. The model is null, so no reference is taken.
  CTransparentObject* entry = scene.transparent.New();
  *entry = CTransparentObject{TRANSPARENT_CALLBACK,
                              priority,
                              (pos - scene.viewPos).SquaredMag(),
                              nullptr,
                              MODELGEOSET{},
                              callback,
                              user,
                              param};
}

const C3Vector& ModelSceneViewPosition() { return ModelScene().viewPos; }

int32_t ModelLayerStateCompare(const COpaqueLayer& a, const COpaqueLayer& b) {
  const CTexLayer& x = *a.layer;
  const CTexLayer& y = *b.layer;
  if (x.coordMode != y.coordMode) return x.coordMode < y.coordMode ? -1 : 1;
  if (x.flags != y.flags) return int32_t(x.flags) - int32_t(y.flags);
  if (x.blendMode != y.blendMode) return x.blendMode < y.blendMode ? -1 : 1;
  for (uint32_t s = 0; s < 2; ++s) {
    if (x.stage[s].stageOp != y.stage[s].stageOp) return x.stage[s].stageOp < y.stage[s].stageOp ? -1 : 1;
    // Handles are compared only to bring equal textures together; which one comes first has no
    // meaning.
    if (a.textures[s] != b.textures[s]) return a.textures[s] < b.textures[s] ? -1 : 1;
  }
  return 0;
}
