// Brackets the particle work (simulation and drawing) as its own share of the frame
// in the activity display.
#pragma once

#include "Base/Activity.h"

struct CParticleActivity {
  CParticleActivity() { ActivityPush(ACTIVITY_PARTICLE); }
  ~CParticleActivity() { ActivityPop(ACTIVITY_PARTICLE); }
  CParticleActivity(const CParticleActivity&) = delete;
  CParticleActivity& operator=(const CParticleActivity&) = delete;
};
