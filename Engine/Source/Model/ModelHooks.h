// The model layer as the client objects use it: model creation, loading state,
// animation, cameras, bounds, alpha, placement and drawing. The model frames and
// the frame root's cursor model call the renderer directly; the objects' models
// stay behind this table, which the program leaves empty until the objects'
// presentation (their display records, models and attachments) is built over the
// renderer. Every entry may be null: a null creation gives no model, so nothing
// else is ever asked of one; with a model, a null question answers "no" (not
// loaded, no camera, no box) and a null action does nothing. Tests install recorders.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/CAaBox.h"

class CStatus;

// Called when a model's sequence ends; returns 1.
typedef int (*ModelSequenceDone)(HMODEL model, void* user);

struct MODELHOOKS {
  // Creation: one new reference, or null when the file gives no model. The object
  // form applies the creation options of an object of a type mask.
  HMODEL (*modelCreate)(const char* fileName, CStatus* status);
  HMODEL (*objectCreateModel)(const char* fileName, uint32_t typeMask, uint32_t createFlags);
  // References: another owner, and an owner done with it.
  void (*modelAddRef)(HMODEL model);
  void (*modelRelease)(HMODEL model);
  // Whether the geometry (with children set, the attached models too) has loaded.
  bool (*modelIsLoaded)(HMODEL model, int32_t children);
  // A new reference to a camera of the model; null for a number beyond its cameras.
  HCAMERA (*modelGetCamera)(HMODEL model, int32_t index);
  void (*cameraRelease)(HCAMERA camera);
  // The model's bounding box in its own coordinates; false (box unchanged) when
  // it is not available.
  bool (*modelGetBoundingBox)(HMODEL model, NQuorrel::CAaBox* box);
  // The model's alpha (blend mode 2, children included).
  void (*modelSetAlpha)(HMODEL model, uint8_t alpha);
  // Animation: an animation id in a mode, back to the start (children too when
  // set), a time within a sequence, one step of the clock (0 when there is no
  // frame to show), the callback at a sequence's end.
  void (*modelSetAnimation)(HMODEL model, uint32_t animation, uint32_t mode);
  void (*modelResetAnimation)(HMODEL model, int32_t children);
  void (*modelSetSequenceTime)(HMODEL model, int32_t animation, int32_t time);
  int (*modelAnimate)(HMODEL model);
  void (*modelSetSequenceDoneCallback)(HMODEL model, ModelSequenceDone callback, void* user);
  // The texture of the model's icon slot, from a file.
  void (*modelReplaceIconTexture)(HMODEL model, const char* fileName);
  // The world's lighting callback with an entity of the world as its user value
  // (null: none), children too when set.
  void (*modelSetWorldCallback)(HMODEL model, void* entity, int32_t children);
  // Placement: position, facing about an axis and scale; the matrix from model to
  // world; a screen-space position and scale (the cursor model).
  void (*modelUpdateTransformsTRS)(HMODEL model, const NQuorrel::C3Vector& position, float facing,
                                   const NQuorrel::C3Vector& axis, float scale);
  void (*modelBuildWorldMatrix)(HMODEL model, const NQuorrel::C3Vector& position, const NQuorrel::C3Vector& up,
                                float facing, float scale, NQuorrel::C44Matrix* out);
  void (*modelSetPosition)(HMODEL model, const NQuorrel::C3Vector& position, float scale);
  // Drawing: the model joins the scene of a render pass, and the pass is drawn.
  void (*modelAddToScene)(HMODEL model, uint32_t flags);
  void (*modelSceneRender)(uint32_t flags);
};
// Installs the table (copied); null restores the empty one.
void ModelSetHooks(const MODELHOOKS* hooks);
const MODELHOOKS& ModelHooks();
