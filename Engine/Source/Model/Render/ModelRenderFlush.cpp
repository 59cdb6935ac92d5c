// Flushing the render pass, and drawing one instance at once.
#include <cmath>

#include "Base/Activity.h"
#include "Gx/GxApi/GxApi.h"
#include "Model/Render/ModelAnimWalk.h"
#include "Model/Render/ModelInternal.h"
#include "Model/Render/ModelRenderQueue.h"
#include "Model/Render/ModelTransform.h"
#include "Quorrel/CPriorityQ.h"
#include "SErr.h"
#include "Services/Effects/ParticleSystem2.h"
#include "Services/Effects/RibbonEmitter.h"

namespace {

// a is drawn before b.
bool OpaqueBefore(const COpaqueLayer& a, const COpaqueLayer& b) {
  // An entry joins the first-drawn group only with both bits set. One added with
  // MODELADD_ONE_LAYER never gets OPAQUE_MULTI_LAYER, so it sorts in the second group even when
  // its geoset is skinned.
  const uint32_t both = OPAQUE_SKINNED | OPAQUE_MULTI_LAYER;
  bool aMulti = (a.flags & both) == both, bMulti = (b.flags & both) == both;
  if (aMulti != bMulti) return aMulti;
  // The address order means nothing in itself; it puts entries of one shared geoset next to each
  // other, so that DrawOpaque can report the geoset as unchanged between them.
  if (a.geoset.header != b.geoset.header) return a.geoset.header < b.geoset.header;
  // The pass number outranks distance, so within a group the first layers of all instances of a
  // geoset come before their second layers.
  if (a.passIndex != b.passIndex) return a.passIndex < b.passIndex;
  // Squared distances less than 0.1 apart count as equal: 4.00 against 4.05 goes on to the state
  // comparison, while 4.00 against 4.50 is settled here, nearer first.
  if (std::fabs(a.distSq - b.distSq) >= 0.1f) return a.distSq < b.distSq;
  uint32_t an = a.flags & OPAQUE_ADD_FLAGS, bn = b.flags & OPAQUE_ADD_FLAGS;
  if (!((a.flags & MODELADD_ONE_LAYER) && (b.flags & MODELADD_ONE_LAYER))) {
    int32_t order = ModelLayerStateCompare(a, b);
    if (order) return order < 0;
  }
  return an > bn;
}

bool TransparentBefore(const CTransparentObject& a, const CTransparentObject& b) {
  // Priority wins over distance: priority 0 at squared distance 9 is drawn before priority 1 at
  // 100, and within priority 0 an entry at 25 goes before the one at 9.
  if (a.priority != b.priority) return a.priority < b.priority;
  return a.distSq > b.distSq;
}

// The heaps' rank test: a ranks at least as high as b.
struct OpaqueRank {
  bool operator()(const COpaqueLayer* a, const COpaqueLayer* b) const { return !OpaqueBefore(*b, *a); }
};
struct TransparentRank {
  bool operator()(const CTransparentObject* a, const CTransparentObject* b) const { return !TransparentBefore(*b, *a); }
};

typedef NQuorrel::CPriorityQ<COpaqueLayer*, OpaqueRank> OPAQUEQUEUE;
typedef NQuorrel::CPriorityQ<CTransparentObject*, TransparentRank> TRANSPARENTQUEUE;

// Both heaps exist only between ModelRenderInitialize and ModelRenderShutdown, and a flush with
// queued entries dereferences them without a check.
OPAQUEQUEUE* s_opaqueQueue = nullptr;
TRANSPARENTQUEUE* s_transparentQueue = nullptr;

// Gives back the reference each entry took when it was queued, so a model queued with three layers
// is released three times. Emptying the pool is also what lets the next ModelSceneBegin pass its
// assertions.
void ReleaseOpaque() {
  MODELSCENE& scene = ModelScene();
  for (uint32_t i = 0; i < scene.opaque.Count(); ++i) HandleRelease(scene.opaque[i].model);
  scene.opaque.SetCount(0);
}

void ReleaseTransparent() {
  MODELSCENE& scene = ModelScene();
  for (uint32_t i = 0; i < scene.transparent.Count(); ++i) {
    // Scene callback entries carry a null model and took no reference, so they must not reach
    // HandleRelease.
    if (scene.transparent[i].kind < TRANSPARENT_CALLBACK) HandleRelease(scene.transparent[i].model);
  }
  scene.transparent.SetCount(0);
}

void DrawOpaque(CStatus* status) {
  MODELSCENE& scene = ModelScene();
  for (uint32_t i = 0; i < scene.opaque.Count(); ++i) s_opaqueQueue->Push(&scene.opaque[i]);
  uint32_t depth = GxRsStackOffset();
  // One push covers the whole loop, because render state has to survive from entry to entry for
  // the unchanged-state shortcut to work.
  GxRsPush();
  const COpaqueLayer* previous = nullptr;
  const uint32_t both = OPAQUE_SKINNED | OPAQUE_MULTI_LAYER;
  while (s_opaqueQueue->Size()) {
    const COpaqueLayer* entry = s_opaqueQueue->Pop();
    // Equal headers are not enough for a skinned geoset: neighbouring entries may belong to
    // different instances with their own bone matrices, so it counts as changed every time.
    bool geosetChanged = !previous || previous->geoset.header != entry->geoset.header ||
                         (previous->geoset.header->flags & GEOSET_SKINNED);
    CModelRenderData data;
    ModelRenderDataBuild(ModelFromHandle(entry->model), entry->flags & OPAQUE_ADD_FLAGS, &data);
    if ((entry->flags & both) == both) {
      ModelDrawMultiLayer(data, entry->geoset, entry->layerIndex, geosetChanged, status);
    } else {
      // The layer comparison is used only when the previous entry also went through
      // ModelDrawSingleLayer; after a multi-layer draw the state is set again. Differing add flags
      // force that too, since the comparison does not look at them.
      bool stateChanged = !previous || (previous->flags & both) == both || ModelLayerStateCompare(*previous, *entry) ||
                          (previous->flags & OPAQUE_ADD_FLAGS) != (entry->flags & OPAQUE_ADD_FLAGS);
      ModelDrawSingleLayer(data, entry->geoset, entry->layerIndex, stateChanged, geosetChanged, status);
    }
    previous = entry;
  }
  GxRsPop();
  BRASK_ASSERT(depth == GxRsStackOffset());
}

// The callback gets the instance's world matrix moved to the geoset's point; an
// entry removed since it was queued is skipped.
void DrawCustomGeoset(HMODEL model, uint32_t id) {
  CModelUnique* unique = ModelFromHandle(model)->Unique();
  uint32_t count;
  const CCustomGeoset* entries = ModelCustomGeosets(unique, &count);
  // The id was stored when the model was added, and callbacks may have run since, so both the
  // range and the callback are checked again here.
  if (id >= count || !entries[id].callback) return;
  C44Matrix world = unique->worldMatrix;
  world.Translate(entries[id].position);
  entries[id].callback(model, &world, entries[id].user);
}

// Unlike the opaque loop, each entry gets its own push and pop, so state set by an emitter or a
// callback does not reach the next entry. The kind decides which type the untyped user pointer is
// cast back to, so it must match what was queued.
void DrawTransparent(CStatus* status) {
  MODELSCENE& scene = ModelScene();
  uint32_t depth = GxRsStackOffset();
  for (uint32_t i = 0; i < scene.transparent.Count(); ++i) s_transparentQueue->Push(&scene.transparent[i]);
  while (s_transparentQueue->Size()) {
    const CTransparentObject* entry = s_transparentQueue->Pop();
    if (entry->kind == TRANSPARENT_GEOSET) {
      GxRsPush();
      CModelRenderData data;
      ModelRenderDataBuild(ModelFromHandle(entry->model), 0, &data);
      ModelDrawMaterial(data, entry->geoset, status);
      GxRsPop();
    } else if (entry->kind == TRANSPARENT_CUSTOM_GEOSET) {
      GxRsPush();
      DrawCustomGeoset(entry->model, entry->param);
      GxRsPop();
    } else if (entry->kind == TRANSPARENT_PARTICLES) {
      GxRsPush();
      static_cast<CParticleEmitter2*>(entry->user)->Render();
      GxRsPop();
    } else if (entry->kind == TRANSPARENT_RIBBON) {
      GxRsPush();
      static_cast<CRibbonEmitter*>(entry->user)->Render();
      GxRsPop();
    } else if (entry->kind == TRANSPARENT_CALLBACK) {
      GxRsPush();
      entry->callback(entry->user, entry->param);
      GxRsPop();
    }
  }
  BRASK_ASSERT(depth == GxRsStackOffset());
}

// Callbacks run inside a flush may not add: the queues hold pointers into the pools.
class CFlushing {
public:
  CFlushing() { ModelScene().flushing = true; }
  ~CFlushing() { ModelScene().flushing = false; }
};

// Draws without the queues, in the order own geosets, added geosets, bounds and collision
// displays, then children. Custom geosets, particles and ribbons are not visited. The nested calls
// pass a null status and flags 0, so only the top model uses the caller's values.
void RenderNow(HMODEL model, CStatus* status, uint32_t flags) {
  CModel* object = ModelFromHandle(model);
  CModelUnique* unique = object->Unique();
  // Returning before the pushes keeps the activity and render state stacks balanced for an
  // instance that is not loaded or has no bone matrices.
  if (!unique || !ModelGetBoneMatrices(unique)) return;
  ActivityPush(ACTIVITY_MODEL);
  GxRsPush();
  CModelRenderData data;
  ModelRenderDataBuild(object, flags, &data);
  // The hidden flag covers only the instance's own and added geosets; displays and children below
  // are still drawn.
  if (!(unique->m_flags & MODELUNIQUE_GEOSETS_HIDDEN)) {
    CModelShared* shared = object->Shared();
    for (uint32_t i = 0; i < shared->numGeosets; ++i) {
      MODELGEOSET geoset{shared->Geoset(i), shared->geosets};
      CGeosetColor* color = ModelGeosetColor(data, *geoset.header);
      if (!color || color->hidden || !color->alpha) continue;
      ModelDrawMaterial(data, geoset, status);
    }
    if (unique->IsComplex()) {
      TSGrowableArray<CAddedGeoset>& added = static_cast<CModelComplex*>(unique)->addedGeosets;
      for (uint32_t i = 0; i < added.Count(); ++i) {
        MODELGEOSET geoset{&added[i].header, added[i].block};
        CGeosetColor* color = ModelGeosetColor(data, *geoset.header);
        if (!color || color->hidden || !color->alpha) continue;
        ModelDrawMaterial(data, geoset, status);
      }
    }
  }
  if (unique->boundsDisplay) RenderNow(unique->boundsDisplay, nullptr, 0);
  if (unique->collisionDisplay) RenderNow(unique->collisionDisplay, nullptr, 0);
  ModelForEachChild(unique, false, [](HMODEL child, float) { RenderNow(child, nullptr, 0); });
  GxRsPop();
  ActivityPop(ACTIVITY_MODEL);
}

}  // namespace

