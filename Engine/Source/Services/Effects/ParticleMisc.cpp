// The world's ground query for projected particles.
#include "Services/Effects/IParticleMisc.h"

namespace {

PARTICLEGROUNDCALLBACK s_ground = nullptr;
float s_halfHeight = 0.0f;

}  // namespace

void ParticleSetGroundCallback(PARTICLEGROUNDCALLBACK callback, float halfHeight) {
  s_ground = callback;
  s_halfHeight = halfHeight;
}

bool ParticleGroundHeight(const NQuorrel::C3Vector& position, float* height) {
  // Without a callback there is no ground, and height is left untouched, as when the query finds
  // nothing.
  if (!s_ground) return false;
  // The query runs upwards through the position: z 10 with a half height of 5 searches from 5 to
  // 15.
  NQuorrel::C3Vector start(position.x, position.y, position.z - s_halfHeight);
  NQuorrel::C3Vector end(position.x, position.y, position.z + s_halfHeight);
  float h = 0.0f;
  if (!s_ground(start, end, &h)) return false;
  *height = h;
  return true;
}
