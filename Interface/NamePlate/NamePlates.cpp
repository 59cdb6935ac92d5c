#include "NamePlates.h"

#include "NamePlateFrame.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "Quorrel/CRect.h"
#include "SmartScreenRects.h"

namespace {

CSimpleFrame* (*s_parentFrame)() = nullptr;
// Every plate made and not destroyed. The unit code keeps its plates' frames in
// records of its own, which outlive a frame destroyed with the interface: a frame
// not in this list is left alone.
TSList<CGNamePlateFrame> s_plates;

CGNamePlateFrame* Plate(void* frame) {
  for (CGNamePlateFrame* plate = s_plates.Head(); plate; plate = s_plates.Next(plate)) {
    if (plate == frame) return plate;
  }
  return nullptr;
}

CGUnit_C* PlateUnit(const CGNamePlateFrame* plate) {
  CGObject_C* object = ClntObjMgrFindObject(plate->m_unitGUID);
  return object && object->IsA(TYPEMASK_UNIT) ? static_cast<CGUnit_C*>(object) : nullptr;
}

}  // namespace

// Without a frame to float in there is no plate; the unit code then keeps its
// record without one.
void* NamePlateCreate() {
  CSimpleFrame* parent = s_parentFrame ? s_parentFrame() : nullptr;
  if (!parent) return nullptr;
  auto* plate = new CGNamePlateFrame(parent);
  plate->EnableEvent(SIMPLE_EVENT_MOUSE, -1);
  s_plates.LinkNode(plate, BTPL_LINK_AFTER);
  return plate;
}

void NamePlateFill(void* frame, CGUnit_C* unit) {
  CGNamePlateFrame* plate = Plate(frame);
  if (plate && unit) plate->SetUnit(unit);
}

void NamePlateShow(void* frame, bool shown) {
  CGNamePlateFrame* plate = Plate(frame);
  if (!plate) return;
  plate->m_shown = shown ? 1 : 0;
  if (shown)
    plate->Show();
  else
    plate->Hide();
}

void NamePlateRefreshLevel(void* frame, bool rewriteText) {
  CGNamePlateFrame* plate = Plate(frame);
  if (!plate) return;
  if (CGUnit_C* unit = PlateUnit(plate)) plate->UpdateLevelDisplay(rewriteText, unit);
}

void NamePlateFlash(void* frame, uint32_t, uint32_t) {
  if (CGNamePlateFrame* plate = Plate(frame)) plate->Flash();
}

// The plate's bottom centre at the anchor, moved off the plates placed before it.
void NamePlatePlace(void* frame, float x, float y) {
  CGNamePlateFrame* plate = Plate(frame);
  if (!plate) return;
  plate->m_screenX = x;
  plate->m_screenY = y;
  NQuorrel::CRect rect;
  rect.minx = x - CGNamePlateFrame::kWidth * 0.5f;
  rect.maxx = x + CGNamePlateFrame::kWidth * 0.5f;
  rect.miny = y;
  rect.maxy = y + CGNamePlateFrame::kHeight;
  SmartScreenRectsPlaceRect(SMARTRECT_GRID_FRAMES, &rect);
  plate->ClearAllPoints(false);
  plate->SetPointAbsolute(FRAMEPOINT_BOTTOMLEFT, rect.minx, rect.miny, true);
}

void NamePlateSetMouseEnabled(void* frame, bool enabled) {
  CGNamePlateFrame* plate = Plate(frame);
  if (!plate) return;
  if (enabled)
    plate->EnableEvent(SIMPLE_EVENT_MOUSE, -1);
  else
    plate->DisableEvent(SIMPLE_EVENT_MOUSE);
}

void NamePlatesInstall(CSimpleFrame* (*parentFrame)()) { s_parentFrame = parentFrame; }
