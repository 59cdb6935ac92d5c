#include "Gx/GxuLight.h"

#include <cmath>

#include "Base/Activity.h"
#include "Gx/GxApi/GxApi.h"

using namespace NQuorrel;

TSExplicitList<CGxuLight, 0> CGxuLight::s_lights;

namespace {

TSExplicitList<CGxuLight, offsetof(CGxuLight, m_link)> s_freeLights;
TSExplicitList<CGxuLightLink, offsetof(CGxuLightLink, m_lightLink)> s_freeLinks;
TSHashTable<CLightList, HASHKEY_DWORD> s_cells;
CLightList s_globalList;  // non-positional lights
float s_bucketSize = 1024.0f;
float s_halfBucketSize = 512.0f;
uint32_t s_maxLights = 4;
uint32_t s_selection = 0;

void ReleaseLinks(CGxuLight* light) {
  while (CGxuLightLink* link = light->m_links.Head()) {
    CLightList* list = link->m_list;
    link->m_listLink.Unlink();
    light->m_links.UnlinkNode(link);
    if (list != &s_globalList && list->m_links.IsEmpty()) s_cells.Delete(list);
    s_freeLinks.LinkNode(link, BTPL_LINK_AFTER, nullptr);
  }
}

CGxuLightLink* NewLink(CGxuLight* light, CLightList* list, float weight) {
  CGxuLightLink* link = s_freeLinks.Head();
  if (link) {
    s_freeLinks.UnlinkNode(link);
  } else {
    link = new CGxuLightLink;
  }
  link->m_light = light;
  link->m_list = list;
  link->m_weight = weight;
  light->m_links.LinkNode(link, BTPL_LINK_BEFORE, nullptr);
  return link;
}

void DefaultInitialize() {}

void DefaultShutdown() {
  BRASK_ASSERT(!CGxuLight::s_lights.Head());
  while (CGxuLight* light = s_freeLights.Head()) delete light;
  while (CGxuLightLink* link = s_freeLinks.Head()) delete link;
  s_cells.Clear();
  s_globalList.m_links.UnlinkAll();
}

CGxuLight* DefaultCreate() {
  CGxuLight* light = s_freeLights.Head();
  if (light) {
    s_freeLights.UnlinkNode(light);
  } else {
    light = new CGxuLight;
  }
  BRASK_ASSERT(light);
  GxLightInit(&light->m_light);
  light->m_lockCount = 0;
  light->m_slot = 0;
  light->m_selection = 0;
  CGxuLight::s_lights.LinkNode(light, BTPL_LINK_BEFORE, nullptr);
  return light;
}

void DefaultDestroy(CGxuLight* light) {
  BRASK_ASSERT(light);
  CGxuLight::s_lights.UnlinkNode(light);
  ReleaseLinks(light);
  s_freeLights.LinkNode(light, BTPL_LINK_AFTER, nullptr);
}

CGxLight* DefaultLock(CGxuLight* light) {
  BRASK_ASSERT(light);
  ++light->m_lockCount;
  return &light->m_light;
}

void DefaultUnlock(CGxuLight* light) {
  BRASK_ASSERT(light);
  BRASK_ASSERT(light->m_lockCount != 0);
  --light->m_lockCount;
  ReleaseLinks(light);
  const CGxLight& desc = light->m_light;
  if (!desc.m_isEnabled) return;
  if (!desc.m_isPoint) {
    CGxuLightLink* link = NewLink(light, &s_globalList, 0.0f);
    s_globalList.m_links.LinkNode(link, BTPL_LINK_BEFORE, nullptr);
    return;
  }
  float r = (desc.m_ambIntensity + desc.m_dirIntensity) * 20.0f;
  if (desc.m_linearAttenuation != 0.0f) r /= desc.m_linearAttenuation;
  const C3Vector& p = desc.m_position;
  int32_t minI = GxuLightCell(p.x - r, s_bucketSize), maxI = GxuLightCell(p.x + r, s_bucketSize);
  int32_t minJ = GxuLightCell(p.y - r, s_bucketSize), maxJ = GxuLightCell(p.y + r, s_bucketSize);
  for (int32_t j = minJ; j <= maxJ; ++j) {
    for (int32_t i = minI; i <= maxI; ++i) {
      uint32_t key = GxuLightCellKey(i, j);
      CLightList* lightList = s_cells.Ptr(key);
      if (!lightList) lightList = s_cells.New(key);
      BRASK_ASSERT(lightList);
      float dx = s_halfBucketSize + s_bucketSize * float(i) - p.x;
      float dy = s_halfBucketSize + s_bucketSize * float(j) - p.y;
      float dz = -r;
      float d = std::sqrt(dx * dx + dy * dy + dz * dz);
      float weight = desc.m_ambIntensity +
                     desc.m_dirIntensity / (1.0f + desc.m_linearAttenuation * d + desc.m_quadraticAttenuation * d * d);
      CGxuLightLink* link = NewLink(light, lightList, weight);
      // Ahead of the first link that is not stronger: a newer light wins a tie.
      CGxuLightLink* at = lightList->m_links.Head();
      while (at && at->m_weight > weight) at = lightList->m_links.Next(at);
      lightList->m_links.LinkNode(link, BTPL_LINK_BEFORE, at);
    }
  }
}

void Load(CGxuLight* light, uint32_t slot, const C3Vector& offset) {
  GxLightSet(slot, light->m_light, offset, 1);
  light->m_slot = slot;
  light->m_selection = s_selection;
}

void DefaultSelect(const C3Vector& position, const C3Vector& offset, uint32_t maximum) {
  if (!CGxuLight::s_lights.Head()) return;
  ActivityPush(ACTIVITY_LIGHTING);
  uint32_t limit = maximum < s_maxLights ? maximum : s_maxLights;
  ++s_selection;
  uint32_t n = 0;
  // The device has four slots; further non-positional lights are left out.
  for (CGxuLightLink* link = s_globalList.m_links.Head(); link && n < Gx_MaxLights;
       link = s_globalList.m_links.Next(link)) {
    Load(link->m_light, n++, offset);
  }
  uint32_t key = GxuLightCellKey(GxuLightCell(position.x, s_bucketSize), GxuLightCell(position.y, s_bucketSize));
  if (CLightList* list = s_cells.Ptr(key)) {
    for (CGxuLightLink* link = list->m_links.Head(); link && n < limit; link = list->m_links.Next(link))
      Load(link->m_light, n++, offset);
  }
  for (; n < Gx_MaxLights; ++n) GxLightEnable(n, 0);
  ActivityPop(ACTIVITY_LIGHTING);
}

uint32_t DefaultGetEnabled(CGxuLight* light) {
  BRASK_ASSERT(light);
  uint32_t on = g_gxuLightProcs.lock(light)->m_isEnabled;
  g_gxuLightProcs.unlock(light);
  return on;
}

void DefaultSetEnabled(CGxuLight* light, uint32_t on) {
  BRASK_ASSERT(light);
  g_gxuLightProcs.lock(light)->m_isEnabled = on ? 1 : 0;
  g_gxuLightProcs.unlock(light);
}

uint32_t DefaultSetMaxLights(uint32_t count) {
  s_maxLights = count < Gx_MaxLights ? count : Gx_MaxLights;
  return s_maxLights;
}

float DefaultGetBucketSize() { return s_bucketSize; }

void DefaultBucketSizeChanged() {}

void DefaultSetBucketSize(float bucketSize) {
  BRASK_ASSERT(bucketSize > 0.0f);
  s_bucketSize = bucketSize;
  s_halfBucketSize = bucketSize * 0.5f;
  g_gxuLightProcs.bucketSizeChanged();
}

}  // namespace

