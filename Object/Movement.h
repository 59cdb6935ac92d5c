// CMovement: the movement state of one mover (every unit), shared in form with the
// world server: position, facing, pitch, flags, the anchors of the current stretch,
// speeds, fall, spline and transport state, and a time-ordered event queue. The
// position at a time is the anchor plus a displacement plotted in closed form
// (straight lines, arcs, Catmull-Rom splines), applied directly while no world
// collision is present.
//
// Received data never reaches an assertion: zero speeds or turn rates keep the
// previous value, a spline of fewer than 4 points or a duration of 0 is refused
// (the mover stops where it is); each writes one line to "connection.log" through
// the host's log hook.
//
// Threads: main thread only. The host creates the globals before any mover and
// destroys them after the last one (MovementGlobalsCreate / MovementGlobalsDestroy).
#pragma once

#include <cstdint>

#include "BTPLList.h"
#include "MovementTypes.h"
#include "Quorrel/C3Spline.h"

class CDataStore;
class CMovement;

// Fall physics.
#define MOVEMENT_GRAVITY 19.291103f
// The terminal velocities a mover starts with (yards per second; settable below).
#define MOVEMENT_TERMINAL_VELOCITY 60.148003f
#define MOVEMENT_FEATHER_TERMINAL_VELOCITY 7.0f
#define MOVEMENT_JUMP_VELOCITY (-7.955547f)
#define MOVEMENT_SWIM_JUMP_VELOCITY (-9.096748f)
// Longest step of one update; longer idle gaps are cut to it.
#define MOVEMENT_MAX_STEP_MS 250u
// Teleports farther than this (squared 900) preload the map around the target.
#define MOVEMENT_FAR_TELEPORT_SQ 900.0f

enum PMOVE_EVENT : uint32_t {
  PMOVE_START_FORWARD = 0,
  PMOVE_START_BACKWARD = 1,
  PMOVE_STOP = 2,
  PMOVE_START_STRAFE_LEFT = 3,
  PMOVE_START_STRAFE_RIGHT = 4,
  PMOVE_STOP_STRAFE = 5,
  PMOVE_FALL = 6,
  PMOVE_JUMP = 7,
  PMOVE_START_TURN_LEFT = 8,
  PMOVE_START_TURN_RIGHT = 9,
  PMOVE_STOP_TURN = 10,
  PMOVE_START_PITCH_UP = 11,
  PMOVE_START_PITCH_DOWN = 12,
  PMOVE_STOP_PITCH = 13,
  PMOVE_SET_RUN_MODE = 14,
  PMOVE_SET_WALK_MODE = 15,
  PMOVE_SET_WORLD_FACING = 16,
  PMOVE_SET_FACING = 17,
  PMOVE_SET_PITCH = 18,
  PMOVE_START_SWIM = 19,
  PMOVE_STOP_SWIM = 20,
  PMOVE_TOGGLE_COLLISION = 21,
  PMOVE_COLLISION_ON = 22,
  PMOVE_COLLISION_OFF = 23,
  PMOVE_SET_RUN_SPEED = 24,
  PMOVE_SET_RUN_BACK_SPEED = 25,
  PMOVE_SET_WALK_SPEED = 26,
  PMOVE_SET_SWIM_SPEED = 27,
  PMOVE_SET_SWIM_BACK_SPEED = 28,
  PMOVE_SET_TURN_RATE = 29,
  PMOVE_KNOCK_BACK = 30,
  PMOVE_FEATHER_FALL_ON = 31,
  PMOVE_FEATHER_FALL_OFF = 32,
  PMOVE_HOVER_ON = 33,
  PMOVE_HOVER_OFF = 34,
  PMOVE_RESERVED_35 = 35,
  PMOVE_TELEPORT = 36,
  NUM_PMOVE_EVTS = 37,
};

