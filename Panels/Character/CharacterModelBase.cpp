/*
 * Shows a model in a UI frame from one of two sources: a unit, whose model is copied and given its
 * weapons again, or a creature display id read through a pointer. Setting one source clears the
 * other; the model is built at once if the frame is visible, otherwise when it is shown, and
 * hiding drops it. Both builders end in TakeModel, which gives the model to the frame and tries to
 * place a default camera. That needs the model's bounds, which may arrive later, so UpdateModel
 * tries again before it poses the model.
 */
#include "CharacterModelBase.h"

#include "Base/Status.h"
#include "CharacterComponent.h"
#include "DBClient.h"
#include "FrameScriptApi.h"
#include "Gx/GxApi/GxApi.h"
#include "Model/Render/ModelAnim.h"
#include "Model/Render/ModelBounds.h"
#include "Model/Render/ModelInstance.h"
#include "Model/Render/ModelTransform.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ScriptEvents.h"
#include "Services/Camera/Camera.h"
#include "Services/DataMgr/DataMgr.h"

const FrameScript_Class CGCharacterModelBase::s_class = {"PlayerModel", &CSimpleModel::s_class};

namespace {

// Not s_methods: in the class's member functions that name is the base frame's table.
FrameScript_MethodTable s_characterModelMethods;

const uint32_t kAnimStand = 0;
// The points whose attachments a shown unit loses: held, sheathed and shield
// items, which the frame re-attaches from the unit's weapons.
const uint32_t kDetachFirst = 15, kDetachLast = 25;
const uint32_t kDetachExtra[] = {34, 35};
// Indexed by hand, as the weapon loop in BuildFromUnit counts them.
const uint32_t kHandSlots[2] = {15, 16};
const uint32_t kInvTypeShield = 14;

const float kCameraFov = 0.5f;
const float kCameraNearClip = 0.027777778f;
const NQuorrel::C3Vector kCameraPosition(5.5555558f, 0.0f, 2.4166667f);

// Splits the value from its low byte up: 0xFFFFFFCC passes 0xCC, 0xFF, 0xFF, 0xFF, a white with
// less blue.
NQuorrel::CImVector Colour(uint32_t argb) {
  return NQuorrel::CImVector(uint8_t(argb), uint8_t(argb >> 8), uint8_t(argb >> 16), uint8_t(argb >> 24));
}

// Byte n of a weapon's info block: class, subclass, material, inventory type, sheath.
uint32_t InfoByte(uint64_t info, uint32_t n) { return uint32_t(info >> (8 * n)) & 0xFF; }

int SetUnit(lua_State* L) {
  CGCharacterModelBase* frame = FrameScript_GetThis<CGCharacterModelBase>(L);
  // Argument 1 is the frame itself, so the unit token is argument 2.
  if (!FrameScriptApi_IsString(L, 2)) FrameScriptApi_Error(L, "Usage: SetUnit(\"unit\")");
  frame->SetUnitGUID(GetGUIDFromName(FrameScriptApi_ToString(L, 2)));
  return 0;
}

int UpdateModel(lua_State* L) {
  FrameScript_GetThis<CGCharacterModelBase>(L)->UpdateModel();
  return 0;
}

int SetRotation(lua_State* L) {
  CGCharacterModelBase* frame = FrameScript_GetThis<CGCharacterModelBase>(L);
  if (!FrameScriptApi_IsNumber(L, 2)) FrameScriptApi_Error(L, "Usage: SetRotation(rotation (in radians))");
  // Only stored here; the next UpdateModel applies it to the pose.
  frame->m_rotation = float(FrameScriptApi_ToNumber(L, 2));
  return 0;
}

const FrameScript_Method kMethods[] = {
    {"SetUnit", SetUnit}, {"UpdateModel", UpdateModel}, {"SetRotation", SetRotation}};
static_assert(sizeof(kMethods) / sizeof(kMethods[0]) == 3, "the character model frame has 3 methods");

}  // namespace

