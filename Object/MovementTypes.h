// The movement state's wire forms: the status snapshot carried by movement messages
// (CMovementStatus), its full creation form with speeds and spline (CMovementInit),
// and the movement flags. The same flag bits travel in the movement block.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"

enum MOVEFLAG : uint32_t {
  MOVEFLAG_FORWARD = 0x1,
  MOVEFLAG_BACKWARD = 0x2,
  MOVEFLAG_STRAFE_LEFT = 0x4,
  MOVEFLAG_STRAFE_RIGHT = 0x8,
  MOVEFLAG_TURN_LEFT = 0x10,
  MOVEFLAG_TURN_RIGHT = 0x20,
  MOVEFLAG_PITCH_UP = 0x40,
  MOVEFLAG_PITCH_DOWN = 0x80,
  MOVEFLAG_WALK_MODE = 0x100,
  MOVEFLAG_NO_COLLISION = 0x400,
  MOVEFLAG_ROOTED = 0x800,
  MOVEFLAG_FALLING = 0x1000,
  MOVEFLAG_FALLING_FAR = 0x2000,
  MOVEFLAG_PENDING_STOP = 0x4000,
  MOVEFLAG_PENDING_STRAFE_STOP = 0x8000,
  MOVEFLAG_PENDING_FORWARD = 0x10000,
  MOVEFLAG_PENDING_BACKWARD = 0x20000,
  MOVEFLAG_PENDING_STRAFE_LEFT = 0x40000,
  MOVEFLAG_PENDING_STRAFE_RIGHT = 0x80000,
  MOVEFLAG_SWIMMING = 0x100000,
  MOVEFLAG_SPLINE = 0x200000,
  MOVEFLAG_SPEED_DIRTY = 0x400000,
  MOVEFLAG_AIR_CONTROL = 0x800000,
  MOVEFLAG_ON_TRANSPORT = 0x1000000,
  MOVEFLAG_STEPPING_UP = 0x2000000,
  MOVEFLAG_AWAITING_TRANSPORT = 0x4000000,
  MOVEFLAG_WATER_WALKING = 0x8000000,
  MOVEFLAG_FEATHER_FALL = 0x10000000,
  MOVEFLAG_HOVER = 0x20000000,
  MOVEFLAG_TIME_BASE_SET = 0x40000000,
};

#define MOVEFLAG_MASK_MOVING 0x10FFu
#define MOVEFLAG_MASK_HORIZONTAL 0xFu
#define MOVEFLAG_MASK_TURNING 0x30u
#define MOVEFLAG_MASK_PITCHING 0xC0u
#define MOVEFLAG_MASK_CLIENT_SEND 0x82DFF5FFu
#define MOVEFLAG_MASK_SERVER_SEND 0xBADFC5FFu
#define MOVEFLAG_KEEP_CLIENT 0x45203A00u

// Spline flags.
#define SPLINEFLAG_ARRIVED 0x1u
#define SPLINEFLAG_FINISHED 0x4u
#define SPLINEFLAG_RUN 0x100u
#define SPLINEFLAG_FLYER 0x200u
#define SPLINEFLAG_FINAL_POINT 0x10000u
#define SPLINEFLAG_FINAL_TARGET 0x20000u
#define SPLINEFLAG_FINAL_FACING 0x40000u

// Most control points a received spline may carry; more is refused as malformed.
#define MOVEMENT_SPLINE_MAX_POINTS 4096u

struct CMovementStatus {
  uint32_t time = 0;
  uint64_t transport = 0;
  uint32_t flags = 0;
  NQuorrel::C3Vector transportPosition;
  float transportFacing = 0.0f;
  NQuorrel::C3Vector position;
  float facing = 0.0f;
  float pitch = 0.0f;
  int32_t timeFallen = 0;
  float jumpVelocity = 0.0f;
  float fallCos = 0.0f;
  float fallSin = 0.0f;
  float fallSpeed = 0.0f;
  float stepUpElevation = 0.0f;
};

// What a spline path is but for its points: its flags, how it ends and when it
// runs. The movement block's path and the mover's own share it.
struct CMovementSplineHead {
  uint32_t flags = 0;
  NQuorrel::C3Vector finalPoint;
  uint64_t finalTarget = 0;
  float finalFacing = 0.0f;
  uint32_t startTime = 0;
  uint32_t time = 0;
};

// A spline path as read from a movement block.
struct CMovementSplineBlock : CMovementSplineHead {
  uint32_t count = 0;
  NQuorrel::C3Vector* points = nullptr;  // SMemAlloc'd, owned by the holder
};

struct CMovementInit {
  CMovementStatus status;
  float walkSpeed = 0.0f;
  float runSpeed = 0.0f;
  float runBackSpeed = 0.0f;
  float swimSpeed = 0.0f;
  float swimBackSpeed = 0.0f;
  float turnRate = 0.0f;
  CMovementSplineBlock spline;
  // Create fields of a create block.
  uint32_t createFlags = 0;
  uint32_t createValues[2] = {0, 0};
  uint64_t victim = 0;
  uint32_t timeValue = 0;

  CMovementInit() = default;
  CMovementInit(const CMovementInit&) = delete;
  CMovementInit& operator=(const CMovementInit&) = delete;
  // Frees the spline points.
  ~CMovementInit();
};
