// Writer of KDBC table files, written from the file format alone: "KDBC", record
// count, column count, row size, string block size (little-endian 32-bit words), the
// rows, the string block. The tests build their table fixtures with it and the sample
// installation its client tables.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class KdbcWriter {
public:
  using Bytes = std::vector<uint8_t>;

  // kinds: one letter per column, 'p' a 4-byte value, 'b' a byte, 's' a 4-byte
  // offset into the string block.
  explicit KdbcWriter(std::string kinds);

  // Starts a row; the columns follow in order. A column of the wrong kind, one too
  // many or a row left incomplete is the caller's fault: the writer reports it on
  // standard error and ends the program.
  KdbcWriter& Row();
  KdbcWriter& U32(uint32_t value);  // 'p'
  KdbcWriter& I32(int32_t value) { return U32(uint32_t(value)); }
  KdbcWriter& F32(float value);              // 'p'
  KdbcWriter& U8(uint8_t value);             // 'b'
  KdbcWriter& Str(const std::string& text);  // 's': the text is added to the string block
  KdbcWriter& Offset(uint32_t offset);       // 's' with a raw offset
  // A whole row: column 0 (when 'p') is id; other 'p' columns id * 1000 + column,
  // 'b' columns the column number, 's' columns the text "<id>:<column>".
  KdbcWriter& GenericRow(int32_t id);
  // A whole row of zeros and empty texts with id in column 0 (when 'p').
  KdbcWriter& ZeroRow(int32_t id);

  uint32_t NumRows() const { return m_rows; }
  uint32_t RowSize() const;
  const std::string& Kinds() const { return m_kinds; }
  // The file. The header fields can be overridden to make damaged files.
  Bytes Build() const;

  std::string magic = "KDBC";
  int64_t recordCount = -1;      // -1: the rows written
  int64_t columnCount = -1;      // -1: the number of kinds
  int64_t rowSize = -1;          // -1: from the kinds
  int64_t stringSize = -1;       // -1: the string block written
  uint32_t cutTo = 0xFFFFFFFFu;  // the file ends after this many bytes

private:
  void Next(char expected);

  std::string m_kinds;
  Bytes m_rowBytes;
  std::string m_strings;
  std::unordered_map<std::string, uint32_t> m_offsets;  // texts already in the block
  uint32_t m_rows = 0;
  size_t m_column = 0;
};
