/*
 * Covers the screen with a textured quad whose alpha is worked out anew at each paint, so painting
 * alone moves a fade forward. StartScreenFade creates the texture, the layer and the input
 * handlers, and fades to opaque; the screen then holds until EndScreenFade fades it back. The
 * paint that reaches a phase's end only marks it, and the next one runs the callback.
 * StopScreenFade releases what the start created.
 */
#include "ScreenFade.h"

#include "Base/Handle.h"
#include "Evt/EvtApi.h"
#include "GameUI.h"
#include "Gx/GxApi/GxApi.h"
#include "Gx/Gxu.h"
#include "Services/Screen/Screen.h"

using NQuorrel::C2Vector;
using NQuorrel::C3Vector;
using NQuorrel::CImVector;

namespace {

enum FADEMODE : int32_t { FADE_HOLD = 0, FADE_IN = 1, FADE_OUT = 2 };

#define FADE_LAYER_PRIORITY 10.0f
#define FADE_INPUT_PRIORITY 8.0f
#define FADE_BLACK 0xFF000000u

// Every input event a fade keeps from the interface and the world, the wheel too.
const int32_t s_swallowed[] = {EVENT_ID_CHAR,      EVENT_ID_KEYDOWN, EVENT_ID_KEYUP,     EVENT_ID_KEYDOWN_REPEATING,
                               EVENT_ID_MOUSEDOWN, EVENT_ID_MOUSEUP, EVENT_ID_MOUSEMOVE, EVENT_ID_MOUSEWHEEL};

const C3Vector s_positions[4] = {C3Vector(0.0f, 0.0f, 0.0f), C3Vector(1.0f, 0.0f, 0.0f), C3Vector(0.0f, 1.0f, 0.0f),
                                 C3Vector(1.0f, 1.0f, 0.0f)};
const C2Vector s_texCoords[4] = {C2Vector(0.0f, 1.0f), C2Vector(1.0f, 1.0f), C2Vector(0.0f, 0.0f),
                                 C2Vector(1.0f, 0.0f)};
const uint16_t s_indices[4] = {0, 1, 2, 3};

bool s_fadeActive = false;
bool s_fadeStarted = false;
int32_t s_fadeMode = FADE_HOLD;
float s_fadeDuration = 0.0f;
uint32_t s_fadeStartTick = 0;
bool s_fadeDone = false;
SCREENFADEPROC s_fadeCallback = nullptr;
void* s_fadeParam = nullptr;
CGxTex* s_fadeTexture = nullptr;
HLAYER s_fadeLayer = nullptr;
// Alpha of the latest paint; StopScreenFade leaves it unchanged.
uint8_t s_lastAlpha = 0;

int32_t Swallow(const void* data, void* param) { return 0; }

// The phase's alpha at this paint; finished when the phase's end is reached.
uint8_t PhaseAlpha(bool* finished) {
  *finished = false;
  float elapsed = 0.0f;
  // The clock starts at the phase's first paint, so time spent before it does not shorten the
  // fade.
  if (!s_fadeStarted)
    s_fadeStartTick = GameUITick();
  else
    elapsed = float(GameUITick() - s_fadeStartTick) * 0.001f;
  // Also catches a duration of 0, which would otherwise divide by zero below.
  if (elapsed >= s_fadeDuration) {
    *finished = true;
    return s_fadeMode == FADE_OUT ? 255 : 0;
  }
  // Half a second into a two-second fade x is 63.75: alpha 63 fading out, 192 fading in.
  float x = elapsed / s_fadeDuration * 255.0f;
  uint32_t a = x <= 0.0f ? 0u : x >= 255.0f ? 255u : uint32_t(x);
  return uint8_t(s_fadeMode == FADE_OUT ? a : 255u - a);
}

}  // namespace

