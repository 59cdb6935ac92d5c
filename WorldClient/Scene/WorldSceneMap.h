// What of the map's calls is the world scene's own: the map (CMap, Map.h) derives from
// CMapScene, so its callers keep calling them as the map's. Main thread only.
#pragma once

class CMapScene {
public:
  // Draws the frame's collision debug triangles (CollisionDebug.h) over the scene.
  static void RenderDebugTriangles();
};
