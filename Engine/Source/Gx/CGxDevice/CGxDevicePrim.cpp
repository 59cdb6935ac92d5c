// Vertex formats, draw bookkeeping, vertex and index bindings and immediate mode.
#include "Gx/CGxDevice/CGxDevice.h"

#include "Gx/GxApi/GxApi.h"

using namespace NQuorrel;

#define F (-1)
// Byte offset of each attribute inside a vertex, one row per format and one column per attribute.
// F (-1) marks an attribute the format lacks. Offsets follow packed sizes: in PNCT0 the position
// takes bytes 0-11, the normal 12-23, the color 24-27 and tex0 28-35. A change to a row must be
// matched in s_vertexSize, or the stride no longer fits the offsets.
const int32_t s_vertexAttribOffset[GxVertexBufferFormats_Last][GxVAs_Last] = {
    // pos weights indices normal color tex0 tex1 tex2-7
    {0, F, F, F, F, F, F, F, F, F, F, F, F},      // P
    {0, F, F, 12, F, F, F, F, F, F, F, F, F},     // PN
    {0, F, F, 12, 24, F, F, F, F, F, F, F, F},    // PNC
    {0, F, F, 12, F, 24, F, F, F, F, F, F, F},    // PNT0
    {0, F, F, 12, 24, 28, F, F, F, F, F, F, F},   // PNCT0
    {0, F, F, 12, F, 24, 32, F, F, F, F, F, F},   // PNT0T1
    {0, F, F, 12, 24, 28, 36, F, F, F, F, F, F},  // PNCT0T1
    {0, F, F, F, 12, F, F, F, F, F, F, F, F},     // PC
    {0, F, F, F, 12, 16, F, F, F, F, F, F, F},    // PCT0
    {0, F, F, F, 12, 16, 24, F, F, F, F, F, F},   // PCT0T1
    {0, F, F, F, F, 12, F, F, F, F, F, F, F},     // PT0
    {0, F, F, F, F, 12, 20, F, F, F, F, F, F},    // PT0T1
    {0, 12, 16, 20, F, 32, 40, F, F, F, F, F, F}  // PBNT0T1
};
#undef F

namespace {

// Stride per format, in the row order of s_vertexAttribOffset: the offset of the last attribute
// plus its size, as in PBNT0T1, where tex1 at 40 plus 8 bytes gives 48.
const uint32_t s_vertexSize[GxVertexBufferFormats_Last] = {12, 24, 28, 32, 36, 40, 44, 16, 24, 32, 20, 28, 48};
const uint32_t s_attribType[GxVAs_Last] = {GxVAF_Float3, GxVAF_UByte4, GxVAF_UByte4, GxVAF_Float3, GxVAF_UByte4,
                                           GxVAF_Float2, GxVAF_Float2, GxVAF_Float2, GxVAF_Float2, GxVAF_Float2,
                                           GxVAF_Float2, GxVAF_Float2, GxVAF_Float2};

// Turns the offset table into one compact descriptor per format. Attributes are listed in
// ascending attribute order and absent ones are skipped, so m_count may be less than GxVAs_Last.
struct FormatTable {
  CGxVertexFormatDesc m_desc[GxVertexBufferFormats_Last];
  FormatTable() {
    for (uint32_t f = 0; f < GxVertexBufferFormats_Last; ++f) {
      CGxVertexFormatDesc& d = m_desc[f];
      d.m_count = 0;
      d.m_mask = 0;
      d.m_size = s_vertexSize[f];
      for (uint32_t a = 0; a < GxVAs_Last; ++a) {
        if (s_vertexAttribOffset[f][a] < 0) continue;
        d.m_attribs[d.m_count++] =
            CGxVertexAttrib{a, s_attribType[a], uint32_t(s_vertexAttribOffset[f][a]), s_vertexSize[f]};
        // One bit per attribute present: PNT0 has columns 0, 3 and 5, so its mask is 1 + 8 + 32 =
        // 0x29.
        d.m_mask |= 1u << a;
      }
    }
  }
};

// The largest vertex count of an immediate-mode primitive that ends on a primitive
// boundary within the stream limit (strips carry over an even count to keep winding).
uint32_t ImmediateFlushCount(uint32_t primType) {
  switch (primType) {
    // Separate triangles share no vertices, so the limit is rounded down to a multiple of three; a
    // limit of 100 would flush at 99. Otherwise one triangle would be split between two draws.
    case GxPrim_Triangles: return Gx_MaxVertices - Gx_MaxVertices % 3;
    default: return Gx_MaxVertices;
  }
}

}  // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// returned reference.
const CGxVertexFormatDesc& GxVertexFormatDesc(uint32_t format) {
  static const FormatTable s_table;
  BRASK_ASSERT(format < GxVertexBufferFormats_Last);
  return s_table.m_desc[format];
}

uint32_t GxVertexAttribFormatSize(uint32_t type) {
  static const uint32_t s_sizes[GxVAFs_Last] = {4, 8, 12, 4};
  BRASK_ASSERT(type < GxVAFs_Last);
  return s_sizes[type];
}

