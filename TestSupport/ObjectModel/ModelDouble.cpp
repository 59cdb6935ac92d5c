// The objects' model calls forwarded to the test's table.
#include "ModelDouble.h"

namespace {

// The one table that the forwarding functions below consult at each call. It starts with every
// entry null, so before an install each of them does nothing or returns its fallback: null, 0,
// false or 0.0f. It is plain shared state without a lock.
MODELDOUBLE s_table = {};

}  // namespace

// Copies the entries, so the caller's table may go out of scope afterwards, and a later change to
// it has no effect until it is installed again. The copy replaces the whole table: entries left
// null in the new one do not keep their earlier functions. Passing null empties the table, which
// is how a test undoes its install.
void ModelDoubleInstall(const MODELDOUBLE* table) { s_table = table ? *table : MODELDOUBLE{}; }

// Refers to the live table, not to a snapshot: a reference kept across ModelDoubleInstall shows
// the new entries. To change one entry, copy this, edit the copy and install it.
const MODELDOUBLE& ModelDouble() { return s_table; }

// Fixed, not taken from the table: no install can make it true.
bool ObjectModelFromRenderer() { return false; }

// With no entry the result is null and status is not written, so a caller learns of the failure
// from the handle alone.
HMODEL ObjectModelCreate(const char* fileName, CStatus* status) {
  return s_table.modelCreate ? s_table.modelCreate(fileName, status) : nullptr;
}

// Uses objectCreateModel, an entry apart from modelCreate. A test that fills only modelCreate
// still gets null here.
HMODEL ObjectModelCreateForType(const char* fileName, uint32_t typeMask, uint32_t createFlags) {
  return s_table.objectCreateModel ? s_table.objectCreateModel(fileName, typeMask, createFlags) : nullptr;
}

// No count is kept on this side. A test that checks the balance of references has to count in its
// own modelAddRef and modelRelease.
void ObjectModelAddRef(HMODEL model) {
  if (s_table.modelAddRef) s_table.modelAddRef(model);
}

void ObjectModelRelease(HMODEL model) {
  if (s_table.modelRelease) s_table.modelRelease(model);
}

// Without an entry a model never counts as loaded, even one the test's modelCreate has just
// returned. Tests of what happens after loading must supply modelIsLoaded.
bool ObjectModelIsLoaded(HMODEL model, int32_t children) {
  return s_table.modelIsLoaded ? s_table.modelIsLoaded(model, children) : false;
}

HCAMERA ObjectModelGetCamera(HMODEL model, int32_t index) {
  return s_table.modelGetCamera ? s_table.modelGetCamera(model, index) : nullptr;
}

void ObjectModelCameraRelease(HCAMERA camera) {
  if (s_table.cameraRelease) s_table.cameraRelease(camera);
}

// When no entry is set, false is returned and box keeps what the caller had in it, so box may be
// read only after true.
bool ObjectModelGetBoundingBox(HMODEL model, NQuorrel::CAaBox* box) {
  return s_table.modelGetBoundingBox ? s_table.modelGetBoundingBox(model, box) : false;
}

void ObjectModelSetAlpha(HMODEL model, uint8_t alpha) {
  if (s_table.modelSetAlpha) s_table.modelSetAlpha(model, alpha);
}

// Independent of ObjectModelSetSequence, which has its own entry: a test that records only one of
// the two misses calls made through the other.
int32_t ObjectModelSetAnimation(HMODEL model, uint32_t animation, uint32_t mode) {
  return s_table.modelSetAnimation ? s_table.modelSetAnimation(model, animation, mode) : 0;
}

void ObjectModelResetAnimation(HMODEL model, int32_t children) {
  if (s_table.modelResetAnimation) s_table.modelResetAnimation(model, children);
}

int ObjectModelAnimate(HMODEL model) { return s_table.modelAnimate ? s_table.modelAnimate(model) : 0; }

// The callback and user pointer are passed on and not stored. For the callback to fire, the test's
// entry must keep both and call it itself; with no entry it is dropped silently.
void ObjectModelSetSequenceDoneCallback(HMODEL model, ModelSequenceDone callback, void* user) {
  if (s_table.modelSetSequenceDoneCallback) s_table.modelSetSequenceDoneCallback(model, callback, user);
}

void ObjectModelSetReplaceableTexture(HMODEL model, int32_t replaceableId, const char* fileName) {
  if (s_table.modelSetReplaceableTexture) s_table.modelSetReplaceableTexture(model, replaceableId, fileName);
}

