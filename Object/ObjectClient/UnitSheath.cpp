// Weapon sheathing: each hand's item model goes into the hand or to its sheath point
// as the server's sheathed flag and the upper-body animation demand.
#include "ObjectClasses.h"

void CGUnit_C::AttachWeapon(uint32_t, bool) {}

void CGUnit_C::UpdateSheathAnims() {}

void CGUnit_C::UpdateSheathByAnim() {}

void CGUnit_C::OnSheathEvent(uint32_t, const NQuorrel::C3Vector*) {}

void CGUnit_C::UpdateHiddenWeapon() {}
