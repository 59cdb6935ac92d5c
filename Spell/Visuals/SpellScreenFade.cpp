#include "SpellScreenFade.h"

#include "DayNight.h"
#include "Movement.h"
#include "SpellVisualHooks.h"

namespace {

// The hold ends with the cast; the ramp down takes this long after it.
const uint32_t kFadeOutMs = 100;

struct SCREENFADE {
  uint32_t color;
  uint32_t start;
  uint32_t fadeInEnd;
  uint32_t holdEnd;
  uint32_t end;  // start == end: inactive
};

SCREENFADE s_fade;

// Milliseconds from a to b of the wrapping tick count (negative when b is earlier).
int32_t Since(uint32_t a, uint32_t b) { return int32_t(b - a); }

void SetOverlay(uint32_t color, float amount) {
  NQuorrel::CImVector overlay;
  overlay.b = uint8_t(color);
  overlay.g = uint8_t(color >> 8);
  overlay.r = uint8_t(color >> 16);
  overlay.a = uint8_t(color >> 24);
  DayNightSetTint(&overlay, amount < 0.0f ? 0.0f : amount > 1.0f ? 1.0f : amount);
}

}  // namespace

void SpellScreenFadeStart(uint32_t color, float ratio, uint32_t spell) {
  // The ratio is a kit table's value: outside 0..1 (or not a number) it is clamped.
  if (!(ratio >= 0.0f)) ratio = 0.0f;
  if (ratio > 1.0f) ratio = 1.0f;
  int32_t cast = SpellVisualHooks().spellCastTime ? SpellVisualHooks().spellCastTime(spell) : 0;
  uint32_t duration = cast > 0 ? uint32_t(cast) : 0;
  uint32_t now = MovementNow();
  s_fade.color = color;
  s_fade.start = now;
  s_fade.fadeInEnd = now + uint32_t(ratio * float(duration));
  s_fade.holdEnd = now + duration;
  s_fade.end = now + duration + kFadeOutMs;
}

void SpellScreenFadeUpdate(uint32_t now) {
  if (!SpellScreenFadeActive()) return;
  float amount;
  if (Since(now, s_fade.fadeInEnd) > 0) {
    amount = float(Since(s_fade.start, now)) / float(Since(s_fade.start, s_fade.fadeInEnd));
  } else if (Since(now, s_fade.holdEnd) > 0) {
    amount = 1.0f;
  } else if (Since(now, s_fade.end) > 0) {
    amount = 1.0f - float(Since(s_fade.holdEnd, now)) / float(Since(s_fade.holdEnd, s_fade.end));
  } else {
    s_fade.start = s_fade.end;
    amount = 0.0f;
  }
  SetOverlay(s_fade.color, amount);
}

void SpellScreenFadeReset() { s_fade = SCREENFADE{}; }

bool SpellScreenFadeActive() { return s_fade.start != s_fade.end; }