void ObjectModelSetWorldCallback(HMODEL model, void* entity, int32_t children) {
  if (s_table.modelSetWorldCallback) s_table.modelSetWorldCallback(model, entity, children);
}

void ObjectModelUpdateTransformsTRS(HMODEL model, const NQuorrel::C3Vector& position, float facing,
                                    const NQuorrel::C3Vector& axis, float scale) {
  if (s_table.modelUpdateTransformsTRS) s_table.modelUpdateTransformsTRS(model, position, facing, axis, scale);
}

void ObjectModelUpdateEvents(HMODEL model, const NQuorrel::C44Matrix& matrix) {
  if (s_table.modelUpdateEvents) s_table.modelUpdateEvents(model, matrix);
}

// Returns nothing, so a caller cannot tell that the entry is missing: out then keeps its former
// contents. Code that goes on to use the matrix needs an entry that writes it.
void ObjectModelBuildWorldMatrix(HMODEL model, const NQuorrel::C3Vector& position, const NQuorrel::C3Vector& up,
                                 float facing, float scale, NQuorrel::C44Matrix* out) {
  if (s_table.modelBuildWorldMatrix) s_table.modelBuildWorldMatrix(model, position, up, facing, scale, out);
}

void ObjectModelAddToScene(HMODEL model, uint32_t flags) {
  if (s_table.modelAddToScene) s_table.modelAddToScene(model, flags);
}

HMODEL ObjectModelCopy(HMODEL model) { return s_table.modelCopy ? s_table.modelCopy(model) : nullptr; }

// The fallback reports every model as out of view, so a test of drawing that depends on visibility
// needs an entry returning true.
bool ObjectModelIsInFrustumAt(HMODEL model, const NQuorrel::C3Vector& position, float angle,
                              const NQuorrel::C3Vector& axis, float scale) {
  return s_table.modelIsInFrustumAt ? s_table.modelIsInFrustumAt(model, position, angle, axis, scale) : false;
}

int32_t ObjectModelSetSequence(HMODEL model, uint32_t animation, uint32_t mode) {
  return s_table.modelSetSequence ? s_table.modelSetSequence(model, animation, mode) : 0;
}

void ObjectModelSetAnimationSpeed(HMODEL model, float speed, bool children) {
  if (s_table.modelSetAnimationSpeed) s_table.modelSetAnimationSpeed(model, speed, children);
}

int32_t ObjectModelSetSequenceState(HMODEL model, uint32_t animation, int32_t time, bool children) {
  return s_table.modelSetSequenceState ? s_table.modelSetSequenceState(model, animation, time, children) : 0;
}

int32_t ObjectModelSetCurrentSequenceState(HMODEL model, int32_t time, bool children) {
  return s_table.modelSetCurrentSequenceState ? s_table.modelSetCurrentSequenceState(model, time, children) : 0;
}

void ObjectModelSetAnimationPaused(HMODEL model, bool paused, bool children) {
  if (s_table.modelSetAnimationPaused) s_table.modelSetAnimationPaused(model, paused, children);
}

int32_t ObjectModelSetAnimationSynced(HMODEL model, uint32_t animation) {
  return s_table.modelSetAnimationSynced ? s_table.modelSetAnimationSynced(model, animation) : 0;
}

int32_t ObjectModelSetObjectAnimation(HMODEL model, uint32_t animation, uint32_t objectId, uint32_t mode) {
  return s_table.modelSetObjectAnimation ? s_table.modelSetObjectAnimation(model, animation, objectId, mode) : 0;
}

int32_t ObjectModelCopyObjectAnimation(HMODEL model, uint32_t objectId, uint32_t sameAsObjectId, uint32_t mode) {
  return s_table.modelCopyObjectAnimation ? s_table.modelCopyObjectAnimation(model, objectId, sameAsObjectId, mode) : 0;
}

int32_t ObjectModelResetObjectAnimation(HMODEL model, uint32_t objectId, uint32_t mode) {
  return s_table.modelResetObjectAnimation ? s_table.modelResetObjectAnimation(model, objectId, mode) : 0;
}

int32_t ObjectModelSetObjectLookDirection(HMODEL model, uint32_t objectId, const NQuorrel::C3Vector& direction) {
  return s_table.modelSetObjectLookDirection ? s_table.modelSetObjectLookDirection(model, objectId, direction) : 0;
}

