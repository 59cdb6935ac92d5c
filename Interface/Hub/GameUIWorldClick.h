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

// The left button's action on an object: a player clicked with an item or money
// on the cursor is offered a trade; the object becomes the target. 0 without an
// active player or the object.
int32_t GameUIClickObject(uint64_t guid);
// The right button's action: the object becomes the target and is used (its own
// right-click interaction). 1 without an active player, 0 without the object.
int32_t GameUIUseObject(uint64_t guid);
// The world frame hit an object: the left button clicks it, any other uses it.
int32_t GameUIClickWorldObject(uint64_t guid, uint32_t button);
// A click on a unit's name plate: left clicks, right uses, others nothing (0).
int32_t GameUIWorldClick(uint64_t guid, uint32_t button);
// The ground: a right click drops the cursor's contents and walks there; a left
// one gives a waiting spell the point, else destroys the cursor's item, else
// clears the target. Returns 1.
int32_t GameUIClickGround(const NQuorrel::C3Vector& point, uint32_t button);
// Nothing hit: the cursor's contents dropped (an item kept on a left click, which
// asks to destroy it); a left click with an empty cursor clears the target.
// Returns 1.
int32_t GameUIClickNothing(uint32_t button);
// The world frame's button press: a right press turns or ends spell targeting.
// It never takes the event (0).
int32_t GameUIWorldMouseDown(const CMouseEvent& e);
// The object under the mouse changed (previous 0: the one stored): the highlight
// moves, a unit is announced (UPDATE_MOUSEOVER_UNIT) with the sound of its
// reaction, a game object or corpse asks for the tooltip. Nothing without an
// active player.
void GameUIUpdateMouseOver(uint64_t guid, uint64_t previous);
uint64_t GameUIGetMouseOver();
