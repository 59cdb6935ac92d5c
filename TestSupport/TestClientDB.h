// Test-only writer of KDBC table files, written from the file format alone:
// "KDBC", record count, column count, row size, string block size (little-endian
// 32-bit words), the rows, the string block.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace dbtest {

using Bytes = std::vector<uint8_t>;

class KdbcWriter {
public:
  // kinds: one letter per column, 'p' a 4-byte value, 'b' a byte, 's' a 4-byte
  // offset into the string block.
  explicit KdbcWriter(std::string kinds);

  // Starts a row; the columns follow in order.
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

  uint32_t NumRows() const { return m_rows; }
  uint32_t RowSize() const;
  // The file. The header fields can be overridden to make damaged files.
  Bytes Build() const;

  std::string magic = "KDBC";
  int64_t recordCount = -1;      // -1: the rows written
  int64_t columnCount = -1;      // -1: the number of kinds
  int64_t rowSize = -1;          // -1: from the kinds
  int64_t stringSize = -1;       // -1: the string block written
  uint32_t cutTo = 0xFFFFFFFFu;  // the file ends after this many bytes

private:
  char Next(char expected);

  std::string m_kinds;
  Bytes m_rowBytes;
  std::string m_strings;
  std::unordered_map<std::string, uint32_t> m_offsets;  // texts already in the block
  uint32_t m_rows = 0;
  size_t m_column = 0;
};

// Console output from now on is collected (and the list emptied).
void CaptureConsole();
const std::vector<std::string>& ConsoleLines();

}  // namespace dbtest
