// The model animation interface: every instance owns one animation of the runtime,
// and callers reach it only through these operations on the model. A setter made
// while the model loads is queued and replayed, in call order, once it has loaded
// (it reports 1); queries answer their neutral value meanwhile (0, 1.0 for speeds).
// A loaded model without animation answers the sequence starts with 0 and last
// error 3. Operations with a children flag also reach the attached models whose
// attachment points the animation shows (all levels, or the direct children where
// noted).
//
// Main thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Model/Anim/AnimData.h"
#include "Quorrel/C3Vector.h"

using NQuorrel::C3Vector;

// Sequence starts; 0 (runtime last error 1) when the id maps to no sequence.
int32_t ModelSetAnimation(HMODEL model, uint32_t animationId, uint32_t flags);
// A variation chosen by the sequences' frequencies.
int32_t ModelSetSequence(HMODEL model, uint32_t animationId, uint32_t flags);
// Variation 1 is the first variation, 0 the id's main sequence.
int32_t ModelSetSequenceVariation(HMODEL model, uint32_t animationId, uint32_t variation, uint32_t flags);
int32_t ModelSetObjectAnimation(HMODEL model, uint32_t animationId, uint32_t objectId, uint32_t flags);
int32_t ModelSetObjectSequence(HMODEL model, uint32_t animationId, uint32_t objectId, uint32_t flags);
int32_t ModelSetObjectSequenceVariation(HMODEL model, uint32_t animationId, uint32_t variation, uint32_t objectId,
                                        uint32_t flags);
int32_t ModelSetSequenceFromObject(HMODEL model, uint32_t objectId, uint32_t flags);
int32_t ModelCopyObjectAnimation(HMODEL model, uint32_t objectId, uint32_t sameAsObjectId, uint32_t flags);
int32_t ModelResetObjectAnimation(HMODEL model, uint32_t objectId, uint32_t flags);
int32_t ModelSetObjectFlag(HMODEL model, uint32_t objectId, bool set);
// Shared by every instance of the file: switching between two marked sequences
// keeps the relative time.
int32_t ModelSetAnimationSynced(HMODEL model, uint32_t animationId);

// This instance only.
void ModelSetSequenceDoneCallback(HMODEL model, ANIMDONECALLBACK callback, void* user);
void ModelSetSequenceCallback(HMODEL model, uint32_t animationId, ANIMDONECALLBACK callback, void* user);
// Children: the direct children of every attachment point, shown or not.
void ModelSetEventCallback(HMODEL model, ANIMEVENTCALLBACK callback, void* user, bool children);
void ModelClearAnimationCallbacks(HMODEL model, bool children);

void ModelSetAnimationSpeed(HMODEL model, float speed, bool children);
// 0 when a child answers 0 (the walk stops there).
int32_t ModelSetObjectAnimationSpeed(HMODEL model, uint32_t objectId, float speed, bool children);
// A time (ms) into the current sequence / the id's sequence; the next update adds
// no time. Children take the time on their animation id 0.
int32_t ModelSetCurrentSequenceState(HMODEL model, int32_t time, bool children);
int32_t ModelSetSequenceState(HMODEL model, uint32_t animationId, int32_t time, bool children);
// Children: the direct children only.
void ModelSetAnimationPaused(HMODEL model, bool paused, bool children);
void ModelResetGlobalSequences(HMODEL model, bool children);

int32_t ModelSetObjectLookAt(HMODEL model, uint32_t objectId, const C3Vector& point);
int32_t ModelClearObjectLookAt(HMODEL model, uint32_t objectId);
int32_t ModelSetObjectLookDirection(HMODEL model, uint32_t objectId, const C3Vector& direction);
int32_t ModelClearObjectLookDirection(HMODEL model, uint32_t objectId);
int32_t ModelHasObjectLookAt(HMODEL model, uint32_t objectId);
int32_t ModelHasObjectLookDirection(HMODEL model, uint32_t objectId);

// Queries.
int32_t ModelHasAnimation(HMODEL model, uint32_t animationId);
int32_t ModelIsAnimationNonLooping(HMODEL model, uint32_t animationId);
uint32_t ModelGetSequenceVariationCount(HMODEL model, uint32_t animationId);
uint32_t ModelGetNumSequences(HMODEL model);
// The outputs are cleared first (0, 0, empty).
int32_t ModelGetSequenceDuration(HMODEL model, uint32_t animationId, uint32_t* duration);
int32_t ModelGetSequenceMoveSpeed(HMODEL model, uint32_t animationId, float* moveSpeed);
int32_t ModelGetSequenceName(HMODEL model, uint32_t animationId, char* buffer, uint32_t bufferLength);
float ModelGetSequenceProgress(HMODEL model);
float ModelGetAnimationSpeed(HMODEL model);
float ModelGetObjectAnimationSpeed(HMODEL model, uint32_t objectId);
uint32_t ModelGetAnimationKeyCount(HMODEL model);
int32_t ModelIsEventInSequence(HMODEL model, uint32_t objectId);
// The object's rest position from the file (model space), that position under the
// instance's world matrix, and an event object's position at the last evaluation
// (under the world matrix unless local). 0 for an object the model lacks.
int32_t ModelGetObjectPivot(HMODEL model, uint32_t objectId, C3Vector* position);
// An attachment point's rest position in model space; 0, the position untouched,
// while the model loads or when it lacks the point.
int32_t ModelGetObjectPosition(HMODEL model, uint32_t attachmentId, C3Vector* position);
int32_t ModelGetObjectWorldPosition(HMODEL model, uint32_t objectId, C3Vector* position);
int32_t ModelGetEventObjectPosition(HMODEL model, uint32_t objectId, bool local, C3Vector* position);

// There is no animation log: 0, always.
int32_t ModelAnimLogToggle(const char* fileName);
