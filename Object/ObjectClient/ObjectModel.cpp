// The objects' model calls on the renderer.
#include "ObjectModel.h"

#include <cmath>

#include "Base/Handle.h"
#include "Base/Status.h"
#include "CharacterComponent.h"
#include "DBClient.h"
#include "Gx/CGxDevice/CGxTex.h"
#include "MapEntity.h"
#include "Model/Render/ModelAnim.h"
#include "Model/Render/ModelBounds.h"
#include "Model/Render/ModelCollision.h"
#include "Model/Render/ModelInstance.h"
#include "Model/Render/ModelPick.h"
#include "Model/Render/ModelRender.h"
#include "Model/Render/ModelRenderPass.h"
#include "Model/Render/ModelTransform.h"
#include "Services/SysMsg/SysMsg.h"
#include "Services/Texture/Texture.h"
#include "WorldSceneCalls.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;

namespace {

// The objects' sequence callbacks take the model and their own value; the
// renderer's take the animation id and one value, so each callback set keeps a
// record of the object's pair (per model and animation, kAnyAnimation for the
// sequence end) until the model's animation is reset.
constexpr uint32_t kAnyAnimation = 0xFFFFFFFFu;

// One node of a singly linked list. Its address is the value given to the renderer with
// SequenceDone, so a node must stay allocated for as long as the renderer may still call back with
// it. There is at most one node per model and animation pair, because RememberSequenceDone drops
// the old one before it adds another.
struct SEQUENCEDONE {
  HMODEL model;
  uint32_t animation;
  ModelSequenceDone callback;
  void* user;
  SEQUENCEDONE* next;
};

// One list for the records of all models, newest first. Every lookup walks it from the head, so
// the cost grows with all the callbacks set, not with those of one model. Nothing locks it.
SEQUENCEDONE* s_sequenceDone = nullptr;

// The renderer's animation id is ignored, as the record already says whose callback this is. The
// record is read only to make the call and not touched afterwards, so the callback may set or
// reset callbacks of the same model, which deletes the very record it was called through. The
// callback's result goes back to the renderer.
int32_t SequenceDone(uint32_t, void* param) {
  const SEQUENCEDONE* done = static_cast<const SEQUENCEDONE*>(param);
  return done->callback(done->model, done->user);
}

// Forgets the model's record for one animation, or all of them for kAnyAnimation
// with every set.
void ForgetSequenceDone(HMODEL model, uint32_t animation, bool every) {
  // Walks by the address of the pointer that leads to a node, so the head needs no case of its
  // own. With A, B, C in the list and B matching, link is the address of A's next; that becomes C,
  // and the loop goes on with C without moving link.
  for (SEQUENCEDONE** link = &s_sequenceDone; *link;) {
    SEQUENCEDONE* done = *link;
    // With every set the animation is not compared. Without it kAnyAnimation is an ordinary key:
    // for a model with records for kAnyAnimation and for 4, a call with kAnyAnimation and every
    // false drops the first and keeps the second.
    if (done->model != model || (!every && done->animation != animation)) {
      link = &done->next;
      continue;
    }
    *link = done->next;
    // The node is unlinked first, because its next pointer cannot be read once it is deleted.
    delete done;
  }
}

// Replaces the pair's record and returns the new one as the value for the renderer. The old record
// is freed here while the renderer may still hold its address, so the caller must set the
// renderer's callback right after this call, with nothing in between that could end a sequence.
void* RememberSequenceDone(HMODEL model, uint32_t animation, ModelSequenceDone callback, void* user) {
  ForgetSequenceDone(model, animation, false);
  // A null callback means removal: the old record is already gone, and the null result tells the
  // caller to clear the renderer's callback too.
  if (!callback) return nullptr;
  s_sequenceDone = new SEQUENCEDONE{model, animation, callback, user, s_sequenceDone};
  return s_sequenceDone;
}

// Attachment scales and pairs come from display tables: a zero scale, a missing
// model or a model on itself is no attachment rather than the renderer's assertion.
constexpr float kSmallestScale = 2.3841858e-7f;

}  // namespace

// Objects made before the renderer starts (or after it stops) have no model, and
// references of models that outlive it are left alone.
HMODEL ObjectModelCreate(const char* fileName, CStatus* status) {
  return ModelIsInitialized() ? ModelCreate(fileName, nullptr, status) : nullptr;
}

