// Front end of buffer pools, buffers and primitive drawing.
#include "Gx/GxApi/GxApi.h"

#include <cstring>

#include "Base/Activity.h"

using namespace NQuorrel;

namespace {

// What the last pointer locks left for the locked-element draws.
uint32_t s_lockedVertexCount = 0;
// Set by GxPrimLockIndexPtr together with the index count, for GxPrimDrawLockedElements to replay.
// GxPrimDrawElements brings its own type and count and leaves both untouched.
uint32_t s_lockedPrimType = GxPrim_Points;
uint32_t s_lockedIndexCount = 0;

// Scope guard that marks rendering work: the pop runs on every way out of the scope, after the
// return value has been formed. Scopes nest, since GxPrimVertexPtr holds one while GxBufLock and
// GxBufUnlock open their own.
struct RenderActivity {
  RenderActivity() { ActivityPush(ACTIVITY_RENDER); }
  ~RenderActivity() { ActivityPop(ACTIVITY_RENDER); }
};

// Chooses the vertex format from which optional arrays the caller gave; a position is always part
// of it. A normal with first texture coordinates but no colour gives GxVBF_PNT0.
uint32_t StreamFormat(bool n, bool c, bool t0, bool t1) {
  // No format has the second coordinate set without the first. Ruling that out here lets the
  // choices below test t1 alone for the T0T1 formats.
  if (t1 && !t0) GX_ASSERTT(false, "GxPrimVertexPtr(): unhandled vertex format");
  if (n) {
    if (c) return t1 ? GxVBF_PNCT0T1 : (t0 ? GxVBF_PNCT0 : GxVBF_PNC);
    return t1 ? GxVBF_PNT0T1 : (t0 ? GxVBF_PNT0 : GxVBF_PN);
  }
  if (c) return t1 ? GxVBF_PCT0T1 : (t0 ? GxVBF_PCT0 : GxVBF_PC);
  return t1 ? GxVBF_PT0T1 : (t0 ? GxVBF_PT0 : GxVBF_P);
}

// Draws the bound buffers as one batch whose vertex range runs from 0 to the last locked vertex.
// With 4 vertices locked and 6 indices the batch is {primType, 0, 6, 0, 3, 0}. Callers return
// early when no vertices are locked, because 0 - 1 would wrap.
void DrawLocked(uint32_t primType, uint32_t count) {
  uint32_t maxIndex = s_lockedVertexCount - 1;
  // The batch takes the count and the highest index as 16-bit values, so anything above 65,535
  // would be cut short by the casts below.
  BRASK_ASSERT(count < 0x10000);
  BRASK_ASSERT(count ? maxIndex < 0x10000 : 1);
  CGxBatch batch{primType, 0, uint16_t(count), 0, uint16_t(maxIndex), 0};
  GxPrimDrawBatch(&batch);
}

}  // namespace

// ---- pools

CGxPool* GxPoolCreate(EGxPoolTarget target, EGxPoolUsage usage, uint32_t bytes) {
  return g_theGxDevicePtr->PoolCreate(target, usage, bytes);
}

void GxPoolSizeSet(CGxPool* pool, uint32_t bytes) {
  BRASK_ASSERT(pool);
  // The limit itself is excluded: 0x03FFFFFE is the largest size accepted.
  BRASK_ASSERT(bytes < 0x03FFFFFF);
  g_theGxDevicePtr->PoolSizeSet(pool, bytes);
}

// Null is ignored here, while the other functions that take an existing pool treat it as fatal.
void GxPoolDestroy(CGxPool* pool) {
  if (pool) g_theGxDevicePtr->PoolDestroy(pool);
}

uint32_t GxPoolUsage(CGxPool* pool) {
  BRASK_ASSERT(pool);
  return pool->m_usage;
}

uint32_t GxPoolSize(CGxPool* pool) {
  BRASK_ASSERT(pool);
  return pool->m_size;
}

