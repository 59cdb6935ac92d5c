// OpenGL storage of buffer pools (one buffer object per pool, the stream-buffer broker, or
// client memory), the indexed draw and the reading back of colour and depth pixels.
#include "Gx/CGxDeviceOpenGL/CGxDeviceOpenGL.h"

#include <cstdio>
#include <cstring>

#include "Gx/CGxDeviceOpenGL/GlExt.h"
#include "Gx/GxApi/GxApi.h"

using namespace NQuorrel;

namespace {

// These tables are indexed by pool target, pool usage and primitive type, so their order has to
// follow those enumerations.
const GLenum s_glTargets[GxPoolTargets_Last] = {GL_ARRAY_BUFFER_ARB, GL_ELEMENT_ARRAY_BUFFER_ARB};
const GLenum s_glUsages[GxPoolUsages_Last] = {GL_STATIC_DRAW_ARB, GL_DYNAMIC_DRAW_ARB, GL_STREAM_DRAW_ARB};
const uint32_t s_gxBufTargetToDs[GxPoolTargets_Last] = {CGxDeviceOpenGl::Ds_ArrayBuffer,
                                                        CGxDeviceOpenGl::Ds_ElementArrayBuffer};
const GLenum s_primModes[GxPrims_Last] = {GL_POINTS,    GL_LINES,          GL_LINE_STRIP,
                                          GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN};

// A buffer can be drawn from when its contents are valid and its last unlock or upload succeeded;
// BufUnlock and BufData clear m_unlocked when the data was lost.
bool BufReady(const CGxBuf* buf) { return buf && buf->m_valid && buf->m_unlocked; }

}  // namespace

// ---- broker

VboBroker::VboBroker(uint32_t target, uint32_t maxBytesLg2) : m_target(target), mMaxBytesLg2(maxBytesLg2) {
  GX_ASSERTT(mMaxBytesLg2 < 24, "mMaxBytesLg2 < 24");
  const GlExt& e = g_glExt;
  memset(m_slotCount, 0, sizeof(m_slotCount));
  memset(m_currentSlot, 0, sizeof(m_currentSlot));
  // Unfilled entries read as 0xFFFFFFFF, the value Select and LastSelected check for.
  memset(m_names, 0xFF, sizeof(m_names));
  uint32_t total = 0;
  for (uint32_t row = kMinRow; row <= mMaxBytesLg2; ++row) {
    // Larger rows get fewer buffers. Row 12 has 1200 of 4 KB, row 13 has 1200 >> 3 = 150 of 8 KB,
    // row 17 has 9 of 128 KB and row 20 has 1 of 1 MB. From row 21 on the shift gives 0 and the
    // check below fails.
    uint32_t count = row == kMinRow ? kSlots : kSlots >> (row - 10);
    GX_ASSERTT(count >= 1, "rowcount >= 1");
    m_slotCount[row] = count;
    e.glGenBuffersARB(GLsizei(count), m_names[row]);
    uint32_t size = 1u << row;
    for (uint32_t i = 0; i < count; ++i) {
      e.glBindBufferARB(target, m_names[row][i]);
      e.glBufferDataARB(target, size, nullptr, GL_STREAM_DRAW_ARB);
    }
    total += count * size;
    fprintf(stderr, "VBO broker created %d slots at size %d => %d bytes on row, %d running total\n", int(count),
            int(size), int(count * size), int(total));
  }
  fprintf(stderr, "VBO KB total = %d\n", int(total / 1024));
  e.glBindBufferARB(target, 0);
  m_lastSelectedVbo = 0xFFFFFFFFu;
  m_selections = 0;
}

VboBroker::~VboBroker() {
  const GlExt& e = g_glExt;
  if (!e.glBindBufferARB) return;  // the context is gone, and its buffers with it
  e.glBindBufferARB(m_target, 0);
  for (uint32_t row = 0; row < kRows; ++row) {
    if (m_slotCount[row]) e.glDeleteBuffersARB(GLsizei(m_slotCount[row]), m_names[row]);
  }
}

