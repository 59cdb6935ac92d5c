// The animation runtime's public calls: building an animation from a model image,
// the clock and sequence control, evaluation into matrices and colours, orderings.
#pragma once

#include <cstdint>

#include "Base/Status.h"
#include "Model/Anim/AnimData.h"
#include "Model/Anim/AnimEvalData.h"

enum {
  ANIMBUILD_HITTEST = 0x01,
  ANIMBUILD_NO_LIGHTS = 0x02,
  ANIMBUILD_LINEAR_ONLY = 0x04,
  ANIMBUILD_BLENDING = 0x08,
};

enum {
  ANIMSTART_FORCE = 0x01,
  ANIMSTART_KEEP_TIME = 0x02,
  ANIMSTART_NO_BLEND = 0x04,
  ANIMSTART_KEEP_SPEED = 0x08,
};

struct MDLDATA;

// Building. A damaged image gives null with the reason in status (StatusGetGlobal()
// when none is given); it never ends the program.
HANIM AnimCreateFromModelData(const void* image, uint32_t size, uint32_t options, CStatus* status = nullptr);

// The same from a model data tree; a tree naming an animation file gives that file's
// animation instead.
HANIM AnimCreateFromModel(const MDLDATA* tree, uint32_t options, CStatus* status);
// One build per animation file: later requests get the cached instance, or a copy of it
// while someone else holds it. A static file's animation is null.
HANIM AnimCreateFromFile(const char* path, uint32_t options, CStatus* status);
HANIM AnimCreateInstance(CAnim* old, uint32_t options);
// map[i] = the animation object index of file object i, 0xFFFFFFFF for an object the
// build drops (hit-test shapes unless asked for, lights when left out) and for entries
// the model lacks; returns how many objects are dropped. An image the build refuses
// maps nothing and drops none.
uint32_t AnimBuildObjectIdMap(const void* image, uint32_t size, uint32_t options, uint32_t* map, uint32_t count);
uint32_t AnimBuildObjectIdMap(const MDLDATA* tree, uint32_t options, uint32_t* map, uint32_t count);
void AnimCacheFlush();
int32_t AnimGetRefCount(HANIM unique);
// Clears the callbacks; unless callbacksOnly, also every sequence's playback.
void AnimResetInstance(HANIM unique, int32_t callbacksOnly);

// Clock.
void AnimResetClock();
int32_t AnimUpdate(HANIM unique, uint32_t frame);
int32_t AnimAdvanceTime(HANIM unique, uint32_t ms);
uint32_t AnimGetElapsed();
uint32_t AnimGetClock();
void AnimSetGlobalSpeed(float speed);
float AnimGetGlobalSpeed();
void AnimSetPaused(HANIM unique, int32_t paused);
void AnimSetAllPaused(int32_t paused);
// The variant and replay choices draw from this (C rand() by default).
void AnimSetRandom(int (*random)());

// Sequence control.
int32_t AnimSetAnimation(HANIM unique, uint32_t animId, uint32_t startFlags);
int32_t AnimSetAnimationBase(HANIM unique, uint32_t animId, uint32_t startFlags);
int32_t AnimSetAnimationVariant(HANIM unique, uint32_t animId, uint32_t variant, uint32_t startFlags);
int32_t AnimSetTime(HANIM unique, int32_t time);
void AnimSetSpeed(HANIM unique, float speed);
float AnimGetSpeed(HANIM unique);
uint32_t AnimGetVariantCount(HANIM unique, uint32_t animId);
void AnimResetGlobalSequences(HANIM unique);
void AnimSetSequenceDoneCallback(HANIM unique, ANIMDONECALLBACK callback, void* param);
// The time into the interval of the sequence of animId in use (its base, else the first
// variant in use); 0, or no effect, when none is.
int32_t AnimGetAnimationTime(HANIM unique, uint32_t animId);
int32_t AnimSetAnimationTime(HANIM unique, uint32_t animId, int32_t time);

// The same starts on one object and its subtree. An object id the model lacks gives 0
// with error 2, an animation id without a sequence 0 with error 1.
int32_t AnimSetObjectAnimation(HANIM unique, uint32_t animId, uint32_t objectId, uint32_t startFlags);
int32_t AnimSetObjectAnimationBase(HANIM unique, uint32_t animId, uint32_t objectId, uint32_t startFlags);
int32_t AnimSetObjectAnimationVariant(HANIM unique, uint32_t animId, uint32_t variant, uint32_t objectId,
                                      uint32_t startFlags);
// The instance's current sequence on the object's subtree.
int32_t AnimResetObjectAnimation(HANIM unique, uint32_t objectId, uint32_t startFlags);
// The sequence the object is on, on the whole instance / on another object's subtree.
int32_t AnimSetSequenceSameAs(HANIM unique, uint32_t sameAsObjectId, uint32_t startFlags);
int32_t AnimCopyObjectAnimation(HANIM unique, uint32_t objectId, uint32_t sameAsObjectId, uint32_t startFlags);
// The speed of the sequence the object is on (1.0 / 0 for an absent object).
int32_t AnimSetObjectSpeed(HANIM unique, uint32_t objectId, float speed);
float AnimGetObjectSpeed(HANIM unique, uint32_t objectId);
// Flag 0x20: the object and its subtree keep their own sequence.
int32_t AnimSetObjectFlag(HANIM unique, uint32_t objectId, int32_t set);

