// libFuzzer harness of the world protocol's framing: every input is a received byte
// stream, fed to the splitter in pieces as a connection's reader would (the first
// byte chooses the piece size), keeping the unsplit rest in front of the next piece.
// Any crash or sanitizer report is a fault, and so is a frame that the splitter hands
// on outside the bytes it was given or a stream whose frames do not add up to it.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "KelConnectionFraming.h"

namespace {

struct Walk {
  const uint8_t* begin;
  const uint8_t* end;
  uint64_t bodies;
};

bool Check(void* param, const uint8_t* body, uint32_t bytes) {
  Walk* walk = static_cast<Walk*>(param);
  if (body < walk->begin || body + bytes > walk->end) abort();
  walk->bodies += bytes;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  size_t piece = size_t(data[0]) + 1;
  ++data;
  --size;

  std::vector<uint8_t> held;
  size_t consumed = 0;
  uint64_t bodies = 0;
  for (size_t at = 0; at < size; at += piece) {
    size_t n = piece < size - at ? piece : size - at;
    held.insert(held.end(), data + at, data + at + n);
    Walk walk = {held.data(), held.data() + held.size(), 0};
    uint32_t used = NetFrameSplit(held.data(), uint32_t(held.size()), Check, &walk);
    if (used > held.size()) abort();
    bodies += walk.bodies;
    consumed += used;
    held.erase(held.begin(), held.begin() + used);
  }

  // Split whole, the same stream gives the same frames.
  Walk whole = {data, data + size, 0};
  uint32_t used = NetFrameSplit(data, uint32_t(size), Check, &whole);
  if (used != consumed || whole.bodies != bodies) abort();

  // Every prefix read back gives the length it was written with.
  if (size >= 3) {
    uint32_t length = (uint32_t(data[0]) << 16 | uint32_t(data[1]) << 8 | data[2]) & NET_FRAME_MAX_BODY;
    uint8_t prefix[NET_FRAME_MAX_PREFIX];
    uint32_t width = NetFrameWritePrefix(prefix, length);
    uint32_t readWidth = 0, readLength = 0;
    if (!NetFrameReadPrefix(prefix, width, &readWidth, &readLength) || readWidth != width || readLength != length) {
      abort();
    }
  }
  return 0;
}
