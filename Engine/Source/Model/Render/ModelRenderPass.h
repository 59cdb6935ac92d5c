// The model render pass: a frame (or a model frame of the interface) opens a pass
// with the viewer's position and forward direction, adds model instances, and
// flushes it. An add queues every shown layer of the instance's geosets as an
// opaque layer or a transparent object (plus its attached models); the flush draws
// the opaque layers grouped by shared geoset, front to back with redundant state
// changes skipped, then the transparent objects by priority plane and back to
// front. World matrices are relative to the eye position, so sort distances are
// measured from the origin; a scene callback's point is in world coordinates.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Quorrel/C3Vector.h"

using NQuorrel::C3Vector;

class CStatus;

// Called from the transparent flush in its sort place.
typedef void (*MODELSCENECALLBACK)(void* user, uint32_t param);

// Both queues must be empty (fatal otherwise).
void ModelSceneBegin(const C3Vector& viewPos, const C3Vector& viewDir);
// A model not loaded yet, one whose textures are still loading, or one not placed
// this frame is skipped (tried again at the next add). Add flags: 1 no transparent
// materials, 2 one layer per material, 4 no lighting, 8 no fog. During a flush an
// add is refused: the flush walks the queues the add would grow.
void ModelAddToScene(HMODEL model, uint32_t addFlags);
void ModelSceneAddCallback(const C3Vector& pos, int32_t priority, MODELSCENECALLBACK callback, void* user,
                           uint32_t param);
// Textures waited for while drawing report their load errors to status (or none).
void ModelSceneFlush(CStatus* status);
void ModelSceneFlushOpaque(CStatus* status);
void ModelSceneFlushTransparent(CStatus* status);
// Draws one placed instance at once, unsorted.
void ModelRenderNow(HMODEL model, CStatus* status, uint32_t addFlags);

void ModelRenderInitialize();
void ModelRenderShutdown();
// There is no render log: false, always.
bool ModelRenderLogToggle();

// The open pass's viewer position.
const C3Vector& ModelSceneViewPosition();
