// The server's movement messages applied to units, the active mover, its
// heartbeat and the outgoing movement message.
#include "UnitMovement.h"

#include <cmath>

#include "Base/CDataStore.h"
#include "MoveInfo.h"
#include "Movement.h"
#include "Net/NetClient.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "SErr.h"
#include "Services/SysMsg/SysMsg.h"
#include "UnitClientHooks.h"
#include "UnitMovementInternal.h"
#include "UnitTimers.h"
#include "UnitTracking.h"

using NQuorrel::C3Vector;

namespace {

// GUID of the unit whose movement this client reports; 0 means there is none. The heartbeat and
// the server's own knock-back look the unit up through it each time, so no pointer is kept to a
// unit that may have gone.
uint64_t s_activeMover;
// Non-zero exactly while a heartbeat is pending. UnitMoveHeartbeat zeroes it on expiry and
// UnitKillHeartbeat on cancelling; UnitReportBogusPosition reads it as "already reporting".
uint32_t s_heartbeatTimer;
// Time of the last outgoing movement message, the lower bound for the next one. It counts only
// once s_sentAny is set, since 0 is a possible time too.
uint32_t s_lastSentTime;
bool s_sentAny;

constexpr uint32_t kHeartbeatMs = 500;
// Bits of CMovement::m_flags; one of them is enough to hold back a received start of motion,
// strafe or jump.
constexpr uint32_t kImmobilized = 0x200 | MOVEFLAG_ROOTED;
// A bit of the unit's UNIT_FIELD_FLAGS, not of the movement flags. It holds back turning and
// pitching, which the immobilized bits leave alone.
constexpr uint32_t kStunned = 0x40000;

const char* const kHeartbeatText = "MOVEMENT|Movement heartbeat";

void HeartbeatMessage() { SysMsgAdd(kHeartbeatText, SYSMSG_INFO, SYSMSG_CAT_MOVEMENT); }

// Overwrites the handle without killing the old timer, so the handle must be 0 beforehand:
// RestartHeartbeat kills first, UnitMoveHeartbeat has just expired.
void StartHeartbeatTimer() { s_heartbeatTimer = UnitTimerAdd(kHeartbeatMs, UnitMoveHeartbeat, s_activeMover); }

// Marks the whole body as read, for a message that is dropped without being parsed.
void SkipToEnd(CDataStore& msg) { msg.m_read = msg.m_size; }

// Starts and stops of motion keep the mover in the active list only while it moves.
void LeaveActiveUnlessMoving(CMovement& m) {
  // Reads the flags as they are now, so it has to follow the call that ends the turn, pitch or
  // swim. A unit that stops turning while it still runs keeps its place in the list.
  if (!(m.m_flags & MOVEFLAG_MASK_MOVING)) MovementRemoveFromActiveList(m);
}

// True means the caller must drop the motion. The drop is logged but is no refusal:
// ApplyMoveMessage still returns true, so the message counts as handled.
bool Immobilized(CGUnit_C& unit) {
  if (!(unit.m_move.m_flags & kImmobilized)) return false;
  MovementFallLog("0x%016llX: Immobilized\n", static_cast<unsigned long long>(unit.m_guid));
  return true;
}

// The same contract as Immobilized, for turn and pitch starts.
bool Stunned(CGUnit_C& unit) {
  if (!(unit.m_obj[UNIT_FIELD_FLAGS] & kStunned)) return false;
  MovementFallLog("0x%016llX: Stunned\n", static_cast<unsigned long long>(unit.m_guid));
  return true;
}

// The speed a MSG_MOVE_SET_*_SPEED message sets.
void SetSpeed(CMovement& m, uint32_t opcode, float value) {
  switch (opcode) {
    case MSG_MOVE_SET_RUN_SPEED: MovementSetRunSpeed(m, value); break;
    case MSG_MOVE_SET_RUN_BACK_SPEED: MovementSetRunBackSpeed(m, value); break;
    case MSG_MOVE_SET_WALK_SPEED: MovementSetWalkSpeed(m, value); break;
    case MSG_MOVE_SET_SWIM_SPEED: MovementSetSwimSpeed(m, value); break;
    case MSG_MOVE_SET_SWIM_BACK_SPEED: MovementSetSwimBackSpeed(m, value); break;
    // The caller's case group lets six opcodes through; the one left over here is
    // MSG_MOVE_SET_TURN_RATE.
    default: MovementSetTurnRate(m, value); break;
  }
}

// Applies one received movement message to the unit; false when the opcode is
// not one of the movement messages of another mover.
bool ApplyMoveMessage(CGUnit_C& unit, uint32_t opcode, uint32_t now, const CMovementStatus& s, CDataStore& msg) {
  CMovement& m = unit.m_move;
  int32_t delay;
  // Hands the change with the sender's status to the movement code. True means it is due now and
  // the case below carries it out; on false the case leaves the unit as it is. The delay written
  // back is not used here.
  auto event = [&](uint32_t type, float value = 0.0f) {
    return MovementAdvanceOrQueue(m, now, s, type, &delay, value);
  };
  switch (opcode) {
    case MSG_MOVE_START_FORWARD:
    case MSG_MOVE_START_BACKWARD: {
      // Tested before event(), so a held unit gets neither the change nor a queued event for it.
      if (Immobilized(unit)) break;
      bool forward = opcode == MSG_MOVE_START_FORWARD;
      // The order of the && matters: the start is made only when the event is due, and the mover
      // joins the active list only when the start reports success.
      if (event(forward ? PMOVE_START_FORWARD : PMOVE_START_BACKWARD) && MovementStartMove(m, forward))
        MovementAddToActiveList(m);
      break;
    }
    case MSG_MOVE_STOP:
      // The stop animation needs all three: the event due, a stop that took effect, and a living
      // unit, so that a corpse does not move.
      if (event(PMOVE_STOP) && MovementStopMove(m) && UnitIsAlive(unit)) UnitPlay(unit, ANIM_STOP);
      break;
    case MSG_MOVE_START_STRAFE_LEFT:
    case MSG_MOVE_START_STRAFE_RIGHT: {
      if (Immobilized(unit)) break;
      bool left = opcode == MSG_MOVE_START_STRAFE_LEFT;
      if (event(left ? PMOVE_START_STRAFE_LEFT : PMOVE_START_STRAFE_RIGHT)) {
        // No result is tested here, unlike for forward motion: a strafe that is due always lists
        // the mover.
        MovementStartStrafe(m, left);
        MovementAddToActiveList(m);
      }
      break;
    }
    case MSG_MOVE_STOP_STRAFE:
      if (event(PMOVE_STOP_STRAFE) && MovementStopStrafe(m) && UnitIsAlive(unit)) UnitPlay(unit, ANIM_STOP);
      break;
    case MSG_MOVE_JUMP:
      if (Immobilized(unit)) break;
      if (event(PMOVE_JUMP) && MovementJump(m)) UnitPlay(unit, ANIM_JUMP_START);
      break;
    case MSG_MOVE_START_TURN_LEFT:
    case MSG_MOVE_START_TURN_RIGHT: {
      if (Stunned(unit)) break;
      bool left = opcode == MSG_MOVE_START_TURN_LEFT;
      if (event(left ? PMOVE_START_TURN_LEFT : PMOVE_START_TURN_RIGHT)) {
        MovementStartTurn(m, left);
        MovementAddToActiveList(m);
      }
      break;
    }
    case MSG_MOVE_STOP_TURN:
      if (event(PMOVE_STOP_TURN)) {
        MovementStopTurn(m);
        LeaveActiveUnlessMoving(m);
      }
      break;
    case MSG_MOVE_START_PITCH_UP:
    case MSG_MOVE_START_PITCH_DOWN: {
      if (Stunned(unit)) break;
      bool up = opcode == MSG_MOVE_START_PITCH_UP;
      if (event(up ? PMOVE_START_PITCH_UP : PMOVE_START_PITCH_DOWN)) {
        MovementStartPitch(m, up);
        MovementAddToActiveList(m);
      }
      break;
    }
    case MSG_MOVE_STOP_PITCH:
      if (event(PMOVE_STOP_PITCH)) {
        MovementStopPitch(m);
        LeaveActiveUnlessMoving(m);
      }
      break;
    case MSG_MOVE_SET_RUN_MODE:
    case MSG_MOVE_SET_WALK_MODE: {
      bool run = opcode == MSG_MOVE_SET_RUN_MODE;
      if (event(run ? PMOVE_SET_RUN_MODE : PMOVE_SET_WALK_MODE)) MovementSetRunMode(m, run);
      break;
    }
    case MSG_MOVE_TELEPORT:
      if (event(PMOVE_TELEPORT)) {
        // Position and facing come from the message, not from the unit. A unit that stands still
        // afterwards leaves the active list.
        MovementTeleport(m, s.position, s.facing);
        LeaveActiveUnlessMoving(m);
      }
      break;
    case MSG_MOVE_TELEPORT_ACK:
      // The acknowledgement goes out once, when the teleport is applied (the report
      // hook); without an event there is nothing to wait for.
      if (ClntObjMgrGetCreateFlag()) {
        UnitSendBareOpcode(MSG_MOVE_TELEPORT_ACK);
      } else {
        MovementAddEvent(m, now, s.position, s.facing);
      }
      break;
    case MSG_MOVE_START_SWIM:
      if (event(PMOVE_START_SWIM)) {
        MovementStartSwim(m);
        LeaveActiveUnlessMoving(m);
      }
      break;
    case MSG_MOVE_STOP_SWIM:
      if (event(PMOVE_STOP_SWIM)) {
        MovementStopSwim(m);
        // Leaving the water lists the mover even if it stands still, whereas entering it may take
        // a still mover off the list.
        MovementAddToActiveList(m);
      }
      break;
    case MSG_MOVE_SET_RUN_SPEED:
    case MSG_MOVE_SET_RUN_BACK_SPEED:
    case MSG_MOVE_SET_WALK_SPEED:
    case MSG_MOVE_SET_SWIM_SPEED:
    case MSG_MOVE_SET_SWIM_BACK_SPEED:
    case MSG_MOVE_SET_TURN_RATE: {
      float value = 0.0f;
      msg.GetFloat(value);
      // A read past the end leaves m_read beyond m_size, so the test must come before the value is
      // used; otherwise a cut message could set a speed of 0. The refusal's false makes the
      // handler return 0.
      if (msg.m_read > msg.m_size) return UnitRefuse(unit, opcode, "cut speed");
      // Speeds skip event(): they take effect at once, whatever is still queued for the mover.
      SetSpeed(m, opcode, value);
      break;
    }
    case MSG_MOVE_TOGGLE_COLLISION_CHEAT: {
      // The server never names the active mover here: its own collision stays.
      if (unit.IsActiveMover()) return UnitRefuse(unit, opcode, "collision switch of the active mover");
      // The opcode is the same for both directions; the sender's flags tell which one is meant.
      uint32_t type = (s.flags & MOVEFLAG_NO_COLLISION) ? PMOVE_COLLISION_OFF : PMOVE_COLLISION_ON;
      if (event(type)) MovementChangeCollision(m, type);
      break;
    }
    case MSG_MOVE_SET_FACING:
      // The facing travels with the event as its value as well, so that it is at hand when the
      // change is not made here. Pitch below does the same.
      if (event(PMOVE_SET_WORLD_FACING, s.facing)) {
        MovementSetWorldFacing(m, s.facing);
        LeaveActiveUnlessMoving(m);
      }
      break;
    case MSG_MOVE_SET_PITCH:
      if (event(PMOVE_SET_PITCH, s.pitch)) {
        MovementSetPitch(m, s.pitch);
        LeaveActiveUnlessMoving(m);
      }
      break;
    case MSG_MOVE_ROOT:
      // The root holds at once and does not wait for the event. The event after it only passes on
      // the sender's status, so its result is ignored.
      MovementRoot(m);
      event(PMOVE_RESERVED_35);
      break;
    // Clears this one bit and leaves the other motion flags standing; no event is made for it.
    case MSG_MOVE_UNROOT: m.m_flags &= ~uint32_t(MOVEFLAG_ROOTED); break;
    // A heartbeat changes no motion by itself; it only feeds the sender's status to the movement
    // code.
    case MSG_MOVE_HEARTBEAT: event(PMOVE_RESERVED_35); break;
    case MSG_MOVE_KNOCK_BACK: {
      float v[4] = {};
      msg.GetFloat(v[0]).GetFloat(v[1]).GetFloat(v[2]).GetFloat(v[3]);
      // One test after four reads is enough, because m_read stays past the end once a read has
      // overrun.
      if (msg.m_read > msg.m_size) return UnitRefuse(unit, opcode, "cut knock-back");
      if (MovementAdvanceOrQueue(m, now, s, PMOVE_KNOCK_BACK, &delay, v[0])) {
        // The fourth float changes sign on the way in: a body of 1, 0, 7, -8 passes 7 and 8 after
        // the array. UnitOnMoveKnockBack does the same, and the two must stay in step.
        if (MovementKnockBack(m, v, v[2], -v[3])) MovementAddToActiveList(m);
      }
      // Outside the test above, so the fall shows even when the knock-back itself is not applied
      // yet.
      UnitPlay(unit, ANIM_FALL);
      break;
    }
    case MSG_MOVE_HOVER: {
      bool on = s.flags & MOVEFLAG_HOVER;
      if (event(on ? PMOVE_HOVER_ON : PMOVE_HOVER_OFF)) {
        MovementSetHover(m, now, m.m_flags & MOVEFLAG_HOVER);
        MovementAddToActiveList(m);
      }
      break;
    }
    // False ends the message with 0 and without an animation. MSG_MOVE_SET_RAW_POSITION_ACK, which
    // is registered but has no case, ends up here.
    default: return false;
  }
  return true;
}

}  // namespace

