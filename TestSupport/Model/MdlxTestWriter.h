// A test-only writer of binary model images, built chunk by chunk from the format's
// tables without the library: sections and inclusive records are opened and closed,
// and their length words are filled in when they close.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class MdlxTestWriter {
public:
  MdlxTestWriter();  // starts with the magic

  void U8(uint8_t v) { m_bytes.push_back(v); }
  void U16(uint16_t v);
  void U32(uint32_t v);
  void I32(int32_t v) { U32(uint32_t(v)); }
  void F32(float v);
  void U64(uint64_t v);
  void Tag(const char* tag);
  void Vec(float x, float y, float z);
  // A fixed text field: the text, then zeros up to n bytes.
  void Name(const std::string& text, uint32_t n);

  // A section: tag and a length word filled by EndSection (payload bytes only).
  void BeginSection(const char* tag);
  void EndSection();
  // An inclusive record: a size word that counts itself and what follows.
  void BeginRecord();
  void EndRecord();

  // Tracks: tag, count, kind, global sequence id, keys. values holds per key the
  // value (and for kinds 2 and 3 the tangents), width floats each.
  void FloatTrack(const char* tag, uint32_t kind, int32_t globalSeq, const std::vector<int32_t>& times,
                  const std::vector<float>& values, int width);
  // Rotation keys: x, y, z, w per quaternion (three per key for kinds 2 and 3).
  void QuatTrack(const char* tag, uint32_t kind, int32_t globalSeq, const std::vector<int32_t>& times,
                 const std::vector<float>& quats);
  void IntTrack(const char* tag, int32_t globalSeq, const std::vector<int32_t>& times,
                const std::vector<uint32_t>& values);
  // A generic object record with no tracks.
  void GenObject(const std::string& name, uint32_t id, int32_t parent, uint32_t flags);

  static uint64_t PackQuat(float x, float y, float z, float w);

  const std::vector<uint8_t>& Bytes() const { return m_bytes; }
  size_t Size() const { return m_bytes.size(); }
  void Patch32(size_t at, uint32_t v);

private:
  std::vector<uint8_t> m_bytes;
  std::vector<size_t> m_sections;
  std::vector<size_t> m_records;
};

// A model with every section (format version 1500, float values exact, texture set 1
// zero), in the binary writer's section order.
std::vector<uint8_t> MdlxAllSectionsFixture();
