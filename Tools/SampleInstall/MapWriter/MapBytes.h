// The byte stream the map writers build their files in: little-endian values and the
// chunks of the map formats, an 8-byte header (the tag's four characters stored in
// reverse order, so that the tag read as one little-endian word equals the
// four-character constant, then the data's size) followed by the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class MapBytes {
public:
  using Bytes = std::vector<uint8_t>;

  size_t Size() const { return m_bytes.size(); }
  const Bytes& Data() const { return m_bytes; }
  Bytes Take() { return std::move(m_bytes); }

  void U8(uint8_t value) { m_bytes.push_back(value); }
  void U16(uint16_t value);
  void U32(uint32_t value);
  void I16(int16_t value) { U16(uint16_t(value)); }
  void F32(float value);
  void Raw(const void* data, size_t size);
  void Zeros(size_t count) { m_bytes.insert(m_bytes.end(), count, 0); }
  // Each text followed by its terminating zero.
  void Texts(const std::vector<std::string>& texts);

  // Writes a chunk header with a size to be filled by EndChunk; answers the header's
  // offset. tag is the readable form ("MVER"), exactly four characters.
  size_t BeginChunk(const char* tag);
  // Sets the size of the chunk begun at header to the bytes written since.
  void EndChunk(size_t header);
  // A whole chunk of the given data.
  void Chunk(const char* tag, const Bytes& data);

  // Overwrites a word written earlier.
  void SetU32(size_t offset, uint32_t value);

private:
  Bytes m_bytes;
};