// ---- shared helpers ----

CGUnit_C* UnitFind(uint64_t guid) {
  CGObject_C* object = ClntObjMgrObjectPtr(guid, __FILE__, __LINE__);
  // The type test guards the cast: a GUID that belongs to another kind of object gives null.
  return object && object->IsA(TYPEMASK_UNIT) ? static_cast<CGUnit_C*>(object) : nullptr;
}

// The field is an unsigned word, so it is compared as signed: 0xFFFFFFFF is -1 and counts as dead.
bool UnitIsAlive(const CGUnit_C& unit) { return int32_t(unit.m_obj[UNIT_FIELD_HEALTH]) > 0; }

void UnitPlay(CGUnit_C& unit, uint32_t animation) { unit.PlayAnimation(animation); }

void UnitBaseAnimation(CGUnit_C& unit) { unit.UpdateBaseAnimation(); }

// The constant false lets a caller log and leave in one statement; in a handler that returns
// int32_t it becomes 0, "skipped".
bool UnitRefuse(const CGUnit_C& unit, uint32_t opcode, const char* why) {
  ObjectClientLogProtocol("0x%016llX: movement message 0x%X refused: %s", static_cast<unsigned long long>(unit.m_guid),
                          opcode, why);
  return false;
}

void UnitSendBareOpcode(uint32_t opcode) {
  CDataStore msg;
  msg.Put32(opcode);
  msg.Finalize();
  ClntObjMgrSend(&msg);
}