// ---- buffers

CGxBuf* GxBufCreate(CGxPool* pool, uint32_t itemSize, uint32_t itemCount, uint32_t base) {
  return g_theGxDevicePtr->BufCreate(pool, itemSize, itemCount, base);
}

void GxBufChange(CGxBuf* buf, uint32_t itemSize, uint32_t itemCount) {
  g_theGxDevicePtr->BufChange(buf, itemSize, itemCount);
}

void GxBufGetItems(CGxBuf* buf, uint32_t* itemSize, uint32_t* itemCount) {
  BRASK_ASSERT(buf);
  *itemSize = buf->m_itemSize;
  *itemCount = buf->m_itemCount;
}

// Worked out from the present item size and count, not read from m_size, which GxBufData uses as
// its default length. 100 items of 24 bytes give 2,400.
uint32_t GxBufSize(CGxBuf* buf) {
  BRASK_ASSERT(buf);
  return buf->m_itemCount * buf->m_itemSize;
}

void GxBufSetBase(CGxBuf* buf, uint32_t base) {
  BRASK_ASSERT(buf);
  BRASK_ASSERT(base < 0x7FFFFFFF);
  buf->m_base = base;
}

uint32_t GxBufBase(CGxBuf* buf) {
  BRASK_ASSERT(buf);
  return buf->m_base;
}

CGxPool* GxBufPool(CGxBuf* buf) {
  BRASK_ASSERT(buf);
  return buf->m_pool;
}

// Both flags must be set. The functions here write only m_valid, so GxBufSetValid alone does not
// make a buffer valid while m_unlocked is zero.
uint32_t GxBufValid(CGxBuf* buf) {
  BRASK_ASSERT(buf);
  return buf->m_valid && buf->m_unlocked;
}

void GxBufSetValid(CGxBuf* buf) {
  BRASK_ASSERT(buf);
  buf->m_valid = 1;
}

void GxBufInvalidate(CGxBuf* buf) {
  BRASK_ASSERT(buf);
  buf->m_valid = 0;
}

CGxBuf* GxBufStream(EGxPoolTarget target, uint32_t itemSize, uint32_t itemCount) {
  return g_theGxDevicePtr->BufStream(target, itemSize, itemCount);
}

void GxBufDestroy(CGxBuf* buf) { g_theGxDevicePtr->BufDestroy(buf); }

void* GxBufLock(CGxBuf* buf) {
  BRASK_ASSERT(buf);
  RenderActivity activity;
  return g_theGxDevicePtr->BufLock(buf);
}

void GxBufUnlock(CGxBuf* buf, uint32_t bytesWritten) {
  BRASK_ASSERT(buf);
  RenderActivity activity;
  g_theGxDevicePtr->BufUnlock(buf, bytesWritten);
  // Set after the device call, so the buffer is not marked valid by this call until the unlock has
  // returned.
  buf->m_valid = 1;
}

void GxBufData(CGxBuf* buf, const void* mem, uint32_t bytes, uint32_t offset) {
  BRASK_ASSERT(buf);
  BRASK_ASSERT(mem);
  // Only writes from the start of the buffer are accepted; the parameter is still passed on to the
  // device.
  BRASK_ASSERT(offset == 0);
  RenderActivity activity;
  // Zero bytes means the whole buffer, so mem must then hold m_size bytes.
  if (bytes == 0) bytes = buf->m_size;
  g_theGxDevicePtr->BufData(buf, mem, bytes, offset);
  buf->m_valid = 1;
}

// ---- vertex formats and bindings

uint32_t GxVertexFormatSize(uint32_t format) {
  BRASK_ASSERT(format < GxVertexBufferFormats_Last);
  return GxVertexFormatDesc(format).m_size;
}

