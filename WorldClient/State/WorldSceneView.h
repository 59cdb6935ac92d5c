// The world scene's view of this frame, set by its camera update before the map
// update runs and read by the map's streaming, the placements and the chunks' lights:
// the box around the visible region, the view plane (a point's signed distance in
// front of the camera is Dot(point, planeNormal) + planeOffset), the camera position,
// and the chunk corners (0..3, choosing vertex 0, 8, 136 or 144) nearest to the camera
// and farthest for sorting. Main thread only.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"
#include "Quorrel/CAaBox.h"

struct WorldSceneViewState {
  NQuorrel::CAaBox viewBox;
  NQuorrel::C3Vector planeNormal;
  float planeOffset = 0.0f;
  NQuorrel::C3Vector cameraPos;
  uint32_t nearCorner = 0;
  uint32_t farCorner = 0;
};
extern WorldSceneViewState g_worldSceneView;
