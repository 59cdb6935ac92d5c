// CDataStore: the byte stream in which network messages are built and parsed and
// through which several readers walk a block of bytes.
//
// A store is written first (values appended at the end), then finalised, then read
// from the front. Values are stored little-endian, without length prefixes or
// alignment; strings end in one zero byte. The store keeps one buffer covering a
// window [m_base, m_base + m_alloc) of the stream; derived stores decide through the
// virtual operations where that buffer comes from and how it moves.
//
// Reads past the end are not errors: a fixed-width read leaves its target unchanged,
// a block or array read copies the bytes that are left first, a string read stores
// an empty string (a text longer than the caller's buffer counts as past the end
// too); afterwards m_read is m_size + 1, so every later read over-reads as well and
// a parser may test once at the end (m_read > m_size, or !IsRead()). Messages are
// outside data: no length they carry can make a reader assert or touch memory
// outside the buffer.
//
// Broken calling rules (writing a final store, reading an unfinished one, null
// pointers with non-zero counts) are fatal assertions. Running out of memory is
// fatal in SMemReAlloc.
//
// Threads: one thread at a time per store; no lock.
#pragma once

#include <cstdint>

class CDataStore {
public:
  // m_read while the store is being written.
  static constexpr uint32_t WRITING = 0xFFFFFFFFu;
  // m_alloc of a borrowed buffer, which the store never frees or grows.
  static constexpr uint32_t BORROWED = 0xFFFFFFFFu;
  // Streams are kept below this size so that m_size + 1 (the over-read mark) can
  // never be mistaken for WRITING and the 256-byte rounding cannot wrap.
  static constexpr uint32_t MAX_SIZE = 0xFFFFFF00u;

  // No buffer until the first write; nothing is allocated here.
  CDataStore() = default;
  CDataStore(const CDataStore&) = delete;
  CDataStore& operator=(const CDataStore&) = delete;

  // --- Buffer management, overridden by derived stores. data, base and alloc are
  // the addresses of m_data, m_base and m_alloc.

  // Installs an initial buffer; nothing here. Only derived constructors call it.
  virtual void InternalInitialize(uint8_t** data, uint32_t* base, uint32_t* alloc);
  // Frees *data (when *alloc is not 0 and *data not null) and clears all three.
  virtual void InternalDestroy(uint8_t** data, uint32_t* base, uint32_t* alloc);
  // Makes [pos, pos + bytes) readable inside the window; 0 when it cannot. A plain
  // store has nothing beyond its buffer and always answers 0.
  virtual int32_t FetchRead(uint32_t pos, uint32_t bytes, uint8_t** data, uint32_t* base, uint32_t* alloc);
  // Makes [pos, pos + bytes) writable: here the buffer grows to pos + bytes rounded
  // up to 256 (tagged file/line, or this file when file is null). Returns 1.
  virtual int32_t FetchWrite(uint32_t pos, uint32_t bytes, uint8_t** data, uint32_t* base, uint32_t* alloc,
                             const char* file, int32_t line);
  // Frees the buffer unless it is borrowed.
  virtual ~CDataStore();

  // True when the message was read exactly to its end.
  virtual bool IsRead();
  // Empties the store for writing; an owned buffer is kept for the next message, a
  // borrowed one is forgotten.
  virtual void Reset();
  // Ends writing; reading starts at position 0. Fatal on a final store.
  virtual void Finalize();
  // Reports m_data, m_size and m_alloc through the pointers that are not null.
  virtual void GetBufferParams(const uint8_t** data, uint32_t* size, uint32_t* alloc);
  // As GetBufferParams, then gives up the buffer (the caller owns and frees it with
  // SMemFree) and resets the store to an empty writable one.
  virtual void DetachBuffer(uint8_t** data, uint32_t* size, uint32_t* alloc);
  // Room for a header of bytes directly in front of the stream, or null (always
  // null here).
  virtual uint8_t* HeaderSpace(uint32_t bytes);

  bool IsFinal() const { return m_read != WRITING; }
  // Reading: the bytes not read yet (0 once a read went past the end), and whether a
  // read went past the end.
  uint32_t BytesLeft() const { return m_read <= m_size ? m_size - m_read : 0; }
  bool IsOverread() const { return m_read > m_size; }

