#include "ClientDBRead.h"

#include "ConsoleOutput.h"
#include "SFile.h"
#include "SMem.h"
#include "SStr.h"

CClientDBFile::CClientDBFile(SFileObject* file) : m_file(file) {
  uint32_t high = 0;
  uint32_t low = SFileGetFileSize(file, &high);
  m_size = (uint64_t(high) << 32) | low;
}

CClientDBFile::CClientDBFile(const void* data, uint64_t size)
    : m_data(static_cast<const uint8_t*>(data)), m_size(size) {}

CClientDBFile::~CClientDBFile() {
  if (m_chunk) SMemFree(m_chunk, __FILE__, __LINE__);
}

bool CClientDBFile::Read(void* buffer, uint32_t bytes) {
  if (m_file) return ReadFile(static_cast<uint8_t*>(buffer), bytes);
  if (bytes > m_size - m_pos) return false;
  std::memcpy(buffer, m_data + m_pos, bytes);
  m_pos += bytes;
  return true;
}

bool CClientDBFile::ReadFile(uint8_t* out, uint32_t bytes) {
  while (bytes) {
    if (m_chunkPos == m_chunkFill) {
      // A read of a chunk or more with nothing read ahead goes straight to the caller.
      bool direct = bytes >= CHUNK;
      if (!direct && !m_chunk) m_chunk = static_cast<uint8_t*>(SMemAlloc(CHUNK, __FILE__, __LINE__));
      uint8_t* target = direct ? out : m_chunk;
      uint32_t ask = direct ? bytes : CHUNK;
      // The file layer may deliver fewer bytes than asked and still report success;
      // keep asking until the request is met or no progress is made.
      uint32_t got = 0;
      if (!SFileReadFile(m_file, target, ask, &got, nullptr) || got == 0 || got > ask) return false;
      if (direct) {
        out += got;
        bytes -= got;
        continue;
      }
      m_chunkPos = 0;
      m_chunkFill = got;
    }
    uint32_t take = m_chunkFill - m_chunkPos < bytes ? m_chunkFill - m_chunkPos : bytes;
    std::memcpy(out, m_chunk + m_chunkPos, take);
    m_chunkPos += take;
    out += take;
    bytes -= take;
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
