/*
 * Builds cache files and messages byte by byte for tests, and reads files back to check them.
 * Multi-byte values are all put together from single bytes, low byte first, so the result does not
 * depend on the machine's byte order. The cache file writer stacks a header, records and an end
 * mark on this byte builder, and the parser walks the same layout.
 */
#include "DBCacheTestWriter.h"

#include <sys/stat.h>
#include <cstring>
#include <fstream>
#include <iterator>

TestBytes& TestBytes::U8(uint8_t v) {
  m_bytes.push_back(v);
  return *this;
}

// Low byte first: 0x1234 is stored as 34 12. The wider writers build on this one and so keep the
// order.
TestBytes& TestBytes::U16(uint16_t v) { return U8(uint8_t(v)).U8(uint8_t(v >> 8)); }

TestBytes& TestBytes::U32(uint32_t v) { return U16(uint16_t(v)).U16(uint16_t(v >> 16)); }

TestBytes& TestBytes::U64(uint64_t v) { return U32(uint32_t(v)).U32(uint32_t(v >> 32)); }

TestBytes& TestBytes::F32(float v) {
  uint32_t bits;
  // Copies the float's bit pattern; a cast would convert the value instead.
  std::memcpy(&bits, &v, 4);
  return U32(bits);
}

TestBytes& TestBytes::Str(const std::string& text) {
  m_bytes.insert(m_bytes.end(), text.begin(), text.end());
  return U8(0);
}

TestBytes& TestBytes::Raw(const std::vector<uint8_t>& bytes) {
  m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
  return *this;
}

TestMessage::TestMessage(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {
  // A borrowed buffer: the store reads it in place and never frees it.
  m_bytes.push_back(0);
  // Taken after the extra byte is pushed, since that may move the buffer. The size set below
  // leaves that byte out, so reads end at the real message.
  m_store.m_data = m_bytes.data();
  m_store.m_base = 0;
  m_store.m_alloc = CDataStore::BORROWED;
  m_store.m_size = static_cast<uint32_t>(bytes.size());
  m_store.m_read = 0;
}

TestMessage::~TestMessage() {
  // Detaches the buffer before the store's own destructor runs, as the bytes belong to m_bytes.
  m_store.m_data = nullptr;
  m_store.m_alloc = 0;
}

TestCacheFile::TestCacheFile(uint32_t tag, uint32_t build, uint32_t recordSize, uint32_t version) {
  m_bytes.U32(tag).U32(build).U32(recordSize).U32(version);
}

TestCacheFile& TestCacheFile::Record(uint32_t key, const std::vector<uint8_t>& data) {
  return RecordWithLength(key, static_cast<uint32_t>(data.size()), data);
}

// The length is written as given and not checked against data, so a test can build a record whose
// length is wrong.
TestCacheFile& TestCacheFile::RecordWithLength(uint32_t key, uint32_t length, const std::vector<uint8_t>& data) {
  m_bytes.U32(key).U32(length).Raw(data);
  return *this;
}

TestCacheFile& TestCacheFile::End(uint32_t length) {
  // Key 0 marks the end, so no real record can use it.
  m_bytes.U32(0).U32(length);
  return *this;
}

void TestWriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string dir = path.substr(0, path.rfind('/'));
  // Makes only the last directory level, so its parent has to exist. The result is ignored because
  // the directory may already be there.
  mkdir(dir.c_str(), 0755);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> TestReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector, the same as an empty file.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TestFileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

namespace {

// Does no bounds check: the caller makes sure that at + 3 lies within bytes.
uint32_t Le32(const std::vector<uint8_t>& bytes, size_t at) {
  return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
         uint32_t(bytes[at + 3]) << 24;
}

}  // namespace

// On false, records may still hold those read before the problem, and header is filled only if 16
// bytes were present.
bool TestParseCacheFile(const std::vector<uint8_t>& bytes, uint32_t header[4], std::vector<TESTFILERECORD>* records) {
  records->clear();
  if (bytes.size() < 16) return false;
  for (int i = 0; i < 4; ++i) header[i] = Le32(bytes, 4 * i);
  size_t at = 16;
  for (;;) {
    // The offset never passes the end, so this unsigned subtraction cannot wrap.
    if (bytes.size() - at < 8) return false;
    uint32_t key = Le32(bytes, at);
    uint32_t length = Le32(bytes, at + 4);
    at += 8;
    // The end mark must have length 0 and be the last 8 bytes. A file with one 5-byte record is
    // valid at 16 + 8 + 5 + 8 = 37 bytes; one byte more makes it fail.
    if (key == 0) return length == 0 && at == bytes.size();
    if (bytes.size() - at < length) return false;
    records->push_back({key, std::vector<uint8_t>(bytes.begin() + at, bytes.begin() + at + length)});
    at += length;
  }
}