struct CPlayerMoveEvent : TSLinkedNode<CPlayerMoveEvent> {
  uint32_t time = 0;
  uint32_t type = 0;
  NQuorrel::C3Vector position;
  float facing = 0.0f;
  float pitch = 0.0f;
  uint64_t transport = 0;
  uint32_t flags = 0;
  float value = 0.0f;   // new speed or rate; knock-back direction x
  float value2 = 0.0f;  // knock-back direction y
  float value3 = 0.0f;  // knock-back horizontal speed
  float value4 = 0.0f;  // knock-back vertical velocity (negative is up)
  uint8_t hasStatus = 0;
};

// The path a spline mover follows.
struct CMovementSpline : CMovementSplineHead {
  NQuorrel::C3Spline_CatmullRom spline;
};

// What the movement code needs of its host. Every entry may be null: a null
// notice is not sent, a null question answers "no" (no transport, no hit, no
// position, not controlled).
struct MOVEMENTHOOKS {
  void (*logLine)(const char* text);                                   // refused server data
  void (*afterUpdate)(uint64_t guid, uint32_t time);                   // a mover moved
  void (*bogusPosition)(uint64_t guid);                                // position became invalid
  void (*preload)(uint64_t guid, const NQuorrel::C3Vector& position);  // far teleport
  void (*reportEvent)(uint32_t time, uint64_t guid, uint32_t opcode);  // an event was applied
  // A transport's world position and facing; false when the GUID is no transport.
  bool (*transportFrame)(uint64_t guid, NQuorrel::C3Vector* position, float* facing);
  // Moves every registered transport before the movers of an idle pass.
  void (*advanceTransports)(uint32_t time, float seconds);
  void (*moverEvent)(uint64_t guid, uint32_t time);         // a fall, jump or similar began
  void (*cameraFollow)(uint64_t guid, uint64_t transport);  // the camera rides along
  // The mover joins (transport != 0) or leaves a transport's passengers.
  void (*transportAttach)(CMovement& m, uint64_t transport);
  // Whether the transport still holds a point (in its frame) after a collision.
  bool (*pointInsideTransport)(uint64_t transport, const NQuorrel::C3Vector& point);
  bool (*nearWaterSurface)(uint64_t guid);  // a swimmer may jump out
  bool (*isPlayerControlled)(uint64_t guid);
  bool (*isActiveMover)(uint64_t guid);
  bool (*objectPosition)(uint64_t guid, NQuorrel::C3Vector* position);  // a known object's world position
  void (*flagsChanged)(uint64_t guid, uint32_t opcode, uint32_t time);  // motion changed in a step
  void (*landed)(uint64_t guid, uint32_t time, uint32_t oldFlags, bool hadJump);
  bool (*isGhost)(uint64_t guid);  // ghosts collide with the ghost-only geometry too
};
// Installs the table (copied); null restores the empty one.
void MovementSetHooks(const MOVEMENTHOOKS* hooks);
const MOVEMENTHOOKS& MovementHooks();

class CMovement {
public:
  CMovement(const NQuorrel::C3Vector& position, float facing, const uint64_t* guid);
  ~CMovement();
  CMovement(const CMovement&) = delete;
  CMovement& operator=(const CMovement&) = delete;

  bool IsMoving() const { return (m_flags & MOVEFLAG_MASK_MOVING) != 0; }
  bool IsFalling() const { return (m_flags & MOVEFLAG_FALLING) != 0; }
  bool IsSplineMover() const { return m_spline && !(m_spline->flags & SPLINEFLAG_FINISHED); }
  bool IsSplineFlyer() const { return IsSplineMover() && (m_spline->flags & SPLINEFLAG_FLYER); }
  uint64_t Guid() const { return m_guid ? *m_guid : 0; }