  // --- Writers: append at m_size; fatal on a final store. Return *this.
  CDataStore& Put8(int8_t val);
  CDataStore& Put8(uint8_t val);
  CDataStore& Put8(char val);
  CDataStore& Put16(int16_t val);
  CDataStore& Put16(uint16_t val);
  CDataStore& Put32(int32_t val);
  CDataStore& Put32(uint32_t val);
  CDataStore& Put64(int64_t val);
  CDataStore& Put64(uint64_t val);
  CDataStore& Put64(long long val);
  CDataStore& Put64(unsigned long long val);
  CDataStore& PutFloat(float val);
  // The text and its zero. pval must not be null.
  CDataStore& PutString(const char* pval);
  // A zero-terminated UTF-16 text, written as UTF-8 with its zero. pval must not be null.
  CDataStore& PutWideString(const uint16_t* pval);
  // count bytes; pval may be null only when count is 0 (then nothing happens). pval
  // may point at the buffer's own end (filled in place): only the size advances.
  CDataStore& PutData(const void* pval, uint32_t count);
  CDataStore& PutArray16(const uint16_t* pval, uint32_t count);
  CDataStore& PutArray32(const uint32_t* pval, uint32_t count);
  CDataStore& PutArray32(const int32_t* pval, uint32_t count);
  CDataStore& PutArray32(const float* pval, uint32_t count);
  CDataStore& PutArray64(const uint64_t* pval, uint32_t count);

  // --- Setters: overwrite bytes already written at pos; fatal on a final store or
  // when [pos, pos + width) is not below m_size. m_size does not change.
  CDataStore& Set8(uint32_t pos, uint8_t val);
  CDataStore& Set16(uint32_t pos, uint16_t val);
  CDataStore& Set32(uint32_t pos, int32_t val);
  CDataStore& Set32(uint32_t pos, uint32_t val);
  CDataStore& Set64(uint32_t pos, int64_t val);
  CDataStore& Set64(uint32_t pos, uint64_t val);
  CDataStore& SetFloat(uint32_t pos, float val);

  // --- Readers: take from m_read; fatal on a store that is not final. See the file
  // comment for reads past the end. Return *this.
  CDataStore& Get8(int8_t& val);
  CDataStore& Get8(uint8_t& val);
  CDataStore& Get8(char& val);
  CDataStore& Get16(int16_t& val);
  CDataStore& Get16(uint16_t& val);
  CDataStore& Get32(int32_t& val);
  CDataStore& Get32(uint32_t& val);
  CDataStore& Get64(int64_t& val);
  CDataStore& Get64(uint64_t& val);
  CDataStore& Get64(long long& val);
  CDataStore& Get64(unsigned long long& val);
  CDataStore& GetFloat(float& val);
  // A zero-terminated text into a buffer of maxChars bytes. A text that does not fit
  // (or lacks its zero) over-reads and leaves an empty string. pval may be null only
  // when maxChars is 0, which reads nothing.
  CDataStore& GetString(char* pval, uint32_t maxChars);
  // A zero-terminated UTF-8 text stored as UTF-16 in maxChars units; rules as GetString.
  CDataStore& GetWideString(uint16_t* pval, uint32_t maxChars);
  // count bytes; pval may be null only when count is 0.
  CDataStore& GetData(void* pval, uint32_t count);
  CDataStore& GetArray16(uint16_t* pval, uint32_t count);
  CDataStore& GetArray32(uint32_t* pval, uint32_t count);
  CDataStore& GetArray32(int32_t* pval, uint32_t count);
  CDataStore& GetArray32(float* pval, uint32_t count);
  CDataStore& GetArray64(uint64_t* pval, uint32_t count);
  // Points pval at the next count bytes inside the buffer and skips them; null (and
  // an over-read) when they are not there. The pointer is valid until the next call
  // that may move the buffer.
  CDataStore& GetDataInSitu(void*& pval, uint32_t count);

  // Fields are public by design: readers compare m_read with m_size, may set m_read
  // back to 0 to parse again or to m_size to skip the rest; a caller parsing bytes it
  // holds sets up a borrowed buffer (m_data = bytes, m_base 0, m_alloc BORROWED,
  // m_size = count below MAX_SIZE, m_read 0), which is never freed or fetched.
  uint8_t* m_data = nullptr;
  uint32_t m_base = 0;
  uint32_t m_alloc = 0;
  uint32_t m_size = 0;
  uint32_t m_read = WRITING;

protected:
  // True when [pos, pos + bytes) lies inside the window (computed without wrapping).
  bool InWindow(uint32_t pos, uint32_t bytes) const {
    return pos >= m_base && uint64_t{pos} + bytes <= uint64_t{m_base} + m_alloc;
  }
  // Makes [pos, pos + bytes) writable or stops with a fatal report.
  void AssertFetchWrite(uint32_t pos, uint32_t bytes);

private:
  // Makes [m_read, m_read + bytes) readable; false after marking an over-read.
  bool FetchForRead(uint32_t bytes);
  void OverRead();
  void PutBytes(const void* src, uint32_t width);
  void GetBytes(void* dst, uint32_t width);
  void SetBytes(uint32_t pos, const void* src, uint32_t width);
  CDataStore& PutBlock(const void* pval, uint32_t count, uint32_t elemSize);
  CDataStore& GetBlock(void* pval, uint32_t count, uint32_t elemSize);
};