// ---- the active mover ----

void UnitMovementReset() {
  UnitTrackingReset();
  s_activeMover = 0;
  // With this cleared the next message keeps its own time, even one earlier than the last time
  // sent before the reset.
  s_sentAny = false;
  s_lastSentTime = 0;
}

uint64_t UnitGetActiveMover() { return s_activeMover; }

// GUID 0 is refused first; without that it would match whenever no mover is set.
bool UnitIsActiveMover(uint64_t guid) { return guid && guid == s_activeMover; }

bool CGUnit_C::IsActiveMover() const { return UnitIsActiveMover(m_guid); }

// The server is told on every call, even when the mover stays the same; only the local hand-over
// is skipped then.
void UnitSetActiveMover(uint64_t guid) {
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_SET_ACTIVE_MOVER)).Put64(guid);
  msg.Finalize();
  ClntObjMgrSend(&msg);
  if (guid == s_activeMover) return;
  const UNITCLIENTHOOKS& hooks = UnitClientHooks();
  uint32_t now = MovementNow();
  // The old mover is wound down while s_activeMover still names it, so code reached from here that
  // asks IsActiveMover still gets true for it.
  if (CGUnit_C* old = UnitFind(s_activeMover)) {
    if (old->IsAutoMoving()) old->StopTracking(false, false);
    if (hooks.inputReleaseMover) hooks.inputReleaseMover(now);
  }
  // Set before the input sync and the heartbeat, because StartHeartbeatTimer and IsActiveMover
  // both read it.
  s_activeMover = guid;
  if (CGUnit_C* mover = UnitFind(guid)) {
    if (hooks.inputSyncMover) hooks.inputSyncMover(now);
    mover->RestartHeartbeat();
  }
}