  TSLink<CMovement> m_activeLink;
  TSLink<CMovement> m_passengerLink;  // kept by the transport it rides
  NQuorrel::C3Vector m_position;
  float m_facing = 0.0f;
  float m_pitch = 0.0f;
  NQuorrel::C3Vector m_up{0.0f, 0.0f, 1.0f};
  const uint64_t* m_guid = nullptr;
  uint64_t m_transportGUID = 0;
  uint32_t m_flags = MOVEFLAG_SPEED_DIRTY;
  NQuorrel::C3Vector m_anchorPosition;
  float m_anchorFacing = 0.0f;
  float m_anchorPitch = 0.0f;
  uint32_t m_timeMoved = 0;
  NQuorrel::C3Vector m_direction;
  float m_groundDir[2] = {1.0f, 0.0f};
  float m_pitchCos = 1.0f;
  float m_pitchSin = 0.0f;
  int32_t m_timeFallen = 0;
  float m_fallStartElevation = 0.0f;
  float m_stepUpElevation = 0.0f;
  float m_currentSpeed = 0.0f;
  float m_walkSpeed = 0.0f;
  float m_runSpeed = 0.0f;
  float m_runBackSpeed = 0.0f;
  float m_swimSpeed = 0.0f;
  float m_swimBackSpeed = 0.0f;
  float m_turnRate = 0.0f;
  float m_collisionRadius = 0.33333334f;
  float m_collisionHeight = 2.0277779f;
  float m_stepHeight = 1.0f;
  float m_jumpVelocity = 0.0f;
  CMovementSpline* m_spline = nullptr;
  uint32_t m_localTimeBase = 0;
  uint32_t m_remoteTimeBase = 0;
  TSList<CPlayerMoveEvent> m_moveQueue;
};

// Globals: the active movers, the simulated time and the two logs. now is the
// host's clock; logPath (at most 259 characters) names the movement log.
void MovementGlobalsCreate(const char* logPath, uint32_t now);
void MovementGlobalsDestroy();
bool MovementGlobalsExist();
// The clock the idle pass reads (OsGetTickCount unless a test installs another).
typedef uint32_t (*MOVEMENTCLOCKPROC)();
void MovementSetClock(MOVEMENTCLOCKPROC clock);
uint32_t MovementNow();
// The idle pass: advances every active mover to now. Returns 1.
int32_t MovementIdle();
uint32_t MovementGetActiveCount();
uint32_t MovementGetLastUpdateTime();
// Collision and falling for everybody (off: movers glide where they are placed).
void MovementSetCollision(bool enabled);

