// The call the hub makes into a module not in this build yet: the zone chat
// channels. It does nothing until its module arrives.
//
// Main thread only.
#pragma once

#include <cstdint>

// Brings the chat channel list in line with the current zone.
void ChatFrameUpdateZoneChannels();