void UnitClearActiveMover() {
  UnitKillHeartbeat();
  s_activeMover = 0;
}

// ---- outgoing ----

void CGUnit_C::SendMoveMessage(uint32_t time, uint32_t opcode, const float* trailing) {
  BRASK_VALIDATE(opcode < NUM_MSG_TYPES, "messageId < NUM_MSG_TYPES");
  // Remembers the facing and pitch that go out with this message.
  m_lastSentFacing = GetFacing();
  m_lastSentPitch = m_move.m_pitch;
  // Keeps sent times from running backwards. The signed difference survives the clock's wrap:
  // after 0xFFFFFFF0 a time of 0x10 differs by +32 and is kept, while 990 after 1000 gives -10 and
  // is sent as 1000.
  if (s_sentAny && int32_t(time - s_lastSentTime) < 0) time = s_lastSentTime;
  s_lastSentTime = time;
  s_sentAny = true;
  // Taken after the time is settled, so the block carries the corrected time and the flags as they
  // are at this moment.
  CMovementStatus status = MovementGetStatus(m_move, time);
  CDataStore msg;
  msg.Put32(opcode);
  MoveInfoWrite(msg, status);
  // An optional extra float behind the movement block; null sends none.
  if (trailing) msg.PutFloat(*trailing);
  msg.Finalize();
  ClntObjMgrSend(&msg);
}

