// An instance's materials and textures: the instance colour, blend-mode overrides,
// full alpha, layer flags and the layer switch, replaceable textures; and the
// environment callback. Setters are queued while the model loads and passed on to
// the attached children on request.
#include "Gx/GxuLight.h"
#include "Model/Render/ModelInternal.h"
#include "SErr.h"

namespace {

// The colour was queued by value, so the setter is handed the address of a local copy; the pointer
// of the first call may be long gone.
void ReplayInstanceColor(HMODEL model, const MODELOPARGS& a) {
  uint32_t color = uint32_t(a.ints.i[0]);
  ModelSetInstanceColor(model, &color, a.ints.b[0]);
}

void ReplayLayerBlendMode(HMODEL model, const MODELOPARGS& a) {
  ModelSetLayerBlendMode(model, uint32_t(a.ints.i[0]), a.ints.b[0]);
}

void ReplayResetLayerBlendModes(HMODEL model, const MODELOPARGS& a) { ModelResetLayerBlendModes(model, a.ints.b[0]); }

void ReplayFullAlpha(HMODEL model, const MODELOPARGS& a) { ModelSetFullAlpha(model, a.ints.b[0]); }

void ReplayEmitterFlags(HMODEL model, const MODELOPARGS& a) {
  ModelSetEmitterFlags(model, uint32_t(a.ints.i[0]), uint32_t(a.ints.i[1]), a.ints.b[0]);
}

// Reads back what ModelSetReplaceableTexture packed: the id in i, the texture in handle and the
// recurse flag in b. The two must change together.
void ReplayReplaceableTexture(HMODEL model, const MODELOPARGS& a) {
  ModelSetReplaceableTexture(model, a.handle.i, reinterpret_cast<HTEXTURE>(a.handle.handle), a.handle.b);
}

void ReplayCallback(HMODEL model, const MODELOPARGS& a) {
  ModelSetCallback(model, reinterpret_cast<MODELENVCALLBACK>(a.pointers.function), a.pointers.user, a.pointers.b);
}

// Packs up to two integers and a byte for a replay function, which must read them from the same
// places; unused arguments stay zero.
void QueueInts(HMODEL model, uint32_t code, MODELOPREPLAY replay, int32_t i0, int32_t i1, uint8_t b0) {
  MODELOPARGS a{};
  a.ints.i[0] = i0;
  a.ints.i[1] = i1;
  a.ints.b[0] = b0;
  ModelQueueOperation(model, code, replay, a);
}

// Each material slot made the instance's own, then changed by f.
template <class F>
void EachUniqueMaterial(CModelUnique* unique, F f) {
  MODELARRAYS a = ModelUniqueArrays(unique);
  for (uint32_t i = 0; i < a.numMaterials; ++i) {
    // The slot is passed by address because a shared material is replaced in the array itself. The
    // handle is read again afterwards, so f changes the instance's own copy and not the one others
    // hold.
    ModelMakeMaterialUnique(&a.materials[i]);
    f(MaterialFromHandle(a.materials[i]));
  }
}

// The file's layer shading bits as run-time layer flags.
uint8_t LayerFlags(uint32_t mask) {
  // Bits are translated one by one and unlisted bits are dropped: 0x30 gives TEXLAYER_TWO_SIDED |
  // TEXLAYER_UNFOGGED, while 0x2 gives 0.
  uint8_t flags = 0;
  if (mask & 0x1) flags |= TEXLAYER_UNLIT;
  if (mask & 0x10) flags |= TEXLAYER_TWO_SIDED;
  if (mask & 0x20) flags |= TEXLAYER_UNFOGGED;
  if (mask & 0x40) flags |= TEXLAYER_NO_DEPTH_TEST;
  if (mask & 0x80) flags |= TEXLAYER_NO_DEPTH_WRITE;
  return flags;
}

}  // namespace

// A count of 1 means this slot is the only holder, so the material can be written in place.
// Otherwise the slot gives up its reference to the shared material, which the other holders keep,
// and takes over the clone. Handles copied from the slot earlier may therefore no longer name its
// material.
void ModelMakeMaterialUnique(HMATERIAL* slot) {
  BRASK_VALIDATE(*slot, "uniqueMtl");
  if (HandleGetObject(*slot)->m_refcount == 1) return;
  HMATERIAL clone = MaterialClone(*slot);
  HandleRelease(*slot);
  *slot = clone;
}

// Overwrites the emissive colour of every material of the instance. With recurse set, each visited
// child gets the same call with recurse 1, so the colour goes down the whole tree and not just one
// level.
void ModelSetInstanceColor(HMODEL model, const uint32_t* color, int32_t recurse) {
  BRASK_VALIDATE(model, "modelptr");
  BRASK_VALIDATE(color, "color");
  CModelUnique* unique;
  if (!ModelGetUnique(model, &unique)) {
    QueueInts(model, MODELOP_SET_INSTANCE_COLOR, ReplayInstanceColor, int32_t(*color), 0, uint8_t(recurse != 0));
    return;
  }
  EachUniqueMaterial(unique, [&](CMaterial* m) { m->emissive = *color; });
  if (recurse) ModelForEachChild(unique, [&](HMODEL child) { ModelSetInstanceColor(child, color, 1); });
}

