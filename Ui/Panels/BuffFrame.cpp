/*
 * Answers for an aura slot from two sources: spell, level, applications and flags are read from
 * the active player's fields at each call, while end times come from a table kept here, where 0
 * means no end.
 */
#include "BuffFrame.h"

#include "CGObject_C.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "Os/OsTime.h"

namespace {

uint32_t s_endTimes[BUFF_FRAME_SLOTS];

uint8_t ByteAt(const CGObject_C* unit, uint32_t firstWord, uint32_t byteIndex) {
  // Byte 6 lies in the second word (6 / 4 = 1) and is shifted down by 16 bits.
  return uint8_t(unit->m_obj[firstWord + byteIndex / 4] >> (8 * (byteIndex % 4)));
}

static_assert(BUFF_FRAME_SLOTS == UNIT_FIELD_AURA_SLOTS, "one buff entry per aura slot");

}  // namespace

void BuffFrameSetEndTime(uint32_t slot, uint32_t endTime) {
  if (slot < BUFF_FRAME_SLOTS) s_endTimes[slot] = endTime;
}

uint32_t BuffFrameGetEndTime(uint32_t slot) { return slot < BUFF_FRAME_SLOTS ? s_endTimes[slot] : 0; }

bool BuffFrameGetBuff(uint32_t buffIndex, BUFFENTRY* entry) {
  *entry = BUFFENTRY{};
  if (buffIndex >= BUFF_FRAME_SLOTS) return false;
  CGObject_C* player = ClntObjMgrObjectPtr(ClntObjMgrGetActivePlayer(), __FILE__, __LINE__);
  if (!player || (player->GetTypeMask() & TYPEMASK_UNIT) != TYPEMASK_UNIT) return false;
  entry->spell = int32_t(player->m_obj[UNIT_FIELD_AURA + buffIndex]);
  entry->level = ByteAt(player, UNIT_FIELD_AURALEVELS, buffIndex);
  entry->applications = ByteAt(player, UNIT_FIELD_AURAAPPLICATIONS, buffIndex);
  // Two slots share a byte: slot 5 takes the high four bits of byte 2, slot 4 the low four.
  entry->auraFlags = (ByteAt(player, UNIT_FIELD_AURAFLAGS, buffIndex / 2) >> (4 * (buffIndex % 2))) & 0xFu;
  entry->noEnd = s_endTimes[buffIndex] == 0;
  return true;
}

uint32_t BuffFrameGetTimeLeft(uint32_t buffIndex) {
  uint32_t end = BuffFrameGetEndTime(buffIndex);
  if (!end) return 0;
  // Signed 64-bit arithmetic lets an expired end go negative: 1000 at tick 1500 gives -500 and so
  // 0, not a huge unsigned number.
  int64_t left = int64_t(end) - int64_t(OsGetTickCount());
  return left > 0 ? uint32_t(left) : 0;
}

void BuffFrameClear() {
  for (uint32_t& endTime : s_endTimes) endTime = 0;
}
