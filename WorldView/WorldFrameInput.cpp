// Input that no script frame took: keys, buttons and the wheel run their key
// bindings; the per-frame update tracks what lies under the mouse.
#include "Base/ScreenUnits.h"
#include "CGObject_C.h"
#include "CSimpleTop.h"
#include "Camera/InputControl.h"
#include "Cursor/Cursor.h"
#include "Evt/EvtApi.h"
#include "GameUICorpse.h"
#include "GameUIWorldClick.h"
#include "NpcInteraction.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "SimpleInputEvents.h"
#include "SpellTargeting.h"
#include "UIBindings.h"
#include "UnitMovement.h"
#include "WorldFrame.h"

namespace {

int32_t Run(const char* key, uint32_t time, bool down) {
  return UIBindingsRunKeyBinding(CGUIBindings::GetActive(), key, time, down);
}

bool KeyString(const CKeyEvent& e, char* buffer, uint32_t size) {
  EVENT_DATA_KEY data = {e.key, e.metaKeyState, e.repeat, e.time};
  return UIBindingsGetKeyString(&data, buffer, size) != nullptr;
}

bool MouseString(int32_t eventId, const CMouseEvent& e, char* buffer, uint32_t size) {
  EVENT_DATA_MOUSE data = {e.mode, e.button, e.buttonState, e.metaKeyState, e.flags, e.x, e.y, e.wheelDistance, e.time};
  return UIBindingsGetMouseString(eventId, &data, buffer, size) != nullptr;
}

// A key-up is stamped no earlier than the active mover's last movement, so the
// binding never ends a move before it started.
uint32_t KeyUpTime(uint32_t time) {
  CGObject_C* object = ClntObjMgrFindObject(UnitGetActiveMover());
  if (!object || !object->IsA(TYPEMASK_UNIT)) return time;
  uint32_t moved = static_cast<CGUnit_C*>(object)->m_move.m_timeMoved;
  // Compared as a signed difference so that a clock wrap does not upset the order. A release at
  // 1000 after a movement at 1040 gives -40 and is stamped 1040.
  return int32_t(time - moved) < 0 ? moved : time;
}

}  // namespace

bool CGWorldFrame::OnKeyDown(const CKeyEvent& e) {
  if (CSimpleFrame::OnKeyDown(e)) return true;
  if (e.key >= kHeldKeys) return false;
  // The key's string is kept until its release, so the key-up runs the same binding even if a
  // modifier was let go in between. A repeated key-down writes the slot again.
  char* slot = m_heldKeys[e.key];
  if (!KeyString(e, slot, kHeldKeyName)) slot[0] = 0;
  if (slot[0]) Run(slot, e.time, true);
  // A key within the table counts as taken even when it has no string or binding.
  return true;
}

bool CGWorldFrame::OnKeyUp(const CKeyEvent& e) {
  if (CSimpleFrame::OnKeyUp(e)) return true;
  if (e.key >= kHeldKeys) return false;
  char* slot = m_heldKeys[e.key];
  // Without a string kept from the press, one is built from the release itself.
  if (!slot[0] && !KeyString(e, slot, kHeldKeyName)) slot[0] = 0;
  if (!slot[0]) return true;
  Run(slot, KeyUpTime(e.time), false);
  // Emptied so that a later release without a press cannot run this binding again.
  slot[0] = 0;
  return true;
}

bool CGWorldFrame::OnMouseDown(const CMouseEvent& e) {
  if (CSimpleFrame::OnMouseDown(e)) return true;
  // The hub sees the press first (a right press leaves spell targeting); it never takes it.
  GameUIWorldMouseDown(e);
  char key[BINDING_KEY_SIZE];
  if (MouseString(EVENT_ID_MOUSEDOWN, e, key, sizeof(key))) Run(key, e.time, true);
  return true;
}

