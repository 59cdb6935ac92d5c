/*
 * Keeps the interface's frames sorted into strata and levels, and drives their deletion, layout,
 * update handlers and preparation for drawing. Registering or unregistering a frame edits the list
 * of its level and marks the stratum; PrepareStrata acts on those marks later, refreshing levels
 * and overlap flags before it rebuilds batches. Update works in a fixed order: queued deletions,
 * layout, handlers, layout again, then a replay of the last mouse event if rectangles have
 * changed. RaiseFrame relies on the overlap flags to decide whether a top-level frame has to move
 * to a new highest level. A single instance may exist at a time.
 */
#include "CSimpleTop.h"

#include "Base/ScreenUnits.h"
#include "CSimpleFrame.h"
#include "SErr.h"

CSimpleTop* CSimpleTop::s_instance = nullptr;

namespace {

// Removes the first match and closes the gap, so the other frames keep their order.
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

bool Contains(const TSGrowableArray<CSimpleFrame*>& list, const CSimpleFrame* frame) {
  for (uint32_t i = 0; i < list.Count(); ++i) {
    if (list[i] == frame) return true;
  }
  return false;
}

bool IsSelfOrDescendant(const CSimpleFrame* f, const CSimpleFrame* frame) {
  for (; f; f = f->m_parent) {
    if (f == frame) return true;
  }
  return false;
}

}  // namespace

// The stratum owns its level nodes but not the frames in them. It walks m_levels.Count(), not
// m_levelCount, because nodes above the levels in use stay allocated for reuse.
CFrameStrata::~CFrameStrata() {
  for (uint32_t i = 0; i < m_levels.Count(); ++i) delete m_levels[i];
}

// Searches from the frame's own level upward and ignores the frame and its descendants, which
// naturally lie over it. The comparison is strict, so touching is no overlap: a right edge at 100
// against a left edge at 100 leaves no width.
bool CFrameStrata::IsOverlapped(const CSimpleFrame* frame) const {
  CRect r;
  if (!frame->GetRect(&r)) return false;
  for (uint32_t level = uint32_t(frame->m_level); level < m_levelCount; ++level) {
    const CFrameStrataNode* node = m_levels[level];
    for (uint32_t i = 0; i < node->frames.Count(); ++i) {
      const CSimpleFrame* f = node->frames[i];
      CRect o;
      if (!f->m_visible || IsSelfOrDescendant(f, frame) || !f->GetRect(&o)) continue;
      float left = r.minx > o.minx ? r.minx : o.minx, right = r.maxx < o.maxx ? r.maxx : o.maxx;
      float bottom = r.miny > o.miny ? r.miny : o.miny, top = r.maxy < o.maxy ? r.maxy : o.maxy;
      if (left < right && bottom < top) return true;
    }
  }
  return false;
}

// Hidden top-level frames keep the flag they had.
void CFrameStrata::UpdateOverlapFlags() {
  for (uint32_t level = 0; level < m_levelCount; ++level) {
    CFrameStrataNode* node = m_levels[level];
    for (uint32_t i = 0; i < node->frames.Count(); ++i) {
      CSimpleFrame* f = node->frames[i];
      if ((f->m_frameFlags & CSimpleFrame::FLAG_TOPLEVEL) && f->m_visible)
        f->SetFrameFlag(CSimpleFrame::FLAG_OVERLAPPED, IsOverlapped(f));
    }
  }
}

void CFrameStrata::CompactLevels() {
  bool inRun = false;
  uint32_t runStart = 0;
  for (uint32_t i = 0; i < m_levelCount; ++i) {
    if (m_levels[i]->frames.Count() == 0) {
      if (!inRun) runStart = i;
      inRun = true;
      continue;
    }
    if (!inRun) continue;
    // With frames on levels 0, 3 and 4, the run starts at 1 and ends at i = 3, so d is 2: levels 3
    // and 4 become 1 and 2, and the count falls from 5 to 3.
    uint32_t d = i - runStart;
    uint32_t count = m_levelCount;
    // Going upward matters: each target level is empty or has just been emptied, so frames of
    // different levels never mix.
    for (uint32_t level = i; level < count; ++level) {
      // Moving a frame re-registers it at its new level; take each level's frames first.
      TSGrowableArray<CSimpleFrame*> moving;
      CFrameStrataNode* node = m_levels[level];
      moving.SetCount(node->frames.Count());
      for (uint32_t k = 0; k < node->frames.Count(); ++k) moving[k] = node->frames[k];
      for (uint32_t k = 0; k < moving.Count(); ++k) moving[k]->SetFrameLevel(int32_t(level - d), false);
    }
    m_levelCount = count - d;
    inRun = false;
  }
}