uint32_t VboBroker::Select(uint32_t bytes) {
  // Finds the smallest power of two that holds the request: 5000 bytes pass 4096 and stop at row
  // 13 (8192), while 100 bytes stop at row 7 and are raised to row 12 below. The 64-bit shift
  // keeps the comparison from overflowing for large requests.
  uint32_t row = 1;
  while (row < 32 && (uint64_t(1) << row) < bytes) ++row;
  GX_ASSERTT(row <= mMaxBytesLg2, "row <= mMaxBytesLg2");
  if (row < kMinRow) row = kMinRow;
  // The slot advances before use and wraps at the row's end, so a buffer comes round again after
  // as many selections as its row has slots. In a row of one slot the same buffer is returned each
  // time.
  uint32_t slot = m_currentSlot[row] + 1;
  if (slot >= m_slotCount[row]) slot = 0;
  m_currentSlot[row] = slot;
  m_lastSelectedVbo = m_names[row][slot];
  ++m_selections;
  GX_ASSERTT(m_lastSelectedVbo != 0xFFFFFFFFu, "m_lastSelectedVbo != 0xFFFFFFFF");
  return m_lastSelectedVbo;
}

uint32_t VboBroker::LastSelected() const {
  GX_ASSERTT(m_lastSelectedVbo != 0xFFFFFFFFu, "0");
  return m_lastSelectedVbo;
}

// ---- pool storage

bool CGxDeviceOpenGl::BufferObjectsUsable() const {
  return g_glExt.vertexBufferObject && g_glExt.glGenBuffersARB && !m_bufferObjectsOff;
}

// Makes the storage on first use, which is how pools come back after a context change. The result
// is null when OpenGL gave no buffer name, so callers have to test it.
CGxDeviceOpenGl::PoolStorage* CGxDeviceOpenGl::Storage(CGxPool* pool) {
  if (!pool->m_apiSpecific) CreatePoolAPI(pool);
  return static_cast<PoolStorage*>(pool->m_apiSpecific);
}

void CGxDeviceOpenGl::CreatePoolAPI(CGxPool* pool) {
  GX_ASSERTT(pool->m_apiSpecific == nullptr, "pool->m_apiSpecific == __null");
  const GlExt& e = g_glExt;
  uint32_t t = pool->m_target;
  uint32_t u = pool->m_usage;
  // The kind is fixed with the storage: later override changes apply to new storage only.
  uint32_t kind = Storage_Memory;
  // The broker takes precedence over a single buffer object, and client memory is what remains
  // when neither is chosen or buffer objects are unusable.
  if (BufferObjectsUsable()) {
    if (m_useBroker[t][u]) {
      kind = Storage_Broker;
    } else if (m_useBufferObject[t][u]) {
      kind = Storage_BufferObject;
    }
  }
  if (kind == Storage_Broker) {
    GX_ASSERTT(t < GxPoolTargets_Last, "0");
    auto* storage = new PoolStorage;
    storage->m_kind = kind;
    // The limits are exponents: 2^20 = 1048576 bytes for a vertex buffer and 2^17 = 131072 for an
    // index buffer. A larger request fails the check in Select.
    storage->m_broker = new VboBroker(s_glTargets[t], t == GxPoolTarget_Vertex ? 20 : 17);
    pool->m_apiSpecific = storage;
  } else if (kind == Storage_BufferObject) {
    GLuint name = 0;
    e.glGenBuffersARB(1, &name);
    if (!name) return;  // no storage: the next lock or upload tries again
    auto* storage = new PoolStorage;
    storage->m_kind = kind;
    storage->m_name = name;
    pool->m_apiSpecific = storage;
    // glBufferDataARB acts on the bound buffer, so the bind comes first, and it goes through DsSet
    // to keep the shadow in step. The null data only reserves the size; the contents are undefined
    // until filled.
    DsSet(s_gxBufTargetToDs[t], name);
    e.glBufferDataARB(s_glTargets[t], pool->m_size, nullptr, s_glUsages[u]);
  } else {
    auto* storage = new PoolStorage;
    storage->m_kind = kind;
    storage->m_mem.SetCount(pool->m_size);
    pool->m_apiSpecific = storage;
  }
}

// Invalidates the pool's buffers even if no storage exists, then frees the storage but keeps the
// pool itself, so a later lock or upload can build it again through Storage.
void CGxDeviceOpenGl::DestroyPoolAPI(CGxPool* pool) {
  pool->Invalidate();
  auto* storage = static_cast<PoolStorage*>(pool->m_apiSpecific);
  if (!storage) return;
  uint32_t ds = s_gxBufTargetToDs[pool->m_target];
  if (storage->m_kind == Storage_Broker) {
    DsSet(ds, 0);
    delete storage->m_broker;
  } else if (storage->m_kind == Storage_BufferObject) {
    // The shadow must not keep a deleted name: OpenGL may hand the same name out again, and DsSet
    // would then skip a bind that is needed.
    DsSet(ds, 0);
    GLuint name = storage->m_name;
    if (g_glExt.glDeleteBuffersARB) g_glExt.glDeleteBuffersARB(1, &name);
  }
  delete storage;
  pool->m_apiSpecific = nullptr;
  pool->m_mem = nullptr;
}