CGCharacterModelBase::CGCharacterModelBase(CSimpleFrame* parent) : CSimpleModel(parent) {
  CGxLight light;
  GxLightInit(&light);
  light.m_isEnabled = 1;
  light.m_isPoint = 0;
  // The light is directional, and this vector has length 1: each of the two components adds 0.5
  // when squared.
  light.m_position = NQuorrel::C3Vector(0.0f, -0.70710677f, -0.70710677f);
  light.m_ambColor = Colour(0xFFFFFFFFu);
  light.m_ambIntensity = 0.7f;
  light.m_dirColor = Colour(0xFFFFFFCCu);
  light.m_dirIntensity = 0.8f;
  SetLight(light);
}

CSimpleFrame* CGCharacterModelBase::Create(CSimpleFrame* parent) { return new CGCharacterModelBase(parent); }

// Searches this class's table first and the base frame's after it, so a method here hides one of
// the same name there.
int CGCharacterModelBase::FindBaseScriptMethod(lua_State* L, const char* name) {
  return FrameScript_PushObjectMethod(L, name, &s_characterModelMethods) || CSimpleModel::FindScriptMethod(L, name);
}

int CGCharacterModelBase::FindScriptMethod(lua_State* L, const char* name) { return FindBaseScriptMethod(L, name); }

// The GUID is kept even if the frame is hidden or the object can't be found, so that Show can
// build the model later.
void CGCharacterModelBase::SetUnitGUID(uint64_t guid) {
  m_unitGUID = guid;
  m_displaySource = nullptr;
  if (m_visible && guid && ClntObjMgrObjectPtr(guid, __FILE__, __LINE__)) BuildFromUnit();
}

// Keeps the caller's pointer and not the id: it must stay valid while the frame uses it, and each
// build reads the value it holds at that time.
void CGCharacterModelBase::SetCreatureDisplay(const int32_t* displayId) {
  m_unitGUID = 0;
  m_displaySource = displayId;
  if (m_visible && displayId) BuildFromDisplay();
}

// Builds the model anew on each show, because Hide dropped the last one.
bool CGCharacterModelBase::Show() {
  if (m_unitGUID) {
    BuildFromUnit();
  } else if (m_displaySource) {
    BuildFromDisplay();
  }
  return CSimpleModel::Show();
}

// The source stays set, which is what lets Show rebuild the model.
bool CGCharacterModelBase::Hide() {
  SetModelHandle(nullptr);
  return CSimpleModel::Hide();
}

// The early returns leave the frame's earlier model in place. An object that isn't a unit is
// refused before the cast.
void CGCharacterModelBase::BuildFromUnit() {
  CGObject_C* object = ClntObjMgrObjectPtr(m_unitGUID, __FILE__, __LINE__);
  if (!object || !object->IsA(TYPEMASK_UNIT)) return;
  CGUnit_C* unit = static_cast<CGUnit_C*>(object);
  // Done before CopyModel, so the copy is taken after the unit's textures were updated.
  if (unit->GetComponent()) CharacterComponentUpdateTextures(unit->GetComponent(), true);
  HMODEL model = unit->CopyModel();
  if (!model) return;
  ModelSetAnimation(model, kAnimStand, 0);
  for (uint32_t point = kDetachFirst; point <= kDetachLast; ++point) ModelDetachAllAt(model, point);
  for (uint32_t point : kDetachExtra) ModelDetachAllAt(model, point);
  for (uint32_t hand = 0; hand < 2; ++hand) {
    uint64_t info = 0;
    // A hand without weapon info or a display record stays empty, since its old attachments were
    // removed above.
    if (!unit->GetWeaponInfo(hand, false, &info)) continue;
    const ItemDisplayInfoRec* record = unit->GetWeaponDisplayRecord(hand);
    if (!record) continue;
    // With an info block of 0x030E000000, byte 4 gives sheath 3 and byte 3 gives inventory type
    // 14, so the item is attached as a shield.
    CharacterComponentAddItemModel(model, record, kHandSlots[hand], InfoByte(info, 4), false,
                                   InfoByte(info, 3) == kInvTypeShield, false);
  }
  TakeModel(model);
}

