// Drawing the second-kind emitter: camera-facing or XY-plane quads with head and tail
// written into one stream buffer and drawn over a shared index buffer, unsorted or
// back to front, or one model draw per model particle; and the emitter's bounds.
#include <cmath>
#include <cstring>
#include <utility>

#include "Gx/GxApi/GxApi.h"
#include "Quorrel/CPriorityQ.h"
#include "Services/Effects/EffectManager.h"
#include "Services/Effects/EffectsModelCalls.h"
#include "Services/Effects/ParticleActivity.h"
#include "Services/Effects/ParticleSystem2.h"
#include "Services/Texture/Texture.h"

using NQuorrel::C2Vector;
using NQuorrel::CImVector;

namespace {

// Corners run upper left, lower left, upper right, lower right. The index pattern, the texture
// coordinates and the tail corners rely on this order.
const float kCornerX[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
const float kCornerY[4] = {1.0f, -1.0f, 1.0f, -1.0f};

// A particle waiting in the depth sort.
struct CSortableParticleRecord {
  float depth;
  uint32_t index;
};

// Puts the greatest view depth at the front of the queue: of depths 5 and 9, the 9 is popped and
// drawn first.
struct DeeperFirst {
  bool operator()(const CSortableParticleRecord& a, const CSortableParticleRecord& b) const {
    return a.depth >= b.depth;
  }
};

typedef NQuorrel::CPriorityQ<CSortableParticleRecord, DeeperFirst> SORTQUEUE;

// The drawing state of the emitter being drawn (one frame thread, one draw at a time).
C44Matrix g_particleView;
// Written by FillQuads for XY quads alone; for camera-facing quads the content is left over and
// not used.
C3Vector g_quadCorners[4];
uint32_t g_drawCount = 0;
// The device wants colours red first.
bool g_swapRedBlue = false;

// One queue serves all sorted draws, so each draw must leave it empty or its indices would be
// looked up in another emitter's pool.
SORTQUEUE& SortQueue() {
  static SORTQUEUE s_queue(0, 32);
  return s_queue;
}

// Both buffers hold the same pattern: quad k uses vertices 4k .. 4k+3 as (a, a+1, a+2)
// and (a+3, a+2, a+1).
void FillQuadIndices(CGxBuf* buf, uint32_t count) {
  uint16_t* out = static_cast<uint16_t*>(GxBufLock(buf));
  // Quad 1 gets 4, 5, 6 and 7, 6, 5. A count that is no multiple of 6 leaves its remainder
  // unwritten.
  for (uint32_t i = 0, a = 0; i + 6 <= count; i += 6, a += 4) {
    out[i + 0] = uint16_t(a), out[i + 1] = uint16_t(a + 1), out[i + 2] = uint16_t(a + 2);
    out[i + 3] = uint16_t(a + 3), out[i + 4] = uint16_t(a + 2), out[i + 5] = uint16_t(a + 1);
  }
  GxBufUnlock(buf, count * uint32_t(sizeof(uint16_t)));
}

// The registry makes the shared buffers (empty) with the random table.
CGxBuf* QuadIndices(uint32_t indicesPerParticle) {
  ParticleManagerGet();
  CGxBuf* buf = indicesPerParticle == 12 ? s_quadPairIndexBuffer : s_quadIndexBuffer;
  // The test runs at each draw, so a buffer that is no longer valid is filled again before use.
  if (!GxBufValid(buf))
    FillQuadIndices(buf, indicesPerParticle == 12 ? PARTICLE_QUAD_PAIR_INDICES : PARTICLE_QUAD_INDICES);
  return buf;
}

// Vectors are rows multiplied from the left, so the translation sits in the d row and A * B
// applies A first.
C44Matrix TranslationBy(const C3Vector& t) {
  C44Matrix m;
  m.d0 = t.x, m.d1 = t.y, m.d2 = t.z;
  return m;
}

// Leaves out the d row, so a direction is rotated and scaled but not moved.
C3Vector Direction(const C3Vector& v, const C44Matrix& m) {
  return C3Vector(v.x * m.a0 + v.y * m.b0 + v.z * m.c0, v.x * m.a1 + v.y * m.b1 + v.z * m.c1,
                  v.x * m.a2 + v.y * m.b2 + v.z * m.c2);
}

// v rotated by angle about the unit axis k.
C3Vector RotateAbout(const C3Vector& v, const C3Vector& k, float angle) {
  // Rodrigues' formula; an axis that is not of unit length would distort the result.
  float c = std::cos(angle), s = std::sin(angle);
  return v * c + Cross(k, v) * s + k * (Dot(k, v) * (1.0f - c));
}

// Writes quads in either vertex layout: position, the normal when lit, colour, one
// texture coordinate.
class CQuadWriter {
public:
  // The writer does not check for room: the caller's memory must hold VertexSize bytes for each
  // vertex written.
  CQuadWriter(void* out, bool lit) : m_out(static_cast<uint8_t*>(out)), m_lit(lit) {}
  // Position 12, colour 4 and texture coordinate 8 make 24 bytes; the normal adds 12. Quad must
  // advance by the same amounts.
  static uint32_t VertexSize(bool lit) { return lit ? 36u : 24u; }
  // Four corners, the cell's texture origin and the cell's size.
  void Quad(const C3Vector (&corners)[4], CImVector color, float u0, float v0, float du, float dv) {
    const float u[4] = {u0, u0, u0 + du, u0 + du}, v[4] = {v0, v0 + dv, v0, v0 + dv};
    uint8_t* out = m_out;
    for (uint32_t i = 0; i < 4; ++i) {
      float at[3] = {corners[i].x, corners[i].y, corners[i].z};
      memcpy(out, at, 12);
      out += 12;
      if (m_lit) {
        static const float kNormal[3] = {0.0f, 0.0f, 1.0f};
        memcpy(out, kNormal, 12);
        out += 12;
      }
      memcpy(out, &color, 4);
      float uv[2] = {u[i], v[i]};
      memcpy(out + 4, uv, 8);
      out += 12;
    }
    m_out = out;
    m_written += 4;
  }
  uint32_t Written() const { return m_written; }

private:
  uint8_t* m_out;
  bool m_lit;
  uint32_t m_written = 0;
};

// What a draw reads of its emitter, copied once so that the vertex stores do not make
// the compiler read it again for every particle.
struct QUADSTATE {
  // Take this copy after the emitter's quad axis is final, since later changes to the emitter are
  // not seen.
  explicit QUADSTATE(const CParticleEmitter2& e)
      : keys{e.m_particleKeys[0], e.m_particleKeys[1]},
        quadAxis(e.m_quadAxis),
        twinkleFps(e.m_twinkleFps),
        twinkleOnOff(e.m_twinkleOnOff),
        twinkleScaleMin(e.m_twinkleScaleMin),
        twinkleScaleRange(e.m_twinkleScaleRange),
        frameScale(e.m_frameScale),
        spin(e.m_spin),
        tailLength(e.m_tailLength),
        ooColumns(e.m_ooColumns),
        ooRows(e.m_ooRows),
        columnMask(e.m_columns - 1),
        columnShift(e.m_texColumnShift),
        state(e.m_state),
        flags(e.m_flags),
        flags2(e.m_flags2),
        twinkles(e.m_twinkleOnOff < 1.0f || e.m_twinkleScaleRange != 0.0f) {
    // The random table that TwinkleShown reads is made with the registry.
    if (twinkles) ParticleManagerGet();
  }
  CParticleKey keys[2];
  C3Vector quadAxis;
  float twinkleFps, twinkleOnOff, twinkleScaleMin, twinkleScaleRange, frameScale, spin, tailLength, ooColumns, ooRows;
  // Mask and shift split a cell number without dividing, which needs a power of two as the column
  // count.
  uint32_t columnMask, columnShift;
  uint8_t state, flags, flags2;
  bool twinkles;
};

// The twinkle of a particle: false when it is hidden now; r is its table value.
bool TwinkleShown(const QUADSTATE& e, float age, uint32_t n, float* r) {
  *r = 0.0f;
  if (!e.twinkles) return true;
  float steps = e.twinkleFps * age;
  // The clamp bounds the conversion to an integer, and a NaN falls to 0. At 10 steps a second, age
  // 0.37 gives step 3; the particle's index n then shifts the lookup so that neighbours do not
  // twinkle together.
  steps = steps > 0.0f ? (steps < 255.0f ? steps : 255.0f) : 0.0f;
  *r = s_randomTable[(uint32_t(steps) + n) % PARTICLE_RANDOM_TABLE_SIZE];
  // With an on-off value of 0.75 a particle is hidden while its table value is above 0.75; from 1
  // up nothing is hidden.
  return !(e.twinkleOnOff < 1.0f && *r > e.twinkleOnOff);
}

float DrawScale(const QUADSTATE& e, float scale, float r) {
  // A range of 0.5 over a minimum of 0.75 turns a table value of 0.5 into a factor of 1. With a
  // range of 0 the minimum is not applied either.
  if (e.twinkleScaleRange != 0.0f) scale *= e.twinkleScaleRange * r + e.twinkleScaleMin;
  if (e.flags & CParticleEmitter2::EMIT_INHERIT_SCALE) scale *= e.frameScale;
  return scale;
}

// With 4 columns, cell 6 is column 6 & 3 = 2 and row 6 >> 2 = 1, so u is 0.5 and v is one row
// height.
void CellOrigin(const QUADSTATE& e, uint32_t cell, float* u, float* v) {
  *u = float(cell & e.columnMask) * e.ooColumns;
  *v = float(cell >> e.columnShift) * e.ooRows;
}

// The quads of one particle; false when its twinkle hides it.
inline bool WriteParticle(const QUADSTATE& e, const C44Matrix& m, const C3Vector (&quadCorners)[4], const CParticle2& p,
                          uint32_t n, CQuadWriter& out) {
  float r;
  // Leaves before anything is written, so hidden particles take no room and the vertex count
  // covers the shown ones alone.
  if (!TwinkleShown(e, p.age, n, &r)) return false;
  CParticleKey::VALUES k = e.keys[p.phase & 1].Interpolate(p.age);
  CImVector color = k.color;
  if (g_swapRedBlue) std::swap(color.b, color.r);
  float scale = DrawScale(e, k.scale, r);
  const C3Vector& q = p.position;
  // The centre goes to view space once; the corners are then offsets from it, which makes the
  // plain quads face the camera.
  C3Vector at(q.x * m.a0 + q.y * m.b0 + q.z * m.c0 + m.d0, q.x * m.a1 + q.y * m.b1 + q.z * m.c1 + m.d1,
              q.x * m.a2 + q.y * m.b2 + q.z * m.c2 + m.d2);
  const float du = e.ooColumns, dv = e.ooRows;
  float u0, v0;
  C3Vector corners[4];
  if (e.state & CParticleEmitter2::STATE_HEAD) {
    CellOrigin(e, k.headCell, &u0, &v0);
    bool xy = e.flags & CParticleEmitter2::EMIT_XY_QUADS;
    if (e.spin == 0.0f) {
      for (uint32_t i = 0; i < 4; ++i)
        corners[i] = at + (xy ? quadCorners[i] * scale : C3Vector(kCornerX[i] * scale, kCornerY[i] * scale, 0.0f));
    } else {
      float angle = p.age * e.spin;
      // The index stays the same while the particle lives, so its direction of spin does too.
      if ((e.flags & CParticleEmitter2::EMIT_RANDOM_SIGN) && (n & 1)) angle = -angle;
      float c = std::cos(angle), s = std::sin(angle);
      for (uint32_t i = 0; i < 4; ++i)
        corners[i] = at + (xy ? RotateAbout(quadCorners[i], e.quadAxis, angle) * scale
                              : C3Vector((kCornerX[i] * c - kCornerY[i] * s) * scale,
                                         (kCornerY[i] * c + kCornerX[i] * s) * scale, 0.0f));
    }
    out.Quad(corners, color, u0, v0, du, dv);
  }
  if (e.state & CParticleEmitter2::STATE_TAIL) {
    CellOrigin(e, k.tailCell, &u0, &v0);
    float length = e.tailLength;
    // Length is a time, multiplied by the velocity below. At age 0.1 a tail of 0.5 is cut to 0.1,
    // so it does not reach back past the distance travelled at the present velocity.
    if ((e.flags2 & CParticleEmitter2::EMIT2_TAIL_GROWS) && p.age < length) length = p.age;
    C3Vector d = Direction(-p.velocity, m) * length;
    float planar = d.x * d.x + d.y * d.y;
    // The squared length in the view plane. Below about 0.028 units the tail has no dependable
    // direction and becomes a plain square; the negated test sends a NaN there too.
    if (!(planar >= 0.00077160494f)) {
      for (uint32_t i = 0; i < 4; ++i) corners[i] = at + C3Vector(kCornerX[i] * scale, kCornerY[i] * scale, 0.0f);
    } else {
      // (a, b) is the tail's view-plane direction at length scale, and (-b, a) lies across it. For
      // d = (3, 4) and scale 1 that is (0.6, 0.8) and (-0.8, 0.6), a band 2 wide. The texture's u
      // runs from the particle to the tail's end.
      float f = scale / std::sqrt(planar), a = d.x * f, b = d.y * f;
      C3Vector end = at + d;
      corners[0] = C3Vector(at.x - b, at.y + a, at.z), corners[1] = C3Vector(at.x + b, at.y - a, at.z);
      corners[2] = C3Vector(end.x - b, end.y + a, end.z), corners[3] = C3Vector(end.x + b, end.y - a, end.z);
    }
    out.Quad(corners, color, u0, v0, du, dv);
  }
  return true;
}

}  // namespace

void CParticleEmitter2::Render() {
  if (!m_live.Count()) return;
  {
    // The scope ends the activity before the children are drawn, as each child opens its own.
    CParticleActivity activity;
    if (m_particleKind == KIND_MODEL)
      DrawModels();
    else
      DrawQuads();
  }
  for (uint32_t i = 0; i < m_numChildren; ++i) m_children[i]->Render();
}

uint32_t CParticleEmitter2::QuadVertexSize(bool lit) { return CQuadWriter::VertexSize(lit); }

// DrawQuads sizes its buffer by this count and FillQuads stops at it, so the two must keep using
// the same one. An emitter with no vertex count set is taken as 4 per particle.
uint32_t CParticleEmitter2::DrawCount() const {
  uint32_t perParticle = m_vertsPerParticle ? m_vertsPerParticle : 4;
  uint32_t most = MAX_DRAW_VERTICES / perParticle;
  return m_live.Count() < most ? m_live.Count() : most;
}

// Writes up to DrawCount() particles and returns the vertices written. It also sets
// m_drawnParticles and m_drawnIndices, which DrawQuads reads afterwards.
uint32_t CParticleEmitter2::FillQuads(const C44Matrix& view, void* vertices, bool lit) {
  C44Matrix toEye = TranslationBy(-m_positionOffset) * view;
  bool modelSpace = m_flags & EMIT_MODEL_SPACE;
  // Model-space particles still need the emitter's world matrix; the others have it in their
  // positions already.
  g_particleView = modelSpace ? m_worldMatrix * toEye : toEye;
  if (m_flags & EMIT_XY_QUADS) {
    // The quad's plane follows the emitter in both cases, so the world matrix is added where
    // g_particleView lacks it.
    C44Matrix q = modelSpace ? g_particleView : m_worldMatrix * g_particleView;
    static const C3Vector kXY[4] = {{-1, 1, 0}, {-1, -1, 0}, {1, 1, 0}, {1, -1, 0}};
    for (uint32_t i = 0; i < 4; ++i) g_quadCorners[i] = Direction(kXY[i], q);
    // Row c is where the transform sends the z axis, the normal of the XY quad. It is scaled to
    // unit length for RotateAbout.
    C3Vector axis(q.c0, q.c1, q.c2);
    float length = axis.Mag();
    // A flattened transform has no plane normal to spin about: the view's z stands in.
    m_quadAxis = length > 1.19209290e-7f ? axis * (1.0f / length) : C3Vector(0.0f, 0.0f, 1.0f);
  }
  g_drawCount = DrawCount();
  g_swapRedBlue = GxCaps().m_colorFormat == 1;
  // Must follow the block above, which sets m_quadAxis.
  const QUADSTATE state(*this);
  const C44Matrix toView = g_particleView;
  C3Vector corners[4] = {g_quadCorners[0], g_quadCorners[1], g_quadCorners[2], g_quadCorners[3]};
  CQuadWriter out(vertices, lit);
  const CParticle2* pool = m_particleKind == KIND_MODEL ? m_modelParticles.Ptr() : m_particles.Ptr();
  if (m_state & STATE_SORTED) {
    SORTQUEUE& queue = SortQueue();
    // All live particles are queued, even beyond the draw limit, so that the deepest ones are
    // found; the nearest are those left out.
    for (uint32_t i = 0; i < m_live.Count(); ++i) {
      uint32_t index = m_live[i];
      queue.Push({(pool[index].position * g_particleView).z, index});
    }
    for (uint32_t i = 0; i < g_drawCount; ++i) {
      uint32_t index = queue.Pop().index;
      WriteParticle(state, toView, corners, pool[index], index, out);
    }
    // What one draw cannot hold is dropped, not left for the next emitter.
    queue.Remove(1, queue.Size());
  } else {
    for (uint32_t i = 0; i < g_drawCount; ++i) {
      uint32_t index = m_live[i];
      WriteParticle(state, toView, corners, pool[index], index, out);
    }
  }
  uint32_t perParticle = m_vertsPerParticle ? m_vertsPerParticle : 4;
  // Twinkle may have hidden some. Of 20 particles with head and tail, 3 hidden leave 136 vertices,
  // so 17 particles and 204 indices.
  m_drawnParticles = out.Written() / perParticle;
  m_drawnIndices = (m_indicesPerParticle == 12 ? 12u : 6u) * m_drawnParticles;
  return out.Written();
}

void CParticleEmitter2::DrawQuads() {
  C44Matrix view;
  GxXformView(&view);
  // FillQuads writes view-space positions, so the device must not apply the view again; each way
  // out puts it back.
  GxXformSetView(C44Matrix());
  GxRsPush();
  CGxTex* texture = m_texture ? TextureGetGxTex(m_texture, 0, nullptr) : nullptr;
  // Without a texture nothing is drawn, and the pushed state and the view are restored first.
  if (!texture) {
    GxRsPop();
    GxXformSetView(view);
    return;
  }
  GxRsSet(GxRs_Texture0, static_cast<void*>(texture));
  GxRsSet(GxRs_BlendingMode, int32_t(m_blendMode));
  GxRsSet(GxRs_Culling, 0);
  GxRsSet(GxRs_Lighting, int32_t(m_renderFlags & RENDER_LIT ? 1 : 0));
  GxRsSet(GxRs_Fog, int32_t(m_renderFlags & RENDER_FOGGED ? 1 : 0));
  GxRsSet(GxRs_DepthWrite, int32_t(m_renderFlags & RENDER_DEPTH_WRITE ? 1 : 0));
  bool lit = m_renderFlags & RENDER_LIT;
  uint32_t size = QuadVertexSize(lit), perParticle = m_vertsPerParticle ? m_vertsPerParticle : 4;
  // Room for the most that can be drawn; the unlock below reports the bytes really written.
  CGxBuf* vertices = GxBufStream(GxPoolTarget_Vertex, size, DrawCount() * perParticle);
  uint32_t written = FillQuads(view, GxBufLock(vertices), lit);
  GxBufUnlock(vertices, written * size);
  // Zero when all particles are hidden. The division and written - 1 below depend on this test.
  if (m_drawnParticles) {
    GxPrimVertexBuf(vertices, lit ? GxVBF_PNCT0 : GxVBF_PCT0);
    CGxBatch batch{};
    batch.m_primType = GxPrim_Triangles;
    // The quotient gives back 6 or 12, which picks the matching index buffer.
    batch.m_start = GxPrimIndexBuf(QuadIndices(m_drawnIndices / m_drawnParticles));
    batch.m_count = uint16_t(m_drawnIndices);
    batch.m_minIndex = 0;
    batch.m_maxIndex = uint16_t(written - 1);
    GxPrimDrawBatch(&batch);
  }
  GxRsPop();
  GxXformSetView(view);
}

void CParticleEmitter2::DrawModels() {
  const EFFECTSMODELCALLS& calls = EffectsModelCalls();
  if (!m_model) return;
  C44Matrix view;
  GxXformView(&view);
  bool modelSpace = m_flags & EMIT_MODEL_SPACE;
  const CParticle2_Model* pool = m_modelParticles.Ptr();
  const QUADSTATE state(*this);
  // The particles share one model handle, so each is placed, tinted and drawn before the next one
  // overwrites those settings.
  auto draw = [&](uint32_t index) {
    const CParticle2_Model& p = pool[index];
    float r;
    if (!TwinkleShown(state, p.age, index, &r)) return;
    CParticleKey::VALUES k = m_particleKeys[p.phase & 1].Interpolate(p.age);
    float scale = DrawScale(state, k.scale, r);
    C44Matrix m;
    m.Rotate(p.orientation);
    // Scaling just the rotation rows, before the position is set, keeps the scale from moving the
    // particle.
    m.a0 *= scale, m.a1 *= scale, m.a2 *= scale;
    m.b0 *= scale, m.b1 *= scale, m.b2 *= scale;
    m.c0 *= scale, m.c1 *= scale, m.c2 *= scale;
    m.d0 = p.position.x, m.d1 = p.position.y, m.d2 = p.position.z;
    if (modelSpace) m = m * m_worldMatrix;
    // The model call takes a matrix relative to the eye position, which is passed beside it.
    m.d0 -= m_positionOffset.x, m.d1 -= m_positionOffset.y, m.d2 -= m_positionOffset.z;
    if (calls.modelSetWorldTransform) calls.modelSetWorldTransform(m_model, m, 1.0f, m_positionOffset, C3Vector(), -1);
    if (calls.modelSetGeosetTint) calls.modelSetGeosetTint(m_model, k.color.r, k.color.g, k.color.b, 0);
    if (calls.modelSetAlpha) calls.modelSetAlpha(m_model, k.color.a, GxBlend_Alpha, 1);
    if (calls.modelRenderNow) calls.modelRenderNow(m_model, nullptr, 0);
  };
  if (!(m_state & STATE_SORTED)) {
    // No vertex limit applies here, so the whole live list is gone through.
    for (uint32_t i = 0; i < m_live.Count(); ++i) draw(m_live[i]);
    return;
  }
  // The position offset is left out: it would shift all depths by the same amount and not change
  // their order.
  C44Matrix toView = modelSpace ? m_worldMatrix * view : view;
  SORTQUEUE& queue = SortQueue();
  for (uint32_t i = 0; i < m_live.Count(); ++i) {
    uint32_t index = m_live[i];
    queue.Push({(pool[index].position * toView).z, index});
  }
  while (queue.Size()) draw(queue.Pop().index);
}

// Builds a sphere from the live particles and the children, then converts it to the emitter's own
// space at the end.
void CParticleEmitter2::GetBounds(C3Vector& centre, float& radius) {
  if (!m_live.Count()) {
    // This point becomes the origin in the final conversion; children can still widen it.
    centre = C3Vector(m_worldMatrix.d0, m_worldMatrix.d1, m_worldMatrix.d2);
    radius = 0.0f;
  } else {
    C3Vector lo = LiveParticle(0).position, hi = lo;
    for (uint32_t i = 1; i < m_live.Count(); ++i) {
      const C3Vector& p = LiveParticle(i).position;
      lo = C3Vector(std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z));
      hi = C3Vector(std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z));
    }
    // The middle of the box, not the average position, so a dense cluster does not pull it aside.
    // With particles at x 0 and 10 and scales 1 and 3, the centre is 5 and the radius 8.
    centre = (lo + hi) * 0.5f;
    radius = 0.0f;
    for (uint32_t i = 0; i < m_live.Count(); ++i) {
      const CParticle2& p = LiveParticle(i);
      float s = m_particleKeys[p.phase & 1].Scale(p.age);
      // Takes the twinkle at a table value of 1 rather than its present one, so the bounds do not
      // flicker with it.
      if (m_twinkleScaleRange != 0.0f) s *= m_twinkleScaleRange + m_twinkleScaleMin;
      if (m_flags & EMIT_INHERIT_SCALE) s *= m_frameScale;
      radius = std::fmax(radius, (p.position - centre).Mag() + s);
    }
    C3Vector modelCentre;
    float modelRadius;
    const EFFECTSMODELCALLS& calls = EffectsModelCalls();
    // The order of the tests matters: modelRadius has no value unless the call was made and
    // returned true.
    if (m_particleKind == KIND_MODEL && m_model && calls.modelGetCurrentBounds &&
        calls.modelGetCurrentBounds(m_model, &modelCentre, &modelRadius))
      radius += modelRadius;
  }
  for (uint32_t i = 0; i < m_numChildren; ++i) {
    CParticleEmitter2* child = m_children[i];
    C3Vector c;
    float r;
    child->GetBounds(c, r);
    // A child reports bounds in its own space, so its world matrix and scale undo that conversion
    // first.
    c = c * child->m_worldMatrix;
    r *= child->m_frameScale;
    // The centre stays and the radius grows: a child 4 away with radius 2 needs at least 6.
    radius = std::fmax(radius, (c - centre).Mag() + r);
  }
  // A transform of no scale has no inverse: its bounds stay a point at the emitter.
  if (!(std::fabs(m_frameScale) > 2.3841858e-7f) || !std::isfinite(m_frameScale)) {
    centre = C3Vector();
    radius = 0.0f;
    return;
  }
  centre = centre * m_worldMatrix.AffineInverseScaled(m_frameScale);
  // A radius of 6 under a frame scale of 2 is 3 in the emitter's space.
  radius /= m_frameScale;
}