// The movement log, the fall log (the log path with "__fall" before its
// extension), or both (fall log first). A line is written and flushed only while
// its file is open. The toggles return whether the file is open afterwards.
void MovementLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void MovementFallLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void MovementLogBoth(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool MovementToggleLog();
bool MovementToggleFallLog();
// Ends the program with the mover's report: the failed condition, GUID, position,
// transport, times and the bit patterns of the position. Only for the module's own
// broken assumptions; received data is refused before it gets here.
[[noreturn]] void MovementFatal(const CMovement* m, const char* condition);

void MovementAddToActiveList(CMovement& m);
void MovementRemoveFromActiveList(CMovement& m);
void MovementActivate(CMovement& m);
// Drops the spline, the transport and every queued event; leaves the active list.
void MovementReset(CMovement& m);

// (Re)initialises from a full movement block: 1, or 0 when the block was refused
// (a zero speed or turn rate, or a bad spline: then logged, the speeds and
// position kept as they were).
int32_t MovementInitialize(CMovement& m, const CMovementInit& init, uint32_t now);
// Whether MovementInitialize would take the block; a refusal is logged. A caller
// that resets the mover first asks this, so a refused block changes nothing.
bool MovementAcceptsInit(const CMovement& m, const CMovementInit& init);
// The six speeds at once (no anchor update): 1, or 0 when one is zero (all kept).
int32_t MovementSetSpeeds(CMovement& m, float run, float runBack, float walk, float swim, float swimBack,
                          float turnRate);
// Setters of one speed: 1 when it changed; 0 for no change or a refused zero value.
int32_t MovementSetRunSpeed(CMovement& m, float speed);
int32_t MovementSetRunBackSpeed(CMovement& m, float speed);
int32_t MovementSetWalkSpeed(CMovement& m, float speed);
int32_t MovementSetSwimSpeed(CMovement& m, float speed);
int32_t MovementSetSwimBackSpeed(CMovement& m, float speed);
int32_t MovementSetTurnRate(CMovement& m, float rate);
float MovementGetCurrentSpeed(CMovement& m);
// The current speed as it would be recomputed, without storing it.
float MovementPeekCurrentSpeed(const CMovement& m);
void MovementUpdateAnchors(CMovement& m);

// Starts and stops; applied (1) or pending / refused (0).
int32_t MovementStartMove(CMovement& m, bool forward);
int32_t MovementStopMove(CMovement& m);
int32_t MovementStartStrafe(CMovement& m, bool left);
int32_t MovementStopStrafe(CMovement& m);
void MovementStartTurn(CMovement& m, bool left);
int32_t MovementStopTurn(CMovement& m);
// Pitching is for swimmers only.
int32_t MovementStartPitch(CMovement& m, bool up);
int32_t MovementStopPitch(CMovement& m);
void MovementSetRunMode(CMovement& m, bool run);
void MovementStartSwim(CMovement& m);
void MovementStopSwim(CMovement& m);
void MovementSetFacing(CMovement& m, float facing);
// A world facing: the transport's facing is taken off first.
void MovementSetWorldFacing(CMovement& m, float facing);
void MovementSetPitch(CMovement& m, float pitch);
void MovementSetWaterWalking(CMovement& m, bool on);
// Applies every queued event, then stops all motion (a falling mover stops on landing).
void MovementRoot(CMovement& m);
// Executes the stops and starts that waited for landing; whether the bits 0x100F changed.
bool MovementExecutePendings(CMovement& m);

// The status a mover sends in its movement messages.
CMovementStatus MovementGetStatus(CMovement& m, uint32_t time);
// The full form with speeds and, for an unfinished spline, the spline (its points
// allocated into init); writes the "Send move" line to the movement log.
void MovementGetInit(CMovement& m, uint32_t time, CMovementInit& init);
// The whole-mover state record; Read returns whether a spline follows it (the
// flag is cleared from the stored flags). A short store leaves fields unchanged.
void MovementWriteState(const CMovement& m, CDataStore& store);
bool MovementReadState(CMovement& m, CDataStore& store);
// With the spline block after the record when the flag is set. Read returns false
// for a short store or a refused block (logged; the mover keeps no new path).
void MovementWriteStateWithSpline(const CMovement& m, CDataStore& store);
bool MovementReadStateWithSpline(CMovement& m, CDataStore& store);
// Reads past a record; whether a spline block follows it (the first) or past it too.
bool MovementSkipState(CDataStore& store);
void MovementSkipStateWithSpline(CDataStore& store);
// Receives a spline path: 1, or 0 when refused (fewer than 4 points, duration 0).
int32_t MovementSetSpline(CMovement& m, uint32_t startTime, const NQuorrel::C3Vector* points, uint32_t count,
                          uint32_t time, uint32_t flags);
// What a spline mover faces at the end of its path; false when it has no path.
bool MovementSetSplineFinalPoint(CMovement& m, const NQuorrel::C3Vector& point);
bool MovementSetSplineFinalTarget(CMovement& m, uint64_t target);
bool MovementSetSplineFinalFacing(CMovement& m, float facing);
// Forgets the mover's spline path, if any.
void MovementDropSpline(CMovement& m);

// Applies a received status at its local time: 1 when applied now, 0 when it was
// queued as an event at eventTime - delay (*delay gets the clamped delay).
int32_t MovementAdvanceOrQueue(CMovement& m, uint32_t eventTime, const CMovementStatus& status, uint32_t type,
                               int32_t* delay, float value = 0.0f);
// Applies a received status at once and activates the mover.
void MovementForceStatus(CMovement& m, uint32_t eventTime, const CMovementStatus& status);
// The first status after a teleport or transfer: sets the time bases once, then
// applies the status at once.
void MovementResetTimeBase(CMovement& m, uint32_t eventTime, const CMovementStatus& status);

// Queued events, in time order (equal times in arrival order); each joins the
// mover to the active list. The float variant fills the pitch slot for
// PMOVE_SET_PITCH, else the facing slot.
void MovementAddEvent(CMovement& m, uint32_t time, uint32_t type);
void MovementAddEvent(CMovement& m, uint32_t time, uint32_t type, float angle);
void MovementAddEvent(CMovement& m, uint32_t time, const NQuorrel::C3Vector& position, float facing);
void MovementAddEvent(CMovement& m, uint32_t time, uint32_t type, float value, const CMovementStatus* status);
void MovementAddEvent(CMovement& m, uint32_t time, const float direction[2], float horizontalSpeed,
                      float verticalVelocity, const CMovementStatus* status);
// Applies every queued event now without time checks (only the mode, speed, feather
// fall, hover and teleport-ack events; the rest are discarded).
void MovementFlushEvents(CMovement& m);
// Flushes, then leaves the active list.
void MovementStopAll(CMovement& m);

// Fall formulas. Vertical speeds are positive downward, distances in yards; the
// terminal velocity is the slow-fall one while MOVEFLAG_FEATHER_FALL is set.
namespace Movement {
// The fall speed after seconds of the current fall, and after its time fallen.
float GetFallSpeed(const CMovement& m, float seconds);
float GetCurrentFallSpeed(const CMovement& m);
bool IsRising(const CMovement& m);
// The distance fallen in timeMs, and the elevation a fall of that length began at.
float GetFallDistance(const CMovement& m, uint32_t timeMs);
float GetFallStartHeight(const CMovement& m, uint32_t timeMs);
// The height fallen so far plus the rise still ahead of a jump; at least 0.
float GetFallHeight(const CMovement& m);
// Module-wide terminal velocities, set and read in metres per second.
void SetTerminalVelocity(float metresPerSecond);
void SetSlowFallTerminalVelocity(float metresPerSecond);
float GetTerminalVelocity();
float GetSlowFallTerminalVelocity();
// The terminal velocity for the mover's flags, in yards per second.
float GetFlagsTerminalVelocity(uint32_t flags);
}  // namespace Movement
// The elevation change of the current fall up to timeFallen ms.
float MovementFallDrop(const CMovement& m, uint32_t timeFallen);
void MovementStartFallNow(CMovement& m);
int32_t MovementStartFall(CMovement& m);
int32_t MovementJump(CMovement& m);
// 1, or 0 when refused: with collision off for everybody or for a spline flyer.
int32_t MovementKnockBack(CMovement& m, const float direction[2], float horizontalSpeed, float verticalVelocity);
void MovementSetFeatherFall(CMovement& m, uint32_t time, bool on);
void MovementSetHover(CMovement& m, uint32_t time, bool on);
void MovementLand(CMovement& m);
void MovementHitCeiling(CMovement& m);
void MovementCheckFallenFar(CMovement& m);
// Collision of one mover: toggled (PMOVE_TOGGLE_COLLISION) or set (PMOVE_COLLISION_ON/OFF).
void MovementChangeCollision(CMovement& m, uint32_t type);
// Radius, height and step height from the model's box and scale; 0 for a flat box.
bool MovementSetCollisionBox(CMovement& m, const NQuorrel::C3Vector& boxMin, const NQuorrel::C3Vector& boxMax,
                             float scale);
// Teleports; returns whether the move was far enough to preload the map.
bool MovementTeleport(CMovement& m, const NQuorrel::C3Vector& position, float facing);

// Transports. Position and facing of a mover on a transport are in its frame.
NQuorrel::C3Vector MovementTransformToWorld(const CMovement& m, const NQuorrel::C3Vector& local);
float MovementFacingToWorld(const CMovement& m, float local);
// Boards, leaves or changes transport, converting every frame-relative value: 1
// when it changed; 0 for the same GUID or one the host does not know as a transport.
int32_t MovementSetTransport(CMovement& m, uint64_t transport);
// Stores the GUID without converting anything. Returns 1.
int32_t MovementSetTransportGUID(CMovement& m, uint64_t transport);
// After collision: 0 leaves the transport only when it no longer holds the mover.
void MovementDetachUnlessSupported(CMovement& m, uint64_t transport);
// The mover's transport is not loaded yet: its events are applied, it is not moved.
void MovementAwaitTransport(CMovement& m);
void MovementDoneAwaitingTransport(CMovement& m);

// One update step of elapsed ms (cut to MOVEMENT_MAX_STEP_MS).
void MovementAdvance(CMovement& m, uint32_t time, uint32_t elapsed);
