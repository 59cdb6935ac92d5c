// The buff display: the player's aura slots as its buff table, with the end times
// the server sets. Main thread only.
#pragma once

#include <cstdint>

#define BUFF_FRAME_SLOTS 56u

// Slots 0..55 (others are ignored); the end time in tick milliseconds.
void BuffFrameSetEndTime(uint32_t slot, uint32_t endTime);
// 0 for a slot never set or outside.
uint32_t BuffFrameGetEndTime(uint32_t slot);
// One entry of the buff table: the aura of the active player's slot.
struct BUFFENTRY {
  int32_t spell;  // 0: the slot is empty
  uint32_t level;
  uint32_t applications;
  uint32_t auraFlags;  // the slot's four flag bits
  bool noEnd;          // no end time was ever given
};
// The entry of buffIndex (0..BUFF_FRAME_SLOTS-1); false for another index or
// without the active player (entry cleared).
bool BuffFrameGetBuff(uint32_t buffIndex, BUFFENTRY* entry);
// Milliseconds left of the slot's aura: 0 when expired, without end or outside.
uint32_t BuffFrameGetTimeLeft(uint32_t buffIndex);
// Leaving the world forgets them.
void BuffFrameClear();
