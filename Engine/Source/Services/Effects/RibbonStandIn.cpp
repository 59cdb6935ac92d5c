// The ribbon emitter's stand-in: the values are stored until the ribbon simulation is
// put behind these calls.
#include "Services/Effects/RibbonEmitter.h"

void CRibbonEmitter::SetEmitting(bool on) { m_emitting = on; }
void CRibbonEmitter::SetAbove(float v) { m_above = v; }
void CRibbonEmitter::SetBelow(float v) { m_below = v; }
void CRibbonEmitter::SetTextureSlot(uint32_t slot) { m_textureSlot = slot; }
void CRibbonEmitter::SetColor(float r, float g, float b) { m_color[0] = r, m_color[1] = g, m_color[2] = b; }
void CRibbonEmitter::SetAlpha(float v) { m_alpha = v; }
void CRibbonEmitter::SetTransform(const NQuorrel::C44Matrix& matrix, const NQuorrel::C3Vector& position) {
  m_matrix = matrix, m_position = position;
}
void CRibbonEmitter::Update(float seconds, int32_t) { m_elapsed = seconds; }
