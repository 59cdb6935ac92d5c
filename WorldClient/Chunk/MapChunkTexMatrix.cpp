/*
 * Builds the matrix that takes camera-relative positions to a chunk's texture grid, and the
 * offsets of animated layers, both measured by the y of the chunk's second vertex.
 */
#include "MapChunkTexMatrix.h"

#include <utility>

#include "MapChunk.h"
#include "WorldState.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;

C44Matrix MapChunkTexMatrix(const CMapChunk* chunk, const C3Vector& camera, float scale) {
  float k = scale / chunk->m_vertices[1].y;
  C44Matrix m;
  m.Scale(k);
  // Rows exchanged: u follows y (the chunk's columns), v follows x (its rows).
  std::swap(m.a0, m.b0);
  std::swap(m.a1, m.b1);
  m.Translate(camera - chunk->m_chunkPosition);
  return m;
}

float MapChunkAnimDivisor(uint32_t speedIndex) {
  static const float s_divisors[8] = {64.0f, 48.0f, 32.0f, 16.0f, 8.0f, 4.0f, 2.0f, 1.0f};
  return s_divisors[speedIndex & 7];
}

C3Vector MapChunkLayerAnimOffset(const CMapChunk* chunk, uint32_t flags) {
  const float* offset = CWorldState::s_texAnimOffsets[flags & 7];
  // With flags 0x1A the low bits choose offset 2 and the speed index 3 gives divisor 16, so the
  // step is -y / 16.
  float step = -chunk->m_vertices[1].y / MapChunkAnimDivisor((flags >> 3) & 7);
  return C3Vector(offset[0] * step, offset[1] * step, offset[2] * step);
}