void StartScreenFade(float seconds, SCREENFADEPROC done, void* param) {
  // Releases the old layer and texture before their handles are overwritten; the earlier callback
  // is dropped uncalled.
  if (s_fadeActive) StopScreenFade();
  CGxTexFlags flags(GxTex_Linear, 0, 0, 0, 0, 0, 1);
  GxTexCreate(8, 8, GxTex_Argb8888, flags, reinterpret_cast<void*>(uintptr_t(FADE_BLACK)), GxuSolidColorFill,
              &s_fadeTexture);
  RECTF rect = {0.0f, 0.0f, 1.0f, 1.0f};
  // A fade of no time is opaque from its first paint: nothing below needs drawing.
  uint32_t layerFlags = SCRNLAYER_ORTHO | SCRNLAYER_FULLVIEWPORT | (seconds == 0.0f ? 0u : SCRNLAYER_NOOCCLUDE);
  ScrnLayerCreate(&rect, FADE_LAYER_PRIORITY, layerFlags, nullptr, DrawScreenFade, &s_fadeLayer);
  for (int32_t id : s_swallowed) EventRegisterEx(id, Swallow, nullptr, FADE_INPUT_PRIORITY);
  s_fadeCallback = done;
  s_fadeParam = param;
  s_fadeActive = true;
  s_fadeStarted = false;
  s_fadeMode = FADE_OUT;
  s_fadeDuration = seconds;
  s_fadeDone = false;
}

void EndScreenFade(float seconds, SCREENFADEPROC done, void* param) {
  // With no fade active, done is never called.
  if (!s_fadeActive) return;
  s_fadeDuration = seconds;
  s_fadeCallback = done;
  s_fadeParam = param;
  s_fadeStarted = false;
  s_fadeMode = FADE_IN;
  s_fadeDone = false;
}

int32_t DrawScreenFade(void* param, const RECTF* rect, const RECTF* visibleRect, float elapsedSec) {
  CImVector color(255, 255, 255, 255);
  bool finished = false;
  if (s_fadeMode != FADE_HOLD) color.a = PhaseAlpha(&finished);
  s_lastAlpha = color.a;
  GxRsPush();
  GxRsSet(EGxRenderState(14), 0);
  GxRsSet(EGxRenderState(15), 0);
  GxRsSet(GxRs_BlendingMode, int32_t(GxBlend_Alpha));
  GxRsSet(GxRs_Texture0, static_cast<void*>(s_fadeTexture));
  CImVector colors[4] = {color, color, color, color};
  GxPrimLockVertexPtrs(4, s_positions, sizeof(C3Vector), nullptr, 0, colors, sizeof(CImVector), nullptr, 0, s_texCoords,
                       sizeof(C2Vector), nullptr, 0);
  GxPrimDrawElements(GxPrim_TriangleStrip, 4, s_indices);
  GxPrimUnlockVertexPtrs();
  GxRsPop();
  // Set ahead of the callback: a phase begun there resets it to false, and that must last until
  // the next paint.
  s_fadeStarted = true;
  if (s_fadeDone) {
    // Stopping leaves the callback and its parameter in place, so they can still be read below.
    if (s_fadeMode == FADE_IN) StopScreenFade();
    SCREENFADEPROC callback = s_fadeCallback;
    s_fadeCallback = nullptr;
    // The state is settled before the call, so the callback may itself start or end a fade. After
    // a fade-out, holding keeps alpha at 255.
    s_fadeMode = FADE_HOLD;
    s_fadeDone = false;
    if (callback) callback(s_fadeParam);
  } else if (finished) {
    s_fadeDone = true;
  }
  return 1;
}

// Can be repeated: each handle is tested and then nulled, and the handlers are removed only while
// a fade is active.
void StopScreenFade() {
  if (s_fadeLayer) HandleRelease(s_fadeLayer);
  s_fadeLayer = nullptr;
  if (s_fadeTexture) GxTexDestroy(s_fadeTexture);
  s_fadeTexture = nullptr;
  if (s_fadeActive)
    for (int32_t id : s_swallowed) EventUnregisterEx(id, Swallow, nullptr, EVENT_MATCH_ALL);
  s_fadeActive = false;
  s_fadeStarted = false;
}

bool ScreenFadeIsActive() { return s_fadeActive; }

uint8_t ScreenFadeLastAlpha() { return s_lastAlpha; }
