// A floating text's update: its age, size, colour and place on the screen.
#include <algorithm>
#include <cmath>

#include "Base/ScreenUnits.h"
#include "Gx/Font/GxuFont.h"
#include "SStr.h"
#include "SmartScreenRects.h"
#include "WorldFrameHooks.h"
#include "WorldTextInternal.h"

namespace {

// Ages a text and brings its string in line with the new age. WorldTextUpdate computes the size
// first and calls Rebuild only when that size changed, because a new size needs a new layout;
// SetColor and Place then work on the existing string at every update. The size, alpha, flash and
// rise functions depend only on their arguments, so they can be called for any age without a text.
// All of them divide by a total time, which must not be 0.
struct RAMP {
  float startProgress;
  float endProgress;
  float start;
  float end;
};
// Factors on fullHeight over the share of life passed. In a life of 800 ms the text swells from
// 0.1 to 2 times its height in 80 ms, is back at 1 by 160 ms and then holds.
constexpr RAMP s_critHeights[] = {{0.0f, 0.1f, 0.1f, 2.0f}, {0.1f, 0.2f, 2.0f, 1.0f}, {0.2f, 1.0f, 1.0f, 1.0f}};
constexpr RAMP s_critFades[] = {{0.0f, 0.1f, 0.0f, 1.0f}, {0.1f, 0.5f, 1.0f, 1.0f}, {0.5f, 1.0f, 1.0f, 0.0f}};

struct BOUNCE {
  float start;
  float end;
  float amplitude;
};
// Shares of the life. The first bounce starts at -0.33 so that a new text begins at the top of its
// arc, 1.5 times the rise, and falls to the point by 0.33; two smaller bounces follow, and after
// 0.66 it rests.
constexpr BOUNCE kBounces[] = {{-0.33f, 0.33f, 1.5f}, {0.33f, 0.5f, 0.2f}, {0.5f, 0.66f, 0.1f}};

constexpr float kFlashEnd = 0.33f;
constexpr float kMinSize = 0.001f;

// The ramp's value at progress p; 1 where no row holds p.
float RampAt(const RAMP* rows, uint32_t count, float p) {
  // The rows are half open, so a shared boundary belongs to the later row. In s_critHeights, p =
  // 0.05 is halfway through the first row: 0.1 + 0.5 * 1.9 = 1.05.
  for (uint32_t i = 0; i < count; ++i) {
    const RAMP& r = rows[i];
    if (r.startProgress <= p && p < r.endProgress)
      return r.start + (p - r.startProgress) / (r.endProgress - r.startProgress) * (r.end - r.start);
  }
  return 1.0f;
}

// Clamps before the cast, since converting a float outside the byte's range is undefined. The
// fraction is dropped: 255 at 0.5 gives 127.
uint8_t Scaled(uint8_t full, float factor) {
  const float v = float(full) * factor;
  return v <= 0.0f ? 0 : v >= float(full) ? full : uint8_t(v);
}

void Rebuild(WORLDTEXTSTRING* w) {
  if (w->string) GxuFontDestroyString(&w->string);
  const HTEXTFONT font = WorldTextFont(uint32_t(w->worldTextType));
  if (!w->text[0] || !font) return;
  CGxFont* face = TextBlockGetFontPtr(font);
  const float fontHeight = ScreenDiagonalToNormY(w->size);
  // The width has to be measured first: the wrapped height on the next line is computed for that
  // width.
  GxuFontGetTextExtent(face, w->text, SStrLen(w->text), fontHeight, &w->width, 0.0f, 0);
  w->height = GxuFontGetWrappedTextHeight(face, w->text, fontHeight, w->width, 0.0f, 0);
  // The string is created at a placeholder position; Place sets the real one in the same update.
  const NQuorrel::C3Vector origin;
  GxuFontCreateString(face, w->text, fontHeight, &origin, w->width, w->height, 0.0f, &w->string, 2, 0, 0,
                      &w->params.color);
  if (w->string && (w->params.shadowOffsetX != 0.0f || w->params.shadowOffsetY != 0.0f)) {
    const NQuorrel::C2Vector offset{w->params.shadowOffsetX, w->params.shadowOffsetY};
    GxuFontSetStringShadow(w->string, &w->params.shadowColor, &offset);
  }
}

void SetColor(WORLDTEXTSTRING* w) {
  const WORLDTEXTPARAMS& p = w->params;
  w->elapsed = std::min(w->elapsed, p.totalTime);
  NQuorrel::CImVector color = (p.flags & WORLDTEXT_FLASH) ? WorldTextFlashAt(p, w->elapsed) : p.color;
  uint8_t shadowAlpha = 0;
  // Overwrites the alpha of either colour, so the alpha in params.color does not reach the string
  // here; type 5's 0x80 gives way to the fade's value.
  WorldTextAlphaAt(p, w->elapsed, w->total, &color.a, &shadowAlpha);
  GxuFontSetStringColor(w->string, &color);
  if (p.shadowOffsetX != 0.0f || p.shadowOffsetY != 0.0f) {
    NQuorrel::CImVector shadow = p.shadowColor;
    shadow.a = shadowAlpha;
    const NQuorrel::C2Vector offset{p.shadowOffsetX, p.shadowOffsetY};
    GxuFontSetStringShadow(w->string, &shadow, &offset);
  }
}

void Place(WORLDTEXTSTRING* w, const NQuorrel::C44Matrix& m, const NQuorrel::C3Vector& base) {
  const NQuorrel::C3Vector point{base.x, base.y,
                                 base.z + w->params.zOffset + WorldTextRiseAt(w->params, w->elapsed, w->total)};
  // 0..1 across the screen, as the world frame projects.
  const NQuorrel::C2Vector screen = WorldFrameProjectPoint(point, m, true, false);
  float dx = 0.0f;
  float dy = 0.0f;
  ScreenNormToDiagonal(screen.x, screen.y, &dx, &dy);

  const float hw = w->width * 0.5f + w->params.xMargin;
  const float hh = w->height * 0.5f + w->params.yMargin;
  const float right = ScreenNormToDiagonalX(1.0f) - hw;
  const float top = ScreenNormToDiagonalY(1.0f) - hh;
  // The lower bound is applied before the upper one, so a text too wide for the screen ends up at
  // the right limit; the same order puts one that is too tall at the top limit.
  float x = std::max(dx, hw);
  if (x >= right) x = right;
  float y = std::max(dy, hh);
  if (y >= top) y = top;

  NQuorrel::CRect rect;
  rect.maxy = y + w->height * 0.5f;
  rect.minx = x - w->width * 0.5f;
  rect.miny = y - w->height * 0.5f;
  rect.maxx = x + w->width * 0.5f;
  // The placed rectangle may differ from the one passed in, so the position below is taken from
  // its centre and not from x and y.
  SmartScreenRectsPlaceRect(SMARTRECT_GRID_WORLDTEXT, &rect);
  const NQuorrel::C3Vector position{ScreenDiagonalToNormX((rect.minx + rect.maxx) * 0.5f) - w->width * 0.5f,
                                    ScreenDiagonalToNormY((rect.maxy + rect.miny) * 0.5f), 0.0f};
  GxuFontSetStringPosition(w->string, &position);
}

}  // namespace

