/*
 * Empties a group and fills its device buffers. The fill methods copy from the image's arrays, so
 * they need a loaded group that already has its buffer block. Unload ends a pending read first and
 * frees the image after everything that points into it has been dropped.
 */
#include "MapObjGroup.h"

#include <cstring>

#include "Gx/GxApi/GxApi.h"
#include "MapObjBuffer.h"
#include "MapObjEndRead.h"
#include "SErr.h"
#include "SMem.h"

void CMapObjGroup::Unload() {
  MapObjEndRead(&m_asyncObject, &m_file);
  if (m_vertexVB) {
    MapObjVertexBufferList()->Free(m_vertexVB);
  }
  if (m_indexVB) {
    MapObjIndexBufferList()->Free(m_indexVB);
  }
  m_link.Unlink();
  m_bsp.Free();
  m_bsp.Reset();
  // Resets the reader's fields alone; m_parent, m_memHandle and m_failed lie outside this base and
  // keep their values.
  static_cast<CMapObjGroupData&>(*this) = CMapObjGroupData();
  if (m_image) {
    SMEM_FREE(m_image);
  }
  m_image = nullptr;
  m_imageSize = 0;
  m_loaded = false;
}

void CMapObjGroup::FillVertexBuffer() {
  BRASK_ASSERT(m_vertexVB && m_loaded);
  uint8_t* out = static_cast<uint8_t*>(GxBufLock(m_vertexVB->m_buffer));
  // A vertex takes 36 bytes with colour and 32 without, so the buffer's size must come from the
  // same flags.
  bool withColor = !(m_flags & (MOGP_EXTERIOR | MOGP_EXTERIOR_LIT));
  bool swapRedBlue = GxCaps().m_colorFormat == 1;
  for (uint32_t i = 0; i < m_vertexCount; ++i) {
    memcpy(out, &m_vertexList[i], 12);
    memcpy(out + 12, &m_normalList[i], 12);
    out += 24;
    if (withColor) {
      // An interior group without MOCV shows its textures unshaded: white, opaque.
      MOCOLOR c = m_colorVertexList ? m_colorVertexList[i] : MOCOLOR{255, 255, 255, 255};
      uint8_t bytes[4] = {c.b, c.g, c.r, c.a};
      if (swapRedBlue) {
        bytes[0] = c.r;
        bytes[2] = c.b;
      }
      memcpy(out, bytes, 4);
      out += 4;
    }
    memcpy(out, &m_texCoordList[i], 8);
    out += 8;
  }
  GxBufUnlock(m_vertexVB->m_buffer, m_vertexBufferSize);
}

void CMapObjGroup::FillIndexBuffer() {
  BRASK_ASSERT(m_indexVB && m_loaded);
  const MOINDEX* indices = m_stripIndices ? m_stripIndexList : m_indexList;
  GxBufData(m_indexVB->m_buffer, indices, m_indexBufferSize, 0);
}
