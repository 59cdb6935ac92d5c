#include "IOUnit.h"

#include "SErr.h"

IOCursorUnit* IOCursorUnit::Create(const IOCursorUnitParams&, IOUnit* next) {
  if (!next)
    SErrDisplayError(BRASK_ERR_ASSERT, __FILE__, __LINE__,
                     "IOCursorUnit::Create: The Cursor unit needs to be followed by another unit.", 0, 1);
  IOCursorUnit* unit = new IOCursorUnit;
  unit->m_next = next;
  return unit;
}

uint32_t IOCursorUnit::Read(void* buffer, uint32_t length) {
  uint32_t count = 0;
  if (!m_next->Read(buffer, m_position, length, &count)) return 0;
  m_position += count;
  return count;
}

uint32_t IOCursorUnit::Write(const void* buffer, uint32_t length) {
  if (!m_next->Write(buffer, m_position, length)) return 0;
  m_position += length;
  return length;
}

int64_t IOCursorUnit::Seek(int64_t offset, uint32_t method) {
  switch (method) {
    case 0: m_position = offset; break;
    case 1: m_position += offset; break;
    case 2: {
      int64_t size;
      if (m_next->GetSize(&size)) m_position = size + offset;
      break;
    }
    default: break;
  }
  return m_position;
}

bool IOCursorUnit::Flush() { return m_next->Flush(); }

bool IOCursorUnit::GetSize(int64_t* size) { return m_next->GetSize(size); }

int32_t IOCursorUnit::Query() { return m_next->Query(); }

bool IOCursorUnit::SetEndOfFile() { return m_next->SetSize(m_position); }