void CGxDeviceOpenGl::CreateAllPoolsAPI() {
  for (CGxPool* pool = m_poolList.Head(); pool; pool = m_poolList.Next(pool)) {
    if (!pool->m_apiSpecific) CreatePoolAPI(pool);
  }
}

void CGxDeviceOpenGl::DestroyAllPoolsAPI() {
  for (CGxPool* pool = m_poolList.Head(); pool; pool = m_poolList.Next(pool)) DestroyPoolAPI(pool);
}

// Without storage just the new size is recorded, and CreatePoolAPI uses it later. A buffer object
// keeps its name but gets a new data store, so the old contents are lost and the pool is
// invalidated.
void CGxDeviceOpenGl::PoolSizeSet(CGxPool* pool, uint32_t bytes) {
  if (auto* storage = static_cast<PoolStorage*>(pool->m_apiSpecific)) {
    // Broker buffers have fixed row sizes shared by the whole pool, so there is nothing to resize.
    GX_ASSERTT(storage->m_kind != Storage_Broker, "0");
    if (storage->m_kind == Storage_BufferObject) {
      DsSet(s_gxBufTargetToDs[pool->m_target], storage->m_name);
      g_glExt.glBufferDataARB(s_glTargets[pool->m_target], bytes, nullptr, s_glUsages[pool->m_usage]);
    } else {
      storage->m_mem.SetCount(0);
      storage->m_mem.SetCount(bytes);
    }
  }
  pool->Invalidate();
  pool->m_size = bytes;
}

void CGxDeviceOpenGl::PoolDestroy(CGxPool* pool) {
  // Runs first because it still reads the pool's target and storage.
  DestroyPoolAPI(pool);
  CGxDevice::PoolDestroy(pool);
}

// ---- locks and uploads

void* CGxDeviceOpenGl::BufLock(CGxBuf* buf) {
  CGxDevice::BufLock(buf);
  CGxPool* pool = buf->m_pool;
  GX_ASSERTT(pool->m_usage < GxPoolUsages_Last, "0");
  const GlExt& e = g_glExt;
  uint32_t t = pool->m_target;
  GLenum target = s_glTargets[t];
  bool stream = pool->m_usage == GxPoolUsage_Stream;
  PoolStorage* storage = Storage(pool);
  if (!storage) {
    // No buffer object could be made: the data written is dropped at the unlock.
    pool->m_mem = m_emergencyMem[t].Lock(buf->m_size);
    return pool->m_mem;
  }
  switch (storage->m_kind) {
    case Storage_Broker: {
      GX_ASSERTT(stream, "pool->m_usage == GxPoolUsage_Stream");
      DsSet(s_gxBufTargetToDs[t], storage->m_broker->Select(buf->m_size));
      pool->m_mem = e.glMapBufferARB(target, GL_WRITE_ONLY_ARB);
      GX_ASSERTT(pool->m_mem != nullptr, "pool->m_mem != __null");
      buf->m_base = 0;
      return pool->m_mem;
    }
    case Storage_BufferObject: {
      DsSet(s_gxBufTargetToDs[t], storage->m_name);
      if (stream) {
        // Dropping the old contents lets the driver hand out fresh memory without waiting.
        e.glBufferDataARB(target, buf->m_size, nullptr, GL_STREAM_DRAW_ARB);
        pool->m_mem = e.glMapBufferARB(target, GL_WRITE_ONLY_ARB);
        if (!pool->m_mem) pool->m_mem = m_emergencyMem[t].Lock(buf->m_size);
        buf->m_base = 0;
        return pool->m_mem;
      }
      // Maps the whole pool without dropping its contents, because other buffers may share it.
      // With m_base 4096 the caller gets the mapped address plus 4096.
      pool->m_mem = e.glMapBufferARB(target, GL_WRITE_ONLY_ARB);
      if (pool->m_mem) return static_cast<uint8_t*>(pool->m_mem) + buf->m_base;
      // The emergency block holds this buffer alone, so m_base is not added. BufUnlock sees the
      // block locked, discards the data and returns 0.
      pool->m_mem = m_emergencyMem[t].Lock(buf->m_size);
      return pool->m_mem;
    }
    default:
      if (stream) buf->m_base = 0;
      pool->m_mem = storage->m_mem.Ptr();
      return storage->m_mem.Ptr() + buf->m_base;
  }
}

