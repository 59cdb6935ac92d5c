/*
 * Lets the game interface start and end a flight of the active camera along a model's camera,
 * keeping the interface's one completion callback in a static until the flight finishes, fails to
 * start or is ended.
 */
#include "WorldFrameGameUIHooks.h"

#include "Camera/Camera.h"
#include "GameUIServices.h"
#include "WorldFrame.h"

namespace {

void (*s_flightDone)() = nullptr;

int32_t FlightDone(uint32_t, void*) {
  void (*done)() = s_flightDone;
  // Cleared before the call, so a callback that starts another flight does not lose the new one's
  // callback.
  s_flightDone = nullptr;
  if (done) done();
  return 1;
}

bool CinematicCameraStart(HMODEL model, const float position[3], float facing, void (*done)()) {
  CGCamera* camera = CGWorldFrame::GetActiveCamera();
  if (!camera || !model) return false;
  s_flightDone = done;
  if (camera->SetModelCamera(model, NQuorrel::C3Vector{position[0], position[1], position[2]}, facing, FlightDone,
                             nullptr))
    return true;
  s_flightDone = nullptr;
  return false;
}

void CinematicCameraEnd() {
  s_flightDone = nullptr;
  if (CGCamera* camera = CGWorldFrame::GetActiveCamera()) camera->ReleaseModelCamera();
}

}  // namespace

void WorldFrameFillGameUIWorldHooks(GAMEUIWORLDHOOKS* hooks) {
  hooks->cinematicCameraStart = CinematicCameraStart;
  hooks->cinematicCameraEnd = CinematicCameraEnd;
}
