/*
 * Writes typed values into a growing byte stream and reads them back in the same order. Positions
 * count from the start of the stream, while the buffer holds a window of m_alloc bytes that begins
 * at m_base, so a byte is found at m_data + (pos - m_base). Accesses outside the window go through
 * FetchWrite or FetchRead, which a derived store can replace. A store is written while m_read is
 * WRITING, Finalize starts reading at 0, and an over-read parks m_read at m_size + 1, where later
 * reads fail too. Callers can therefore read a whole message and check once at the end.
 */
#include "Base/CDataStore.h"

#include <algorithm>
#include <cstring>

#include "SErr.h"
#include "SMem.h"
#include "SStr.h"
#include "SUni.h"

// The scalar functions copy the bytes of a value as they lie in memory: Put32(0x01020304) stores
// 04 03 02 01.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "values are stored in host order, which must be little-endian");
static_assert(sizeof(float) == 4, "PutFloat stores an IEEE 754 single");

// Checks of the calling rules, reported with the ordinary assertion code and the
// exact rule text.
#define DS_CHECK(expr, text)                                                         \
  do {                                                                               \
    if (!(expr)) SErrDisplayError(BRASK_ERR_ASSERT, __FILE__, __LINE__, text, 0, 1); \
  } while (0)

namespace {
// Must be a power of two, because FetchWrite rounds up with a mask. An end at 260 gives 260 + 255
// = 515, masked to 512; an end at exactly 256 stays 256.
constexpr uint32_t GROW_STEP = 256;
}  // namespace

// --- Buffer management

void CDataStore::InternalInitialize(uint8_t** data, uint32_t* base, uint32_t* alloc) {}

// Works on the fields through pointers and leaves all three at zero, so a second call finds
// nothing to free.
void CDataStore::InternalDestroy(uint8_t** data, uint32_t* base, uint32_t* alloc) {
  if (*alloc && *data) SMemFree(*data, __FILE__, __LINE__, 0);
  *data = nullptr;
  *base = 0;
  *alloc = 0;
}

// The plain store has no source to load more bytes from, so a read outside its window fails and
// becomes an over-read.
int32_t CDataStore::FetchRead(uint32_t pos, uint32_t bytes, uint8_t** data, uint32_t* base, uint32_t* alloc) {
  return 0;
}

// Grows the buffer to cover pos + bytes from the stream's start and leaves the base as it is. A
// return of 0 means refused, with nothing changed.
int32_t CDataStore::FetchWrite(uint32_t pos, uint32_t bytes, uint8_t** data, uint32_t* base, uint32_t* alloc,
                               const char* file, int32_t line) {
  // A stream may not reach MAX_SIZE: the rounding below would wrap, and m_size + 1
  // must stay distinguishable from WRITING. Only the program's own writers get here.
  if (uint64_t{pos} + bytes > MAX_SIZE) return 0;
  *alloc = (pos + bytes + (GROW_STEP - 1)) & ~(GROW_STEP - 1);
  // With a null file, as the writers below pass, the allocation is tagged with this place instead.
  if (file)
    *data = static_cast<uint8_t*>(SMemReAlloc(*data, *alloc, file, line, 0));
  else
    *data = static_cast<uint8_t*>(SMemReAlloc(*data, *alloc, __FILE__, __LINE__, 0));
  return 1;
}

CDataStore::~CDataStore() {
  // The base-class operation, not an override: a derived store has already released
  // its own buffer in its destructor.
  if (m_alloc != BORROWED) CDataStore::InternalDestroy(&m_data, &m_base, &m_alloc);
}

// True only when the reads ended exactly at the end. For 28 bytes, m_read is 27 with one byte left
// over, 28 when all are used and 29 after an over-read.
bool CDataStore::IsRead() { return m_read == m_size; }

// Makes the store empty and writable again. Its own buffer is kept for the next message, while a
// borrowed one is forgotten without being freed.
void CDataStore::Reset() {
  if (m_alloc == BORROWED) {
    m_data = nullptr;
    m_alloc = 0;
  }
  // A store whose window has moved on is asked to bring it back to position 0. A refusal is
  // accepted here; the check applies only when the call reports success.
  if (m_base != 0 && FetchWrite(0, 0, &m_data, &m_base, &m_alloc, nullptr, 0)) DS_CHECK(m_base == 0, "pos >= m_base");
  m_size = 0;
  m_read = WRITING;
}