// A model whose file cannot be had leaves the object without one: the name comes
// from the installation's tables, so it is reported, never fatal.
HMODEL ObjectModelCreateForType(const char* fileName, uint32_t typeMask, uint32_t createFlags) {
  // The name is tested as well because a display record may give none; neither case reports
  // anything.
  if (!fileName || !ModelIsInitialized()) return nullptr;
  MODELCREATEOPTIONS options;
  ObjectModelCreateOptions(typeMask, createFlags, &options);
  CStatus status;
  HMODEL model = ModelCreate(fileName, &options, &status);
  // Runs whether or not a model came back, so what creation noted about a model that was made is
  // reported too.
  SysMsgAddStatus(status, 16);
  return model;
}

// Unlike ObjectModelCreateForType, nothing is reported here: the status is the caller's to look
// at, and it stays untouched when the renderer is not running.
HMODEL ObjectModelCreateWithOptions(const char* fileName, const MODELCREATEOPTIONS* options, CStatus* status) {
  return ModelIsInitialized() ? ModelCreate(fileName, options, status) : nullptr;
}

void ObjectModelAddRef(HMODEL model) {
  if (ModelIsInitialized()) HandleAddRef(model);
}

void ObjectModelRelease(HMODEL model) {
  if (ModelIsInitialized()) HandleRelease(model);
}

bool ObjectModelIsLoaded(HMODEL model, int32_t children) { return ModelIsLoaded(model, children) != 0; }

// The portraits' cameras of unit models.
HCAMERA ObjectModelGetCamera(HMODEL model, int32_t index) {
  return ModelIsInitialized() ? ModelGetCamera(model, index) : nullptr;
}

void ObjectModelCameraRelease(HCAMERA camera) {
  if (ModelIsInitialized()) HandleRelease(camera);
}

bool ObjectModelGetBoundingBox(HMODEL model, NQuorrel::CAaBox* box) { return ModelGetBoundingBox(model, box); }

void ObjectModelSetAlpha(HMODEL model, uint8_t alpha) { ModelSetAlpha(model, alpha, 2, 1); }

int32_t ObjectModelSetAnimation(HMODEL model, uint32_t animation, uint32_t mode) {
  return ModelSetAnimation(model, animation, mode);
}

// The renderer's callbacks go first, since they carry the addresses of the records that are freed
// next. Only records under this model's own handle are dropped, whatever children says.
void ObjectModelResetAnimation(HMODEL model, int32_t children) {
  ModelClearAnimationCallbacks(model, children != 0);
  ForgetSequenceDone(model, kAnyAnimation, true);
}

int ObjectModelAnimate(HMODEL model) { return ModelAnimate(model); }

void ObjectModelSetSequenceDoneCallback(HMODEL model, ModelSequenceDone callback, void* user) {
  void* record = RememberSequenceDone(model, kAnyAnimation, callback, user);
  // Without a record the function is null as well, so SequenceDone is never registered with a null
  // value, which it would dereference.
  ModelSetSequenceDoneCallback(model, record ? SequenceDone : nullptr, record);
}

// A creature display's skins.
void ObjectModelSetReplaceableTexture(HMODEL model, int32_t replaceableId, const char* fileName) {
  CStatus status;
  HTEXTURE texture = TextureCreate(fileName, CGxTexFlags(GxTex_LinearMipNearest, 0, 0, 0, 0, 0, 0), &status, 0);
  SysMsgAddStatus(status, 16);
  // Without a texture the model's slot keeps what it had.
  if (!texture) return;
  ModelSetReplaceableTexture(model, replaceableId, texture, 0);
  // Gives back the reference that TextureCreate returned; otherwise each call would leave one
  // behind.
  HandleRelease(texture);
}

// The object's entity chooses the map's lights for its model and attachments.
void ObjectModelSetWorldCallback(HMODEL model, void* entity, int32_t children) {
  // The entity must really be a CMapEntity. The cast goes through that type before the conversion
  // to its base, as the base part may lie at another address; casting the void pointer straight to
  // CMapBaseObj would skip that adjustment. Null stays null.
  CMapBaseObj* object = static_cast<CMapEntity*>(entity);
  ModelSetCallback(model, WorldModelLightCallback, object, children);
}

// Placing an object's model runs the events its animation crossed (footsteps,
// swings, breath) at the place.
void ObjectModelUpdateTransformsTRS(HMODEL model, const C3Vector& position, float facing, const C3Vector& axis,
                                    float scale) {
  ModelUpdateEventsTRS(model, position, facing, axis, scale);
}

void ObjectModelUpdateEvents(HMODEL model, const C44Matrix& matrix) { ModelUpdateEvents(model, matrix); }

