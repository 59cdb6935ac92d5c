// Screen layers and the paint compositor: each layer is a rectangle of the window
// (fractions, y up) with a priority and a paint callback. Every paint works out what
// of each layer opaque layers above leave visible, calls the visible layers from the
// lowest priority up with their own viewport, presents, and writes a requested
// screenshot. Main thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "SRgn.h"

#define SCRNLAYER_NOOCCLUDE 0x1u
#define SCRNLAYER_ORTHO 0x2u
#define SCRNLAYER_FULLVIEWPORT 0x4u

typedef int32_t (*SCRNLAYERPROC)(void* param, const RECTF* rect, const RECTF* visibleRect, float elapsedSec);
typedef void (*SCRNSCREENSHOTPROC)(int32_t result);

// A new layer (null rect: the whole window) with one reference for the caller; the
// last HandleRelease destroys it and takes it out of the paint order.
HLAYER ScrnLayerCreate(const RECTF* rect, float priority, uint32_t flags, void* param, SCRNLAYERPROC callback,
                       HLAYER* layer);
void ScrnLayerSetRect(HLAYER layer, const RECTF* rect);
uint32_t ScrnLayerGetFlags(HLAYER layer);
void ScrnLayerSetFlags(HLAYER layer, uint32_t flags);

// The next paint that runs writes a screenshot and calls proc with 1 (written) or 0.
void ScrnSetScreenshotCallback(SCRNSCREENSHOTPROC proc);
void ScrnSetPaintDisabled(uintptr_t disabled);
uintptr_t ScrnGetPaintDisabled();

void ScrnPaint();
void ScrnRefresh();
// Event handlers: idle adds its elapsed seconds; paint runs the compositor.
int32_t ScrnIdleHandler(const void* data, void* param);
int32_t ScrnPaintHandler(const void* data, void* param);
// Writes the device's captured frame as Screenshots\KelScrnShot_<time>.tga (a "_2",
// "_3" ... suffix when that name exists). 1 when the file was written, else 0.
int32_t ScrnWriteScreenshot();
