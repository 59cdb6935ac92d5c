/*
 * Checks the starting density, then stores values below, inside and above the range, NaN and
 * infinity included, and reads each back.
 */
#include "Services/Particle/ParticleDensity.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ParticleDensity, ClampedToZeroToOne) {
  EXPECT_EQ(ParticleGetDensity(), 1.0f);  // before anything sets it
  struct Case {
    float in, stored;
  } cases[] = {{-0.5f, 0.0f}, {1.7f, 1.0f}, {0.1f, 0.1f}, {NAN, 0.0f}, {INFINITY, 1.0f}, {1.0f, 1.0f}};
  for (const Case& c : cases) {
    ParticleSetDensity(c.in);
    EXPECT_EQ(ParticleGetDensity(), c.stored) << c.in;
  }
}
