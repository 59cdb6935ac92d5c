// Block cache unit: serves arbitrary transfers as whole blocks at block
// boundaries, with a small write-back cache ordered most recently used first.
#include "IOUnit.h"

#include <cstring>

#include "SErr.h"
#include "SMem.h"

namespace {

struct IOCacheEntry {
  int64_t position;  // -1 when empty
  bool dirty;
  uint8_t* data;
};

class IOAlignUnitImpl : public IOUnit {
public:
  IOAlignUnitImpl(const IOAlignUnitParams& params, int64_t size)
      : m_origin(params.origin % params.blockSize),
        m_blockSize(params.blockSize),
        m_direct(params.directTransfer),
        m_size(size),
        m_count(params.blockCount) {
    m_blocks = static_cast<uint8_t*>(SMemAlloc(m_blockSize * m_count, __FILE__, __LINE__, SMEM_FLAG_ZERO));
    m_entries = static_cast<IOCacheEntry*>(SMemAlloc(sizeof(IOCacheEntry) * m_count, __FILE__, __LINE__));
    for (uint32_t k = 0; k < m_count; ++k) m_entries[k] = {-1, false, m_blocks + static_cast<size_t>(k) * m_blockSize};
  }

  ~IOAlignUnitImpl() override {
    Flush();
    SMemFree(m_blocks, __FILE__, __LINE__);
    SMemFree(m_entries, __FILE__, __LINE__);
  }

  bool Read(void* buffer, int64_t position, uint32_t length, uint32_t* bytesRead) override {
    if (position < m_origin || position >= m_size) return false;
    if (!bytesRead && position + length > m_size) return false;
    uint32_t count = static_cast<uint32_t>(length < m_size - position ? length : m_size - position);

    uint8_t* out = static_cast<uint8_t*>(buffer);
    int64_t p = position;
    uint32_t left = count;
    if (left && p != BlockOf(p)) {
      uint32_t n = CopyFromBlock(out, p, left);
      if (!n) return false;
      out += n, p += n, left -= n;
    }
    if (left >= m_blockSize) {
      uint32_t whole = left - left % m_blockSize;
      for (uint32_t k = 0; k < m_count; ++k) {
        IOCacheEntry& e = m_entries[k];
        if (e.dirty && e.position >= p && e.position < p + whole && !WriteBack(e)) return false;
      }
      if (!Transfer(out, p, whole, false)) return false;
      out += whole, p += whole, left -= whole;
    }
    if (left && !CopyFromBlock(out, p, left)) return false;
    if (bytesRead) *bytesRead = count;
    return true;
  }

  bool Write(const void* buffer, int64_t position, uint32_t length) override {
    if (position < m_origin) return false;
    if (position + length > m_size) m_size = position + length;

    const uint8_t* in = static_cast<const uint8_t*>(buffer);
    int64_t p = position;
    uint32_t left = length;
    if (left && p != BlockOf(p)) {
      uint32_t n = CopyToBlock(in, p, left);
      if (!n) return false;
      in += n, p += n, left -= n;
    }
    if (left >= m_blockSize) {
      uint32_t whole = left - left % m_blockSize;
      // From the last entry to the first, so that moving one to the end skips none.
      for (uint32_t k = m_count; k-- > 0;) {
        int64_t at = m_entries[k].position;
        if (at >= p && at < p + whole) Invalidate(k);
      }
      if (!Transfer(const_cast<uint8_t*>(in), p, whole, true)) return false;
      in += whole, p += whole, left -= whole;
    }
    return !left || CopyToBlock(in, p, left);
  }

  bool Flush() override {
    // Write back in file order (empty entries first); this order replaces the
    // recency order.
    for (uint32_t i = 1; i < m_count; ++i) {
      IOCacheEntry e = m_entries[i];
      uint32_t j = i;
      for (; j > 0 && m_entries[j - 1].position > e.position; --j) m_entries[j] = m_entries[j - 1];
      m_entries[j] = e;
    }
    bool ok = true;
    for (uint32_t k = 0; k < m_count; ++k) ok = WriteBack(m_entries[k]) && ok;
    return ok;
  }

  bool GetSize(int64_t* size) override {
    *size = m_size;
    return true;
  }

