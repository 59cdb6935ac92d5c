/*
 * Gives each client object what it has in common with the others: a model built from its type and
 * fields, a fade between alpha values, and flags for creation, disabling and return. Construction
 * only attaches the model; OnCreated then starts the fade and takes the scale from the fields.
 * Disable and Reenable are a pair: the first resets the alpha to 0, which lets the second fade the
 * object in again.
 */
#include "CGObject_C.h"

#include <cmath>
#include <cstring>

#include "Movement.h"
#include "MovementTypes.h"
#include "ObjectClasses.h"
#include "ObjectModel.h"
#include "ObjectPresentation.h"
#include "SErr.h"

CGObject_C::CGObject_C(const OBJECTSTORAGE& storage, uint32_t time, const CMovementInit& init)
    : m_obj(storage.data),
      m_objSaved(storage.mirror),
      m_typeID(storage.typeId),
      m_fieldWords(storage.fieldWords),
      m_activePlayer(storage.activePlayer),
      m_heapHandle(storage.heapHandle),
      m_guidKey(storage.guid) {
  char name[260];
  ObjectModelFileNameByType(m_typeID, m_obj, name, sizeof(name));
  if (!name[0]) return;
  uint32_t mask = GetTypeMask();
  // Whole masks are compared here, whereas IsA also accepts a mask that merely contains the tested
  // one.
  uint32_t flags = mask == TYPEMASK_UNIT         ? 0x100A00u
                   : mask == TYPEMASK_PLAYER     ? 0x100800u
                   : mask == TYPEMASK_GAMEOBJECT ? 0u
                                                 : 0x200u;
  m_model = ObjectModelCreateForType(name, mask, flags);
  if (m_model) ObjectModelSetAnimation(m_model, 0, 0);
}

CGObject_C::~CGObject_C() {
  Deactivate();
  if (m_model) {
    ObjectModelResetAnimation(m_model, 1);
    ObjectModelRelease(m_model);
    m_model = nullptr;
  }
  // The lists would otherwise still point at an object that has been destroyed.
  m_linkA.Unlink();
  m_linkB.Unlink();
}

void CGObject_C::SetTypeID(uint32_t typeId) {
  BRASK_VALIDATE(typeId < NUM_CLIENT_OBJECT_TYPES, "0");
  m_typeID = typeId;
  m_obj[OBJECT_FIELD_TYPE] = ObjectTypeMaskOf(typeId);
}

void CGObject_C::SetTargetAlpha(uint8_t alpha, uint32_t durationMs) {
  // A repeated target leaves the running fade alone, its duration included: during a 2000 ms fade
  // to 255, a call with 255 and 0 changes nothing.
  if (m_fadeToAlpha == alpha) return;
  m_fadeToAlpha = alpha;
  m_fadeStartTick = MovementNow();
  m_fadeDuration = durationMs;
  // Starting from the present alpha avoids a jump: a fade-in turned back at 100 falls from 100.
  m_fadeFromAlpha = m_alpha;
}

void CGObject_C::Disable() {
  m_highlightBits = 0;
  m_objectFlags = (m_objectFlags & ~OBJFLAG_SEEN) | OBJFLAG_DISABLED;
  // The target must drop to 0 too, or SetTargetAlpha(255) in Reenable would find it already at 255
  // and return early.
  m_fadeToAlpha = m_alpha = 0;
  Deactivate();
}

void CGObject_C::Reenable() {
  m_objectFlags = (m_objectFlags & ~OBJFLAG_DISABLED) | OBJFLAG_REENABLING;
  m_renderScale = GetScale();
  m_scaleChangeTick = 0;
  SetTargetAlpha(255, ShouldFadeIn() ? 2000 : 0);
}

void CGObject_C::PostReenable() { m_objectFlags &= ~OBJFLAG_REENABLING; }

NQuorrel::C3Vector CGObject_C::GetPosition() const { return NQuorrel::C3Vector(0.0f, 0.0f, 0.0f); }
float CGObject_C::GetFacing() const { return 0.0f; }

bool CGObject_C::GetPositionOut(NQuorrel::C3Vector* out) const {
  *out = NQuorrel::C3Vector(0.0f, 0.0f, 0.0f);
  // False means that the object has no position; the zeros are only a filler.
  return false;
}

bool CGObject_C::GetNameColor(uint32_t* out) const {
  BRASK_VALIDATE(out, "outPtr");
  *out = 0xFFFFFFFFu;
  return true;
}

float CGObject_C::GetScale() const {
  float scale;
  static_assert(sizeof(scale) == sizeof(uint32_t), "a field word holds a float");
  __builtin_memcpy(&scale, &m_obj[OBJECT_FIELD_SCALE_X], sizeof(scale));
  // The field comes from the server: a scale of 0, one too small to undo or one
  // that is not a number draws the object at its own size.
  if (!(scale >= 2.3841858e-7f) || !std::isfinite(scale)) return 1.0f;
  return scale;
}

void CGObject_C::OnCreated(uint32_t time, const CMovementInit& init) {
  m_objectFlags |= OBJFLAG_CREATED;
  m_scaleFactor = 1.0f;
  SetTargetAlpha(255, ShouldFadeIn() ? 2000 : 0);
  m_renderScale = GetScale();
  m_scaleChangeTick = 0;
}
