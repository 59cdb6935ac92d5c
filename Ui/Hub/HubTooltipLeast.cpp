#include "HubTooltipLeast.h"

void ChatFrameUpdateZoneChannels() {}