// Switches from writing to reading. A second call without a Reset between them fails the check, so
// it cannot be used to rewind.
void CDataStore::Finalize() {
  DS_CHECK(!IsFinal(), "!IsFinal()");
  m_read = 0;
}

void CDataStore::GetBufferParams(const uint8_t** data, uint32_t* size, uint32_t* alloc) {
  if (data) *data = m_data;
  if (size) *size = m_size;
  if (alloc) *alloc = m_alloc;
}

// Hands the buffer to the caller, who has to release it unless the returned alloc is BORROWED.
// Each output may be null, but without data the caller loses the only pointer to the buffer.
void CDataStore::DetachBuffer(uint8_t** data, uint32_t* size, uint32_t* alloc) {
  if (data) *data = m_data;
  if (size) *size = m_size;
  if (alloc) *alloc = m_alloc;
  // Cleared before Reset, which would otherwise keep the buffer for the next message although the
  // caller now holds it.
  m_data = nullptr;
  m_alloc = 0;
  Reset();
}

// The plain store keeps no room for a header, so the answer is null for any size.
uint8_t* CDataStore::HeaderSpace(uint32_t bytes) { return nullptr; }

// --- Write side

void CDataStore::AssertFetchWrite(uint32_t pos, uint32_t bytes) {
  if (!InWindow(pos, bytes)) {
    if (!FetchWrite(pos, bytes, &m_data, &m_base, &m_alloc, nullptr, 0))
      SErrDisplayErrorFmt(BRASK_ERR_ASSERT, __FILE__, __LINE__, 0, 1, "CDataStore::AssertFetchWrite(%u, %u) failed",
                          pos, bytes);
  }
  // Checked after the fetch as well, since a replaced FetchWrite may place the window elsewhere.
  // The sums use 64 bits so that an end near the 32-bit limit does not wrap.
  DS_CHECK(pos >= m_base, "pos >= m_base");
  DS_CHECK(uint64_t{pos} + bytes <= uint64_t{m_base} + m_alloc, "pos + bytes <= m_base + m_alloc");
}

// The common path of the scalar Put functions. The window is made to cover the new bytes first,
// because the fetch may change both m_data and m_base; the address is computed only afterwards.
void CDataStore::PutBytes(const void* src, uint32_t width) {
  DS_CHECK(!IsFinal(), "!IsFinal()");
  AssertFetchWrite(m_size, width);
  memcpy(m_data + (m_size - m_base), src, width);
  m_size += width;
}

// Overwrites bytes already written, such as a length known only later, and leaves m_size alone.
// With 10 bytes written, a 4-byte value may go to position 6 but not to 7.
void CDataStore::SetBytes(uint32_t pos, const void* src, uint32_t width) {
  DS_CHECK(!IsFinal(), "!IsFinal()");
  DS_CHECK(uint64_t{pos} + width <= m_size, "pos + sizeof(val) <= m_size");
  // Needed even for bytes already written, because a bounded window may have moved past them.
  AssertFetchWrite(pos, width);
  memcpy(m_data + (pos - m_base), src, width);
}

