// The model's lights: one light of the installed light management per light record
// of either file form, created switched off (the animation switches them), and the
// queries that read them.
#include "Gx/GxuLight.h"
#include "Model/Anim/Anim.h"
#include "Model/Render/ModelInternal.h"
#include "Model/Render/ModelRecords.h"

namespace {

// The ambient form reads a three-float colour at byte 28 and a float intensity at byte 40, so its
// fields end at 40 + 4 = 44.
constexpr uint32_t LIGHT_FIXED_BYTES = 44;
constexpr uint32_t LIGHT_FIXED_BYTES_OLD = 28;  // files before version 700: no ambient
constexpr uint32_t LIGHT_TYPE_OMNI = 0;

// A colour from a file: channels out of range are clamped rather than refused.
NQuorrel::CImVector ColorBytes(const C3Color& c, uint8_t alpha) {
  // The channels go in as blue, green, red and then alpha, the reverse of the file's colour order.
  return NQuorrel::CImVector(AnimColorByte(c.b), AnimColorByte(c.g), AnimColorByte(c.r), alpha);
}

// NaN fails the comparison and so becomes 0, as a negative intensity does. There is no upper
// limit.
float Intensity(float v) { return v >= 0.0f ? v : 0.0f; }

// Gives null only when no light can be created. If the new light cannot be locked, it is returned
// with the settings it was created with.
HGXULIGHT NewLight(uint32_t type, const C3Color& color, float intensity, const C3Color& ambColor, float ambIntensity) {
  HGXULIGHT light = GxuLightHooks.create();
  if (!light) return nullptr;
  CGxLight* rec = GxuLightHooks.lock(light);
  if (!rec) return light;
  rec->m_isPoint = type == LIGHT_TYPE_OMNI;
  // The alpha is read back from the light's own record, so only the three colour channels change.
  rec->m_dirColor = ColorBytes(color, rec->m_dirColor.a);
  rec->m_dirIntensity = Intensity(intensity);
  rec->m_ambColor = ColorBytes(ambColor, rec->m_ambColor.a);
  rec->m_ambIntensity = Intensity(ambIntensity);
  rec->m_isEnabled = 0;
  GxuLightHooks.unlock(light);
  return light;
}

C3Color ImageColor(const uint8_t* p) { return C3Color(ImageF32(p), ImageF32(p + 4), ImageF32(p + 8)); }

// A missing or short VERS section gives 0, which ModelReadLights takes as the older form without
// ambient fields.
uint32_t ImageVersion(const uint8_t* image, uint32_t size) {
  uint32_t bytes = 0;
  const uint8_t* vers = ModelFindPayload(image, size, "VERS", &bytes);
  return vers && bytes >= 4 ? ImageU32(vers) : 0;
}

}  // namespace

// Empty slots are skipped, as a failed creation leaves null in the array. Setting the count to 0
// keeps a second call from destroying the same lights again.
void ModelDestroyLights(TSFixedArray<HGXULIGHT>& lights) {
  for (uint32_t i = 0; i < lights.Count(); ++i)
    if (lights[i]) GxuLightHooks.destroy(lights[i]);
  lights.SetCount(0);
}

bool ModelReadLights(const uint8_t* image, uint32_t size, TSFixedArray<HGXULIGHT>& lights, const char* fileName,
                     CStatus* status) {
  bool ambient = ImageVersion(image, size) > 699;
  CModelRecords records;
  if (!ModelFindRecords(image, size, "LITE", true, ambient ? LIGHT_FIXED_BYTES : LIGHT_FIXED_BYTES_OLD, fileName,
                        status, &records))
    return false;
  // With no light records, the array keeps whatever lights it held and the call still succeeds.
  if (!records.first) return true;
  ModelDestroyLights(lights);
  lights.SetCount(records.count);
  const uint8_t* r = records.first;
  for (uint32_t i = 0; i < records.count; ++i, r = CModelRecords::Next(r)) {
    const uint8_t* f = ModelRecordFields(r, true);
    // Older files get white ambient light at intensity 0.
    C3Color ambColor(1.0f, 1.0f, 1.0f);
    float ambIntensity = 0.0f;
    if (ambient) {
      ambColor = ImageColor(f + 28);
      ambIntensity = ImageF32(f + 40);
    }
    lights[i] = NewLight(ImageU32(f), ImageColor(f + 12), ImageF32(f + 24), ambColor, ambIntensity);
  }
  return true;
}

// Unlike ModelReadLights, a source without lights empties the array here.
void ModelReadParsedLights(const MDLDATA* tree, TSFixedArray<HGXULIGHT>& lights) {
  ModelDestroyLights(lights);
  lights.SetCount(tree->lights.Count());
  for (uint32_t i = 0; i < tree->lights.Count(); ++i) {
    const MDLLIGHTSECTION& l = tree->lights[i];
    lights[i] = NewLight(l.type, l.color, l.intensity, l.ambColor, l.ambIntensity);
  }
}

// The two arrays must be different objects, because the target is emptied before the source is
// read.
void ModelCopyLights(TSFixedArray<HGXULIGHT>& to, const TSFixedArray<HGXULIGHT>& from) {
  ModelDestroyLights(to);
  to.SetCount(from.Count());
  for (uint32_t i = 0; i < from.Count(); ++i) {
    // An empty source slot creates no light, and a failed creation leaves null in the target, so
    // indexes still match between the two models.
    if (!from[i] || !(to[i] = GxuLightHooks.create())) continue;
    CGxLight* source = GxuLightHooks.lock(from[i]);
    CGxLight* copy = GxuLightHooks.lock(to[i]);
    // The whole record is copied, including the enabled state, so a copy of a lit light starts
    // lit, unlike one from NewLight. Each unlock below is made only if its own lock succeeded.
    if (source && copy) *copy = *source;
    if (copy) GxuLightHooks.unlock(to[i]);
    if (source) GxuLightHooks.unlock(from[i]);
  }
}

uint32_t ModelGetNumLights(HMODEL model) {
  CModelComplex* c = model ? ModelLoadedComplex(model) : nullptr;
  return c ? c->lights.Count() : 0;
}

// The caller's record is written only when the result is 1. An index past the end or an empty slot
// gives 0.
int32_t ModelGetLight(HMODEL model, uint32_t index, CGxLight* light) {
  CModelComplex* c = model ? ModelLoadedComplex(model) : nullptr;
  if (!c || index >= c->lights.Count() || !c->lights[index]) return 0;
  CGxLight* rec = GxuLightHooks.lock(c->lights[index]);
  if (!rec) return 0;
  *light = *rec;
  GxuLightHooks.unlock(c->lights[index]);
  return 1;
}
