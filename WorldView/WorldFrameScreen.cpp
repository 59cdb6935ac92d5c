// World points on the screen through the last world update's view-projection.
#include "Base/ScreenUnits.h"
#include "Quorrel/C4Vector.h"
#include "WorldFrame.h"
#include "WorldFrameInternal.h"

namespace {

// A NaN fails the comparison with 0 and so becomes 0 too, rather than passing through as it would
// with a plain v < 0 test. With high 0.8, -0.2 gives 0 and 0.9 gives 0.8.
float Clamp(float v, float high) { return !(v > 0.0f) ? 0.0f : v > high ? high : v; }

// False for a point at or behind the eye (w not above 0): dividing would mirror it
// onto the screen or give no number at all.
bool Project(const NQuorrel::C4Vector& p, const NQuorrel::C44Matrix& m, NQuorrel::C2Vector* out) {
  NQuorrel::C4Vector clip = p * m;
  // Past this test the divide maps -1..1 to 0..1: clip.x 2 with w 4 gives 0.5, then 0.75.
  if (!(clip.w > 0.0f)) return false;
  *out = NQuorrel::C2Vector((clip.x / clip.w + 1.0f) * 0.5f, (clip.y / clip.w + 1.0f) * 0.5f);
  return true;
}

NQuorrel::C2Vector ToScreen(const NQuorrel::C2Vector& norm) {
  float x = 0.0f, y = 0.0f;
  ScreenNormToDiagonal(norm.x, norm.y, &x, &y);
  return NQuorrel::C2Vector(Clamp(x, 0.8f), Clamp(y, 0.6f));
}

// The view-projection expects points relative to the eye, so the eye is subtracted here; a world
// position passed straight in would be offset twice.
NQuorrel::C4Vector CameraRelative(const NQuorrel::C3Vector& p) {
  const NQuorrel::C3Vector& eye = g_worldFrameView.position;
  return NQuorrel::C4Vector(p.x - eye.x, p.y - eye.y, p.z - eye.z, 1.0f);
}

}  // namespace

// A point that cannot be projected returns (0, 0), which a clamped point can also give, so callers
// that must tell them apart ask InView first.
NQuorrel::C2Vector CGWorldFrame::WorldToScreen(const NQuorrel::C3Vector& point) {
  BRASK_ASSERT(s_currentWorldFrame);
  NQuorrel::C2Vector norm;
  if (!Project(CameraRelative(point), s_currentWorldFrame->m_viewProjection, &norm)) return NQuorrel::C2Vector(0, 0);
  return ToScreen(norm);
}

bool CGWorldFrame::InView(const NQuorrel::C3Vector& point) {
  BRASK_ASSERT(s_currentWorldFrame);
  NQuorrel::C2Vector norm;
  return Project(CameraRelative(point), s_currentWorldFrame->m_viewProjection, &norm) && norm.x > 0.0f &&
         norm.x < 1.0f && norm.y > 0.0f && norm.y < 1.0f;
}

// With noClamp the result stays in normalized units and may lie outside 0..1; otherwise it is in
// the clamped units of WorldToScreen.
NQuorrel::C2Vector CGWorldFrame::ProjectPoint(const NQuorrel::C3Vector& point, const NQuorrel::C44Matrix& matrix,
                                              bool noClamp, bool cameraRelative) {
  NQuorrel::C4Vector p = cameraRelative ? CameraRelative(point) : NQuorrel::C4Vector(point.x, point.y, point.z, 1.0f);
  NQuorrel::C2Vector norm;
  if (!Project(p, matrix, &norm)) return NQuorrel::C2Vector(0, 0);
  return noClamp ? norm : ToScreen(norm);
}