// Appends count elements of elemSize bytes. The total is formed in 64 bits, since 0x40000000
// elements of 4 bytes would come out as 0 in 32.
CDataStore& CDataStore::PutBlock(const void* pval, uint32_t count, uint32_t elemSize) {
  DS_CHECK(!IsFinal(), "!IsFinal()");
  DS_CHECK(pval || !count, "pval || !count");
  uint64_t total = uint64_t{count} * elemSize;
  // A block that cannot fit the 32-bit stream is the caller's broken size.
  if (uint64_t{m_size} + total > MAX_SIZE)
    SErrDisplayErrorFmt(BRASK_ERR_ASSERT, __FILE__, __LINE__, 0, 1, "CDataStore::AssertFetchWrite(%u, %llu) failed",
                        m_size, static_cast<unsigned long long>(total));
  uint32_t left = static_cast<uint32_t>(total);
  // One growth for the whole block when possible; a derived store with a bounded
  // window may refuse, and then takes the block in pieces below.
  if (left && !InWindow(m_size, left)) {
    // The result is not treated as an error: after a refusal the loop below asks again for smaller
    // pieces, and only a refusal there is fatal.
    if (FetchWrite(m_size, left, &m_data, &m_base, &m_alloc, nullptr, 0)) {
      DS_CHECK(m_size >= m_base, "pos >= m_base");
      DS_CHECK(uint64_t{m_size} + left <= uint64_t{m_base} + m_alloc, "pos + bytes <= m_base + m_alloc");
    }
  }
  const uint8_t* src = static_cast<const uint8_t*>(pval);
  while (left) {
    // A piece is at most one window and a whole number of elements. With a window of 10 and 4-byte
    // elements, 20 bytes go out as 8, 8 and 4. A window smaller than one element rounds to 0, so a
    // single element is requested instead.
    uint32_t piece = std::min(left, m_alloc);
    piece -= piece % elemSize;
    if (piece == 0) piece = elemSize;
    AssertFetchWrite(m_size, piece);
    uint8_t* dst = m_data + (m_size - m_base);
    // A caller that filled the buffer in place only advances the size.
    if (dst != src) memmove(dst, src, piece);
    m_size += piece;
    src += piece;
    left -= piece;
  }
  return *this;
}

CDataStore& CDataStore::Put8(int8_t val) {
  PutBytes(&val, 1);
  return *this;
}
CDataStore& CDataStore::Put8(uint8_t val) {
  PutBytes(&val, 1);
  return *this;
}
// char is a type of its own in C++, distinct from both signed and unsigned char, so it has its own
// overload.
CDataStore& CDataStore::Put8(char val) {
  PutBytes(&val, 1);
  return *this;
}
CDataStore& CDataStore::Put16(int16_t val) {
  PutBytes(&val, 2);
  return *this;
}
CDataStore& CDataStore::Put16(uint16_t val) {
  PutBytes(&val, 2);
  return *this;
}
CDataStore& CDataStore::Put32(int32_t val) {
  PutBytes(&val, 4);
  return *this;
}
CDataStore& CDataStore::Put32(uint32_t val) {
  PutBytes(&val, 4);
  return *this;
}
CDataStore& CDataStore::Put64(int64_t val) {
  PutBytes(&val, 8);
  return *this;
}
CDataStore& CDataStore::Put64(uint64_t val) {
  PutBytes(&val, 8);
  return *this;
}
// Where int64_t is long, long long is a different type of the same width; without this overload
// such a call would be ambiguous.
CDataStore& CDataStore::Put64(long long val) {
  PutBytes(&val, 8);
  return *this;
}
CDataStore& CDataStore::Put64(unsigned long long val) {
  PutBytes(&val, 8);
  return *this;
}
CDataStore& CDataStore::PutFloat(float val) {
  PutBytes(&val, 4);
  return *this;
}

// Stores the terminating zero too, so "abc" takes 4 bytes and GetString can find the end without a
// length.
CDataStore& CDataStore::PutString(const char* pval) {
  DS_CHECK(pval, "pval");
  return PutBlock(pval, SStrLen(pval) + 1, 1);
}

