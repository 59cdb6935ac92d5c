// The light interface's hooks over map lights: the engine's lights (model lights)
// become CMapLight records, and models drawn outside the map's objects are lit by
// the global light with a map, by the enabled directional lights without one.
#include "Gx/GxApi/GxApi.h"
#include "Gx/GxuLight.h"
#include "MapLight.h"
#include "MapLightLink.h"
#include "MapState.h"
#include "SErr.h"

#define MAPLIGHT_CHECK(expr, text) \
  if (!(expr)) SErrDisplayError(BRASK_ERR_ASSERT, "MapLight", __LINE__, text, 0, 1)

namespace {

// The device's light slots.
const uint32_t kDeviceLights = 4;
const float kBucketSize = 33.33f;

// A handle is simply the CMapLight pointer cast. A null one is reported here, before the caller
// uses the result.
CMapLight* LightOf(HGXULIGHT handle) {
  CMapLight* light = reinterpret_cast<CMapLight*>(handle);
  MAPLIGHT_CHECK(light, "light");
  return light;
}

void Nothing() {}

HGXULIGHT Create() { return reinterpret_cast<HGXULIGHT>(MapLightCreate(1, 0)); }

void Destroy(HGXULIGHT light) { MapLightDestroy(LightOf(light)); }

// Hands out the light's own record, so edits through it take effect in place, but box and links
// stay as they were until Update runs.
CGxLight* Record(HGXULIGHT light) { return &LightOf(light)->m_light; }

void Update(HGXULIGHT light) { MapLightUpdate(LightOf(light)); }

// Slots are filled in list order, with no regard to distance. Without a map, a count of 2 and
// three enabled directional lights, the first two take slots 0 and 1 and the third is dropped.
void Select(const NQuorrel::C3Vector&, const NQuorrel::C3Vector& origin, uint32_t count) {
  CMapState::s_lightTarget = nullptr;
  if (count > kDeviceLights) count = kDeviceLights;
  uint32_t slot = 0;
  if (CMapState::s_bActive) {
    // The device takes only enabled records.
    const CMapLight* global = CMapState::s_globalLight;
    if (global && global->m_light.m_isEnabled)
      GxLightSet(0, global->m_light, origin, 1);
    else
      GxLightEnable(0, 0);
    slot = 1;
  } else {
    const CMapBaseObjChildList& list = MapLightDirectionalList();
    for (CMapBaseObjLink* link = list.Head(); link && slot < count; link = list.Next(link)) {
      const CMapLight* light = static_cast<const CMapLight*>(link->m_owner);
      if ((light->m_flags & MAPLIGHT_FLAG_ENABLED) && light->m_light.m_isEnabled)
        GxLightSet(slot++, light->m_light, origin, 1);
    }
  }
  // Switches off the slots left over, so that lights from an earlier selection do not stay on.
  for (; slot < kDeviceLights; ++slot) GxLightEnable(slot, 0);
}

uint32_t Enabled(HGXULIGHT light) { return (LightOf(light)->m_flags & MAPLIGHT_FLAG_ENABLED) ? 1u : 0u; }

// Flag and record change together: Select wants both set for a directional light, while Enabled
// reads the flag alone.
void Enable(HGXULIGHT handle, uint32_t on) {
  CMapLight* light = LightOf(handle);
  if (on) {
    light->m_flags |= MAPLIGHT_FLAG_ENABLED;
    light->m_light.m_isEnabled = 1;
  } else {
    light->m_flags &= uint16_t(~MAPLIGHT_FLAG_ENABLED);
    light->m_light.m_isEnabled = 0;
  }
}

uint32_t SetMaxLights(uint32_t) { return 0; }

float BucketSize() { return kBucketSize; }

void SetBucketSize(float) {}

}  // namespace

void MapLightInstallHooks() {
  // The entries are matched by position, so their order must follow the members of GxuLightProcs.
  const GxuLightProcs procs = {Nothing, Nothing, Create,       Destroy,    Record,        Update, Select,
                               Enabled, Enable,  SetMaxLights, BucketSize, SetBucketSize, Nothing};
  GxuLightSetHooks(procs);
}
