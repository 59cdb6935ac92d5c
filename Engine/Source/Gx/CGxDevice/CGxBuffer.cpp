/*
 * Marks a pool's buffers invalid when its memory is discarded or replaced, and lends out one
 * growable system-memory block at a time under a lock flag.
 */
#include "Gx/CGxDevice/CGxBuffer.h"

void CGxPool::Discard() {
  BRASK_ASSERT(m_usage == GxPoolUsage_Stream);
  Invalidate();
  m_streamPos = 0;
}

void CGxPool::Invalidate() {
  for (CGxBuf* buf = m_bufList.Head(); buf; buf = m_bufList.Next(buf)) buf->m_valid = 0;
}

void* EmergencyMem::Lock(uint32_t size) {
  BRASK_ASSERT(!m_locked);
  if (m_mem.Count() < size) m_mem.SetCount(size);
  m_locked = 1;
  return m_mem.Ptr();
}

void EmergencyMem::Unlock() {
  BRASK_ASSERT(m_locked);
  m_locked = 0;
}
