/*
 * Reads, writes and skips movement state in a message store. Each block starts with a flags word
 * that alone decides which optional fields follow, so the readers, writers, skippers and
 * MoveInfoSize must agree on flags, field order and sizes. The full variant adds six speeds and,
 * when flagged, a spline block that owns its allocated point array. Readers return nothing;
 * failure shows only in the store's read position.
 */
#include "MoveInfo.h"

#include <cmath>
#include <cstring>

#include "Base/CDataStore.h"
#include "Movement.h"
#include "SErr.h"
#include "SMem.h"

using NQuorrel::C3Vector;

CMovementInit::~CMovementInit() { MovementSplineFree(spline); }

uint32_t MoveInfoSize(uint32_t flags) {
  // Flags, time, position and facing take 4 + 4 + 12 + 4 bytes. Optional parts add up
  // independently: a swimmer on a transport needs 24 + 24 + 4 = 52.
  uint32_t size = 24;
  if (flags & MOVEFLAG_ON_TRANSPORT) size += 24;
  if (flags & MOVEFLAG_SWIMMING) size += 4;
  if (flags & MOVEFLAG_FALLING) size += 20;
  if (flags & MOVEFLAG_STEPPING_UP) size += 4;
  return size;
}

static void GetVector(CDataStore& msg, C3Vector& v) { msg.GetFloat(v.x).GetFloat(v.y).GetFloat(v.z); }
static void PutVector(CDataStore& msg, const C3Vector& v) { msg.PutFloat(v.x).PutFloat(v.y).PutFloat(v.z); }

void MoveInfoRead(CDataStore& msg, CMovementStatus& status) {
  msg.Get32(status.flags).Get32(status.time);
  GetVector(msg, status.position);
  msg.GetFloat(status.facing);
  if (status.flags & MOVEFLAG_ON_TRANSPORT) {
    msg.Get64(status.transport);
    GetVector(msg, status.transportPosition);
    msg.GetFloat(status.transportFacing);
  } else {
    // Cleared so that a reused status does not keep the transport of an earlier message. The
    // transport position and facing are left alone and mean nothing while the GUID is 0.
    status.transport = 0;
  }
  if (status.flags & MOVEFLAG_SWIMMING) {
    msg.GetFloat(status.pitch);
  } else {
    status.pitch = 0.0f;
  }
  // Unlike the pitch, the fall fields and the step-up elevation are not reset when their flag is
  // absent, so use them only after testing the flag.
  if (status.flags & MOVEFLAG_FALLING) {
    msg.Get32(status.timeFallen).GetFloat(status.jumpVelocity).GetFloat(status.fallCos).GetFloat(status.fallSin);
    msg.GetFloat(status.fallSpeed);
  }
  if (status.flags & MOVEFLAG_STEPPING_UP) msg.GetFloat(status.stepUpElevation);
}

void MoveInfoWrite(CDataStore& msg, const CMovementStatus& status) {
  msg.Put32(status.flags).Put32(status.time);
  PutVector(msg, status.position);
  msg.PutFloat(status.facing);
  if (status.flags & MOVEFLAG_ON_TRANSPORT) {
    BRASK_VALIDATE(status.transport != 0, "move.transport != 0");
    msg.Put64(status.transport);
    PutVector(msg, status.transportPosition);
    msg.PutFloat(status.transportFacing);
  }
  if (status.flags & MOVEFLAG_SWIMMING) msg.PutFloat(status.pitch);
  if (status.flags & MOVEFLAG_FALLING) {
    msg.Put32(status.timeFallen).PutFloat(status.jumpVelocity).PutFloat(status.fallCos).PutFloat(status.fallSin);
    msg.PutFloat(status.fallSpeed);
  }
  if (status.flags & MOVEFLAG_STEPPING_UP) msg.PutFloat(status.stepUpElevation);
}

// Skips bytes; a skip past the end marks the store over-read.
static void Skip(CDataStore& msg, uint32_t bytes) {
  void* at = nullptr;
  if (bytes) msg.GetDataInSitu(at, bytes);
}

void MoveInfoSkip(CDataStore& msg) {
  uint32_t flags = 0;
  msg.Get32(flags);
  // The flags are already consumed, hence the 4 less. The size is at least 24, so the subtraction
  // cannot wrap.
  Skip(msg, MoveInfoSize(flags) - 4);
}

void MoveInitRead(CDataStore& msg, CMovementInit& init) {
  MoveInfoRead(msg, init.status);
  msg.GetFloat(init.walkSpeed).GetFloat(init.runSpeed).GetFloat(init.runBackSpeed);
  msg.GetFloat(init.swimSpeed).GetFloat(init.swimBackSpeed).GetFloat(init.turnRate);
  if (init.status.flags & MOVEFLAG_SPLINE) MovementSplineRead(msg, init.spline, MovementNow());
}

