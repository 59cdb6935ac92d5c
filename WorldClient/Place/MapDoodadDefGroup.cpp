// What a doodad placement takes from the buildings it stands in: the group placements
// it is linked to, and its colours from the vertex colours of the floor under it.
#include "DayNight.h"
#include "MapDoodadDef.h"
#include "MapGeometry.h"
#include "MapObj.h"
#include "MapObjDef.h"
#include "MapObjGroup.h"
#include "MapObjGroupQuery.h"
#include "MapState.h"

using NQuorrel::C3Vector;
using NQuorrel::CAaBox;
using NQuorrel::CImVector;

namespace {

// The fraction along start..end where the segment crosses triangle (a, b, c), either
// side facing, and the crossing's weights of b and c; false when it misses or the
// triangle has no area.
bool SegmentTriangle(const C3Vector& start, const C3Vector& end, const C3Vector& a, const C3Vector& b,
                     const C3Vector& c, float* t, float* wb, float* wc) {
  // Left unnormalised, so that t comes out as a fraction of the segment and not as a distance.
  const C3Vector dir = end - start;
  const C3Vector e1 = b - a;
  const C3Vector e2 = c - a;
  const C3Vector p = NQuorrel::Cross(dir, e2);
  const float det = NQuorrel::Dot(e1, p);
  // Zero when the segment runs parallel to the triangle's plane or the triangle has no area. The
  // sign is not tested, which is what lets both sides count.
  if (det == 0.0f) return false;
  const float inv = 1.0f / det;
  const C3Vector s = start - a;
  const float u = NQuorrel::Dot(s, p) * inv;
  if (u < 0.0f || u > 1.0f) return false;
  const C3Vector q = NQuorrel::Cross(s, e1);
  const float v = NQuorrel::Dot(dir, q) * inv;
  if (v < 0.0f || u + v > 1.0f) return false;
  *t = NQuorrel::Dot(e2, q) * inv;
  *wb = u;
  *wc = v;
  // The outputs are already written here, so after a false result they may hold values out of
  // range.
  return *t >= 0.0f && *t <= 1.0f;
}

// The vertex colour of the nearest face the segment crosses (object space), blended
// at the crossing, and that face's 0x1 flag; false without a face or without colours.
bool ColorUnderSegment(const CMapObjGroup* group, const C3Vector& start, const C3Vector& end, CImVector* color,
                       uint32_t* faceFlag) {
  if (!group->m_loaded || !group->m_polyList || !group->m_indexList || !group->m_vertexList ||
      !group->m_colorVertexList)
    return false;
  // A face needs both its record and three indices: 10 records with 27 indices give 9 faces.
  const uint32_t faces = group->m_polyCount < group->m_indexCount / 3 ? group->m_polyCount : group->m_indexCount / 3;
  // The smaller count, so that an index that passes the test below is good for both the position
  // and the colour list.
  const uint32_t vertices =
      group->m_vertexCount < group->m_colorVertexCount ? group->m_vertexCount : group->m_colorVertexCount;
  // Beyond any real fraction, so a value still above 1 after the loop means that nothing was hit.
  float best = 2.0f;
  uint32_t bestFace = 0;
  float weights[2] = {};
  for (uint32_t f = 0; f < faces; ++f) {
    const uint16_t i[3] = {group->m_indexList[3 * f].value, group->m_indexList[3 * f + 1].value,
                           group->m_indexList[3 * f + 2].value};
    if (i[0] >= vertices || i[1] >= vertices || i[2] >= vertices) continue;
    const MOVEC3* v = group->m_vertexList;
    float t, wb, wc;
    if (!SegmentTriangle(start, end, C3Vector(v[i[0]].x, v[i[0]].y, v[i[0]].z),
                         C3Vector(v[i[1]].x, v[i[1]].y, v[i[1]].z), C3Vector(v[i[2]].x, v[i[2]].y, v[i[2]].z), &t, &wb,
                         &wc))
      continue;
    // On a tie the earlier face stays.
    if (t < best) {
      best = t;
      bestFace = f;
      weights[0] = wb;
      weights[1] = wc;
    }
  }
  if (best > 1.0f) return false;
  const MOCOLOR* c = group->m_colorVertexList;
  const MOINDEX* i = group->m_indexList + 3 * bestFace;
  // The weights of the three corners add up to 1: with 0.25 for b and 0.5 for c, a gets 0.25.
  const float w[3] = {1.0f - weights[0] - weights[1], weights[0], weights[1]};
  float sum[4] = {};
  for (uint32_t k = 0; k < 3; ++k) {
    const MOCOLOR& v = c[i[k].value];
    sum[0] += v.b * w[k];
    sum[1] += v.g * w[k];
    sum[2] += v.r * w[k];
    sum[3] += v.a * w[k];
  }
  // Rounding in the weights can carry a sum slightly out of range, and converting such a float to
  // a byte is undefined. The fraction is cut off.
  auto channel = [](float f) { return static_cast<uint8_t>(f < 0.0f ? 0.0f : f > 255.0f ? 255.0f : f); };
  *color = CImVector(channel(sum[0]), channel(sum[1]), channel(sum[2]), channel(sum[3]));
  *faceFlag = group->m_polyList[bestFace].flags & 0x1u;
  return true;
}

// Moves c by a/256 of the way to target: from 100 toward 200 with a of 128 gives 150. The
// arithmetic is signed so that a darker target works too. Even an a of 255 stops short, taking 0
// toward 255 only to 254.
uint8_t Toward(uint8_t c, uint8_t target, uint32_t a) {
  return static_cast<uint8_t>(c + ((static_cast<int32_t>(target) - c) * static_cast<int32_t>(a)) / 256);
}

}  // namespace

