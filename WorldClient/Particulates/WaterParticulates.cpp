/*
 * Keeps a cloud of specks at positions relative to the camera and turns the ones in view into
 * textured quads. Initialize has to run first, because scattering and choosing a current both draw
 * from the generator it stores. The mode set by a scatter then steers the rest: it picks the atlas
 * cells, the kind of drift in Update and the fog in Render. Update shifts and wraps the positions,
 * and Render has BuildQuads rotate them into view space and fill the stream buffers.
 */
#include "WaterParticulates.h"

#include <cmath>
#include <cstring>

#include "Base/Handle.h"
#include "Base/Status.h"
#include "Gx/GxApi/GxApi.h"
#include "SErr.h"
#include "Services/SysMsg/SysMsg.h"
#include "Services/Texture/Texture.h"

namespace {

// Five cells of 51 texels span 255 of the 256, so column 4 ends at 0.996 and stays inside the
// texture.
constexpr float CELL = 51.0f / 256.0f;
constexpr float PI = 3.14159265358979f;

// Column and row of the thirteen atlas cells.
const uint8_t s_cellPos[13][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1},
                                  {3, 1}, {4, 0}, {0, 2}, {1, 2}, {2, 2}, {3, 2}};
// A row for each mode. Cell 8 is in no row, since WaterParticleCell gives it to particle 0 alone.
const uint8_t s_modeCells[4][8] = {
    {0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7}, {9, 10, 11, 12, 9, 10, 11, 12}, {0, 0, 0, 0, 0, 0, 0, 0}};
const float s_corners[4][2] = {{-0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};

// [0, 1): the low 23 bits of a draw as the mantissa of a number in [1, 2), less 1.
float Unit(NQuorrel::CRandom& random) {
  // 0x3F800000 is the bit pattern of 1.0f. Mantissa bits 0x400000 make 1.5, so the result is 0.5;
  // 1 itself is never reached.
  uint32_t bits = 0x3F800000u | (CRandomNextUInt32(random) & 0x7FFFFFu);
  float f;
  memcpy(&f, &bits, 4);
  return f - 1.0f;
}

// [-1, 1]: the same mantissa, on the side the draw's top bit picks.
float Signed(NQuorrel::CRandom& random) {
  // One draw supplies both magnitude and sign, from separate bits. With f at 1.5 the result is 0.5
  // or -0.5, and with f at 1 it is 1 or -1; zero never comes out.
  uint32_t r = CRandomNextUInt32(random);
  uint32_t bits = 0x3F800000u | (r & 0x7FFFFFu);
  float f;
  memcpy(&f, &bits, 4);
  return (r & 0x80000000u) ? 2.0f - f : f - 2.0f;
}

// Shifts by one box at most, so value must lie within one and a half boxes of zero to end up
// inside. In a box of 10, 5.3 becomes -4.7.
float Wrap(float value, float box) {
  if (value > box * 0.5f) {
    return value - box;
  }
  if (value < -box * 0.5f) {
    return value + box;
  }
  return value;
}

}  // namespace

// Particles after the first cycle through their row: in mode 2, index 3 gives cell 11 and index 11
// gives it again.
uint32_t WaterParticleCell(uint32_t mode, uint32_t index) {
  return index == 0 ? 8 : s_modeCells[mode & 3][(index - 1) % 8];
}

void CWaterParticulates::Initialize(float size, float boxSize, const char* textureName, NQuorrel::CRandom* random) {
  BRASK_ASSERT(random && textureName);
  m_random = random;
  for (PARTICLE& p : m_particles) {
    p.position = NQuorrel::C3Vector(0, 0, 0);
  }
  // If the first enabled Update finds the camera more than a box length from the origin, it counts
  // as a jump and scatters the cloud anew.
  m_lastCamera = NQuorrel::C3Vector(0, 0, 0);
  m_enabled = false;
  m_currentDir = NQuorrel::C3Vector(0, 0, 0);
  // Must be null before LoadTexture, which releases whatever handle it finds here.
  m_texture = nullptr;
  m_count = MAX_PARTICLES;
  m_size = size;
  m_boxSize = boxSize;
  LoadTexture(textureName);
  Randomize(1);
  NewCurrent();
}

// Clearing the handle makes a second call harmless and lets LoadTexture call this whether or not a
// texture is held.
void CWaterParticulates::Destroy() {
  if (m_texture) {
    HandleRelease(m_texture);
    m_texture = nullptr;
  }
}

void CWaterParticulates::SetDensity(float percent) {
  BRASK_VALIDATE(percent >= 0.0f && percent <= 1.0f, "percent >= 0.0f && percent <= 1.0f");
  // The fraction is cut off. Particles past the new count are neither moved nor drawn, and keep
  // their place until the count rises again or a scatter reaches them.
  m_count = uint32_t(percent * float(MAX_PARTICLES));
}

