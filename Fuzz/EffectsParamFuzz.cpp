// libFuzzer harness of the second-kind particle emitters: the input is read as a list
// of calls with any floats (not-a-number and infinities included), cell counts, keys,
// flags, spline points and time steps, handed to the setters, Update, UpdateDeferred,
// Render on a recording device, FillQuads, GetBounds, children and clones. After each
// call the live and free stacks must partition the pool and the pool stay within its
// limit. Any crash, sanitizer report or fatal assertion is a fault.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Base/Handle.h"
#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "Gx/GxApi/GxApi.h"
#include "Services/Effects/EffectManager.h"
#include "Services/Effects/ParticleShapes.h"
#include "Services/Particle/ParticleDensity.h"
#include "Services/Texture/Texture.h"

namespace {

class CReader {
public:
  CReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  bool More() const { return m_at < m_size; }
  uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
  uint32_t U32() {
    uint32_t v = 0;
    for (uint32_t i = 0; i < 4; ++i) v |= uint32_t(Byte()) << (8 * i);
    return v;
  }
  float Float() {
    uint32_t bits = U32();
    float f;
    memcpy(&f, &bits, sizeof f);
    return f;
  }
  C3Vector Vector() {
    float x = Float(), y = Float();
    return C3Vector(x, y, Float());
  }

private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_at = 0;
};

HTEXTURE s_texture = nullptr;
// Model particles with a handle that is no model: the harness installs no model
// calls, so the emitters only hold references to it and pass it on to the empty table.
HMODEL Model() {
  static const HMODEL model = HandleFromObject<HMODEL>(new CHandleObject);
  return model;
}

CParticleEmitter2* NewShape(uint8_t kind) {
  switch (kind % 3) {
    case 0: return new CPlaneParticleEmitter;
    case 1: return new CSphereParticleEmitter;
    default: return new CSplineParticleEmitter;
  }
}

void Check(const CParticleEmitter2& e) {
  uint32_t pool = e.PoolSize();
  if (pool > CParticleEmitter2::MAX_PARTICLES) abort();
  if (e.m_live.Count() + e.m_free.Count() != pool) abort();
  std::vector<uint8_t> seen(pool, 0);
  for (uint32_t i = 0; i < e.m_live.Count(); ++i)
    if (e.m_live[i] >= pool || seen[e.m_live[i]]++) abort();
  for (uint32_t i = 0; i < e.m_free.Count(); ++i)
    if (e.m_free[i] >= pool || seen[e.m_free[i]]++) abort();
  for (uint32_t i = 0; i < e.NumChildren(); ++i) Check(*e.GetChild(i));
}

// An input may simulate at most this many 0.1-second steps in all. One long step
// of 16,384 particles with full children is legitimate but slow, so a few of them
// per input keep every case inside the fuzzer's time limit.
const uint32_t kStepBudget = 600;

bool SpendSteps(uint32_t& spent, float dt) {
  float steps = dt > 0.0f ? std::min(std::floor(dt * 10.0f), 255.0f) + 1.0f : 1.0f;
  if (spent + uint32_t(steps) > kStepBudget) return false;
  spent += uint32_t(steps);
  return true;
}

void Call(CParticleEmitter2*& e, CReader& in, uint32_t& steps) {
  switch (in.Byte() % 32) {
    case 0: e->SetSpeed(in.Float()); break;
    case 1: e->SetVariation(in.Float()); break;
    case 2: e->SetEmissionRate(in.Float()); break;
    case 3: e->SetGravity(in.Float()); break;
    case 4: e->SetLatitude(in.Float()); break;
    case 5: e->SetLongitude(in.Float()); break;
    case 6: e->SetWidth(in.Float()); break;
    case 7: e->SetLength(in.Float()); break;
    case 8: e->SetZSource(in.Float()); break;
    case 9: e->SetLifeSpan(in.Float()); break;
    case 10: e->SetVisible(in.Byte() & 1); break;
    case 11: e->Burst(); break;
    case 12: {
      uint32_t rows = in.U32();
      e->SetTextureCells(rows, in.U32());
      break;
    }
    case 13: {
      uint8_t b = in.Byte();
      e->SetHeadTail(b & 1, b & 2, in.Float(), b & 4);
      break;
    }
    case 14: {
      CParticleKey k;
      float start = in.Float();
      k.SetTimes(start, in.Float());
      k.SetColors(NQuorrel::CImVector(in.Byte(), in.Byte(), in.Byte(), in.Byte()),
                  NQuorrel::CImVector(in.Byte(), in.Byte(), in.Byte(), in.Byte()));
      int32_t a = int32_t(in.U32());
      k.SetHeadCells(a, int32_t(in.U32()));
      a = int32_t(in.U32());
      k.SetTailCells(a, int32_t(in.U32()));
      float s = in.Float();
      k.SetScales(s, in.Float());
      k.SetRepeat(in.Float());
      e->SetParticleKey(in.Byte(), k);
      break;
    }
    case 15: e->SetFlags(in.Byte()); break;
    case 16: e->SetFlags2(in.Byte() & uint8_t(~CParticleEmitter2::EMIT2_PROJECT)); break;
    case 17: {
      float fps = in.Float(), onOff = in.Float(), lo = in.Float();
      e->SetTwinkle(fps, onOff, lo, in.Float());
      break;
    }
    case 18: {
      uint32_t axis = in.Byte();
      float lo = in.Float();
      e->SetTumble(axis, lo, in.Float());
      break;
    }
    case 19: {
      C3Vector wind = in.Vector();
      e->SetWind(wind, in.Float());
      e->SetDrag(in.Float());
      e->SetSpin(in.Float());
      e->SetInheritVelocityScale(in.Float());
      break;
    }
    case 20: {
      float a = in.Float(), b = in.Float(), c = in.Float();
      e->SetFollowParams(a, b, c, in.Float());
      break;
    }
    case 21: {
      CParticleEmitter2* child = NewShape(in.Byte());
      if (!e->AddChild(child)) child->Release();
      break;
    }
    case 22: {
      if (e->m_emitterType != CParticleEmitter2::TYPE_SPLINE) break;
      std::vector<C3Vector> points(in.Byte() % 17);
      for (C3Vector& p : points) p = in.Vector();
      static_cast<CSplineParticleEmitter*>(e)->SetSplinePoints(points.data(), uint32_t(points.size()));
      break;
    }
    case 23:
    case 24: {
      float dt = in.Float();
      if (!SpendSteps(steps, dt)) break;
      C44Matrix m;
      uint8_t form = in.Byte();
      if (form & 1) {
        float* f = &m.a0;
        for (uint32_t i = 0; i < 16; ++i) f[i] = in.Float();
      } else {
        m.Scale(float(form >> 1) * 0.25f);
        m.d0 = float(in.Byte()) - 128.0f, m.d1 = float(in.Byte()) - 128.0f;
      }
      e->Update(dt, m, in.Vector());
      break;
    }
    case 25: {
      float dt = in.Float();
      if (!SpendSteps(steps, dt)) break;
      e->UpdateDeferred(dt, in.Vector(), in.Byte() & 1);
      break;
    }
    case 26: e->Render(); break;
    case 27: {
      static std::vector<uint8_t> buffer(size_t(CParticleEmitter2::MAX_DRAW_VERTICES) * 36);
      C44Matrix view;
      float* f = &view.a0;
      for (uint32_t i = 0; i < 16; ++i) f[i] = (in.Byte() & 1) ? in.Float() : f[i];
      e->FillQuads(view, buffer.data(), in.Byte() & 1);
      break;
    }
    case 28: {
      C3Vector centre;
      float radius;
      e->GetBounds(centre, radius);
      break;
    }
    case 29: {
      CParticleEmitter2* copy = e->Clone(in.Byte() & 1);
      e->Release();
      e = copy;
      break;
    }
    case 30: e->KillAll(); break;
    default: {
      uint8_t b = in.Byte();
      e->SetSorted(b & 1);
      e->SetEnabled(!(b & 2));
      if ((b & 4) && !e->m_model) e->SetModel(Model());
      e->SetUnshaded(b & 8);
      e->SetUnfogged(b & 16);
      CParticleEmitter2::MATERIAL material = {EGxBlend(b % 8), uint8_t(b >> 5)};
      e->SetMaterial(material, (b & 32) ? s_texture : nullptr);
      ParticleSetDensity(float(in.Byte()) / 200.0f);
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  GxDevSetFactory(GxDeviceRecordingCreate);
  GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat());
  s_texture = TextureCreateSolid(NQuorrel::CImVector(1, 2, 3, 255));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CReader in(data, size);
  CParticleEmitter2* e = NewShape(in.Byte());
  e->m_random.SetSeed(in.U32());
  uint32_t steps = 0;
  for (uint32_t calls = 0; in.More() && calls < 96; ++calls) {
    Call(e, in, steps);
    Check(*e);
  }
  e->Release();
  ParticleSetDensity(1.0f);
  return 0;
}