int32_t ObjectModelSetObjectFlag(HMODEL model, uint32_t objectId, bool set) {
  return s_table.modelSetObjectFlag ? s_table.modelSetObjectFlag(model, objectId, set) : 0;
}

// The fallback 0 says that the model lacks the animation, whichever one is asked for. Tests of
// animation choice need an entry that answers per id.
int32_t ObjectModelHasAnimation(HMODEL model, uint32_t animation) {
  return s_table.modelHasAnimation ? s_table.modelHasAnimation(model, animation) : 0;
}

// Here 0 reads as a looping animation, the same answer for an id the model may not have at all.
int32_t ObjectModelIsAnimationNonLooping(HMODEL model, uint32_t animation) {
  return s_table.modelIsAnimationNonLooping ? s_table.modelIsAnimationNonLooping(model, animation) : 0;
}

// A result of 0 means duration was not written by this function; a caller that ignores the result
// reads its own old value.
int32_t ObjectModelGetSequenceDuration(HMODEL model, uint32_t animation, uint32_t* duration) {
  return s_table.modelGetSequenceDuration ? s_table.modelGetSequenceDuration(model, animation, duration) : 0;
}

int32_t ObjectModelGetSequenceMoveSpeed(HMODEL model, uint32_t animation, float* moveSpeed) {
  return s_table.modelGetSequenceMoveSpeed ? s_table.modelGetSequenceMoveSpeed(model, animation, moveSpeed) : 0;
}

// The fallback 0.0f looks the same as a sequence that has just begun, and it does not advance with
// time.
float ObjectModelGetSequenceProgress(HMODEL model) {
  return s_table.modelGetSequenceProgress ? s_table.modelGetSequenceProgress(model) : 0.0f;
}

// position is filled only by the test's entry. The local flag is passed on as given, so choosing
// between model and world space is up to that entry.
int32_t ObjectModelGetEventObjectPosition(HMODEL model, uint32_t objectId, bool local, NQuorrel::C3Vector* position) {
  return s_table.modelGetEventObjectPosition ? s_table.modelGetEventObjectPosition(model, objectId, local, position)
                                             : 0;
}

// Registered for one animation, through an entry separate from the sequence-done and
// animation-done callbacks; setting one of the three leaves the others unset.
void ObjectModelSetSequenceCallback(HMODEL model, uint32_t animation, ModelSequenceDone callback, void* user) {
  if (s_table.modelSetSequenceCallback) s_table.modelSetSequenceCallback(model, animation, callback, user);
}

void ObjectModelSetEventCallback(HMODEL model, ModelEvent callback, void* user, bool children) {
  if (s_table.modelSetEventCallback) s_table.modelSetEventCallback(model, callback, user, children);
}

// Has two outputs, centre and radius, and the fallback touches neither. An entry that returns true
// should fill both.
bool ObjectModelGetCurrentBounds(HMODEL model, NQuorrel::C3Vector* centre, float* radius) {
  return s_table.modelGetCurrentBounds ? s_table.modelGetCurrentBounds(model, centre, radius) : false;
}

void ObjectModelSetWorldTransform(HMODEL model, const NQuorrel::C44Matrix& matrix, float scale,
                                  const NQuorrel::C3Vector& eyePosition, const NQuorrel::C3Vector& eyeDirection,
                                  int32_t poseKey) {
  if (s_table.modelSetWorldTransform)
    s_table.modelSetWorldTransform(model, matrix, scale, eyePosition, eyeDirection, poseKey);
}

// Like ObjectModelBuildWorldMatrix, it gives its result only through the last argument, which
// stays as it was when the entry is null.
void ObjectModelGetGroundMatrixBlended(HMODEL model, const NQuorrel::C3Vector& position,
                                       const NQuorrel::C3Vector& normal, float facing, float scale, uint32_t otherKind,
                                       float blend, NQuorrel::C44Matrix* matrix) {
  if (s_table.modelGetGroundMatrixBlended)
    s_table.modelGetGroundMatrixBlended(model, position, normal, facing, scale, otherKind, blend, matrix);
}

// No parent and child relation is recorded here. What ObjectModelGetFirstAttached later returns
// comes from its own entry, so a test that wants an attached child to be found again must connect
// the two itself.
int32_t ObjectModelAttach(HMODEL parent, uint32_t linkPoint, HMODEL child, float scale) {
  return s_table.modelAttach ? s_table.modelAttach(parent, linkPoint, child, scale) : 0;
}

