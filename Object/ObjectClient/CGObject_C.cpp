#include "CGObject_C.h"

#include "MovementTypes.h"
#include "SErr.h"

CGObject_C::CGObject_C(const OBJECTSTORAGE& storage, uint32_t time, const CMovementInit& init)
    : m_obj(storage.data),
      m_objSaved(storage.mirror),
      m_typeID(storage.typeId),
      m_fieldWords(storage.fieldWords),
      m_activePlayer(storage.activePlayer),
      m_heapHandle(storage.heapHandle),
      m_guidKey(storage.guid) {}

CGObject_C::~CGObject_C() {
  m_linkA.Unlink();
  m_linkB.Unlink();
}

void CGObject_C::SetTypeID(uint32_t typeId) {
  BRASK_VALIDATE(typeId < NUM_CLIENT_OBJECT_TYPES, "0");
  m_typeID = typeId;
  m_obj[OBJECT_FIELD_TYPE] = ObjectTypeMaskOf(typeId);
}

void CGObject_C::SetTargetAlpha(uint8_t alpha, uint32_t durationMs) {
  m_fadeFromAlpha = m_alpha;
  m_fadeToAlpha = alpha;
  m_fadeDuration = durationMs;
  m_fadeStartTick = durationMs ? 1 : 0;
  if (!durationMs) m_alpha = alpha;
}

void CGObject_C::Disable() {
  m_objectFlags = (m_objectFlags & ~OBJFLAG_SEEN) | OBJFLAG_DISABLED;
  m_fadeToAlpha = m_alpha = 0;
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
  return scale;
}

void CGObject_C::OnCreated(uint32_t time, const CMovementInit& init) {
  m_objectFlags |= OBJFLAG_CREATED;
  m_scaleFactor = 1.0f;
  SetTargetAlpha(255, ShouldFadeIn() ? 2000 : 0);
  m_renderScale = GetScale();
  m_scaleChangeTick = 0;
}