// Kills before starting, as a second timer would overwrite the first one's handle. A still mover
// ends up without a timer; a moving one waits a full 500 ms from now.
void CGUnit_C::RestartHeartbeat() {
  UnitKillHeartbeat();
  if (m_move.m_flags & MOVEFLAG_MASK_MOVING) StartHeartbeatTimer();
}

// With now false this only moves the next heartbeat. With now true a message also goes out, and
// the timer restarted before it puts the next one about 500 ms later.
void CGUnit_C::SendHeartbeat(uint32_t time, bool now) {
  RestartHeartbeat();
  if (!now) return;
  SendMoveMessage(time, MSG_MOVE_HEARTBEAT);
  HeartbeatMessage();
}

int32_t UnitMoveHeartbeat(uint64_t) {
  // The timer has expired, so its handle is dropped before anything else; UnitKillHeartbeat would
  // otherwise kill a spent one.
  s_heartbeatTimer = 0;
  // The GUID given to the timer is ignored in favour of the present mover, which may have changed
  // since the timer was set.
  if (CGUnit_C* mover = UnitFind(s_activeMover)) {
    mover->SendMoveMessage(MovementNow(), MSG_MOVE_HEARTBEAT);
    HeartbeatMessage();
  }
  // Armed again even if no unit was found or the mover has stopped; the beat ends only through
  // UnitKillHeartbeat.
  StartHeartbeatTimer();
  return 0;
}

void UnitReportBogusPosition(CGUnit_C& unit) {
  // A pending timer already reports the position, so repeated calls do not send a message each.
  if (!unit.IsActiveMover() || s_heartbeatTimer || !unit.m_move.IsMoving()) return;
  unit.SendHeartbeat(MovementNow(), true);
}

void UnitKillHeartbeat() {
  if (!s_heartbeatTimer) return;
  UnitTimerKill(s_heartbeatTimer);
  s_heartbeatTimer = 0;
}

// ---- incoming ----

int32_t UnitOnMoveMessage(NETMESSAGE opcode, uint32_t time, uint64_t guid, CDataStore* msg) {
  CGUnit_C* unit = UnitFind(guid);
  if (!unit) {
    MovementFallLog("0x%016llX: Skipping move (0x%X) for unknown guid\n", static_cast<unsigned long long>(guid), time);
    SkipToEnd(*msg);
    return 0;
  }
  CMovementStatus status;
  MoveInfoRead(*msg, status);
  // The whole block is read first and tested once; nothing has touched the unit up to here.
  if (msg->m_read > msg->m_size) return UnitRefuse(*unit, opcode, "cut movement block");
  // Received moves are applied on the local clock; the message's own time only reaches the log
  // line above.
  uint32_t now = MovementNow();
  if (!ApplyMoveMessage(*unit, opcode, now, status, *msg)) return 0;
  // Also runs when the change was queued or the unit was held, since both count as applied.
  unit->OnMovementAnimation(opcode);
  return 1;
}