void ModelSetLayerBlendMode(HMODEL model, uint32_t blendMode, int32_t recurse) {
  BRASK_VALIDATE(model, "modelptr");
  CModelUnique* unique;
  if (!ModelGetUnique(model, &unique)) {
    QueueInts(model, MODELOP_SET_LAYER_BLEND_MODE, ReplayLayerBlendMode, int32_t(blendMode), 0, uint8_t(recurse != 0));
    return;
  }
  // All layers of a material get the same mode, so differences between them are lost here.
  // ModelResetLayerBlendModes can bring them back because the shared material is not touched.
  EachUniqueMaterial(unique, [&](CMaterial* m) {
    for (uint32_t i = 0; i < m->layers.Count(); ++i) m->layers[i].blendMode = blendMode;
  });
  if (recurse) ModelForEachChild(unique, [&](HMODEL child) { ModelSetLayerBlendMode(child, blendMode, 1); });
}

void ModelResetLayerBlendModes(HMODEL model, int32_t recurse) {
  BRASK_VALIDATE(model, "modelptr");
  CModelUnique* unique;
  if (!ModelGetUnique(model, &unique)) {
    QueueInts(model, MODELOP_RESET_LAYER_BLEND_MODES, ReplayResetLayerBlendModes, 0, 0, uint8_t(recurse != 0));
    return;
  }
  EachUniqueMaterial(unique, [&](CMaterial* m) {
    CMaterialShared* shared = m->Shared();
    BRASK_VALIDATE(shared, "sharedMtl");
    // Both counts bound the copy, as the two layer arrays are separate: with three shared layers
    // and two of the instance's own, the first two are restored.
    for (uint32_t i = 0; i < shared->layers.Count() && i < m->layers.Count(); ++i)
      m->layers[i].blendMode = shared->layers[i].blendMode;
  });
  if (recurse) ModelForEachChild(unique, [&](HMODEL child) { ModelResetLayerBlendModes(child, 1); });
}

// There is no recurse argument: the attached children are not visited, so a caller that wants them
// changed must call this for each one.
void ModelSetFullAlpha(HMODEL model, uint8_t on) {
  BRASK_VALIDATE(model, "modelptr");
  CModelUnique* unique;
  if (!ModelGetUnique(model, &unique)) {
    QueueInts(model, MODELOP_SET_FULL_ALPHA, ReplayFullAlpha, 0, 0, on);
    return;
  }
  MODELARRAYS a = ModelUniqueArrays(unique);
  for (uint32_t i = 0; i < a.numMaterials; ++i) MaterialSetFullAlpha(a.materials[i], on != 0);
}

// alsoEmitters does two jobs: it extends the change to the instance's emitters and to its attached
// children. Without it only the material layers change.
void ModelSetEmitterFlags(HMODEL model, uint32_t setMask, uint32_t clearMask, uint8_t alsoEmitters) {
  BRASK_VALIDATE(model, "modelptr");
  CModelUnique* unique;
  if (!ModelGetUnique(model, &unique)) {
    QueueInts(model, MODELOP_SET_EMITTER_FLAGS, ReplayEmitterFlags, int32_t(setMask), int32_t(clearMask), alsoEmitters);
    return;
  }
  uint8_t set = LayerFlags(setMask), clear = LayerFlags(clearMask);
  MODELARRAYS a = ModelUniqueArrays(unique);
  for (uint32_t i = 0; i < a.numMaterials; ++i) {
    BRASK_VALIDATE(a.materials[i], "uniqueMtl");
    CMaterial* m = MaterialFromHandle(a.materials[i]);
    // Setting comes before clearing, so a flag named in both masks ends up cleared: with 0x10 in
    // setMask and clearMask, TEXLAYER_TWO_SIDED is off afterwards. Flags in neither mask keep
    // their value.
    for (uint32_t j = 0; j < m->layers.Count(); ++j) m->layers[j].flags = uint8_t((m->layers[j].flags | set) & ~clear);
  }
  if (!alsoEmitters || !unique->IsComplex()) return;
  // Emitters and children get the untranslated masks. A child runs LayerFlags itself, so passing
  // it set and clear would translate the bits twice.
  ModelEmittersSetFlags(static_cast<CModelComplex*>(unique), setMask, clearMask);
  ModelForEachChild(unique, [&](HMODEL child) { ModelSetEmitterFlags(child, setMask, clearMask, 1); });
}

// Unlike the other setters this one is not queued: while the model loads it returns 0 and
// remembers nothing, so the caller has to ask again. Showing a layer writes alpha 255, whatever
// alpha it had before it was hidden.
int32_t ModelSetLayerShown(HMODEL model, uint32_t materialIndex, uint32_t layerIndex, uint8_t shown) {
  BRASK_VALIDATE(model, "modelptr");
  CModelUnique* unique;
  if (!ModelGetUnique(model, &unique)) return 0;
  MODELARRAYS a = ModelUniqueArrays(unique);
  BRASK_VALIDATE(materialIndex < a.numMaterials, "materialIndex < unique->m_materials.Count()");
  BRASK_VALIDATE(a.materials[materialIndex], "uniqueMtl");
  CMaterial* m = MaterialFromHandle(a.materials[materialIndex]);
  BRASK_VALIDATE(layerIndex < m->layers.Count(), "layerIndex < uniqueMtl->layers.Count()");
  m->layers[layerIndex].alpha = shown ? 255 : 0;
  return 1;
}

