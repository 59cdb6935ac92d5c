/*
 * Appends and reads run on one record: m_write marks the end of valid bytes, m_read the next byte
 * to take, and m_owned decides whether the block may be reallocated and freed. Scalar and array
 * appends end in Put, which calls Grow when the capacity is short; PutString does the same for
 * itself. The reader starts with m_write at the data's size, so Bytes() is what remains, and reads
 * check it before advancing m_read. Finish ends a read by requiring that nothing is left over.
 */
#include "Base/MsgBuffer.h"

#include <cstring>

#include "SErr.h"
#include "SMem.h"

// Fatal assertion with the buffer's fixed wording.
#define MSGBUFFER_CHECK(expr, text)                                                  \
  do {                                                                               \
    if (!(expr)) SErrDisplayError(BRASK_ERR_ASSERT, __FILE__, __LINE__, text, 0, 1); \
  } while (0)

// A null array gives capacity 0, so the first non-empty append goes to Grow whatever capacity was
// passed.
CMsgBuffer::CMsgBuffer(void* array, uint32_t capacity)
    : m_capacity(array ? capacity : 0), m_buffer(static_cast<uint8_t*>(array)) {}

CMsgBuffer::~CMsgBuffer() {
  if (m_owned && m_buffer) SMemFree(m_buffer, __FILE__, __LINE__, 0);
}

void CMsgBuffer::Grow(uint32_t size) {
  // Keeps the rounding below from wrapping: 0xFFFFFF00 + 0xFF still fits in 32 bits. A size of 300
  // becomes 555, then 512.
  MSGBUFFER_CHECK(size <= 0xFFFFFF00u, "size <= 0xFFFFFF00");
  uint32_t capacity = (size + 0xFFu) & ~0xFFu;
  if (m_owned) {
    m_buffer = static_cast<uint8_t*>(SMemReAlloc(m_buffer, capacity, __FILE__, __LINE__, 0));
  } else {
    uint8_t* block = static_cast<uint8_t*>(SMemAlloc(capacity, __FILE__, __LINE__, 0));
    // With nothing written m_buffer may be null, so the copy is skipped.
    if (m_write) memcpy(block, m_buffer, m_write);
    m_buffer = block;
  }
  m_capacity = capacity;
  m_owned = 1;
}

void CMsgBuffer::Put(const void* source, uint32_t bytes) {
  // Compared by subtraction because m_write + bytes could itself wrap and look small enough.
  MSGBUFFER_CHECK(bytes <= UINT32_MAX - m_write, "m_write + bytes <= UINT32_MAX");
  if (m_write + bytes > m_capacity) Grow(m_write + bytes);
  if (bytes) memcpy(m_buffer + m_write, source, bytes);
  m_write += bytes;
}

void CMsgBuffer::Put64(uint64_t value) {
  Put32(uint32_t(value));
  Put32(uint32_t(value >> 32));
}

void CMsgBuffer::PutArray16(const uint16_t* source, uint32_t count) {
  // Checked before multiplying, since Put sees only the product: a count of 0x80000000 would wrap
  // to 0 bytes.
  MSGBUFFER_CHECK(count <= UINT32_MAX / 2, "count * 2 <= UINT32_MAX");
  Put(source, count * 2);
}

void CMsgBuffer::PutArray32(const uint32_t* source, uint32_t count) {
  MSGBUFFER_CHECK(count <= UINT32_MAX / 4, "count * 4 <= UINT32_MAX");
  Put(source, count * 4);
}

void CMsgBuffer::PutArray32(const int32_t* source, uint32_t count) {
  PutArray32(reinterpret_cast<const uint32_t*>(source), count);
}

void CMsgBuffer::PutArray32(const float* source, uint32_t count) {
  PutArray32(reinterpret_cast<const uint32_t*>(source), count);
}

// With length 8 and pad, "ab" stores two letters and six zeros. Without pad the source must have
// length readable bytes, even past its terminator.
void CMsgBuffer::PutString(const char* source, uint32_t length, bool pad) {
  MSGBUFFER_CHECK(length <= UINT32_MAX - m_write, "m_write + length <= UINT32_MAX");
  if (m_write + length > m_capacity) Grow(m_write + length);
  uint8_t* dest = m_buffer + m_write;
  for (uint32_t i = 0; i < length; ++i) {
    dest[i] = uint8_t(source[i]);
    if (pad && source[i] == 0) {
      memset(dest + i, 0, length - i);
      break;
    }
  }
  m_write += length;
}