int32_t UnitOnMoveMessageWithGuid(void*, NETMESSAGE opcode, uint32_t time, CDataStore* msg) {
  uint64_t guid = 0;
  // The mover's GUID leads the body; the movement block follows and is read by UnitOnMoveMessage.
  msg->Get64(guid);
  if (msg->m_read > msg->m_size) {
    ObjectClientLogProtocol("movement message 0x%X refused: no mover", opcode);
    return 0;
  }
  return UnitOnMoveMessage(opcode, time, guid, msg);
}

int32_t UnitOnActiveMoverMessage(void*, NETMESSAGE opcode, uint32_t time, CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  // This body names no mover. The active player stands in, even when another unit is the active
  // mover.
  return UnitOnMoveMessage(opcode, time, ClntObjMgrGetActivePlayer(), msg);
}

int32_t UnitOnForceMoveMessage(void*, NETMESSAGE opcode, uint32_t time, CDataStore* msg) {
  uint64_t guid = 0;
  msg->Get64(guid);
  // A cut body and an unknown unit are treated alike: consumed without a log line.
  CGUnit_C* unit = msg->m_read > msg->m_size ? nullptr : UnitFind(guid);
  if (!unit) return 1;
  CMovement& m = unit->m_move;
  const UNITCLIENTHOOKS& hooks = UnitClientHooks();
  switch (opcode) {
    case SMSG_MOVE_WATER_WALK:
    case SMSG_MOVE_LAND_WALK: MovementSetWaterWalking(m, opcode == SMSG_MOVE_WATER_WALK); break;
    case SMSG_FORCE_SPEED_CHANGE:
    case SMSG_FORCE_SWIM_SPEED_CHANGE: {
      float speed = 0.0f;
      msg->GetFloat(speed);
      // The comma drops UnitRefuse's false and returns 1: a cut forced change counts as consumed,
      // unlike the refusals in ApplyMoveMessage.
      if (msg->m_read > msg->m_size) return UnitRefuse(*unit, opcode, "cut speed"), 1;
      uint32_t type = opcode == SMSG_FORCE_SPEED_CHANGE ? PMOVE_SET_RUN_SPEED : PMOVE_SET_SWIM_SPEED;
      // The speed is not set here but added as an event at the message's time, like the fall and
      // hover changes below.
      MovementAddEvent(m, time, type, speed, nullptr);
      break;
    }
    case SMSG_FORCE_MOVE_ROOT:
      // Rooted first, acknowledged second: SendMoveMessage reads the flags from the unit, so the
      // acknowledgement shows the new state. Unrooting keeps the same order.
      MovementRoot(m);
      unit->SendMoveMessage(time, CMSG_FORCE_MOVE_ROOT_ACK);
      if (hooks.inputSyncMover) hooks.inputSyncMover(time);
      break;
    case SMSG_FORCE_MOVE_UNROOT:
      m.m_flags &= ~uint32_t(MOVEFLAG_ROOTED);
      unit->SendMoveMessage(time, CMSG_FORCE_MOVE_UNROOT_ACK);
      if (hooks.inputSyncMover) hooks.inputSyncMover(time);
      break;
    case SMSG_MOVE_FEATHER_FALL:
    case SMSG_MOVE_NORMAL_FALL:
      MovementAddEvent(m, time, opcode == SMSG_MOVE_FEATHER_FALL ? PMOVE_FEATHER_FALL_ON : PMOVE_FEATHER_FALL_OFF);
      break;
    case SMSG_MOVE_SET_HOVER:
    case SMSG_MOVE_UNSET_HOVER:
      MovementAddEvent(m, time, opcode == SMSG_MOVE_SET_HOVER ? PMOVE_HOVER_ON : PMOVE_HOVER_OFF);
      break;
    default: return 0;
  }
  return 1;
}