// Queries on the sequence behind an animation id; false when the id has none.
uint32_t AnimGetNumSequences(HANIM unique);
int32_t AnimGetSequenceDuration(HANIM unique, uint32_t animId, uint32_t* duration);
int32_t AnimGetSequenceName(HANIM unique, uint32_t animId, char* buffer, uint32_t buffLength);
int32_t AnimGetSequenceMoveSpeed(HANIM unique, uint32_t animId, float* moveSpeed);
int32_t AnimIsSequenceNonLooping(HANIM unique, uint32_t animId);
int32_t AnimHasAnimation(HANIM unique, uint32_t animId);
int32_t AnimSetSequencePhaseMatched(HANIM unique, uint32_t animId);
int32_t AnimGetCurrentSequence(HANIM unique, uint8_t* seqIndex);
// The current sequence's time in its interval, 0 to 1.
float AnimGetSequenceProgress(HANIM unique);
int32_t AnimIsMultiSequence(HANIM unique);
// The end callback of the id's base and every variant.
void AnimSetSequenceCallback(HANIM unique, uint32_t animId, ANIMDONECALLBACK callback, void* param);
// Per-object cross-fades (instance flag 0x10).
int32_t AnimHasObjectSequences(HANIM unique);
void AnimEnableObjectSequences(HANIM unique, int32_t enable);

// Look-at: an object faces a target point instead of its rotation track, or turns
// toward a direction (normalised in place) after it. False for an absent object.
int32_t AnimSetObjectLook(HANIM unique, uint32_t objectId, const C3Vector& point, uint8_t mode);
int32_t AnimClearObjectLook(HANIM unique, uint32_t objectId, uint8_t mode);
int32_t AnimSetObjectLookAt(HANIM unique, uint32_t objectId, const C3Vector& target);
int32_t AnimSetObjectLookDirection(HANIM unique, uint32_t objectId, C3Vector& direction);
int32_t AnimClearObjectLookAt(HANIM unique, uint32_t objectId);
int32_t AnimClearObjectLookDirection(HANIM unique, uint32_t objectId);
int32_t AnimHasObjectLookAt(HANIM unique, uint32_t objectId);
int32_t AnimHasObjectLookDirection(HANIM unique, uint32_t objectId);

// Orderings and name lookups. The lists are the program's own and must stay alive
// while the model data lives (orderings are known by the list's address).
void AnimUseDefaultOrdering(HANIM unique);
void AnimSetSequenceNames(HANIM unique, const char* const* sequenceNames, uint32_t count);
// Object id k becomes the object named boneNames[k]; two objects of one listed name
// keep the first (with a warning to StatusGetGlobal()).
void AnimSetObjectNames(HANIM unique, const char* const* boneNames, uint32_t count);
void AnimGetCameraOrder(HANIM unique, const char* const* cameraNames, uint32_t count, TSFixedArray<uint32_t>& result);
void AnimGetDefaultCameraOrder(HANIM unique, TSFixedArray<uint32_t>& result);
void AnimResetObjectOrder(HANIM unique);
int32_t AnimHasObjectId(HANIM unique, uint32_t objectId);
// Called with each object's index and name until it returns 0.
typedef int32_t (*ANIMENUMCALLBACK)(uint32_t index, const char* name, void* param);
void AnimEnumObjects(HANIM unique, ANIMENUMCALLBACK callback, void* param);

// Objects, attachments (by attachment index), cameras and events. An object position
// comes from the caller's array, one entry per object index.
int32_t AnimGetObjectPosition(HANIM unique, uint32_t objectId, const TSFixedArray<C3Vector>& positions,
                              C3Vector& position);
int32_t AnimGetEventPosition(HANIM unique, uint32_t objectId, C3Vector& position);
int32_t AnimEventHasKeys(HANIM unique, uint32_t objectId);
uint32_t AnimGetAttachmentObjectId(HANIM unique, uint32_t index);
int32_t AnimObjectIsVisible(HANIM unique, uint32_t index);
int32_t AnimCameraIsVisible(HANIM unique, uint32_t index);
// A size statistic: the keys of the tracks the runtime plays most.
uint32_t AnimGetKeyCount(HANIM unique);

// Evaluation: the matrix stack's top holds the model's matrix.
void AnimEvaluateInstance(HANIM unique, const ANIMEVALDATA& data);
uint8_t AnimGetSharedFlags(HANIM unique);
// The event pass after the main pass: crossed keys go to the event callback.
void AnimSetEventCallback(HANIM unique, ANIMEVENTCALLBACK callback, void* param);
void AnimFireEvents(HANIM unique, const TSFixedArray<C3Vector>* pivots);
// The camera pass: one engine camera per camera record, in order; the stack's top
// holds the model's matrix.
void AnimEvaluateCameras(HANIM unique, const TSFixedArray<HCAMERA>& cameras);

// Ground snapping of projected objects.
typedef int32_t (*ANIMGROUNDCALLBACK)(const C3Vector& start, const C3Vector& end, float* height);
void AnimSetGroundCallback(ANIMGROUNDCALLBACK callback, float range);

// A track value as a byte: clamped to [0, 1] (NaN as 0), times scale, truncated.
uint8_t AnimColorByte(float v, float scale = 255.0f);
