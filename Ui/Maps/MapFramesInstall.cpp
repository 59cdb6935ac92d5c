#include "MapFramesInstall.h"

void MapFramesInstall() {
  // ---- The minimap frame and its points

  // ---- The world map and the taxi map
}

void MapFramesRemove() {
  // ---- The minimap frame and its points

  // ---- The world map and the taxi map
}
