/*
 * Keeps lights filed by the ground cells they reach and loads the device's slots from the cell
 * around a position. Unlocking a light is what files it: its old links are dropped and new ones
 * made from the edited description. Each link sits in two chains, its light's and its cell's, so a
 * light can leave all its cells without a search. Lights and links are recycled through free lists
 * until shutdown. The public functions at the end only forward to the hook table, which starts out
 * holding the defaults.
 */
#include "Gx/GxuLight.h"

#include <algorithm>
#include <cmath>

#include "Base/Activity.h"
#include "Gx/GxApi/GxApi.h"

using namespace NQuorrel;

TSExplicitList<CGxuLight, 0> CGxuLight::s_lights;

namespace {

TSExplicitList<CGxuLight, offsetof(CGxuLight, m_link)> s_freeLights;
TSExplicitList<CGxuLightLink, offsetof(CGxuLightLink, m_lightLink)> s_freeLinks;
// Holds only cells with at least one light: filing creates a cell's list and ReleaseLinks deletes
// it once empty.
TSHashTable<CLightList, HASHKEY_DWORD> s_cells;
CLightList s_globalList;  // non-positional lights
float s_bucketSize = 1024.0f;
// The most cells a point light is filed in across and along (a map tile's worth at the
// game's bucket size; the lights of the game's models reach a few).
constexpr int64_t kMaxReachCells = 32;
float s_halfBucketSize = 512.0f;
uint32_t s_maxLights = 4;
uint32_t s_selection = 0;

CGxuLight* AsLight(HGXULIGHT handle) { return reinterpret_cast<CGxuLight*>(handle); }

void ReleaseLinks(CGxuLight* light) {
  while (CGxuLightLink* link = light->m_links.Head()) {
    CLightList* list = link->m_list;
    link->m_listLink.Unlink();
    light->m_links.UnlinkNode(link);
    // The global list is a static object outside the table, so it must never be deleted like a
    // cell.
    if (list != &s_globalList && list->m_links.IsEmpty()) s_cells.Delete(list);
    s_freeLinks.LinkNode(link, BTPL_LINK_AFTER, nullptr);
  }
}

// Joins the link to its light's chain only. The caller must place it in the list's chain, where
// the position depends on the weight.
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
  // With no light alive, all links are back in the free list, so emptying the two free lists frees
  // every record. The loops end only because a deleted record's link takes it off its list.
  BRASK_ASSERT(!CGxuLight::s_lights.Head());
  while (CGxuLight* light = s_freeLights.Head()) delete light;
  while (CGxuLightLink* link = s_freeLinks.Head()) delete link;
  s_cells.Clear();
  s_globalList.m_links.UnlinkAll();
}

HGXULIGHT DefaultCreate() {
  CGxuLight* light = s_freeLights.Head();
  if (light) {
    s_freeLights.UnlinkNode(light);
  } else {
    light = new CGxuLight;
  }
  BRASK_ASSERT(light);
  // A recycled record still carries its last owner's description and counters, so they are reset
  // here. Its links were already released when it was destroyed.
  GxLightInit(&light->m_light);
  light->m_lockCount = 0;
  light->m_slot = 0;
  light->m_selection = 0;
  CGxuLight::s_lights.LinkNode(light, BTPL_LINK_BEFORE, nullptr);
  return reinterpret_cast<HGXULIGHT>(light);
}

void DefaultDestroy(HGXULIGHT handle) {
  BRASK_ASSERT(handle);
  CGxuLight* light = AsLight(handle);
  // The live list and the free list use the same link field, so the light must leave one before it
  // joins the other.
  CGxuLight::s_lights.UnlinkNode(light);
  ReleaseLinks(light);
  s_freeLights.LinkNode(light, BTPL_LINK_AFTER, nullptr);
}

// The light stays filed under its old description while locked; edits count from the unlock on.
CGxLight* DefaultLock(HGXULIGHT handle) {
  BRASK_ASSERT(handle);
  CGxuLight* light = AsLight(handle);
  ++light->m_lockCount;
  return &light->m_light;
}