// The model and the second vector have no part in the result: facing always turns about the z
// axis. The matrix is built in a local and copied out last, so position may lie inside the output
// matrix.
void ObjectModelBuildWorldMatrix(HMODEL, const C3Vector& position, const C3Vector&, float facing, float scale,
                                 C44Matrix* out) {
  C44Matrix m;
  m.Translate(position);
  m.Rotate(facing, C3Vector(0.0f, 0.0f, 1.0f), true);
  m.Scale(scale);
  *out = m;
}

void ObjectModelAddToScene(HMODEL model, uint32_t flags) { ModelAddToScene(model, flags); }

// Missiles.
HMODEL ObjectModelCopy(HMODEL model) { return ModelCopy(model, 0); }

bool ObjectModelIsInFrustumAt(HMODEL model, const C3Vector& position, float angle, const C3Vector& axis, float scale) {
  return ModelIsInFrustumAt(model, &position, angle, &axis, scale, true);
}

int32_t ObjectModelSetSequence(HMODEL model, uint32_t animation, uint32_t mode) {
  return ModelSetSequence(model, animation, mode);
}

void ObjectModelSetAnimationSpeed(HMODEL model, float speed, bool children) {
  ModelSetAnimationSpeed(model, speed, children);
}

int32_t ObjectModelSetSequenceState(HMODEL model, uint32_t animation, int32_t time, bool children) {
  return ModelSetSequenceState(model, animation, time, children);
}

int32_t ObjectModelSetCurrentSequenceState(HMODEL model, int32_t time, bool children) {
  return ModelSetCurrentSequenceState(model, time, children);
}

void ObjectModelSetAnimationPaused(HMODEL model, bool paused, bool children) {
  ModelSetAnimationPaused(model, paused, children);
}

int32_t ObjectModelSetAnimationSynced(HMODEL model, uint32_t animation) {
  return ModelSetAnimationSynced(model, animation);
}

// Animation comes before the bone here, while the other bone calls take the bone first. All three
// numbers are uint32_t, so swapped arguments still compile.
int32_t ObjectModelSetObjectAnimation(HMODEL model, uint32_t animation, uint32_t objectId, uint32_t mode) {
  return ModelSetObjectAnimation(model, animation, objectId, mode);
}

int32_t ObjectModelCopyObjectAnimation(HMODEL model, uint32_t objectId, uint32_t sameAsObjectId, uint32_t mode) {
  return ModelCopyObjectAnimation(model, objectId, sameAsObjectId, mode);
}

int32_t ObjectModelResetObjectAnimation(HMODEL model, uint32_t objectId, uint32_t mode) {
  return ModelResetObjectAnimation(model, objectId, mode);
}

int32_t ObjectModelSetObjectLookDirection(HMODEL model, uint32_t objectId, const C3Vector& direction) {
  return ModelSetObjectLookDirection(model, objectId, direction);
}

int32_t ObjectModelSetObjectFlag(HMODEL model, uint32_t objectId, bool set) {
  return ModelSetObjectFlag(model, objectId, set);
}

int32_t ObjectModelHasAnimation(HMODEL model, uint32_t animation) { return ModelHasAnimation(model, animation); }

int32_t ObjectModelIsAnimationNonLooping(HMODEL model, uint32_t animation) {
  return ModelIsAnimationNonLooping(model, animation);
}

int32_t ObjectModelGetSequenceDuration(HMODEL model, uint32_t animation, uint32_t* duration) {
  return ModelGetSequenceDuration(model, animation, duration);
}

int32_t ObjectModelGetSequenceMoveSpeed(HMODEL model, uint32_t animation, float* moveSpeed) {
  return ModelGetSequenceMoveSpeed(model, animation, moveSpeed);
}

float ObjectModelGetSequenceProgress(HMODEL model) { return ModelGetSequenceProgress(model); }

int32_t ObjectModelGetEventObjectPosition(HMODEL model, uint32_t objectId, bool local, C3Vector* position) {
  return ModelGetEventObjectPosition(model, objectId, local, position);
}

// Each animation has its own record, apart from the sequence end's: callbacks for animations 4 and
// 5 and for the sequence end make three. The animation must not be kAnyAnimation, as that would
// free the sequence end's record while the renderer still holds it.
void ObjectModelSetSequenceCallback(HMODEL model, uint32_t animation, ModelSequenceDone callback, void* user) {
  void* record = RememberSequenceDone(model, animation, callback, user);
  ModelSetSequenceCallback(model, animation, record ? SequenceDone : nullptr, record);
}

void ObjectModelSetEventCallback(HMODEL model, ModelEvent callback, void* user, bool children) {
  ModelSetEventCallback(model, callback, user, children);
}

bool ObjectModelGetCurrentBounds(HMODEL model, C3Vector* centre, float* radius) {
  return ModelGetCurrentBounds(model, centre, radius);
}

