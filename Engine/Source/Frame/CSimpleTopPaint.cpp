// The root's drawing: the frame and cursor screen layers, batch rebuilds per
// level and the per-paint render of every stratum.
#include "Base/Activity.h"
#include "Base/ScreenUnits.h"
#include "CSimpleFrame.h"
#include "CSimpleTop.h"
#include "Model/Render/ModelRenderPass.h"
#include "Model/Render/ModelTransform.h"
#include "Quorrel/C2Vector.h"
#include "SErr.h"
#include "Services/Camera/Camera.h"
#include "Services/Screen/Screen.h"

// Refills only the marked layers, yet walks every layer, because the render list is emptied and
// must regain the unmarked layers' batches too. With m_dirtyLayers 4 and content in layers 0 and
// 2, only layer 2 is refilled, and the list ends as layer 0, then layer 2.
void CFrameStrataNode::RebuildBatches() {
  if (!m_dirtyLayers) return;
  m_renderList.SetCount(0);
  for (uint32_t layer = 0; layer < NUM_SIMPLEFRAME_DRAWLAYERS; ++layer) {
    CRenderBatch& batch = m_batches[layer];
    if (m_dirtyLayers & (1u << layer)) {
      batch.Clear();
      for (uint32_t i = 0; i < frames.Count(); ++i) {
        CSimpleFrame* frame = frames[i];
        if (frame->m_visible && !(frame->m_frameFlags & CSimpleFrame::FLAG_CLIPPED))
          frame->BuildLayerBatch(&batch, layer);
      }
      batch.Finish();
    }
    if (batch.m_count) *m_renderList.New() = &batch;
  }
  m_dirtyLayers = 0;
}

// A clipped frame adds nothing to its level's batches, so it marks only its own mask. For other
// frames both the level and the stratum are marked; layer 2 sets the bit worth 4. The frame's
// level must already have a node, since m_level indexes m_levels directly.
void CSimpleTop::NotifyDrawLayerChanged(CSimpleFrame* frame, uint32_t layer) {
  if (frame->m_frameFlags & CSimpleFrame::FLAG_CLIPPED) {
    frame->m_dirtyLayerMask |= 1u << layer;
    return;
  }
  CFrameStrata* strata = m_strata[frame->m_strata];
  strata->m_levels[uint32_t(frame->m_level)]->m_dirtyLayers |= 1u << layer;
  strata->m_batchDirty = 1;
}

void CSimpleTop::CreateLayers() {
  ScrnLayerCreate(nullptr, 1.0f, SCRNLAYER_FULLVIEWPORT, this, PaintFrames, &m_frameLayer);
  // The model over every frame and never hiding the layers below it.
  ScrnLayerCreate(nullptr, 8.0f, SCRNLAYER_FULLVIEWPORT | SCRNLAYER_NOOCCLUDE, this, PaintCursorModel, &m_cursorLayer);
}

// Each handle is set to null after its release, so a second call does nothing.
void CSimpleTop::DestroyLayers() {
  for (HLAYER* layer : {&m_frameLayer, &m_cursorLayer}) {
    if (*layer) HandleRelease(*layer);
    *layer = nullptr;
  }
}

int32_t CSimpleTop::PaintFrames(void* param, const RECTF*, const RECTF*, float elapsedSec) {
  BRASK_VALIDATE(s_instance, "s_instance");
  CSimpleTop* top = static_cast<CSimpleTop*>(param);
  BRASK_VALIDATE(top, "top");
  ActivityPush(ACTIVITY_FRAME_MANAGER);
  // Update comes first, so drawing sees the frames as this paint's deletions and layout left them.
  top->Update(elapsedSec);
  if (top->m_showFrames)
    top->OnLayerRender();
  else if (top->m_hiddenFramesRender)
    top->m_hiddenFramesRender(top->m_hiddenFramesParam);
  ActivityPop(ACTIVITY_FRAME_MANAGER);
  return 1;
}

int32_t CSimpleTop::PaintCursorModel(void* param, const RECTF*, const RECTF*, float) {
  BRASK_VALIDATE(s_instance, "s_instance");
  CSimpleTop* top = static_cast<CSimpleTop*>(param);
  BRASK_VALIDATE(top, "top");
  ActivityPush(ACTIVITY_FRAME_MANAGER);
  if (top->m_cursorModel && top->m_showCursorModel) {
    CRect r;
    top->GetRect(&r);
    CameraSetupScreenProjection(r, NQuorrel::C2Vector(0.0f, 0.0f));
    float x = 0.0f, y = 0.0f;
    // The stored position is normalized, so it is converted to layout units at each paint.
    ScreenNormToDiagonal(top->m_lastMouseEvent.x, top->m_lastMouseEvent.y, &x, &y);
    // At the pointer, in screen units, in a pass of its own.
    const NQuorrel::C3Vector origin(0.0f, 0.0f, 0.0f), forward(0.0f, 0.0f, -1.0f);
    ModelAnimate(top->m_cursorModel);
    ModelSetPosition(top->m_cursorModel, NQuorrel::C3Vector(x, y, 0.0f), 0.0f, NQuorrel::C3Vector(0.0f, 0.0f, 1.0f),
                     1.0f, origin, forward, -1);
    ModelSceneBegin(origin, forward);
    ModelAddToScene(top->m_cursorModel, 0);
    ModelSceneFlush(nullptr);
  }
  ActivityPop(ACTIVITY_FRAME_MANAGER);
  return 1;
}

void CSimpleTop::OnLayerRender() {
  CRect r;
  GetRect(&r);
  CameraSetupScreenProjection(r, NQuorrel::C2Vector(0.0f, 0.0f));
  for (CFrameStrata* strata : m_strata) {
    // The argument is false while a frame holds the mouse, which forbids level compaction in this
    // preparation.
    strata->PrepareRender(m_mouseCapture == nullptr);
    for (uint32_t level = 0; level < strata->m_levelCount; ++level) {
      TSGrowableArray<CRenderBatch*>& list = strata->m_levels[level]->m_renderList;
      // The list holds only non-empty batches in ascending layer order, so within one level a
      // higher layer is drawn after a lower one.
      for (uint32_t i = 0; i < list.Count(); ++i) list[i]->Render();
    }
  }
}