// Stores the text as UTF-8. A first conversion without a destination measures it, so that the
// buffer can grow once; the loop then converts as much as each window holds.
CDataStore& CDataStore::PutWideString(const uint16_t* pval) {
  DS_CHECK(!IsFinal(), "!IsFinal()");
  DS_CHECK(pval, "pval");
  int32_t bytes = SUniConvertUTF16to8Len(pval, SSTR_UNBOUNDED, nullptr);
  DS_CHECK(bytes > 0, "(int)bytes > 0");
  uint32_t left = static_cast<uint32_t>(bytes);
  // As in PutBlock, a refusal to take the whole text at once only means that it is written in
  // pieces.
  if (!InWindow(m_size, left)) {
    if (FetchWrite(m_size, left, &m_data, &m_base, &m_alloc, nullptr, 0)) {
      DS_CHECK(m_size >= m_base, "pos >= m_base");
      DS_CHECK(uint64_t{m_size} + left <= uint64_t{m_base} + m_alloc, "pos + bytes <= m_base + m_alloc");
    }
  }
  const uint16_t* src = pval;
  uint32_t minPiece = 1;
  for (;;) {
    // Never less than the character the converter last asked room for.
    uint32_t piece = std::max(minPiece, std::min(m_alloc, left));
    AssertFetchWrite(m_size, piece);
    uint32_t written = 0;
    uint32_t consumed = 0;
    int32_t result = SUniConvertUTF16to8(m_data + (m_size - m_base), piece, src, SSTR_UNBOUNDED, &written, &consumed);
    DS_CHECK(result >= 0, "result >= 0");
    m_size += written;
    left = written < left ? left - written : 0;
    // Zero ends the text. A positive result is the room the next character needs: if it is 3 while
    // the window holds 2, the next piece is 3 bytes, so the loop does not stall on that character.
    if (result == 0) break;
    minPiece = static_cast<uint32_t>(result);
    src += consumed;
  }
  return *this;
}

// The last argument is the element size, which keeps an element from being split between two
// pieces; plain bytes may be cut anywhere.
CDataStore& CDataStore::PutData(const void* pval, uint32_t count) { return PutBlock(pval, count, 1); }
CDataStore& CDataStore::PutArray16(const uint16_t* pval, uint32_t count) { return PutBlock(pval, count, 2); }
CDataStore& CDataStore::PutArray32(const uint32_t* pval, uint32_t count) { return PutBlock(pval, count, 4); }
CDataStore& CDataStore::PutArray32(const int32_t* pval, uint32_t count) { return PutBlock(pval, count, 4); }
CDataStore& CDataStore::PutArray32(const float* pval, uint32_t count) { return PutBlock(pval, count, 4); }
CDataStore& CDataStore::PutArray64(const uint64_t* pval, uint32_t count) { return PutBlock(pval, count, 8); }

// The Set functions take positions in the stream, not offsets into the current window, and work
// only before Finalize.
CDataStore& CDataStore::Set8(uint32_t pos, uint8_t val) {
  SetBytes(pos, &val, 1);
  return *this;
}
CDataStore& CDataStore::Set16(uint32_t pos, uint16_t val) {
  SetBytes(pos, &val, 2);
  return *this;
}
CDataStore& CDataStore::Set32(uint32_t pos, int32_t val) {
  SetBytes(pos, &val, 4);
  return *this;
}
CDataStore& CDataStore::Set32(uint32_t pos, uint32_t val) {
  SetBytes(pos, &val, 4);
  return *this;
}
CDataStore& CDataStore::Set64(uint32_t pos, int64_t val) {
  SetBytes(pos, &val, 8);
  return *this;
}
CDataStore& CDataStore::Set64(uint32_t pos, uint64_t val) {
  SetBytes(pos, &val, 8);
  return *this;
}
CDataStore& CDataStore::SetFloat(uint32_t pos, float val) {
  SetBytes(pos, &val, 4);
  return *this;
}

// --- Read side

void CDataStore::OverRead() {
  // Only a store being read may be marked, since the mark replaces m_read and would destroy the
  // WRITING state.
  DS_CHECK(IsFinal(), "IsFinal()");
  m_read = m_size + 1;
}

// Makes the next bytes available in the window without consuming them; the caller advances m_read
// itself. On failure the store is already marked as over-read.
bool CDataStore::FetchForRead(uint32_t bytes) {
  // Compared without wrapping: a length taken from a message may be anything, and
  // m_read may already stand past the end.
  if (m_read > m_size || bytes > m_size - m_read) {
    // With size 10 and m_read 8, a request for 3 exceeds the 2 left. So does 0xFFFFFFFF, whereas 8
    // + 0xFFFFFFFF would wrap to 7 and seem to fit.
    OverRead();
    return false;
  }
  if (!InWindow(m_read, bytes)) {
    if (!FetchRead(m_read, bytes, &m_data, &m_base, &m_alloc)) {
      OverRead();
      return false;
    }
    DS_CHECK(m_read >= m_base, "pos >= m_base");
    DS_CHECK(uint64_t{m_read} + bytes <= uint64_t{m_base} + m_alloc, "pos + bytes <= m_base + m_alloc");
  }
  return true;
}

