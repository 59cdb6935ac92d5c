// The emitters of the animation tests: real emitters whose calls are also logged, in
// order, into g_effectCalls ("what value").
#pragma once

#include <string>
#include <vector>

#include "Services/Effects/ParticleShapes.h"

extern std::vector<std::string> g_effectCalls;

// A plane emitter that logs the rate and shape values it is handed.
class CRecordingEmitter : public CPlaneParticleEmitter {
public:
  void SetEmissionRate(float v) override;
  void SetWidth(float v) override;
  void SetLength(float v) override;
  void SetLatitude(float v) override;
  void SetLongitude(float v) override;
};