CMsgBufferReader::CMsgBufferReader(const void* data, uint32_t size, bool owned) {
  // The reader never writes through the pointer; the record is shared with the writer.
  m_buffer = static_cast<uint8_t*>(const_cast<void*>(data));
  m_capacity = size;
  m_write = size;
  m_owned = owned ? 1 : 0;
}

void CMsgBufferReader::Get(void* target, uint32_t bytes) {
  MSGBUFFER_CHECK(Bytes() >= bytes, "Bytes() >= sizeof(val)");
  memcpy(target, m_buffer + m_read, bytes);
  m_read += bytes;
}

void CMsgBufferReader::Get8(bool& val) {
  uint8_t b;
  // Read as a byte first, so that nonzero values other than 1 also become a proper true.
  Get(&b, 1);
  val = b != 0;
}

float CMsgBufferReader::GetFloat() {
  float val;
  Get(&val, sizeof(val));
  return val;
}

void CMsgBufferReader::Get64(uint64_t& val) {
  // Checked for all eight bytes up front, before the first word moves m_read.
  MSGBUFFER_CHECK(Bytes() >= sizeof(val), "Bytes() >= sizeof(val)");
  uint32_t lo, hi;
  Get32(lo);
  Get32(hi);
  val = (uint64_t(hi) << 32) | lo;
}

void CMsgBufferReader::Get64(int64_t& val) {
  uint64_t u;
  Get64(u);
  val = int64_t(u);
}

void CMsgBufferReader::GetBytes(void* target, uint32_t count) {
  uint8_t* p = static_cast<uint8_t*>(target);
  for (uint32_t i = 0; i < count; ++i) Get8(p[i]);
}

// The pointer is into the buffer itself, so for owned data it dies with Finish; its alignment
// depends on the read position.
const void* CMsgBufferReader::GetDataInSitu(uint32_t count) {
  MSGBUFFER_CHECK(Bytes() >= count, "Bytes() >= count");
  const uint8_t* p = m_buffer + m_read;
  m_read += count;
  return p;
}

void CMsgBufferReader::GetData(void* target, uint32_t count) {
  MSGBUFFER_CHECK(Bytes() >= count, "Bytes() >= count");
  if (count) memcpy(target, m_buffer + m_read, count);
  m_read += count;
}

void CMsgBufferReader::GetArray(void* target, uint32_t count, uint32_t width) {
  // Counted in 64 bits: a wrapped byte count would pass the check and overrun both sides.
  uint64_t bytes = uint64_t(count) * width;
  MSGBUFFER_CHECK(bytes <= (uint32_t)Bytes(), "bytes <= (uint)Bytes()");
  if (bytes) memcpy(target, m_buffer + m_read, size_t(bytes));
  m_read += uint32_t(bytes);
}

void CMsgBufferReader::GetArray16(uint16_t* target, uint32_t count) { GetArray(target, count, 2); }
void CMsgBufferReader::GetArray32(uint32_t* target, uint32_t count) { GetArray(target, count, 4); }
void CMsgBufferReader::GetArray32(int32_t* target, uint32_t count) { GetArray(target, count, 4); }
void CMsgBufferReader::GetArray32(float* target, uint32_t count) { GetArray(target, count, 4); }

uint32_t CMsgBufferReader::GetCount(bool* flag) {
  uint8_t a;
  Get8(a);
  // The low six bits hold the count less one: a single byte 0x05 gives 6, and 0x85 gives 6 with
  // the flag set.
  uint32_t value = a & 0x3Fu;
  if (a & 0x40u) {
    uint8_t b;
    Get8(b);
    value += uint32_t(b) * 256u;
  }
  if (flag) *flag = (a & 0x80u) != 0;
  return value + 1;
}

void CMsgBufferReader::GetString(char* target, uint32_t length) {
  // No room even for the terminator: nothing to read or store.
  if (length == 0) return;
  // Consumes one byte less than length: taking in a whole 8-byte field needs length 9 and a 9-byte
  // target.
  GetBytes(target, length - 1);
  target[length - 1] = 0;
}

void CMsgBufferReader::Finish() {
  MSGBUFFER_CHECK(m_read == m_write, "m_read == m_write");
  if (m_owned && m_buffer) SMemFree(m_buffer, __FILE__, __LINE__, 0);
  // Cleared so that the destructor does not free the block again.
  m_buffer = nullptr;
  m_owned = 0;
  m_capacity = m_read = m_write = 0;
}