uint32_t GxVertexAttribOffset(uint32_t format, uint32_t attrib) {
  BRASK_ASSERT(format < GxVertexBufferFormats_Last);
  BRASK_ASSERT(attrib < GxVAs_Last);
  // An entry of -1 marks an attribute the format lacks, so callers may ask only for attributes
  // that are present.
  GX_ASSERTT(s_vertexAttribOffset[format][attrib] != -1, "s_vertexAttribOffset[format][attrib] != F");
  return uint32_t(s_vertexAttribOffset[format][attrib]);
}

void GxPrimVertexBuf(CGxBuf* buf, uint32_t vbf) {
  BRASK_ASSERT(buf);
  BRASK_ASSERT(vbf < GxVertexBufferFormats_Last);
  BRASK_ASSERT(buf->m_itemSize);
  BRASK_ASSERT(buf->m_itemCount);
  g_theGxDevicePtr->PrimVertexBufBind(buf, vbf);
}

// Binds the buffer and turns its byte base into an index position: a base of 512 with 2-byte items
// returns 256.
uint32_t GxPrimIndexBuf(CGxBuf* buf) {
  BRASK_ASSERT(buf);
  // Must come before the base test, which divides by the item size.
  BRASK_ASSERT(buf->m_itemSize);
  BRASK_ASSERT(buf->m_itemCount);
  // The base must be a whole number of items. With 2-byte items, 513 / 2 * 2 gives 512, so a base
  // of 513 is fatal.
  BRASK_ASSERT((buf->m_base / buf->m_itemSize) * buf->m_itemSize == buf->m_base);
  g_theGxDevicePtr->PrimIndexBufBind(buf);
  return buf->m_base / buf->m_itemSize;
}

void GxPrimVertexPtr(uint32_t count, const C3Vector* pos, uint32_t posStride, const C3Vector* normal,
                     uint32_t normalStride, const CImVector* color, uint32_t colorStride, const C2Vector* tex0,
                     uint32_t tex0Stride, const C2Vector* tex1, uint32_t tex1Stride) {
  // The separate arrays are interleaved into one streamed vertex buffer, which is left bound for
  // the next draw. Strides are in bytes, and a stride of 0 repeats the first element for every
  // vertex, for example one colour for all.
  RenderActivity activity;
  BRASK_ASSERT(count > 0);
  BRASK_ASSERT(count <= Gx_MaxVertices);
  BRASK_ASSERT(pos);
  uint32_t format = StreamFormat(normal != nullptr, color != nullptr, tex0 != nullptr, tex1 != nullptr);
  const CGxVertexFormatDesc& desc = GxVertexFormatDesc(format);
  uint32_t size = desc.m_size;
  CGxBuf* buf = GxBufStream(GxPoolTarget_Vertex, size, count);
  uint8_t* out = static_cast<uint8_t*>(GxBufLock(buf));
  // With this colour format the first and third bytes of each colour trade places, so 10, 20, 30,
  // 40 is stored as 30, 20, 10, 40. Only the copy in the buffer changes, not the caller's array.
  bool swap = g_theGxDevicePtr->m_caps.m_colorFormat == 1;
  const int32_t* offsets = s_vertexAttribOffset[format];
  auto at = [](const void* base, uint32_t stride, uint32_t i) {
    return static_cast<const uint8_t*>(base) + size_t(i) * stride;
  };
  for (uint32_t i = 0; i < count; ++i, out += size) {
    // The position goes to the start of each vertex without a table lookup; the other attributes
    // take their offsets from the format's row.
    memcpy(out, at(pos, posStride, i), 12);
    if (normal) memcpy(out + offsets[GxVA_Normal], at(normal, normalStride, i), 12);
    if (color) {
      uint8_t* c = out + offsets[GxVA_Color];
      memcpy(c, at(color, colorStride, i), 4);
      if (swap) {
        uint8_t t = c[0];
        c[0] = c[2];
        c[2] = t;
      }
    }
    if (tex0) memcpy(out + offsets[GxVA_TexCoord0], at(tex0, tex0Stride, i), 8);
    if (tex1) memcpy(out + offsets[GxVA_TexCoord1], at(tex1, tex1Stride, i), 8);
  }
  // The buffer is unlocked, and so marked valid, before it is bound.
  GxBufUnlock(buf, count * size);
  GxPrimVertexBuf(buf, format);
}

