#include "CSimpleTop.h"

#include "Base/ScreenUnits.h"
#include "CSimpleFrame.h"
#include "SErr.h"

CSimpleTop* CSimpleTop::s_instance = nullptr;

namespace {

bool Remove(TSGrowableArray<CSimpleFrame*>& list, CSimpleFrame* frame) {
  uint32_t n = list.Count();
  for (uint32_t i = 0; i < n; ++i) {
    if (list[i] != frame) continue;
    for (uint32_t j = i + 1; j < n; ++j) list[j - 1] = list[j];
    list.SetCount(n - 1);
    return true;
  }
  return false;
}

}  // namespace

CSimpleTop::CSimpleTop() {
  BRASK_VALIDATE(!s_instance, "!s_instance");
  s_instance = this;
  float w = 0.0f, h = 0.0f;
  ScreenNormToDiagonal(1.0f, 1.0f, &w, &h);
  SetRect(CRect{0.0f, 0.0f, h, w});
}

CSimpleTop::~CSimpleTop() {
  // Top frames delete their children; a child deleted with its parent leaves
  // both lists as it dies.
  while (uint32_t n = m_frames.Count()) {
    CSimpleFrame* frame = m_frames[n - 1];
    while (frame->m_parent) frame = frame->m_parent;
    delete frame;
  }
  m_destroyList.SetCount(0);
  s_instance = nullptr;
}

void CSimpleTop::RegisterFrame(CSimpleFrame* frame) { *m_frames.New() = frame; }

void CSimpleTop::UnregisterFrame(CSimpleFrame* frame) {
  Remove(m_frames, frame);
  // A released child deleted with its released parent must not be deleted again.
  Remove(m_destroyList, frame);
}

void CSimpleTop::QueueFrameDelete(CSimpleFrame* frame) { *m_destroyList.New() = frame; }

void CSimpleTop::LayoutUntilSettled() {
  while (CLayoutFrame::ResizePending()) {
  }
}

void CSimpleTop::Update(float elapsed) {
  while (uint32_t n = m_destroyList.Count()) delete m_destroyList[n - 1];
  LayoutUntilSettled();
  // Frames are deleted only above, so handlers can only add frames (after the
  // ones counted here) or release them (state 2: no more updates).
  uint32_t count = m_frames.Count();
  for (uint32_t i = 0; i < count; ++i) {
    CSimpleFrame* frame = m_frames[i];
    if (frame->m_visible && !frame->m_loading && frame->m_initialized_state == CSimpleFrame::STATE_LIVE)
      frame->RunOnUpdate(elapsed);
  }
  LayoutUntilSettled();
}
