// The unit's weapon trails over the world's trail service, and the projectile
// model shown on a drawn bow's string.
#include "ObjectClasses.h"
#include "UnitOverlayHooks.h"

void CGUnit_C::CreateWeaponTrail(HMODEL, uint32_t) {}
void CGUnit_C::CreateMissingWeaponTrails() {}
void CGUnit_C::DestroyWeaponTrail(uint32_t) {}
void CGUnit_C::DestroyWeaponTrails() {}
void CGUnit_C::StartWeaponTrails(uint32_t, int32_t, uint32_t) {}
void CGUnit_C::StopWeaponTrails() {}
void CGUnit_C::SetAmmoDisplay(uint32_t, uint32_t) {}
