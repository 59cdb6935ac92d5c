#include "BuffFrame.h"

namespace {

uint32_t s_endTimes[BUFF_FRAME_SLOTS];

}  // namespace

void BuffFrameSetEndTime(uint32_t slot, uint32_t endTime) {
  if (slot < BUFF_FRAME_SLOTS) s_endTimes[slot] = endTime;
}

uint32_t BuffFrameGetEndTime(uint32_t slot) { return slot < BUFF_FRAME_SLOTS ? s_endTimes[slot] : 0; }

void BuffFrameClear() {
  for (uint32_t& endTime : s_endTimes) endTime = 0;
}