  bool SetSize(int64_t size) override {
    if (size < m_size) {
      // The block holding the new last byte (division truncating toward zero).
      int64_t h = m_origin + m_blockSize * ((size - m_origin - 1) / m_blockSize);
      for (uint32_t k = m_count; k-- > 0;) {
        IOCacheEntry& e = m_entries[k];
        if (e.position == h) {
          int64_t from = size - h;
          if (from < 0) from = 0;
          if (from < m_blockSize) memset(e.data + from, 0, m_blockSize - from);
        } else if (e.position > h) {
          Invalidate(k);
        }
      }
    }
    m_size = size;
    return m_next->SetSize(size);
  }

  int32_t Query() override { return m_next->Query(); }

private:
  int64_t BlockOf(int64_t p) const { return m_origin + m_blockSize * ((p - m_origin) / m_blockSize); }

  // Copies from the cached block holding p up to that block's end; 0 on failure.
  uint32_t CopyFromBlock(uint8_t* out, int64_t p, uint32_t left) {
    int64_t block = BlockOf(p);
    uint8_t* data = Load(block, false);
    if (!data) return 0;
    uint32_t n = static_cast<uint32_t>(block + m_blockSize - p);
    if (n > left) n = left;
    memcpy(out, data + (p - block), n);
    return n;
  }

  uint32_t CopyToBlock(const uint8_t* in, int64_t p, uint32_t left) {
    int64_t block = BlockOf(p);
    uint8_t* data = Load(block, true);
    if (!data) return 0;
    uint32_t n = static_cast<uint32_t>(block + m_blockSize - p);
    if (n > left) n = left;
    memcpy(data + (p - block), in, n);
    return n;
  }

  // A run of whole blocks straight to or from the next unit.
  bool Transfer(uint8_t* data, int64_t p, uint32_t bytes, bool write) {
    uint32_t step = m_direct ? bytes : m_blockSize;
    for (uint32_t done = 0; done < bytes; done += step) {
      bool ok = write ? m_next->Write(data + done, p + done, step) : m_next->Read(data + done, p + done, step, nullptr);
      if (!ok) return false;
    }
    return true;
  }

  // The block at position, most recently used from now on; null when a dirty
  // block that had to make room could not be written back.
  uint8_t* Load(int64_t position, bool forWrite) {
    uint32_t k = 0;
    while (k < m_count && m_entries[k].position != position) ++k;
    if (k == m_count) {
      k = m_count - 1;
      IOCacheEntry& e = m_entries[k];
      if (!WriteBack(e)) return nullptr;
      e.position = position;
      uint32_t got = 0;
      m_next->Read(e.data, position, m_blockSize, &got);
      // Past the next unit's end the block holds zeros, never another block's bytes.
      memset(e.data + got, 0, m_blockSize - got);
    }
    IOCacheEntry e = m_entries[k];
    memmove(m_entries + 1, m_entries, sizeof(IOCacheEntry) * k);
    m_entries[0] = e;
    if (forWrite) m_entries[0].dirty = true;
    return m_entries[0].data;
  }

  // A block whose write fails stays dirty, so the data is not dropped.
  bool WriteBack(IOCacheEntry& e) {
    if (!e.dirty) return true;
    int64_t bytes = m_size - e.position;
    if (bytes > m_blockSize) bytes = m_blockSize;
    if (bytes > 0 && !m_next->Write(e.data, e.position, static_cast<uint32_t>(bytes))) return false;
    e.dirty = false;
    return true;
  }

  void Invalidate(uint32_t k) {
    IOCacheEntry e = m_entries[k];
    memmove(m_entries + k, m_entries + k + 1, sizeof(IOCacheEntry) * (m_count - k - 1));
    m_entries[m_count - 1] = {-1, false, e.data};
  }

  int64_t m_origin;
  uint32_t m_blockSize;
  bool m_direct;
  int64_t m_size;  // logical size: grows with writes, set by SetSize
  uint32_t m_count;
  uint8_t* m_blocks;
  IOCacheEntry* m_entries;  // entry 0 most recently used
};

}  // namespace

IOUnit* IOAlignUnit::Create(const IOAlignUnitParams& params, IOUnit* next) {
  if (!next)
    SErrDisplayError(BRASK_ERR_ASSERT, __FILE__, __LINE__,
                     "IOAlignUnit::Create: The Align unit needs to be followed by another unit.", 0, 1);
  BRASK_ASSERT(params.blockSize && params.blockCount);
  int64_t size;
  if (!next->GetSize(&size)) return nullptr;
  IOAlignUnitImpl* unit = new IOAlignUnitImpl(params, size);
  unit->m_next = next;
  return unit;
}