int32_t UnitOnMoveKnockBack(void*, NETMESSAGE, uint32_t time, CDataStore* msg) {
  float v[4] = {};
  msg->GetFloat(v[0]).GetFloat(v[1]).GetFloat(v[2]).GetFloat(v[3]);
  if (msg->m_read > msg->m_size) {
    ObjectClientLogProtocol("knock-back refused: cut body");
    return 1;
  }
  // The body has no GUID, so the push goes to the active mover; without one it is dropped. The
  // sign of the fourth float is turned as in ApplyMoveMessage.
  if (CGUnit_C* mover = UnitFind(s_activeMover)) MovementAddEvent(mover->m_move, time, v, v[2], -v[3], nullptr);
  return 1;
}

int32_t UnitOnMountSpecialAnim(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  uint64_t guid = 0;
  msg->Get64(guid);
  CGUnit_C* unit = msg->m_read > msg->m_size ? nullptr : UnitFind(guid);
  // The active player is left out, as is a unit standing in liquid deeper than half its collision
  // height.
  if (unit && !unit->IsSubmerged() && !unit->IsActivePlayer()) unit->OnMovementEvent();
  return 1;
}

int32_t UnitOnAIReaction(void*, NETMESSAGE opcode, uint32_t, CDataStore* msg) {
  BRASK_VALIDATE(opcode == SMSG_AI_REACTION, "msgId == SMSG_AI_REACTION");
  uint64_t guid = 0;
  uint32_t reaction = 0;
  msg->Get64(guid).Get32(reaction);
  CGUnit_C* unit = msg->m_read > msg->m_size ? nullptr : UnitFind(guid);
  if (!unit) return 1;
  // Reactions 0 to 4 are accepted, but only 0 and 2 make a sound; 1, 3 and 4 pass silently.
  if (reaction >= 5) {
    UnitRefuse(*unit, opcode, "unknown reaction");
    return 1;
  }
  if (reaction == 0) unit->PlayUnitSound(11, 0, 0);
  if (reaction == 2) unit->PlayUnitSound(9, 0, 0);
  return 1;
}

int32_t UnitOnStandStateChangeFailure(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  // The server refused a request: the unit's own state shows again.
  uint64_t guid = 0;
  uint32_t state = 0;
  msg->Get64(guid).Get32(state);
  if (msg->m_read > msg->m_size) {
    ObjectClientLogProtocol("SMSG_STANDSTATE_CHANGE_FAILURE refused: cut body");
    return 1;
  }
  CGObject_C* object = ClntObjMgrFindObject(guid);
  // The type is tested before the cast, as in UnitFind; an object that is unknown or no unit is
  // ignored.
  if (object && object->IsA(TYPEMASK_UNIT)) static_cast<CGUnit_C*>(object)->RestoreStandState(state);
  return 1;
}

// ---- registration ----

