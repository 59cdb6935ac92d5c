/*
 * Manages one zero-filled heap block through allocation, resizing, copying, comparison and
 * hand-over, with an optional reserve in front of the user area. The raw pointer carries the
 * state: null is invalid, the sentinel is valid but owns nothing, and another value is memory that
 * Free gives back to SMemFree. Construction and assignment go through Init, which frees before it
 * allocates, while SetSize keeps the reserve, size_ - size, constant. Attach needs an invalid
 * block, so one that holds memory or the sentinel has to pass through Free or Detach first.
 */
#include "Quorrel/CMemBlock.h"

#include <cstring>

#include "SMem.h"

namespace NQuorrel {

namespace {

// The test subtracts instead of adding so that it cannot wrap itself: with userSize 0xFFFFFFF8
// just 7 bytes remain, and a reserve of 16 is fatal.
uint32_t CheckedTotal(uint32_t userSize, uint32_t reserve) {
  // A wrapped total would hand out a block smaller than the user area.
  CMEMBLOCK_CHECK(reserve <= UINT32_MAX - userSize, "size + reserve <= UINT32_MAX");
  return userSize + reserve;
}

int32_t CompareBytes(const uint8_t* a, const uint8_t* b, uint32_t count) {
  // An empty block may hold the sentinel, which cannot be read, so a zero count returns before
  // memcmp.
  if (count == 0) return 0;
  int32_t r = memcmp(a, b, count);
  // memcmp promises only the sign of its result; folding it gives callers fixed values.
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

}  // namespace

CMemBlock::CMemBlock(uint32_t userSize, uint32_t reserve, const char* f, int32_t l) { Init(userSize, reserve, f, l); }

CMemBlock::CMemBlock(const CMemBlock& m) : CEntity(m) {
  CMEMBLOCK_CHECK(IsValid() == false, "IsValid() == false");
  CMEMBLOCK_CHECK(m.IsValid(), "m.IsValid()");
  CMEMBLOCK_CHECK(m.mem_ <= m.mem && m.size_ >= m.size, "m.mem_ <= m.mem && m.size_ >= m.size");
  // The member initialisers leave mem_ null, so the Free inside Init returns at once here.
  Init(m.size, m.size_ - m.size, m.file, m.line);
  // The copy itself runs inside the checked expression, so the check must go on evaluating its
  // argument in every build.
  if (mem_ != Sentinel()) CMEMBLOCK_CHECK(Copy_(m) == size_, "Copy_(m) == size_");
}

CMemBlock& CMemBlock::operator=(const CMemBlock& m) {
  CMEMBLOCK_CHECK(m.IsValid(), "m.IsValid()");
  CMEMBLOCK_CHECK(m.mem_ <= m.mem && m.size_ >= m.size, "m.mem_ <= m.mem && m.size_ >= m.size");
  CMEMBLOCK_CHECK(mem_ <= mem && size_ >= size, "mem_ <= mem && size_ >= size");
  // Freeing first would destroy the source of a self-assignment.
  if (&m == this) return *this;
  Free();
  CheckValid_(m);
  Init(m.size, m.size_ - m.size, m.file, m.line);
  if (mem_ != Sentinel()) CMEMBLOCK_CHECK(Copy_(m) == size_, "Copy_(m) == size_");
  return *this;
}

CMemBlock::~CMemBlock() { Free(); }

void CMemBlock::CheckValid_(const CMemBlock& b) { CMEMBLOCK_CHECK(b.IsValid(), "IsValid()"); }

void CMemBlock::Init(uint32_t userSize, uint32_t reserve, const char* f, int32_t l) {
  file = f;
  line = l;
  Free();
  uint32_t total = CheckedTotal(userSize, reserve);
  mem_ = total ? static_cast<uint8_t*>(SMemAlloc(total, file, line, SMEM_FLAG_ZERO)) : Sentinel();
  CMEMBLOCK_CHECK(mem_ != nullptr, "mem_ != __null");
  size_ = total;
  size = userSize;
  mem = total ? mem_ + reserve : mem_;
}

// Null returns early, which makes a second call harmless and lets the destructor run after Detach.
void CMemBlock::Free() {
  if (!mem_) return;
  CMEMBLOCK_CHECK(mem_ <= mem && size_ >= size, "mem_ <= mem && size_ >= size");
  if (mem_ != Sentinel()) SMemFree(mem_, file, line, 0);
  mem_ = nullptr;
  mem = nullptr;
  size_ = 0;
  size = 0;
}

// The reserve is recovered from the two sizes: with size_ 24 and size 16 it is 8, so a new user
// size of 40 allocates 48 bytes and puts mem at mem_ + 8. An unchanged size skips straight to the
// optional clearing.
bool CMemBlock::SetSize(uint32_t userSize, bool keep) {
  if (userSize != size) {
    CheckValid_(*this);
    uint32_t reserve = size_ - size;
    uint32_t total = CheckedTotal(userSize, reserve);
    // Reached when the reserve is 0 as well; with a reserve of 8, shrinking to 0 user bytes keeps
    // an 8-byte block.
    if (total == 0) {
      // Shrinking to nothing: hold the sentinel rather than a zero-byte block.
      if (mem_ != Sentinel()) SMemFree(mem_, file, line, 0);
      mem_ = Sentinel();
    } else if (mem_ == Sentinel()) {
      mem_ = static_cast<uint8_t*>(SMemAlloc(total, file, line, SMEM_FLAG_ZERO));
    } else {
      uint32_t old = size_;
      mem_ = static_cast<uint8_t*>(SMemReAlloc(mem_, total, file, line, SMEM_FLAG_ZERO));
      // The reallocation may carry slack bytes of the old block; grown bytes start at zero.
      if (mem_ && total > old) memset(mem_ + old, 0, total - old);
    }
    CMEMBLOCK_CHECK(mem_ != nullptr, "mem_ != __null");
    size_ = total;
    size = userSize;
    // The reallocation may have moved the block, so mem is derived again from the new base.
    mem = total ? mem_ + reserve : mem_;
  }
  if (!keep && size) memset(mem, 0, size);
  return true;
}

uint32_t CMemBlock::Copy(const CMemBlock& from) {
  CMEMBLOCK_CHECK(IsValid(), "IsValid()");
  CMEMBLOCK_CHECK(from.IsValid(), "from.IsValid()");
  uint32_t count = size < from.size ? size : from.size;
  if (count) memmove(mem, from.mem, count);
  return count;
}

// Lengths do not count: blocks of 3 and 5 bytes that agree in the first 3 compare as 0.
int32_t CMemBlock::Compare(const CMemBlock& to) const {
  CMEMBLOCK_CHECK(IsValid(), "IsValid()");
  CMEMBLOCK_CHECK(to.IsValid(), "to.IsValid()");
  return CompareBytes(mem, to.mem, size < to.size ? size : to.size);
}

uint32_t CMemBlock::Copy_(const CMemBlock& from) {
  CMEMBLOCK_CHECK(IsValid(), "IsValid()");
  CMEMBLOCK_CHECK(from.IsValid(), "from.IsValid()");
  uint32_t count = size_ < from.size_ ? size_ : from.size_;
  if (count) memmove(mem_, from.mem_, count);
  return count;
}

int32_t CMemBlock::Compare_(const CMemBlock& to) const {
  CMEMBLOCK_CHECK(IsValid(), "IsValid()");
  CMEMBLOCK_CHECK(to.IsValid(), "to.IsValid()");
  return CompareBytes(mem_, to.mem_, size_ < to.size_ ? size_ : to.size_);
}

// Since file and line stay behind, memory that arrives here is later resized or freed under this
// block's own tag.
bool CMemBlock::Swap(CMemBlock& with) {
  CMEMBLOCK_CHECK(IsValid(), "IsValid()");
  CMEMBLOCK_CHECK(with.IsValid(), "with.IsValid()");
  CMEMBLOCK_CHECK(size_ >= size && with.size_ >= with.size, "size_ >= size && with.size_ >= with.size");
  CMEMBLOCK_CHECK(mem_ <= mem && with.mem_ <= with.mem, "mem_ <= mem && with.mem_ <= with.mem");
  uint8_t* p = mem_;
  mem_ = with.mem_;
  with.mem_ = p;
  p = mem;
  mem = with.mem;
  with.mem = p;
  uint32_t n = size_;
  size_ = with.size_;
  with.size_ = n;
  n = size;
  size = with.size;
  with.size = n;
  return true;
}

// A valid empty block hands out the sentinel with size 0, which the receiver must neither read nor
// free.
void CMemBlock::Detach(void** outMem, uint32_t* outSize) {
  CMEMBLOCK_CHECK(this->size_ == this->size, "this->size_ == this->size");
  *outMem = mem_;
  *outSize = size_;
  mem_ = mem = nullptr;
  size_ = size = 0;
}

void CMemBlock::Detach(void** outUser, uint32_t* outUserSize, void** outRaw, uint32_t* outRawSize) {
  *outUser = mem;
  *outUserSize = size;
  *outRaw = mem_;
  *outRawSize = size_;
  mem_ = mem = nullptr;
  size_ = size = 0;
}

// Ownership passes to the block: Free will give p to SMemFree, so p has to come from the matching
// allocator.
void CMemBlock::Attach(void* p, uint32_t n) {
  CMEMBLOCK_CHECK(IsValid() == false, "IsValid() == false");
  CMEMBLOCK_CHECK(p != nullptr, "mem != __null");
  mem_ = mem = static_cast<uint8_t*>(p);
  size_ = size = n;
}

void* CMemBlock::Attach(void* user, uint32_t userSize, void* raw, uint32_t rawSize) {
  CMEMBLOCK_CHECK(IsValid() == false, "IsValid() == false");
  CMEMBLOCK_CHECK(rawSize >= userSize, "size_ >= size");
  CMEMBLOCK_CHECK(reinterpret_cast<uintptr_t>(user) == reinterpret_cast<uintptr_t>(raw) + (rawSize - userSize),
                  "mem == mem_ + (size_ - size)");
  mem_ = static_cast<uint8_t*>(raw);
  mem = static_cast<uint8_t*>(user);
  size_ = rawSize;
  size = userSize;
  return mem;
}

void CMemBlock::Fill8(void* ptr, uint8_t value, uint32_t count) {
  uint8_t* p = static_cast<uint8_t*>(ptr);
  // Short runs end here, so the alignment loop below, which takes at most 3 bytes, cannot bring
  // count below zero.
  if (count < 16) {
    for (uint32_t i = 0; i < count; ++i) p[i] = value;
    return;
  }
  // Single bytes up to a word boundary, whole words, then the tail.
  while (reinterpret_cast<uintptr_t>(p) & 3) {
    *p++ = value;
    --count;
  }
  // Despite its name this is a byte count. For an address one past a word boundary and count 20, 3
  // single bytes go first, 16 are stored as words and 1 is left for the tail.
  uint32_t words = count & ~3u;
  Fill32(p, value * 0x01010101u, words);
  p += words;
  for (uint32_t i = 0; i < (count & 3); ++i) p[i] = value;
}

void CMemBlock::Fill32(void* ptr, uint32_t value, uint32_t bytes) {
  CMEMBLOCK_CHECK((bytes & 0x3) == 0, "(size & 0x3) == 0");
  uint8_t* p = static_cast<uint8_t*>(ptr);
  uint32_t words = bytes / 4;
  // memcpy stores: the pointer carries no alignment promise.
  for (; words >= 4; words -= 4, p += 16) {
    memcpy(p, &value, 4);
    memcpy(p + 4, &value, 4);
    memcpy(p + 8, &value, 4);
    memcpy(p + 12, &value, 4);
  }
  for (; words; --words, p += 4) memcpy(p, &value, 4);
}

}  // namespace NQuorrel
