// Reading client table files: the file a table is read from and the helpers every
// generated record class uses to read one row.
//
// A table file is a file of the file system or, for tools and tests, a byte
// buffer. Reads are exact: a read that cannot deliver every byte asked for fails,
// whatever the file layer would count as success. A file of the file system is read
// ahead in chunks, so the rows of a table do not each pay for a trip through the file
// layer and its locks.
#pragma once

#include <cstdint>
#include <cstring>

struct SFileObject;

class CClientDBFile {
public:
  // Reads an open file of the file system (not owned; the caller closes it).
  explicit CClientDBFile(SFileObject* file);
  // Reads size bytes at data (not copied; must outlive this object).
  CClientDBFile(const void* data, uint64_t size);
  ~CClientDBFile();
  CClientDBFile(const CClientDBFile&) = delete;
  CClientDBFile& operator=(const CClientDBFile&) = delete;

  // The file's size in bytes.
  uint64_t Size() const { return m_size; }
  // Reads exactly bytes at the read position into buffer. False when the file ends
  // (or fails) first; the read position and the buffer are then unspecified.
  bool Read(void* buffer, uint32_t bytes);

private:
  static constexpr uint32_t CHUNK = 0x10000;

  bool ReadFile(uint8_t* out, uint32_t bytes);

  SFileObject* m_file = nullptr;
  const uint8_t* m_data = nullptr;
  uint64_t m_size = 0;
  uint64_t m_pos = 0;
  // The bytes read ahead from m_file: m_chunk[m_chunkPos .. m_chunkFill) come next.
  uint8_t* m_chunk = nullptr;
  uint32_t m_chunkPos = 0;
  uint32_t m_chunkFill = 0;
};

// Reads one row of rowSize bytes into row. On failure writes "Error reading "
// className to the console, fills row with zeros and returns false.
bool ClientDBReadRow(CClientDBFile* file, uint8_t* row, uint32_t rowSize, const char* className);

// The text of a string column (a 4-byte little-endian offset at column). strings is
// the table's string block of stringSize bytes followed by a terminating zero, or
// null. Null gives the empty text; an offset at or beyond stringSize gives the
// block's terminator, so no text ever reaches outside the block.
inline const char* ClientDBText(const uint8_t* column, const char* strings, uint32_t stringSize) {
  if (!strings) return "";
  uint32_t offset;
  std::memcpy(&offset, column, sizeof(offset));
  return strings + (offset < stringSize ? offset : stringSize);
}

// Rows are copied with memcpy: the file is little-endian, and so must the host be.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "client tables are read on little-endian hosts only");
