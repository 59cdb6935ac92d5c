#include "Model/Render/ModelTypes.h"

#include "SMem.h"

// The byte before a block holds its distance from the underlying allocation.
void* ModelAlignedAlloc(uint32_t bytes, const char* file, int32_t line) {
  uint8_t* raw = static_cast<uint8_t*>(SMemAlloc(bytes + 16, file, line, 0));
  uint32_t offset = 16 - uint32_t(reinterpret_cast<uintptr_t>(raw) & 15);
  uint8_t* block = raw + offset;
  block[-1] = uint8_t(offset);
  return block;
}

void ModelAlignedFree(void* block) {
  if (!block) return;
  uint8_t* p = static_cast<uint8_t*>(block);
  SMemFree(p - p[-1], __FILE__, __LINE__, 0);
}
