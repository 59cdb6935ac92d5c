// A struck unit's flinch: the model gives way along the line to its attacker and
// rolls a little, out and back within half a second. Only the drawn model moves; the
// unit's own position stays where the server put it.
#include <cmath>

#include "Movement.h"
#include "ObjectClasses.h"
#include "Quorrel/CRandom.h"

namespace {

const uint32_t kFlinchMs = 500;
// How far the model gives way at the height of the flinch, and its largest roll.
const float kFlinchPush = 0.15f;
const float kFlinchMaxTilt = 0.1f;  // radians, either way
const float kPi = 3.14159265f;

NQuorrel::CRandom s_random;

}  // namespace

void CGUnit_C::StartHitFlinch(const NQuorrel::C3Vector& attacker, uint32_t side) {
  NQuorrel::C3Vector position = GetPosition();
  float dx = attacker.x - position.x, dy = attacker.y - position.y;
  float length = std::sqrt(dx * dx + dy * dy);
  // An attacker standing on the unit is taken to be in front of it.
  if (length < 0.001f) {
    float facing = GetRenderFacing();
    dx = std::cos(facing);
    dy = std::sin(facing);
    length = 1.0f;
  }
  float toward = side == 1 ? kFlinchPush : -kFlinchPush;
  m_flinchPush = NQuorrel::C3Vector(dx / length * toward, dy / length * toward, 0.0f);
  float roll;
  NQuorrel::CRandom::FillUniformSigned(&roll, 1, s_random);
  m_flinchTilt = roll * kFlinchMaxTilt;
  m_flinchStart = MovementNow();
}

void CGUnit_C::ApplyHitFlinch(NQuorrel::C44Matrix* matrix) const {
  if (m_flinchPush.x == 0.0f && m_flinchPush.y == 0.0f) return;
  uint32_t elapsed = MovementNow() - m_flinchStart;
  if (elapsed >= kFlinchMs) return;
  // Out to the full push halfway through, and back.
  float pulse = std::sin(kPi * float(elapsed) / float(kFlinchMs));
  NQuorrel::C3Vector feet = GetPosition();
  const NQuorrel::C3Vector& axis = m_flinchPush;
  // Rolled about the push's line through the feet, then pushed.
  NQuorrel::C44Matrix flinch;
  flinch.Translate(feet + m_flinchPush * pulse);
  flinch.Rotate(m_flinchTilt * pulse, axis, false);
  flinch.Translate(NQuorrel::C3Vector(-feet.x, -feet.y, -feet.z));
  *matrix = *matrix * flinch;
}
