/*
 * Gives the camera its starting state on top of CSimpleCamera and hands direction queries to that
 * base.
 */
#include "Camera/Camera.h"

CAMERAVARS CGCamera::s_vars = {};
int32_t CGCamera::s_cameraClip = 1;

CGCamera::CGCamera() : CSimpleCamera(0.1111111f, 277.77777f, 1.5707964f) {
  m_distance = 5.55f;
  // The ease target starts equal to the distance, so the two agree from the beginning.
  m_distanceEase.target = m_distance;
  m_flags = 1 | FLAG_PITCH_SETTLED;
}

CGCamera::~CGCamera() = default;

// The base must be named here, or the function would call itself.
NQuorrel::C3Vector CGCamera::GetForward() const { return CSimpleCamera::GetForward(); }
NQuorrel::C3Vector CGCamera::GetLeft() const { return CSimpleCamera::GetLeft(); }
NQuorrel::C3Vector CGCamera::GetUp() const { return CSimpleCamera::GetUp(); }

void CGCamera::SetTarget(CGObject_C*) {}
void CGCamera::Update() {}
void CGCamera::SetupProjectionAndView(const NQuorrel::CRect&) {}
void CGCamera::SetTransport(uint64_t transport) { m_relativeTo = transport; }
void CGCamera::AddShake(uint32_t, const NQuorrel::C3Vector&) {}
