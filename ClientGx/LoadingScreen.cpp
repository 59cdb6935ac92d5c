/*
 * Draws the loading picture or a transport's crossing and produces its own frames while the
 * loaders run. The enabling functions first settle what to show in s_currentMap, then Show resets
 * the three progress sources, creates the layer and the input handlers if there are none, and
 * paints. After that a progress callback that raises its source recomputes s_total, calls Paint
 * directly and presents the frame; the layer paints through the same function. Textures and
 * handlers stay until LoadingScreenDisable.
 */
#include "LoadingScreen.h"

#include <cmath>

#include "Base/Handle.h"
#include "Base/ScreenUnits.h"
#include "Base/Status.h"
#include "DBClient.h"
#include "Evt/EvtApi.h"
#include "Gx/GxApi/GxApi.h"
#include "Gx/Gxu.h"
#include "LoadingScreenRoute.h"
#include "SFile.h"
#include "Services/Screen/Screen.h"
#include "Services/Texture/Texture.h"

using NQuorrel::C2Vector;
using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;

namespace {

#define DEFAULT_PICTURE "Interface\\Glues\\loading"
#define SWALLOW_PRIORITY 8.0f

struct BARROW {
  const char* texture;
  uint32_t filled;
  // Centre and size as fractions of the 4:3 area, with y measured upwards.
  float x, y, width, height;
};

const BARROW s_bar[2] = {
    {"Interface\\Glues\\LoadingBar\\Loading-BarFill", 1, 0.5f, 0.075f, 0.525f, 0.025f},
    {"Interface\\Glues\\LoadingBar\\Loading-BarBorder", 0, 0.5f, 0.075f, 0.6f, 0.05f},
};

// Show registers and LoadingScreenDisable unregisters from this one list, so an event added here
// is paired in both.
const int32_t s_swallowed[] = {EVENT_ID_CHAR,      EVENT_ID_KEYDOWN, EVENT_ID_KEYUP,    EVENT_ID_KEYDOWN_REPEATING,
                               EVENT_ID_MOUSEDOWN, EVENT_ID_MOUSEUP, EVENT_ID_MOUSEMOVE};

const C2Vector s_texCoords[4] = {C2Vector(0.0f, 1.0f), C2Vector(1.0f, 1.0f), C2Vector(0.0f, 0.0f),
                                 C2Vector(1.0f, 0.0f)};
const uint16_t s_indices[4] = {0, 1, 2, 3};

HLAYER s_layer = nullptr;
HTEXTURE s_barTextures[2] = {};
HTEXTURE s_background = nullptr;
// With -1 no picture is drawn: a prepared route replaces it, or even the default picture failed to
// load.
int32_t s_currentMap = -1;
float s_interface = 0.0f, s_file = 0.0f, s_world = 0.0f, s_total = 0.0f;
LOADINGSCREENHOOKS s_hooks;

// The taxi path of the active player's transport when it is the object with that
// entry; false without an object manager to ask.
bool TransportPath(int32_t transportEntry, uint32_t* path) {
  return s_hooks.transportQuery && s_hooks.transportQuery(transportEntry, path);
}

HTEXTURE Load(const char* path) {
  CStatus status;
  return TextureCreate(path, CGxTexFlags(GxTex_Linear, 0, 0, 0, 0, 0, 1), &status, 1);
}

void DrawQuad(HTEXTURE texture, float x0, float y0, float x1, float y1) {
  CStatus status;
  CGxTex* tex = TextureGetGxTex(texture, 1, &status);
  GxRsSet(GxRs_Texture0, static_cast<void*>(tex));
  C3Vector positions[4] = {C3Vector(x0, y0, 0.0f), C3Vector(x1, y0, 0.0f), C3Vector(x0, y1, 0.0f),
                           C3Vector(x1, y1, 0.0f)};
  GxPrimLockVertexPtrs(4, positions, sizeof(C3Vector), nullptr, 0, nullptr, 0, nullptr, 0, s_texCoords,
                       sizeof(C2Vector), nullptr, 0);
  GxPrimDrawElements(GxPrim_TriangleStrip, 4, s_indices);
  GxPrimUnlockVertexPtrs();
}

// Null when the map row, its screen row, the path or the file itself is absent; DrawPicture then
// takes the default picture.
const char* PicturePath() {
  const MapRec* map = g_mapDB.GetRecord(s_currentMap);
  const LoadingScreensRec* screen = map ? g_loadingScreensDB.GetRecord(map->m_loadingScreenID) : nullptr;
  return screen && screen->m_path && SFileFileExists(screen->m_path) ? screen->m_path : nullptr;
}

void DrawPicture() {
  if (s_currentMap == -1) return;
  // Loaded by the first paint that needs it and kept, so later paints reuse the handle.
  if (!s_background) {
    if (const char* path = PicturePath()) s_background = Load(path);
    if (!s_background) s_background = Load(DEFAULT_PICTURE);
    if (!s_background) {
      // Giving up here keeps each following paint from trying both loads again; the bar is still
      // drawn.
      s_currentMap = -1;
      return;
    }
  }
  DrawQuad(s_background, 0.0f, 0.0f, 1.0f, 1.0f);
}

void DrawBar() {
  // The fill goes first so that the border lies over its edges.
  for (uint32_t row = 0; row < 2; ++row) {
    if (!s_barTextures[row]) continue;
    GxRsSet(GxRs_BlendingMode, int32_t(GxBlend_Alpha));
    float quad[4];
    LoadingScreenBarQuad(row, s_total, quad);
    DrawQuad(s_barTextures[row], quad[0], quad[1], quad[2], quad[3]);
  }
}

// Redraw calls this with null rectangles, so nothing here may read through the arguments.
int32_t Paint(void* param, const RECTF* rect, const RECTF* visible, float elapsed) {
  float minX, maxX, minY, maxY, minZ, maxZ;
  GxXformViewport(&minX, &maxX, &minY, &maxY, &minZ, &maxZ);
  float area[4];
  LoadingScreenArea(ScreenGetAspectCompensation(), area);
  GxXformSetViewport(area[0], area[1], area[2], area[3], 0.0f, 1.0f);
  C44Matrix ortho;
  // Maps 0..1 in both directions onto the centred area, so the quads below are given in fractions
  // of it.
  GxuXformCreateOrtho(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 500.0f, &ortho);
  GxXformSetProjection(ortho);
  GxXformSetView(C44Matrix());
  GxRsPush();
  GxRsSet(EGxRenderState(14), 0);
  GxRsSet(EGxRenderState(15), 0);
  // A transport's crossing replaces both the picture and the bar.
  if (!LoadingScreenRouteDraw()) {
    DrawPicture();
    DrawBar();
  }
  GxRsPop();
  GxXformSetViewport(minX, maxX, minY, maxY, minZ, maxZ);
  return 1;
}

void Redraw() {
  // Must come before Paint, since the bar and the route's dots both read s_total.
  s_total = LoadingScreenTotal(s_interface, s_file, s_world);
  Paint(nullptr, nullptr, nullptr, 0.0f);
  LoadingScreenPresent();
}

void Show() {
  if (s_layer) ScrnLayerSetFlags(s_layer, ScrnLayerGetFlags(s_layer) & ~SCRNLAYER_NOOCCLUDE);
  s_interface = s_file = s_world = 0.0f;
  // Only without a layer, so enabling twice in a row adds no second layer or second set of
  // handlers.
  if (!s_layer) {
    for (uint32_t row = 0; row < 2; ++row)
      if (!s_barTextures[row]) s_barTextures[row] = Load(s_bar[row].texture);
    RECTF rect = {0.0f, 0.0f, 1.0f, 1.0f};
    ScrnLayerCreate(&rect, 9.0f, SCRNLAYER_ORTHO | SCRNLAYER_FULLVIEWPORT, nullptr, Paint, &s_layer);
    for (int32_t id : s_swallowed) EventRegisterEx(id, LoadingScreenSwallow, nullptr, SWALLOW_PRIORITY);
  }
  Redraw();
}

void Release(HTEXTURE& texture) {
  if (texture) HandleRelease(texture);
  texture = nullptr;
}

void Report(float& source, float fraction) {
  // Written as a negation so that NaN is dropped along with equal or lower values; a repeated
  // report costs no frame.
  if (!(fraction > source)) return;
  source = fraction;
  Redraw();
}

}  // namespace

