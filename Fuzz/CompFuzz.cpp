// libFuzzer harness of the decompression dispatch and its codecs. The first input
// byte picks the run:
//   even: the rest is compressed data (its own first byte the method mask), expanded
//         into capacities from the source size to 64 KiB; the bound for claimed sizes
//         must never be below what a successful expansion gave;
//   odd:  the rest is plain data, compressed with the mask of the second byte and
//         expanded again: every lossless mask must give the data back.
#include <cstring>
#include <vector>

#include "SComp.h"
#include "SCompExplode.h"

namespace {

const uint32_t kLossless = SCOMP_HUFFMAN | SCOMP_ZLIB | SCOMP_IMPLODE | SCOMP_BZIP2;

void Expand(const uint8_t* data, uint32_t size) {
  if (!size) return;
  std::vector<uint8_t> out(1 << 16);
  for (uint32_t capacity : {size, size + 1, size * 4 + 8, 1u << 16}) {
    if (capacity < size || capacity > out.size()) continue;
    uint32_t got = capacity;
    if (SCompDecompress(out.data(), &got, data, size, "fuzz") && got > SCompDecompressBound(data, size))
      __builtin_trap();
  }
  uint32_t got = uint32_t(out.size());
  SCompExplodeBuffer(out.data(), &got, data, size);
}

void RoundTrip(uint32_t mask, const uint8_t* data, uint32_t size) {
  std::vector<uint8_t> packed(size + 1), back(size + 1);
  uint32_t packedSize = size;
  if (!SCompCompress(packed.data(), &packedSize, data, size, mask, mask % 9, int32_t(mask % 4))) {
    if (!(mask & ~SCOMP_ALL_METHODS)) __builtin_trap();
    return;
  }
  if (packedSize > size) __builtin_trap();
  uint32_t got = size;
  bool ok = size == 0 || SCompDecompress(back.data(), &got, packed.data(), packedSize, "fuzz");
  // Lossy audio methods give the codec's approximation; every other mask the data.
  if (mask & ~kLossless) return;
  if (!ok || (size && (got != size || memcmp(back.data(), data, size) != 0))) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > (1 << 15)) return 0;
  if (data[0] & 1)
    RoundTrip(data[1], data + 2, uint32_t(size - 2));
  else
    Expand(data + 1, uint32_t(size - 1));
  return 0;
}
