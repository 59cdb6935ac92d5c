// Riding: the mount model carries the character model at its attachment point 0;
// the unit's model is the mount's while riding and the character's is kept aside.
#include "DBClient.h"
#include "Model/ModelHooks.h"
#include "ObjectClasses.h"

HMODEL CGUnit_C::GetModel() const {
  if (!IsRiding()) return CGObject_C::GetModel();
  if (m_tempCharModel && ModelHooks().modelAddRef) ModelHooks().modelAddRef(m_tempCharModel);
  return m_tempCharModel;
}

bool CGUnit_C::GetMountModelFileName(char*, uint32_t) const { return false; }

void CGUnit_C::Mount() {}

void CGUnit_C::Dismount() {}

void CGUnit_C::RefreshDisplay() {}

void CGUnit_C::TearDownModel() {}

void CGUnit_C::BuildModel() {}
