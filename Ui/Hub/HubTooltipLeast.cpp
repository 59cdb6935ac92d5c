/*
 * Leaves chat channels alone and answers icon requests with empty text.
 */
#include "HubTooltipLeast.h"

void ChatFrameUpdateZoneChannels() {}

void UIMacrosGetIconPath(uint32_t, char* buffer, uint32_t size) {
  if (buffer && size) buffer[0] = 0;
}
