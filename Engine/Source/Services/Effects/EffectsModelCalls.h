// What the effects ask of the model renderer, which sits above them: model particles
// are placed, tinted and drawn as models, their bounds read, and the emitters and
// ribbons whose model is gone are queued in the render pass as scene callbacks.
// ModelInitialize fills the table (tests install their own); every entry may be null,
// and then the call does nothing (a null question answers "no").
//
// Main thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"

class CStatus;

// A callback the render pass runs in its transparent flush.
typedef void (*EFFECTSCENECALLBACK)(void* user, uint32_t param);

struct EFFECTSMODELCALLS {
  // A new instance of the same file, or null.
  HMODEL (*modelCopy)(HMODEL model, uint32_t copyFlags);
  // Advances the model's clock; nonzero when a new frame is due.
  int32_t (*modelAnimate)(HMODEL model);
  int32_t (*modelSetSequence)(HMODEL model, uint32_t animationId, uint32_t flags);
  // The world matrix is relative to the eye position.
  void (*modelSetWorldTransform)(HMODEL model, const NQuorrel::C44Matrix& matrix, float scale,
                                 const NQuorrel::C3Vector& eyePosition, const NQuorrel::C3Vector& eyeDirection,
                                 int32_t poseKey);
  void (*modelSetPosition)(HMODEL model, const NQuorrel::C3Vector& position, float facing,
                           const NQuorrel::C3Vector& axis, float scale, const NQuorrel::C3Vector& eyePosition,
                           const NQuorrel::C3Vector& eyeDirection, int32_t poseKey);
  void (*modelSetGeosetTint)(HMODEL model, uint8_t red, uint8_t green, uint8_t blue, int32_t recurse);
  void (*modelSetAlpha)(HMODEL model, uint8_t alpha, int32_t blendMode, int32_t recurse);
  void (*modelAddToScene)(HMODEL model, uint32_t addFlags);
  void (*modelRenderNow)(HMODEL model, CStatus* status, uint32_t addFlags);
  // The current bounding sphere; false when there is none.
  bool (*modelGetCurrentBounds)(HMODEL model, NQuorrel::C3Vector* centre, float* radius);
  // pos in world coordinates; the callback runs in the transparent flush.
  void (*modelSceneAddCallback)(const NQuorrel::C3Vector& pos, int32_t priority, EFFECTSCENECALLBACK callback,
                                void* user, uint32_t param);
  // The top of the animation's model matrix stack, the transform of the model
  // being evaluated (relative to the eye).
  void (*matrixStackTop)(NQuorrel::C44Matrix* matrix);
};

// Installs calls (copied); null installs the empty table.
void EffectsSetModelCalls(const EFFECTSMODELCALLS* calls);
const EFFECTSMODELCALLS& EffectsModelCalls();
