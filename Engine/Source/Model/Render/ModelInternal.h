// What the model renderer's files share among themselves: the load's pending
// read, create options, copies, the cache, the builds and copy on write.
#pragma once

#include <cstdint>

#include "Base/Status.h"
#include "Gx/GxApi/GxApi.h"
#include "Gx/GxuLight.h"
#include "Model/File/MdlTypes.h"
#include "Model/Render/ModelTypes.h"

// The pending read of a model loading asynchronously.
void ModelDestroyPendingRead(CModel* model);
void ModelWaitForRead(CModel* model);

// Create options kept until a load or a copy completes (pooled).
CModelCreateNode* ModelCreateNodeNew(const MODELCREATEOPTIONS& options);
void ModelCreateNodeFree(CModelCreateNode* node);
void ModelCreateNodeFreePool();
void ModelApplyCreateOptions(CModelUnique* unique, const MODELCREATEOPTIONS* options);

// Copies: a new instance data of the source's layout, and the completion of a
// copy that waited for its source.
// depth: how many attachment levels lie above the copy; past MODEL_MAX_COPY_DEPTH
// a copy gets no children.
constexpr uint32_t MODEL_MAX_COPY_DEPTH = 16;
CModelUnique* ModelUniqueCopy(CModelUnique* source, uint32_t depth);
HMODEL ModelCopyAtDepth(HMODEL source, uint32_t copyFlags, uint32_t depth);
void ModelCopyFromSource(HMODEL copy, HMODEL source);

// The cache: a new copy of the cached model, or null; insertion of a new model.
HMODEL ModelCacheLookup(const char* fileName, const MODELCREATEOPTIONS* options);
void ModelCacheInsert(const char* fileName, HMODEL model, CStatus* status);

// A model handle over a loaded instance data and shared model (taking both).
HMODEL ModelMakeLoaded(CModelUnique* unique, CModelShared* shared);
void ModelBuildGeometryInto(CModelSimple* unique, CModelShared* shared, uint32_t vertexCount, const C3Vector* positions,
                            const C3Vector* normals, const float* texCoords, uint32_t primType, const uint16_t* indices,
                            uint32_t indexCount, HTEXTURE texture, uint32_t blendMode, uint32_t layerFlags,
                            const uint32_t* color, uint32_t replaceableId);

// The builds. The image is the file after its magic; a false result leaves what was
// built for the caller to destroy, with the reason in status.
bool ModelImageIsSimple(const uint8_t* image, uint32_t size);
// fileName: the model's own name, which its attachments may not load again.
bool ModelBuildFromImage(CModelUnique* unique, CModelShared* shared, const uint8_t* image, uint32_t size,
                         uint32_t options, const char* fileName, CStatus* status);
bool ModelTreeIsSimple(const MDLDATA* tree);
bool ModelBuildFromTree(CModelUnique* unique, CModelShared* shared, const MDLDATA* tree, uint32_t options,
                        const char* fileName, CStatus* status);
