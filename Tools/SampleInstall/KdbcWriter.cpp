/*
 * Collects rows as little-endian bytes beside a string block, and joins both behind a header in
 * Build. Row opens a row, and every value method ends in Next, which checks the column's kind
 * before any byte of that value is written. Texts go into the block once; the rows hold only their
 * offsets.
 */
#include "KdbcWriter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void Put32(KdbcWriter::Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

[[noreturn]] void Misuse(const char* what, size_t where) {
  fprintf(stderr, "KdbcWriter: %s %zu\n", what, where);
  abort();
}

}  // namespace

// The string block begins with a zero, so offset 0 is the empty text.
KdbcWriter::KdbcWriter(std::string kinds) : m_kinds(std::move(kinds)), m_strings(1, '\0') {}

uint32_t KdbcWriter::RowSize() const {
  uint32_t size = 0;
  for (char k : m_kinds) size += k == 'b' ? 1 : 4;
  return size;
}

// m_column is the column to be filled next and moves on only when the checks pass. Once a row is
// full it equals the number of kinds, which is what Row and Build test for.
void KdbcWriter::Next(char expected) {
  if (m_rows == 0) Misuse("a value before the first row, for column", m_column);
  if (m_column >= m_kinds.size()) Misuse("too many columns in row", m_rows - 1);
  if (m_kinds[m_column] != expected) Misuse("a value of the wrong kind for column", m_column);
  ++m_column;
}

KdbcWriter& KdbcWriter::Row() {
  if (m_rows != 0 && m_column != m_kinds.size()) Misuse("incomplete row", m_rows - 1);
  ++m_rows;
  m_column = 0;
  return *this;
}

KdbcWriter& KdbcWriter::U32(uint32_t value) {
  Next('p');
  Put32(m_rowBytes, value);
  return *this;
}

KdbcWriter& KdbcWriter::F32(float value) {
  uint32_t bits;
  // Copies the bit pattern; a numeric conversion would turn 1.5 into 1.
  std::memcpy(&bits, &value, 4);
  return U32(bits);
}

KdbcWriter& KdbcWriter::U8(uint8_t value) {
  Next('b');
  m_rowBytes.push_back(value);
  return *this;
}

KdbcWriter& KdbcWriter::Str(const std::string& text) {
  if (text.empty()) return Offset(0);
  // The offset is the block's size before the text is appended: in a new writer "ab" gets 1 and
  // the next new text gets 4.
  auto [it, added] = m_offsets.emplace(text, uint32_t(m_strings.size()));
  if (added) {
    m_strings += text;
    m_strings += '\0';
  }
  return Offset(it->second);
}

KdbcWriter& KdbcWriter::Offset(uint32_t offset) {
  Next('s');
  Put32(m_rowBytes, offset);
  return *this;
}

KdbcWriter& KdbcWriter::GenericRow(int32_t id) {
  Row();
  for (size_t c = 0; c < m_kinds.size(); ++c) {
    switch (m_kinds[c]) {
      // Unsigned arithmetic wraps where a signed product could overflow; id 7 gives 7002 in column
      // 2.
      case 'p': U32(c == 0 ? uint32_t(id) : uint32_t(id) * 1000u + uint32_t(c)); break;
      case 'b': U8(uint8_t(c)); break;
      default: Str(std::to_string(id) + ":" + std::to_string(c)); break;
    }
  }
  return *this;
}

KdbcWriter& KdbcWriter::ZeroRow(int32_t id) {
  Row();
  for (size_t c = 0; c < m_kinds.size(); ++c) {
    switch (m_kinds[c]) {
      case 'p': U32(c == 0 ? uint32_t(id) : 0u); break;
      case 'b': U8(0); break;
      default: Offset(0); break;
    }
  }
  return *this;
}

KdbcWriter::Bytes KdbcWriter::Build() const {
  if (m_rows != 0 && m_column != m_kinds.size()) Misuse("incomplete row", m_rows - 1);
  Bytes out(magic.begin(), magic.end());
  // Overrides change only these header words; the rows and the string block below are written in
  // full whatever the header claims.
  Put32(out, uint32_t(recordCount >= 0 ? recordCount : m_rows));
  Put32(out, uint32_t(columnCount >= 0 ? columnCount : int64_t(m_kinds.size())));
  Put32(out, uint32_t(rowSize >= 0 ? rowSize : RowSize()));
  Put32(out, uint32_t(stringSize >= 0 ? stringSize : int64_t(m_strings.size())));
  out.insert(out.end(), m_rowBytes.begin(), m_rowBytes.end());
  out.insert(out.end(), m_strings.begin(), m_strings.end());
  // The cut comes last and counts from the start of the file, so a small value can end it inside
  // the header.
  if (out.size() > cutTo) out.resize(cutTo);
  return out;
}
