// The objects' model table: a test's recorder when one is installed, else the
// renderer's calls.
#include "ModelHooks.h"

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
#include "ObjectAnimationNames.h"
#include "Services/SysMsg/SysMsg.h"
#include "Services/Texture/Texture.h"
#include "World.h"
#include "WorldMapObjCalls.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;

namespace {

// A model whose file cannot be had leaves the object without one: the name comes
// from the installation's tables, so it is reported, never fatal.
HMODEL ObjectCreateModel(const char* fileName, uint32_t typeMask, uint32_t createFlags) {
  if (!fileName) return nullptr;
  MODELCREATEOPTIONS options;
  ObjectModelCreateOptions(typeMask, createFlags, &options);
  CStatus status;
  HMODEL model = ModelCreate(fileName, &options, &status);
  SysMsgAddStatus(status, 16);
  return model;
}

// The objects' sequence callbacks take the model and their own value; the
// renderer's take the animation id and one value, so each callback set keeps a
// record of the object's pair (per model and animation, kAnyAnimation for the
// sequence end) until the model's animation is reset.
constexpr uint32_t kAnyAnimation = 0xFFFFFFFFu;

struct SEQUENCEDONE {
  HMODEL model;
  uint32_t animation;
  ModelSequenceDone callback;
  void* user;
  SEQUENCEDONE* next;
};

SEQUENCEDONE* s_sequenceDone = nullptr;

int32_t SequenceDone(uint32_t, void* param) {
  const SEQUENCEDONE* done = static_cast<const SEQUENCEDONE*>(param);
  return done->callback(done->model, done->user);
}

// Forgets the model's record for one animation, or all of them for kAnyAnimation
// with every set.
void ForgetSequenceDone(HMODEL model, uint32_t animation, bool every) {
  for (SEQUENCEDONE** link = &s_sequenceDone; *link;) {
    SEQUENCEDONE* done = *link;
    if (done->model != model || (!every && done->animation != animation)) {
      link = &done->next;
      continue;
    }
    *link = done->next;
    delete done;
  }
}

void* RememberSequenceDone(HMODEL model, uint32_t animation, ModelSequenceDone callback, void* user) {
  ForgetSequenceDone(model, animation, false);
  if (!callback) return nullptr;
  s_sequenceDone = new SEQUENCEDONE{model, animation, callback, user, s_sequenceDone};
  return s_sequenceDone;
}

void SetSequenceDone(HMODEL model, ModelSequenceDone callback, void* user) {
  void* record = RememberSequenceDone(model, kAnyAnimation, callback, user);
  ModelSetSequenceDoneCallback(model, record ? SequenceDone : nullptr, record);
}

void SetSequenceCallback(HMODEL model, uint32_t animation, ModelSequenceDone callback, void* user) {
  void* record = RememberSequenceDone(model, animation, callback, user);
  ModelSetSequenceCallback(model, animation, record ? SequenceDone : nullptr, record);
}

void ResetAnimation(HMODEL model, int32_t children) {
  ModelClearAnimationCallbacks(model, children != 0);
  ForgetSequenceDone(model, kAnyAnimation, true);
}

// Attachment scales and pairs come from display tables: a zero scale, a missing
// model or a model on itself is no attachment rather than the renderer's assertion.
constexpr float kSmallestScale = 2.3841858e-7f;

int32_t Attach(HMODEL parent, uint32_t linkPoint, HMODEL child, float scale) {
  if (!parent || !child || parent == child || std::fabs(scale) < kSmallestScale) return 0;
  return ModelAttach(parent, linkPoint, child, scale);
}

HMODEL FirstAttached(HMODEL model, uint32_t linkPoint) {
  HMODEL first = nullptr;
  uint32_t count = 1;
  return ModelGetAttachedModels(model, linkPoint, &first, &count) && count ? first : nullptr;
}

void SetInstanceColor(HMODEL model, const uint32_t* color, int32_t children) {
  if (model && color) ModelSetInstanceColor(model, color, children);
}

HMODEL Create(const char* fileName, CStatus* status) { return ModelCreate(fileName, nullptr, status); }

void BuildWorldMatrix(HMODEL, const C3Vector& position, const C3Vector&, float facing, float scale, C44Matrix* out) {
  C44Matrix m;
  m.Translate(position);
  m.Rotate(facing, C3Vector(0.0f, 0.0f, 1.0f), true);
  m.Scale(scale);
  *out = m;
}

void SetReplaceableTexture(HMODEL model, int32_t replaceableId, const char* fileName) {
  CStatus status;
  HTEXTURE texture = TextureCreate(fileName, CGxTexFlags(GxTex_LinearMipNearest, 0, 0, 0, 0, 0, 0), &status, 0);
  SysMsgAddStatus(status, 16);
  if (!texture) return;
  ModelSetReplaceableTexture(model, replaceableId, texture, 0);
  HandleRelease(texture);
}

// The renderer's table; the entries it has no call for stay null.
constexpr MODELHOOKS RendererHooks() {
  MODELHOOKS hooks = {};
  hooks.modelCreate = Create;
  hooks.objectCreateModel = ObjectCreateModel;
  hooks.modelAddRef = [](HMODEL model) { HandleAddRef(model); };
  hooks.modelRelease = [](HMODEL model) { HandleRelease(model); };
  hooks.modelIsLoaded = [](HMODEL model, int32_t children) { return ModelIsLoaded(model, children) != 0; };
  hooks.modelGetBoundingBox = ModelGetBoundingBox;
  hooks.modelSetAlpha = [](HMODEL model, uint8_t alpha) { ModelSetAlpha(model, alpha, 2, 1); };
  hooks.modelSetAnimation = ModelSetAnimation;
  hooks.modelResetAnimation = ResetAnimation;
  hooks.modelAnimate = ModelAnimate;
  hooks.modelSetSequenceDoneCallback = SetSequenceDone;
  hooks.modelBuildWorldMatrix = BuildWorldMatrix;
  // Placing an object's model runs the events its animation crossed (footsteps,
  // swings, breath) at the place.
  hooks.modelUpdateTransformsTRS = ModelUpdateEventsTRS;
  hooks.modelUpdateEvents = ModelUpdateEvents;
  hooks.modelAddToScene = ModelAddToScene;
  // Missiles.
  hooks.modelCopy = [](HMODEL model) { return ModelCopy(model, 0); };
  hooks.modelIsInFrustumAt = [](HMODEL model, const C3Vector& position, float angle, const C3Vector& axis,
                                float scale) {
    return ModelIsInFrustumAt(model, &position, angle, &axis, scale, true);
  };
  hooks.modelSetSequence = ModelSetSequence;
  hooks.modelSetAnimationSpeed = ModelSetAnimationSpeed;
  hooks.modelSetSequenceState = ModelSetSequenceState;
  hooks.modelSetCurrentSequenceState = ModelSetCurrentSequenceState;
  hooks.modelSetAnimationPaused = ModelSetAnimationPaused;
  hooks.modelSetAnimationSynced = ModelSetAnimationSynced;
  hooks.modelSetObjectAnimation = ModelSetObjectAnimation;
  hooks.modelCopyObjectAnimation = ModelCopyObjectAnimation;
  hooks.modelResetObjectAnimation = ModelResetObjectAnimation;
  hooks.modelSetObjectLookDirection = ModelSetObjectLookDirection;
  hooks.modelSetObjectFlag = ModelSetObjectFlag;
  hooks.modelHasAnimation = ModelHasAnimation;
  hooks.modelIsAnimationNonLooping = ModelIsAnimationNonLooping;
  hooks.modelGetSequenceDuration = ModelGetSequenceDuration;
  hooks.modelGetSequenceMoveSpeed = ModelGetSequenceMoveSpeed;
  hooks.modelGetSequenceProgress = ModelGetSequenceProgress;
  hooks.modelGetEventObjectPosition = ModelGetEventObjectPosition;
  hooks.modelSetSequenceCallback = SetSequenceCallback;
  hooks.modelSetEventCallback = ModelSetEventCallback;
  hooks.modelGetCurrentBounds = ModelGetCurrentBounds;
  hooks.modelSetWorldTransform = ModelSetWorldTransform;
  // The object's entity chooses the map's lights for its model and attachments.
  hooks.modelSetWorldCallback = [](HMODEL model, void* entity, int32_t children) {
    CMapBaseObj* object = static_cast<CMapEntity*>(entity);
    ModelSetCallback(model, WorldModelLightCallback, object, children);
  };
  hooks.modelGetGroundMatrixBlended = ModelGetGroundMatrixBlended;
  hooks.modelAttach = Attach;
  hooks.modelDetachAllAt = ModelDetachAllAt;
  hooks.modelGetFirstAttached = FirstAttached;
  // The portraits' cameras of unit models.
  hooks.modelGetCamera = ModelGetCamera;
  hooks.cameraRelease = [](HCAMERA camera) { HandleRelease(camera); };
  // Effect models.
  hooks.modelCreateWithOptions = ModelCreate;
  hooks.modelDetachChild = ModelDetachChild;
  hooks.modelHasLinkPoint = ModelHasLinkPoint;
  hooks.modelHasObjectId = ModelHasObjectId;
  hooks.modelSetInstanceColor = SetInstanceColor;
  // A creature display's skins.
  hooks.modelSetReplaceableTexture = SetReplaceableTexture;
  hooks.modelGetCollisionBounds = ModelGetCollisionBounds;
  hooks.modelShowCollision = ModelShowCollision;
  // The unit animation's calls.
  hooks.modelSetAnimationDoneCallback = ModelSetSequenceDoneCallback;
  hooks.modelSetSequenceFromObject = ModelSetSequenceFromObject;
  hooks.modelSetObjectAnimationSpeed = ModelSetObjectAnimationSpeed;
  hooks.modelClearObjectLookDirection = ModelClearObjectLookDirection;
  hooks.modelWaitForLoad = [](HMODEL model) { ModelWaitForLoad(model, 0); };
  // Item models are the character component's: equipment slot 17 is the ranged slot.
  hooks.itemCreateProjectileModel = [](uint32_t displayId, uint32_t inventoryType) {
    return CharacterComponentCreateProjectileModel(g_itemDisplayInfoDB.GetRecord(int32_t(displayId)), inventoryType);
  };
  hooks.itemAttachRanged = [](HMODEL model, uint32_t displayId, bool mainHand) {
    CharacterComponentAddItemModel(model, g_itemDisplayInfoDB.GetRecord(int32_t(displayId)), 17, 0, false, false,
                                   mainHand);
  };
  return hooks;
}

constexpr MODELHOOKS s_renderer = RendererHooks();
constexpr MODELHOOKS s_none = {};
MODELHOOKS s_installed = {};
bool s_haveInstalled = false;

}  // namespace

