// Name plates: which units carry one, the pool and the layout order.
#include "ObjectClasses.h"
#include "UnitNamePlates.h"
#include "UnitOverlayHooks.h"

CGNamePlateFrame* NamePlateAcquire() { return nullptr; }
void UnitLayoutNamePlates() {}
void UnitSetNamePlatesMouseDisabled(bool) {}
CGNamePlateFrame* UnitNamePlatesFirst() { return nullptr; }
CGNamePlateFrame* UnitNamePlatesNext(CGNamePlateFrame*) { return nullptr; }
uint32_t UnitNamePlatesFreeCount() { return 0; }
void UnitNamePlatesShutdown() {}

void CGUnit_C::UpdateNamePlate() {}
void CGUnit_C::PlaceNamePlate() {}
void CGUnit_C::ReleaseNamePlate() {}
bool CGUnit_C::GetNamePlateScreenPoint(float*, float*) const { return false; }
void CGUnit_C::FlashNamePlate() {}
