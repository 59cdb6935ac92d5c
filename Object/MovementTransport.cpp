// Transports: a mover on a transport keeps its position, facing, anchors and spline
// in the transport's frame. A frame is the transport's world position and facing
// (a rotation about z), given by the host.
#include <cmath>

#include "Movement.h"
#include "MovementInternal.h"

using NQuorrel::C3Vector;

namespace {

// Carries a mover's coordinates between the world's frame and a transport's. MovementSetTransport
// converts everything through Convert, always by way of the world when going from one transport to
// another, while MovementRelinkTransport and MovementSetTransportGUID change the association and
// leave the coordinates alone. Callers must therefore know which frame the mover's values are in
// before choosing one. The to-world functions only read, and return their input when there is no
// frame.
const float TWO_PI = 6.2831855f;

// One correction is enough while the input stays between -2 pi and 4 pi, as the sum or difference
// of two facings in [0, 2 pi) does: 6.0 + 1.0 = 7.0 becomes about 0.717.
float WrapOnce(float f) {
  if (f >= TWO_PI) return f - TWO_PI;
  if (f < 0.0f) return f + TWO_PI;
  return f;
}

// Most movers are on no transport: their frame is the world's, without asking the host.
bool Frame(uint64_t transport, C3Vector* position, float* facing) {
  if (!transport) return false;
  const MOVEMENTHOOKS& hooks = MovementHooks();
  // On false, position and facing must not be relied on; that covers a host without the hook as
  // well as one that cannot give the frame.
  return hooks.transportFrame && hooks.transportFrame(transport, position, facing);
}

C3Vector Rotate(const C3Vector& v, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  return C3Vector(c * v.x - s * v.y, s * v.x + c * v.y, v.z);
}

// Moves every frame-relative value of the mover by (rotation, then offset).
void Convert(CMovement& m, const C3Vector& origin, float angle, bool toWorld) {
  // The two directions undo each other, so the steps run in reverse order. With origin (100,50,10)
  // and a quarter turn, local (2,0,1) rotates to (0,2,1) and lands at (100,52,11); going back
  // subtracts first, then rotates by the negative angle.
  auto point = [&](const C3Vector& p) {
    if (toWorld) {
      C3Vector r = Rotate(p, angle);
      return C3Vector(r.x + origin.x, r.y + origin.y, r.z + origin.z);
    }
    return Rotate(C3Vector(p.x - origin.x, p.y - origin.y, p.z - origin.z), -angle);
  };
  float turn = toWorld ? angle : -angle;
  float dz = toWorld ? origin.z : -origin.z;
  m.m_position = point(m.m_position);
  m.m_anchorPosition = point(m.m_anchorPosition);
  m.m_facing = WrapOnce(m.m_facing + turn);
  m.m_anchorFacing = WrapOnce(m.m_anchorFacing + turn);
  // Bare heights need only the offset, because a rotation about z leaves them unchanged.
  m.m_fallStartElevation += dz;
  m.m_stepUpElevation += dz;
  // A direction has no place, so it is rotated but never offset.
  m.m_direction = Rotate(m.m_direction, turn);
  float gx = m.m_direction.x, gy = m.m_direction.y, len = std::sqrt(gx * gx + gy * gy);
  // A direction that is nearly vertical has no usable horizontal part; the old m_groundDir then
  // stays, and the division by almost zero is avoided.
  if (len >= 2.3841858e-7f) {
    m.m_groundDir[0] = gx / len;
    m.m_groundDir[1] = gy / len;
  }
  if (m.m_spline) {
    uint32_t n = m.m_spline->spline.points.Count();
    for (uint32_t i = 0; i < n; ++i) m.m_spline->spline.points[i] = point(m.m_spline->spline.points[i]);
    // Runs once, after the last point is rewritten, so the spline is not refreshed from points in
    // mixed frames.
    m.m_spline->spline.Update();
    if (m.m_spline->flags & SPLINEFLAG_FINAL_FACING) m.m_spline->finalFacing = WrapOnce(m.m_spline->finalFacing + turn);
  }
}

// The conversions of a mover on a transport, kept out of line: the callers' common case
// (no transport) then costs a test and a copy.
__attribute__((noinline)) C3Vector TransportPointToWorld(const CMovement& m, const C3Vector& local) {
  C3Vector origin;
  float facing = 0.0f;
  if (!Frame(m.m_transportGUID, &origin, &facing)) return local;
  C3Vector r = Rotate(local, facing);
  return C3Vector(r.x + origin.x, r.y + origin.y, r.z + origin.z);
}

__attribute__((noinline)) float TransportFacingToWorld(const CMovement& m, float local) {
  C3Vector origin;
  float facing = 0.0f;
  if (!Frame(m.m_transportGUID, &origin, &facing)) return local;
  return WrapOnce(local + facing);
}

}  // namespace

C3Vector MovementTransformToWorld(const CMovement& m, const C3Vector& local) {
  return m.m_transportGUID ? TransportPointToWorld(m, local) : local;
}

float MovementFacingToWorld(const CMovement& m, float local) {
  return m.m_transportGUID ? TransportFacingToWorld(m, local) : local;
}

