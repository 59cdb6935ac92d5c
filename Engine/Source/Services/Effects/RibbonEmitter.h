// A ribbon emitter: the trail a moving point of an animated model leaves behind. While
// emitting it drops edges (a point below and one above the emitter along its up axis)
// at a fixed rate; edges age, drift along world z under gravity and retire at the life
// span; the live edges and the head edge at the current position are drawn as one
// textured strip, u running with age and v from the lower to the upper point.
//
// Reference counted (1 after construction): the model instance holds one reference and
// the ribbon registry (EffectManager.h) another, so a ribbon outlives its model until
// its last edge retires. The animation drives the setters, SetTransform and Update
// every frame; the registry's IdleUpdate ages a ribbon that was not updated.
//
// Values come from model files and tracks, so none of them is fatal: a record that
// cannot make a ribbon is refused by Initialize, heights are clamped at 0, slots taken
// modulo the cell count, colour channels clamped to [0, 1], and the ring never holds
// more than RIBBON_MAX_EDGES edges (the device's vertex limit with 16-bit indices).
//
// Main thread only. Nothing allocates after Initialize.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "Base/Base.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/CImVector.h"
#include "Quorrel/CRect.h"

// 2 x 16384 vertices is the most one lock takes.
constexpr uint32_t RIBBON_MAX_EDGES = 16384;

struct CRibbonVertex {
  NQuorrel::C3Vector pos;
  float u = 0.0f;
  float v = 0.0f;
};
static_assert(sizeof(CRibbonVertex) == 20, "the strip's vertex stride");

// The render states of one texture layer; every switch is on and the blend opaque
// until the set-up copies the material layer's flags.
struct CRibbonMat {
  CRibbonMat() : lit(1), fogged(1), depthTest(1), depthWrite(1), cull(1) {}
  uint8_t lit : 1;
  uint8_t fogged : 1;
  uint8_t depthTest : 1;
  uint8_t depthWrite : 1;
  uint8_t cull : 1;
  uint32_t blendMode = 0;
};

class CRibbonEmitter {
public:
  CRibbonEmitter();
  // A state copy with the live edges; the eye offset waits for the next sample.
  CRibbonEmitter(const CRibbonEmitter& source);
  CRibbonEmitter& operator=(const CRibbonEmitter&) = delete;
  ~CRibbonEmitter();

  CRibbonEmitter* AddRef();
  // The references left; the emitter is destroyed at 0.
  int32_t Release();

  // Sizes the ring and sets every parameter; once. 0 (and nothing set) when the rate
  // is below one edge a second or not a number. Life spans below 0.25 s count as
  // 0.25 s; rate x life is held to the ring's limit; 0 rows or columns count as 1.
  // The three arrays have one entry per layer (fatal otherwise: the caller's error).
  int32_t Initialize(float edgesPerSec, float edgeLifeSpanInSec, NQuorrel::CImVector color,
                     const TSGrowableArray<HTEXTURE>& textures, const TSGrowableArray<CRibbonMat>& materials,
                     const TSGrowableArray<uint32_t>& replaces, const NQuorrel::CRect& texRect, uint32_t rows,
                     uint32_t cols);

  // One position sample while emitting: matrix relative to the eye at origin.
  void SetTransform(const NQuorrel::C44Matrix& matrix, const NQuorrel::C3Vector& origin);
  void SetEmitting(bool on);
  void SetAbove(float height);
  void SetBelow(float height);
  void SetGravity(float gravity);
  void SetColor(float r, float g, float b);
  void SetAlpha(float alpha);
  void SetTextureSlot(uint32_t slot);
  // Puts texture into every layer of that replaceable id; the layers changed.
  uint32_t ReplaceTexture(uint32_t replaceId, HTEXTURE texture);
  void SetUnlit(int32_t on);
  void SetUnfogged(int32_t on);

  // Ages and retires edges and, unless noSpawn, spawns them along the last samples.
  // A ribbon Initialize refused stays empty.
  void Update(float seconds, int32_t noSpawn);
  // The registry's step: Update unless the animation updated since the last step.
  void IdleUpdate(float seconds, const void* unused, int32_t noSpawn);
  bool IsEmpty() const { return m_writePos == m_readPos; }
  // 1 when a strip was drawn.
  int32_t Render();

  // The live edges, the head excluded.
  uint32_t LiveEdges() const;
  uint32_t Capacity() const { return m_edges.Count(); }
  const CRibbonVertex* Vertices() const { return m_vertices.Ptr(); }
  uint32_t ReadPos() const { return m_readPos; }
  uint32_t WritePos() const { return m_writePos; }
  const NQuorrel::CImVector& Color() const { return m_color; }
  const NQuorrel::CRect& Cell() const { return m_cell; }
  const NQuorrel::C3Vector& CurrentPosition() const { return m_curPos; }
  float EdgesPerSec() const { return m_edgesPerSec; }
  float LifeSpan() const { return m_lifeSpan; }
  float Above() const { return m_above; }
  float Below() const { return m_below; }
  bool Emitting() const { return m_flags & FLAG_EMITTING; }
  const TSGrowableArray<CRibbonMat>& Materials() const { return m_materials; }
  const TSGrowableArray<HTEXTURE>& Textures() const { return m_textures; }

private:
  enum : uint8_t { FLAG_HAS_SAMPLE = 0x1, FLAG_INITIALIZED = 0x2, FLAG_EMITTING = 0x4, FLAG_UPDATED = 0x8 };

  void PrepareEdgeCurve();
  void EmitEdge(float age, float t, uint32_t advance);
  void Advance(uint32_t& position, uint32_t amount) const;
  void UpdateTextureCell();
  void CopyTextures(const TSGrowableArray<HTEXTURE>& source);
  void ReleaseTextures();

  int32_t m_refCount = 1;
  TSGrowableArray<float> m_edges;
  uint32_t m_writePos = 0;
  uint32_t m_readPos = 0;
  float m_edgeFraction = 0.0f;
  NQuorrel::C3Vector m_prevPos;
  NQuorrel::C3Vector m_origin;
  TSGrowableArray<CRibbonVertex> m_vertices;
  TSGrowableArray<uint16_t> m_indices;
  float m_ooLifeSpan = 0.0f;
  float m_cellWidth = 0.0f;
  float m_cellHeight = 0.0f;
  NQuorrel::CRect m_cell;
  NQuorrel::C3Vector m_prevUp, m_curUp;
  NQuorrel::C3Vector m_prevForward, m_curForward;
  NQuorrel::C3Vector m_prevTangent, m_curTangent;
  NQuorrel::C3Vector m_prevBelow, m_curBelow;
  NQuorrel::C3Vector m_prevAbove, m_curAbove;
  float m_edgesPerSec = 0.0f;
  float m_lifeSpan = 0.0f;
  TSGrowableArray<CRibbonMat> m_materials;
  TSGrowableArray<HTEXTURE> m_textures;
  TSGrowableArray<uint32_t> m_replaces;
  NQuorrel::CImVector m_color;
  NQuorrel::CRect m_texRect;
  uint32_t m_rows = 1;
  uint32_t m_cols = 1;
  uint8_t m_flags = 0;
  NQuorrel::C3Vector m_curPos;
  uint32_t m_textureSlot = 0;
  float m_above = 0.0f;
  float m_below = 0.0f;
  float m_gravity = 0.0f;
};