namespace {

// One row per registered opcode. Registering and unregistering walk the same table, so a row added
// here is also removed again.
struct MoveHandler {
  NETMESSAGE opcode;
  MESSAGE_HANDLER handler;
};

// The unit code's order.
const MoveHandler kHandlers[] = {
    {MSG_MOVE_START_FORWARD, UnitOnMoveMessageWithGuid},
    {MSG_MOVE_START_BACKWARD, UnitOnMoveMessageWithGuid},
    {MSG_MOVE_STOP, UnitOnMoveMessageWithGuid},
    {MSG_MOVE_START_STRAFE_LEFT, UnitOnMoveMessageWithGuid},
    {MSG_MOVE_START_STRAFE_RIGHT, UnitOnMoveMessageWithGuid},
    {MSG_MOVE_STOP_STRAFE, UnitOnMoveMessageWithGuid},
    {MSG_MOVE_JUMP, UnitOnMoveMessageWithGuid},
    {MSG_MOVE_START_TURN_LEFT, UnitOnMoveMessageWithGuid},
    {MSG_MOVE_START_TURN_RIGHT, UnitOnMoveMessageWithGuid},
    {MSG_MOVE_STOP_TURN, UnitOnMoveMessageWithGuid},
    {MSG_MOVE_SET_RUN_MODE, UnitOnMoveMessageWithGuid},
    {MSG_MOVE_SET_WALK_MODE, UnitOnMoveMessageWithGuid},
    {MSG_MOVE_TELEPORT, UnitOnMoveMessageWithGuid},
    {MSG_MOVE_SET_FACING, UnitOnMoveMessageWithGuid},
    {MSG_MOVE_SET_PITCH, UnitOnMoveMessageWithGuid},
    {MSG_MOVE_TOGGLE_COLLISION_CHEAT, UnitOnMoveMessageWithGuid},
    {MSG_MOVE_SET_RUN_SPEED, UnitOnMoveMessageWithGuid},
    {MSG_MOVE_SET_RUN_BACK_SPEED, UnitOnMoveMessageWithGuid},
    {MSG_MOVE_SET_WALK_SPEED, UnitOnMoveMessageWithGuid},
    {MSG_MOVE_SET_SWIM_SPEED, UnitOnMoveMessageWithGuid},
    {MSG_MOVE_SET_SWIM_BACK_SPEED, UnitOnMoveMessageWithGuid},
    {MSG_MOVE_SET_TURN_RATE, UnitOnMoveMessageWithGuid},
    {MSG_MOVE_ROOT, UnitOnMoveMessageWithGuid},
    {MSG_MOVE_UNROOT, UnitOnMoveMessageWithGuid},
    {MSG_MOVE_START_SWIM, UnitOnMoveMessageWithGuid},
    {MSG_MOVE_STOP_SWIM, UnitOnMoveMessageWithGuid},
    {MSG_MOVE_START_PITCH_UP, UnitOnMoveMessageWithGuid},
    {MSG_MOVE_START_PITCH_DOWN, UnitOnMoveMessageWithGuid},
    {MSG_MOVE_STOP_PITCH, UnitOnMoveMessageWithGuid},
    {MSG_MOVE_HEARTBEAT, UnitOnMoveMessageWithGuid},
    {MSG_MOVE_TELEPORT_ACK, UnitOnMoveMessageWithGuid},
    {MSG_MOVE_SET_RAW_POSITION_ACK, UnitOnActiveMoverMessage},
    {SMSG_MONSTER_MOVE, UnitOnMonsterMoveMessage},
    {SMSG_FORCE_SPEED_CHANGE, UnitOnForceMoveMessage},
    {SMSG_FORCE_SWIM_SPEED_CHANGE, UnitOnForceMoveMessage},
    {SMSG_FORCE_MOVE_ROOT, UnitOnForceMoveMessage},
    {SMSG_FORCE_MOVE_UNROOT, UnitOnForceMoveMessage},
    {SMSG_MOVE_WATER_WALK, UnitOnForceMoveMessage},
    {SMSG_MOVE_LAND_WALK, UnitOnForceMoveMessage},
    {SMSG_MOVE_FEATHER_FALL, UnitOnForceMoveMessage},
    {SMSG_MOVE_NORMAL_FALL, UnitOnForceMoveMessage},
    {SMSG_MOVE_SET_HOVER, UnitOnForceMoveMessage},
    {SMSG_MOVE_UNSET_HOVER, UnitOnForceMoveMessage},
    {SMSG_MOUNTSPECIAL_ANIM, UnitOnMountSpecialAnim},
    {SMSG_AI_REACTION, UnitOnAIReaction},
    {SMSG_MOVE_KNOCK_BACK, UnitOnMoveKnockBack},
    {MSG_MOVE_KNOCK_BACK, UnitOnMoveMessageWithGuid},
    {MSG_MOVE_HOVER, UnitOnMoveMessageWithGuid},
    {SMSG_STANDSTATE_CHANGE_FAILURE, UnitOnStandStateChangeFailure},
};

}  // namespace

void UnitMovementRegisterHandlers(NetClient* connection) {
  // The null is the handlers' first parameter, which they leave unused; their state is in this
  // file's statics and in the units.
  for (const MoveHandler& h : kHandlers) NetClientSetMessageHandler(connection, h.opcode, h.handler, nullptr);
}

void UnitMovementUnregisterHandlers(NetClient* connection) {
  for (const MoveHandler& h : kHandlers) NetClientClearMessageHandler(connection, h.opcode);
}
