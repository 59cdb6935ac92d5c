// What the client objects need of the model layer and of the world, as one table
// of functions that the shell installs once both exist. Every entry may be null:
// without a model layer no object gets a model, and without a world no object gets
// a world entity, so objects are mirrored and moved but not drawn. Tests install
// recorders. Main thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/CAaBox.h"

struct OBJECTPRESENTATIONHOOKS {
  // The model of a file for an object of a type mask (one new reference).
  HMODEL (*objectCreateModel)(const char* fileName, uint32_t typeMask, uint32_t createFlags);
  void (*modelSetAnimation)(HMODEL model, uint32_t animation, uint32_t mode);
  void (*modelResetAnimation)(HMODEL model, int32_t children);
  void (*modelAddRef)(HMODEL model);
  void (*modelRelease)(HMODEL model);
  // Whether the geometry (and with children set, the attached models) has loaded.
  bool (*modelIsLoaded)(HMODEL model, int32_t children);
  NQuorrel::CAaBox (*modelGetBoundingBox)(HMODEL model);
  // Installs the world's model callback with the entity as its user value (null: none).
  void (*modelSetWorldCallback)(HMODEL model, void* entity, int32_t children);
  // The model's alpha (blend mode 2, children included).
  void (*modelSetAlpha)(HMODEL model, uint8_t alpha);
  void (*modelUpdateTransformsTRS)(HMODEL model, const NQuorrel::C3Vector& position, float facing,
                                   const NQuorrel::C3Vector& axis, float scale);
  void (*modelBuildWorldMatrix)(HMODEL model, const NQuorrel::C3Vector& position, const NQuorrel::C3Vector& up,
                                float facing, float scale, NQuorrel::C44Matrix* out);

  // The world's entity of an object (flags 0x1 game object, 0x2 dynamic object or
  // game object), its removal and its placement.
  void* (*worldCreateEntity)(uint64_t guid, void* user, HMODEL model, uint32_t flags);
  void (*worldRemoveObject)(void* entity);
  void (*worldSetObjectTransform)(void* entity, const NQuorrel::C44Matrix& matrix, const NQuorrel::CAaBox& bounds);

  // Drawing in the world view: a blob shadow in a colour on the ground facets of a
  // box (the selection circle, drawn facing the camera with the selection render
  // states), and a unit's debug path.
  void (*shadowRenderBlob)(const NQuorrel::CAaBox& box, uint32_t color, float size);
  void (*drawDebugPath)(uint64_t guid);
};
void ObjectSetPresentationHooks(const OBJECTPRESENTATIONHOOKS* hooks);

// The values of the configuration variables ObjectSelectionCircle (default 1) and
// DebugTargetPath (default 0), which the shell owns; read by each frame step.
void ObjectSelectionSetOptions(int32_t selectionCircle, int32_t debugTargetPath);
const OBJECTPRESENTATIONHOOKS& ObjectPresentationHooks();

// Every visible object of the current manager passes its transform to its entity.
void ObjectsUpdateWorldTransforms();
