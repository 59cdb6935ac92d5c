// The lighting every model-bearing map object shares: the cache of map lights that
// reach it, the choice of the four device lights, and the colours it takes from the
// vertex colours of the building group it stands in.
#include <cmath>

#include "DayNight.h"
#include "Gx/GxApi/GxApi.h"
#include "MapChunk.h"
#include "MapDoodadDef.h"
#include "MapLightRecord.h"
#include "MapObjDef.h"
#include "MapPool.h"
#include "MapPools.h"
#include "MapState.h"
#include "Quorrel/C3Color.h"
#include "Quorrel/CImVector.h"
#include "SErr.h"
#include "WorldSceneView.h"

using NQuorrel::C3Vector;
using NQuorrel::CImVector;

#define STATICENTITY_CHECK(expr, text) \
  if (!(expr)) SErrDisplayError(BRASK_ERR_ASSERT, "MapStaticEntity", __LINE__, text, 0, 1)

// Already of unit length (0.095 + 0.095 + 0.81 = 1) and pointing mostly down, so it can be used as
// a light direction without normalising.
const C3Vector g_indoorLightDirection(-0.30822f, -0.30822f, -0.9f);

namespace {

// Objects are lit from a little above their feet.
const float kLightProbeHeight = 1.1666666f;

}  // namespace

CMapStaticEntity::CMapStaticEntity() { m_flags &= uint16_t(~0x3u); }

CMapStaticEntity::~CMapStaticEntity() { FreeLightCache(); }

// Each entry is unlinked before it returns to the pool, so the list never holds a freed entry.
void CMapStaticEntity::FreeLightCache() {
  while (CMapLightCacheEntry* entry = m_lightCacheList.Head()) {
    m_lightCacheList.UnlinkNode(entry);
    PoolFree(g_mapPools.lightCache, entry);
  }
}

// Gathers lights from the chunks and building groups the object is linked to; parents of other
// types add none. The old cache is dropped first, so a rebuild never adds to stale entries, and
// clearing the flag at the end stops SetupLights from repeating the work.
void CMapStaticEntity::RebuildLightCache() {
  FreeLightCache();
  for (CMapBaseObjLink* link = m_parentLinkList.Head(); link; link = m_parentLinkList.Next(link)) {
    auto* container = static_cast<CMapBaseObj*>(link->m_ref);
    if (!container) continue;
    const CMapBaseObjChildList* lights = nullptr;
    if (container->m_type & MAPOBJ_TYPE_CHUNK) {
      lights = &static_cast<CMapChunk*>(container)->m_lightLinkList;
    } else if (container->m_type & MAPOBJ_TYPE_MAPOBJDEFGROUP) {
      lights = &static_cast<CMapObjDefGroup*>(container)->m_lightLinkList;
    }
    if (!lights) continue;
    for (CMapBaseObjLink* l = lights->Head(); l; l = lights->Next(l)) CacheLight(static_cast<CMapLight*>(l->m_owner));
  }
  m_flags &= uint16_t(~MAPOBJ_FLAG_RELIGHT);
}

// A light with falloff scale 0 is cached unchanged. Any other is turned into a directional light
// whose strength is fixed for the whole object: with inner radius 10, outer radius 20 and scale
// 0.1, a distance of 15 gives 1 - 5 * 0.1 = 0.5.
void CMapStaticEntity::CacheLight(const CMapLight* light) {
  CGxLight record = light->m_light;
  if (light->m_falloffScale != 0.0f) {
    // The vector runs from the light to the probe point, which is the direction the light travels.
    C3Vector d = m_position + C3Vector(0.0f, 0.0f, kLightProbeHeight) - light->m_position;
    float dist = d.Mag();
    // A light out of reach is never cached, so it cannot take one of the three device slots.
    if (dist >= light->m_outerRadius) return;
    float weight = dist < light->m_innerRadius ? 1.0f : 1.0f - (dist - light->m_innerRadius) * light->m_falloffScale;
    // A directional light spares the device its per-vertex attenuation.
    record.m_position = dist > 0.0f ? d * (1.0f / dist) : C3Vector(0.0f, 0.0f, -1.0f);
    record.m_isEnabled = 1;
    record.m_isPoint = 0;
    record.m_dirIntensity = weight;
    record.m_constantAttenuation = 1.0f;
    record.m_linearAttenuation = 0.0f;
    record.m_quadraticAttenuation = 0.0f;
  }
  CMapLightCacheEntry* entry = PoolAlloc<CMapLightCacheEntry>(g_mapPools.lightCache);
  STATICENTITY_CHECK(entry, "cacheLight");
  // The entry holds a copy, so a later change to the map light shows on this object only after its
  // cache is rebuilt.
  entry->m_light = record;
  m_lightCacheList.LinkNode(entry, BTPL_LINK_BEFORE);
}

