/*
 * Appends to one growing byte vector, splitting words with shifts so that the output is
 * little-endian on any host. A chunk is known by its header's offset, which stays valid as the
 * vector grows and lets chunks nest.
 */
#include "MapBytes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

void MapBytes::U16(uint16_t value) {
  U8(uint8_t(value));
  U8(uint8_t(value >> 8));
}

void MapBytes::U32(uint32_t value) {
  for (int i = 0; i < 4; ++i) U8(uint8_t(value >> (8 * i)));
}

void MapBytes::F32(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  U32(bits);
}

void MapBytes::Raw(const void* data, size_t size) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  m_bytes.insert(m_bytes.end(), bytes, bytes + size);
}

void MapBytes::Texts(const std::vector<std::string>& texts) {
  for (const std::string& text : texts) Raw(text.c_str(), text.size() + 1);
}

size_t MapBytes::BeginChunk(const char* tag) {
  if (std::strlen(tag) != 4) {
    fprintf(stderr, "MapBytes: the tag \"%s\" is not four characters\n", tag);
    abort();
  }
  size_t header = m_bytes.size();
  for (int i = 3; i >= 0; --i) U8(uint8_t(tag[i]));
  U32(0);
  return header;
}

// The 8 header bytes are not counted: a header at 12 in a stream of 30 bytes gets size 10.
void MapBytes::EndChunk(size_t header) { SetU32(header + 4, uint32_t(m_bytes.size() - header - 8)); }

void MapBytes::Chunk(const char* tag, const Bytes& data) {
  size_t header = BeginChunk(tag);
  Raw(data.data(), data.size());
  EndChunk(header);
}

void MapBytes::SetU32(size_t offset, uint32_t value) {
  // Only replaces existing bytes; at() throws when the offset runs past the end.
  for (int i = 0; i < 4; ++i) m_bytes.at(offset + size_t(i)) = uint8_t(value >> (8 * i));
}