void CMapDoodadDef::UpdateGroupLighting(CMapObjDef* def, CMapObjGroup* group) {
  TakeGroupColors(def, group, &m_ambientColor);
}

void CMapStaticEntity::TakeGroupColors(CMapObjDef* def, CMapObjGroup* group, CImVector* ambient) {
  // The probe is 2 units long, from 0.67 above the position to 1.33 below, and is brought into the
  // map object's space, where the group's vertices are.
  const C3Vector start = (m_position + C3Vector(0.0f, 0.0f, 0.6666667f)) * def->m_invMat;
  const C3Vector end = (m_position - C3Vector(0.0f, 0.0f, 1.3333334f)) * def->m_invMat;
  CImVector color;
  uint32_t faceFlag = 0;
  // With no coloured face under the object, its colours and light flags stay as they were.
  if (!ColorUnderSegment(group, start, end, &color, &faceFlag)) return;
  ComputeEntityColors(color, &m_directColor, 168, ambient, 96);
  // A face without the flag takes no daylight, so the indoor colours just computed stand alone.
  if (!(faceFlag & 0x1u)) {
    m_lightFlags &= uint8_t(~STATICENTITY_LIGHT_PARTLY_OUTDOOR);
    return;
  }
  // The blended vertex alpha is the outdoor share. At 0 the indoor colours remain, yet the object
  // is still marked partly outdoor, with a blend of 0.
  const uint32_t a = color.a;
  const DNState* state = DayNightGetState();
  // Copied outright, because Toward would not quite reach the outdoor colour.
  if (a == 255) {
    m_directColor = CImVector(state->directColor.b, state->directColor.g, state->directColor.r, m_directColor.a);
    *ambient = CImVector(state->ambientColor.b, state->ambientColor.g, state->ambientColor.r, ambient->a);
  } else if (a > 0) {
    m_directColor.r = Toward(m_directColor.r, state->directColor.r, a);
    m_directColor.g = Toward(m_directColor.g, state->directColor.g, a);
    m_directColor.b = Toward(m_directColor.b, state->directColor.b, a);
    ambient->r = Toward(ambient->r, state->ambientColor.r, a);
    ambient->g = Toward(ambient->g, state->ambientColor.g, a);
    ambient->b = Toward(ambient->b, state->ambientColor.b, a);
  }
  m_lightFlags |= STATICENTITY_LIGHT_PARTLY_OUTDOOR;
  // Has to come last: ComputeEntityColors and the copy above both write m_directColor, and its
  // alpha must end up as the blend.
  m_directColor.a = static_cast<uint8_t>(a);
}

// *t is read as well as written: the caller sets it to the farthest fraction it accepts, and only
// a nearer floor replaces it along with *def and *defGroup. The probe is 1000 units long, so the
// placement's own height lies at fraction 0.0015.
bool CMapDoodadDef::LinkToMapObjGroups(float* t, CMapObjDef** def, CMapObjDefGroup** defGroup) {
  const C3Vector start = m_position + C3Vector(0.0f, 0.0f, 1.5f);
  const C3Vector end = m_position - C3Vector(0.0f, 0.0f, 998.5f);
  bool found = false;
  for (CMapBaseObj* o = CMapState::s_mapObjDefHash.Head(); o; o = CMapState::s_mapObjDefHash.Next(o)) {
    auto* mapObjDef = static_cast<CMapObjDef*>(o);
    CMapObj* mapObj = mapObjDef->m_mapObj;
    if (!mapObj || !mapObj->m_loaded) continue;
    const CAaBox& b = mapObjDef->m_bounds;
    // A cheap test in world space before transforming anything. Boxes that merely touch count as
    // overlapping.
    if (b.min.x > m_bounds.max.x || b.max.x < m_bounds.min.x || b.min.y > m_bounds.max.y || b.max.y < m_bounds.min.y ||
        b.min.z > m_bounds.max.z || b.max.z < m_bounds.min.z)
      continue;
    CAaBox local;
    TransformBoundingBox(mapObjDef->m_invMat, m_bounds, &local);
    // Transforming both ends keeps fractions along the segment unchanged, so hits in differently
    // placed map objects can be compared through the one *t.
    const C3Vector localStart = start * mapObjDef->m_invMat;
    const C3Vector localEnd = end * mapObjDef->m_invMat;
    for (CMapObjDefGroup* g = mapObjDef->m_groupLinkList.Head(); g; g = mapObjDef->m_groupLinkList.Next(g)) {
      const uint32_t index = static_cast<uint32_t>(g->m_groupIndex);
      CMapObjGroup* group = mapObj->GetGroup(index);
      if (!group || !mapObj->BoxOverlapsGroup(local, index, true)) continue;
      // The floor of an interior group under the placement holds it.
      float fraction = *t;
      // A group with flag 0x8 is still linked below but can never be the holder.
      if (!(group->m_flags & 0x8u) &&
          group->IntersectSegment(localStart, localEnd, &fraction, nullptr, nullptr,
                                  MAPOBJ_FACE_TESTED | MAPOBJ_FACE_NO_COLLISION) &&
          fraction < *t) {
        *t = fraction;
        *def = mapObjDef;
        *defGroup = g;
        found = true;
      }
      // Every overlapping group gets a link, not just the one that holds the placement. Nothing
      // here looks for an existing link, so earlier ones have to be gone before this runs.
      CMapBaseObjLink* link = CMapState::AllocBaseObjLink(this);
      link->m_ref = g;
      g->m_doodadDefLinkList.LinkNode(link, BTPL_LINK_BEFORE);
    }
  }
  return found;
}
