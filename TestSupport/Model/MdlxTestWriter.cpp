/*
 * Builds a binary model image by appending to one byte buffer, with multi-byte values low byte
 * first whatever the host's order. Sections and records write a zero length, remember its offset
 * on a stack and patch it when they close, which is what lets records nest. Each Begin therefore
 * needs its End, innermost first; closing with an empty stack is undefined.
 */
#include "MdlxTestWriter.h"

#include <cmath>
#include <cstring>

MdlxTestWriter::MdlxTestWriter() { Tag("MDLX"); }

void MdlxTestWriter::U16(uint16_t v) {
  U8(uint8_t(v));
  U8(uint8_t(v >> 8));
}

void MdlxTestWriter::U32(uint32_t v) {
  for (int i = 0; i < 4; ++i) U8(uint8_t(v >> (8 * i)));
}

void MdlxTestWriter::F32(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  U32(bits);
}

void MdlxTestWriter::U64(uint64_t v) {
  U32(uint32_t(v));
  U32(uint32_t(v >> 32));
}

// Reads four characters unconditionally, so shorter tags need padding, as in "TRI ".
void MdlxTestWriter::Tag(const char* tag) {
  for (int i = 0; i < 4; ++i) U8(uint8_t(tag[i]));
}

void MdlxTestWriter::Vec(float x, float y, float z) {
  F32(x);
  F32(y);
  F32(z);
}

// Text of n bytes or more is cut at n and gets no terminating zero.
void MdlxTestWriter::Name(const std::string& text, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) U8(i < text.size() ? uint8_t(text[i]) : 0);
}

void MdlxTestWriter::Patch32(size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) m_bytes[at + i] = uint8_t(v >> (8 * i));
}

void MdlxTestWriter::BeginSection(const char* tag) {
  Tag(tag);
  m_sections.push_back(m_bytes.size());
  U32(0);
}

void MdlxTestWriter::EndSection() {
  size_t at = m_sections.back();
  m_sections.pop_back();
  // The length word itself is left out: for VERS at is 8 and the buffer ends at 16, giving 4.
  Patch32(at, uint32_t(m_bytes.size() - at - 4));
}

void MdlxTestWriter::BeginRecord() {
  m_records.push_back(m_bytes.size());
  U32(0);
}

void MdlxTestWriter::EndRecord() {
  size_t at = m_records.back();
  m_records.pop_back();
  Patch32(at, uint32_t(m_bytes.size() - at));
}

void MdlxTestWriter::FloatTrack(const char* tag, uint32_t kind, int32_t globalSeq, const std::vector<int32_t>& times,
                                const std::vector<float>& values, int width) {
  Tag(tag);
  U32(uint32_t(times.size()));
  U32(kind);
  I32(globalSeq);
  // values must hold times.size() * per floats; nothing checks this.
  size_t per = size_t(width) * (kind > 1 ? 3 : 1), v = 0;
  for (int32_t t : times) {
    I32(t);
    for (size_t i = 0; i < per; ++i) F32(values[v++]);
  }
}

uint64_t MdlxTestWriter::PackQuat(float x, float y, float z, float w) {
  // A quaternion and its negative are the same rotation, so w is made non-negative and can be
  // dropped: a reader recovers it from the other three.
  if (w < 0) {
    x = -x;
    y = -y;
    z = -z;
  }
  int64_t X = int64_t(std::trunc(double(x) * 2097152.0));
  int64_t Y = int64_t(std::trunc(double(y) * 1048576.0));
  int64_t Z = int64_t(std::trunc(double(z) * 1048576.0));
  // x takes the top 22 bits, y and z 21 each. Without the masks a negative y or z would spill its
  // sign bits into the fields above.
  return (uint64_t(X) << 42) | ((uint64_t(Y) & 0x1FFFFF) << 21) | (uint64_t(Z) & 0x1FFFFF);
}

void MdlxTestWriter::QuatTrack(const char* tag, uint32_t kind, int32_t globalSeq, const std::vector<int32_t>& times,
                               const std::vector<float>& quats) {
  Tag(tag);
  U32(uint32_t(times.size()));
  U32(kind);
  I32(globalSeq);
  size_t per = kind > 1 ? 3 : 1, q = 0;
  for (int32_t t : times) {
    I32(t);
    for (size_t i = 0; i < per; ++i, q += 4) U64(PackQuat(quats[q], quats[q + 1], quats[q + 2], quats[q + 3]));
  }
}

void MdlxTestWriter::IntTrack(const char* tag, int32_t globalSeq, const std::vector<int32_t>& times,
                              const std::vector<uint32_t>& values) {
  Tag(tag);
  U32(uint32_t(times.size()));
  U32(0);
  I32(globalSeq);
  for (size_t i = 0; i < times.size(); ++i) {
    I32(times[i]);
    U32(values[i]);
  }
}

void MdlxTestWriter::GenObject(const std::string& name, uint32_t id, int32_t parent, uint32_t flags) {
  U32(96);
  Name(name, 80);
  U32(id);
  I32(parent);
  U32(flags);
}
