// The model renderer's front end: model instances made from model files (read
// once per file, cached, their operations deferred until the file has arrived),
// from caller geometry, or as copies of other instances; their loading state,
// appearance switches, and the subsystem's start-up and shutdown.
//
// Handles are reference counted (HandleAddRef / HandleRelease). An operation on a
// model that is still loading is queued and replayed in call order when it loads;
// queries answer a neutral value meanwhile. A damaged model file never ends the
// program: it gives null, or with MODEL_OPT_FALLBACK a loaded fallback cube.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Base/Status.h"
#include "Model/Render/ModelInstance.h"
#include "Quorrel/C3Vector.h"

using NQuorrel::C3Vector;

struct CGxLight;

// Create option bits.
enum : uint32_t {
  MODEL_OPT_NORMALS = 0x1,  // text files: lines showing each vertex normal
  MODEL_OPT_SEQUENCE_NAMES = 0x2,
  MODEL_OPT_BONE_NAMES = 0x4,
  MODEL_OPT_OBJECT_BLENDING = 0x8,
  MODEL_OPT_HITTEST = 0x20,
  MODEL_OPT_CAMERA_NAMES = 0x40,
  MODEL_OPT_NO_FULL_ALPHA = 0x80,
  MODEL_OPT_STATIC = 0x100,
  MODEL_OPT_NO_LIGHTS = 0x200,
  MODEL_OPT_LINEAR_ONLY = 0x400,
  MODEL_OPT_REPLACEABLE_SOLID = 0x800,
  MODEL_OPT_FILTER_4 = 0x1000,
  MODEL_OPT_FALLBACK = 0x2000,
  MODEL_OPT_DATA_ROOT = 0x4000,
  MODEL_OPT_SYNC = 0x8000,
  MODEL_OPT_ANISOTROPIC = 0x10000,
  MODEL_OPT_LOD_BIAS = 0x100000,
};

// What a caller asks of a new model. The name lists are the caller's and must live
// as long as the models made with them.
struct MODELCREATEOPTIONS {
  uint32_t flags = 0;
  const char* const* sequenceNames = nullptr;
  uint32_t numSequenceNames = 0;
  const char* const* boneNames = nullptr;
  uint32_t numBoneNames = 0;
  const char* const* cameraNames = nullptr;
  uint32_t numCameraNames = 0;
};

// Called before an instance is drawn, so that its owner sets lights and fog for the
// instance's world position.
typedef void (*MODELENVCALLBACK)(void* user, const C3Vector& position, const C3Vector& viewPos, uint32_t lightCount);

// Start-up and shutdown of the model subsystem (animation runtime, model files,
// matrix pool, render pass, the loader's scheduling callbacks).
void ModelInitialize();
void ModelShutdown();
// Between the two: models can be made.
bool ModelIsInitialized();

// A new model of a file, or null. The status gets the load's messages (null: none).
HMODEL ModelCreate(const char* fileName, const MODELCREATEOPTIONS* options, CStatus* status);
// 1 when no model read waits for staging room.
int32_t ModelAllLoaded();

// Another instance over the same shared model; copy flag bit 0 keeps the source's
// animation state. Null for a null source.
HMODEL ModelCopy(HMODEL source, uint32_t copyFlags);
int32_t ModelIsLoaded(HMODEL model, int32_t includeAttached);
// Blocks until the file is read and the textures are loaded; 1 when all are.
int32_t ModelWaitForLoad(HMODEL model, int32_t includeAttached);

// A loaded one-geoset model from caller geometry (not cached). texCoords: two floats
// per vertex; color: ARGB.
HMODEL ModelCreateFromGeometry(const char* name, uint32_t vertexCount, const C3Vector* positions,
                               const C3Vector* normals, const float* texCoords, uint32_t primType,
                               const uint16_t* indices, uint32_t indexCount, HTEXTURE texture, uint32_t blendMode,
                               uint32_t layerFlags, const uint32_t* color, uint32_t replaceableId);
// The same geometry added to a loaded complex model; 0 otherwise.
int32_t ModelAddGeometry(HMODEL model, uint32_t vertexCount, const C3Vector* positions, const C3Vector* normals,
                         const float* texCoords, uint32_t primType, const uint16_t* indices, uint32_t indexCount,
                         HTEXTURE texture, uint32_t blendMode, uint32_t layerFlags, const uint32_t* color,
                         uint32_t replaceableId);

// The cache of loaded files: idle entries (30 s unused) go at most 4 per call.
void ModelCacheFlushIdle(uint32_t now, CStatus* status);
void ModelCacheFlush();
void ModelCacheRemove(const char* fileName);

// Appearance. A replaceable texture takes the slots of its id (1 when one did, or
// when queued); alpha with a blend mode of at least alpha blending.
int32_t ModelSetReplaceableTexture(HMODEL model, int32_t replaceableId, HTEXTURE texture, int32_t recurse);
void ModelSetAlpha(HMODEL model, uint8_t alpha, int32_t blendMode, int32_t recurse);

// The environment callback pair.
void ModelSetCallback(HMODEL model, MODELENVCALLBACK callback, void* user, int32_t recurse);
int32_t ModelGetCallback(HMODEL model, MODELENVCALLBACK* callback, void** user);
void ModelDefaultEnvironmentCallback(void* user, const C3Vector& position, const C3Vector& viewPos,
                                     uint32_t lightCount);

// Cameras and lights of a loaded complex model. A camera comes with a new reference
// (null for a number naming none); a light's description is copied out (0 when the
// model has no such light).
HCAMERA ModelGetCamera(HMODEL model, int32_t index);
uint32_t ModelGetNumLights(HMODEL model);
int32_t ModelGetLight(HMODEL model, uint32_t index, CGxLight* light);
