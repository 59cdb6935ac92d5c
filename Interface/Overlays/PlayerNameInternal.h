// A name record, shared with the tests.
#pragma once

#include "Base/Handle.h"
#include "PlayerName.h"
#include "WorldText.h"

class CGxString;

// Record flags.
constexpr uint32_t NAME_TEXT_DIRTY = 0x1;
// Text and color are separate bits, so either can be marked stale without the other.
constexpr uint32_t NAME_COLOR_DIRTY = 0x2;
constexpr uint32_t NAME_TEXTS_HIDDEN = 0x4;
constexpr uint32_t NAME_SHOWN = 0x8;

class PLAYERNAMEDESC : public CHandleObject {
public:
  ~PLAYERNAMEDESC() override;

  CGxString* string = nullptr;
  int32_t geosetId = -1;
  NQuorrel::CImVector color{0x36, 0xC4, 0xE3, 0xFF};
  uint32_t tick = 0;
  NQuorrel::C3Vector position;
  CGUnit_C* m_unitPtr = nullptr;
  // A new record starts with both dirty bits set, so its text and color count as stale before
  // either has been produced.
  uint32_t flags = NAME_TEXT_DIRTY | NAME_COLOR_DIRTY;
  uint32_t frame = 0;
  HWORLDTEXT texts[PLAYERNAME_NUM_WORLDTEXTS] = {};
  float heightOffset = 0.0f;
};