// Needs a display pointer that isn't null; both callers test it. The id leads to the display row,
// its m_col1 to the model row and that row's m_col2 to the file. A gap on the way leaves the
// earlier model in place.
void CGCharacterModelBase::BuildFromDisplay() {
  const CreatureDisplayInfoRec* display = g_creatureDisplayInfoDB.GetRecord(*m_displaySource);
  const CreatureModelDataRec* data = display ? g_creatureModelDataDB.GetRecord(display->m_col1) : nullptr;
  if (!data || !data->m_col2 || !*data->m_col2) return;
  CStatus status;
  HMODEL model = ModelCreate(data->m_col2, nullptr, &status);
  if (!model) return;
  CharacterComponentSetModelTexture(model, display, data);
  ModelSetAnimation(model, kAnimStand, 0);
  TakeModel(model);
}

// The frame keeps its own reference; this one is released.
void CGCharacterModelBase::TakeModel(HMODEL model) {
  SetModelHandle(model);
  MakeDefaultCamera();
  // Released last: the frame must hold its own reference first, or this could free the model it is
  // about to show.
  HandleRelease(model);
}

void CGCharacterModelBase::MakeDefaultCamera() {
  // Makes repeated calls harmless: a camera that is already there or still pending is not
  // replaced.
  if (!m_model || m_camera || (m_modelFlags & MODEL_CAMERA_PENDING)) return;
  NQuorrel::C3Vector centre;
  float radius = 0.0f;
  // The bounds arrive with the model's file: until then the camera waits.
  if (!ModelGetCurrentBounds(m_model, &centre, &radius)) return;
  // Created once the bounds are known, so the early return above leaves no camera to release.
  HCAMERA camera = CameraCreate();
  CDataMgr* mgr = CameraGetDataMgr(camera);
  DataMgrSetFloat(mgr, CAMERA_FIELD_FOV, kCameraFov);
  DataMgrSetFloat(mgr, CAMERA_FIELD_NEARCLIP, kCameraNearClip);
  // The camera looks at the model's centre from a fixed point; the radius plays no part.
  DataMgrSetVectorMasked(mgr, CAMERA_FIELD_TARGET, &centre, 0);
  DataMgrSetVectorMasked(mgr, CAMERA_FIELD_POSITION, &kCameraPosition, 0);
  // The frame takes over the creator's reference.
  SetCameraHandle(camera);
}

void CGCharacterModelBase::UpdateModel() {
  if (!m_model) return;
  // The flag test keeps OnModelLoaded from running again once MODEL_LOADED is set.
  if (!(m_modelFlags & MODEL_LOADED) && ModelIsLoaded(m_model, 1)) OnModelLoaded();
  MakeDefaultCamera();
  // Used while no camera is ready: from the origin along x, so target - eye is (1, 0, 0) and not a
  // zero direction.
  NQuorrel::C3Vector eye(0.0f, 0.0f, 0.0f), target(1.0f, 0.0f, 0.0f);
  if (m_camera && !(m_modelFlags & MODEL_CAMERA_PENDING)) CameraVectors(&eye, &target);
  ModelAnimate(m_model);
  // Pose key -1: the model's own animation (another key would hold a sequence's start).
  ModelSetPosition(m_model, m_position, m_rotation, NQuorrel::C3Vector(0.0f, 0.0f, 1.0f), m_scale, eye, target - eye,
                   -1);
}

// Fills the table that FindBaseScriptMethod searches, so it must run before scripts call these
// methods.
void CGCharacterModelBase::RegisterScriptMethods() {
  FrameScript_RegisterObjectMethods(kMethods, sizeof(kMethods) / sizeof(kMethods[0]), &s_characterModelMethods);
}

void CGCharacterModelBase::UnregisterScriptMethods() { FrameScript_UnregisterObjectMethods(&s_characterModelMethods); }

void CGCharacterModelBaseRegisterScriptMethods() { CGCharacterModelBase::RegisterScriptMethods(); }

void CGCharacterModelBaseUnregisterScriptMethods() { CGCharacterModelBase::UnregisterScriptMethods(); }
