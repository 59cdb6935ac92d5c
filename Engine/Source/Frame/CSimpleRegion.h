// Regions: the drawable rectangles of a frame. A region belongs to one frame and
// one of its five draw layers, is placed by anchors like any layout rectangle and
// carries its vertex colours (none, one, or one per corner) with the frame's alpha
// multiplied in. Regions never draw themselves: a rebuilt draw layer asks every
// shown region to add itself to the layer's render batch, which points at the
// region's own vertex data. Changes that keep the data's shape reach the screen
// without a rebuild; changes of shape send a change notice (OnRegionChanged).
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "CLayoutFrame.h"
#include "Quorrel/CImVector.h"

class CRenderBatch;
class CSimpleFrame;
using NQuorrel::CImVector;

// The draw layers of a frame, drawn in this order.
enum SIMPLEFRAME_DRAWLAYER : uint32_t {
  DRAWLAYER_BACKGROUND = 0,
  DRAWLAYER_BORDER = 1,
  DRAWLAYER_ARTWORK = 2,
  DRAWLAYER_OVERLAY = 3,
  DRAWLAYER_HIGHLIGHT = 4,
  NUM_SIMPLEFRAME_DRAWLAYERS = 5
};

// Gradient orientations.
enum : uint32_t { GRADIENT_HORIZONTAL = 0, GRADIENT_VERTICAL = 1 };

class CSimpleRegion : public CLayoutFrame {
public:
  // Joins frame (when given) in drawlayer, shown when show is set.
  CSimpleRegion(CSimpleFrame* frame, uint32_t drawlayer, bool show);
  // Hides the region and leaves its frame.
  ~CSimpleRegion() override;

  // The frame's layout part (anchors without a relative frame refer to it).
  CLayoutFrame* GetLayoutParent() override;
  // Recomputes the drawn alphas from the frame's alpha.
  virtual void OnFrameAlphaChanged(bool force);
  // Adds the region's drawing to a batch.
  virtual void AddToBatch(CRenderBatch* batch) = 0;
  // Drops the registered name.
  virtual void ClearName() = 0;

  // A layer above 4 is fatal. Moving to another frame leaves the old one first.
  void SetFrame(CSimpleFrame* frame, uint32_t drawlayer, bool show);
  // Fatal without a frame.
  void Show();
  void Hide();
  // Marks the region's draw layer for rebuilding (while shown).
  void OnRegionChanged();
  // Opaque white on an untinted region keeps it untinted.
  void SetVertexColor(const CImVector& color);
  // The single colour with its alpha as set; opaque white for none or a gradient.
  CImVector GetVertexColor() const;
  void SetGradient(uint32_t orientation, const CImVector& minColor, const CImVector& maxColor);
  // A leading "$parent" (any case) becomes the nearest named frame of the region's
  // frame and its ancestors, or "Top"; at most outChars - 1 characters.
  void ExpandParentName(const char* name, char* out, uint32_t outChars) const;

  // Per vertex (top-left, bottom-left, top-right, bottom-right), 0, 1 or 4 entries:
  // the alphas as set and the colours as drawn (alpha times the frame's alpha).
  TSGrowableArray<uint8_t> m_alphas;
  TSGrowableArray<CImVector> m_colors;
  CSimpleFrame* m_frame = nullptr;
  uint32_t m_drawlayer = 0;
  uint32_t m_shown = 0;

protected:
  // Resizes both colour arrays; true when the count changed.
  bool SetColorCount(uint32_t count);
  // The frame's alpha byte, 255 without a frame.
  uint8_t FrameAlpha() const;
};

// Colour components of scripts: trunc(x * 255 + 0.5), low 8 bits; below 0 (and
// NaN) gives 0.
uint8_t CSimpleRegion_ColorByte(double component);
