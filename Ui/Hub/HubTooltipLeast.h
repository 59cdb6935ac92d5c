// The calls the hub makes into modules not in this build yet: the zone chat
// channels and the macro icons. Each does nothing (or answers empty) until its
// module arrives.
//
// Main thread only.
#pragma once

#include <cstdint>

// Brings the chat channel list in line with the current zone.
void ChatFrameUpdateZoneChannels();
// Writes the macro's icon path into buffer, or leaves it empty when no macro has the id.
void UIMacrosGetIconPath(uint32_t id, char* buffer, uint32_t size);
