// A link-time double of the map objects' material textures (MapObjLoadTexture,
// MapObj.h): a test linking MapObjTextureDouble has each material texture a map object
// loads made by the function it sets (the linker wraps the function). A null entry,
// and every entry while none are set, loads by the map's own loader.
#pragma once

#include "Base/Base.h"

struct MAPOBJTEXTUREDOUBLE {
  HTEXTURE (*load)(const char* fileName);
};
// Copies the table; null puts the map's loader back.
void MapObjTextureDoubleSet(const MAPOBJTEXTUREDOUBLE* calls);
