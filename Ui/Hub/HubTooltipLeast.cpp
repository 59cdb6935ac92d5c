#include "HubTooltipLeast.h"

void CGTooltip::FadeOut() {}
void CGTooltip::SetOwner(CSimpleFrame*, TOOLTIP_ANCHOR, float) {}
void CGTooltip::BuildUnit(uint64_t) {}
void CGTooltip::BuildObject(uint64_t) {}
void CGTooltip::BuildCorpse(uint64_t) {}

const char* GetItemQualityColorCode(uint32_t) { return ""; }

void UIMacrosGetIconPath(uint32_t, char* buffer, uint32_t size) {
  if (buffer && size) buffer[0] = 0;
}