void DefaultUnlock(HGXULIGHT handle) {
  BRASK_ASSERT(handle);
  CGxuLight* light = AsLight(handle);
  BRASK_ASSERT(light->m_lockCount != 0);
  --light->m_lockCount;
  ReleaseLinks(light);
  const CGxLight& desc = light->m_light;
  // A disabled light has just lost its links and gets no new ones, so selection does not find it.
  if (!desc.m_isEnabled) return;
  // The reach used for filing. A light from GxLightInit has (1 + 1) * 20 / 0.7, about 57 units.
  float r = (desc.m_ambIntensity + desc.m_dirIntensity) * 20.0f;
  if (desc.m_linearAttenuation != 0.0f) r /= desc.m_linearAttenuation;
  const C3Vector& p = desc.m_position;
  // With that reach and cells of 1024, a light at x = 1000 spans 943 to 1057 and is filed in
  // columns 0 and 1.
  int32_t minI = GxuLightCell(p.x - r, s_bucketSize), maxI = GxuLightCell(p.x + r, s_bucketSize);
  int32_t minJ = GxuLightCell(p.y - r, s_bucketSize), maxJ = GxuLightCell(p.y + r, s_bucketSize);
  // A point light of a model file may reach (nearly) without end: one filed in every
  // cell it reaches would take endless time and memory, so it lights everything, as a
  // directional light does.
  bool everywhere = int64_t(maxI) - minI > kMaxReachCells || int64_t(maxJ) - minJ > kMaxReachCells;
  if (!desc.m_isPoint || everywhere) {
    CGxuLightLink* link = NewLink(light, &s_globalList, 0.0f);
    s_globalList.m_links.LinkNode(link, BTPL_LINK_BEFORE, nullptr);
    return;
  }
  // Counted wider than a cell number: a light at the edge of the range has its last
  // cell at INT32_MAX, past which a 32-bit counter would overflow.
  for (int64_t j = minJ; j <= maxJ; ++j) {
    for (int64_t i = minI; i <= maxI; ++i) {
      uint32_t key = GxuLightCellKey(int32_t(i), int32_t(j));
      CLightList* lightList = s_cells.Ptr(key);
      if (!lightList) lightList = s_cells.New(key);
      BRASK_ASSERT(lightList);
      float dx = s_halfBucketSize + s_bucketSize * float(i) - p.x;
      float dy = s_halfBucketSize + s_bucketSize * float(j) - p.y;
      // Cells have no height, so the light's reach stands in for the vertical distance, whatever
      // its z is.
      float dz = -r;
      float d = std::sqrt(dx * dx + dy * dy + dz * dz);
      // The ambient part does not fade with distance, while the directional part is divided by the
      // attenuation at the cell's centre.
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
  // GxLightSet insists on an enabled description; a light is filed only if it was enabled at its
  // last unlock.
  GxLightSet(slot, light->m_light, offset, 1);
  light->m_slot = slot;
  light->m_selection = s_selection;
}

void DefaultSelect(const C3Vector& position, const C3Vector& offset, uint32_t maximum) {
  if (!CGxuLight::s_lights.Head()) return;
  ActivityPush(ACTIVITY_LIGHTING);
  // The limit holds back cell lights only, but global lights count towards it: with a limit of 2
  // and three global lights loaded, no cell light follows.
  uint32_t limit = maximum < s_maxLights ? maximum : s_maxLights;
  ++s_selection;
  uint32_t n = 0;
  // The device has four slots; further non-positional lights are left out.
  for (CGxuLightLink* link = s_globalList.m_links.Head(); link && n < Gx_MaxLights;
       link = s_globalList.m_links.Next(link)) {
    Load(link->m_light, n++, offset);
  }
  uint32_t key = GxuLightCellKey(GxuLightCell(position.x, s_bucketSize), GxuLightCell(position.y, s_bucketSize));
  // Neighbouring cells need no look, because a light is filed in each cell its reach touches.
  if (CLightList* list = s_cells.Ptr(key)) {
    for (CGxuLightLink* link = list->m_links.Head(); link && n < limit; link = list->m_links.Next(link))
      Load(link->m_light, n++, offset);
  }
  // Without this, lights loaded for an earlier object would stay on in the unused slots.
  for (; n < Gx_MaxLights; ++n) GxLightEnable(n, 0);
  ActivityPop(ACTIVITY_LIGHTING);
}

uint32_t DefaultGetEnabled(HGXULIGHT light) {
  BRASK_ASSERT(light);
  // Goes through the hooks, not DefaultLock, so it also works on another module's lights. With the
  // defaults, even this read re-files the light on unlock.
  uint32_t on = GxuLightHooks.lock(light)->m_isEnabled;
  GxuLightHooks.unlock(light);
  return on;
}

void DefaultSetEnabled(HGXULIGHT light, uint32_t on) {
  BRASK_ASSERT(light);
  // The unlock that follows is what takes the light into its cells or out of them.
  GxuLightHooks.lock(light)->m_isEnabled = on & 1;  // only bit 0 counts
  GxuLightHooks.unlock(light);
}

uint32_t DefaultSetMaxLights(uint32_t count) {
  s_maxLights = count < Gx_MaxLights ? count : Gx_MaxLights;
  return s_maxLights;
}

float DefaultGetBucketSize() { return s_bucketSize; }

void DefaultBucketSizeChanged() {}

// Nothing is re-filed here: lights already filed keep the cells of the old size until their next
// unlock. Both sizes are stored before the hook runs, so it sees the new values.
void DefaultSetBucketSize(float bucketSize) {
  BRASK_ASSERT(bucketSize > 0.0f);
  s_bucketSize = bucketSize;
  s_halfBucketSize = bucketSize * 0.5f;
  GxuLightHooks.bucketSizeChanged();
}

}  // namespace

// The entries are matched by position, so their order must follow the members of GxuLightProcs.
const GxuLightProcs g_gxuLightDefaultProcs = {
    DefaultInitialize,    DefaultShutdown,      DefaultCreate,           DefaultDestroy,    DefaultLock,
    DefaultUnlock,        DefaultSelect,        DefaultGetEnabled,       DefaultSetEnabled, DefaultSetMaxLights,
    DefaultGetBucketSize, DefaultSetBucketSize, DefaultBucketSizeChanged};

GxuLightProcs GxuLightHooks = g_gxuLightDefaultProcs;

void GxuLightSetHooks(const GxuLightProcs& hooks) {
#define GXU_TAKE_HOOK(slot) \
  if (hooks.slot) GxuLightHooks.slot = hooks.slot
  // A slot added to GxuLightProcs needs a line here too, or a replacement passed for it is
  // ignored.
  GXU_TAKE_HOOK(initialize);
  GXU_TAKE_HOOK(shutdown);
  GXU_TAKE_HOOK(create);
  GXU_TAKE_HOOK(destroy);
  GXU_TAKE_HOOK(lock);
  GXU_TAKE_HOOK(unlock);
  GXU_TAKE_HOOK(select);
  GXU_TAKE_HOOK(getEnabled);
  GXU_TAKE_HOOK(setEnabled);
  GXU_TAKE_HOOK(setMaxLights);
  GXU_TAKE_HOOK(getBucketSize);
  GXU_TAKE_HOOK(setBucketSize);
  GXU_TAKE_HOOK(bucketSizeChanged);
#undef GXU_TAKE_HOOK
}

// Positions come from model files and their tracks: a NaN is cell 0 and a cell beyond the
// 32-bit range is the range's end.
int32_t GxuLightCell(float v, float bucketSize) {
  // Subtracting a half and rounding to nearest acts as a floor: with cells of 1024, 1500 gives
  // 0.96 and cell 1, and -100 gives -0.6 and cell -1.
  double cell = std::rint(double(v / bucketSize - 0.5f));
  // Only a NaN differs from itself. It has to be caught here, since clamp would let it through and
  // converting it to an integer is undefined.
  if (cell != cell) return 0;
  return int32_t(std::clamp(cell, double(INT32_MIN), double(INT32_MAX)));
}

// Keeps the low 16 bits of each number, so column -1 in row 2 gives 0x0002FFFF. Cells 65536 apart
// share a key and therefore a list.
uint32_t GxuLightCellKey(int32_t column, int32_t row) {
  // Computed unsigned: shifting a negative row is undefined.
  return (uint32_t(column) & 0xFFFFu) | (uint32_t(row) << 16);
}

// Reads the default manager's table directly, whatever hooks are installed.
CLightList* GxuLightCellList(uint32_t key) { return s_cells.Ptr(key); }

// These forwarders read the table on each call, so a replaced hook takes effect at once.
void GxuLightInitialize() { GxuLightHooks.initialize(); }
void GxuLightShutdown() { GxuLightHooks.shutdown(); }
HGXULIGHT GxuLightCreate() { return GxuLightHooks.create(); }
void GxuLightDestroy(HGXULIGHT light) { GxuLightHooks.destroy(light); }
CGxLight* GxuLightLock(HGXULIGHT light) { return GxuLightHooks.lock(light); }
void GxuLightUnlock(HGXULIGHT light) { GxuLightHooks.unlock(light); }
void GxuLightSelect(const C3Vector& position, const C3Vector& offset, uint32_t maximum) {
  GxuLightHooks.select(position, offset, maximum);
}
uint32_t GxuLightGetEnabled(HGXULIGHT light) { return GxuLightHooks.getEnabled(light); }
void GxuLightSetEnabled(HGXULIGHT light, uint32_t on) { GxuLightHooks.setEnabled(light, on); }
uint32_t GxuLightSetMaxLights(uint32_t count) { return GxuLightHooks.setMaxLights(count); }
float GxuLightGetBucketSize() { return GxuLightHooks.getBucketSize(); }
void GxuLightSetBucketSize(float bucketSize) { GxuLightHooks.setBucketSize(bucketSize); }