int32_t CGxDeviceOpenGl::BufUnlock(CGxBuf* buf, uint32_t bytes) {
  CGxDevice::BufUnlock(buf, bytes);
  CGxPool* pool = buf->m_pool;
  uint32_t t = pool->m_target;
  auto* storage = static_cast<PoolStorage*>(pool->m_apiSpecific);
  // Client memory was written in place, so there is nothing to unmap.
  if (storage && storage->m_kind == Storage_Memory) {
    pool->m_mem = nullptr;
    buf->m_unlocked = 1;
    return 1;
  }
  if (m_emergencyMem[t].m_locked) {
    m_emergencyMem[t].Unlock();
    buf->m_unlocked = 0;
    pool->m_mem = nullptr;
    return 0;
  }
  BRASK_ASSERT(storage);
  if (storage->m_kind == Storage_BufferObject) {
    // glUnmapBufferARB works on whatever is bound to the target, so no other buffer may be bound
    // there between lock and unlock.
    GX_ASSERTT(DsGet(s_gxBufTargetToDs[t]) == storage->m_name,
               "DsGet(s_gxBufTargetToDs[pool->m_target]) == (uint)pool->m_apiSpecific");
  }
  // OpenGL returns false when the contents were lost while mapped. The buffer then counts as not
  // ready and PrimRender draws nothing from it until it is filled again.
  GLboolean kept = g_glExt.glUnmapBufferARB(s_glTargets[t]);
  buf->m_unlocked = kept ? 1 : 0;
  pool->m_mem = nullptr;
  return buf->m_unlocked;
}

// Uploads without mapping. Stream data replaces the storage from its start, while other pools are
// written at m_base plus offset.
void CGxDeviceOpenGl::BufData(CGxBuf* buf, const void* data, uint32_t bytes, uint32_t offset) {
  CGxDevice::BufData(buf, data, bytes, offset);
  CGxPool* pool = buf->m_pool;
  const GlExt& e = g_glExt;
  uint32_t t = pool->m_target;
  GLenum target = s_glTargets[t];
  bool stream = pool->m_usage == GxPoolUsage_Stream;
  PoolStorage* storage = Storage(pool);
  if (!storage) {
    buf->m_unlocked = 0;  // nowhere to keep it: the buffer reports invalid
    return;
  }
  buf->m_unlocked = 1;
  switch (storage->m_kind) {
    case Storage_Broker:
      DsSet(s_gxBufTargetToDs[t], storage->m_broker->Select(bytes));
      GX_ASSERTT(buf->m_base == 0, "buf->m_base == 0");
      GX_ASSERTT(offset == 0, "offset == 0");
      e.glBufferSubDataARB(target, 0, bytes, data);
      return;
    case Storage_BufferObject:
      DsSet(s_gxBufTargetToDs[t], storage->m_name);
      if (stream) {
        e.glBufferDataARB(target, bytes, data, GL_STREAM_DRAW_ARB);
        buf->m_base = 0;
      } else if (bytes == pool->m_size) {
        e.glBufferDataARB(target, bytes, data, s_glUsages[pool->m_usage]);
      } else {
        e.glBufferSubDataARB(target, buf->m_base + offset, bytes, data);
      }
      return;
    default: {
      if (stream) buf->m_base = 0;
      // The 64-bit sum cannot wrap round and slip past the bounds check. With m_base 1024, offset
      // 512 and 256 bytes, the pool must hold at least 1792.
      uint64_t start = uint64_t(buf->m_base) + offset;
      BRASK_ASSERT(start + bytes <= storage->m_mem.Count());
      memcpy(storage->m_mem.Ptr() + start, data, bytes);
      return;
    }
  }
}

