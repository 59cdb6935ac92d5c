/*
 * Routes eight minimap questions about map objects and textures either to functions a test
 * supplies or to the program's own code. The linker's wrap option turns a reference to a symbol X
 * into __wrap_X, and one to __real_X into the original X, so the calling code needs no change.
 * Each wrapper looks up its own entry in one shared table at every call and passes arguments and
 * result through untouched. The table outlives a single test, so a test that sets it has to clear
 * it before a later one relies on the real answers.
 */
#include "MinimapDouble.h"

namespace {

MINIMAPDOUBLE s_double = {};

}  // namespace

// The table is replaced as a whole, not merged: setting one that holds just textureReady drops an
// isInMapObject set earlier. The caller's struct may go out of scope afterwards.
void MinimapDoubleSet(const MINIMAPDOUBLE* calls) { s_double = calls ? *calls : MINIMAPDOUBLE{}; }

// The linker's names of the wrapped functions (see CMakeLists.txt); __real_ is the
// program's own.
extern "C" {

// The symbols are spelled out in mangled form, here with 24 as the length of
// MinimapEntityInMapObject. Changing a function's name or parameter types changes its symbol, and
// the declaration, the wrapper and the linker option must then follow. The return type is not part
// of the symbol, so the linker would not notice a mismatch there.
int32_t __real__Z24MinimapEntityInMapObjectP10CMapEntity(CMapEntity* entity);
bool __real__Z22MinimapEntityMapObjIdsP10CMapEntityPiPjS1_(CMapEntity* entity, int32_t* mapObjId, uint32_t* nameHash,
                                                           int32_t* groupIndex);
bool __real__Z27MinimapEntityMapObjMatricesP10CMapEntityPN8NQuorrel9C44MatrixES3_(CMapEntity* entity,
                                                                                  NQuorrel::C44Matrix* world,
                                                                                  NQuorrel::C44Matrix* inverse);
bool __real__Z27MinimapEntityMapObjFileNameP10CMapEntityPPKc(CMapEntity* entity, const char** name);
bool __real__Z18MinimapEntityQuadsP10CMapEntityRKN8NQuorrel6CAaBoxEP17MAPOBJMINIMAPQUADjPj(
    CMapEntity* entity, const NQuorrel::CAaBox& box, MAPOBJMINIMAPQUAD* quads, uint32_t capacity, uint32_t* count);
HTEXTURE __real__Z20MinimapTextureCreatePKc(const char* name);
void __real__Z21MinimapTextureReleaseP10HTEXTURE__(HTEXTURE texture);
bool __real__Z19MinimapTextureReadyP10HTEXTURE__(HTEXTURE texture);

int32_t __wrap__Z24MinimapEntityInMapObjectP10CMapEntity(CMapEntity* entity) {
  return s_double.isInMapObject ? s_double.isInMapObject(entity)
                                : __real__Z24MinimapEntityInMapObjectP10CMapEntity(entity);
}

// The out parameters are left to whichever function runs; the wrapper neither clears nor checks
// them.
bool __wrap__Z22MinimapEntityMapObjIdsP10CMapEntityPiPjS1_(CMapEntity* entity, int32_t* mapObjId, uint32_t* nameHash,
                                                           int32_t* groupIndex) {
  return s_double.getMapObjIds
             ? s_double.getMapObjIds(entity, mapObjId, nameHash, groupIndex)
             : __real__Z22MinimapEntityMapObjIdsP10CMapEntityPiPjS1_(entity, mapObjId, nameHash, groupIndex);
}

bool __wrap__Z27MinimapEntityMapObjMatricesP10CMapEntityPN8NQuorrel9C44MatrixES3_(CMapEntity* entity,
                                                                                  NQuorrel::C44Matrix* world,
                                                                                  NQuorrel::C44Matrix* inverse) {
  return s_double.getMapObjMatrices
             ? s_double.getMapObjMatrices(entity, world, inverse)
             : __real__Z27MinimapEntityMapObjMatricesP10CMapEntityPN8NQuorrel9C44MatrixES3_(entity, world, inverse);
}

bool __wrap__Z27MinimapEntityMapObjFileNameP10CMapEntityPPKc(CMapEntity* entity, const char** name) {
  return s_double.getMapObjFileName ? s_double.getMapObjFileName(entity, name)
                                    : __real__Z27MinimapEntityMapObjFileNameP10CMapEntityPPKc(entity, name);
}

bool __wrap__Z18MinimapEntityQuadsP10CMapEntityRKN8NQuorrel6CAaBoxEP17MAPOBJMINIMAPQUADjPj(
    CMapEntity* entity, const NQuorrel::CAaBox& box, MAPOBJMINIMAPQUAD* quads, uint32_t capacity, uint32_t* count) {
  return s_double.getMinimapQuads
             ? s_double.getMinimapQuads(entity, box, quads, capacity, count)
             : __real__Z18MinimapEntityQuadsP10CMapEntityRKN8NQuorrel6CAaBoxEP17MAPOBJMINIMAPQUADjPj(entity, box, quads,
                                                                                                     capacity, count);
}

// Create, release and ready are chosen independently, so a table that invents handles here needs
// the other two entries as well, or the real functions receive those handles.
HTEXTURE __wrap__Z20MinimapTextureCreatePKc(const char* name) {
  return s_double.textureCreate ? s_double.textureCreate(name) : __real__Z20MinimapTextureCreatePKc(name);
}

void __wrap__Z21MinimapTextureReleaseP10HTEXTURE__(HTEXTURE texture) {
  if (s_double.textureRelease)
    s_double.textureRelease(texture);
  else
    __real__Z21MinimapTextureReleaseP10HTEXTURE__(texture);
}

bool __wrap__Z19MinimapTextureReadyP10HTEXTURE__(HTEXTURE texture) {
  return s_double.textureReady ? s_double.textureReady(texture) : __real__Z19MinimapTextureReadyP10HTEXTURE__(texture);
}

}  // extern "C"
