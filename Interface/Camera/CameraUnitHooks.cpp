#include "CameraUnitHooks.h"

#include "Camera.h"
#include "InputControl.h"
#include "UnitClientHooks.h"
#include "UnitMovement.h"
#include "UnitSpellHooks.h"

void CameraFillUnitHooks(UNITCLIENTHOOKS* hooks) {
  // The camera leaves any transport with the active mover.
  hooks->activeMoverCleared = [] {
    UnitClearActiveMover();
    CameraActiveSetTransport(0);
  };
  hooks->inputSyncMover = InputControlSyncActiveMover;
  hooks->inputReleaseMover = InputControlReleaseActiveMover;
}

void CameraFillUnitSpellHooks(UNITSPELLHOOKS* hooks) {
  // A kit's shakes row starts on the world camera; an aura's camera effect fixes its
  // field of view.
  hooks->cameraShakes = CameraActivePlayEffectShakes;
  hooks->setCameraEffect = CameraActiveSetFixedFieldOfView;
}