// Shared by both builds. Attachment ids index a table, so they stay below a bound;
// a model radius below MODEL_TINY_RADIUS takes the first sequence's.
constexpr uint32_t MODEL_MAX_ATTACHMENT_ID = 0x10000;
constexpr float MODEL_TINY_RADIUS = 2.3841858e-7f;
// The cache key of a file name: without its extension (a '.' after the last '\\' or '/').
void ModelFileKey(const char* fileName, char (&key)[260]);
bool ModelSameFile(const char* a, const char* b);
uint32_t ModelAnimFlags(uint32_t options);
// Object indices through the animation's map (entries the map lacks stay).
void ModelRemapObjects(TSFixedArray<uint32_t>& objects, const TSFixedArray<uint32_t>& map);
// Vertices may weight only bones the instance has matrices for (unweighted slots
// beyond them are pointed at bone 0).
bool ModelCheckBones(CModelShared* shared, CStatus* status, const char* fileName);
inline C3Vector Midpoint(const C3Vector& a, const C3Vector& b) {
  return C3Vector((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f);
}

// The fallback cube a failing file becomes with MODEL_OPT_FALLBACK, cached under the
// name; and the same built into an existing instance and shared model.
HMODEL ModelCreateFallback(const char* fileName, uint32_t options, CStatus* status);
void ModelBuildFallbackInto(CModelSimple* unique, CModelShared* shared, uint32_t options, CStatus* status);
// Empties a shared model in place (its holders keep it).
void ModelSharedReset(CModelShared* shared);
// A text model's tree built into a model, cached under name.
HMODEL ModelCreateFromData(const MDLDATA* tree, const char* name, const MODELCREATEOPTIONS* options, CStatus* status);
// Registers the loader's scheduling callbacks.
void ModelLoadInitialize();
// Hands the effects the model calls they make (EffectsModelCalls.h).
void ModelEffectsCallsInstall();

// A model texture from a file, with the load's filter options and record flags.
HTEXTURE ModelTextureCreate(const char* path, uint32_t options, uint32_t recordFlags, CStatus* status);
// The solid placeholder (0xFFFF00FF) of replaceable and unnamed textures.
HTEXTURE ModelTexturePlaceholder();
// Bounds of the shared geosets' vertices.
void ModelComputeBounds(CModelShared* shared);
// A new geoset block with one geoset copied from caller geometry.
uint8_t* ModelGeosetBlockFromGeometry(uint32_t vertexCount, const C3Vector* positions, const C3Vector* normals,
                                      const float* texCoords, uint32_t primType, const uint16_t* indices,
                                      uint32_t indexCount, CGeosetShared* header, uint32_t headerBytes);

// Cameras and lights of complex instances from either file form. A damaged section
// gives false with a message and builds nothing; an absent one leaves the array.
bool ModelReadCameras(const uint8_t* image, uint32_t size, TSFixedArray<HCAMERA>& cameras, const char* fileName,
                      CStatus* status);
void ModelReadParsedCameras(const MDLDATA* tree, TSFixedArray<HCAMERA>& cameras);
void ModelCopyCameras(TSFixedArray<HCAMERA>& to, const TSFixedArray<HCAMERA>& from);
void ModelDestroyCameras(TSFixedArray<HCAMERA>& cameras);
bool ModelReadLights(const uint8_t* image, uint32_t size, TSFixedArray<HGXULIGHT>& lights, const char* fileName,
                     CStatus* status);
void ModelReadParsedLights(const MDLDATA* tree, TSFixedArray<HGXULIGHT>& lights);
// Each copy a light of its own with the source's values.
void ModelCopyLights(TSFixedArray<HGXULIGHT>& to, const TSFixedArray<HGXULIGHT>& from);
void ModelDestroyLights(TSFixedArray<HGXULIGHT>& lights);

// Particle emitters and ribbons of complex instances from either file form, each
// registered with its effect registry. A damaged section gives false with a message
// and builds nothing; a record that makes no emitter leaves a null entry.
CParticleEmitter2* CreateParticleEmitter2(uint32_t type);
bool ModelReadParticleEmitters2(const uint8_t* image, uint32_t size, uint32_t options, CModelComplex* unique,
                                CModelShared* shared, const char* fileName, CStatus* status);
void ModelBuildParticleEmitters2(const MDLDATA* tree, uint32_t options, CModelComplex* unique, CModelShared* shared,
                                 const char* fileName, CStatus* status);
bool ModelReadRibbonEmitters(const uint8_t* image, uint32_t size, CModelComplex* unique, CModelShared* shared,
                             const char* fileName, CStatus* status);
void ModelCreateRibbonEmitters(const MDLDATA* tree, CModelComplex* unique, CModelShared* shared, const char* fileName,
                               CStatus* status);
// A ribbon's layers from an instance material: render switches, textures (no
// reference taken) and replaceable ids, one per layer.
struct CRibbonMat;
void ModelBuildRibbonLayers(HMATERIAL material, const TSGrowableArray<CModelTexture>& textures,
                            TSGrowableArray<CRibbonMat>& materials, TSGrowableArray<HTEXTURE>& layerTextures,
                            TSGrowableArray<uint32_t>& replaces);
// The instance lets go of its emitters: their registries keep them until they die out.
void ModelDetachEmitters2(TSFixedArray<CParticleEmitter2*>& emitters);
void ModelDetachRibbons(TSFixedArray<CRibbonEmitter*>& ribbons);

// Copy on write: the slot's material becomes private to the instance.
void ModelMakeMaterialUnique(HMATERIAL* slot);
// The complex instance of a model; null while it loads and for a simple one.
inline CModelComplex* ModelLoadedComplex(HMODEL model) {
  CModelUnique* unique;
  if (!ModelGetUnique(model, &unique) || !unique->IsComplex()) return nullptr;
  return static_cast<CModelComplex*>(unique);
}
// Each child attached to a loaded complex instance, points in index order.
template <class F>
void ModelForEachChild(CModelUnique* unique, F f) {
  if (!unique || !unique->IsComplex()) return;
  CModelComplex* c = static_cast<CModelComplex*>(unique);
  for (uint32_t i = 0; i < c->attachments.Count(); ++i) {
    LINKUNIQUELIST& list = c->attachments[i];
    for (LINKUNIQUE* node = list.Head(); node; node = list.Next(node)) f(node->child);
  }
}

// The instance services' own block.
// Every attachment node of the instance goes: child's lights off, child released.
void ModelDetachAllNodes(CModelComplex* unique);
// The custom geoset slots of either layout (free slots have no callback).
CCustomGeoset* ModelCustomGeosets(CModelUnique* unique, uint32_t* count);
// The instance's particle and ribbon emitters: layer flags of the file's shading
// bits, and the replaceable texture (the number of ribbon layers that took it).
void ModelEmittersSetFlags(CModelComplex* unique, uint32_t setMask, uint32_t clearMask);
uint32_t ModelEmittersReplaceTexture(CModelComplex* unique, uint32_t replaceableId, HTEXTURE texture);
void ModelEmittersSetEnabled(CModelComplex* unique, bool on);
void ModelRibbonsSetEmitting(CModelComplex* unique, bool on);
// A copy's emitters: clones without particles, ribbon copies, in the registries.
void ModelCopyEmitters(CModelComplex* to, CModelComplex* from);
// The sphere round the particle emitters' particles in model space; false without
// emitters.
bool ModelEmittersBounds(CModelComplex* unique, C3Vector* centre, float* radius);
