// The model layer as the client objects use it: model creation, loading state,
// animation, cameras, bounds, alpha, placement, drawing and the item models of
// display records. ObjectModel.cpp implements it on the renderer, with models made
// with the objects' vocabularies and the world's texture filtering; before the
// renderer is initialised and after its shutdown a creation gives no model, and
// references are left alone. A test links a recording double in its place
// (TestSupport/ObjectModel).
//
// Main thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/CAaBox.h"

class CStatus;
struct MODELCREATEOPTIONS;

// Called when a model's sequence ends; returns 1.
typedef int (*ModelSequenceDone)(HMODEL model, void* user);
// Called when the animation crosses an event key: the event's name, its position,
// the owner's value and the time since the key.
typedef void (*ModelEvent)(const char* name, const NQuorrel::C3Vector& position, void* user, int32_t sinceKey);
// Called when any sequence of a model ends (the body's or one bone's), with its
// animation id; returns 1.
typedef int32_t (*ModelAnimationDone)(uint32_t animation, void* user);

// Creation: one new reference, or null when the file gives no model. The object
// form applies the creation options of an object of a type mask.
HMODEL ObjectModelCreate(const char* fileName, CStatus* status);
HMODEL ObjectModelCreateForType(const char* fileName, uint32_t typeMask, uint32_t createFlags);
// References: another owner, and an owner done with it.
void ObjectModelAddRef(HMODEL model);
void ObjectModelRelease(HMODEL model);
// Whether the geometry (with children set, the attached models too) has loaded.
bool ObjectModelIsLoaded(HMODEL model, int32_t children);
// A new reference to a camera of the model; null for a number beyond its cameras.
HCAMERA ObjectModelGetCamera(HMODEL model, int32_t index);
void ObjectModelCameraRelease(HCAMERA camera);
// The model's bounding box in its own coordinates; false (box unchanged) when
// it is not available.
bool ObjectModelGetBoundingBox(HMODEL model, NQuorrel::CAaBox* box);
// The model's alpha (blend mode 2, children included).
void ObjectModelSetAlpha(HMODEL model, uint8_t alpha);
// Animation: an animation id in a mode (0 when the model has no sequence for it),
// back to the start (children too when set), one step of the clock (0 when there
// is no frame to show), the callback at a sequence's end.
int32_t ObjectModelSetAnimation(HMODEL model, uint32_t animation, uint32_t mode);
void ObjectModelResetAnimation(HMODEL model, int32_t children);
int ObjectModelAnimate(HMODEL model);
void ObjectModelSetSequenceDoneCallback(HMODEL model, ModelSequenceDone callback, void* user);
// A replaceable texture slot of the model (its id), from a file; a file that
// cannot be read shows the default texture and is reported.
void ObjectModelSetReplaceableTexture(HMODEL model, int32_t replaceableId, const char* fileName);
// The world's lighting callback with an entity of the world as its user value
// (null: none), children too when set.
void ObjectModelSetWorldCallback(HMODEL model, void* entity, int32_t children);
// Placement: position, facing about an axis and scale; the matrix from model to
// world.
void ObjectModelUpdateTransformsTRS(HMODEL model, const NQuorrel::C3Vector& position, float facing,
                                    const NQuorrel::C3Vector& axis, float scale);
// The event keys the model's animation crossed since their last run (footsteps,
// swings, breath), run under its matrix from model to world.
void ObjectModelUpdateEvents(HMODEL model, const NQuorrel::C44Matrix& matrix);
void ObjectModelBuildWorldMatrix(HMODEL model, const NQuorrel::C3Vector& position, const NQuorrel::C3Vector& up,
                                 float facing, float scale, NQuorrel::C44Matrix* out);
// Drawing: the model joins the scene of a render pass.
void ObjectModelAddToScene(HMODEL model, uint32_t flags);
// Missiles: another instance of a model with its own animation state (one new
// reference), and whether the model at a camera-relative point, turned by an angle
// about an axis and scaled, lies in the view.
HMODEL ObjectModelCopy(HMODEL model);
bool ObjectModelIsInFrustumAt(HMODEL model, const NQuorrel::C3Vector& position, float angle,
                              const NQuorrel::C3Vector& axis, float scale);

