// The objects' model calls (ObjectModel.h) for a test: a test that links this
// library in place of the renderer's calls installs a table of its own answers;
// a call whose entry is null (or made with no table installed) does nothing and
// answers "no": no model, not loaded, no box, 0.
#pragma once

#include "ObjectModel.h"

struct MODELDOUBLE {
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
  // Animation: an animation id in a mode (0 when the model has no sequence for it),
  // back to the start (children too when set), one step of the clock (0 when there
  // is no frame to show), the callback at a sequence's end.
  int32_t (*modelSetAnimation)(HMODEL model, uint32_t animation, uint32_t mode);
  void (*modelResetAnimation)(HMODEL model, int32_t children);
  int (*modelAnimate)(HMODEL model);
  void (*modelSetSequenceDoneCallback)(HMODEL model, ModelSequenceDone callback, void* user);
  // A replaceable texture slot of the model (its id), from a file; a file that
  // cannot be read shows the default texture and is reported.
  void (*modelSetReplaceableTexture)(HMODEL model, int32_t replaceableId, const char* fileName);
  // The world's lighting callback with an entity of the world as its user value
  // (null: none), children too when set.
  void (*modelSetWorldCallback)(HMODEL model, void* entity, int32_t children);
  // Placement: position, facing about an axis and scale; the matrix from model to
  // world.
  void (*modelUpdateTransformsTRS)(HMODEL model, const NQuorrel::C3Vector& position, float facing,
                                   const NQuorrel::C3Vector& axis, float scale);
  // The event keys the model's animation crossed since their last run (footsteps,
  // swings, breath), run under its matrix from model to world.
  void (*modelUpdateEvents)(HMODEL model, const NQuorrel::C44Matrix& matrix);
  void (*modelBuildWorldMatrix)(HMODEL model, const NQuorrel::C3Vector& position, const NQuorrel::C3Vector& up,
                                float facing, float scale, NQuorrel::C44Matrix* out);
  // Drawing: the model joins the scene of a render pass.
  void (*modelAddToScene)(HMODEL model, uint32_t flags);
  // Missiles: another instance of a model with its own animation state (one new
  // reference), and whether the model at a camera-relative point, turned by an angle
  // about an axis and scaled, lies in the view.
  HMODEL (*modelCopy)(HMODEL model);
  bool (*modelIsInFrustumAt)(HMODEL model, const NQuorrel::C3Vector& position, float angle,
                             const NQuorrel::C3Vector& axis, float scale);

