/*
 * Turns clicks in the world into selection, use, trade offers, movement and cursor actions, and
 * tracks the object under the mouse. Object clicks end up in GameUISetTarget, which gives the guid
 * to a waiting spell instead of selecting it. Clicks on the ground or on nothing choose by button
 * and by what the cursor holds. Mouse-over runs apart from clicks: GameUIUpdateMouseOver undoes
 * the previous object's highlight and tooltip before it sets up the new one.
 */
#include "GameUIWorldClick.h"

#include "CGObject_C.h"
#include "Cursor/Cursor.h"
#include "FrameScriptEvents.h"
#include "GameErrors.h"
#include "GameUIHubFuncs.h"
#include "GameUIPlayer.h"
#include "GameUIServices.h"
#include "GameUITarget.h"
#include "GameUITooltipHooks.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectModel.h"
#include "ScriptEventIds.h"
#include "SimpleInputEvents.h"
#include "UnitReaction.h"

namespace {

const uint32_t kErrPlayerDead = 116;
const uint32_t kErrAlreadyTrading = 190;
// Whole masks, compared for equality rather than bit by bit. A player's 0x19 is 0x9 plus 0x10, so
// it does not equal the plain unit mask.
const uint32_t kTypeMaskUnit = 0x9;
const uint32_t kTypeMaskPlayer = 0x19;
const uint32_t kTypeMaskGameObject = 0x21;
const uint32_t kTypeMaskCorpse = 0x81;

uint64_t s_mouseOver = 0;

const GAMEUIWORLDHOOKS& W() { return GameUIWorld(); }

uint32_t TypeMask(uint64_t guid) { return GameUIObjectTypeMask(guid); }

// A game object whose type asks for its tooltip at the cursor (its floating-tooltip property).
bool WantsCursorTooltip(uint64_t guid) {
  CGObject_C* object = ClntObjMgrGetCurrent() ? ClntObjMgrObjectPtr(guid, __FILE__, __LINE__) : nullptr;
  return object && object->HasTooltipAnchor();
}

bool SpellWaits() { return W().spellIsTargetingActive && W().spellIsTargetingActive(); }

// The hub's function is preferred; without one the cursor's own grab state is used.
uint32_t Contents() {
  const GAMEUIHUBFUNCS& hub = GameUIHubFuncs();
  return hub.cursorContents ? hub.cursorContents() : uint32_t(CursorGetGrabState());
}

void CursorClear() {
  if (GameUIHubFuncs().cursorClear) GameUIHubFuncs().cursorClear(true);
}

void RequestDeleteItem() {
  if (GameUIHubFuncs().cursorRequestDeleteItem) GameUIHubFuncs().cursorRequestDeleteItem();
}

// The mouse-over highlight (kind 1) of an object that has a model.
void MouseOverHighlight(uint64_t guid, bool on) {
  CGObject_C* object = GameUIObject(guid);
  HMODEL model = object ? object->GetModel() : nullptr;
  if (!model) return;
  // Only the model's presence matters, so the handle from GetModel is released at once.
  ObjectModelRelease(model);
  if (on)
    object->AddHighlight(1);
  else
    object->RemoveHighlight(1);
}

// A player clicked with an item or money on the cursor: trade it to them.
void OfferTrade(uint64_t player, uint64_t other, uint32_t contents) {
  if (contents == GAMEUI_CURSOR_ITEM && W().cursorItemTradeError) {
    // A non-zero result is the error to show and ends the offer. Money on the cursor skips this
    // check.
    if (uint32_t error = W().cursorItemTradeError()) return DisplayGameError(error);
  }
  if (GameUIUnitIsDeadOrGhost(player)) return DisplayGameError(kErrPlayerDead);
  uint64_t partner = W().tradePartner ? W().tradePartner() : 0;
  if (!partner) {
    // Only opens the trade; the cursor's item is added on a click while that player is already the
    // partner.
    if (W().playerInitiateTrade) W().playerInitiateTrade(other);
  } else if (partner != other) {
    DisplayGameError(kErrAlreadyTrading);
  } else if (W().tradeAddCursorItem) {
    W().tradeAddCursorItem();
  }
}

}  // namespace

int32_t GameUIClickObject(uint64_t guid) {
  uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
  if (!player || !TypeMask(guid)) return 0;
  uint32_t contents = Contents();
  bool offer = contents == GAMEUI_CURSOR_ITEM || contents == GAMEUI_CURSOR_MONEY;
  // No offer is made while a spell waits for a target, since the click then belongs to the spell.
  if ((TypeMask(guid) & GAMEUI_TYPEMASK_PLAYER) && !SpellWaits() && offer) OfferTrade(player, guid, contents);
  // Runs whatever became of the offer, so a refused trade still selects the player.
  GameUISetTarget(guid, false);
  return 1;
}

int32_t GameUIUseObject(uint64_t guid) {
  if (!ClntObjMgrGetActivePlayerIfPresent()) return 1;
  if (!TypeMask(guid)) return 0;
  // Selected before use, so the interaction runs with this object already passed to
  // GameUISetTarget.
  GameUISetTarget(guid, false);
  if (CGObject_C* object = GameUIObject(guid)) object->Use();
  return 1;
}

