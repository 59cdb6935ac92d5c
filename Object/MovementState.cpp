// The whole-mover state record, with or without the spline block that follows it.
#include "Base/CDataStore.h"
#include "MoveInfo.h"
#include "Movement.h"
#include "MovementInternal.h"
#include "SMem.h"

using NQuorrel::C3Vector;

// Converts a mover's state to and from a flat record whose field order must be the same in the
// writer and the reader. A flag bit in the record tells whether a spline block follows, and
// MovementReadState returns that bit, not success. Callers detect a short record by comparing the
// store's read position with its size. The skip functions parse into a throwaway mover, so the
// layout is not repeated.
void MovementSplineToBlock(const CMovementSpline& sp, CMovementSplineBlock& block) {
  MovementSplineFree(block);
  static_cast<CMovementSplineHead&>(block) = sp;
  block.count = sp.spline.points.Count();
  block.points = static_cast<C3Vector*>(SMemAlloc(block.count * sizeof(C3Vector), __FILE__, __LINE__));
  for (uint32_t i = 0; i < block.count; ++i) block.points[i] = sp.spline.points[i];
}

void MovementWriteState(const CMovement& m, CDataStore& s) {
  s.PutFloat(m.m_position.x).PutFloat(m.m_position.y).PutFloat(m.m_position.z).PutFloat(m.m_facing);
  // The spline bit is added to the written value alone; the mover's own flags stay as they are.
  s.Put32(m.m_flags | (m.IsSplineMover() ? uint32_t(MOVEFLAG_SPLINE) : 0u));
  s.PutFloat(m.m_anchorPosition.x).PutFloat(m.m_anchorPosition.y).PutFloat(m.m_anchorPosition.z);
  s.PutFloat(m.m_anchorFacing).Put32(m.m_timeMoved);
  s.PutFloat(m.m_direction.x).PutFloat(m.m_direction.y).PutFloat(m.m_direction.z);
  s.PutFloat(m.m_groundDir[0]).PutFloat(m.m_groundDir[1]);
  s.Put32(m.m_timeFallen).PutFloat(m.m_fallStartElevation).PutFloat(m.m_stepUpElevation);
  // MovementReadState unpacks these ten by index, so a change of order or count has to be made
  // there too.
  const float tail[10] = {m.m_walkSpeed, m.m_runSpeed,        m.m_runBackSpeed,    m.m_swimSpeed,  m.m_swimBackSpeed,
                          m.m_turnRate,  m.m_collisionRadius, m.m_collisionHeight, m.m_stepHeight, m.m_jumpVelocity};
  s.PutArray32(tail, 10);
  s.Put64(m.m_transportGUID).Put32(m.m_localTimeBase).Put32(m.m_remoteTimeBase);
}

bool MovementReadState(CMovement& m, CDataStore& s) {
  s.GetFloat(m.m_position.x).GetFloat(m.m_position.y).GetFloat(m.m_position.z).GetFloat(m.m_facing);
  s.Get32(m.m_flags);
  s.GetFloat(m.m_anchorPosition.x).GetFloat(m.m_anchorPosition.y).GetFloat(m.m_anchorPosition.z);
  s.GetFloat(m.m_anchorFacing).Get32(m.m_timeMoved);
  s.GetFloat(m.m_direction.x).GetFloat(m.m_direction.y).GetFloat(m.m_direction.z);
  s.GetFloat(m.m_groundDir[0]).GetFloat(m.m_groundDir[1]);
  s.Get32(m.m_timeFallen).GetFloat(m.m_fallStartElevation).GetFloat(m.m_stepUpElevation);
  float tail[10];
  s.GetArray32(tail, 10);
  // After an overrun the local array may hold nothing meaningful, so the mover keeps its former
  // speeds and sizes.
  if (s.m_read <= s.m_size) {
    m.m_walkSpeed = tail[0];
    m.m_runSpeed = tail[1];
    m.m_runBackSpeed = tail[2];
    m.m_swimSpeed = tail[3];
    m.m_swimBackSpeed = tail[4];
    m.m_turnRate = tail[5];
    m.m_collisionRadius = tail[6];
    m.m_collisionHeight = tail[7];
    m.m_stepHeight = tail[8];
    m.m_jumpVelocity = tail[9];
  }
  s.Get64(m.m_transportGUID).Get32(m.m_localTimeBase).Get32(m.m_remoteTimeBase);
  bool spline = m.m_flags & MOVEFLAG_SPLINE;
  // The bit has meaning only in the record, so it is removed once its value has been saved.
  m.m_flags &= ~uint32_t(MOVEFLAG_SPLINE);
  return spline;
}

void MovementWriteStateWithSpline(const CMovement& m, CDataStore& s) {
  MovementWriteState(m, s);
  if (!m.IsSplineMover()) return;
  CMovementSplineBlock block;
  MovementSplineToBlock(*m.m_spline, block);
  MovementSplineWrite(s, block, MovementNow());
  // The block owns a separately allocated copy of the points, which has to be released here.
  MovementSplineFree(block);
}

bool MovementReadStateWithSpline(CMovement& m, CDataStore& s) {
  if (!MovementReadState(m, s)) {
    // A record without a spline means the mover has no path, so an older one is dropped.
    MovementDropSpline(m);
    return s.m_read <= s.m_size;
  }
  CMovementSplineBlock block;
  MovementSplineRead(s, block, MovementNow());
  // A zero duration is refused because path progress is divided by it.
  bool ok = s.m_read <= s.m_size && block.time > 0;
  // A block without points keeps the points the mover has; a new path needs four.
  if (ok && block.count == 0) ok = m.m_spline != nullptr;
  if (ok && block.count > 0 && block.count < 4) ok = false;
  // The plain state has already been applied by now; a bad block leaves only the mover's previous
  // path untouched.
  if (!ok) {
    MovementLogRefused(m, "spline block of a state record");
    MovementSplineFree(block);
    return false;
  }
  if (!m.m_spline) m.m_spline = new CMovementSpline();
  CMovementSpline& sp = *m.m_spline;
  static_cast<CMovementSplineHead&>(sp) = block;
  // With a count of 0 just the head is replaced, so new timing and flags apply to the existing
  // points.
  if (block.count) sp.spline.SetPoints(block.points, block.count);
  MovementSplineFree(block);
  return true;
}

bool MovementSkipState(CDataStore& s) {
  uint64_t guid = 0;
  CMovement scratch(C3Vector(0, 0, 0), 0.0f, &guid);
  // True means a spline block is still unread, and the caller must skip it before reading on.
  bool spline = MovementReadState(scratch, s);
  MovementReset(scratch);
  return spline;
}

void MovementSkipStateWithSpline(CDataStore& s) {
  if (MovementSkipState(s)) MovementSplineSkip(s);
}