void ObjectModelCreateOptions(uint32_t typeMask, uint32_t typeFlags, MODELCREATEOPTIONS* options) {
  *options = MODELCREATEOPTIONS();
  options->flags = typeFlags | 0x202Au;
  if (CWorld::s_enables & CWorld::Enable_Anisotropic) {
    options->flags |= MODEL_OPT_ANISOTROPIC | (uint32_t(CWorld::s_anisotropyShift) << 17);
  } else if (CWorld::s_enables & CWorld::Enable_Trilinear) {
    options->flags |= MODEL_OPT_FILTER_4;
  }
  OBJECTNAMELIST animations = ObjectAnimationNames(typeMask);
  OBJECTNAMELIST bones = ObjectKeyBoneNames(typeMask);
  OBJECTNAMELIST cameras = ObjectCameraNames(typeMask);
  if (bones.count) options->flags |= MODEL_OPT_BONE_NAMES | MODEL_OPT_CAMERA_NAMES;
  options->sequenceNames = animations.names;
  options->numSequenceNames = animations.count;
  options->boneNames = bones.names;
  options->numBoneNames = bones.count;
  options->cameraNames = cameras.names;
  options->numCameraNames = cameras.count;
}

void ModelSetHooks(const MODELHOOKS* hooks) {
  s_installed = hooks ? *hooks : MODELHOOKS{};
  s_haveInstalled = hooks != nullptr;
}

const MODELHOOKS& ModelHooks() {
  if (s_haveInstalled) return s_installed;
  // Objects made before the renderer starts (or after it stops) have no model.
  return ModelIsInitialized() ? s_renderer : s_none;
}

bool ModelHooksFromRenderer() { return !s_haveInstalled && ModelIsInitialized(); }