int32_t GameUIClickWorldObject(uint64_t guid, uint32_t button) {
  return button == GAMEUI_BUTTON_LEFT ? GameUIClickObject(guid) : GameUIUseObject(guid);
}

int32_t GameUIWorldClick(uint64_t guid, uint32_t button) {
  if (!guid || !ClntObjMgrGetActivePlayerIfPresent()) return 0;
  if (button == GAMEUI_BUTTON_LEFT) return GameUIClickObject(guid);
  if (button == GAMEUI_BUTTON_RIGHT) return GameUIUseObject(guid);
  return 0;
}

int32_t GameUIClickGround(const NQuorrel::C3Vector& point, uint32_t button) {
  bool left = button == GAMEUI_BUTTON_LEFT;
  // Comes before the player check, so a right click drops the cursor's contents even without an
  // active player.
  if (!left) CursorClear();
  if (!ClntObjMgrGetActivePlayerIfPresent()) {
    GameUISetTarget(0, false);
    return 1;
  }
  const float xyz[3] = {point.x, point.y, point.z};
  // A non-zero result means a spell took the point; cursor and target then stay untouched.
  if (left && W().spellTargetPoint && W().spellTargetPoint(xyz)) return 1;
  if (!left) {
    if (CGPlayer_C* player = GameUIActivePlayer()) player->StartMoveToPoint(point);
  } else if (Contents() == GAMEUI_CURSOR_ITEM) {
    RequestDeleteItem();
  } else {
    GameUISetTarget(0, false);
  }
  return 1;
}

int32_t GameUIClickNothing(uint32_t button) {
  // Read before the cursor is cleared, because the target is dropped only if the cursor was empty
  // to begin with. A left click with money drops the money and keeps the target.
  uint32_t before = Contents();
  bool left = button == GAMEUI_BUTTON_LEFT;
  if (!left || before != GAMEUI_CURSOR_ITEM) CursorClear();
  if (!left) return 1;
  // Asked again because the clearing above may have changed it.
  if (Contents() == GAMEUI_CURSOR_ITEM)
    RequestDeleteItem();
  else if (before == GAMEUI_CURSOR_EMPTY)
    GameUISetTarget(0, false);
  return 1;
}

int32_t GameUIWorldMouseDown(const CMouseEvent& e) {
  if (e.button != GAMEUI_BUTTON_RIGHT) return 0;
  if (SpellWaits() && W().spellTargetingRightPress) W().spellTargetingRightPress();
  return 0;
}

void GameUIUpdateMouseOver(uint64_t guid, uint64_t previous) {
  if (!ClntObjMgrGetActivePlayerIfPresent()) return;
  // A caller that does not know the previous object passes 0 and the stored one is undone.
  if (!previous) previous = s_mouseOver;
  if (previous) {
    // Done for any previous object, so the player's mouse-over is cleared even if that was not a
    // unit.
    if (W().playerSetMouseOver) W().playerSetMouseOver(0);
    s_mouseOver = 0;
    if (GameUITooltip().fadeOut) GameUITooltip().fadeOut();
    MouseOverHighlight(previous, false);
  }
  s_mouseOver = guid;
  uint32_t mask = TypeMask(guid);
  // With guid 0 or an object that is gone, the old mouse-over has been undone and nothing new is
  // announced.
  if (!mask) return;
  MouseOverHighlight(guid, true);
  if (mask == kTypeMaskUnit || mask == kTypeMaskPlayer) {
    if (W().playerSetMouseOver) W().playerSetMouseOver(guid);
    FrameScript_SignalEvent(EVENT_UPDATE_MOUSEOVER_UNIT);
    int32_t reaction = UnitGetReaction(guid, ClntObjMgrGetActivePlayerIfPresent());
    // Tested from the lowest reaction up: hostile or below, then up to neutral, and everything
    // above counts as friendly.
    GameUIPlayUISound(reaction <= REACTION_HOSTILE   ? "GAMEHIGHLIGHTHOSTILEUNIT"
                      : reaction <= REACTION_NEUTRAL ? "GAMEHIGHLIGHTNEUTRALUNIT"
                                                     : "GAMEHIGHLIGHTFRIENDLYUNIT");
  } else if (mask == kTypeMaskGameObject) {
    // The tooltip gets its anchor first and its content after, either at the cursor or in the
    // default place.
    if (!WantsCursorTooltip(guid))
      FrameScript_SignalEvent(EVENT_TOOLTIP_ANCHOR_DEFAULT);
    else if (GameUITooltip().setOwnerAtCursor)
      GameUITooltip().setOwnerAtCursor();
    if (GameUITooltip().buildObject) GameUITooltip().buildObject(guid);
    GameUIPlayUISound("GAMEHIGHLIGHTNEUTRALUNIT");
  } else if (mask == kTypeMaskCorpse) {
    FrameScript_SignalEvent(EVENT_TOOLTIP_ANCHOR_DEFAULT);
    if (GameUITooltip().buildCorpse) GameUITooltip().buildCorpse(guid);
    GameUIPlayUISound("GAMEHIGHLIGHTNEUTRALUNIT");
  }
}

uint64_t GameUIGetMouseOver() { return s_mouseOver; }