void GxPrimIndexPtr(uint32_t count, const uint16_t* indices) {
  RenderActivity activity;
  BRASK_ASSERT(count > 0);
  BRASK_ASSERT(count <= Gx_MaxIndices);
  BRASK_ASSERT(indices);
  // Indices are 16 bits wide, hence items of 2 bytes and count * 2 bytes of data.
  CGxBuf* buf = GxBufStream(GxPoolTarget_Index, 2, count);
  GxBufData(buf, indices, count * 2, 0);
  GxPrimIndexBuf(buf);
}

void GxPrimLockVertexPtrs(uint32_t count, const C3Vector* pos, uint32_t posStride, const C3Vector* normal,
                          uint32_t normalStride, const CImVector* color, uint32_t colorStride, const void* bone,
                          uint32_t boneStride, const C2Vector* tex0, uint32_t tex0Stride, const C2Vector* tex1,
                          uint32_t tex1Stride) {
  // Bone data cannot be supplied through this path; the parameter must be null.
  BRASK_ASSERT(bone == nullptr);
  GxPrimVertexPtr(count, pos, posStride, normal, normalStride, color, colorStride, tex0, tex0Stride, tex1, tex1Stride);
  // Remembered only once the vertices are in place.
  s_lockedVertexCount = count;
}

// Nothing is released or reset: the vertex count stays for the locked-element draws until the next
// lock replaces it.
void GxPrimUnlockVertexPtrs() {}

void GxPrimDrawElements(EGxPrim primType, uint32_t count, const uint16_t* indices) {
  // Without locked vertices the call does nothing, and the indices are not uploaded either.
  if (!s_lockedVertexCount) return;
  GxPrimIndexPtr(count, indices);
  DrawLocked(primType, count);
}

void GxPrimLockIndexPtr(EGxPrim primType, uint32_t count, const uint16_t* indices) {
  BRASK_ASSERT(indices);
  s_lockedPrimType = primType;
  s_lockedIndexCount = count;
  GxPrimIndexPtr(count, indices);
}

void GxPrimUnlockIndexPtr() {}

// Uploads nothing: it relies on the vertex and index buffers bound by the two lock calls still
// being bound, so binding others in between changes what is drawn.
void GxPrimDrawLockedElements() {
  if (!s_lockedVertexCount) return;
  DrawLocked(s_lockedPrimType, s_lockedIndexCount);
}

void GxPrimDrawBatches(const CGxBatch* batches, uint32_t count) {
  BRASK_ASSERT(batches);
  BRASK_ASSERT(count <= Gx_MaxBatchCount);
  g_theGxDevicePtr->PrimRender(batches, count);
}

void GxPrimDrawBatch(const CGxBatch* batch) { GxPrimDrawBatches(batch, 1); }

void GxPrimBegin(EGxPrim primType) { g_theGxDevicePtr->PrimBegin(primType); }
void GxPrimVertex(const C3Vector& position) { g_theGxDevicePtr->PrimVertex(position); }
void GxPrimTexCoord(uint32_t unit, const C2Vector& uv) { g_theGxDevicePtr->PrimTexCoord(unit, uv); }
void GxPrimNormal(const C3Vector& normal) { g_theGxDevicePtr->PrimNormal(normal); }
void GxPrimColor(CImVector color) { g_theGxDevicePtr->PrimColor(color); }
void GxPrimEnd() { g_theGxDevicePtr->PrimEnd(); }
void GxPrimPointSize(float size) { g_theGxDevicePtr->PrimPointSize(size); }
void GxPrimLineWidth(float width) { g_theGxDevicePtr->PrimLineWidth(width); }
