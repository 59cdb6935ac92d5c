// What the object-mirror seed writers share: the harnesses' message framing (a
// selector byte, a u16 length, the body) and the writing of one seed file.
#pragma once

#include <cstdio>
#include <string>

#include "UpdateBuilder.h"

namespace objfuzz {

inline testupdate::Bytes Framed(uint8_t selector, const testupdate::Bytes& body) {
  testupdate::Bytes o;
  o.u8(selector).u16(uint16_t(body.b.size())).add(body);
  return o;
}

inline bool WriteSeed(const std::string& dir, const char* name, const testupdate::Bytes& input) {
  FILE* f = fopen((dir + "/" + name).c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(input.b.data(), 1, input.b.size(), f) == input.b.size();
  return fclose(f) == 0 && ok;
}

}  // namespace objfuzz
