// The input control's instance, its control bits, the mouse buttons' free look
// and clicks, and mouse steering.
#include "Camera/InputControl.h"

#include <cmath>
#include <new>

#include "Camera/Camera.h"

#include "Camera/InputControlInternal.h"
#include "Gx/GxApi/GxApi.h"
#include "ObjectClasses.h"
#include "SErr.h"
#include "SMem.h"
#include "SimpleInputEvents.h"
#include "Tutorials.h"

namespace {

// Owned by InputControlInitialize and InputControlShutdown. The mover hooks below test it and do
// nothing when it is null, while GetActive treats null as fatal.
CGInputControl* s_inputControl = nullptr;

// The graphics device's frame counter (0 without a device).
uint32_t FrameNumber() { return g_theGxDevicePtr ? GxPerfCounterGet(GxPerfCounter_FrameNumber) : 0; }

}  // namespace

CGInputControl* CGInputControl::GetActive() {
  BRASK_VALIDATE(s_inputControl, "s_inputControl");
  return s_inputControl;
}

bool InputControlExists() { return s_inputControl != nullptr; }

void InputControlSyncActiveMover(uint32_t now) {
  if (s_inputControl) s_inputControl->SyncMover(now, true);
}

void InputControlReleaseActiveMover(uint32_t now) {
  if (s_inputControl) s_inputControl->SyncMover(now, false);
}

void InputControlInitialize() {
  InputControlRegisterJoystickVariable();
  BRASK_VALIDATE(!s_inputControl, "!s_inputControl");
  // Built in place in zeroed SMem memory, which is why shutdown calls the destructor by hand and
  // then SMemFree instead of delete.
  s_inputControl = new (SMemAlloc(sizeof(CGInputControl), "CGInputControl", -2, SMEM_FLAG_ZERO)) CGInputControl;
  s_inputControl->m_referenceTime = InputControlNow();
}

void InputControlShutdown() {
  BRASK_VALIDATE(s_inputControl, "s_inputControl");
  InputControlCloseJoystick();
  s_inputControl->~CGInputControl();
  SMemFree(s_inputControl, "CGInputControl", -2, 0);
  s_inputControl = nullptr;
}

void CGInputControl::Reset() {
  uint32_t now = InputControlNow();
  // The shift runs through all 32 bits and ends when the top bit falls off and leaves 0. With both
  // mouse buttons held, only the higher one, cleared last, ends mouse look.
  for (uint32_t bit = 1; bit; bit <<= 1) ClearControlBit(bit, false, now);
  m_referenceTime = now;
}

void CGInputControl::UpdateControlBit(uint32_t bit, bool on, uint32_t time, bool keep) {
  bool changed = on ? SetControlBit(bit, time) : ClearControlBit(bit, keep, time);
  // A repeated press or release changes no bit and so does not touch the mover.
  if (changed) SyncMover(time, true);
}

bool CGInputControl::SetControlBit(uint32_t bit, uint32_t time) {
  if (m_controlBits & bit) return false;
  bool mouseBit = (bit & INPUTCONTROL_MOUSE_BITS) != 0;
  bool mouseHeld = (m_controlBits & INPUTCONTROL_MOUSE_BITS) != 0;
  // Only the first mouse button starts free look and resets the drag measure; a second one joins
  // with the motion and press time already running.
  if (mouseBit && !mouseHeld) {
    m_mouseMotion[0] = m_mouseMotion[1] = 0.0f;
    // The press's own time: one read late, behind a slow frame, must not make its
    // click a drag.
    m_mouseDownTime = time;
    if (CGCamera* camera = InputControlCamera()) camera->EnterFreeLook();
  }
  m_controlBits |= bit;
  const uint32_t bothButtons = INPUTCONTROL_TURN_OR_ACTION | INPUTCONTROL_CAMERA_OR_SELECT;
  bool forwardBack = (bit & (INPUTCONTROL_FORWARD | INPUTCONTROL_BACKWARD)) != 0;
  // Tested after the new bit is set, so the press that completes the pair of mouse buttons cancels
  // autorun, as a forward or backward key does.
  if (forwardBack || (m_controlBits & bothButtons) == bothButtons) m_controlBits &= ~INPUTCONTROL_AUTORUN;
  if (forwardBack) TutorialFlagAndSend(1);
  if (mouseBit) {
    TutorialFlagAndSend(2);
    // A second button pressed while one is held drops the pending click.
    if (mouseHeld) m_clickKind = INPUTCLICK_NONE;
  }
  return true;
}

