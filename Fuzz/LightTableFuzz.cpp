// libFuzzer harness of the light table. The first byte picks the light the camera
// stands at; the rest is a whole lights.lit. A table read is converted and evaluated
// over the day, above and under water, with its local lights blended. A read or a
// refusal is fine; any crash or sanitizer report is a fault.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstring>

#include "DayNightLights.h"
#include "SMem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 1u << 24) return 0;
  // An image of its own, so a read one byte past it is caught.
  const uint32_t bytes = uint32_t(size - 1);
  auto* image = static_cast<uint8_t*>(SMemAlloc(bytes ? bytes : 1, __FILE__, __LINE__));
  if (bytes) memcpy(image, data + 1, bytes);
  static TSFixedArray<LightData> s_lights;
  if (DayNightParseLights(image, bytes, s_lights) && s_lights.Count()) {
    DayNightConvertLights(s_lights, data[0] & 0x80 ? 0.0f : 17066.666f);
    static DNState s_state;
    s_state = DNState();
    s_state.cameraPos = s_lights[data[0] % s_lights.Count()].position;
    for (uint32_t time : {0u, 719u, 1440u, 2879u, 0xFFFFFFFFu}) {
      const bool underwater = time & 1;
      LightParamsEvaluate(time, &s_state.light, s_lights[0].params[underwater ? 2 : 0]);
      DayNightBlendLocalLights(&s_state, s_lights, time, underwater);
    }
  }
  SMemFree(image, __FILE__, __LINE__);
  return 0;
}
