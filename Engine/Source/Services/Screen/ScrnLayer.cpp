/*
 * Keeps the layers in one doubly linked list, sorted as they are created, and paints them in two
 * walks. The first goes from the top layer down and works out each visible rectangle from the
 * region not yet covered; the second goes from the bottom up and calls the layers that have some
 * area left. Idle events add up the time that the next paint hands to the callbacks and then sets
 * back to zero.
 */
#include "Services/Screen/Screen.h"

#include "Evt/EvtApi.h"
#include "Gx/GxApi/GxApi.h"
#include "Gx/Gxu.h"
#include "SErr.h"

using NQuorrel::C44Matrix;

namespace {

class CILayer : public CHandleObject {
public:
  ~CILayer() override;
  RECTF rect{0.0f, 0.0f, 1.0f, 1.0f};
  // Worked out anew in each paint that runs; between paints it holds the last result.
  RECTF visibleRect{0.0f, 0.0f, 0.0f, 0.0f};
  float priority = 0.0f;
  uint32_t flags = 0;
  void* param = nullptr;
  SCRNLAYERPROC callback = nullptr;
  CILayer* prev = nullptr;
  CILayer* next = nullptr;
  bool linked = false;
};

// Ascending priority, head lowest.
CILayer* s_head = nullptr;
CILayer* s_tail = nullptr;
float s_paintElapsed = 0.0f;
SCRNSCREENSHOTPROC s_screenshotCallback = nullptr;
uintptr_t s_paintDisabled = 0;

// Runs on the last release. A missing neighbour means the layer stood at an end, so s_head or
// s_tail is moved instead.
CILayer::~CILayer() {
  if (!linked) return;
  (prev ? prev->next : s_head) = next;
  (next ? next->prev : s_tail) = prev;
}

CILayer* Layer(HLAYER layer) {
  BRASK_ASSERT(layer);
  return static_cast<CILayer*>(HandleGetObject(layer));
}

// Walks down from the top past strictly higher priorities, so a layer goes above those equal to
// it. With 1, 2 and 6 in the list, a new 2 lands between the old 2 and the 6.
void Insert(CILayer* layer) {
  CILayer* at = s_tail;
  while (at && at->priority > layer->priority) at = at->prev;
  layer->prev = at;
  layer->next = at ? at->next : s_head;
  (layer->next ? layer->next->prev : s_tail) = layer;
  (at ? at->next : s_head) = layer;
  layer->linked = true;
}

}  // namespace

HLAYER ScrnLayerCreate(const RECTF* rect, float priority, uint32_t flags, void* param, SCRNLAYERPROC callback,
                       HLAYER* out) {
  CILayer* layer = new CILayer;
  if (rect) layer->rect = *rect;
  layer->priority = priority;
  layer->flags = flags;
  layer->param = param;
  layer->callback = callback;
  Insert(layer);
  HLAYER handle = HandleFromObject<HLAYER>(layer);
  if (out) *out = handle;
  return handle;
}

void ScrnLayerSetRect(HLAYER layer, const RECTF* rect) { Layer(layer)->rect = *rect; }
uint32_t ScrnLayerGetFlags(HLAYER layer) { return Layer(layer)->flags; }
void ScrnLayerSetFlags(HLAYER layer, uint32_t flags) { Layer(layer)->flags = flags; }

void ScrnSetScreenshotCallback(SCRNSCREENSHOTPROC proc) { s_screenshotCallback = proc; }
void ScrnSetPaintDisabled(uintptr_t disabled) { s_paintDisabled = disabled; }
uintptr_t ScrnGetPaintDisabled() { return s_paintDisabled; }

int32_t ScrnIdleHandler(const void* data, void*) {
  if (data) s_paintElapsed += static_cast<const EVENT_DATA_IDLE*>(data)->elapsedSec;
  return 1;
}

int32_t ScrnPaintHandler(const void*, void*) {
  // Leaves before anything is reset, so the elapsed time and a screenshot request wait for the
  // next paint that runs.
  if (s_paintDisabled) return 1;
  HSRGN region = nullptr;
  SRgnCreate(&region, 0);
  const RECTF whole{0.0f, 0.0f, 1.0f, 1.0f};
  SRgnCombineRectf(region, &whole, 0, SRGN_OR);
  // Top down, because a layer may only be cut by those above it. The bounding box is a coarse
  // measure: an opaque right half leaves 0 to 0.5 below it, but an opaque strip from 0.4 to 0.6
  // still leaves 0 to 1.
  for (CILayer* layer = s_tail; layer; layer = layer->prev) {
    RECTF bounds;
    // An empty region gives zeros: no visible area.
    SRgnGetBoundingRectf(region, &bounds);
    RECTF& v = layer->visibleRect;
    v.minx = bounds.minx > layer->rect.minx ? bounds.minx : layer->rect.minx;
    v.miny = bounds.miny > layer->rect.miny ? bounds.miny : layer->rect.miny;
    v.maxx = bounds.maxx < layer->rect.maxx ? bounds.maxx : layer->rect.maxx;
    v.maxy = bounds.maxy < layer->rect.maxy ? bounds.maxy : layer->rect.maxy;
    if (!(layer->flags & SCRNLAYER_NOOCCLUDE)) SRgnCombineRectf(region, &layer->rect, 0, SRGN_DIFF);
  }
  SRgnDelete(region);
  float minX, maxX, minY, maxY, minZ, maxZ;
  GxXformViewport(&minX, &maxX, &minY, &maxY, &minZ, &maxZ);
  for (CILayer* layer = s_head; layer;) {
    // Read before the callback, which may release its own layer.
    CILayer* next = layer->next;
    const RECTF& v = layer->visibleRect;
    // Where the layer lies outside the bounds a maximum falls below its minimum, and such a layer
    // is not called.
    if (v.maxx > v.minx && v.maxy > v.miny) {
      if (layer->flags & SCRNLAYER_FULLVIEWPORT)
        GxXformSetViewport(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f);
      else
        GxXformSetViewport(v.minx, v.maxx, v.miny, v.maxy, 0.0f, 1.0f);
      if (layer->flags & SCRNLAYER_ORTHO) {
        GxXformSetView(C44Matrix());
        C44Matrix ortho;
        // Uses the same rectangle as the layer's own viewport, so drawing coordinates stay window
        // fractions even when part of the layer is hidden.
        GxuXformCreateOrtho(v.minx, v.maxx, v.miny, v.maxy, 0.0f, 500.0f, &ortho);
        GxXformSetProjection(ortho);
      }
      if (layer->callback) layer->callback(layer->param, &layer->rect, &layer->visibleRect, s_paintElapsed);
    }
    layer = next;
  }
  GxXformSetViewport(minX, maxX, minY, maxY, minZ, maxZ);
  if (SCRNSCREENSHOTPROC proc = s_screenshotCallback) {
    // The capture is requested before the present, and its pixels are read before the release.
    GxCaptureRequest();
    GxScenePresent();
    int32_t result = ScrnWriteScreenshot();
    GxCaptureRelease();
    // Cleared before the call, so proc may ask for another screenshot.
    s_screenshotCallback = nullptr;
    proc(result);
  } else {
    GxScenePresent();
  }
  s_paintElapsed = 0.0f;
  return 1;
}

void ScrnPaint() { ScrnPaintHandler(nullptr, nullptr); }
void ScrnRefresh() { ScrnPaint(); }