bool CGInputControl::ClearControlBit(uint32_t bit, bool keep, uint32_t time) {
  if (!(m_controlBits & bit)) return false;
  // True when the release leaves no mouse button held: with 0x5 held, releasing 0x1 is not the
  // last, releasing 0x4 afterwards is. The second half rules out keys, whose mouse bits are 0 and
  // would equal an empty state.
  bool lastMouseBit =
      (m_controlBits & INPUTCONTROL_MOUSE_BITS) == (bit & INPUTCONTROL_MOUSE_BITS) && (bit & INPUTCONTROL_MOUSE_BITS);
  if (lastMouseBit) {
    if (CGCamera* camera = InputControlCamera()) {
      // The facing is committed before mouse look ends, and both come before the bit is cleared,
      // because IsMouseSteering needs the button bit and free look.
      camera->CommitFacing();
      camera->EndMouseLook(keep);
    }
  }
  m_controlBits &= ~bit;
  if (!lastMouseBit) return true;
  // Judged by the press's and the release's own times.
  if (IsDrag(time)) {
    m_clickKind = INPUTCLICK_NONE;
    return true;
  }
  // A click goes to the world frame, which the world view joins at start-up.
  if (m_clickKind == INPUTCLICK_CAMERA_OR_SELECT) {
    InputControlHandleClick(1, time);
  } else if (m_clickKind == INPUTCLICK_TURN_OR_ACTION) {
    InputControlHandleClick(4, time);
  }
  return true;
}

// At 150 ms even a large motion is a click; at 250 ms, 8 on one axis is a drag but 5 on each is
// not, as the axes are judged apart. From 800 ms on it is a drag without any motion.
bool CGInputControl::IsDrag(uint32_t now) const {
  uint32_t held = now - m_mouseDownTime;
  if (held >= INPUTCONTROL_DRAG_MS) return true;
  bool moved = m_mouseMotion[0] >= INPUTCONTROL_DRAG_MOTION || m_mouseMotion[1] >= INPUTCONTROL_DRAG_MOTION;
  return moved && held >= INPUTCONTROL_DRAG_MOTION_MS;
}

void CGInputControl::OnMouseMotion(const CMouseEvent& event) {
  if (!m_controlBits) return;
  // Absolute values are summed, so moving 5 right and 5 back counts as 10 and passes the drag
  // limit although the mouse is back where it began.
  m_mouseMotion[0] += std::fabs(event.x);
  m_mouseMotion[1] += std::fabs(event.y);
  m_motionFrame = FrameNumber();
  if (CGCamera* camera = InputControlCamera()) camera->MouseLook(event.x, event.y);
}

bool CGInputControl::IsMouseSteering() const {
  if (!(m_controlBits & INPUTCONTROL_TURN_OR_ACTION)) return false;
  CGUnit_C* mover = InputControlMover();
  if (!mover || !InputControlMoverMayAct(*mover) || InputControlStunned(*mover) || mover->GetStandState() != 0)
    return false;
  CGCamera* camera = InputControlCamera();
  // The camera must be following the mover itself; while it follows something else, the mouse
  // turns only the view.
  return camera && camera->IsFreeLook() && camera->GetTarget() == mover->m_guid;
}

bool CGInputControl::IsMouseTurning() const {
  uint32_t frames = FrameNumber() - m_motionFrame;
  // Motion counts for the frame it came in and the next: seen in frame 100, it holds in 101 but
  // not in 102. Without a device both numbers are 0 and only the drag test decides.
  return IsDrag(InputControlNow()) && frames <= 1;
}

// Does nothing unless the mouse is steering. With localOnly just the facing is set, and the pitch
// and the control bits stay as they are.
void CGInputControl::SetFacingAndPitch(uint32_t time, float facing, float pitch, bool localOnly) {
  if (!IsMouseSteering()) return;
  CGUnit_C* mover = InputControlMover();
  if (localOnly) {
    InputControlSetFacingLocal(*mover, facing);
    return;
  }
  time = InputControlMoveTime(time);
  mover->SetFacing(time, facing);
  // The mover's pitch has the opposite sign to the camera's: a camera pitch of 0.3 is passed on as
  // -0.3.
  mover->SetPitch(time, -pitch);
  // Turning and pitching no longer count as started on the mover, since its angles were just set
  // outright. The bits of the held keys themselves stay.
  m_controlBits &= ~(INPUTCONTROL_TURNING | INPUTCONTROL_PITCHING);
}
