#include "ClientNamePlates.h"

#include "Camera/Camera.h"
#include "ClientUnitOverlayJoins.h"
#include "ClientUnitOverlays.h"
#include "NamePlates.h"
#include "UnitOverlayHooks.h"
#include "WorldFrame.h"

namespace {

CSimpleFrame* PlateParent() { return CGWorldFrame::GetCurrent(); }

// A point at or behind the eye is not on the screen (the projection gives 0, 0).
bool WorldToScreen(const NQuorrel::C3Vector& point, float* x, float* y) {
  if (!CGWorldFrame::GetCurrent()) return false;
  NQuorrel::C2Vector screen = CGWorldFrame::WorldToScreen(point);
  if (screen.x == 0.0f && screen.y == 0.0f) return false;
  *x = screen.x;
  *y = screen.y;
  return true;
}

void LayoutDirty() {
  if (CGWorldFrame::GetCurrent()) CGWorldFrame::MarkNamePlatesDirty();
}

}  // namespace

void ClientNamePlatesInstall() {
  UNITOVERLAYHOOKS hooks = ClientWorldUnitOverlayHooks();
  ClientUnitJoinOverlays(&hooks);
  NamePlatesInstall(PlateParent, &hooks);
  hooks.cameraTarget = CameraActiveTarget;
  hooks.worldToScreen = WorldToScreen;
  hooks.namePlateLayoutDirty = LayoutDirty;
  UnitOverlaySetHooks(&hooks);
}
