/*
 * Decides what a world click does to the target and remembers the object under the mouse. The
 * click handlers ask the world table for the player and the object before they call
 * GameUISetTarget, and their return value tells the caller whether the click was taken.
 */
#include "GameUIWorldClick.h"

#include "Cursor/Cursor.h"
#include "GameUIServices.h"
#include "GameUITarget.h"

namespace {

uint64_t s_mouseOver = 0;

const GAMEUIWORLDHOOKS& W() { return GameUIWorld(); }

uint64_t Player() { return W().activePlayer ? W().activePlayer() : 0; }

bool Exists(uint64_t guid) { return guid && W().objectTypeMask && W().objectTypeMask(guid) != 0; }

int32_t ClickObject(uint64_t guid) {
  if (!Player() || !Exists(guid)) return 0;
  GameUISetTarget(guid, false);
  return 1;
}

// Without a player the click still counts as taken (1); with one, an unknown object gives 0.
int32_t UseObject(uint64_t guid) {
  uint64_t player = Player();
  if (!player) return 1;
  if (!Exists(guid)) return 0;
  GameUISetTarget(guid, false);
  bool unit = W().objectTypeMask(guid) & GAMEUI_TYPEMASK_UNIT;
  // Attacking comes after the target is set, and only if both attack hooks exist.
  if (unit && W().canAttack && W().canAttack(player, guid) && W().playerStartAttack) W().playerStartAttack(guid);
  return 1;
}

}  // namespace

int32_t GameUIClickWorldObject(uint64_t guid, uint32_t button) {
  return button == GAMEUI_BUTTON_LEFT ? ClickObject(guid) : UseObject(guid);
}

int32_t GameUIClickGround(const NQuorrel::C3Vector&, uint32_t button) {
  // Without an active player, any button clears the target.
  if (button == GAMEUI_BUTTON_LEFT || !Player()) GameUISetTarget(0, false);
  return 1;
}

int32_t GameUIClickNothing(uint32_t button) {
  // With something held on the cursor, the target stays.
  if (button == GAMEUI_BUTTON_LEFT && CursorGetGrabState() == CURSOR_GRAB_NOTHING) GameUISetTarget(0, false);
  return 1;
}

int32_t GameUIWorldMouseDown(const CMouseEvent&) {
  GameUIStep("GameUIWorldMouseDown");
  return 0;
}

void GameUIUpdateMouseOver(uint64_t guid, uint64_t) {
  // Without a player the last GUID is kept, not cleared.
  if (Player()) s_mouseOver = guid;
}

uint64_t GameUIGetMouseOver() { return s_mouseOver; }

// The NPC interaction is not built: nothing to check.
void NpcInteractionCheckDistance() {}