// Reads a value whole or not at all: on an over-read dst keeps what it held, so callers set a
// default before the call.
void CDataStore::GetBytes(void* dst, uint32_t width) {
  DS_CHECK(IsFinal(), "IsFinal()");
  if (!FetchForRead(width)) return;
  memcpy(dst, m_data + (m_read - m_base), width);
  m_read += width;
}

CDataStore& CDataStore::GetBlock(void* pval, uint32_t count, uint32_t elemSize) {
  DS_CHECK(IsFinal(), "IsFinal()");
  DS_CHECK(pval || !count, "pval || !count");
  // A store already over-read stays so and pval is left untouched. A count of 0 succeeds without
  // touching the window.
  if (m_read > m_size || count == 0) return *this;
  // A count from a message may exceed the 32-bit stream: that is an over-read, after
  // the bytes that are there have been copied.
  uint64_t left = uint64_t{count} * elemSize;
  uint8_t* dst = static_cast<uint8_t*>(pval);
  while (left) {
    // The subtraction cannot wrap, because m_read was checked above and a failed fetch leaves the
    // loop. With 10 bytes left and three 4-byte elements wanted, the first piece is 8; the next
    // rounds from 2 to 0, becomes 4 and over-reads, so the third element is not written.
    uint32_t piece = static_cast<uint32_t>(std::min<uint64_t>({m_size - m_read, left, m_alloc}));
    piece -= piece % elemSize;
    if (piece == 0) piece = elemSize;
    if (!FetchForRead(piece)) break;
    const uint8_t* src = m_data + (m_read - m_base);
    if (src != dst) memmove(dst, src, piece);
    m_read += piece;
    dst += piece;
    left -= piece;
  }
  return *this;
}

CDataStore& CDataStore::Get8(int8_t& val) {
  GetBytes(&val, 1);
  return *this;
}
CDataStore& CDataStore::Get8(uint8_t& val) {
  GetBytes(&val, 1);
  return *this;
}
CDataStore& CDataStore::Get8(char& val) {
  GetBytes(&val, 1);
  return *this;
}
CDataStore& CDataStore::Get16(int16_t& val) {
  GetBytes(&val, 2);
  return *this;
}
CDataStore& CDataStore::Get16(uint16_t& val) {
  GetBytes(&val, 2);
  return *this;
}
CDataStore& CDataStore::Get32(int32_t& val) {
  GetBytes(&val, 4);
  return *this;
}
CDataStore& CDataStore::Get32(uint32_t& val) {
  GetBytes(&val, 4);
  return *this;
}
CDataStore& CDataStore::Get64(int64_t& val) {
  GetBytes(&val, 8);
  return *this;
}
CDataStore& CDataStore::Get64(uint64_t& val) {
  GetBytes(&val, 8);
  return *this;
}
// Mirrors the extra Put64 overloads; a reference needs the exact type, so a long long could not
// bind to a long parameter.
CDataStore& CDataStore::Get64(long long& val) {
  GetBytes(&val, 8);
  return *this;
}
CDataStore& CDataStore::Get64(unsigned long long& val) {
  GetBytes(&val, 8);
  return *this;
}
CDataStore& CDataStore::GetFloat(float& val) {
  GetBytes(&val, 4);
  return *this;
}

CDataStore& CDataStore::GetData(void* pval, uint32_t count) { return GetBlock(pval, count, 1); }
CDataStore& CDataStore::GetArray16(uint16_t* pval, uint32_t count) { return GetBlock(pval, count, 2); }
CDataStore& CDataStore::GetArray32(uint32_t* pval, uint32_t count) { return GetBlock(pval, count, 4); }
CDataStore& CDataStore::GetArray32(int32_t* pval, uint32_t count) { return GetBlock(pval, count, 4); }
CDataStore& CDataStore::GetArray32(float* pval, uint32_t count) { return GetBlock(pval, count, 4); }
CDataStore& CDataStore::GetArray64(uint64_t* pval, uint32_t count) { return GetBlock(pval, count, 8); }

