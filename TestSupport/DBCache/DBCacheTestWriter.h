// Test-only writers of the bytes the record caches read: answers and cache files,
// built field by field without the code under test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Base/CDataStore.h"

// Little-endian bytes, appended field by field.
class TestBytes {
public:
  TestBytes& U8(uint8_t v);
  TestBytes& U16(uint16_t v);
  TestBytes& U32(uint32_t v);
  TestBytes& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
  TestBytes& U64(uint64_t v);
  TestBytes& F32(float v);
  // The text and its zero.
  TestBytes& Str(const std::string& text);
  TestBytes& Raw(const std::vector<uint8_t>& bytes);
  const std::vector<uint8_t>& Bytes() const { return m_bytes; }
  uint32_t Size() const { return static_cast<uint32_t>(m_bytes.size()); }

private:
  std::vector<uint8_t> m_bytes;
};

// A finalised store reading a copy of bytes from position 0, as a handler gets it.
class TestMessage {
public:
  explicit TestMessage(const std::vector<uint8_t>& bytes);
  ~TestMessage();
  CDataStore* Store() { return &m_store; }

private:
  std::vector<uint8_t> m_bytes;
  CDataStore m_store;
};

// A cache file: header, records, optional end marker.
class TestCacheFile {
public:
  TestCacheFile(uint32_t tag, uint32_t build, uint32_t recordSize, uint32_t version);
  // A record with a 32-bit key; length defaults to the data's size.
  TestCacheFile& Record(uint32_t key, const std::vector<uint8_t>& data);
  TestCacheFile& RecordWithLength(uint32_t key, uint32_t length, const std::vector<uint8_t>& data);
  TestCacheFile& End(uint32_t length = 0);
  const std::vector<uint8_t>& Bytes() const { return m_bytes.Bytes(); }

private:
  TestBytes m_bytes;
};

// Whole-file helpers on real paths.
void TestWriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
// Empty when the file is missing.
std::vector<uint8_t> TestReadFile(const std::string& path);
bool TestFileExists(const std::string& path);

// One record of a written cache file with a 32-bit key.
struct TESTFILERECORD {
  uint32_t key;
  std::vector<uint8_t> data;
};
// Splits a file written by the cache: false when its structure is broken. The header
// goes to header[4].
bool TestParseCacheFile(const std::vector<uint8_t>& bytes, uint32_t header[4], std::vector<TESTFILERECORD>* records);
