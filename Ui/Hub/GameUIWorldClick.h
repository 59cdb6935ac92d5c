// The hub's side of the world's clicks and mouse-over: what a click on an object,
// on the ground or on nothing means, and the object under the mouse that the
// "mouseover" unit token names. Buttons are the input's: 1 left, 4 right.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"

struct CMouseEvent;

#define GAMEUI_BUTTON_LEFT 1u
#define GAMEUI_BUTTON_RIGHT 4u

// The left button selects the object; any other targets it and, for a unit the
// player may attack, starts the attack. 0 without the object (or, on the left,
// without an active player).
int32_t GameUIClickWorldObject(uint64_t guid, uint32_t button);
// A left click clears the target. Returns 1.
int32_t GameUIClickGround(const NQuorrel::C3Vector& point, uint32_t button);
// A left click with an empty cursor clears the target. Returns 1.
int32_t GameUIClickNothing(uint32_t button);
// The world frame's button press; it never takes the event (0).
int32_t GameUIWorldMouseDown(const CMouseEvent& e);
// The object under the mouse changed (kept while there is an active player).
void GameUIUpdateMouseOver(uint64_t guid, uint64_t previous);
uint64_t GameUIGetMouseOver();
// The world frame's per-frame check of the NPC interaction's distance.
void NpcInteractionCheckDistance();
