// Render batches: everything one draw layer of a group of frames draws, drawn in
// one pass: textured quads first (sorted so that quads of one texture are
// adjacent), then the laid-out strings, then the callbacks of frames that draw
// something of their own. A batch points at the regions' own vertex data, so a
// region changed in place is drawn with its new values without a rebuild.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "Quorrel/C2Vector.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/CImVector.h"

class CGxTex;
class CGxString;
class CGxStringBatch;

// One textured quad: four vertices top-left, bottom-left, top-right, bottom-right,
// drawn as one triangle strip. The pointers refer to the region's own arrays.
struct CSimpleBatchedTexture {
  CGxTex* texture;
  const NQuorrel::C3Vector* positions;  // stride 12, layout units, z 0
  const NQuorrel::C2Vector* texCoords;  // stride 8
  uint32_t blendMode;                   // EGxBlend
  const NQuorrel::CImVector* colors;    // null without vertex colour
  uint32_t colorStride;                 // 0: one colour for all four, 4: one each
};

typedef void (*RENDERCALLBACK)(void* param);

struct RENDERCALLBACKNODE {
  RENDERCALLBACK callback;
  void* param;
};

class CRenderBatch {
public:
  CRenderBatch() = default;
  CRenderBatch(const CRenderBatch&) = delete;
  CRenderBatch& operator=(const CRenderBatch&) = delete;
  virtual ~CRenderBatch();

  // Empties the batch; the quad array keeps its memory, the string batch goes back
  // to the text system.
  void Clear();
  void AddTexture(const CSimpleBatchedTexture& entry);
  // Adds a laid-out string (the string batch is made on the first; failing to make
  // it is fatal).
  void AddString(CGxString* string);
  void AddCallback(RENDERCALLBACK callback, void* param);
  // Sorts the quads by texture identity.
  void Finish();
  // Draws the quads (one render-state push for all), the strings, then calls the
  // callbacks in the order added.
  void Render();

  // Items added since the last Clear; owners do not draw a batch of count 0.
  uint32_t m_count = 0;
  TSGrowableArray<CSimpleBatchedTexture> m_textures;
  CGxStringBatch* m_stringbatch = nullptr;
  TSGrowableArray<RENDERCALLBACKNODE> m_callbacks;
};