void CWaterParticulates::LoadTexture(const char* textureName) {
  Destroy();
  CStatus status;
  m_texture = TextureCreate(textureName, CGxTexFlags(GxTex_LinearMipNearest, 0, 0, 0, 0, 0, 1), &status, 1);
  SysMsgAddStatus(status, 2);
}

void CWaterParticulates::Randomize(uint32_t mode) {
  for (uint32_t i = 0; i < m_count; ++i) {
    PARTICLE& p = m_particles[i];
    // Unit gives 0 to 1, so a box of 10 yields -5 up to just under 5: a draw of 0.75 lands at 2.5.
    p.position.x = Unit(*m_random) * m_boxSize - m_boxSize / 2;
    p.position.y = Unit(*m_random) * m_boxSize - m_boxSize / 2;
    p.position.z = Unit(*m_random) * m_boxSize - m_boxSize / 2;
    p.size = Unit(*m_random) * m_size + m_size * 0.5f;
  }
  m_mode = mode & 3;
}

void CWaterParticulates::SelectLiquid(uint32_t liquidType) {
  // 15 has to be excluded by name, because its low two bits are 3 as well and would otherwise
  // disable the cloud.
  if (liquidType != 15 && (liquidType & 3) == 3) {
    m_enabled = false;
  } else if (liquidType != m_liquidType && liquidType != 15) {
    Randomize(liquidType);
    SetSize((liquidType & 3) == 2 ? 1.0f / 9.0f : 1.0f / 36.0f);
    m_enabled = true;
  }
  // Stored on every call, so a repeated type does nothing, while the sequence 1, 15, 1 scatters
  // again on the second 1.
  m_liquidType = liquidType;
}

void CWaterParticulates::NewCurrent() {
  float a1 = PI * Signed(*m_random);
  float a2 = PI * Signed(*m_random);
  // A direction on the sphere, folded to z of at least 0 and flattened to a quarter of its height,
  // so currents run mostly sideways. The length cannot fall below 0.25, which keeps the division
  // below valid.
  NQuorrel::C3Vector dir(std::sin(a1) * std::cos(a2), std::sin(a1) * std::sin(a2), std::fabs(std::cos(a1)) * 0.25f);
  float length = dir.Mag();
  BRASK_ASSERT(length > 1.1920929e-7f);
  m_currentDir = dir * (1.0f / length);
  m_currentPhase = 0.0f;
  m_currentFreq = 0.0125f + Unit(*m_random) * 0.0125f;
  m_currentAmp = 0.005f + Unit(*m_random) * 0.005f;
}

void CWaterParticulates::Update(const NQuorrel::C3Vector& camera, float elapsedSec) {
  if (!m_enabled) {
    return;
  }
  // The camera's motion reversed: added to the relative positions, it makes the specks stand still
  // in the world. m_lastCamera is not kept up while disabled, so the first update afterwards sees
  // the whole distance travelled meanwhile.
  NQuorrel::C3Vector d = m_lastCamera - camera;
  m_lastCamera = camera;
  // This also keeps the camera's shift on each axis within one box, which Wrap's single correction
  // relies on.
  if (d.SquaredMag() > m_boxSize * m_boxSize) {
    // The camera jumped: a new cloud rather than one streaming past.
    Randomize(m_mode);
    d = NQuorrel::C3Vector(0, 0, 0);
  }
  NQuorrel::C3Vector drift(0, 0, 0);
  if (m_mode <= 1) {
    m_currentPhase += elapsedSec;
    float b = m_currentPhase * m_currentFreq;
    // Half a sine cycle rises from zero and returns to it, so a new direction takes over while the
    // drift is nil. At a frequency of 0.0125 the peak comes at 20 seconds and the change at 40.
    if (b > 0.5f) {
      NewCurrent();
      b = 0.0f;
    }
    drift = m_currentDir * (std::sin(2.0f * PI * b) * m_currentAmp);
  } else if (m_mode == 2) {
    drift = NQuorrel::C3Vector(0, 0, -0.02f * elapsedSec);
  }
  NQuorrel::C3Vector move = d + drift;
  for (uint32_t i = 0; i < m_count; ++i) {
    NQuorrel::C3Vector& p = m_particles[i].position;
    p.x = Wrap(p.x + move.x, m_boxSize);
    p.y = Wrap(p.y + move.y, m_boxSize);
    p.z = Wrap(p.z + move.z, m_boxSize);
  }
}

