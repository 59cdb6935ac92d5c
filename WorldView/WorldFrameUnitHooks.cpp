#include "WorldFrameUnitHooks.h"

#include "UnitClientHooks.h"
#include "UnitOverlayHooks.h"
#include "WorldFrame.h"

namespace {

// A name point off the view, beside the screen or at or behind the eye, has no place
// on it: clamped to the screen's edge it would mark a corner, not its unit (a pet
// beside the camera put its plate over the player frame).
bool WorldToScreen(const NQuorrel::C3Vector& point, float* x, float* y) {
  if (!CGWorldFrame::GetCurrent() || !CGWorldFrame::InView(point)) return false;
  NQuorrel::C2Vector screen = CGWorldFrame::WorldToScreen(point);
  *x = screen.x;
  *y = screen.y;
  return true;
}

}  // namespace

void WorldFrameFillUnitHooks(UNITCLIENTHOOKS* hooks) {
  hooks->worldFrameAddFadeOutObject = CGWorldFrame::AddFadeOutObject;
}

void WorldFrameFillUnitOverlayHooks(UNITOVERLAYHOOKS* hooks) {
  hooks->worldToScreen = WorldToScreen;
  hooks->namePlateLayoutDirty = [] {
    if (CGWorldFrame::GetCurrent()) CGWorldFrame::MarkNamePlatesDirty();
  };
}
