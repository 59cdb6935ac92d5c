// libFuzzer harness of the map-object readers. The first byte says what the rest is:
// bit 0 clear, a root image (read, then every material's textures looked up); set, a
// group image (bit 3: group 0 or 1) of the written two-group object, read with the
// strips (bit 1) and overbright (bit 2) options. A read or a refusal is fine; any crash
// or sanitizer report is a fault.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Base/Status.h"
#include "MapObjFixture.h"
#include "MapObjRead.h"
#include "MapObjTextureDouble.h"
#include "SMem.h"

namespace {

// Names are read through the texture loader: every byte up to the terminator.
HTEXTURE TouchName(const char* fileName) {
  volatile size_t length = strlen(fileName);
  (void)length;
  return nullptr;
}

uint8_t* Image(const uint8_t* data, size_t size) {
  auto* image = static_cast<uint8_t*>(SMemAlloc(uint32_t(size), __FILE__, __LINE__));
  if (size) {
    memcpy(image, data, size);
  }
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<uint8_t> s_root = MapWriteWmoRoot(MapObjFixtureRoot());
  static const MAPOBJTEXTUREDOUBLE s_textures = {TouchName};
  if (size < 1 || size > 1u << 24) {
    return 0;
  }
  MapObjTextureDoubleSet(&s_textures);
  uint8_t mode = data[0];
  CStatus status;
  CMapObj mapObj;
  if (!(mode & 1)) {
    mapObj.m_image = Image(data + 1, size - 1);
    mapObj.m_imageSize = uint32_t(size - 1);
    if (ReadMapObjRoot(&mapObj, &status)) {
      for (uint32_t i = 0; i < mapObj.m_materialCount; ++i) {
        mapObj.LoadMaterialTextures(i);
      }
    } else if (status.IsOk()) {
      abort();  // a refusal always says why
    }
    return 0;
  }
  mapObj.m_image = Image(s_root.data(), s_root.size());
  mapObj.m_imageSize = uint32_t(s_root.size());
  if (!ReadMapObjRoot(&mapObj, &status)) {
    abort();
  }
  CMapObjGroup* group = mapObj.m_groupPtrList[(mode >> 3) & 1];
  group->m_image = Image(data + 1, size - 1);
  group->m_imageSize = uint32_t(size - 1);
  MAPOBJREADOPTIONS options = {(mode & 4) != 0, (mode & 2) != 0};
  if (!ReadMapObjGroup(group, options, &status) && status.IsOk()) {
    abort();
  }
  return 0;
}
