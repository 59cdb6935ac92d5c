// A ribbon emitter as the animation drives it: setters called when a track changed,
// the placement and the per-pass update. Like the particle emitter
// (ParticleSystem2.h, which says why), a class whose implementation is chosen at
// link time: EffectsStandIn.cpp beside this header stores the values.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"

class CRibbonEmitter {
public:
  void SetEmitting(bool on);
  void SetAbove(float v);
  void SetBelow(float v);
  void SetTextureSlot(uint32_t slot);
  void SetColor(float r, float g, float b);
  void SetAlpha(float v);
  void SetTransform(const NQuorrel::C44Matrix& matrix, const NQuorrel::C3Vector& position);
  void Update(float seconds, int32_t flags);

  bool m_emitting = false;
  float m_above = 0.0f, m_below = 0.0f, m_alpha = 1.0f, m_color[3] = {1.0f, 1.0f, 1.0f};
  uint32_t m_textureSlot = 0;
  NQuorrel::C44Matrix m_matrix;
  NQuorrel::C3Vector m_position;
  float m_elapsed = 0.0f;
};
