// The input control: the player's movement keys and the two camera mouse buttons
// as control bits, kept in line with the active mover through the unit's movement
// operations (which queue the events that become the MSG_MOVE_* messages), and the
// mouse buttons' free look and clicks in the world. One instance, made at game
// start. Main thread only.
#pragma once

#include <cstdint>

struct CMouseEvent;

// Control bits.
#define INPUTCONTROL_TURN_OR_ACTION 0x1u    // mouse steering button
#define INPUTCONTROL_CAMERA_OR_SELECT 0x4u  // camera / select button
#define INPUTCONTROL_MOUSE_BITS 0x7u
#define INPUTCONTROL_FORWARD 0x8u
#define INPUTCONTROL_BACKWARD 0x10u
#define INPUTCONTROL_STRAFE_LEFT 0x20u
#define INPUTCONTROL_STRAFE_RIGHT 0x40u
#define INPUTCONTROL_TURN_LEFT 0x80u
#define INPUTCONTROL_TURN_RIGHT 0x100u
#define INPUTCONTROL_PITCH_UP 0x200u
#define INPUTCONTROL_PITCH_DOWN 0x400u
#define INPUTCONTROL_AUTORUN 0x800u
// What has been started on the mover.
#define INPUTCONTROL_MOVING 0x1000u
#define INPUTCONTROL_STRAFING 0x2000u
#define INPUTCONTROL_TURNING 0x4000u
#define INPUTCONTROL_PITCHING 0x8000u

// A release of the only held mouse button counts as a click unless it came this
// late, or moved this far after the short delay.
#define INPUTCONTROL_DRAG_MS 800u
#define INPUTCONTROL_DRAG_MOTION 8.0f
#define INPUTCONTROL_DRAG_MOTION_MS 200u

// Which button went down first, for its click.
enum INPUTCLICKKIND : uint32_t {
  INPUTCLICK_NONE = 0,
  INPUTCLICK_CAMERA_OR_SELECT = 1,
  INPUTCLICK_TURN_OR_ACTION = 2,
};

class CGInputControl {
public:
  // The instance (fatal without one).
  static CGInputControl* GetActive();

  // Every bit released as its button or key would be (a held mouse button ends
  // mouse look and may click), without bringing the mover in line; a new
  // reference time.
  void Reset();
  // The active mover follows the bits at time; enabled 0 lets it go (the mover is
  // being replaced, or may not move).
  void SyncMover(uint32_t time, bool enabled);
  // The world frame's relative mouse motion while a bit is held.
  void OnMouseMotion(const CMouseEvent& event);
  // Every world-frame update: the joystick, when one is open.
  void Update(float elapsed);
  // The camera's facing and pitch for the mover while mouse steering.
  void SetFacingAndPitch(uint32_t time, float facing, float pitch, bool localOnly);
  bool IsMouseSteering() const;
  bool IsMouseTurning() const;
  // The last mouse button released at now was a drag, not a click.
  bool IsDrag(uint32_t now) const;

  // One bit on or off at time; a change brings the mover in line.
  void UpdateControlBit(uint32_t bit, bool on, uint32_t time, bool keep);
  // True when the bit changed; time is the event's (a button's press or release).
  bool SetControlBit(uint32_t bit, uint32_t time);
  bool ClearControlBit(uint32_t bit, bool keep, uint32_t time);

  // The game UI's control of the player: gaining it makes the active player the
  // active mover when there is none; losing it lets the active player go.
  static void SetActiveMover();
  static void ClearActiveMover();

  // Since when the player may not have moved: the instance's creation or the last
  // entry into the world (a movement key flags the movement tutorial for good).
  uint32_t GetLastMovementTime() const { return m_referenceTime; }

  uint32_t m_referenceTime = 0;
  uint32_t m_controlBits = 0;
  float m_mouseMotion[2] = {0.0f, 0.0f};
  uint32_t m_motionFrame = 0;
  uint32_t m_mouseDownTime = 0;
  uint32_t m_clickKind = INPUTCLICK_NONE;
  // The started forward/backward movement runs backward (set with INPUTCONTROL_MOVING).
  bool m_movingBackward = false;
};

// The instance's life: made (with the Joystick variable) at game start, freed at
// shutdown. A second instance, or shutdown without one, is fatal.
void InputControlInitialize();
void InputControlShutdown();
bool InputControlExists();
// The unit code's hooks: the active mover brought in line at a time, and let go
// before another replaces it (nothing without an instance).
void InputControlSyncActiveMover(uint32_t now);
void InputControlReleaseActiveMover(uint32_t now);

// The movement and mouse-button script functions the key bindings call.
void InputControlRegisterScriptFunctions();
void InputControlUnregisterScriptFunctions();
