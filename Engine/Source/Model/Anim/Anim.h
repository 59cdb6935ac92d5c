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

// Building. A damaged image gives null with the reason in status (StatusGetGlobal()
// when none is given); it never ends the program.
HANIM AnimCreateFromModelData(const void* image, uint32_t size, uint32_t options, CStatus* status = nullptr);

// The same from a model data tree; a tree naming an animation file gives that file's
// animation instead.
struct MDLDATA;
HANIM AnimCreateFromModel(const MDLDATA* tree, uint32_t options, CStatus* status);
// One build per animation file: later requests get the cached instance, or a copy of it
// while someone else holds it. A static file's animation is null.
HANIM AnimCreateFromFile(const char* path, uint32_t options, CStatus* status);
HANIM AnimCreateInstance(CAnim* old, uint32_t options);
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

// Orderings and name lookups. The lists are the program's own and must stay alive
// while the model data lives (orderings are known by the list's address).
void AnimUseDefaultOrdering(HANIM unique);
void AnimSetSequenceNames(HANIM unique, const char* const* sequenceNames, uint32_t count);
// Object id k becomes the object named boneNames[k]; two objects of one listed name
// keep the first (with a warning to StatusGetGlobal()).
void AnimSetObjectNames(HANIM unique, const char* const* boneNames, uint32_t count);
void AnimGetCameraOrder(HANIM unique, const char* const* cameraNames, uint32_t count, uint32_t* order);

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
