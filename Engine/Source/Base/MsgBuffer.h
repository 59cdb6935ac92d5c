// CMsgBuffer: a growable byte buffer with typed appends in the machine's
// (little-endian) order, used to write chunked model files; CMsgBufferReader reads
// one back. Unlike CDataStore a read past the end is a fatal assertion: a caller
// parsing outside data checks Bytes() before each read it is not sure of.
#pragma once

#include <cstdint>

class CMsgBuffer {
public:
  // Empty buffer; the first append allocates.
  CMsgBuffer() = default;
  // Writer over a caller's array of capacity bytes; its first growth copies the
  // written bytes into a block of its own. The array is never freed.
  CMsgBuffer(void* array, uint32_t capacity);
  CMsgBuffer(const CMsgBuffer&) = delete;
  CMsgBuffer& operator=(const CMsgBuffer&) = delete;
  ~CMsgBuffer();

  void Put8(uint8_t value) { Put(&value, 1); }
  void Put8(int8_t value) { Put(&value, 1); }
  void Put8(char value) { Put(&value, 1); }
  void Put8(bool value) { Put8(uint8_t(value ? 1 : 0)); }
  void Put16(uint16_t value) { Put(&value, 2); }
  void Put16(int16_t value) { Put(&value, 2); }
  void Put16(char16_t value) { Put(&value, 2); }
  void Put32(uint32_t value) { Put(&value, 4); }
  void Put32(int32_t value) { Put(&value, 4); }
  void Put32(float value) { Put(&value, 4); }
  void Put32(char32_t value) { Put(&value, 4); }
  void Put32(wchar_t value) { Put(&value, 4); }
  // Eight bytes, the low 32-bit word first.
  void Put64(uint64_t value);
  void Put64(int64_t value) { Put64(uint64_t(value)); }
  void PutData(const void* source, uint32_t bytes) { Put(source, bytes); }
  void PutArray16(const uint16_t* source, uint32_t count);
  void PutArray32(const uint32_t* source, uint32_t count);
  void PutArray32(const int32_t* source, uint32_t count);
  void PutArray32(const float* source, uint32_t count);
  // Writes exactly length bytes of a fixed-length text field. With pad, the field
  // ends at the source's terminator and the rest is zero; without, length source
  // bytes are copied as they are.
  void PutString(const char* source, uint32_t length, bool pad);

  // Makes the capacity at least size, rounded up to a multiple of 256.
  void Grow(uint32_t size);

  // Bytes between the read and the write position.
  uint32_t Bytes() const { return m_write - m_read; }
  const uint8_t* Data() const { return m_buffer; }
  uint32_t Size() const { return m_write; }
  uint32_t Capacity() const { return m_capacity; }
  uint32_t ReadPos() const { return m_read; }

protected:
  // Appends bytes, growing to exactly the size needed.
  void Put(const void* source, uint32_t bytes);

  uint32_t m_capacity = 0;  // bytes allocated
  int32_t m_owned = 0;      // the block is the buffer's to reallocate and free
  uint32_t m_read = 0;      // read position
  uint32_t m_write = 0;     // write position = valid bytes
  uint8_t* m_buffer = nullptr;
};

class CMsgBufferReader : public CMsgBuffer {
public:
  // Reader over size bytes of data. With owned the data is an SMemAlloc block that
  // Finish frees.
  CMsgBufferReader(const void* data, uint32_t size, bool owned = false);

  // Each read is fatal "Bytes() >= sizeof(val)" when too few bytes remain.
  void Get8(uint8_t& val) { Get(&val, sizeof(val)); }
  void Get8(int8_t& val) { Get(&val, sizeof(val)); }
  void Get8(char& val) { Get(&val, sizeof(val)); }
  void Get8(bool& val);
  void Get16(uint16_t& val) { Get(&val, sizeof(val)); }
  void Get16(int16_t& val) { Get(&val, sizeof(val)); }
  void Get16(char16_t& val) { Get(&val, sizeof(val)); }
  void Get32(uint32_t& val) { Get(&val, sizeof(val)); }
  void Get32(int32_t& val) { Get(&val, sizeof(val)); }
  void Get32(float& val) { Get(&val, sizeof(val)); }
  void Get32(char32_t& val) { Get(&val, sizeof(val)); }
  void Get32(wchar_t& val) { Get(&val, sizeof(val)); }
  float GetFloat();
  // Eight bytes, the low 32-bit word first.
  void Get64(uint64_t& val);
  void Get64(int64_t& val);
  // count bytes, one Get8 at a time.
  void GetBytes(void* target, uint32_t count);

  // Pointer to the next count bytes inside the buffer; fatal "Bytes() >= count".
  const void* GetDataInSitu(uint32_t count);
  // Copies count bytes; fatal "Bytes() >= count".
  void GetData(void* target, uint32_t count);
  // count elements; fatal "bytes <= (uint)Bytes()".
  void GetArray16(uint16_t* target, uint32_t count);
  void GetArray32(uint32_t* target, uint32_t count);
  void GetArray32(int32_t* target, uint32_t count);
  void GetArray32(float* target, uint32_t count);
  // A count of 1 to 16,320 in one or two bytes; *flag (optional) gets bit 7 of the first.
  uint32_t GetCount(bool* flag);
  // Reads length - 1 bytes into target and terminates them; length 0 reads nothing.
  void GetString(char* target, uint32_t length);

  // Called when the user is done: fatal "m_read == m_write" unless everything was
  // read; frees owned data.
  void Finish();

private:
  void Get(void* target, uint32_t bytes);
  void GetArray(void* target, uint32_t count, uint32_t width);
};