// Divides by the vertices a separate primitive uses, then subtracts the vertices a strip or fan
// spends before its first primitive. Eight indices give 8 / 3 = 2 separate triangles, but 8 - 2 =
// 6 triangles in a strip.
uint32_t GxPrimCount(uint32_t primType, uint32_t count) {
  static const uint32_t s_div[GxPrims_Last] = {1, 2, 1, 3, 1, 1};
  static const uint32_t s_sub[GxPrims_Last] = {0, 0, 1, 0, 2, 2};
  BRASK_ASSERT(primType < GxPrims_Last);
  uint32_t n = count / s_div[primType];
  // Too few indices for one primitive draw nothing (no wrap below zero).
  return n > s_sub[primType] ? n - s_sub[primType] : 0;
}

void CGxDevice::PrimRender(const CGxBatch* batches, uint32_t count) {
  BRASK_ASSERT(m_bufLocked[GxPoolTarget_Vertex] == nullptr);
  BRASK_ASSERT(m_bufLocked[GxPoolTarget_Index] == nullptr);
  // Sums the sizes of the enabled attributes only. This can be less than the buffer's stride when
  // the mask leaves out attributes that the format holds.
  uint32_t vertexSize = 0;
  for (uint32_t a = 0; a < GxVAs_Last; ++a) {
    if (m_primVertexMask & (1u << a)) vertexSize += GxVertexAttribFormatSize(m_primVertexFormat[a].type);
  }
  for (uint32_t i = 0; i < count; ++i) {
    const CGxBatch& b = batches[i];
    m_perfCounters[GxPerfCounter_Primitives] += GxPrimCount(b.m_primType, b.m_count);
    m_perfCounters[GxPerfCounter_IndexBytes] += uint32_t(b.m_count) * 2;
    // The range is inclusive: a batch over vertices 0-2 references three of them.
    if (b.m_maxIndex >= b.m_minIndex)
      m_perfCounters[GxPerfCounter_VertexBytes] += (uint32_t(b.m_maxIndex - b.m_minIndex) + 1) * vertexSize;
  }
  m_perfCounters[GxPerfCounter_Batches] += count;
}

// Binds every attribute of the format to one buffer, but marks dirty only those whose buffer,
// contents or layout differ from the last binding. Attributes outside the format keep their old
// binding and are switched off by the mask.
void CGxDevice::PrimVertexBufBind(CGxBuf* buf, uint32_t format) {
  const CGxVertexFormatDesc& desc = GxVertexFormatDesc(format);
  for (uint32_t i = 0; i < desc.m_count; ++i) {
    const CGxVertexAttrib& attrib = desc.m_attribs[i];
    uint32_t a = attrib.attrib;
    if (buf->m_changed || m_primVertexBuf[a] != buf || m_primVertexFormat[a] != attrib) m_primVertexDirty |= 1u << a;
    m_primVertexBuf[a] = buf;
    m_primVertexFormat[a] = attrib;
  }
  // Cleared after the loop because each attribute tests it; clearing it inside would leave the
  // attributes after the first one clean.
  buf->m_changed = 0;
  PrimVertexMaskSet(desc.m_mask);
}

void CGxDevice::PrimVertexMaskSet(uint32_t mask) {
  // The exclusive or picks attributes switched on as well as off: going from mask 0x09 to 0x19
  // marks 0x10. It needs the old mask, so the assignment comes second, and earlier dirty bits are
  // kept.
  m_primVertexDirty |= mask ^ m_primVertexMask;
  m_primVertexMask = mask;
}

void CGxDevice::PrimIndexBufBind(CGxBuf* buf) {
  if (buf->m_changed || buf != m_primIndexBuf) {
    buf->m_changed = 0;
    m_primIndexDirty = 1;
    m_primIndexBuf = buf;
  }
}

// Empties the collected arrays but leaves the current normal, color and texture coordinates alone,
// so values set before this call apply to the first vertex.
void CGxDevice::PrimBegin(EGxPrim primType) {
  BRASK_ASSERT(m_inBeginEnd == 0);
  BRASK_ASSERT(primType < GxPrims_Last);
  m_inBeginEnd = 1;
  m_primType = primType;
  m_primIndices.SetCount(0);
  m_primPositions.SetCount(0);
  m_primNormals.SetCount(0);
  m_primColors.SetCount(0);
  for (uint32_t unit = 0; unit < Gx_MaxTmus; ++unit) m_primTexCoords[unit].SetCount(0);
}

void CGxDevice::PrimTexCoord(uint32_t unit, const C2Vector& uv) {
  BRASK_ASSERT(unit < Gx_MaxTmus);
  m_primTexCoord[unit] = uv;
}

void CGxDevice::PrimNormal(const C3Vector& normal) { m_primNormal = normal; }

void CGxDevice::PrimColor(CImVector color) { m_primColor = color; }