// Binds the buffer's storage and returns what OpenGL expects as a pointer: a byte offset while a
// buffer object is bound, a real address for client memory. It does not create storage, so the
// buffer must have been filled before.
uintptr_t CGxDeviceOpenGl::BufAddress(CGxBuf* buf, uint32_t dsBinding) {
  auto* storage = static_cast<PoolStorage*>(buf->m_pool->m_apiSpecific);
  BRASK_ASSERT(storage);
  switch (storage->m_kind) {
    case Storage_Broker:
      // The broker remembers just its latest selection, so a stream buffer has to be drawn before
      // another one of the same pool is locked or uploaded.
      DsSet(dsBinding, storage->m_broker->LastSelected());
      if (dsBinding == Ds_ElementArrayBuffer) GX_ASSERTT(buf->m_base == 0, "m_primIndexBuf->m_base == 0");
      return buf->m_base;
    case Storage_BufferObject: DsSet(dsBinding, storage->m_name); return buf->m_base;
    default:
      // Client memory is addressed only while no buffer object is bound.
      if (g_glExt.glBindBufferARB) DsSet(dsBinding, 0);
      return reinterpret_cast<uintptr_t>(storage->m_mem.Ptr()) + buf->m_base;
  }
}

// ---- drawing

void CGxDeviceOpenGl::PrimRender(const CGxBatch* batches, uint32_t count) {
  // Every vertex buffer the mask names, and the index buffer, must be ready; otherwise the whole
  // call is dropped before any state is synchronised.
  for (uint32_t a = 0; a < GxVAs_Last; ++a) {
    if ((m_primVertexMask & (1u << a)) && !BufReady(m_primVertexBuf[a])) return;
  }
  if (!BufReady(m_primIndexBuf)) return;
  CGxDevice::PrimRender(batches, count);
  SyncDrawState();
  const GlExt& e = g_glExt;
  for (uint32_t i = 0; i < count; ++i) {
    const CGxBatch& b = batches[i];
    if (!b.m_count) continue;
    GX_ASSERTT(b.m_primType < GxPrims_Last, "0");
    // Indices are 16 bits wide, so a start of 300 lies 600 bytes in.
    const void* indices = reinterpret_cast<const void*>(m_primIndexAddr + 2 * uintptr_t(b.m_start));
    // The range form also tells the driver the lowest and highest index used, and the batch's
    // indices must stay within them.
    if (e.glDrawRangeElementsEXT) {
      e.glDrawRangeElementsEXT(s_primModes[b.m_primType], b.m_minIndex, b.m_maxIndex, b.m_count, GL_UNSIGNED_SHORT,
                               indices);
    } else {
      glDrawElements(s_primModes[b.m_primType], b.m_count, GL_UNSIGNED_SHORT, indices);
    }
  }
}

// ---- read-back

namespace {

// Reads one T per pixel, so T must have the size that format and type describe. The result is
// tightly packed with the top row first, and empty when nothing of the rectangle is left after
// clamping.
template <class T>
void ReadRect(CGxDevice* device, const CGxIRect& in, TSGrowableArray<T>& out, GLenum format, GLenum type) {
  CGxIRect r = in;
  GxClampRectToWindow(device, &r);
  int32_t width = r.Width();
  int32_t height = r.Height();
  if (width <= 0 || height <= 0) {
    out.SetCount(0);
    return;
  }
  out.SetCount(uint32_t(width) * uint32_t(height));
  int32_t windowHeight = int32_t(device->m_curWindowRect.maxY);
  // Rows must follow each other without padding, as the array has room for exactly width times
  // height elements.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  // OpenGL counts rows from the bottom. In a window 600 high, a rectangle from y 100 to 200 is
  // read from row 600 - 200 = 400 upwards.
  glReadPixels(r.minX, windowHeight - r.maxY, width, height, format, type, out.Ptr());
  // OpenGL returns the bottom row first.
  T* rows = out.Ptr();
  // Swaps rows from the outside in. With height 5, rows 0 and 4 and rows 1 and 3 change places and
  // row 2 stays.
  for (int32_t k = 0; k < height / 2; ++k) {
    T* a = rows + size_t(k) * width;
    T* b = rows + size_t(height - 1 - k) * width;
    for (int32_t x = 0; x < width; ++x) {
      T t = a[x];
      a[x] = b[x];
      b[x] = t;
    }
  }
}

}  // namespace

// The bytes of each pixel arrive in the order blue, green, red, alpha.
void CGxDeviceOpenGl::SceneReadRect(const CGxIRect& rect, TSGrowableArray<CImVector>& pixels) {
  ReadRect(this, rect, pixels, GL_BGRA, GL_UNSIGNED_BYTE);
}

// The values are window depths from 0 to 1, not distances from the camera.
void CGxDeviceOpenGl::SceneRead(const CGxIRect& rect, TSGrowableArray<float>& depths) {
  ReadRect(this, rect, depths, GL_DEPTH_COMPONENT, GL_FLOAT);
}
