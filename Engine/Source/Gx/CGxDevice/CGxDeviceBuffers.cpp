// Pool and buffer bookkeeping and the lock rules; the concrete device supplies memory.
#include "Gx/CGxDevice/CGxDevice.h"

// Creates the bookkeeping record only; m_apiSpecific stays null until the concrete device supplies
// an interface object.
CGxPool* CGxDevice::PoolCreate(uint32_t target, uint32_t usage, uint32_t bytes) {
  BRASK_ASSERT(target < GxPoolTargets_Last);
  BRASK_ASSERT(usage < GxPoolUsages_Last);
  CGxPool* pool = new CGxPool;
  pool->m_target = target;
  pool->m_usage = usage;
  pool->m_size = bytes;
  m_poolList.LinkNode(pool, BTPL_LINK_BEFORE, nullptr);
  return pool;
}

// Frees the record but not m_apiSpecific, which the concrete device must release before the pool
// is gone.
void CGxDevice::PoolDestroy(CGxPool* pool) {
  BRASK_ASSERT(pool->m_bufList.IsEmpty());
  m_poolList.UnlinkNode(pool);
  delete pool;
}

CGxBuf* CGxDevice::BufCreate(CGxPool* pool, uint32_t itemSize, uint32_t itemCount, uint32_t base) {
  BRASK_ASSERT(pool);
  // Multiplied in 64 bits: 65536 x 65537 would wrap to 65536 in 32 bits and pass both limits.
  uint64_t size = uint64_t(itemSize) * itemCount;
  GX_ASSERTT(size <= Gx_MaxBufSize, "itemSize * itemCount <= Gx_MaxBufSize");
  GX_ASSERTT(size <= pool->m_size, "itemSize * itemCount <= GxPoolSize(pool)");
  CGxBuf* buf = new CGxBuf;
  buf->m_pool = pool;
  buf->m_itemSize = itemSize;
  buf->m_itemCount = itemCount;
  buf->m_size = uint32_t(size);
  buf->m_base = base;
  pool->m_bufList.LinkNode(buf, BTPL_LINK_BEFORE, nullptr);
  m_bufList.LinkNode(buf, BTPL_LINK_BEFORE, nullptr);
  return buf;
}

// The buffer keeps its pool and base offset, but its contents count as lost and must be written
// again.
void CGxDevice::BufChange(CGxBuf* buf, uint32_t itemSize, uint32_t itemCount) {
  BRASK_ASSERT(buf);
  // Computed wide so that a product past 32 bits cannot slip under the limits.
  uint64_t size = uint64_t(itemSize) * itemCount;
  GX_ASSERTT(size <= Gx_MaxBufSize, "itemSize * itemCount <= Gx_MaxBufSize");
  GX_ASSERTT(size <= buf->m_pool->m_size, "itemSize * itemCount <= GxPoolSize(GxBufPool(buf))");
  buf->m_itemSize = itemSize;
  buf->m_itemCount = itemCount;
  buf->m_size = uint32_t(size);
  buf->m_valid = 0;
}

// Null is accepted. Stream buffers and a buffer that is still locked are refused.
void CGxDevice::BufDestroy(CGxBuf* buf) {
  if (!buf) return;
  for (uint32_t i = 0; i < GxPoolTargets_Last; ++i) GX_ASSERTT(buf != m_streamBufs[i], "0");
  // A destroyed buffer must not stay bound for drawing.
  for (uint32_t i = 0; i < GxVAs_Last; ++i) {
    if (m_primVertexBuf[i] == buf) m_primVertexBuf[i] = nullptr;
  }
  if (m_primIndexBuf == buf) m_primIndexBuf = nullptr;
  BRASK_ASSERT(m_bufLocked[buf->m_pool->m_target] != buf);
  delete buf;  // its links leave both lists
}

// Hands out the same buffer object on each call for a target, so a new call redefines what an
// earlier caller still holds. StreamsCreate must have run before.
CGxBuf* CGxDevice::BufStream(uint32_t target, uint32_t itemSize, uint32_t itemCount) {
  BRASK_ASSERT(target < GxPoolTargets_Last);
  CGxBuf* buf = m_streamBufs[target];
  buf->m_itemSize = itemSize;
  buf->m_itemCount = itemCount;
  buf->m_size = itemSize * itemCount;
  buf->m_valid = 0;
  return buf;
}

void CGxDevice::StreamsCreate() {
  // Indexed by target, so the sizes must follow the order of the pool targets.
  static const uint32_t s_sizes[GxPoolTargets_Last] = {Gx_StreamVertexPoolSize, Gx_StreamIndexPoolSize};
  for (uint32_t target = 0; target < GxPoolTargets_Last; ++target) {
    // A second call would lose the existing pools, hence the check.
    BRASK_ASSERT(!m_streamPools[target]);
    m_streamPools[target] = PoolCreate(target, GxPoolUsage_Stream, s_sizes[target]);
    // Starts with zero items, which passes the size limits; BufStream sets the real layout for
    // each use.
    m_streamBufs[target] = BufCreate(m_streamPools[target], 0, 0, 0);
  }
}

// The lock is kept per target, so a vertex and an index buffer may be locked together, but not two
// vertex buffers.
void* CGxDevice::BufLock(CGxBuf* buf) {
  BRASK_ASSERT(m_bufLocked[buf->m_pool->m_target] == nullptr);
  buf->m_changed = 1;
  m_bufLocked[buf->m_pool->m_target] = buf;
  return nullptr;
}

int32_t CGxDevice::BufUnlock(CGxBuf* buf, uint32_t bytes) {
  BRASK_ASSERT(m_bufLocked[buf->m_pool->m_target] == buf);
  m_bufLocked[buf->m_pool->m_target] = nullptr;
  // Zero stands for the whole buffer: 100 items of 32 bytes count as 3200 uploaded bytes.
  if (bytes == 0) bytes = buf->m_size;
  m_perfCounters[GxPerfCounter_BufferUploadBytes] += bytes;
  return 1;
}

// Copies nothing: the base checks the size, marks the change and counts the bytes, while data and
// offset matter only to an overriding device. No lock is taken.
void CGxDevice::BufData(CGxBuf* buf, const void* data, uint32_t bytes, uint32_t offset) {
  uint32_t size = bytes;
  BRASK_ASSERT(size <= buf->m_size && size <= buf->m_pool->m_size);
  buf->m_changed = 1;
  m_perfCounters[GxPerfCounter_BufferUploadBytes] += size;
}