int32_t MovementSetTransport(CMovement& m, uint64_t transport) {
  if (transport == m.m_transportGUID) return 0;
  C3Vector origin;
  float facing = 0.0f;
  // The new frame is fetched before anything changes: if the host cannot give it, the mover stays
  // where it was and 0 is returned.
  if (transport && !Frame(transport, &origin, &facing)) return 0;
  const MOVEMENTHOOKS& hooks = MovementHooks();
  C3Vector oldOrigin;
  float oldFacing = 0.0f;
  if (Frame(m.m_transportGUID, &oldOrigin, &oldFacing)) {
    MovementFallLog("0x%016llX: detaching from transport.  TP(%g,%g,%g) ", MovementGuidLL(m), double(m.m_position.x),
                    double(m.m_position.y), double(m.m_position.z));
    // Must come before the conversion into the new frame, which expects world coordinates.
    Convert(m, oldOrigin, oldFacing, true);
    MovementFallLog("WP(%g,%g,%g)\n", double(m.m_position.x), double(m.m_position.y), double(m.m_position.z));
  }
  m.m_passengerLink.Unlink();
  if (hooks.transportAttach) hooks.transportAttach(m, 0);
  m.m_flags &= ~uint32_t(MOVEFLAG_AWAITING_TRANSPORT);
  if (transport) {
    MovementFallLog("0x%016llX: attaching to transport.  WP(%g,%g,%g) ", MovementGuidLL(m), double(m.m_position.x),
                    double(m.m_position.y), double(m.m_position.z));
    Convert(m, origin, facing, false);
    if (hooks.transportAttach) hooks.transportAttach(m, transport);
    MovementFallLog("TP(%g,%g,%g)\n", double(m.m_position.x), double(m.m_position.y), double(m.m_position.z));
  }
  // Stored after the hooks, so transportAttach still sees the old GUID on the mover. In
  // MovementRelinkTransport the second call already sees the new one.
  m.m_transportGUID = transport;
  if (hooks.cameraFollow) hooks.cameraFollow(m.Guid(), transport);
  // The player's own mover tells the server where it now stands.
  if (hooks.isActiveMover && hooks.isActiveMover(m.Guid()) && hooks.reportEvent) {
    CMovementGlobals* g = MovementGlobalsOrNull();
    hooks.reportEvent(g ? g->currentTime : 0, m.Guid(), 236);
  }
  return 1;
}

// For values that are already in the target's frame, as ApplyStatus has them. No frame is asked
// for, so this also works while the host cannot give one.
void MovementRelinkTransport(CMovement& m, uint64_t transport) {
  if (transport == m.m_transportGUID) return;
  const MOVEMENTHOOKS& hooks = MovementHooks();
  m.m_passengerLink.Unlink();
  if (hooks.transportAttach) hooks.transportAttach(m, 0);
  m.m_transportGUID = 0;
  m.m_flags &= ~uint32_t(MOVEFLAG_AWAITING_TRANSPORT);
  if (!transport) return;
  m.m_transportGUID = transport;
  if (hooks.transportAttach) hooks.transportAttach(m, transport);
}

// Converts the path alone, from world to transport frame, and leaves the mover's position and
// anchors. A second call on the same path would shift it again.
void MovementSplineToTransport(CMovement& m) {
  C3Vector origin;
  float facing = 0.0f;
  if (!m.m_spline || !Frame(m.m_transportGUID, &origin, &facing)) return;
  uint32_t n = m.m_spline->spline.points.Count();
  for (uint32_t i = 0; i < n; ++i) {
    const C3Vector& p = m.m_spline->spline.points[i];
    m.m_spline->spline.points[i] = Rotate(C3Vector(p.x - origin.x, p.y - origin.y, p.z - origin.z), -facing);
  }
  m.m_spline->spline.Update();
  if (m.m_spline->flags & SPLINEFLAG_FINAL_FACING) m.m_spline->finalFacing = WrapOnce(m.m_spline->finalFacing - facing);
}

// Stores the number only: no conversion, no passenger link, no hook.
int32_t MovementSetTransportGUID(CMovement& m, uint64_t transport) {
  m.m_transportGUID = transport;
  return 1;
}

// Only a request to leave is questioned. The point handed to the host is in the transport's own
// frame, and without the hook the mover leaves.
void MovementDetachUnlessSupported(CMovement& m, uint64_t transport) {
  if (transport == 0 && m.m_transportGUID) {
    const MOVEMENTHOOKS& hooks = MovementHooks();
    if (hooks.pointInsideTransport && hooks.pointInsideTransport(m.m_transportGUID, m.m_position)) return;
  }
  MovementSetTransport(m, transport);
}

// While the flag is set, MovementIdle flushes the mover's events instead of advancing it. Changing
// transport clears it too.
void MovementAwaitTransport(CMovement& m) {
  m.m_flags |= MOVEFLAG_AWAITING_TRANSPORT;
  MovementFallLog("0x%016llX: awaiting transport load\n", MovementGuidLL(m));
}

void MovementDoneAwaitingTransport(CMovement& m) {
  m.m_flags &= ~uint32_t(MOVEFLAG_AWAITING_TRANSPORT);
  MovementFallLog("0x%016llX: done awaiting transport load\n", MovementGuidLL(m));
}