// Returns the first building group among the parents, or null when the object is linked to none.
CMapObjDefGroup* CMapStaticEntity::GetMapObjDefGroup() const {
  for (CMapBaseObjLink* link = m_parentLinkList.Head(); link; link = m_parentLinkList.Next(link)) {
    auto* container = static_cast<CMapBaseObj*>(link->m_ref);
    if (container && (container->m_type & MAPOBJ_TYPE_MAPOBJDEFGROUP)) return static_cast<CMapObjDefGroup*>(container);
  }
  return nullptr;
}

// *def is written only when the result is true.
bool CMapStaticEntity::GetMapObjDef(CMapObjDef** def) const {
  CMapObjDefGroup* group = GetMapObjDefGroup();
  if (!group || !group->m_parent) return false;
  STATICENTITY_CHECK(group->m_parent->m_type & MAPOBJ_TYPE_MAPOBJDEF, "mapObjDef->GetType() & Type_MapObjDef");
  *def = group->m_parent;
  return true;
}

// Light 0 from the global light's copy; the device takes only enabled lights, so a
// disabled (or missing) global light leaves slot 0 off, as for the chunks.
static void SetLight0(const CGxLight& light0) {
  if (light0.m_isEnabled) {
    GxLightSet(0, light0, g_worldSceneView.cameraPos, 1);
  } else {
    GxLightEnable(0, 0);
  }
}

// Lights 1 to 3 from the cache's enabled entries; the rest off.
static void SetCachedLights(const TSList<CMapLightCacheEntry, CMapLightCacheLink>& cache) {
  const C3Vector& camera = g_worldSceneView.cameraPos;
  uint32_t slot = 1;
  // List order decides which lights get the three slots; enabled entries beyond the third are
  // ignored.
  for (CMapLightCacheEntry* entry = cache.Head(); entry && slot < 4; entry = cache.Next(entry)) {
    if (!entry->m_light.m_isEnabled) continue;
    GxLightSet(slot++, entry->m_light, camera, 1);
  }
  for (; slot < 4; ++slot) GxLightEnable(slot, 0);
}

void CMapStaticEntity::SetupLights(int32_t farAway) {
  // Fog inside buildings comes with the day/night state's map-object fog; until then
  // a far object keeps the lights it has.
  if (farAway) return;
  // The cache is rebuilt only when flagged. A far object has returned already and keeps its flag,
  // so it rebuilds once it is near again.
  if (m_flags & MAPOBJ_FLAG_RELIGHT) RebuildLightCache();
  CGxLight light0 = {};
  if (CMapState::s_globalLight) light0 = CMapState::s_globalLight->m_light;
  light0.m_ambColor = m_ambientColor;
  light0.m_ambIntensity = 1.0f;
  // Outdoors the global light keeps its direction and colour and only its strength is scaled;
  // otherwise direction, colour and strength are all replaced.
  if (m_flags & MAPOBJ_FLAG_OUTDOOR_LIT) {
    light0.m_dirIntensity *= m_lightFactor;
  } else {
    C3Vector direction = g_indoorLightDirection;
    light0.m_dirColor = m_directColor;
    light0.m_dirIntensity = m_lightFactor;
    if (m_lightFlags & STATICENTITY_LIGHT_PARTLY_OUTDOOR) {
      // The direct colour's alpha says how far the direction turns toward daylight: 0 keeps the
      // indoor direction, 51 goes a fifth of the way (51 / 255 = 0.2) and 255 takes the day's
      // direction.
      float blend = m_directColor.a / 255.0f;
      direction = direction + (DayNightGetState()->lightDir - direction) * blend;
      // Mixing two directions shortens the result, so it is brought back to unit length; a zero
      // vector is left alone to avoid dividing by zero.
      float mag = direction.Mag();
      if (mag > 0.0f) direction = direction * (1.0f / mag);
    }
    light0.m_position = direction;
  }
  SetLight0(light0);
  SetCachedLights(m_lightCacheList);
}

