// SMSG_MONSTER_MOVE: a server-computed path for a creature, with what it faces
// at the end.
#include <cmath>

#include "Base/CDataStore.h"
#include "MoveInfo.h"
#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "UnitMovement.h"
#include "UnitMovementInternal.h"

using NQuorrel::C3Vector;

namespace {

// Turns a server path into a spline on the unit's movement. UnitOnMonsterMoveMessage finds the
// unit by guid and hands the rest of the message to OnMonsterMove, which reads the kind, the
// facing data and the points, builds control points from where the unit now stands and works out a
// travel time. A stop order, or a path too short or slow to travel, ends in StopSplineMove
// instead. m_pathPoints keeps a copy of the path for display.
enum MonsterMoveKind : uint8_t { KIND_NORMAL, KIND_STOP, KIND_FACE_POINT, KIND_FACE_TARGET, KIND_FACE_ANGLE };

// Paths shorter than this, or slower, only stop and turn the mover.
constexpr float kShortestPath = 0.16666667f;
// This is 2^-20, in effect zero: it keeps OnMonsterMove from dividing the length by a vanishing
// speed.
constexpr float kSlowestSpeed = 9.5367431e-7f;
// A flyer's displayed curve: three samples a yard, at most this many (a server
// path of any length stays a bounded display).
constexpr float kDisplaySamplesPerYard = 3.0f;
// At three samples a yard the cap is reached near 1365 yards; longer curves keep 4096 samples,
// spaced wider.
constexpr uint32_t kMaxDisplaySamples = 4096;

// Three signed fields of 11, 11 and 10 bits, in quarter yards.
C3Vector UnpackOffset(uint32_t packed) {
  // Shifting left puts the field's top bit at bit 31, so the signed shift back extends its sign:
  // 11 bits of 0x7FF become -1, or -0.25 yards, and 0x3FF becomes 1023, or 255.75.
  auto field = [](uint32_t bits, uint32_t width) {
    int32_t v = int32_t(bits << (32 - width)) >> (32 - width);
    return float(v) * 0.25f;
  };
  return C3Vector(field(packed & 0x7FF, 11), field((packed >> 11) & 0x7FF, 11), field(packed >> 22, 10));
}

float Distance(const C3Vector& a, const C3Vector& b) {
  float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// A creature given a path usually stands: it takes the path at the speed of its
// mode, not at its standing speed of 0.
float PathSpeed(CMovement& m) {
  float current = MovementGetCurrentSpeed(m);
  if (current > 0.0f) return current;
  if (m.m_flags & MOVEFLAG_SWIMMING) return m.m_swimSpeed;
  return (m.m_flags & MOVEFLAG_WALK_MODE) ? m.m_walkSpeed : m.m_runSpeed;
}

struct Facing {
  uint8_t kind = KIND_NORMAL;
  C3Vector point;
  uint64_t target = 0;
  float angle = 0.0f;
};

// For paths that get no spline, so the turn is queued as an event right away. A target that can't
// be found leaves the facing as it is.
void TurnAtEnd(CGUnit_C& unit, const Facing& f, uint32_t now) {
  CMovement& m = unit.m_move;
  C3Vector at = unit.GetPosition();
  switch (f.kind) {
    case KIND_FACE_POINT: MovementAddEvent(m, now, PMOVE_SET_WORLD_FACING, GetFacingAngle(at, f.point)); break;
    case KIND_FACE_TARGET:
      if (CGObject_C* target = ClntObjMgrFindObject(f.target))
        MovementAddEvent(m, now, PMOVE_SET_WORLD_FACING, GetFacingAngle(at, target->GetPosition()));
      break;
    case KIND_FACE_ANGLE: MovementAddEvent(m, now, PMOVE_SET_WORLD_FACING, f.angle); break;
    default: break;
  }
}

}  // namespace

// The mover stays where the path has brought it.
void CGUnit_C::StopSplineMove() {
  // Read before the flags are cleared below, so that a unit already standing doesn't replay the
  // stop animation.
  bool stopped = m_move.IsSplineMover() || m_move.IsMoving();
  MovementStopAll(m_move);
  m_move.m_flags &= ~uint32_t(MOVEFLAG_MASK_MOVING | MOVEFLAG_SPLINE);
  MovementDropSpline(m_move);
  MovementUpdateAnchors(m_move);
  if (stopped && UnitIsAlive(*this)) UnitPlay(*this, ANIM_STOP);
}

// The mover's place, then the curve it flies sampled along its length.
void CGUnit_C::AddFlyerDisplayPoints(const C3Vector& here) {
  *m_pathPoints.New() = here;
  // The spline must already be set: OnMonsterMove calls this only after MovementSetSpline
  // succeeds, and these samples follow the control points it copied.
  NQuorrel::C3Spline_CatmullRom& curve = m_move.m_spline->spline;
  float samples = std::fmin(kDisplaySamplesPerYard * curve.Length(), float(kMaxDisplaySamples));
  if (!(samples > 0.0f)) return;
  float step = 1.0f / samples;
  for (uint32_t i = 0; i < kMaxDisplaySamples && float(i) * step < 1.0f; ++i) {
    C3Vector point;
    curve.PositionByLength(float(i) * step, point);
    *m_pathPoints.New() = point;
  }
}

void CGUnit_C::OnMonsterMove(CDataStore& msg, uint32_t time) {
  C3Vector start;
  uint32_t moveId = 0;
  Facing facing;
  msg.GetFloat(start.x).GetFloat(start.y).GetFloat(start.z).Get32(moveId).Get8(facing.kind);
  if (msg.m_read > msg.m_size) return void(UnitRefuse(*this, SMSG_MONSTER_MOVE, "cut body"));
  if (facing.kind > KIND_FACE_ANGLE) return void(UnitRefuse(*this, SMSG_MONSTER_MOVE, "unknown kind"));
  m_monsterMoveStart = start;
  // Emptied before the stop check, so a stop order leaves no old path on display.
  m_pathPoints.SetCount(0);
  m_pathPointCount = 0;
  if (facing.kind == KIND_STOP) return StopSplineMove();
  if (facing.kind == KIND_FACE_POINT) msg.GetFloat(facing.point.x).GetFloat(facing.point.y).GetFloat(facing.point.z);
  if (facing.kind == KIND_FACE_TARGET) msg.Get64(facing.target);
  if (facing.kind == KIND_FACE_ANGLE) msg.GetFloat(facing.angle);
  uint32_t splineFlags = 0, duration = 0, count = 0;
  msg.Get32(splineFlags).Get32(duration).Get32(count);
  if (msg.m_read > msg.m_size) return void(UnitRefuse(*this, SMSG_MONSTER_MOVE, "cut body"));
  // The path needs a point and, with the mover's two and the repeated last one,
  // must fit a spline; the points must lie in the bytes left.
  bool full = splineFlags & SPLINEFLAG_FLYER;
  // Flyers send each point as three floats, others one full destination and a packed word for each
  // earlier point: three points take 36 or 20 bytes. The 64-bit sums keep a huge count from
  // wrapping, and a count of 0 is refused before this value matters.
  uint64_t bytes = full ? uint64_t(count) * 12 : 12 + (uint64_t(count) - 1) * 4;
  if (count < 1 || uint64_t(count) + 3 > MOVEMENT_SPLINE_MAX_POINTS || bytes > uint64_t(msg.m_size - msg.m_read))
    return void(UnitRefuse(*this, SMSG_MONSTER_MOVE, "path point count"));

  uint32_t total = count + 3;
  TSGrowableArray<C3Vector> path;
  path.SetCount(total);
  C3Vector here = GetPosition();
  float face = GetFacing();
  // A Catmull-Rom curve takes its starting direction from the point before the first, so one is
  // placed a yard behind the unit and it sets off the way it faces.
  path[0] = C3Vector(here.x - std::cos(face), here.y - std::sin(face), here.z);
  path[1] = here;
  if (full) {
    for (uint32_t i = 0; i < count; ++i) msg.GetFloat(path[2 + i].x).GetFloat(path[2 + i].y).GetFloat(path[2 + i].z);
  } else {
    C3Vector destination;
    msg.GetFloat(destination.x).GetFloat(destination.y).GetFloat(destination.z);
    // The destination comes first in the message but last in the path; the offsets are subtracted
    // from it, so an x offset of 2 from 100 gives 98.
    for (uint32_t i = 0; i + 1 < count; ++i) {
      uint32_t packed = 0;
      msg.Get32(packed);
      C3Vector o = UnpackOffset(packed);
      path[2 + i] = C3Vector(destination.x - o.x, destination.y - o.y, destination.z - o.z);
    }
    path[2 + count - 1] = destination;
  }
  path[total - 1] = path[total - 2];

  float length = 0.0f;
  for (uint32_t i = 1; i + 1 < total; ++i) length += Distance(path[i], path[i + 1]);
  float speed = PathSpeed(m_move) * (full ? 10.0f : 4.0f);
  // The duration can only lower the speed from its cap of 4 times normal, 10 for flyers. At 7
  // yards a second, 70 yards in 5000 ms travel at 14; asked for in 1000 ms, they're held to 28 and
  // take 2500 ms.
  if (duration && length / (float(duration) * 0.001f) < speed) speed = length / (float(duration) * 0.001f);
  uint32_t now = MovementNow();
  if (length <= kShortestPath || speed <= kSlowestSpeed || !std::isfinite(length)) {
    StopSplineMove();
    return TurnAtEnd(*this, facing, now);
  }
  double ms = std::round(double(length) / double(speed) * 1000.0);
  // Clamped as a double, since converting a value beyond 32 bits would be undefined; the least is
  // 1 ms.
  uint32_t pathTime = ms < 1.0 ? 1u : ms > 4.0e9 ? 4000000000u : uint32_t(ms);
  m_pathPoints.SetCount(total);
  for (uint32_t i = 0; i < total; ++i) m_pathPoints[i] = path[i];
  m_pathPointCount = total + 1;
  if (!MovementSetSpline(m_move, now, path.Ptr(), total, pathTime, splineFlags)) return;
  if (full) AddFlyerDisplayPoints(here);
  UnitBaseAnimation(*this);
  if (facing.kind == KIND_FACE_POINT) MovementSetSplineFinalPoint(m_move, facing.point);
  if (facing.kind == KIND_FACE_TARGET) MovementSetSplineFinalTarget(m_move, facing.target);
  if (facing.kind == KIND_FACE_ANGLE) MovementSetSplineFinalFacing(m_move, facing.angle);
}

int32_t UnitOnMonsterMoveMessage(void*, NETMESSAGE, uint32_t time, CDataStore* msg) {
  uint64_t guid = 0;
  msg->Get64(guid);
  CGUnit_C* unit = msg->m_read > msg->m_size ? nullptr : UnitFind(guid);
  if (!unit) {
    MovementFallLog("0x%016llX: Skipping queued moves (0x%X) for invalid guid\n", static_cast<unsigned long long>(guid),
                    time);
    // Marks the whole message as read, since its remaining fields have no unit to go to.
    msg->m_read = msg->m_size;
    return 0;
  }
  unit->OnMonsterMove(*msg, time);
  return 1;
}
