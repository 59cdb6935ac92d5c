/*
 * Keeps nested transforms in a fixed array indexed by m_level, with per-level identity flags and
 * one m_dirty shared by the whole stack.
 */
#include "Gx/CGxDevice/CGxMatrixStack.h"

CGxMatrixStack::CGxMatrixStack() : m_level(0), m_dirty(0) {
  for (uint32_t i = 0; i < Gx_MaxMatrixStackDepth; ++i) m_flags[i] = 0;
  m_flags[0] = F_Identity;
}

CGxMatrixStack::~CGxMatrixStack() { BRASK_ASSERT(m_level == 0); }

void CGxMatrixStack::Push() {
  GX_ASSERTT(m_level + 1 < Gx_MaxMatrixStackDepth, "m_level < Gx_MaxMatrixStackDepth");
  m_mtx[m_level + 1] = m_mtx[m_level];
  m_flags[m_level + 1] = m_flags[m_level];
  ++m_level;
  m_dirty = 1;
}

void CGxMatrixStack::Pop() {
  BRASK_ASSERT(m_level > 0);
  --m_level;
  m_dirty = 1;
}

void CGxMatrixStack::SetIdentity() {
  if (m_flags[m_level] & F_Identity) return;
  m_mtx[m_level] = NQuorrel::C44Matrix();
  m_flags[m_level] |= F_Identity;
  m_dirty = 1;
}

NQuorrel::C44Matrix& CGxMatrixStack::Top() {
  // Later writes through the reference go unseen; were the flag kept, SetIdentity would return
  // early and leave the written matrix.
  m_flags[m_level] &= ~uint32_t(F_Identity);
  m_dirty = 1;
  return m_mtx[m_level];
}
