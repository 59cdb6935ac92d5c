/*
 * Ties a client object to its model and to the world entity that stands for it. Setting a model
 * removes the old entity before a new one is made, and without an entity no transform is passed
 * on. Once the model has loaded, its height and bounds are taken. The frame step works out
 * selection drawing, alpha and render scale, and the next transform update carries that scale to
 * the world.
 */
#include "ObjectPresentation.h"

#include <cmath>
#include <cstdio>

#include "CGObject_C.h"
#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectModel.h"
#include "ObjectWorld.h"
#include "Services/SysMsg/SysMsg.h"
#include "UnitClientHooks.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::CAaBox;

// A non-null result carries a reference taken for the caller, who must release it.
HMODEL CGObject_C::GetModel() const {
  if (m_model) ObjectModelAddRef(m_model);
  return m_model;
}

void CGObject_C::Activate() {
  if (ClntObjMgrGetCreateFlag()) return;
  if (m_worldEntity) {
    SysMsgPrintf(SYSMSG_WARNING, SYSMSG_CAT_WORLD, "OBJECTALREADYACTIVE|0x%016llX",
                 static_cast<unsigned long long>(GetGUID()));
    return;
  }
  uint32_t mask = GetTypeMask();
  uint32_t flags = 0;
  // Mask 0x20 gives flags 3, 0x40 alone gives 2, and both together still give 3.
  if (mask & 0x20) flags = 3;
  if (mask & 0x40) flags |= 2;
  m_worldEntity = ObjectWorldCreateEntity(GetGUID(), nullptr, m_model, flags);
  // The transform update returns early without an entity, so it must follow the assignment.
  UpdateWorldTransform();
  if (m_model && m_worldEntity) ObjectModelSetWorldCallback(m_model, m_worldEntity, 1);
}

void CGObject_C::Deactivate() {
  if (!m_worldEntity) return;
  ObjectWorldRemoveEntity(m_worldEntity);
  m_worldEntity = nullptr;
  if (m_model) ObjectModelSetWorldCallback(m_model, nullptr, 1);
}

void CGObject_C::UpdateWorldTransform() {
  if (!m_worldEntity) return;
  CAaBox bounds(C3Vector(0, 0, 0), C3Vector(0, 0, 0));
  if (m_model) ObjectModelGetBoundingBox(m_model, &bounds);
  C44Matrix matrix;
  matrix.Translate(GetPosition());
  float facing = IsA(TYPEMASK_UNIT) ? GetRenderFacing() : GetFacing();
  matrix.Rotate(facing, C3Vector(0, 0, 1), true);
  matrix.Scale(m_renderScale);
  ObjectWorldSetEntityTransform(m_worldEntity, matrix, bounds);
}

void CGObject_C::SetModel(HMODEL model) {
  // The entity goes first because it was created with the old model. The new handle is kept
  // without taking a reference, so the caller's reference passes to the object.
  Deactivate();
  if (m_model) ObjectModelRelease(m_model);
  m_model = model;
  if (model) {
    Activate();
    m_objectFlags &= ~OBJFLAG_MODEL_LOADED;
  }
}

bool CGObject_C::RefreshModelFullyLoaded() {
  bool loaded = m_model && ObjectModelIsLoaded(m_model, 1);
  SetFlag(OBJFLAG_MODEL_FULLY_LOADED, loaded);
  return loaded;
}

void CGObject_C::UpdateModelHeight(HMODEL model) {
  CAaBox box(C3Vector(0, 0, 0), C3Vector(0, 0, 0));
  if (!model || !ObjectModelGetBoundingBox(model, &box)) return;
  m_modelHeight = box.max.z - box.min.z;
}

// True just on the call that first finds the model loaded, which refreshes height and bounds; the
// flag then blocks repeats until SetModel clears it for a new model.
bool CGObject_C::CheckModelLoaded() {
  if ((m_objectFlags & OBJFLAG_MODEL_LOADED) || !m_model || !ObjectModelIsLoaded(m_model, 0)) return false;
  m_objectFlags |= OBJFLAG_MODEL_LOADED;
  UpdateModelHeight(m_model);
  UpdateWorldTransform();
  return true;
}

bool CGObject_C::CheckModelFullyLoaded() {
  if ((m_objectFlags & OBJFLAG_MODEL_FULLY_LOADED) || !m_model || !ObjectModelIsLoaded(m_model, 1)) return false;
  m_objectFlags |= OBJFLAG_MODEL_FULLY_LOADED;
  return true;
}

