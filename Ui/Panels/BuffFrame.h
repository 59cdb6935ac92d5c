// The buff display's aura end times, as the server sets them.
//
// Main thread only.
#pragma once

#include <cstdint>

#define BUFF_FRAME_SLOTS 56u

// Slots 0..55 (others are ignored); the end time in tick milliseconds.
void BuffFrameSetEndTime(uint32_t slot, uint32_t endTime);
// 0 for a slot never set or outside.
uint32_t BuffFrameGetEndTime(uint32_t slot);
// Leaving the world forgets them.
void BuffFrameClear();
