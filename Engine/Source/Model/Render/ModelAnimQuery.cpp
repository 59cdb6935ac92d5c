// The animation queries: neutral answers while the model loads or when it has no
// animation.
#include <cstring>

#include "Model/Anim/Anim.h"
#include "Model/Render/ModelAnim.h"
#include "Model/Render/ModelAnimWalk.h"
#include "Model/Render/ModelTypes.h"
#include "SErr.h"

namespace {

// Gives null both while the model is loading and when it has loaded without an animation, so the
// queries below need a single test for either case.
HANIM AnimOf(HMODEL model) {
  CModelUnique* unique = ModelAnimTarget(model);
  return unique ? unique->m_anim : nullptr;
}

// Treats the vector as a row on the left of the matrix, with the d row as translation. With
// identity axes and a d row of (5, 0, 0), the point (1, 2, 3) becomes (6, 2, 3).
C3Vector TimesMatrix(const C3Vector& v, const C44Matrix& m) {
  return C3Vector(v.x * m.a0 + v.y * m.b0 + v.z * m.c0 + m.d0, v.x * m.a1 + v.y * m.b1 + v.z * m.c1 + m.d1,
                  v.x * m.a2 + v.y * m.b2 + v.z * m.c2 + m.d2);
}

}  // namespace

int32_t ModelHasObjectLookAt(HMODEL model, uint32_t objectId) {
  HANIM anim = AnimOf(model);
  return anim ? AnimHasObjectLookAt(anim, objectId) : 0;
}

int32_t ModelHasObjectLookDirection(HMODEL model, uint32_t objectId) {
  HANIM anim = AnimOf(model);
  return anim ? AnimHasObjectLookDirection(anim, objectId) : 0;
}

int32_t ModelHasAnimation(HMODEL model, uint32_t animationId) {
  HANIM anim = AnimOf(model);
  return anim ? AnimHasAnimation(anim, animationId) : 0;
}

int32_t ModelIsAnimationNonLooping(HMODEL model, uint32_t animationId) {
  HANIM anim = AnimOf(model);
  return anim ? AnimIsSequenceNonLooping(anim, animationId) : 0;
}

uint32_t ModelGetSequenceVariationCount(HMODEL model, uint32_t animationId) {
  HANIM anim = AnimOf(model);
  return anim ? AnimGetVariantCount(anim, animationId) : 0;
}

uint32_t ModelGetNumSequences(HMODEL model) {
  HANIM anim = AnimOf(model);
  return anim ? AnimGetNumSequences(anim) : 0;
}

int32_t ModelGetSequenceDuration(HMODEL model, uint32_t animationId, uint32_t* duration) {
  BRASK_VALIDATE(duration, "duration");
  *duration = 0;
  HANIM anim = AnimOf(model);
  return anim ? AnimGetSequenceDuration(anim, animationId, duration) : 0;
}

int32_t ModelGetSequenceMoveSpeed(HMODEL model, uint32_t animationId, float* moveSpeed) {
  BRASK_VALIDATE(moveSpeed, "moveSpeed");
  *moveSpeed = 0.0f;
  HANIM anim = AnimOf(model);
  return anim ? AnimGetSequenceMoveSpeed(anim, animationId, moveSpeed) : 0;
}

int32_t ModelGetSequenceName(HMODEL model, uint32_t animationId, char* buffer, uint32_t bufferLength) {
  BRASK_VALIDATE(buffer, "buffer");
  // A length of at least one is required, because the terminator is written to the first byte
  // before anything else is known.
  BRASK_VALIDATE(bufferLength, "buffLength");
  buffer[0] = '\0';
  HANIM anim = AnimOf(model);
  return anim ? AnimGetSequenceName(anim, animationId, buffer, bufferLength) : 0;
}

float ModelGetSequenceProgress(HMODEL model) {
  HANIM anim = AnimOf(model);
  return anim ? AnimGetSequenceProgress(anim) : 0.0f;
}

// The neutral answer is 1.0, normal speed, so a caller that scales by it is unaffected while the
// model loads.
float ModelGetAnimationSpeed(HMODEL model) {
  HANIM anim = AnimOf(model);
  return anim ? AnimGetSpeed(anim) : 1.0f;
}

float ModelGetObjectAnimationSpeed(HMODEL model, uint32_t objectId) {
  HANIM anim = AnimOf(model);
  return anim ? AnimGetObjectSpeed(anim, objectId) : 1.0f;
}

uint32_t ModelGetAnimationKeyCount(HMODEL model) {
  HANIM anim = AnimOf(model);
  return anim ? AnimGetKeyCount(anim) : 0;
}

int32_t ModelIsEventInSequence(HMODEL model, uint32_t objectId) {
  HANIM anim = AnimOf(model);
  return anim ? AnimEventHasKeys(anim, objectId) : 0;
}

int32_t ModelGetObjectPivot(HMODEL model, uint32_t objectId, C3Vector* position) {
  BRASK_VALIDATE(position, "position");
  HANIM anim = AnimOf(model);
  if (!anim) return 0;
  // The animation only maps the object id; the rest positions belong to the data shared by every
  // instance of the file. A non-null animation means the model has loaded, so the shared data can
  // be read here.
  return AnimGetObjectPosition(anim, objectId, ModelFromHandle(model)->Shared()->pivots, *position);
}

int32_t ModelGetObjectPosition(HMODEL model, uint32_t attachmentId, C3Vector* position) {
  BRASK_VALIDATE(position, "position");
  CModelUnique* unique;
  CModelShared* shared;
  // The order of the tests matters: the two pointers are set only when ModelGetData succeeds, and
  // the id must be within the table before it is used as an index.
  if (!ModelGetData(model, &unique, &shared) || !unique->m_anim || attachmentId >= shared->attachmentIndex.Count())
    return 0;
  const uint32_t slot = shared->attachmentIndex[attachmentId];
  // The table is indexed by attachment id and marks an id without a point with all bits set, so a
  // number within the table can still be absent.
  if (slot == 0xFFFFFFFF) return 0;
  // The pivots are in the file's object order; a unit's model renames its object ids
  // (the bone names), so the file's id of the point's object is taken as it stands.
  const uint32_t object = AnimGetAttachmentObjectId(unique->m_anim, slot);
  if (object >= shared->pivots.Count()) return 0;
  *position = shared->pivots[object];
  return 1;
}

// The null check on the position is left to ModelGetObjectPivot. Its success also proves that the
// model has loaded, so the second ModelAnimTarget call gives an instance whose matrix can be read.
int32_t ModelGetObjectWorldPosition(HMODEL model, uint32_t objectId, C3Vector* position) {
  if (!ModelGetObjectPivot(model, objectId, position)) return 0;
  *position = TimesMatrix(*position, ModelAnimTarget(model)->worldMatrix);
  return 1;
}

int32_t ModelGetEventObjectPosition(HMODEL model, uint32_t objectId, bool local, C3Vector* position) {
  BRASK_VALIDATE(position, "position");
  HANIM anim = AnimOf(model);
  if (!anim || !AnimGetEventPosition(anim, objectId, *position)) return 0;
  // The animation's answer is in model space; it is moved into the world in place unless the
  // caller asked for the local position.
  if (!local) *position = TimesMatrix(*position, ModelAnimTarget(model)->worldMatrix);
  return 1;
}