// Adds one vertex to all the parallel arrays. The index is read from the position count before the
// position is added, so the first vertex gets index 0.
void CGxDevice::PrimAppendVertex(const C3Vector& position, const C2Vector* texCoords, const C3Vector& normal,
                                 CImVector color) {
  *m_primIndices.New() = uint16_t(m_primPositions.Count());
  *m_primPositions.New() = position;
  // Units beyond the device's own count receive nothing; PrimEnd sees their short arrays and
  // passes null for them.
  uint32_t units = m_caps.m_numTmus < Gx_MaxTmus ? m_caps.m_numTmus : Gx_MaxTmus;
  for (uint32_t unit = 0; unit < units; ++unit) *m_primTexCoords[unit].New() = texCoords[unit];
  *m_primNormals.New() = normal;
  *m_primColors.New() = color;
}

void CGxDevice::PrimVertex(const C3Vector& position) {
  BRASK_ASSERT(m_inBeginEnd == 1);
  // The stream path takes at most Gx_MaxVertices: draw what was collected before this
  // vertex would pass the limit, on a primitive boundary.
  if (m_primPositions.Count() >= ImmediateFlushCount(m_primType)) PrimFlushCarry();
  PrimAppendVertex(position, m_primTexCoord, m_primNormal, m_primColor);
}

// Draws what has been collected and reopens the same primitive type, seeded with the shared
// vertices so that the shape continues without a gap.
void CGxDevice::PrimFlushCarry() {
  // Vertices a strip or fan shares with its continuation: the last one of a line
  // strip, the last two of a triangle strip, the centre and the last one of a fan.
  uint32_t n = m_primPositions.Count();
  uint32_t carry[2];
  uint32_t carryCount = 0;
  switch (m_primType) {
    case GxPrim_LineStrip: carry[carryCount++] = n - 1; break;
    case GxPrim_TriangleStrip:
      carry[carryCount++] = n - 2;
      carry[carryCount++] = n - 1;
      break;
    case GxPrim_TriangleFan:
      carry[carryCount++] = 0;
      carry[carryCount++] = n - 1;
      break;
    default: break;
  }
  // The shared vertices are copied out because PrimBegin empties the arrays they come from.
  struct Saved {
    C3Vector position;
    C2Vector texCoords[Gx_MaxTmus];
    C3Vector normal;
    CImVector color;
  } saved[2];
  uint32_t units = m_caps.m_numTmus < Gx_MaxTmus ? m_caps.m_numTmus : Gx_MaxTmus;
  for (uint32_t i = 0; i < carryCount; ++i) {
    uint32_t v = carry[i];
    saved[i].position = m_primPositions[v];
    for (uint32_t unit = 0; unit < units; ++unit) saved[i].texCoords[unit] = m_primTexCoords[unit][v];
    saved[i].normal = m_primNormals[v];
    saved[i].color = m_primColors[v];
  }
  EGxPrim type = EGxPrim(m_primType);
  // PrimEnd has to come first: it draws the arrays and clears m_inBeginEnd, which PrimBegin
  // asserts to be zero.
  PrimEnd();
  PrimBegin(type);
  // Appended directly, not through PrimVertex, so that each carried vertex keeps its own normal,
  // color and texture coordinates instead of taking the current ones.
  for (uint32_t i = 0; i < carryCount; ++i)
    PrimAppendVertex(saved[i].position, saved[i].texCoords, saved[i].normal, saved[i].color);
}

void CGxDevice::PrimEnd() {
  BRASK_ASSERT(m_inBeginEnd == 1);
  // Cleared before the early return, so an empty begin and end pair draws nothing and still allows
  // the next PrimBegin.
  m_inBeginEnd = 0;
  uint32_t n = m_primPositions.Count();
  if (n == 0) return;
  // Units the device lacks collected nothing; pass only complete arrays.
  const C2Vector* tex0 = m_primTexCoords[0].Count() == n ? m_primTexCoords[0].Ptr() : nullptr;
  // The second set is passed only together with the first.
  const C2Vector* tex1 = tex0 && m_primTexCoords[1].Count() == n ? m_primTexCoords[1].Ptr() : nullptr;
  GxPrimLockVertexPtrs(n, m_primPositions.Ptr(), sizeof(C3Vector), m_primNormals.Ptr(), sizeof(C3Vector),
                       m_primColors.Ptr(), sizeof(CImVector), nullptr, 0, tex0, sizeof(C2Vector), tex1,
                       sizeof(C2Vector));
  // The indices simply count 0 to n - 1, since PrimAppendVertex gives each vertex its own index.
  GxPrimLockIndexPtr(EGxPrim(m_primType), n, m_primIndices.Ptr());
  GxPrimDrawLockedElements();
  GxPrimUnlockIndexPtr();
  GxPrimUnlockVertexPtrs();
}

void CGxDevice::PrimPointSize(float size) {}

void CGxDevice::PrimLineWidth(float width) {}
