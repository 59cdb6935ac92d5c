/*
 * Resets the walk's results for each map update and collects outdoor rectangles; resetting the
 * count alone retires the old ones.
 */
#include "MapObjWalk.h"

WORLDMAPOBJSTATE g_mapObjScene;

void MapObjRenderBeginFrame() {
  g_mapObjScene.outdoorRectCount = 0;
  g_mapObjScene.outdoorsVisible = false;
  g_mapObjScene.skyName = nullptr;
}

bool MapObjAddOutdoorRect(const NQuorrel::CRect& rect) {
  if (g_mapObjScene.outdoorRectCount >= MAPOBJ_MAX_OUTDOOR_RECTS) return false;
  g_mapObjScene.outdoorRects[g_mapObjScene.outdoorRectCount++] = rect;
  return true;
}
