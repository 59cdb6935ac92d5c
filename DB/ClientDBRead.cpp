#include "ClientDBRead.h"

#include "ConsoleOutput.h"
#include "SFile.h"
#include "SStr.h"

CClientDBFile::CClientDBFile(SFileObject* file) : m_file(file) {
  uint32_t high = 0;
  uint32_t low = SFileGetFileSize(file, &high);
  m_size = (uint64_t(high) << 32) | low;
}

CClientDBFile::CClientDBFile(const void* data, uint64_t size)
    : m_data(static_cast<const uint8_t*>(data)), m_size(size) {}

bool CClientDBFile::Read(void* buffer, uint32_t bytes) {
  if (!m_file) {
    if (bytes > m_size - m_pos) return false;
    std::memcpy(buffer, m_data + m_pos, bytes);
    m_pos += bytes;
    return true;
  }
  // The file layer may deliver fewer bytes than asked and still report success;
  // keep asking until the request is met or no progress is made.
  uint8_t* out = static_cast<uint8_t*>(buffer);
  while (bytes) {
    uint32_t got = 0;
    if (!SFileReadFile(m_file, out, bytes, &got, nullptr) || got == 0 || got > bytes) return false;
    out += got;
    bytes -= got;
  }
  return true;
}

bool ClientDBReadRow(CClientDBFile* file, uint8_t* row, uint32_t rowSize, const char* className) {
  if (file->Read(row, rowSize)) return true;
  std::memset(row, 0, rowSize);
  char line[128];
  SStrPrintf(line, sizeof(line), "Error reading %s", className);
  ConsoleWrite(line, DEFAULT_COLOR);
  return false;
}
