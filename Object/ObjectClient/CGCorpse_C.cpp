#include "CGCorpse_C.h"

#include <cstring>

#include "ObjectFields.h"

CGCorpse_C::CGCorpse_C(const OBJECTSTORAGE& storage, uint32_t time, const CMovementInit& init)
    : CGObject_C(storage, time, init), m_corpse(m_obj + OBJECT_FIELD_WORDS) {}
CGCorpse_C::~CGCorpse_C() {}
void CGCorpse_C::Disable() { CGObject_C::Disable(); }
void CGCorpse_C::Reenable() { CGObject_C::Reenable(); }
NQuorrel::C3Vector CGCorpse_C::GetPosition() const {
  float p[3];
  memcpy(p, &m_corpse[CORPSE_WORD_POS_X], sizeof(p));
  return NQuorrel::C3Vector(p[0], p[1], p[2]);
}
bool CGCorpse_C::GetPositionOut(NQuorrel::C3Vector* out) const {
  *out = GetPosition();
  return true;
}
float CGCorpse_C::GetFacing() const {
  float f;
  memcpy(&f, &m_corpse[CORPSE_WORD_FACING], sizeof(f));
  return f;
}
const char* CGCorpse_C::GetModelFileName() const { return nullptr; }
void CGCorpse_C::RenderSelectionCircle() {}
bool CGCorpse_C::CheckModelLoaded() { return CGObject_C::CheckModelLoaded(); }
void CGCorpse_C::GetWorldMatrix(NQuorrel::C44Matrix* out) const { CGObject_C::GetWorldMatrix(out); }
int32_t CGCorpse_C::UpdateModelPosition(uint32_t flags) { return CGObject_C::UpdateModelPosition(flags); }
void CGCorpse_C::OnCreated(uint32_t time, const CMovementInit& init) { CGObject_C::OnCreated(time, init); }
uint32_t CGCorpse_C::GetRaceFactionTemplate() const { return 0; }
void CGCorpse_C::OnClaimed() {}
void CGCorpse_C::UpdateGroundNormal() {}
void CGCorpse_C::UpdatePose() {}
void CGCorpse_C::UpdateSelectionRadius() {}
const char* CorpseModelFileName(const uint32_t*) { return nullptr; }
void CorpseInitialize() {}
void CorpseShutdown() {}
