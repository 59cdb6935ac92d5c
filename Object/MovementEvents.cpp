// The mover's event queue: queuing in time order, applying the events that are
// due, and flushing them all at once.
#include "Movement.h"
#include "MovementInternal.h"

namespace {

// Keeps each mover's events sorted by time and turns them into calls on the movement commands. The
// MovementAddEvent overloads fill an event from a shared free list, and Enqueue sorts it in and
// puts the mover on the active list. MovementProcessEvents takes the due events from the head,
// applies and reports them, then lays any attached status over the result. MovementFlushEvents
// empties the queue regardless of time, but carries out only modes, speeds, feather fall, hover
// and teleports.
CPlayerMoveEvent* NewEvent(CMovement& m, uint32_t time, uint32_t type) {
  MOVEMENT_CHECK(&m, type < NUM_PMOVE_EVTS, "uint(eventType) < NUM_PMOVE_EVTS");
  CMovementGlobals& g = MovementGlobals();
  CPlayerMoveEvent* e = g.freeEvents.Head();
  if (e) {
    // A recycled event leaves the free list and is then reset, so no field from its last use, such
    // as hasStatus, carries over.
    g.freeEvents.UnlinkNode(e);
    *e = CPlayerMoveEvent();
  } else {
    e = new CPlayerMoveEvent();
  }
  e->time = time;
  e->type = type;
  return e;
}

void CopyStatus(CPlayerMoveEvent& e, const CMovementStatus* status) {
  // Without a status hasStatus stays unset, and MovementProcessEvents then leaves the mover as the
  // operation made it.
  if (!status) return;
  e.transport = status->transport;
  e.flags = status->flags & MOVEFLAG_MASK_SERVER_SEND;
  // On a transport the relative position and facing are taken, which is how the mover itself
  // stores them.
  e.position = status->transport ? status->transportPosition : status->position;
  e.facing = status->transport ? status->transportFacing : status->facing;
  e.pitch = status->pitch;
  e.hasStatus = 1;
}

// Equal times stay in arrival order.
void Enqueue(CMovement& m, CPlayerMoveEvent* e) {
  // The signed difference keeps the order right when the clock wraps: an event at 0xFFFFFFF0
  // compared with a new one at 0x10 gives -32, so it counts as earlier and is passed over.
  CPlayerMoveEvent* at = m.m_moveQueue.Head();
  while (at && int32_t(at->time - e->time) <= 0) at = m.m_moveQueue.Next(at);
  m.m_moveQueue.LinkNode(e, BTPL_LINK_BEFORE, at);
  MovementAddToActiveList(m);
}

// Does nothing without a hook. An opcode of 0 is passed on like any other, so callers that want
// silence must skip the call.
void Report(const CMovement& m, uint32_t opcode) {
  if (MovementHooks().reportEvent) MovementHooks().reportEvent(MovementGlobals().currentTime, m.Guid(), opcode);
}

void ApplyEventStatus(CMovement& m, const CPlayerMoveEvent& e) {
  // Only the bits in MOVEFLAG_KEEP_CLIENT survive from the mover; the status decides the rest.
  m.m_flags = (m.m_flags & MOVEFLAG_KEEP_CLIENT) | e.flags;
  m.m_position = e.position;
  m.m_facing = e.facing;
  m.m_pitch = e.pitch;
  MovementRelinkTransport(m, e.transport);
  // The falling test sees the flags just taken over. The start height is worked out again because
  // the height has changed under a fall already in progress.
  if (m.IsFalling()) m.m_fallStartElevation = Movement::GetFallStartHeight(m, uint32_t(m.m_timeFallen));
  MovementUpdateAnchors(m);
}

// Events that end a spline path.
bool DropsSpline(uint32_t type) {
  // These range tests rely on the order of the event types, so a type inserted in the middle can
  // change which events end a spline. Mode and speed changes leave the path running.
  return type <= PMOVE_STOP_PITCH || (type >= PMOVE_SET_WORLD_FACING && type <= PMOVE_SET_PITCH) ||
         type == PMOVE_TOGGLE_COLLISION || type == PMOVE_KNOCK_BACK || type == PMOVE_TELEPORT;
}

// The speed events 24..29: the setter and its report (0 for none).
int32_t SetSpeedOf(CMovement& m, uint32_t type, float value, uint32_t* opcode) {
  *opcode = 0;
  switch (type) {
    case PMOVE_SET_RUN_SPEED: *opcode = 227; return MovementSetRunSpeed(m, value);
    case PMOVE_SET_RUN_BACK_SPEED: return MovementSetRunBackSpeed(m, value);
    case PMOVE_SET_WALK_SPEED: return MovementSetWalkSpeed(m, value);
    case PMOVE_SET_SWIM_SPEED: *opcode = 229; return MovementSetSwimSpeed(m, value);
    case PMOVE_SET_SWIM_BACK_SPEED: return MovementSetSwimBackSpeed(m, value);
    // Takes the turn rate and whatever else has no case above. ApplyEvent sends its unlisted types
    // here, so a new event type needs its own case there or its value would become the turn rate.
    default: return MovementSetTurnRate(m, value);
  }
}

// Applies one event's operation and reports it as its type says.
void ApplyEvent(CMovement& m, const CPlayerMoveEvent& e) {
  uint32_t now = MovementGlobals().currentTime;
  // Indexed by event type for commands that are reported only if they took effect. A strafe start
  // put off during a fall returns 0 and so sends nothing at that moment.
  const uint32_t ifApplied[8] = {181, 182, 183, 184, 185, 186, 0, 187};
  int32_t applied = 0;
  switch (e.type) {
    case PMOVE_START_FORWARD:
    case PMOVE_START_BACKWARD: applied = MovementStartMove(m, e.type == PMOVE_START_FORWARD); break;
    case PMOVE_STOP: applied = MovementStopMove(m); break;
    case PMOVE_START_STRAFE_LEFT:
    case PMOVE_START_STRAFE_RIGHT: applied = MovementStartStrafe(m, e.type == PMOVE_START_STRAFE_LEFT); break;
    case PMOVE_STOP_STRAFE: applied = MovementStopStrafe(m); break;
    case PMOVE_FALL:
      // A fall goes to a different hook, and only when it really started; it never reaches the
      // table.
      if (MovementStartFall(m) && MovementHooks().moverEvent) MovementHooks().moverEvent(m.Guid(), now);
      return;
    case PMOVE_JUMP: applied = MovementJump(m); break;
    case PMOVE_START_TURN_LEFT:
    // Turn, pitch, mode, facing and swim events are reported whatever the command did; a pitch
    // start refused outside water still sends its opcode.
    case PMOVE_START_TURN_RIGHT: MovementStartTurn(m, e.type == PMOVE_START_TURN_LEFT); return Report(m, 180 + e.type);
    case PMOVE_STOP_TURN: MovementStopTurn(m); return Report(m, 190);
    case PMOVE_START_PITCH_UP:
    case PMOVE_START_PITCH_DOWN: MovementStartPitch(m, e.type == PMOVE_START_PITCH_UP); return Report(m, 180 + e.type);
    case PMOVE_STOP_PITCH: MovementStopPitch(m); return Report(m, 193);
    case PMOVE_SET_RUN_MODE:
    case PMOVE_SET_WALK_MODE: MovementSetRunMode(m, e.type == PMOVE_SET_RUN_MODE); return Report(m, 180 + e.type);
    case PMOVE_SET_WORLD_FACING: MovementSetWorldFacing(m, e.facing); return Report(m, 218);
    case PMOVE_SET_FACING: MovementSetFacing(m, e.facing); return Report(m, 218);
    case PMOVE_SET_PITCH: MovementSetPitch(m, e.pitch); return Report(m, 219);
    case PMOVE_START_SWIM: MovementStartSwim(m); return Report(m, 202);
    case PMOVE_STOP_SWIM: MovementStopSwim(m); return Report(m, 203);
    case PMOVE_TOGGLE_COLLISION: MovementChangeCollision(m, e.type); return Report(m, 217);
    case PMOVE_COLLISION_ON:
    case PMOVE_COLLISION_OFF: MovementChangeCollision(m, e.type); return Report(m, 0);
    case PMOVE_KNOCK_BACK: {
      // The four values are unpacked in the order the knock back overload of MovementAddEvent
      // stored them: direction, horizontal speed, vertical velocity.
      const float direction[2] = {e.value, e.value2};
      MovementKnockBack(m, direction, e.value3, e.value4);
      return Report(m, 238);
    }
    case PMOVE_FEATHER_FALL_ON:
    case PMOVE_FEATHER_FALL_OFF: MovementSetFeatherFall(m, now, e.type == PMOVE_FEATHER_FALL_ON); return;
    case PMOVE_HOVER_ON:
    case PMOVE_HOVER_OFF: MovementSetHover(m, now, e.type == PMOVE_HOVER_ON); return Report(m, 244);
    case PMOVE_RESERVED_35: return;
    case PMOVE_TELEPORT: MovementTeleport(m, e.position, e.facing); return Report(m, 199);
    default: {
      uint32_t opcode;
      // The setter's result is not looked at, so the report goes out even if the speed was refused
      // or unchanged.
      SetSpeedOf(m, e.type, e.value, &opcode);
      return Report(m, opcode);
    }
  }
  if (applied) Report(m, ifApplied[e.type]);
}

}  // namespace