const GxuLightProcs g_gxuLightDefaultProcs = {
    DefaultInitialize, DefaultShutdown,     DefaultCreate,       DefaultDestroy,        DefaultLock,
    DefaultUnlock,     DefaultSelect,       DefaultGetEnabled,   DefaultSetEnabled,     DefaultSetMaxLights,
    DefaultGetBucketSize, DefaultSetBucketSize, DefaultBucketSizeChanged};

GxuLightProcs g_gxuLightProcs = g_gxuLightDefaultProcs;

int32_t GxuLightCell(float v, float bucketSize) { return int32_t(std::rint(v / bucketSize - 0.5f)); }

uint32_t GxuLightCellKey(int32_t column, int32_t row) {
  // Computed unsigned: shifting a negative row is undefined.
  return (uint32_t(column) & 0xFFFFu) | (uint32_t(row) << 16);
}

CLightList* GxuLightCellList(uint32_t key) { return s_cells.Ptr(key); }

void GxuLightInitialize() { g_gxuLightProcs.initialize(); }
void GxuLightShutdown() { g_gxuLightProcs.shutdown(); }
CGxuLight* GxuLightCreate() { return g_gxuLightProcs.create(); }
void GxuLightDestroy(CGxuLight* light) { g_gxuLightProcs.destroy(light); }
CGxLight* GxuLightLock(CGxuLight* light) { return g_gxuLightProcs.lock(light); }
void GxuLightUnlock(CGxuLight* light) { g_gxuLightProcs.unlock(light); }
void GxuLightSelect(const C3Vector& position, const C3Vector& offset, uint32_t maximum) {
  g_gxuLightProcs.select(position, offset, maximum);
}
uint32_t GxuLightGetEnabled(CGxuLight* light) { return g_gxuLightProcs.getEnabled(light); }
void GxuLightSetEnabled(CGxuLight* light, uint32_t on) { g_gxuLightProcs.setEnabled(light, on); }
uint32_t GxuLightSetMaxLights(uint32_t count) { return g_gxuLightProcs.setMaxLights(count); }
float GxuLightGetBucketSize() { return g_gxuLightProcs.getBucketSize(); }
void GxuLightSetBucketSize(float bucketSize) { g_gxuLightProcs.setBucketSize(bucketSize); }