// Returns a pointer into the store's own buffer instead of copying. It holds only until the buffer
// is freed, moved or refilled, and all count bytes must fit the window at once. An over-read gives
// null.
CDataStore& CDataStore::GetDataInSitu(void*& pval, uint32_t count) {
  pval = nullptr;
  DS_CHECK(IsFinal(), "IsFinal()");
  if (!FetchForRead(count)) return *this;
  pval = m_data + (m_read - m_base);
  m_read += count;
  return *this;
}

// maxChars includes the terminating zero: "itemname" needs 9. A text that does not fit gives an
// empty string and an over-read, not a shortened text.
CDataStore& CDataStore::GetString(char* pval, uint32_t maxChars) {
  DS_CHECK(IsFinal(), "IsFinal()");
  DS_CHECK(pval || !maxChars, "pval || !maxChars");
  if (maxChars == 0) return *this;
  if (m_read > m_size) {
    pval[0] = '\0';
    return *this;
  }
  uint32_t copied = 0;
  for (;;) {
    if (!FetchForRead(1)) break;
    uint64_t windowEnd = uint64_t{m_base} + m_alloc;
    // The window may reach past the written bytes, so the scan stops at whichever ends first. The
    // fetch above ensures at least one byte, so each pass moves forward.
    uint32_t avail = static_cast<uint32_t>(std::min<uint64_t>(windowEnd, m_size) - m_read);
    uint32_t n = std::min(avail, maxChars - copied);
    const uint8_t* src = m_data + (m_read - m_base);
    uint32_t i = 0;
    bool terminated = false;
    while (i < n) {
      char c = static_cast<char>(src[i++]);
      pval[copied++] = c;
      if (c == '\0') {
        terminated = true;
        break;
      }
    }
    // Counts the zero as well when one was found, so the next read starts right after the text.
    m_read += i;
    if (terminated) return *this;
    // Buffer full without a zero: the text does not fit and is not cut short.
    if (copied == maxChars) break;
    // Otherwise the window ended inside the text; fetch the next byte.
  }
  // Reached when the bytes ran out or the buffer filled. Either way the store is marked as
  // over-read and the partial text is dropped.
  m_read = m_size + 1;
  pval[0] = '\0';
  return *this;
}

// Reads UTF-8 up to its zero into 16-bit units. maxChars counts units, so a character outside the
// basic plane takes two of them.
CDataStore& CDataStore::GetWideString(uint16_t* pval, uint32_t maxChars) {
  DS_CHECK(IsFinal(), "IsFinal()");
  DS_CHECK(pval || !maxChars, "pval || !maxChars");
  if (maxChars == 0) return *this;
  if (m_read > m_size) {
    pval[0] = 0;
    return *this;
  }
  uint32_t stored = 0;
  uint32_t need = 1;
  for (;;) {
    if (!FetchForRead(need)) break;
    uint64_t windowEnd = uint64_t{m_base} + m_alloc;
    uint32_t avail = static_cast<uint32_t>(std::min<uint64_t>(windowEnd, m_size) - m_read);
    uint32_t units = 0;
    uint32_t consumed = 0;
    int32_t result =
        SUniConvertUTF8to16(pval + stored, maxChars - stored, m_data + (m_read - m_base), avail, &units, &consumed);
    // Both counts advance before the result is examined, so characters converted ahead of a
    // window's end are kept and the next pass continues behind them.
    stored += units;
    m_read += consumed;
    if (result == 0) {
      // The converter stores the zero unit but counts neither it nor its byte.
      m_read += 1;
      return *this;
    }
    if (result > 0) break;  // no room in the buffer
    // The window ended inside a character (-(n+1): fetch the whole character) or
    // before any zero (-1: fetch one more byte, which over-reads on a plain store).
    need = static_cast<uint32_t>(-result);
    if (need < 1) need = 1;
  }
  // As in GetString, a text that is cut off or too long leaves an empty string and an over-read.
  m_read = m_size + 1;
  pval[0] = 0;
  return *this;
}