void MovementAddEvent(CMovement& m, uint32_t time, uint32_t type) { Enqueue(m, NewEvent(m, time, type)); }

void MovementAddEvent(CMovement& m, uint32_t time, uint32_t type, float angle) {
  CPlayerMoveEvent* e = NewEvent(m, time, type);
  // One angle serves two fields: a pitch event reads e.pitch, the facing events read e.facing.
  if (type == PMOVE_SET_PITCH) {
    e->pitch = angle;
  } else {
    e->facing = angle;
  }
  Enqueue(m, e);
}

void MovementAddEvent(CMovement& m, uint32_t time, const NQuorrel::C3Vector& position, float facing) {
  CPlayerMoveEvent* e = NewEvent(m, time, PMOVE_TELEPORT);
  e->position = position;
  e->facing = facing;
  Enqueue(m, e);
}

// The value is what the speed events read. The status may be null.
void MovementAddEvent(CMovement& m, uint32_t time, uint32_t type, float value, const CMovementStatus* status) {
  CPlayerMoveEvent* e = NewEvent(m, time, type);
  e->value = value;
  CopyStatus(*e, status);
  Enqueue(m, e);
}

void MovementAddEvent(CMovement& m, uint32_t time, const float direction[2], float horizontalSpeed,
                      float verticalVelocity, const CMovementStatus* status) {
  CPlayerMoveEvent* e = NewEvent(m, time, PMOVE_KNOCK_BACK);
  e->value = direction[0];
  e->value2 = direction[1];
  e->value3 = horizontalSpeed;
  e->value4 = verticalVelocity;
  CopyStatus(*e, status);
  Enqueue(m, e);
}