float WorldTextSizeAt(const WORLDTEXTPARAMS& params, uint32_t elapsed, uint32_t total) {
  const uint32_t b = std::min(elapsed, params.totalTime);
  float size;
  if (params.flags & WORLDTEXT_CRITICAL) {
    const float p = float(b) / float(params.totalTime);
    size = RampAt(s_critHeights, 3, p) * params.fullHeight;
  } else if (b < params.enlargeTime) {
    size = params.startHeight + float(b) / float(params.enlargeTime) * (params.fullHeight - params.startHeight);
  } else if (b < params.shrinkTime || b >= total) {
    size = params.fullHeight;
  } else {
    size = params.startHeight +
           float(total - b) / float(total - params.shrinkTime) * (params.fullHeight - params.startHeight);
  }
  return size < kMinSize ? kMinSize : size;
}

// With type 3's default times (200, 200, 1200) the text's alpha is 127 at 100 ms, 128 at 700 ms
// and 0 at 1200 ms. The fade-out subtracts the scaled part from the full value, so it ends at
// exactly 0. The test against total avoids a division by 0 when the fade-out time equals it.
void WorldTextAlphaAt(const WORLDTEXTPARAMS& params, uint32_t elapsed, uint32_t total, uint8_t* textAlpha,
                      uint8_t* shadowAlpha) {
  const uint8_t s = params.shadowColor.a;
  const uint32_t e = std::min(elapsed, params.totalTime);
  float factor = 1.0f;
  if (params.flags & WORLDTEXT_CRITICAL) {
    factor = RampAt(s_critFades, 3, float(e) / float(params.totalTime));
  } else if (e < params.fadeInTime) {
    factor = float(e) / float(params.fadeInTime);
  } else if (e >= params.fadeOutTime && total != params.fadeOutTime) {
    const float q = float(e - params.fadeOutTime) / float(total - params.fadeOutTime);
    *textAlpha = uint8_t(255 - Scaled(255, q));
    *shadowAlpha = uint8_t(s - Scaled(s, q));
    return;
  }
  *textAlpha = Scaled(255, factor);
  *shadowAlpha = Scaled(s, factor);
}

