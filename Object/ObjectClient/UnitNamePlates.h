// Unit name plates: the pool of plate frames, the active plates kept in the order
// the world frame lays them out (nearest the screen point (0.4, 0.3) first), and
// the switches of their mouse input. Each unit decides per frame whether it has a
// plate (CGUnit_C::UpdateNamePlate). Main thread only.
#pragma once

#include <cstdint>

#include "BTPLList.h"

class CGUnit_C;

// The unit code's record of a plate: its list link, anchor point in the world
// frame's screen coordinates, shown flag and flash time, and the interface's plate
// frame (CGNamePlateFrame) made through the unit's overlay hooks.
struct UNITNAMEPLATE {
  TSLink<UNITNAMEPLATE> m_link;
  float m_anchorX = 0.0f;
  float m_anchorY = 0.0f;
  bool m_shown = false;
  uint32_t m_flashTime = 0;
  CGUnit_C* m_unit = nullptr;
  void* m_frame = nullptr;
};

// The first plate of the free list, or a new one; null when no frame can be made.
UNITNAMEPLATE* NamePlateAcquire();
// Every active plate, in order, placed at its anchor point.
void UnitLayoutNamePlates();
void UnitSetNamePlatesMouseDisabled(bool disabled);
// The active plates in layout order, for the world frame and tests.
UNITNAMEPLATE* UnitNamePlatesFirst();
UNITNAMEPLATE* UnitNamePlatesNext(UNITNAMEPLATE* plate);
uint32_t UnitNamePlatesFreeCount();
// Leaving the world, or the interface that owns the plates' frames unloading: every
// plate is freed without touching its frame, which may be gone, and a unit still
// holding one takes a fresh plate (a new frame) the next time it is placed.
void UnitNamePlatesShutdown();
