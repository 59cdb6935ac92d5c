// A particle emitter of the second kind as the animation drives it: one setter per
// animated parameter (called only when its track changed) and the per-pass update.
//
// Why a link-time stand-in and not a function table: the emitters are objects the
// model's owner creates and hands to the animation, which only calls their members,
// many times a frame; the class is the interface. Its one implementation is chosen
// when linking: EffectsStandIn.cpp beside this header stores the values, the
// animation tests link a recorder instead, and the particle simulation will take
// the stand-in's place in this folder.
#pragma once

#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"

class CParticleEmitter2 {
public:
  void SetVisible(bool visible);
  void SetVariation(float v);
  void SetSpeed(float v);
  float GetEmissionRate() const;
  // Marks the next rise of the emission rate from 0 as a burst.
  void Burst();
  void SetEmissionRate(float v);
  void SetGravity(float v);
  void SetLatitude(float v);
  void SetLongitude(float v);
  void SetWidth(float v);
  void SetLength(float v);
  // Values of magnitude below 0.001 are stored as 0.
  void SetZSource(float v);
  void SetLifeSpan(float v);
  void Update(float seconds, const NQuorrel::C44Matrix& matrix, const NQuorrel::C3Vector& position);

  bool m_visible = false;
  bool m_burst = false;
  float m_variation = 0.0f, m_speed = 0.0f, m_rate = 0.0f, m_gravity = 0.0f, m_latitude = 0.0f, m_longitude = 0.0f,
        m_width = 0.0f, m_length = 0.0f, m_zSource = 0.0f, m_lifeSpan = 0.0f;
  NQuorrel::C44Matrix m_matrix;
  NQuorrel::C3Vector m_position;
  float m_elapsed = 0.0f;
};