void CFrameStrata::PrepareRender(bool allowCompact) {
  if (m_levelsChanged) {
    if (allowCompact) CompactLevels();
    UpdateOverlapFlags();
    // Cleared after compaction, since re-registering the moved frames sets it again. Those moves
    // can also mark batches dirty, which is why the batch step follows and handles them in the
    // same call.
    m_levelsChanged = 0;
  }
  if (m_batchDirty) {
    m_batchDirty = 0;
    for (uint32_t level = 0; level < m_levelCount; ++level) m_levels[level]->RebuildBatches();
  }
}

CSimpleTop::CSimpleTop() {
  BRASK_VALIDATE(!s_instance, "!s_instance");
  s_instance = this;
  float w = 0.0f, h = 0.0f;
  ScreenNormToDiagonal(1.0f, 1.0f, &w, &h);
  // CRect takes miny, minx, maxy, maxx, so the height comes before the width.
  SetRect(CRect{0.0f, 0.0f, h, w});
  for (CFrameStrata*& strata : m_strata) strata = new CFrameStrata;
  InitializeInputState();
  CreateFrameLayer();
  RegisterInputHandlers();
}

CSimpleTop::~CSimpleTop() {
  while (uint32_t n = m_destroyList.Count()) delete m_destroyList[n - 1];
  for (CFrameStrata*& strata : m_strata) {
    // Deleting a frame unregisters it (and its children, deleted with it).
    for (uint32_t level = 0; level < strata->m_levels.Count(); ++level) {
      // Each deletion shortens this list through UnregisterFrame, so the count is read anew and
      // index 0 is used every time.
      CFrameStrataNode* node = strata->m_levels[level];
      while (node->frames.Count()) delete node->frames[0];
    }
  }
  // A separate pass, because a deleted frame looks up its stratum in m_strata and its children may
  // sit in another one.
  for (CFrameStrata*& strata : m_strata) {
    delete strata;
    strata = nullptr;
  }
  UnregisterInputHandlers();
  SetCursorModel(nullptr);
  DestroyFrameLayer();
  s_instance = nullptr;
}

// The frame's m_strata and m_level must be set beforehand, with a level of 0 or more, and stay
// unchanged while it is registered: UnregisterFrame uses them to find the list again. Missing
// nodes are created up to the level, so level 3 in an empty stratum makes four.
void CSimpleTop::RegisterFrame(CSimpleFrame* frame) {
  CFrameStrata* strata = m_strata[frame->m_strata];
  uint32_t level = uint32_t(frame->m_level);
  while (strata->m_levels.Count() <= level) *strata->m_levels.New() = new CFrameStrataNode;
  if (level >= strata->m_levelCount) strata->m_levelCount = level + 1;
  CFrameStrataNode* node = strata->m_levels[level];
  BRASK_VALIDATE(!Contains(node->frames, frame), "!frames.IsLinked(frame)");
  *node->frames.New() = frame;
  if (!(frame->m_frameFlags & CSimpleFrame::FLAG_CLIPPED)) node->m_dirtyLayers = 0xFFFFFFFFu;
  if (frame->m_visible) frame->RegisterEnabledEvents();
  if (node->m_dirtyLayers) strata->m_batchDirty = 1;
  strata->m_levelsChanged = 1;
}

uint32_t CSimpleTop::s_frameDestroyCount = 0;

void CSimpleTop::UnregisterFrame(CSimpleFrame* frame) {
  // A released child deleted with its released parent must not be deleted again.
  Remove(m_destroyList, frame);
  CFrameStrata* strata = m_strata[frame->m_strata];
  uint32_t level = uint32_t(frame->m_level);
  // The condition does the removal itself, after the bounds test has made the index valid.
  BRASK_VALIDATE(level < strata->m_levels.Count() && Remove(strata->m_levels[level]->frames, frame),
                 "frames.IsLinked(frame)");
  if (!(frame->m_frameFlags & CSimpleFrame::FLAG_CLIPPED)) strata->m_levels[level]->m_dirtyLayers = 0xFFFFFFFFu;
  if (frame->m_visible) frame->UnregisterEnabledEvents();
  if (strata->m_levels[level]->m_dirtyLayers) strata->m_batchDirty = 1;
  strata->m_levelsChanged = 1;
}