// The result tells whether some texture slot, emitter or child took the texture. While the model
// loads it is 1 for a queued request, before it is known whether the id occurs at all. A null
// texture empties the matching slots.
int32_t ModelSetReplaceableTexture(HMODEL model, int32_t replaceableId, HTEXTURE texture, int32_t recurse) {
  BRASK_VALIDATE(model, "modelptr");
  BRASK_VALIDATE(replaceableId != 0, "replaceableId != 0");
  CModelUnique* unique;
  if (!ModelGetUnique(model, &unique)) {
    MODELOPARGS a{};
    a.handle = {replaceableId, reinterpret_cast<HOBJECT>(texture), 0.0f, uint8_t(recurse != 0)};
    ModelQueueOperation(model, MODELOP_SET_REPLACEABLE_TEXTURE, ReplayReplaceableTexture, a);
    return 1;
  }
  MODELARRAYS arrays = ModelUniqueArrays(unique);
  uint32_t matched = 0;
  for (uint32_t i = 0; i < arrays.numTextures; ++i) {
    CModelTexture& t = arrays.textures[i];
    if (t.replaceableId != uint32_t(replaceableId)) continue;
    // The new reference is taken before the old one is dropped. If the slot already holds this
    // texture with its last reference, the other order would destroy it before it is stored again.
    if (texture) HandleAddRef(texture);
    if (t.texture) HandleRelease(t.texture);
    t.texture = texture;
    ++matched;
  }
  if (!unique->IsComplex()) return matched != 0;
  matched += ModelEmittersReplaceTexture(static_cast<CModelComplex*>(unique), uint32_t(replaceableId), texture);
  if (recurse)
    ModelForEachChild(unique, [&](HMODEL child) {
      // A child adds one however many of its slots matched; the total only serves the test against
      // zero.
      if (ModelSetReplaceableTexture(child, replaceableId, texture, 1)) ++matched;
    });
  return matched != 0;
}

uint32_t ModelGetNumTextures(HMODEL model) {
  CModelUnique* unique;
  if (!ModelGetUnique(model, &unique)) return 0;
  return ModelUniqueArrays(unique).numTextures;
}

// Returns 0 while the model loads. ModelSetReplaceableTexture refuses 0 as an id, so test the
// result before passing it on. An index past the end is a failed check, not a 0.
uint32_t ModelGetTextureReplaceableId(HMODEL model, uint32_t textureIndex) {
  CModelUnique* unique;
  if (!ModelGetUnique(model, &unique)) return 0;
  MODELARRAYS a = ModelUniqueArrays(unique);
  if (unique->IsComplex())
    BRASK_VALIDATE(textureIndex < a.numTextures, "textureId < complex->m_textures.Count()");
  else
    BRASK_VALIDATE(textureIndex < a.numTextures, "textureId < simple->m_textures.Count()");
  return a.textures[textureIndex].replaceableId;
}

// The user pointer is stored as given, here and in the queued arguments, so what it points to must
// live as long as the callback may use it. ModelAttach also calls this to hand a parent's callback
// to a new child.
void ModelSetCallback(HMODEL model, MODELENVCALLBACK callback, void* user, int32_t recurse) {
  BRASK_VALIDATE(model, "modelptr");
  CModelUnique* unique;
  if (!ModelGetUnique(model, &unique)) {
    MODELOPARGS a{};
    // The callback travels as a plain function pointer, and ReplayCallback casts it back to
    // MODELENVCALLBACK before use; calling it through the plain type would be undefined.
    a.pointers = {0, reinterpret_cast<void (*)()>(callback), user, uint8_t(recurse != 0)};
    ModelQueueOperation(model, MODELOP_SET_CALLBACK, ReplayCallback, a);
    return;
  }
  unique->callback = callback;
  unique->callbackUser = user;
  if (recurse) ModelForEachChild(unique, [&](HMODEL child) { ModelSetCallback(child, callback, user, 1); });
}

// On a 0 return both outputs are left untouched, so the caller must check the result before
// reading them.
int32_t ModelGetCallback(HMODEL model, MODELENVCALLBACK* callback, void** user) {
  BRASK_VALIDATE(model, "modelptr");
  CModelUnique* unique;
  if (!ModelGetUnique(model, &unique)) return 0;
  *callback = unique->callback;
  *user = unique->callbackUser;
  return 1;
}

void ModelDefaultEnvironmentCallback(void*, const C3Vector& position, const C3Vector& viewPos, uint32_t lightCount) {
  // Light selection is given local copies, so the caller's const vectors stay as they are. The
  // user pointer is not used.
  C3Vector p = position, v = viewPos;
  GxuLightSelect(p, v, lightCount);
}