int32_t CGObject_C::UpdateModelPosition(uint32_t flags) {
  // Bit 0 defers the work: the object is marked dirty and 1 is returned, with the model untouched.
  if (flags & 1) {
    m_objectFlags |= OBJFLAG_TRANSFORM_DIRTY;
    return 1;
  }
  if (m_model) ObjectModelUpdateTransformsTRS(m_model, GetPosition(), GetFacing(), C3Vector(0, 0, 1), 1.0f);
  m_objectFlags &= ~OBJFLAG_TRANSFORM_DIRTY;
  return 0;
}

void CGObject_C::GetWorldMatrix(C44Matrix* out) const {
  ObjectModelBuildWorldMatrix(m_model, GetPosition(), GetUpVector(), GetRenderFacing(), GetRenderScale(), out);
}

static int32_t s_selectionCircle = 1;
static int32_t s_debugTargetPath = 0;

void ObjectSelectionSetOptions(int32_t selectionCircle, int32_t debugTargetPath) {
  s_selectionCircle = selectionCircle;
  s_debugTargetPath = debugTargetPath;
}

// The world draws the circle and the unit its debug path; the object decides when.
void CGObject_C::UpdateFrame() {
  const UNITCLIENTHOOKS& ui = UnitClientHooks();
  uint64_t target = ui.gameUIGetTarget ? ui.gameUIGetTarget() : 0;
  uint64_t activePlayer = ClntObjMgrGetActivePlayer();
  uint64_t guid = GetGUID();
  if (target && guid == target && guid != activePlayer && s_selectionCircle) RenderSelectionCircle();
  if (s_debugTargetPath && IsA(TYPEMASK_UNIT)) {
    const CGUnit_C* unit = static_cast<const CGUnit_C*>(this);
    bool ownUnit = guid == activePlayer && !unit->IsControlledByActivePlayer();
    if ((target && guid == target) || ownUnit) unit->DrawPath();
  }
  uint32_t now = MovementNow();
  uint8_t alpha = m_fadeToAlpha;
  if (m_fadeStartTick && m_fadeDuration) {
    // The signed difference stays right when the tick counter wraps, and a start still ahead
    // counts as 0 elapsed. Fading from 0 to 255 over 1000 ticks, 250 elapsed gives x = 0.25 and
    // alpha 63.
    int32_t elapsed = int32_t(now - m_fadeStartTick);
    if (elapsed <= int32_t(m_fadeDuration)) {
      float t = float(elapsed > 0 ? elapsed : 0) / float(m_fadeDuration);
      float x = (float(m_fadeFromAlpha) + (float(m_fadeToAlpha) - float(m_fadeFromAlpha)) * t) / 255.0f;
      x = x < 0.0f ? 0.0f : x > 1.0f ? 1.0f : x;
      alpha = uint8_t(x * 255.0f);
    } else {
      m_fadeStartTick = 0;
    }
  }
  // The cap comes after the fade, so it limits the settled value as well.
  if (alpha > m_alphaCap) alpha = m_alphaCap;
  if (alpha != m_alpha) {
    if (m_model) ObjectModelSetAlpha(m_model, alpha);
    m_alpha = alpha;
  }
  PostUpdateFrame();
  UpdateScaleTransition();
}

void CGObject_C::StartScaleTransition(float oldScale) {
  m_scaleChangeTick = MovementNow();
  m_scaleChangeFrom = oldScale;
}

void CGObject_C::UpdateScaleTransition() {
  uint32_t now = MovementNow();
  if (!m_scaleChangeTick || now < m_scaleChangeTick) return;
  uint32_t elapsed = now - m_scaleChangeTick;
  if (elapsed < 2000) {
    // Half a cosine wave eases in and out, the factor being pi / 2000: at 1000 elapsed t is 0.5,
    // so a change from 1.0 to 2.0 shows 1.5.
    float t = 0.5f - 0.5f * cosf(float(elapsed) * 0.0015707965f);
    m_renderScale = m_scaleChangeFrom + (GetScale() - m_scaleChangeFrom) * t;
  } else {
    m_renderScale = GetScale();
    m_scaleChangeTick = 0;
  }
}

static int32_t UpdateOne(CGObject_C* object, void*) {
  object->UpdateWorldTransform();
  return 1;
}

void ObjectsUpdateWorldTransforms() { ClntObjMgrEnumObjectPtrs(UpdateOne, nullptr); }
