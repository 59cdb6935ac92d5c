// The map's light table (the file lights.lit): one global light (entry 0) giving the
// sky, fog and lighting colours over the day, and local lights, spheres that
// override them near their centres; and its evaluation into DNLightValues.
//
// Threads: main thread only.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "DayNightState.h"

#define LIGHT_FILE_VERSION 0x80000004u
#define LIGHT_MARKERS_PER_TRACK 32u
#define LIGHT_HEADER_BYTES 64u
#define LIGHT_PARAMS_BYTES 5456u
// Value kinds past the colour tracks: fog end and start scale keyed by track 7's
// times, the four sky values keyed by track 9's.
#define LIGHT_KIND_FOG_END 18
#define LIGHT_KIND_FOG_START_SCALE 19
#define LIGHT_KIND_CLOUD_DENSITY 21

// Time in half-minutes of the day (0-2879); colour bytes b, g, r, a (alpha ignored).
struct LightMarker {
  uint32_t time = 0;
  NQuorrel::CImVector color = NQuorrel::CImVector(0, 0, 0, 0);
};

struct LightDataFog {
  float fogEnd = 0.0f;  // world units once converted
  float fogStartScale = 0.0f;
};

struct LightDataSky {
  float sky0 = 0.0f;
  float cloudDensity = 0.0f;
  float sky2 = 0.0f;
  float sky3 = 0.0f;
};

struct LightParams {
  TSFixedArray<LightMarker> tracks[DN_NUM_TRACKS];
  TSFixedArray<LightDataSky> sky;  // one per marker of track 9
  TSFixedArray<LightDataFog> fog;  // one per marker of track 7
  int32_t glow = 0;
  uint32_t reserved = 0;
};

// Blocks: 0 normal, 1 normal alternate, 2 underwater, 3 underwater alternate (the
// alternates are carried, never evaluated).
struct LightData {
  uint32_t words[3] = {0, 0, 0};
  NQuorrel::C3Vector position;
  float innerRadius = 0.0f;
  float outerRadius = 0.0f;
  char name[32] = {};
  LightParams params[4];
};

// The process's table, refilled at each map load.
TSFixedArray<LightData>& DayNightGetLights();
// Reads the file into the table; false (and an empty table) when any of it is
// missing or malformed.
bool DayNightReadLights(const char* path, TSFixedArray<LightData>& lights);
// The same over a whole file's bytes.
bool DayNightParseLights(const uint8_t* image, uint64_t size, TSFixedArray<LightData>& lights);
// File units and axes to the world's, over the freshly read table; extent is half
// the world's width, 0 for a map that is one global map object.
void DayNightConvertLights(TSFixedArray<LightData>& lights, float extent);
// One block from its 5,456 bytes.
bool LightParamsRead(const uint8_t* bytes, LightParams* params);

// Evaluates one value kind (0-23) at a time in half-minutes; writes only when a
// segment matches (an empty track leaves the outputs untouched).
void LightTrackEvaluate(uint32_t time, int32_t kind, const LightParams& params, NQuorrel::CImVector* color,
                        float* value);
void LightParamsEvaluate(uint32_t time, DNLightValues* values, const LightParams& params);
void DNLightValuesLerp(DNLightValues* values, const DNLightValues& target, float weight);
// Every colour 0; the rest untouched.
void DNLightValuesClear(DNLightValues* values);
void DNLightValuesCopy(DNLightValues* to, const DNLightValues& from);
// The local lights around the camera over state->light, farthest first.
void DayNightBlendLocalLights(DNState* state, const TSFixedArray<LightData>& lights, uint32_t time, bool underwater);
// The light shown while the player is dead.
void DayNightBuildDeathLight(LightData* light);
LightData* DayNightGetDeathLight();

// The fixed values under magma and slime, and of a map without lights.
const DNLightValues& DayNightMagmaLight();
const DNLightValues& DayNightSlimeLight();
const DNLightValues& DayNightNoLight();
