// Interaction icons over units: the icon models, the quest-giver status that picks
// one, where a unit wears it; entering view and NPC flag changes.
#include "ObjectClasses.h"
#include "UnitInteractIcons.h"
#include "UnitOverlayHooks.h"

bool UnitInteractIconsInitialize(uint32_t*) { return true; }
void UnitInteractIconsShutdown() {}
uint32_t UnitQuestGiverStatusIcon(uint32_t) { return 0; }
HMODEL UnitInteractIconModel(uint32_t) { return nullptr; }

void CGUnit_C::SetQuestGiverStatus(uint32_t) {}
void CGUnit_C::ShowInteractIcon(uint32_t) {}
void CGUnit_C::RemoveInteractIcon() {}
void CGUnit_C::SetInteractIconShown(bool) {}
void CGUnit_C::OnEnterView() {}
void CGUnit_C::OnNpcFlagsChanged(uint32_t) {}