void LoadingScreenInitialize() { LoadingScreenRouteInitialize(); }

void LoadingScreenDestroy() { LoadingScreenDisable(); }

void LoadingScreenEnable(int32_t mapId) {
  s_currentMap = mapId;
  Show();
}

void LoadingScreenEnableTransfer(int32_t transportEntry, int32_t legMapId, int32_t mapId) {
  s_currentMap = mapId;
  uint32_t path = 0;
  if (TransportPath(transportEntry, &path)) {
    int32_t leg = LoadingScreenRouteFindLeg(path, legMapId);
    // The map set above is the fallback; only a fully prepared crossing clears it.
    if (leg >= 0 && LoadingScreenRoutePrepare(path, uint32_t(leg))) s_currentMap = -1;
  }
  Show();
}

void LoadingScreenEnableTransportLeg(int32_t transportEntry, int32_t leg) {
  uint32_t path = 0;
  if (TransportPath(transportEntry, &path) && leg >= 0 && LoadingScreenRoutePrepare(path, uint32_t(leg)))
    s_currentMap = -1;
  Show();
}

void LoadingScreenDisable() {
  // Noted before the handle is cleared, so the handlers are unregistered only if Show had
  // registered them.
  bool shown = s_layer != nullptr;
  if (s_layer) HandleRelease(s_layer);
  s_layer = nullptr;
  for (HTEXTURE& texture : s_barTextures) Release(texture);
  Release(s_background);
  LoadingScreenRouteRelease();
  if (shown)
    for (int32_t id : s_swallowed) EventUnregister(id, LoadingScreenSwallow);
}