NQuorrel::CImVector WorldTextFlashAt(const WORLDTEXTPARAMS& params, uint32_t elapsed) {
  const float p = float(std::min(elapsed, params.totalTime)) / float(params.totalTime);
  if (p < 0.0f || p >= kFlashEnd) return params.color;
  // White in a life of 800 ms has t = 0.5 at 132 ms: red stays 255 while green and blue are at
  // 127.
  const float t = std::min(p / kFlashEnd, 1.0f);
  const NQuorrel::CImVector& c = params.color;
  return NQuorrel::CImVector(uint8_t(t * float(c.b)), uint8_t(t * float(c.g)),
                             uint8_t(255.0f + t * (float(c.r) - 255.0f)), 255);
}

float WorldTextRiseAt(const WORLDTEXTPARAMS& params, uint32_t elapsed, uint32_t total) {
  // An age of 0 counts as 1 ms, so the share of life is above 0 from the first update.
  const float d = float(std::max(elapsed, 1u)) / float(total);
  if (!(params.flags & WORLDTEXT_BOUNCE)) return params.rise * d;
  for (const BOUNCE& b : kBounces) {
    if (b.start <= d && d <= b.end) {
      // The cubed sine is flat at both ends of a bounce, so the height eases in and out of 0. At d
      // = 0.415, the middle of the second bounce, the sine is 1 and the height is 0.2 times the
      // rise.
      const float s = std::sin(3.14159265f * (d - b.start) / (b.end - b.start));
      return params.rise * b.amplitude * s * s * s;
    }
  }
  return 0.0f;
}

void WorldTextUpdate(HWORLDTEXT text, float seconds, const NQuorrel::C44Matrix& matrix,
                     const NQuorrel::C3Vector* basePosition) {
  WORLDTEXTSTRING* w = WorldTextObject(text);
  if (!w) return;
  BRASK_VALIDATE(basePosition, "object || basePosition");
  // Truncated toward zero and wrapping, as the 32-bit age always did; a step no
  // clock gives (NaN, beyond 64 bits) counts as none.
  const float ms = seconds * 1000.0f;
  if (std::fabs(ms) < 9.2e18f) w->elapsed += uint32_t(int64_t(ms));
  // Comes after the ageing, so a hidden text goes on running out and can finish without being
  // shown again.
  if (w->elapsed > w->total || w->hidden) return;

  const float size = WorldTextSizeAt(w->params, w->elapsed, w->total);
  // A critical text is rebuilt at nearly every update in the first fifth of its life; after that
  // its size holds and the string is kept.
  if (!(w->stateFlags & WORLDTEXT_SIZE_VALID) || w->size != size) {
    w->stateFlags |= WORLDTEXT_SIZE_VALID;
    w->size = size;
    Rebuild(w);
  }
  // There is no string when the text is empty or its type has no font; the age has still advanced.
  if (!w->string) return;
  SetColor(w);
  Place(w, matrix, *basePosition);
}