// Deletion waits for the start of the next Update, so a frame can be queued from its own handler.
// Duplicates are not filtered; queue a frame once.
void CSimpleTop::QueueFrameDelete(CSimpleFrame* frame) { *m_destroyList.New() = frame; }

// Acts on the nearest top-level frame, starting with the frame itself. The result tells whether
// there is one, not whether it moved.
int CSimpleTop::RaiseFrame(CSimpleFrame* frame, bool recheck) {
  CSimpleFrame* top = frame;
  while (top && !(top->m_frameFlags & CSimpleFrame::FLAG_TOPLEVEL)) top = top->m_parent;
  if (!top) return 0;
  CFrameStrata* strata = m_strata[top->m_strata];
  if (recheck) {
    CRect r;
    // The overlap test needs a current rectangle; without one it would answer false.
    if (!top->GetRect(&r) || top->IsQueued()) top->Resize(true);
    top->SetFrameFlag(CSimpleFrame::FLAG_OVERLAPPED, strata->IsOverlapped(top));
  }
  if (top->m_frameFlags & CSimpleFrame::FLAG_OVERLAPPED) {
    CSimpleFrame* capture = m_mouseCapture;
    // m_levelCount is one past the highest level in use: with 5 levels the frame moves to level 5
    // and the count becomes 6. The capture is saved around the move because re-registering the
    // frame may disturb it.
    top->SetFrameLevel(int32_t(strata->m_levelCount), true);
    m_mouseCapture = capture;
  }
  return 1;
}

void CSimpleTop::NotifyFrameRectChanged(CSimpleFrame* frame) {
  m_strata[frame->m_strata]->m_levelsChanged = 1;
  // A frame being moved stays above what it is dragged over.
  if (m_moveFrame) RaiseFrame(m_moveFrame, false);
  // The cursor may now be over another frame although it has not moved, so Update replays the last
  // mouse event.
  m_mouseDirty = 1;
}

void CSimpleTop::LayoutUntilSettled() {
  while (CLayoutFrame::ResizePending()) {
  }
}

// Deleting a frame takes it off m_destroyList through UnregisterFrame, which is what ends the
// first loop; queued children deleted with it leave the list too.
void CSimpleTop::Update(float elapsed) {
  while (uint32_t n = m_destroyList.Count()) delete m_destroyList[n - 1];
  LayoutUntilSettled();
  // Handlers may move frames between levels or create frames: walk the frames as
  // they stand now. Nothing is deleted before the next update.
  uint32_t total = 0;
  for (CFrameStrata* strata : m_strata) {
    for (uint32_t level = 0; level < strata->m_levelCount; ++level) total += strata->m_levels[level]->frames.Count();
  }
  TSGrowableArray<CSimpleFrame*> frames;
  frames.SetCount(total);
  uint32_t at = 0;
  for (CFrameStrata* strata : m_strata) {
    for (uint32_t level = 0; level < strata->m_levelCount; ++level) {
      CFrameStrataNode* node = strata->m_levels[level];
      for (uint32_t i = 0; i < node->frames.Count(); ++i) frames[at++] = node->frames[i];
    }
  }
  for (uint32_t i = 0; i < frames.Count(); ++i) {
    CSimpleFrame* frame = frames[i];
    // Tested just before each call, because an earlier handler may have hidden a frame later in
    // the list.
    if (frame->m_visible && !frame->m_loading && frame->m_initialized_state == CSimpleFrame::STATE_LIVE)
      frame->RunOnUpdate(elapsed);
  }
  // Handlers may have moved or resized frames, and the mouse replay below needs the final
  // rectangles.
  LayoutUntilSettled();
  if (m_mouseDirty) {
    m_mouseDirty = 0;
    EVENT_DATA_MOUSE last = m_lastMouseEvent;
    uint32_t tick = m_lastInputTick;
    OnMouseMove(&last);
    m_lastInputTick = tick;  // a replay is no input
  }
}

void CSimpleTop::PrepareStrata() {
  // No compaction while a frame holds the mouse: it re-registers frames, the kind of move around
  // which RaiseFrame has to preserve the capture.
  for (CFrameStrata* strata : m_strata) strata->PrepareRender(m_mouseCapture == nullptr);
}