// Sequences: a variation of an animation chosen by frequency, the clock's speed,
// a time into an animation's sequence or into the current one, the clock held,
// and an animation whose time is kept across the marked sequences of its file.
int32_t ObjectModelSetSequence(HMODEL model, uint32_t animation, uint32_t mode);
void ObjectModelSetAnimationSpeed(HMODEL model, float speed, bool children);
int32_t ObjectModelSetSequenceState(HMODEL model, uint32_t animation, int32_t time, bool children);
int32_t ObjectModelSetCurrentSequenceState(HMODEL model, int32_t time, bool children);
void ObjectModelSetAnimationPaused(HMODEL model, bool paused, bool children);
int32_t ObjectModelSetAnimationSynced(HMODEL model, uint32_t animation);
// One bone (a key-bone id) animated on its own, following another, back with the
// body; its look direction; whether it is animated apart.
int32_t ObjectModelSetObjectAnimation(HMODEL model, uint32_t animation, uint32_t objectId, uint32_t mode);
int32_t ObjectModelCopyObjectAnimation(HMODEL model, uint32_t objectId, uint32_t sameAsObjectId, uint32_t mode);
int32_t ObjectModelResetObjectAnimation(HMODEL model, uint32_t objectId, uint32_t mode);
int32_t ObjectModelSetObjectLookDirection(HMODEL model, uint32_t objectId, const NQuorrel::C3Vector& direction);
int32_t ObjectModelSetObjectFlag(HMODEL model, uint32_t objectId, bool set);
// Animation questions: whether an animation has a sequence and whether it plays
// once; a sequence's length (ms) and moving speed (0 when absent); how far the
// current sequence has played (0-1); an event object's position at the last
// evaluation (model space when local).
int32_t ObjectModelHasAnimation(HMODEL model, uint32_t animation);
int32_t ObjectModelIsAnimationNonLooping(HMODEL model, uint32_t animation);
int32_t ObjectModelGetSequenceDuration(HMODEL model, uint32_t animation, uint32_t* duration);
int32_t ObjectModelGetSequenceMoveSpeed(HMODEL model, uint32_t animation, float* moveSpeed);
float ObjectModelGetSequenceProgress(HMODEL model);
int32_t ObjectModelGetEventObjectPosition(HMODEL model, uint32_t objectId, bool local, NQuorrel::C3Vector* position);
// The callbacks: at one animation's end, and at each event key (children: the
// attached models' keys too). Cleared with the animation reset.
void ObjectModelSetSequenceCallback(HMODEL model, uint32_t animation, ModelSequenceDone callback, void* user);
void ObjectModelSetEventCallback(HMODEL model, ModelEvent callback, void* user, bool children);
// The current sphere about the animated geometry; false when it is not known.
bool ObjectModelGetCurrentBounds(HMODEL model, NQuorrel::C3Vector* centre, float* radius);
// The frame's world matrix (scale within it) seen from an eye; poseKey -1 for
// the animated pose. The ground-following matrix blended between two ground
// kinds.
void ObjectModelSetWorldTransform(HMODEL model, const NQuorrel::C44Matrix& matrix, float scale,
                                  const NQuorrel::C3Vector& eyePosition, const NQuorrel::C3Vector& eyeDirection,
                                  int32_t poseKey);
void ObjectModelGetGroundMatrixBlended(HMODEL model, const NQuorrel::C3Vector& position,
                                       const NQuorrel::C3Vector& normal, float facing, float scale, uint32_t otherKind,
                                       float blend, NQuorrel::C44Matrix* matrix);
// Attachments: a child model at a link point (a new reference of the child for
// the parent), every child at a point released, whether the model has a point or
// a key-bone id.
int32_t ObjectModelAttach(HMODEL parent, uint32_t linkPoint, HMODEL child, float scale);
int32_t ObjectModelDetachAllAt(HMODEL parent, uint32_t linkPoint);
// The first child attached at a link point (a new reference), or null.
HMODEL ObjectModelGetFirstAttached(HMODEL model, uint32_t linkPoint);
int32_t ObjectModelHasLinkPoint(HMODEL model, uint32_t linkPoint);
int32_t ObjectModelHasObjectId(HMODEL model, uint32_t objectId);
// A colour (ARGB) multiplying the model's (white: none), children too when set.
void ObjectModelSetInstanceColor(HMODEL model, const uint32_t* color, int32_t children);
// The collision mesh's box in model space; 0 (a zero box) without a mesh. The
// debug display of the mesh on or off.
int32_t ObjectModelGetCollisionBounds(HMODEL model, NQuorrel::CAaBox* box);
void ObjectModelShowCollision(HMODEL model, int32_t show);

// The unit animation's calls: the end of any sequence with its animation id, the
// body taking over one bone's animation, one bone's playback speed, and a bone's
// look direction cleared.
void ObjectModelSetAnimationDoneCallback(HMODEL model, ModelAnimationDone callback, void* user);
int32_t ObjectModelSetSequenceFromObject(HMODEL model, uint32_t objectId, uint32_t mode);
int32_t ObjectModelSetObjectAnimationSpeed(HMODEL model, uint32_t objectId, float speed, bool children);
int32_t ObjectModelClearObjectLookDirection(HMODEL model, uint32_t objectId);

// Effect models: creation with the caller's options (one new reference, or null),
// and one child taken off a link point (its reference there released).
HMODEL ObjectModelCreateWithOptions(const char* fileName, const MODELCREATEOPTIONS* options, CStatus* status);
int32_t ObjectModelDetachChild(HMODEL parent, uint32_t linkPoint, HMODEL child);

// World entry: blocks until the model's file is read and its textures loaded.
void ObjectModelWaitForLoad(HMODEL model);

// The character component's item models of a display record: the flying model of
// ammunition or a thrown weapon for an inventory type (one new reference, or null),
// and a ranged item put into a model's hand (the main hand when set, else the off
// hand), replacing what that hand and its sheath held.
HMODEL ObjectModelItemProjectile(uint32_t displayId, uint32_t inventoryType);
void ObjectModelItemAttachRanged(HMODEL model, uint32_t displayId, bool mainHand);

// Whether these calls reach the started renderer (not a test's double, which
// answers no).
bool ObjectModelFromRenderer();

// What an object's model is created with: its type's flags with the objects' own
// and the world's texture filtering, and its type's animation, key-bone and camera
// names.
void ObjectModelCreateOptions(uint32_t typeMask, uint32_t typeFlags, MODELCREATEOPTIONS* options);
