#include "ObjectClasses.h"

#include <cstring>
#include <new>

#include "ObjectMgrClient.h"

using NQuorrel::C3Vector;

CGUnit_C::CGUnit_C(const OBJECTSTORAGE& storage, uint32_t time, const CMovementInit& init)
    : CGObject_C(storage, time, init),
      m_guid(GetGUID()),
      m_move(init.status.transport ? init.status.transportPosition : init.status.position,
             init.status.transport ? init.status.transportFacing : init.status.facing, &m_guid) {
  m_combat.victim = init.victim;
  MovementInitialize(m_move, init, MovementNow());
}

CGUnit_C::~CGUnit_C() { MovementReset(m_move); }

void CGUnit_C::Disable() {
  MovementReset(m_move);
  CGObject_C::Disable();
}

bool CGUnit_C::ShouldFadeIn() const {
  uint32_t flags = m_obj[UNIT_FIELD_FLAGS];
  uint32_t bytes1 = m_obj[6 + 132];
  return !(flags & 0x2) && !((bytes1 >> 24) & 0x2);
}

bool CGUnit_C::IsActivePlayer() const { return m_guid == ClntObjMgrGetActivePlayer(); }

void CGUnit_C::UpdateFromCreate(uint32_t time, const CMovementInit& init) {
  m_combat.victim = init.victim;
  if (!IsActivePlayer()) UpdateMovement(time, init);
}

void CGUnit_C::UpdateMovement(uint32_t time, const CMovementInit& init) {
  MovementReset(m_move);
  MovementInitialize(m_move, init, MovementNow());
}

void CGGameObject_C::OnCreated(uint32_t time, const CMovementInit& init) {
  m_timeOffset = (init.createFlags & 0x2) ? init.timeValue - time : 0;
  CGObject_C::OnCreated(time, init);
}

static float FieldFloat(const uint32_t* data, uint32_t word) {
  float f;
  memcpy(&f, &data[word], sizeof(f));
  return f;
}

C3Vector CGGameObject_C::GetPosition() const {
  return C3Vector(FieldFloat(m_obj, 6 + 8), FieldFloat(m_obj, 6 + 9), FieldFloat(m_obj, 6 + 10));
}

float CGGameObject_C::GetFacing() const { return FieldFloat(m_obj, 6 + 11); }

uint32_t ObjectClassSize(uint32_t typeId) {
  switch (typeId) {
    case 1: return sizeof(CGItem_C);
    case 2: return sizeof(CGContainer_C);
    case 3: return sizeof(CGUnit_C);
    case 4: return sizeof(CGPlayer_C);
    case 5: return sizeof(CGGameObject_C);
    case 6: return sizeof(CGDynamicObject_C);
    case 7: return sizeof(CGCorpse_C);
    default: return 0;
  }
}

CGObject_C* ObjectConstructClass(void* memory, const OBJECTSTORAGE& st, uint32_t time, const CMovementInit& init) {
  switch (st.typeId) {
    case 1: return new (memory) CGItem_C(st, time, init);
    case 2: return new (memory) CGContainer_C(st, time, init);
    case 3: return new (memory) CGUnit_C(st, time, init);
    case 4: return new (memory) CGPlayer_C(st, time, init);
    case 5: return new (memory) CGGameObject_C(st, time, init);
    case 6: return new (memory) CGDynamicObject_C(st, time, init);
    case 7: return new (memory) CGCorpse_C(st, time, init);
    default: return nullptr;
  }
}