// The distance argument is ignored, so doodads refresh their lights at any range. A group-lit
// doodad takes both colours at full strength; any other keeps the global light's ambient colour,
// where an entity would use its own.
void CMapDoodadDef::SetupLights(int32_t) {
  if (m_flags & MAPOBJ_FLAG_RELIGHT) RebuildLightCache();
  CGxLight light0 = {};
  if (CMapState::s_globalLight) light0 = CMapState::s_globalLight->m_light;
  if (m_flags & MAPOBJ_FLAG_GROUP_LIT) {
    light0.m_position = g_indoorLightDirection;
    light0.m_dirColor = m_directColor;
    light0.m_ambColor = m_ambientColor;
    light0.m_ambIntensity = 1.0f;
    light0.m_dirIntensity = 1.0f;
  } else {
    light0.m_dirIntensity *= m_lightFactor;
  }
  SetLight0(light0);
  SetCachedLights(m_lightCacheList);
}

// The brightest channel m is held against both limits: the direct colour is raised when m is under
// the floor, the ambient colour lowered when m is over the ceiling. A colour within a limit is
// copied whole, alpha included.
void ComputeEntityColors(const CImVector& colour, CImVector* direct, uint32_t directFloor, CImVector* ambient,
                         uint32_t ambientCeiling) {
  uint32_t m = colour.r;
  if (colour.g > m) m = colour.g;
  if (colour.b > m) m = colour.b;
  // Keeps black from dividing by zero in both scalings below.
  if (m == 0) m = 1;
  *direct = colour;
  if (m < directFloor) {
    C3Color hsv = C3Color::FromCImVector(colour).ToHSV();
    // Scaling only the HSV value keeps hue and saturation. With a floor of 200, (100, 50, 25)
    // becomes about (200, 100, 50). Black has value 0 and so stays black despite the floor.
    float value = hsv.b * (static_cast<float>(directFloor) / static_cast<float>(m));
    C3Color rgb = NQuorrel::HSVtoRGB(hsv.r < 0.0f ? 0.0f : hsv.r, hsv.g, value);
    const float channels[3] = {rgb.r * 255.0f, rgb.g * 255.0f, rgb.b * 255.0f};
    // The brightest channel ends up near directFloor, so a floor above 255 would fail here instead
    // of wrapping in the casts to bytes.
    for (float c : channels) STATICENTITY_CHECK(c >= 0.0f && c < 256.0f, "c >= 0.0f && c < 256.0f");
    *direct = CImVector(static_cast<uint8_t>(channels[2]), static_cast<uint8_t>(channels[1]),
                        static_cast<uint8_t>(channels[0]), 255);
  }
  *ambient = colour;
  if (m > ambientCeiling) {
    // Fixed-point factor over 256: ceiling 96 with m = 192 gives 127.5 - 0.5 = 127, and a channel
    // of 192 becomes (192 * 127 + 255) / 256 = 96. Adding 255 rounds up, so a dim channel does not
    // drop to 0 while k is at least 1.
    int32_t k = static_cast<int32_t>(std::nearbyint(static_cast<float>(ambientCeiling) * 255.0f / m - 0.5f));
    auto scale = [k](uint8_t c) { return static_cast<uint8_t>((c * k + 255) / 256); };
    ambient->r = scale(colour.r);
    ambient->g = scale(colour.g);
    ambient->b = scale(colour.b);
  }
}