bool CGWorldFrame::OnMouseUp(const CMouseEvent& e) {
  if (CSimpleFrame::OnMouseUp(e)) return true;
  char key[BINDING_KEY_SIZE];
  // Unlike keys, buttons keep nothing from the press: the string comes from the modifiers and
  // button state at the release.
  if (MouseString(EVENT_ID_MOUSEUP, e, key, sizeof(key))) Run(key, e.time, false);
  return true;
}

bool CGWorldFrame::OnMouseWheel(const CMouseEvent& e) {
  if (CSimpleFrame::OnMouseWheel(e)) return true;
  char key[BINDING_KEY_SIZE];
  // The wheel has no release, so its binding only ever runs as a press.
  if (MouseString(EVENT_ID_MOUSEWHEEL, e, key, sizeof(key))) Run(key, e.time, true);
  return true;
}

bool CGWorldFrame::OnMouseMove(const CMouseEvent& e) { return CSimpleFrame::OnMouseMove(e) && InputControlExists(); }

bool CGWorldFrame::OnMouseMoveRelative(const CMouseEvent& e) {
  if (InputControlExists()) CGInputControl::GetActive()->OnMouseMotion(e);
  return true;
}

void CGWorldFrame::OnLeave(bool cancelDrag) {
  CSimpleFrame::OnLeave(cancelDrag);
  if (m_playerMouseOver) {
    m_playerFadeAlpha = 255;
    m_playerFadeMode = FADE_IN;
    // Cleared before StartPlayerFade, which reads it to choose fading in. The alpha is already
    // full, so the fade has nothing left to climb.
    m_playerMouseOver = 0;
    StartPlayerFade();
  }
  if (m_mouseOverObject) {
    // The old GUID is passed along with the 0, so the field is cleared only after the call.
    GameUIUpdateMouseOver(0, m_mouseOverObject);
    m_mouseOverObject = 0;
  }
  CursorResetMode(0);
  s_spellDecal.index = DECAL_NONE;
}

void CGWorldFrame::RunOnUpdate(float elapsed) {
  CSimpleFrame::RunOnUpdate(elapsed);
  CSimpleTop* top = CSimpleTop::s_instance;
  // Repeated on each update while the frame has the mouse focus, not just on mouse moves, because
  // the world can move under a mouse that is still.
  if (top && top->m_mouseFocus == this) HoverTest(top->m_lastMouseEvent.x, top->m_lastMouseEvent.y);
  if (InputControlExists()) CGInputControl::GetActive()->Update(elapsed);
  m_lastElapsed = elapsed;
  NpcInteractionCheckDistance();
  CorpseCheckRange();
}

void CGWorldFrame::HoverTest(float normX, float normY) {
  float x = 0.0f, y = 0.0f;
  ScreenNormToDiagonal(normX, normY, &x, &y);
  // Dropped before every test, so a decal from the last point does not stay when this one meets
  // nothing.
  s_spellDecal.index = DECAL_NONE;
  CGWorldFrameHit hit;
  switch (HitTestPoint(x, y, &hit)) {
    case 1: OnWorldPositionUnderCursor(hit); break;
    case 2: OnObjectUnderCursor(hit); break;
    default:
      // Over nothing, a spell being aimed shows the unable form of the cast cursor; otherwise the
      // cursor returns to its default.
      if (SpellIsTargetingActive())
        CursorSetMode(CURSOR_KIND_CAST + CURSOR_KIND_UNABLE_OFFSET);
      else
        CursorResetMode(0);
      if (m_mouseOverObject) {
        GameUIUpdateMouseOver(0, m_mouseOverObject);
        m_mouseOverObject = 0;
      }
      break;
  }
  // Runs after all three outcomes and must follow HitTestPoint, which lets go of the rejected
  // candidates unless an object was picked.
  CheckPlayerMouseOver(hit.distance);
}

void CGWorldFrame::BuildLayerBatch(CRenderBatch* batch, uint32_t layer) {
  CSimpleFrame::BuildLayerBatch(batch, layer);
  // The world is drawn by a callback in layer 0 alone, so it is queued once rather than for each
  // layer, after what the base class put in that layer.
  if (layer == 0) batch->AddCallback(RenderCallback, this);
}
