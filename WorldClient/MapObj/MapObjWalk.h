// The portal walk's shared state: the callback and def the scene registers before each
// walk, the camera in the walked def's space, and what the inside walk leaves for the
// render (outdoor rectangles, the outdoors-visible flag, the sky name).
//
// Threads: main thread only.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"
#include "Quorrel/CRect.h"

class CMapObjDef;

#define MAPOBJ_MAX_OUTDOOR_RECTS 16
#define MAPOBJ_NO_GROUP 0xFFFFu

typedef void (*MAPOBJGROUPCALLBACK)(uint32_t groupIndex, CMapObjDef* def, uint32_t value);

// The walk state (cleared by MapObjRenderBeginFrame at each map update).
struct WORLDMAPOBJSTATE {
  MAPOBJGROUPCALLBACK groupCallback = nullptr;
  CMapObjDef* callbackDef = nullptr;
  CMapObjDef* currentDef = nullptr;
  NQuorrel::C3Vector localCamera;  // the camera in currentDef's space
  NQuorrel::CRect outdoorRects[MAPOBJ_MAX_OUTDOOR_RECTS];
  uint32_t outdoorRectCount = 0;
  bool outdoorsVisible = false;
  const char* skyName = nullptr;
};
extern WORLDMAPOBJSTATE g_mapObjScene;

void MapObjRenderBeginFrame();
// Adds an outdoor rectangle for the walk; past the sixteenth it is dropped (false).
bool MapObjAddOutdoorRect(const NQuorrel::CRect& rect);
