// CMemBlock: owner of one tagged heap block whose user area may start after a
// reserved prefix. Storage under the dynamic tables and priority queues.
#pragma once

#include <cstdint>

#include "Quorrel/CEntity.h"
#include "SErr.h"

// Fatal assertion reporting the given text (the library's fixed wording) at the caller's line.
#define CMEMBLOCK_CHECK(expr, text)                                                  \
  do {                                                                               \
    if (!(expr)) SErrDisplayError(BRASK_ERR_ASSERT, __FILE__, __LINE__, text, 0, 1); \
  } while (0)

namespace NQuorrel {

class CMemBlock : public CEntity {
public:
  // Valid block of userSize bytes after a reserve of reserve bytes, zero-filled.
  // Total 0 gives a valid block that owns no memory (the sentinel).
  CMemBlock(uint32_t userSize = 0, uint32_t reserve = 0, const char* file = __FILE__, int32_t line = __LINE__);
  // Deep copy; m must be valid.
  CMemBlock(const CMemBlock& m);
  // Deep copy; m must be valid. Self-assignment leaves the block as it is.
  CMemBlock& operator=(const CMemBlock& m);
  ~CMemBlock() override;

  // Raw block; null when invalid, the sentinel when valid but empty.
  static uint8_t* Sentinel() { return reinterpret_cast<uint8_t*>(~uintptr_t(0)); }
  bool IsValid() const { return mem_ != nullptr; }

  // Frees what the block owns, then allocates userSize + reserve zeroed bytes tagged file:line.
  void Init(uint32_t userSize, uint32_t reserve, const char* file, int32_t line);
  // Releases the raw block (unless the sentinel); the block becomes invalid.
  void Free();
  // Resizes the user area, keeping the reserve. New bytes are zero; with keep false the
  // whole user area is cleared. The block must be valid. Returns true.
  bool SetSize(uint32_t userSize, bool keep);

  // Moves min(size, from.size) user bytes from from (overlap-safe); returns the count.
  uint32_t Copy(const CMemBlock& from);
  // -1, 0 or 1 by the first differing user byte (unsigned) of the common prefix.
  int32_t Compare(const CMemBlock& to) const;
  // As Copy and Compare, on the raw areas (reserve included).
  uint32_t Copy_(const CMemBlock& from);
  int32_t Compare_(const CMemBlock& to) const;
  // Exchanges memory and sizes with another valid block; the tags stay. Returns true.
  bool Swap(CMemBlock& with);

  // Hands the raw block to the caller without freeing; fatal when a reserve exists.
  void Detach(void** outMem, uint32_t* outSize);
  // Hands out all four pointers and sizes without freeing.
  void Detach(void** outUser, uint32_t* outUserSize, void** outRaw, uint32_t* outRawSize);
  // Adopts p (n bytes, no reserve); the block must be invalid and p non-null.
  void Attach(void* p, uint32_t n);
  // Adopts a block with a reserve; user must equal raw + (rawSize - userSize). Returns user.
  void* Attach(void* user, uint32_t userSize, void* raw, uint32_t rawSize);

  const char* GetFile() const { return file; }
  int32_t GetLine() const { return line; }
  void SetFile(const char* f) { file = f; }
  void SetLine(int32_t l) { line = l; }

  // Sets count bytes to value.
  static void Fill8(void* ptr, uint8_t value, uint32_t count);
  // Stores bytes / 4 copies of value; bytes must be a multiple of 4. ptr need not be aligned.
  static void Fill32(void* ptr, uint32_t value, uint32_t bytes);

  uint8_t* mem_ = nullptr;  // raw block
  uint32_t size_ = 0;       // raw size: reserve + user size
  uint8_t* mem = nullptr;   // user area, mem_ + reserve
  uint32_t size = 0;        // user size

protected:
  const char* file = nullptr;
  int32_t line = 0;

private:
  // Fatal "IsValid()" unless b is valid.
  static void CheckValid_(const CMemBlock& b);
};

}  // namespace NQuorrel
