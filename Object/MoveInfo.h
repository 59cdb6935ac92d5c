// The movement information block: one mover's state on the wire (little-endian),
// its full variant with speeds and spline, and the spline block.
//
// Readers take outside data: a short message leaves the store over-read (callers
// test store.m_read > store.m_size), never an assertion. A spline block is refused
// (over-read marked, points left empty) when its point count does not fit the bytes
// left or exceeds MOVEMENT_SPLINE_MAX_POINTS.
#pragma once

#include <cstdint>

#include "MovementTypes.h"

class CDataStore;

// Bytes of a movement information block with these flags.
uint32_t MoveInfoSize(uint32_t flags);
void MoveInfoRead(CDataStore& msg, CMovementStatus& status);
// Fatal when the flags name a transport and the GUID is 0 (the caller's own state).
void MoveInfoWrite(CDataStore& msg, const CMovementStatus& status);
void MoveInfoSkip(CDataStore& msg);
// The full variant: information, six speeds, spline block when flagged.
void MoveInitRead(CDataStore& msg, CMovementInit& init);
void MoveInitSkip(CDataStore& msg);

// The spline block. Read sets startTime = now - elapsed; previous points are freed.
void MovementSplineRead(CDataStore& msg, CMovementSplineBlock& spline, uint32_t now);
void MovementSplineSkip(CDataStore& msg);
void MovementSplineWrite(CDataStore& msg, const CMovementSplineBlock& spline, uint32_t now);
void MovementSplineFree(CMovementSplineBlock& spline);

// Angle in the ground plane from one position to another (z ignored).
float GetFacingAngle(const NQuorrel::C3Vector& from, const NQuorrel::C3Vector& to);
