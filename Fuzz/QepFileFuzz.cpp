// libFuzzer harness of the QEP reader: every input is a file image. It is opened from
// memory, and when it opens every level is locked in every format, copied with both
// locks into fresh image blocks and in place. Any crash or sanitizer report is a fault.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "SMem.h"
#include "Texture/Formats/CQEPFile.h"
#include "Texture/Mip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CQEPFile qep;
  if (!qep.OpenMemory(data, size)) return 0;
  for (uint32_t level = 0; level < qep.NumMips(); ++level) {
    for (uint32_t format = 0; format < NUM_PIXEL_FORMATS; ++format) {
      if (!qep.OpenMemory(data, size)) abort();  // opening is a pure function of the image
      const void* bits = nullptr;
      uint32_t stride = 0;
      if (qep.Lock(EPixelFormat(format), level, &bits, &stride) && !bits) abort();
      qep.Unlock(level);
      uint32_t lockSize = 0;
      if (qep.GetLockSize(EPixelFormat(format), level, &lockSize, &stride)) {
        std::vector<uint8_t> dest(lockSize);
        qep.Lock2(EPixelFormat(format), level, dest.data(), &stride);
      }
    }
  }
  for (uint32_t format = 0; format < NUM_PIXEL_FORMATS; ++format) {
    if (format == PIXEL_UNSPECIFIED || format == PIXEL_8BPP) continue;  // no image block exists for them
    for (int inPlace = 0; inPlace < 2; ++inPlace) {
      qep.OpenMemory(data, size);
      void** image = nullptr;
      if (qep.CopyMips2(EPixelFormat(format), &image, 0, 0, inPlace != 0) && !image) abort();
      if (image) SMemFree(image, __FILE__, __LINE__, 0);
    }
    qep.OpenMemory(data, size);
    void** image = nullptr;
    qep.CopyMips(EPixelFormat(format), &image, 0, 0);
    if (image) SMemFree(image, __FILE__, __LINE__, 0);
  }
  return 0;
}
