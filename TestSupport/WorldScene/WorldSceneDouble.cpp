/*
 * Puts a test's functions between the world scene and the code it calls, using the linker's symbol
 * wrapping. Each wrapper checks its own entry in the shared table: a set entry takes the call and
 * its result is returned, a null one passes the same arguments to the __real_ function. Entries
 * are therefore independent, and a test can record group drawing while the portal walks stay real.
 * The table remains in force across tests until WorldSceneDoubleSet is called again.
 */
#include "WorldSceneDouble.h"

#include "DayNightSkyDraw.h"
#include "Map.h"
#include "MapObj.h"
#include "MapQueries.h"
#include "World.h"

namespace {

WORLDSCENEDOUBLE s_double = {};

}  // namespace

// Replaces every entry at once instead of merging: setting a table with renderGroup and then one
// with findMapObj leaves renderGroup null, and so real again.
void WorldSceneDoubleSet(const WORLDSCENEDOUBLE* calls) { s_double = calls ? *calls : WORLDSCENEDOUBLE{}; }

// The linker's names of the wrapped functions (see CMakeLists.txt); __real_ is the
// world's own. A member function's object comes first.
extern "C" {

// The mangled name has no K after the N, so the member is not const, and its object pointer can be
// passed as an ordinary first parameter. Making the member const would change the symbol.
void __real__ZN7CMapObj17CullPortalsInsideEPKjjRKN8NQuorrel9C44MatrixE(CMapObj* mapObj, const uint32_t* groups,
                                                                       uint32_t groupCount,
                                                                       const NQuorrel::C44Matrix& world);
void __wrap__ZN7CMapObj17CullPortalsInsideEPKjjRKN8NQuorrel9C44MatrixE(CMapObj* mapObj, const uint32_t* groups,
                                                                       uint32_t groupCount,
                                                                       const NQuorrel::C44Matrix& world) {
  if (s_double.cullPortalsInside)
    s_double.cullPortalsInside(mapObj, groups, groupCount, world);
  else
    __real__ZN7CMapObj17CullPortalsInsideEPKjjRKN8NQuorrel9C44MatrixE(mapObj, groups, groupCount, world);
}

// NS0_5CRect in the name is NQuorrel::CRect, with S0_ standing for the namespace spelled out
// earlier in it.
void __real__ZN7CMapObj18CullPortalsOutsideERKN8NQuorrel9C44MatrixERKNS0_5CRectE(CMapObj* mapObj,
                                                                                 const NQuorrel::C44Matrix& world,
                                                                                 const NQuorrel::CRect& rect);
void __wrap__ZN7CMapObj18CullPortalsOutsideERKN8NQuorrel9C44MatrixERKNS0_5CRectE(CMapObj* mapObj,
                                                                                 const NQuorrel::C44Matrix& world,
                                                                                 const NQuorrel::CRect& rect) {
  if (s_double.cullPortalsOutside)
    s_double.cullPortalsOutside(mapObj, world, rect);
  else
    __real__ZN7CMapObj18CullPortalsOutsideERKN8NQuorrel9C44MatrixERKNS0_5CRectE(mapObj, world, rect);
}

// CWFrustumList is an alias, and the symbol spells out the type behind it, TSList with CWFrustum
// and CWFrustumLink. Changing the alias's template arguments changes the symbol, and both
// declarations must follow.
void __real__ZN7CMapObj11RenderGroupEjjRKN8NQuorrel9C44MatrixERK6TSListI9CWFrustum13CWFrustumLinkE(
    CMapObj* mapObj, uint32_t groupIndex, uint32_t value, const NQuorrel::C44Matrix& invWorld,
    const CWFrustumList& frustums);
void __wrap__ZN7CMapObj11RenderGroupEjjRKN8NQuorrel9C44MatrixERK6TSListI9CWFrustum13CWFrustumLinkE(
    CMapObj* mapObj, uint32_t groupIndex, uint32_t value, const NQuorrel::C44Matrix& invWorld,
    const CWFrustumList& frustums) {
  if (s_double.renderGroup)
    s_double.renderGroup(mapObj, groupIndex, value, invWorld, frustums);
  else
    __real__ZN7CMapObj11RenderGroupEjjRKN8NQuorrel9C44MatrixERK6TSListI9CWFrustum13CWFrustumLinkE(
        mapObj, groupIndex, value, invWorld, frustums);
}

// Called without an object, as a static member. The symbol does not record staticness, so turning
// the function into a non-static member would still link while every argument shifted by one
// place.
bool __real__ZN11CMapQueries23IntersectTerrainSegmentERKN8NQuorrel8C3VectorES3_PfjPP9CMapChunk(
    const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, float* fraction, uint32_t flags, CMapChunk** chunk);
bool __wrap__ZN11CMapQueries23IntersectTerrainSegmentERKN8NQuorrel8C3VectorES3_PfjPP9CMapChunk(
    const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, float* fraction, uint32_t flags,
    CMapChunk** chunk) {
  // fraction and chunk are not reset here, so a fake that reports a hit has to fill in what the
  // caller reads.
  if (s_double.intersectTerrain) return s_double.intersectTerrain(start, end, fraction, flags, chunk);
  return __real__ZN11CMapQueries23IntersectTerrainSegmentERKN8NQuorrel8C3VectorES3_PfjPP9CMapChunk(start, end, fraction,
                                                                                                   flags, chunk);
}

bool __real__ZN11CMapQueries19FindMapObjAtSegmentERKN8NQuorrel8C3VectorES3_PfP16MAPOBJSEGMENTHIT(
    const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, float* fraction, MAPOBJSEGMENTHIT* hit);
bool __wrap__ZN11CMapQueries19FindMapObjAtSegmentERKN8NQuorrel8C3VectorES3_PfP16MAPOBJSEGMENTHIT(
    const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, float* fraction, MAPOBJSEGMENTHIT* hit) {
  // Separate from the terrain entry: faking one of the two segment queries leaves the other
  // running on the real map.
  if (s_double.findMapObj) return s_double.findMapObj(start, end, fraction, hit);
  return __real__ZN11CMapQueries19FindMapObjAtSegmentERKN8NQuorrel8C3VectorES3_PfP16MAPOBJSEGMENTHIT(start, end,
                                                                                                     fraction, hit);
}

uint32_t __real__ZN13CWorldQueries16GetLiquidAtPointERKN8NQuorrel8C3VectorE(const NQuorrel::C3Vector& point);
uint32_t __wrap__ZN13CWorldQueries16GetLiquidAtPointERKN8NQuorrel8C3VectorE(const NQuorrel::C3Vector& point) {
  if (s_double.terrainLiquid) return s_double.terrainLiquid(point);
  return __real__ZN13CWorldQueries16GetLiquidAtPointERKN8NQuorrel8C3VectorE(point);
}

DNOverrideSky* __real__Z22DayNightGetOverrideSkyv();
DNOverrideSky* __wrap__Z22DayNightGetOverrideSkyv() {
  // The table holds a plain void*, and the cast does not check it: the fake must return the
  // address of a DNOverrideSky, or null.
  if (s_double.overrideSky) return static_cast<DNOverrideSky*>(s_double.overrideSky());
  return __real__Z22DayNightGetOverrideSkyv();
}

DNOverrideSky* __real__Z22DayNightSetOverrideSkyPKc(const char* path);
DNOverrideSky* __wrap__Z22DayNightSetOverrideSkyPKc(const char* path) {
  // Not tied to overrideSky: with this entry set and that one null, the getter still asks the real
  // code, which this wrapper has not told about the path.
  if (s_double.setOverrideSky) return static_cast<DNOverrideSky*>(s_double.setOverrideSky(path));
  return __real__Z22DayNightSetOverrideSkyPKc(path);
}

void __real__Z14DayNightRenderv();
void __wrap__Z14DayNightRenderv() {
  if (s_double.dayNightRender)
    s_double.dayNightRender();
  else
    __real__Z14DayNightRenderv();
}

void __real__Z13RenderAreaLowP11CMapAreaLow(CMapAreaLow* area);
void __wrap__Z13RenderAreaLowP11CMapAreaLow(CMapAreaLow* area) {
  // A set entry replaces the drawing of this area entirely; the real function does not run after
  // it.
  if (s_double.renderAreaLow)
    s_double.renderAreaLow(area);
  else
    __real__Z13RenderAreaLowP11CMapAreaLow(area);
}

}  // extern "C"