void ObjectModelSetWorldTransform(HMODEL model, const C44Matrix& matrix, float scale, const C3Vector& eyePosition,
                                  const C3Vector& eyeDirection, int32_t poseKey) {
  ModelSetWorldTransform(model, matrix, scale, eyePosition, eyeDirection, poseKey);
}

void ObjectModelGetGroundMatrixBlended(HMODEL model, const C3Vector& position, const C3Vector& normal, float facing,
                                       float scale, uint32_t otherKind, float blend, C44Matrix* matrix) {
  ModelGetGroundMatrixBlended(model, position, normal, facing, scale, otherKind, blend, matrix);
}

int32_t ObjectModelAttach(HMODEL parent, uint32_t linkPoint, HMODEL child, float scale) {
  // The scale is compared by size without its sign: 1e-8 is refused, while -1 passes. A refusal
  // returns 0 and leaves both models as they were.
  if (!parent || !child || parent == child || std::fabs(scale) < kSmallestScale) return 0;
  return ModelAttach(parent, linkPoint, child, scale);
}

int32_t ObjectModelDetachAllAt(HMODEL parent, uint32_t linkPoint) { return ModelDetachAllAt(parent, linkPoint); }

HMODEL ObjectModelGetFirstAttached(HMODEL model, uint32_t linkPoint) {
  HMODEL first = nullptr;
  // Goes in as the room at first, one model, and is tested again after the call, so a successful
  // query that found nothing also gives null.
  uint32_t count = 1;
  return ModelGetAttachedModels(model, linkPoint, &first, &count) && count ? first : nullptr;
}

int32_t ObjectModelHasLinkPoint(HMODEL model, uint32_t linkPoint) { return ModelHasLinkPoint(model, linkPoint); }

int32_t ObjectModelHasObjectId(HMODEL model, uint32_t objectId) { return ModelHasObjectId(model, objectId); }

void ObjectModelSetInstanceColor(HMODEL model, const uint32_t* color, int32_t children) {
  // A null colour changes nothing; it does not take an earlier colour off.
  if (model && color) ModelSetInstanceColor(model, color, children);
}

int32_t ObjectModelGetCollisionBounds(HMODEL model, NQuorrel::CAaBox* box) {
  return ModelGetCollisionBounds(model, box);
}

void ObjectModelShowCollision(HMODEL model, int32_t show) { ModelShowCollision(model, show); }

// The unit animation's calls.
void ObjectModelSetAnimationDoneCallback(HMODEL model, ModelAnimationDone callback, void* user) {
  // The callback already has the renderer's form, animation id and value, so it needs no record.
  // It is set through the same renderer call as ObjectModelSetSequenceDoneCallback, so use one or
  // the other on a model.
  ModelSetSequenceDoneCallback(model, callback, user);
}

int32_t ObjectModelSetSequenceFromObject(HMODEL model, uint32_t objectId, uint32_t mode) {
  return ModelSetSequenceFromObject(model, objectId, mode);
}

int32_t ObjectModelSetObjectAnimationSpeed(HMODEL model, uint32_t objectId, float speed, bool children) {
  return ModelSetObjectAnimationSpeed(model, objectId, speed, children);
}

int32_t ObjectModelClearObjectLookDirection(HMODEL model, uint32_t objectId) {
  return ModelClearObjectLookDirection(model, objectId);
}

// Effect models.
int32_t ObjectModelDetachChild(HMODEL parent, uint32_t linkPoint, HMODEL child) {
  return ModelDetachChild(parent, linkPoint, child);
}

void ObjectModelWaitForLoad(HMODEL model) { ModelWaitForLoad(model, 0); }

// Item models are the character component's: equipment slot 17 is the ranged slot.
HMODEL ObjectModelItemProjectile(uint32_t displayId, uint32_t inventoryType) {
  if (!ModelIsInitialized()) return nullptr;
  return CharacterComponentCreateProjectileModel(g_itemDisplayInfoDB.GetRecord(int32_t(displayId)), inventoryType);
}

// Nothing is returned, so the caller cannot learn from this call whether an item was put on.
void ObjectModelItemAttachRanged(HMODEL model, uint32_t displayId, bool mainHand) {
  CharacterComponentAddItemModel(model, g_itemDisplayInfoDB.GetRecord(int32_t(displayId)), 17, 0, false, false,
                                 mainHand);
}

// Holds only for the moment of the call, as the answer changes when the renderer starts or stops;
// ask again rather than keep it.
bool ObjectModelFromRenderer() { return ModelIsInitialized(); }