// The single scene shared by the adding and the flushing code, constructed on first use.
MODELSCENE& ModelScene() {
  static MODELSCENE s_scene;
  return s_scene;
}

void ModelSceneFlushOpaque(CStatus* status) {
  if (!ModelScene().opaque.Count()) return;
  ActivityPush(ACTIVITY_MODEL);
  {
    // The inner block limits the flag to the drawing, so it is already cleared when the entries
    // are released.
    CFlushing flushing;
    DrawOpaque(status);
  }
  ReleaseOpaque();
  ActivityPop(ACTIVITY_MODEL);
}

void ModelSceneFlushTransparent(CStatus* status) {
  if (!ModelScene().transparent.Count()) return;
  ActivityPush(ACTIVITY_MODEL);
  {
    CFlushing flushing;
    DrawTransparent(status);
  }
  ReleaseTransparent();
  ActivityPop(ACTIVITY_MODEL);
}

void ModelSceneFlush(CStatus* status) {
  // Opaque layers go first so that transparent objects blend over finished surfaces and are depth
  // tested against them.
  ModelSceneFlushOpaque(status);
  ModelSceneFlushTransparent(status);
}

void ModelRenderNow(HMODEL model, CStatus* status, uint32_t addFlags) {
  BRASK_VALIDATE(model, "modelptr");
  RenderNow(model, status, addFlags);
}

void ModelRenderInitialize() {
  if (!s_opaqueQueue) s_opaqueQueue = new OPAQUEQUEUE(32, 32);
  if (!s_transparentQueue) s_transparentQueue = new TRANSPARENTQUEUE(32, 32);
}

void ModelRenderShutdown() {
  // Entries of a pass that was added but never flushed still hold model references, which are
  // dropped here before the heaps go. Nulling the pointers lets ModelRenderInitialize create them
  // again.
  ReleaseOpaque();
  ReleaseTransparent();
  delete s_opaqueQueue;
  delete s_transparentQueue;
  s_opaqueQueue = nullptr;
  s_transparentQueue = nullptr;
}

bool ModelRenderLogToggle() { return false; }
