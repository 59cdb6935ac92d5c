#include "KelConnectionFraming.h"

#include "SErr.h"

uint32_t NetFramePrefixSize(uint32_t bodyBytes) { return bodyBytes <= NET_FRAME_SHORT_MAX ? 2u : 3u; }

uint32_t NetFrameWritePrefix(uint8_t* out, uint32_t bodyBytes) {
  BRASK_ASSERT(bodyBytes <= NET_FRAME_MAX_BODY);
  if (bodyBytes <= NET_FRAME_SHORT_MAX) {
    out[0] = static_cast<uint8_t>(bodyBytes >> 8);
    out[1] = static_cast<uint8_t>(bodyBytes);
    return 2;
  }
  out[0] = static_cast<uint8_t>(0x80u | (bodyBytes >> 16));
  out[1] = static_cast<uint8_t>(bodyBytes >> 8);
  out[2] = static_cast<uint8_t>(bodyBytes);
  return 3;
}

bool NetFrameReadPrefix(const uint8_t* data, uint32_t count, uint32_t* prefixBytes, uint32_t* bodyBytes) {
  *prefixBytes = 2;
  *bodyBytes = 0;
  if (count == 0) return false;
  if (data[0] & 0x80u) {
    *prefixBytes = 3;
    if (count < 3) return false;
    *bodyBytes = (uint32_t{data[0]} & 0x7Fu) << 16 | uint32_t{data[1]} << 8 | data[2];
    return true;
  }
  if (count < 2) return false;
  *bodyBytes = uint32_t{data[0]} << 8 | data[1];
  return true;
}

uint32_t NetFrameSplit(const uint8_t* data, uint32_t count, NETFRAMEPROC proc, void* param) {
  uint32_t done = 0;
  while (done < count) {
    uint32_t prefix, body;
    if (!NetFrameReadPrefix(data + done, count - done, &prefix, &body)) break;
    // Compared in 64 bits: prefix + body never wraps, whatever the bytes say.
    if (uint64_t{prefix} + body > uint64_t{count - done}) break;
    const uint8_t* start = data + done + prefix;
    done += prefix + body;
    if (!proc(param, start, body)) break;
  }
  return done;
}
