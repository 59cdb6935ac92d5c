// A transform stack of four levels with a dirty flag and per-level identity flags.
#pragma once

#include <cstdint>

#include "Gx/CGxDevice/CGxTypes.h"
#include "Quorrel/C44Matrix.h"

class CGxMatrixStack {
public:
  enum { F_Identity = 0x1 };

  // Level 0, clean, identity matrices; only level 0 is flagged identity.
  CGxMatrixStack();
  // Fatal "m_level == 0" when the stack was left pushed.
  ~CGxMatrixStack();

  // Copies the top into a new level (fatal past four levels); marks dirty.
  void Push();
  // Drops the top (fatal at level 0); marks dirty.
  void Pop();
  // Makes the top the identity; no change, not even dirty, when it already is.
  void SetIdentity();
  // The top for writing: clears its identity flag and marks the stack dirty.
  NQuorrel::C44Matrix& Top();
  const NQuorrel::C44Matrix& TopConst() const { return m_mtx[m_level]; }
  bool TopIsIdentity() const { return (m_flags[m_level] & F_Identity) != 0; }

  uint32_t m_level;
  uint8_t m_dirty;  // cleared by the concrete device after upload
  NQuorrel::C44Matrix m_mtx[Gx_MaxMatrixStackDepth];
  uint32_t m_flags[Gx_MaxMatrixStackDepth];
};
