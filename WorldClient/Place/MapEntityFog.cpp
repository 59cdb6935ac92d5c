// The fog inside map objects: the object's default fog, pulled toward every local
// fog of the group around the point (the nearest last), and the fade of the
// enclosing fog the point stands in.
#include <cmath>

#include "MapEntity.h"
#include "MapObj.h"
#include "MapObjDef.h"
#include "MapObjGroup.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/CPriorityQ.h"
#include "SErr.h"

using NQuorrel::C3Vector;

#define MAPOBJFOG_ENCLOSING 0x1u

namespace {

struct FogQ {
  float distance;
  uint32_t index;
};
struct FogQFarthestFirst {
  bool operator()(const FogQ& a, const FogQ& b) const { return a.distance >= b.distance; }
};
typedef NQuorrel::CPriorityQ<FogQ, FogQFarthestFirst> FogQueue;

// Created on first use; keeps its room between queries.
FogQueue& Queue() {
  static FogQueue s_queue(32, 32);
  return s_queue;
}

// RGB of c moved toward target by a / 256 (0 keeps, 255 replaces); alpha kept.
uint32_t BlendColor(uint32_t c, uint32_t target, uint32_t a) {
  if (a == 0) return c;
  uint32_t out = c & 0xFF000000u;
  for (uint32_t shift = 0; shift < 24; shift += 8) {
    const int32_t from = static_cast<int32_t>((c >> shift) & 0xFFu);
    const int32_t to = static_cast<int32_t>((target >> shift) & 0xFFu);
    const int32_t v =
        a == 255 ? to : from + static_cast<int32_t>(std::floor((to - from) * static_cast<double>(a) / 256.0));
    out |= static_cast<uint32_t>(v) << shift;
  }
  return out;
}

}  // namespace

bool MapObjGroupFogAt(const CMapObj* mapObj, const CMapObjGroup* group, const C3Vector& local, MOFOGSETTING fogs[2],
                      float* factor) {
  if (mapObj->m_fogCount <= 1 || !mapObj->m_fogList) return false;
  const MOFOG* list = mapObj->m_fogList;
  fogs[0] = list[0].fog[0];
  fogs[1] = list[0].fog[1];
  FogQueue& queue = Queue();
  while (queue.Size()) queue.Pop();
  const MOFOG* enclosing = nullptr;
  float enclosingDistance = 0.0f;
  for (uint8_t index : group->m_fogs) {
    // An index past the object's fogs is a damaged file: that slot has no fog.
    if (index == 0 || index >= mapObj->m_fogCount) continue;
    const MOFOG& fog = list[index];
    const C3Vector d = local - C3Vector(fog.position.x, fog.position.y, fog.position.z);
    const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (!(distance < fog.outerRadius)) continue;
    if (fog.flags & MAPOBJFOG_ENCLOSING) {
      enclosing = &fog;
      enclosingDistance = distance;
    } else {
      queue.Push(FogQ{distance, index});
    }
  }
  while (queue.Size()) {
    const FogQ q = queue.Pop();
    const MOFOG& fog = list[q.index];
    const float w = FogWeight(fog, q.distance);
    const uint32_t a = static_cast<uint32_t>(std::fmin(std::fmax(w, 0.0f), 1.0f) * 255.0f);
    for (uint32_t i = 0; i < 2; ++i) {
      fogs[i].end += (fog.fog[i].end - fogs[i].end) * w;
      fogs[i].startFactor += (fog.fog[i].startFactor - fogs[i].startFactor) * w;
      fogs[i].color = BlendColor(fogs[i].color, fog.fog[i].color, a);
    }
  }
  *factor = enclosing ? 1.0f - FogWeight(*enclosing, enclosingDistance) : 1.0f;
  return true;
}

float FogWeight(const MOFOG& fog, float distance) {
  if (distance < fog.innerRadius) return 1.0f;
  if (!(distance < fog.outerRadius)) SErrDisplayError(BRASK_ERR_ASSERT, "MapEntity", __LINE__, "dist < fog.end", 0, 1);
  return 1.0f - (distance - fog.innerRadius) / (fog.outerRadius - fog.innerRadius);
}

bool CMapEntity::QueryFog(MOFOGSETTING fogs[2], float* factor) const {
  CMapObjDef* def;
  CMapObj* mapObj;
  CMapObjDefGroup* defGroup;
  CMapObjGroup* group;
  if (!GetMapObjectLocation(&def, &mapObj, &defGroup, &group)) return false;
  return MapObjGroupFogAt(mapObj, group, m_position * def->m_invMat, fogs, factor);
}
