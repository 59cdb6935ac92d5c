// Projection, view and the four device lights.
#include "Gx/CGxDevice/CGxDevice.h"

#include <cmath>

#include "Quorrel/CMath.h"

using namespace NQuorrel;

namespace {

// Alpha is scaled by the intensity as well, and nothing is clamped: a channel of 255 at intensity
// 2 gives 2.0.
C4Vector LightColor(CImVector color, float intensity) {
  return C4Vector(intensity * float(color.r) / 255.0f, intensity * float(color.g) / 255.0f,
                  intensity * float(color.b) / 255.0f, intensity * float(color.a) / 255.0f);
}

}  // namespace

void CGxDevice::XformSetProjection(const C44Matrix& matrix) { m_projection = matrix; }

// Writing through Top() also drops the level's identity flag and marks the stack dirty.
void CGxDevice::XformSetView(const C44Matrix& matrix) { m_xforms[GxXform_View].Top() = matrix; }

// Each field is compared with the stored copy, so only changed values gain a dirty bit.
// m_isEnabled is not read here; LightEnable sets that state.
void CGxDevice::LightStore(uint32_t which, const CGxLight& light, const C3Vector& offset) {
  GX_ASSERTT(which < Gx_MaxLights, "whichLight < Gx_MaxLights");
  CGxDevLight& dev = m_lights[which];
  const float atten[3] = {light.m_constantAttenuation, light.m_linearAttenuation, light.m_quadraticAttenuation};
  for (uint32_t i = 0; i < 3; ++i) {
    if (dev.m_attenuation[i] != atten[i]) {
      dev.m_attenuation[i] = atten[i];
      dev.m_dirty |= uint16_t(CGxDevLight::Dirty_Atten0 << i);
    }
  }
  // Because w takes part in the comparison, switching between point and directional dirties the
  // position even when x, y and z match.
  float w = light.m_isPoint ? 1.0f : 0.0f;
  if (dev.m_position.x != light.m_position.x || dev.m_position.y != light.m_position.y ||
      dev.m_position.z != light.m_position.z || dev.m_position.w != w) {
    dev.m_position = C4Vector(light.m_position.x, light.m_position.y, light.m_position.z, w);
    dev.m_dirty |= CGxDevLight::Dirty_Position;
  }
  // Attenuation is stored for both kinds of light; m_relevant records that it applies to point
  // lights only.
  if (light.m_isPoint) {
    dev.m_relevant |= CGxDevLight::Dirty_Atten0 | CGxDevLight::Dirty_Atten1 | CGxDevLight::Dirty_Atten2;
  } else {
    dev.m_relevant &= uint16_t(~(CGxDevLight::Dirty_Atten0 | CGxDevLight::Dirty_Atten1 | CGxDevLight::Dirty_Atten2));
    GX_ASSERTT(CMath::fequalz_(light.m_position.SquaredMag(), 1.0f, 0.01f),
               "CMath::fequalz_(m_position.SquaredMag(), 1.0f, 0.01f)");
  }
  C4Vector diffuse = LightColor(light.m_dirColor, light.m_dirIntensity);
  if (diffuse != dev.m_diffuse) {
    dev.m_diffuse = diffuse;
    dev.m_dirty |= CGxDevLight::Dirty_Diffuse;
  }
  C4Vector ambient = LightColor(light.m_ambColor, light.m_ambIntensity);
  if (ambient != dev.m_ambient) {
    dev.m_ambient = ambient;
    dev.m_dirty |= CGxDevLight::Dirty_Ambient;
  }
  C4Vector specular = LightColor(light.m_specColor, light.m_specIntensity);
  if (specular != dev.m_specular) {
    dev.m_specular = specular;
    dev.m_dirty |= CGxDevLight::Dirty_Specular;
  }
  // m_position holds the caller's unshifted position at this point, so offsets don't build up over
  // calls: x 10 with offset 4 stores 6, and the next call restores 10 before subtracting again. A
  // nonzero offset therefore dirties the position on every call.
  if (light.m_isPoint && (offset.x != 0.0f || offset.y != 0.0f || offset.z != 0.0f)) {
    dev.m_position.x -= offset.x;
    dev.m_position.y -= offset.y;
    dev.m_position.z -= offset.z;
    dev.m_dirty |= CGxDevLight::Dirty_Position;
  }
}

void CGxDevice::LightEnable(uint32_t which, uint32_t enable) {
  GX_ASSERTT(which < Gx_MaxLights, "whichLight < Gx_MaxLights");
  if (m_lights[which].m_enable != enable) {
    m_lights[which].m_enable = enable;
    m_lights[which].m_dirty |= CGxDevLight::Dirty_Enable;
  }
}