int32_t ObjectModelDetachAllAt(HMODEL parent, uint32_t linkPoint) {
  return s_table.modelDetachAllAt ? s_table.modelDetachAllAt(parent, linkPoint) : 0;
}

HMODEL ObjectModelGetFirstAttached(HMODEL model, uint32_t linkPoint) {
  return s_table.modelGetFirstAttached ? s_table.modelGetFirstAttached(model, linkPoint) : nullptr;
}

// With the fallback 0 a model has no link points, so code that asks before attaching may never
// reach ObjectModelAttach in a test that sets only modelAttach.
int32_t ObjectModelHasLinkPoint(HMODEL model, uint32_t linkPoint) {
  return s_table.modelHasLinkPoint ? s_table.modelHasLinkPoint(model, linkPoint) : 0;
}

int32_t ObjectModelHasObjectId(HMODEL model, uint32_t objectId) {
  return s_table.modelHasObjectId ? s_table.modelHasObjectId(model, objectId) : 0;
}

void ObjectModelSetInstanceColor(HMODEL model, const uint32_t* color, int32_t children) {
  if (s_table.modelSetInstanceColor) s_table.modelSetInstanceColor(model, color, children);
}

// Separate from ObjectModelGetBoundingBox, though both take a box: filling one entry does not
// answer the other.
int32_t ObjectModelGetCollisionBounds(HMODEL model, NQuorrel::CAaBox* box) {
  return s_table.modelGetCollisionBounds ? s_table.modelGetCollisionBounds(model, box) : 0;
}

void ObjectModelShowCollision(HMODEL model, int32_t show) {
  if (s_table.modelShowCollision) s_table.modelShowCollision(model, show);
}

void ObjectModelSetAnimationDoneCallback(HMODEL model, ModelAnimationDone callback, void* user) {
  if (s_table.modelSetAnimationDoneCallback) s_table.modelSetAnimationDoneCallback(model, callback, user);
}

int32_t ObjectModelSetSequenceFromObject(HMODEL model, uint32_t objectId, uint32_t mode) {
  return s_table.modelSetSequenceFromObject ? s_table.modelSetSequenceFromObject(model, objectId, mode) : 0;
}

int32_t ObjectModelSetObjectAnimationSpeed(HMODEL model, uint32_t objectId, float speed, bool children) {
  return s_table.modelSetObjectAnimationSpeed ? s_table.modelSetObjectAnimationSpeed(model, objectId, speed, children)
                                              : 0;
}

int32_t ObjectModelClearObjectLookDirection(HMODEL model, uint32_t objectId) {
  return s_table.modelClearObjectLookDirection ? s_table.modelClearObjectLookDirection(model, objectId) : 0;
}

// The third way to create a model by file name, again with its own entry and a null fallback;
// options goes to the test unread.
HMODEL ObjectModelCreateWithOptions(const char* fileName, const MODELCREATEOPTIONS* options, CStatus* status) {
  return s_table.modelCreateWithOptions ? s_table.modelCreateWithOptions(fileName, options, status) : nullptr;
}

// Removes one given child, where ObjectModelDetachAllAt clears a link point; a test that follows
// attachments has to handle both entries.
int32_t ObjectModelDetachChild(HMODEL parent, uint32_t linkPoint, HMODEL child) {
  return s_table.modelDetachChild ? s_table.modelDetachChild(parent, linkPoint, child) : 0;
}

// Returns at once without an entry and does not change what ObjectModelIsLoaded answers: a wait
// followed by that question still gives false unless modelIsLoaded says otherwise.
void ObjectModelWaitForLoad(HMODEL model) {
  if (s_table.modelWaitForLoad) s_table.modelWaitForLoad(model);
}

// Identifies the model by display id and inventory type instead of a file name, so it bypasses the
// three creation entries above; null when the entry is missing.
HMODEL ObjectModelItemProjectile(uint32_t displayId, uint32_t inventoryType) {
  return s_table.itemCreateProjectileModel ? s_table.itemCreateProjectileModel(displayId, inventoryType) : nullptr;
}

void ObjectModelItemAttachRanged(HMODEL model, uint32_t displayId, bool mainHand) {
  if (s_table.itemAttachRanged) s_table.itemAttachRanged(model, displayId, mainHand);
}