  // Sequences: a variation of an animation chosen by frequency, the clock's speed,
  // a time into an animation's sequence or into the current one, the clock held,
  // and an animation whose time is kept across the marked sequences of its file.
  int32_t (*modelSetSequence)(HMODEL model, uint32_t animation, uint32_t mode);
  void (*modelSetAnimationSpeed)(HMODEL model, float speed, bool children);
  int32_t (*modelSetSequenceState)(HMODEL model, uint32_t animation, int32_t time, bool children);
  int32_t (*modelSetCurrentSequenceState)(HMODEL model, int32_t time, bool children);
  void (*modelSetAnimationPaused)(HMODEL model, bool paused, bool children);
  int32_t (*modelSetAnimationSynced)(HMODEL model, uint32_t animation);
  // One bone (a key-bone id) animated on its own, following another, back with the
  // body; its look direction; whether it is animated apart.
  int32_t (*modelSetObjectAnimation)(HMODEL model, uint32_t animation, uint32_t objectId, uint32_t mode);
  int32_t (*modelCopyObjectAnimation)(HMODEL model, uint32_t objectId, uint32_t sameAsObjectId, uint32_t mode);
  int32_t (*modelResetObjectAnimation)(HMODEL model, uint32_t objectId, uint32_t mode);
  int32_t (*modelSetObjectLookDirection)(HMODEL model, uint32_t objectId, const NQuorrel::C3Vector& direction);
  int32_t (*modelSetObjectFlag)(HMODEL model, uint32_t objectId, bool set);
  // Animation questions: whether an animation has a sequence and whether it plays
  // once; a sequence's length (ms) and moving speed (0 when absent); how far the
  // current sequence has played (0-1); an event object's position at the last
  // evaluation (model space when local).
  int32_t (*modelHasAnimation)(HMODEL model, uint32_t animation);
  int32_t (*modelIsAnimationNonLooping)(HMODEL model, uint32_t animation);
  int32_t (*modelGetSequenceDuration)(HMODEL model, uint32_t animation, uint32_t* duration);
  int32_t (*modelGetSequenceMoveSpeed)(HMODEL model, uint32_t animation, float* moveSpeed);
  float (*modelGetSequenceProgress)(HMODEL model);
  int32_t (*modelGetEventObjectPosition)(HMODEL model, uint32_t objectId, bool local, NQuorrel::C3Vector* position);
  // The callbacks: at one animation's end, and at each event key (children: the
  // attached models' keys too). Cleared with the animation reset.
  void (*modelSetSequenceCallback)(HMODEL model, uint32_t animation, ModelSequenceDone callback, void* user);
  void (*modelSetEventCallback)(HMODEL model, ModelEvent callback, void* user, bool children);
  // The current sphere about the animated geometry; false when it is not known.
  bool (*modelGetCurrentBounds)(HMODEL model, NQuorrel::C3Vector* centre, float* radius);
  // The frame's world matrix (scale within it) seen from an eye; poseKey -1 for
  // the animated pose. The ground-following matrix blended between two ground
  // kinds.
  void (*modelSetWorldTransform)(HMODEL model, const NQuorrel::C44Matrix& matrix, float scale,
                                 const NQuorrel::C3Vector& eyePosition, const NQuorrel::C3Vector& eyeDirection,
                                 int32_t poseKey);
  void (*modelGetGroundMatrixBlended)(HMODEL model, const NQuorrel::C3Vector& position,
                                      const NQuorrel::C3Vector& normal, float facing, float scale, uint32_t otherKind,
                                      float blend, NQuorrel::C44Matrix* matrix);
  // Attachments: a child model at a link point (a new reference of the child for
  // the parent), every child at a point released, whether the model has a point or
  // a key-bone id.
  int32_t (*modelAttach)(HMODEL parent, uint32_t linkPoint, HMODEL child, float scale);
  int32_t (*modelDetachAllAt)(HMODEL parent, uint32_t linkPoint);
  // The first child attached at a link point (a new reference), or null.
  HMODEL (*modelGetFirstAttached)(HMODEL model, uint32_t linkPoint);
  int32_t (*modelHasLinkPoint)(HMODEL model, uint32_t linkPoint);
  int32_t (*modelHasObjectId)(HMODEL model, uint32_t objectId);
  // A colour (ARGB) multiplying the model's (white: none), children too when set.
  void (*modelSetInstanceColor)(HMODEL model, const uint32_t* color, int32_t children);
  // The collision mesh's box in model space; 0 (a zero box) without a mesh. The
  // debug display of the mesh on or off.
  int32_t (*modelGetCollisionBounds)(HMODEL model, NQuorrel::CAaBox* box);
  void (*modelShowCollision)(HMODEL model, int32_t show);

  // The unit animation's calls: the end of any sequence with its animation id, the
  // body taking over one bone's animation, one bone's playback speed, and a bone's
  // look direction cleared.
  void (*modelSetAnimationDoneCallback)(HMODEL model, ModelAnimationDone callback, void* user);
  int32_t (*modelSetSequenceFromObject)(HMODEL model, uint32_t objectId, uint32_t mode);
  int32_t (*modelSetObjectAnimationSpeed)(HMODEL model, uint32_t objectId, float speed, bool children);
  int32_t (*modelClearObjectLookDirection)(HMODEL model, uint32_t objectId);

  // Effect models: creation with the caller's options (one new reference, or null),
  // and one child taken off a link point (its reference there released).
  HMODEL (*modelCreateWithOptions)(const char* fileName, const MODELCREATEOPTIONS* options, CStatus* status);
  int32_t (*modelDetachChild)(HMODEL parent, uint32_t linkPoint, HMODEL child);

  // World entry: blocks until the model's file is read and its textures loaded.
  void (*modelWaitForLoad)(HMODEL model);

  // The character component's item models of a display record: the flying model of
  // ammunition or a thrown weapon for an inventory type (one new reference, or null),
  // and a ranged item put into a model's hand (the main hand when set, else the off
  // hand), replacing what that hand and its sheath held.
  HMODEL (*itemCreateProjectileModel)(uint32_t displayId, uint32_t inventoryType);
  void (*itemAttachRanged)(HMODEL model, uint32_t displayId, bool mainHand);
};

// Installs a test's table (copied); null removes it.
void ModelDoubleInstall(const MODELDOUBLE* table);
const MODELDOUBLE& ModelDouble();
