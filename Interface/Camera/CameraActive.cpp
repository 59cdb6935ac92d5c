// The object code's way to the world frame's camera.
#include "Camera/Camera.h"
#include "Camera/CameraWorldFrameHooks.h"
#include "DBClient.h"

namespace {

// Both an unset hook and a hook that answers null count as no camera, so callers test only the
// pointer.
CGCamera* Active() { return CameraWorldFrame().activeCamera ? CameraWorldFrame().activeCamera() : nullptr; }

}  // namespace

uint64_t CameraActiveTarget() {
  CGCamera* camera = Active();
  return camera ? camera->GetTarget() : 0;
}

bool CameraActivePosition(NQuorrel::C3Vector* position) {
  CGCamera* camera = Active();
  // Without a camera the caller's vector is left unwritten; check the result before using it.
  if (camera) *position = camera->GetPosition();
  return camera != nullptr;
}

void CameraActiveSetTransport(uint64_t transport) {
  if (CGCamera* camera = Active()) camera->SetTransport(transport);
}

void CameraActiveAddShake(int32_t shakeId, const NQuorrel::C3Vector& point) {
  CGCamera* camera = Active();
  // Tested while still signed: cast first, -1 would become 4294967295 and pass as an id.
  if (camera && shakeId > 0) camera->AddShake(uint32_t(shakeId), point);
}

void CameraActivePlayEffectShakes(int32_t row, const NQuorrel::C3Vector& point) {
  const SpellEffectCameraShakesRec* shakes = g_spellEffectCameraShakesDB.GetRecord(row);
  if (!shakes) return;
  // Slots holding 0 or less are skipped by the check in CameraActiveAddShake.
  for (int32_t id : shakes->m_col1) CameraActiveAddShake(id, point);
}

void CameraActiveSetFixedFieldOfView(uint32_t degrees) {
  if (CGCamera* camera = Active()) camera->SetFixedFieldOfView(degrees);
}
