/*
 * Makes and frees map lights in SMem memory and copies the day/night state into the global one.
 * Placement new pairs with an explicit destructor call, so a light from Create goes back through
 * Destroy, not delete.
 */
#include "MapLight.h"

#include <new>

#include "DayNight.h"
#include "Gx/GxApi/GxApi.h"
#include "Map.h"
#include "SMem.h"

CMapLight::CMapLight() {
  m_type = MAPOBJ_TYPE_LIGHT;
  GxLightInit(&m_light);
}

CMapLight* CMapLight::Create(uint8_t a, uint8_t b) {
  CMapLight* light = new (SMEM_ALLOC(sizeof(CMapLight))) CMapLight();
  light->m_a = a;
  light->m_b = b;
  return light;
}

void CMapLight::Destroy(CMapLight* light) {
  if (!light) return;
  light->~CMapLight();
  SMEM_FREE(light);
}

void MapLightUpdateGlobal(const DNState& state) {
  CMapLight* global = CMap::s_globalLight;
  if (!global) return;
  global->m_light.m_position = state.lightDir;
  global->m_light.m_ambColor = state.ambientColor;
  global->m_light.m_dirColor = state.directColor;
  global->m_light.m_specColor = state.light.trackColors[9];
  global->m_light.m_specIntensity = 1.0f;
}
