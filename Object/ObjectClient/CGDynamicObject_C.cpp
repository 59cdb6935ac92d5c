#include "CGDynamicObject_C.h"

#include <cstring>

#include "ObjectFields.h"

CGDynamicObject_C::CGDynamicObject_C(const OBJECTSTORAGE& storage, uint32_t time, const CMovementInit& init)
    : CGObject_C(storage, time, init), m_dynamicObj(m_obj + OBJECT_FIELD_WORDS) {}
CGDynamicObject_C::~CGDynamicObject_C() {}
void CGDynamicObject_C::Disable() { CGObject_C::Disable(); }
void CGDynamicObject_C::Reenable() { CGObject_C::Reenable(); }
NQuorrel::C3Vector CGDynamicObject_C::GetPosition() const {
  float p[3];
  memcpy(p, &m_dynamicObj[DYNAMICOBJECT_WORD_POS_X], sizeof(p));
  return NQuorrel::C3Vector(p[0], p[1], p[2]);
}
bool CGDynamicObject_C::GetPositionOut(NQuorrel::C3Vector* out) const {
  *out = GetPosition();
  return true;
}
float CGDynamicObject_C::GetFacing() const {
  float f;
  memcpy(&f, &m_dynamicObj[DYNAMICOBJECT_WORD_FACING], sizeof(f));
  return f;
}
float CGDynamicObject_C::GetRadius() const {
  float f;
  memcpy(&f, &m_dynamicObj[DYNAMICOBJECT_WORD_RADIUS], sizeof(f));
  return f;
}
const char* CGDynamicObject_C::GetModelFileName() const { return nullptr; }
bool CGDynamicObject_C::CheckModelLoaded() { return CGObject_C::CheckModelLoaded(); }
void CGDynamicObject_C::OnCreated(uint32_t time, const CMovementInit& init) { CGObject_C::OnCreated(time, init); }
const SpellVisualEffectNameRec* CGDynamicObject_C::GetAreaEffect() const { return nullptr; }
void CGDynamicObject_C::CreateEffects() {}
void CGDynamicObject_C::ReleaseEffects() {}
void CGDynamicObject_C::StopLoopSound() {}
void CGDynamicObject_C::PlayIdleAnimation() {}
void DynamicObjectHandleAnimEvent(const char*, const NQuorrel::C3Vector&, void*) {}
int32_t DynamicObjectOnSequenceDone(uint32_t, void*) { return 1; }
const char* DynamicObjectModelFileName(const uint32_t*) { return nullptr; }
