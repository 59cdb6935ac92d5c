#include "MapObjTextureDouble.h"

#include "MapObj.h"

namespace {

MAPOBJTEXTUREDOUBLE s_double = {};

}  // namespace

void MapObjTextureDoubleSet(const MAPOBJTEXTUREDOUBLE* calls) { s_double = calls ? *calls : MAPOBJTEXTUREDOUBLE{}; }

// The linker's names of the wrapped function (see CMakeLists.txt); __real_ is the
// map's own.
extern "C" {

HTEXTURE __real__Z17MapObjLoadTexturePKc(const char* fileName);

HTEXTURE __wrap__Z17MapObjLoadTexturePKc(const char* fileName) {
  if (s_double.load) return s_double.load(fileName);
  return __real__Z17MapObjLoadTexturePKc(fileName);
}

}  // extern "C"