void MoveInitSkip(CDataStore& msg) {
  uint32_t flags = 0;
  msg.Get32(flags);
  // The added 24 are the six speeds. With no flags set this skips 24 - 4 + 24 = 44 bytes.
  Skip(msg, MoveInfoSize(flags) - 4 + 24);
  if (flags & MOVEFLAG_SPLINE) MovementSplineSkip(msg);
}

// Leaves an empty block behind, so a second call, such as the one from the CMovementInit
// destructor, frees nothing twice.
void MovementSplineFree(CMovementSplineBlock& spline) {
  if (spline.points) SMemFree(spline.points, __FILE__, __LINE__);
  spline.points = nullptr;
  spline.count = 0;
}

// The point count is outside data: it must fit the bytes that are left.
static bool PointCountFits(CDataStore& msg, uint32_t count) {
  // Tested first because the unsigned subtraction below would wrap to a huge remainder after an
  // over-read.
  if (msg.m_read > msg.m_size) return false;
  uint32_t left = msg.m_size - msg.m_read;
  // Dividing the remainder avoids overflow: 357913942 points times 12 would wrap to 8 and seem to
  // fit. With 100 bytes left, at most 8 points pass.
  return count <= MOVEMENT_SPLINE_MAX_POINTS && count <= left / 12;
}

void MovementSplineRead(CDataStore& msg, CMovementSplineBlock& spline, uint32_t now) {
  msg.Get32(spline.flags);
  if (spline.flags & SPLINEFLAG_FINAL_POINT) GetVector(msg, spline.finalPoint);
  if (spline.flags & SPLINEFLAG_FINAL_TARGET) msg.Get64(spline.finalTarget);
  if (spline.flags & SPLINEFLAG_FINAL_FACING) msg.GetFloat(spline.finalFacing);
  uint32_t elapsed = 0;
  uint32_t count = 0;
  msg.Get32(elapsed).Get32(spline.time).Get32(count);
  // Unsigned arithmetic may wrap here, but a later now - startTime still yields the right elapsed
  // time.
  spline.startTime = now - elapsed;
  if (!PointCountFits(msg, count)) {
    msg.m_read = msg.m_size + 1;
    return;
  }
  if (count == 0) return;
  // The block may still own an array from an earlier read; it goes before the pointer is
  // overwritten.
  MovementSplineFree(spline);
  spline.points = static_cast<C3Vector*>(SMemAlloc(count * sizeof(C3Vector), __FILE__, __LINE__));
  for (uint32_t i = 0; i < count; ++i) GetVector(msg, spline.points[i]);
  spline.count = count;
}

void MovementSplineSkip(CDataStore& msg) {
  uint32_t flags = 0;
  msg.Get32(flags);
  // Starts with the elapsed and total time, which the wire places after the optional fields; the
  // skip needs only the sum.
  uint32_t bytes = 8;
  if (flags & SPLINEFLAG_FINAL_POINT) bytes += 12;
  if (flags & SPLINEFLAG_FINAL_TARGET) bytes += 8;
  if (flags & SPLINEFLAG_FINAL_FACING) bytes += 4;
  Skip(msg, bytes);
  uint32_t count = 0;
  msg.Get32(count);
  if (!PointCountFits(msg, count)) {
    msg.m_read = msg.m_size + 1;
    return;
  }
  // Cannot overflow, since PointCountFits has bounded the count.
  Skip(msg, count * 12);
}

void MovementSplineWrite(CDataStore& msg, const CMovementSplineBlock& spline, uint32_t now) {
  msg.Put32(spline.flags);
  if (spline.flags & SPLINEFLAG_FINAL_POINT) PutVector(msg, spline.finalPoint);
  if (spline.flags & SPLINEFLAG_FINAL_TARGET) msg.Put64(spline.finalTarget);
  if (spline.flags & SPLINEFLAG_FINAL_FACING) msg.PutFloat(spline.finalFacing);
  // Sends elapsed time instead of a start time, so the two clocks need not agree: a start of 3800
  // written at 5000 sends 1200, and a reader at 90000 stores 88800.
  msg.Put32(now - spline.startTime).Put32(spline.time).Put32(spline.count);
  for (uint32_t i = 0; i < spline.count; ++i) PutVector(msg, spline.points[i]);
}

// Axis-aligned cases are answered without atan2. Straight down the y axis gives 4.712389, while
// atan2 answers between -pi and pi, so results do not share one range. Identical positions give
// 1.5707964.
float GetFacingAngle(const C3Vector& from, const C3Vector& to) {
  const float threshold = 2.3841858e-7f;  // 2^-22
  float dx = to.x - from.x;
  float dy = to.y - from.y;
  if (std::fabs(dx) < threshold) return dy >= 0.0f ? 1.5707964f : 4.712389f;
  if (std::fabs(dy) < threshold) return to.x >= from.x ? 0.0f : 3.1415927f;
  return std::atan2(dy, dx);
}
