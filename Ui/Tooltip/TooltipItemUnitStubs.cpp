// Stand-ins for the item, unit, object, corpse and macro builders until they land.
#include "Tooltip.h"

bool CGTooltip::BuildItem(int32_t, uint64_t, uint64_t, bool, bool, bool, bool) { return false; }
int32_t CGTooltip::BuildUnit(uint64_t) { return 0; }
void CGTooltip::BuildObject(uint64_t) {}
void CGTooltip::BuildCorpse(uint64_t) {}
void CGTooltip::BuildMacro(uint32_t) {}
int32_t TooltipCorpseNameArrived(uint32_t, const uint64_t*, uintptr_t, int32_t) { return 0; }

const char* GetItemQualityColorCode(uint32_t) { return ""; }
const char* BuildItemLink(int32_t, uint32_t, int32_t, int32_t, int32_t, const char*) { return ""; }
