// The world frame's hit test of a screen point and its clicks: the segment from
// the camera through the point, what it meets, and the game UI's click on an
// object, a position or nothing.
#include "Base/ScreenUnits.h"
#include "CSimpleTop.h"
#include "Cursor/Cursor.h"
#include "GameUI.h"
#include "GameUIWorldClick.h"
#include "Gx/GxApi/GxApi.h"
#include "Services/Camera/Camera.h"
#include "WorldFrame.h"
#include "WorldFrameInternal.h"
#include "WorldFramePick.h"

using NQuorrel::C3Vector;

namespace {

// The segment from the near to the far clipping plane under (x, y) of the frame's
// rectangle, in world space; false outside the rectangle.
bool FrameToWorldSegment(const CGWorldFrame* frame, float x, float y, C3Vector* start, C3Vector* end) {
  const NQuorrel::CRect& rect = frame->m_rect;
  float width = rect.maxx - rect.minx;
  float height = rect.maxy - rect.miny;
  if (!(width > 0.0f) || !(height > 0.0f)) return false;
  float nx = (x - rect.minx) / width;
  float ny = (y - rect.miny) / height;
  if (!(nx >= 0.0f && nx <= 1.0f && ny >= 0.0f && ny <= 1.0f)) return false;
  C3Vector nearPoint, farPoint;
  CameraScreenPointToSegment(nx, ny, &nearPoint, &farPoint);
  C3Vector camera;
  CGWorldFrame::GetCameraPosition(&camera);
  *start = nearPoint + camera;
  *end = farPoint + camera;
  return true;
}

}  // namespace

uint32_t CGWorldFrame::GetHitTestFilter() {
  return WorldPickGetHitTestFilter(CursorGetGrabState() == CURSOR_GRAB_NOTHING);
}

uint32_t CGWorldFrame::HitTestPoint(float x, float y, CGWorldFrameHit* hit) {
  NQuorrel::C44Matrix projection, view;
  GxXformProjection(&projection);
  GxXformView(&view);
  // The camera the frame draws through sets the projection and view of the last paint.
  WorldFrameSetupProjection(this);
  uint32_t result = 0;
  uint32_t filter = GetHitTestFilter();
  C3Vector start, end;
  if (filter && FrameToWorldSegment(this, x, y, &start, &end)) {
    C3Vector camera;
    GetCameraPosition(&camera);
    CWorldPick pick(this);
    result = pick.HitTestSegment(start, end, filter, camera, hit);
    // Nothing picked: the player mouse-over test finds no rejected candidate.
    if (result != 2) pick.ReleaseRejected();
  }
  GxXformSetProjection(projection);
  GxXformSetView(view);
  return result;
}

int32_t CGWorldFrame::HandleClick(uint32_t button, uint32_t) {
  CGWorldFrame* frame = s_currentWorldFrame;
  float x = 0.0f, y = 0.0f;
  if (CSimpleTop::s_instance) {
    const EVENT_DATA_MOUSE& mouse = CSimpleTop::s_instance->m_lastMouseEvent;
    ScreenNormToDiagonal(mouse.x, mouse.y, &x, &y);
  }
  if (!frame || !GameUIPlayerHasControl()) {
    GameUIClickNothing(button);
    return 1;
  }
  CGWorldFrameHit hit;
  switch (frame->HitTestPoint(x, y, &hit)) {
    case 1: GameUIClickGround(hit.position, button); break;
    case 2: GameUIClickWorldObject(hit.guid, button); break;
    default: GameUIClickNothing(button); break;
  }
  return 1;
}