bool LoadingScreenIsShown() { return s_layer != nullptr; }

void LoadingScreenSetSeeThrough(bool seeThrough) {
  if (!s_layer) return;
  uint32_t flags = ScrnLayerGetFlags(s_layer);
  ScrnLayerSetFlags(s_layer, seeThrough ? flags | SCRNLAYER_NOOCCLUDE : flags & ~SCRNLAYER_NOOCCLUDE);
}

void LoadingScreenOnFileProgress(float fraction, uint32_t) { Report(s_file, fraction); }

void LoadingScreenOnWorldProgress(float fraction, void* param) { Report(s_world, fraction); }

void LoadingScreenOnInterfaceProgress(float fraction, int) { Report(s_interface, fraction); }

float LoadingScreenTotal(float interfaceProgress, float fileProgress, float worldProgress) {
  // Without interface progress, file 1.0 and world 0.5 give 0.7 + 0.15 = 0.85; with interface 1.0
  // they give 0.5 + 0.35 + 0.075 = 0.925.
  float total = interfaceProgress != 0.0f ? 0.5f * interfaceProgress + 0.35f * fileProgress + 0.15f * worldProgress
                                          : 0.7f * fileProgress + 0.3f * worldProgress;
  if (!(total > 0.0f)) return 0.0f;
  return total > 1.0f ? 1.0f : total;
}

float LoadingScreenGetTotal() { return s_total; }

void LoadingScreenArea(float a, float area[4]) {
  area[0] = 0.0f, area[1] = 1.0f, area[2] = 0.0f, area[3] = 1.0f;
  // An a of 4/3 narrows the width to 0.75, from x 0.125 to 0.875; an a of 0.8 leaves y 0.1 to 0.9.
  if (a > 1.0f) {
    area[0] = (1.0f - 1.0f / a) / 2.0f;
    area[1] = area[0] + 1.0f / a;
  } else if (a < 1.0f) {
    area[2] = (1.0f - a) / 2.0f;
    area[3] = area[2] + a;
  }
}

void LoadingScreenBarQuad(uint32_t row, float total, float quad[4]) {
  const BARROW& bar = s_bar[row % 2];
  quad[0] = bar.x - bar.width / 2.0f;
  quad[1] = bar.y - bar.height / 2.0f;
  // At total 0.5 the fill runs from 0.2375 to 0.2375 + 0.2625 = 0.5, while the border row spans
  // 0.2 to 0.8 at any total.
  quad[2] = bar.filled ? quad[0] + bar.width * total : bar.x + bar.width / 2.0f;
  quad[3] = bar.y + bar.height / 2.0f;
}

int32_t LoadingScreenCurrentMap() { return s_currentMap; }

int32_t LoadingScreenSwallow(const void* data, void* param) { return 0; }

void LoadingScreenSetHooks(const LOADINGSCREENHOOKS* hooks) { s_hooks = hooks ? *hooks : LOADINGSCREENHOOKS(); }

const LOADINGSCREENHOOKS& LoadingScreenHooks() { return s_hooks; }
