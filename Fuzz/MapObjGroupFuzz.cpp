// libFuzzer harness of a map-object group's read, BSP walks and face queries. The first
// byte says how: bit 0 picks the room of the written two-room object whose image the
// rest is, bit 1 turns the BSP node cache on. A read group answers the box, segment and
// volume queries over its box and past it, and the object's picking entry. A read or a
// refusal is fine; any crash or sanitizer report is a fault.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "MapObjBsp.h"
#include "MapObjGroupQuery.h"
#include "MapObjQueryFixture.h"
#include "WorldQuery.h"

using NQuorrel::C3Vector;
using NQuorrel::CAaBox;

namespace {

void Query(CMapObj* o, CMapObjGroup* g) {
  const MOBOX& b = g->m_bbox;
  C3Vector lo(b.min.x, b.min.y, b.min.z), hi(b.max.x, b.max.y, b.max.z);
  C3Vector mid = (lo + hi) * 0.5f;
  QueryBatchReset();
  for (const CAaBox& box : {CAaBox(lo, hi), CAaBox(mid - C3Vector(1, 1, 1), mid + C3Vector(1, 1, 1)),
                            CAaBox({-100, -100, -100}, {100, 100, 100})}) {
    g->QueryFaces(box, nullptr, nullptr, MAPOBJ_FACE_TESTED);
    CWorldQueryHull hull;
    for (uint32_t a = 0; a < 3; ++a) {
      C3Vector n;
      n[a] = 1;
      hull.planes[2 * a] = {n, -box.max[a]};
      hull.planes[2 * a + 1] = {-n, box.min[a]};
    }
    hull.box = box;
    g->QueryFacesVolume(hull, nullptr, nullptr, MAPOBJ_FACE_TESTED);
  }
  float t = 1;
  g->IntersectSegment(lo, hi, &t, nullptr, nullptr, MAPOBJ_FACE_TESTED);
  t = 1;
  g->IntersectSegment(mid + C3Vector(0.3f, 0.1f, 50), mid - C3Vector(-0.3f, -0.1f, 50), &t, nullptr, nullptr, 0x4);
  t = 1;
  CMapObjSegmentHit hit;
  MOPOLY face;
  o->IntersectSegment(nullptr, nullptr, {-20, 1, 1}, {20, 1.5f, 2}, 0x10, 0, &t, &hit, &face, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const MapObjBytes s_root = MapWriteWmoRoot(MapTwoRoomRoot());
  if (size < 1 || size > 1u << 24) {
    return 0;
  }
  uint8_t mode = data[0];
  uint32_t room = mode & 1;
  if ((mode & 2) != 0) {
    BspNodeCacheCreate();
  }
  {
    CMapObj mapObj;
    if (!MapObjTestReadRoot(&mapObj, s_root)) {
      abort();
    }
    if (MapObjTestReadGroup(&mapObj, room, MapObjBytes(data + 1, data + size))) {
      Query(&mapObj, mapObj.m_groupPtrList[room]);
    }
  }  // the group's leaves leave the cache as the object goes
  BspNodeCacheDestroy();
  return 0;
}