bool MovementProcessEvents(CMovement& m, uint32_t time) {
  while (CPlayerMoveEvent* e = m.m_moveQueue.Head()) {
    // The queue is sorted, so the first event still in the future ends the loop. An event timed
    // exactly at the given time is due.
    if (int32_t(e->time - time) > 0) break;
    // Copied and freed before it is applied, so a command that touches the queue finds this event
    // already gone.
    CPlayerMoveEvent ev = *e;
    MovementFreeEvent(e);
    if (DropsSpline(ev.type)) MovementDropSpline(m);
    ApplyEvent(m, ev);
    // The status comes after the operation and overrides its flags, position and angles.
    if (ev.hasStatus) ApplyEventStatus(m, ev);
  }
  // True while the mover still has something to do: events waiting, or movement under way.
  return !m.m_moveQueue.IsEmpty() || m.IsMoving();
}

void MovementFlushEvents(CMovement& m) {
  while (CPlayerMoveEvent* e = m.m_moveQueue.Head()) {
    CPlayerMoveEvent ev = *e;
    MovementFreeEvent(e);
    uint32_t opcode = 0;
    switch (ev.type) {
      case PMOVE_SET_RUN_MODE:
      case PMOVE_SET_WALK_MODE: MovementSetRunMode(m, ev.type == PMOVE_SET_RUN_MODE); break;
      case PMOVE_SET_RUN_SPEED:
      case PMOVE_SET_RUN_BACK_SPEED:
      case PMOVE_SET_WALK_SPEED:
      case PMOVE_SET_SWIM_SPEED:
      case PMOVE_SET_SWIM_BACK_SPEED:
      case PMOVE_SET_TURN_RATE:
        SetSpeedOf(m, ev.type, ev.value, &opcode);
        // Only the run and swim speeds have an opcode; for the others it stays 0 and no report is
        // made here, unlike in ApplyEvent.
        if (opcode) Report(m, opcode);
        break;
      case PMOVE_FEATHER_FALL_ON:
      case PMOVE_FEATHER_FALL_OFF:
        MovementSetFeatherFall(m, MovementGlobals().currentTime, ev.type == PMOVE_FEATHER_FALL_ON);
        break;
      case PMOVE_HOVER_ON:
      case PMOVE_HOVER_OFF:
        MovementSetHover(m, MovementGlobals().currentTime, ev.type == PMOVE_HOVER_ON);
        Report(m, 244);
        break;
      // Made as well as acknowledged: an acknowledged teleport left undone would keep the
      // mover where the server no longer has it (a root arriving right after it).
      case PMOVE_TELEPORT:
        MovementTeleport(m, ev.position, ev.facing);
        Report(m, 199);
        break;
      // Starts, stops, jumps, turns, swimming, collision changes and knock backs are dropped
      // without a report. An attached status is not applied for any flushed event.
      default: break;
    }
  }
}

void MovementStopAll(CMovement& m) {
  MovementFlushEvents(m);
  // Removed after the flush, so the mover ends up off the list whatever the flushed events did.
  // Its direction flags are not cleared here, unlike in MovementRoot.
  MovementRemoveFromActiveList(m);
}
