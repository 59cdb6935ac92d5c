// libFuzzer harness of the map's table readers. The first byte says what the rest
// is: bit 0 clear, a world table (".wdt"); set, a low-detail heights file (".wdl").
// A read or a refusal is fine; any crash or sanitizer report is a fault.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstring>
#include <memory>

#include "MapAreaLow.h"
#include "MapTableRead.h"
#include "SMem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 1u << 24) return 0;
  // An image of its own, so a read one byte past it is caught.
  uint32_t bytes = static_cast<uint32_t>(size - 1);
  auto* image = static_cast<uint8_t*>(SMemAlloc(bytes ? bytes : 1, __FILE__, __LINE__));
  if (bytes) memcpy(image, data + 1, bytes);
  const char* error = nullptr;
  if (!(data[0] & 1)) {
    static SMapWdtImage s_wdt;
    s_wdt = SMapWdtImage();
    if (MapParseWdt(image, bytes, &s_wdt, &error) && s_wdt.hasGlobalMapObj) {
      volatile size_t length = strlen(s_wdt.globalMapObjName);
      (void)length;
    }
  } else {
    static uint32_t s_offsets[MAP_AREA_COUNT];
    static CMapAreaLow* s_areas[MAP_AREA_COUNT];
    uint32_t leftOut = 0;
    if (MapParseWdl(image, bytes, s_offsets, s_areas, &leftOut, &error)) {
      for (CMapAreaLow*& area : s_areas) {
        if (!area) continue;
        MapFreeAreaLow(area);
        area = nullptr;
      }
    }
  }
  SMemFree(image, __FILE__, __LINE__);
  return 0;
}
