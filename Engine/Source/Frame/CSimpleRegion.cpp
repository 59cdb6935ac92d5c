// The region base: frame membership, shown state and the vertex colour model.
#include "CSimpleRegion.h"

#include <cmath>

#include "CSimpleFrame.h"
#include "SErr.h"
#include "SStr.h"

namespace {

// Alpha 254 already counts as opaque, matching the thresholds in OnFrameAlphaChanged, so both
// agree on which colour needs no vertex data.
bool IsOpaqueWhite(const CImVector& c) { return c.a >= 254 && c.r == 255 && c.g == 255 && c.b == 255; }

const CImVector kWhite(255, 255, 255, 255);

}  // namespace

// The negated comparison sends NaN to 0 along with the negatives. Values above 1 wrap instead of
// clamping: 1.0 gives 255.5 and so 255, but 2.0 gives 510.5, then 510, whose low byte is 254.
uint8_t CSimpleRegion_ColorByte(double component) {
  if (!(component > 0.0)) return 0;
  double v = component * 255.0 + 0.5;
  // Beyond the range of a 64-bit integer the low bits carry no meaning: saturate.
  if (v >= 9.2e18) return 0xFF;
  return uint8_t(uint64_t(v) & 0xFF);
}

CSimpleRegion::CSimpleRegion(CSimpleFrame* frame, uint32_t drawlayer, bool show) {
  if (frame) SetFrame(frame, drawlayer, show);
}

CSimpleRegion::~CSimpleRegion() { SetFrame(nullptr, DRAWLAYER_BORDER, false); }

CLayoutFrame* CSimpleRegion::GetLayoutParent() { return m_frame; }

uint8_t CSimpleRegion::FrameAlpha() const { return m_frame ? m_frame->m_alpha : 255; }

void CSimpleRegion::SetFrame(CSimpleFrame* frame, uint32_t drawlayer, bool show) {
  BRASK_VALIDATE(drawlayer < NUM_SIMPLEFRAME_DRAWLAYERS, "drawlayer < NUM_SIMPLEFRAME_DRAWLAYERS");
  if (frame) SetDeferredResize((frame->m_flags & FLAG_DEFERRED) != 0);
  if (frame == m_frame) {
    if (!frame) return;
    if (drawlayer == m_drawlayer) {
      if (show != (m_shown != 0)) {
        if (show) {
          Show();
        } else {
          Hide();
        }
      }
      return;
    }
    // Hide leaves the layer stored in m_drawlayer, so it has to run before that field changes.
    if (m_shown) Hide();
    m_drawlayer = drawlayer;
    if (show) Show();
    return;
  }
  if (m_frame) {
    Hide();
    m_frame->RemoveRegion(this);
  }
  m_frame = frame;
  m_drawlayer = drawlayer;
  if (!frame) return;
  frame->AddRegion(this);
  // The region is still hidden here, so this sends no layer notice; Show then adds it with its
  // alphas already multiplied.
  OnFrameAlphaChanged(false);
  if (show) Show();
}

void CSimpleRegion::Show() {
  BRASK_VALIDATE(m_frame, "m_frame");
  if (m_shown) return;
  m_frame->AddToDrawLayer(this, m_drawlayer);
  m_shown = 1;
}

// Show demands a frame, so a set m_shown implies a valid m_frame. SetFrame keeps this true by
// hiding before it changes m_frame.
void CSimpleRegion::Hide() {
  if (!m_shown) return;
  m_frame->RemoveFromDrawLayer(this, m_drawlayer);
  m_shown = 0;
}

void CSimpleRegion::OnRegionChanged() {
  if (m_shown) m_frame->NotifyLayerChanged(m_drawlayer);
}

bool CSimpleRegion::SetColorCount(uint32_t count) {
  if (m_colors.Count() == count) return false;
  m_alphas.SetCount(count);
  m_colors.SetCount(count);
  return true;
}

void CSimpleRegion::SetVertexColor(const CImVector& color) {
  if (m_colors.Count() == 0 && IsOpaqueWhite(color)) return;
  bool changed = SetColorCount(1);
  m_alphas[0] = color.a;
  m_colors[0] = color;
  OnFrameAlphaChanged(changed);
}

// The alpha comes from m_alphas because m_colors holds it multiplied by the frame's; a caller that
// read and wrote back the drawn value would fade the region each time.
CImVector CSimpleRegion::GetVertexColor() const {
  if (m_colors.Count() != 1) return kWhite;
  CImVector c = m_colors[0];
  c.a = m_alphas[0];
  return c;
}

void CSimpleRegion::SetGradient(uint32_t orientation, const CImVector& minColor, const CImVector& maxColor) {
  bool changed = SetColorCount(4);
  // Vertex order: top-left, bottom-left, top-right, bottom-right.
  bool horizontal = orientation == GRADIENT_HORIZONTAL;
  for (uint32_t i = 0; i < 4; ++i) {
    // The minimum colour goes to the left pair (0, 1) when horizontal, else to the bottom pair (1,
    // 3).
    bool isMin = horizontal ? i < 2 : (i & 1) != 0;
    const CImVector& c = isMin ? minColor : maxColor;
    m_colors[i] = c;
    m_alphas[i] = c.a;
  }
  OnFrameAlphaChanged(changed);
}

// An untinted region has nowhere to store a faded alpha, so a frame alpha of 253 or less creates
// one white entry, and 254 or more drops entries that are all plain white. Only such a count
// change, or force, sends a notice; new alphas are written in place. Set alpha 128 under frame
// alpha 128 draws as 16384 / 255 = 64.
void CSimpleRegion::OnFrameAlphaChanged(bool force) {
  bool changed = false;
  if (m_frame) {
    uint8_t f = m_frame->m_alpha;
    if (f <= 253 && m_colors.Count() == 0) {
      SetColorCount(1);
      m_alphas[0] = 255;
      m_colors[0] = kWhite;
      changed = true;
    }
    if (f >= 254 && m_colors.Count() != 0) {
      bool plain = true;
      for (uint32_t i = m_colors.Count(); i-- > 0;) {
        const CImVector& c = m_colors[i];
        if (m_alphas[i] < 254 || c.r != 255 || c.g != 255 || c.b != 255) plain = false;
      }
      if (plain) {
        SetColorCount(0);
        changed = true;
      }
    }
    for (uint32_t i = m_colors.Count(); i-- > 0;) m_colors[i].a = uint8_t(uint32_t(m_alphas[i]) * f / 255u);
  }
  if (changed || force) OnRegionChanged();
}

// Unnamed frames are skipped on the way up: "$parentIcon" under an unnamed frame whose parent is
// "Bar" gives "BarIcon".
void CSimpleRegion::ExpandParentName(const char* name, char* out, uint32_t outChars) const {
  if (SStrCmpI(name, "$parent", 7) != 0 || SStrLen(name) < 7) {
    SStrCopy(out, name, outChars);
    return;
  }
  const char* prefix = "Top";
  for (const CSimpleFrame* f = m_frame; f; f = f->m_parent) {
    if (f->m_name && *f->m_name) {
      prefix = f->m_name;
      break;
    }
  }
  SStrCopy(out, prefix, outChars);
  SStrAppend(out, name + 7, outChars);
}