uint32_t CWaterParticulates::BuildQuads(const NQuorrel::C44Matrix& m, VERTEX* vertices, uint16_t* indices) const {
  uint32_t quads = 0;
  for (uint32_t i = 0; i < m_count && quads < MAX_QUADS; ++i) {
    const PARTICLE& p = m_particles[i];
    // Rotation only: the positions are relative to the camera already.
    NQuorrel::C3Vector v(p.position.x * m.a0 + p.position.y * m.b0 + p.position.z * m.c0,
                         p.position.x * m.a1 + p.position.y * m.b1 + p.position.z * m.c1,
                         p.position.x * m.a2 + p.position.y * m.b2 + p.position.z * m.c2);
    // A 90 degree view pyramid, tested on the centre alone: (1, 0, 2) passes and (3, 0, 2) does
    // not. A quad whose centre is just outside is dropped whole.
    if (!(v.z > 0 && -v.z < v.x && v.x < v.z && -v.z < v.y && v.y < v.z)) {
      continue;
    }
    const uint8_t* cell = s_cellPos[WaterParticleCell(m_mode, i)];
    // Cell 5 is column 1, row 1, so both coordinates run from 0.199 to 0.398.
    float u0 = cell[0] * CELL, v0 = cell[1] * CELL, u1 = (cell[0] + 1) * CELL, v1 = (cell[1] + 1) * CELL;
    const float uv[4][2] = {{u0, v0}, {u0, v1}, {u1, v0}, {u1, v1}};
    VERTEX* out = vertices + quads * 4;
    for (uint32_t k = 0; k < 4; ++k) {
      // The corners are offset along the view's own x and y, which makes the quad face the camera.
      // size is the full edge length.
      out[k].position = NQuorrel::C3Vector(v.x + s_corners[k][0] * p.size, v.y + s_corners[k][1] * p.size, v.z);
      out[k].color = 0xFFFFFFFFu;
      out[k].texCoord = NQuorrel::C2Vector(uv[k][0], uv[k][1]);
    }
    uint16_t a = uint16_t(quads * 4);
    // Two triangles sharing the diagonal, both wound the same way. The third quad gets 8, 9, 10,
    // 11, 10, 9.
    const uint16_t quad[6] = {a, uint16_t(a + 1), uint16_t(a + 2), uint16_t(a + 3), uint16_t(a + 2), uint16_t(a + 1)};
    memcpy(indices + quads * 6, quad, sizeof(quad));
    ++quads;
  }
  return quads;
}

void CWaterParticulates::Render() {
  if (!m_enabled) {
    return;
  }
  // Sized for the most quads possible, since the real number is known only after BuildQuads has
  // filled the locked memory.
  CGxBuf* vertexBuf = GxBufStream(GxPoolTarget_Vertex, sizeof(VERTEX), MAX_QUADS * 4);
  CGxBuf* indexBuf = GxBufStream(GxPoolTarget_Index, 2, MAX_QUADS * 6);
  auto* vertices = static_cast<VERTEX*>(GxBufLock(vertexBuf));
  auto* indices = static_cast<uint16_t*>(GxBufLock(indexBuf));
  NQuorrel::C44Matrix view;
  GxXformView(&view);
  // The vertices come out already in view space, so the device's view must not be applied to them
  // again. The saved one is put back at the end even when nothing was drawn.
  GxXformSetView(NQuorrel::C44Matrix());
  uint32_t quads = BuildQuads(view, vertices, indices);
  GxBufUnlock(vertexBuf, quads * 4 * uint32_t(sizeof(VERTEX)));
  GxBufUnlock(indexBuf, quads * 6 * 2);
  // With no quads, maxIndex would wrap round to 0xFFFFFFFF.
  if (quads) {
    uint32_t count = quads * 6;
    uint32_t maxIndex = quads * 4 - 1;
    BRASK_VALIDATE(count < 0x10000, "count < 0x10000");
    BRASK_VALIDATE(maxIndex < 0x10000, "count ? maxIndex < 0x10000 : 1");
    GxRsPush();
    GxRsSet(GxRs_Texture0, static_cast<void*>(TextureGetGxTex(m_texture, 1, nullptr)));
    GxRsSet(GxRs_BlendingMode, int32_t(GxBlend_Alpha));
    GxRsSet(GxRs_Fog, int32_t(m_mode == 2 ? 1 : 0));
    // The quads are blended and unsorted; writing depth would let the clear parts of one hide
    // others behind it.
    GxRsSet(GxRs_DepthWrite, int32_t(0));
    GxRsSet(GxRs_Lighting, int32_t(0));
    GxPrimVertexBuf(vertexBuf, GxVBF_PCT0);
    GxPrimIndexBuf(indexBuf);
    CGxBatch batch = {GxPrim_Triangles, 0, uint16_t(count), 0, uint16_t(maxIndex), 0};
    GxPrimDrawBatch(&batch);
    GxRsPop();
  }
  GxXformSetView(view);
}
