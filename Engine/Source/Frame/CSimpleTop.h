// The root of the frame tree: the screen's rectangle, every live frame in one of
// eight strata at a level, the frames released and waiting to be deleted, and the
// per-paint update that deletes them, lays out, runs OnUpdate, compacts the levels
// and raises overlapped toplevel frames.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "Base/Base.h"
#include "CLayoutFrame.h"
#include "CRenderBatch.h"
#include "CSimpleRegion.h"

#include "Evt/EvtApi.h"

class CSimpleFrame;
struct RECTF;
struct CMouseEvent;
struct CSizeEvent;

// The frames that asked for one input kind in one stratum, highest priority first
// (equal priorities in registration order), with the cursor of a dispatch walk.
struct CSimpleEventQueue {
  struct FRAMEPRIORITY {
    CSimpleFrame* frame;
    uint32_t priority;
  };
  TSGrowableArray<FRAMEPRIORITY> entries;
  uint32_t cursor = 0;
};

// The frames of one level of a stratum, in registration order, with one batch per
// draw layer for all of them and the non-empty batches in layer order.
struct CFrameStrataNode {
  // Rebuilds the marked layers' batches from the visible, unclipped frames.
  void RebuildBatches();

  TSGrowableArray<CSimpleFrame*> frames;
  uint32_t m_dirtyLayers = 0;
  CRenderBatch m_batches[NUM_SIMPLEFRAME_DRAWLAYERS];
  TSGrowableArray<CRenderBatch*> m_renderList;
};

struct CFrameStrata {
  ~CFrameStrata();
  // Whether a visible frame at the frame's level or above (not the frame or one of
  // its descendants) overlaps its rectangle.
  bool IsOverlapped(const CSimpleFrame* frame) const;
  void UpdateOverlapFlags();
  // Closes runs of empty levels below used ones.
  void CompactLevels();
  void PrepareRender(bool allowCompact);
  // Calls callback(frame, param) for every frame, hidden ones too, level by level
  // from 0 and in each level's order; 0 as soon as a call answers 0, else 1. The
  // callback must not move frames between levels or strata.
  int32_t EnumerateFrames(int32_t (*callback)(CSimpleFrame* frame, void* param), void* param) const;
  // The toplevel frame (or toplevel ancestor) of the topmost visible frame hit at
  // the point; null when that frame has no toplevel ancestor or nothing is hit.
  CSimpleFrame* FindToplevelFrameAt(float x, float y) const;

  int32_t m_batchDirty = 0;
  int32_t m_levelsChanged = 0;
  uint32_t m_levelCount = 0;
  TSGrowableArray<CFrameStrataNode*> m_levels;
};

class CSimpleTop : public CLayoutFrame {
public:
  static CSimpleTop* s_instance;
  // Frames destroyed so far (by any root): code that runs script handlers compares
  // it around them to learn whether frames may be gone.
  static uint32_t s_frameDestroyCount;

  // One root at a time; its rectangle is the whole screen.
  CSimpleTop();
  // Deletes every frame it holds.
  ~CSimpleTop() override;

  void RegisterFrame(CSimpleFrame* frame);
  void UnregisterFrame(CSimpleFrame* frame);
  void QueueFrameDelete(CSimpleFrame* frame);
  // Raises the frame's toplevel ancestor-or-self above its stratum when overlapped;
  // 1 when there was a toplevel frame.
  int RaiseFrame(CSimpleFrame* frame, bool recheck);
  void NotifyFrameRectChanged(CSimpleFrame* frame);
  // A frame's regions of one layer changed: its level's batch (or a clipped frame's
  // own) is rebuilt before the next render.
  void NotifyDrawLayerChanged(CSimpleFrame* frame, uint32_t layer);
  // The frame layer's paint (param: the root): Update, then OnLayerRender.
  static int32_t PaintFrames(void* param, const RECTF* rect, const RECTF* visibleRect, float elapsedSec);
  // Sets the screen projection, prepares each stratum and renders every level's
  // batches, strata and levels in ascending order.
  void OnLayerRender();
  // The cursor layer's paint (param: the root): the cursor model at the pointer,
  // under the screen projection, while one is set and shown.
  static int32_t PaintCursorModel(void* param, const RECTF* rect, const RECTF* visibleRect, float elapsedSec);
  // The frame layer (priority 1.0) and the cursor layer above it (priority 8.0).
  void CreateLayers();
  void DestroyLayers();
  // The update half of a paint: deletes the released frames, runs layout passes
  // until nothing resolves, runs OnUpdate of every visible frame (strata, then
  // levels, in order), and lays out again.
  void Update(float elapsed);
  // The preparation of every stratum that precedes drawing it.
  void PrepareStrata();
  static void LayoutUntilSettled();

  // Input. Each handler returns 0 when a frame took the event, 1 otherwise. The
  // TOOLTIP stratum has no queues: its frames take no input.
  // The last input time is now, the pointer where it stands.
  void InitializeInputState();
  // With the current event context, priority 1.0 (nothing without a context).
  void RegisterInputHandlers();
  void UnregisterInputHandlers();
  void RegisterForEvent(CSimpleFrame* frame, uint32_t kind, int32_t priority);
  void UnregisterForEvent(CSimpleFrame* frame, uint32_t kind);
  int OnChar(const EVENT_DATA_CHAR* data);
  int OnKeyDown(const EVENT_DATA_KEY* data);
  int OnKeyUp(const EVENT_DATA_KEY* data);
  int OnKeyRepeat(const EVENT_DATA_KEY* data);
  int OnMouseMove(const EVENT_DATA_MOUSE* data);
  int OnMouseDown(const EVENT_DATA_MOUSE* data);
  int OnMouseUp(const EVENT_DATA_MOUSE* data);
  int OnMouseWheel(const EVENT_DATA_MOUSE* data);
  int OnIme(const EVENT_DATA_IME* data);
  int OnMouseMoveRelative(const EVENT_DATA_MOUSE* data);
  // Tells the size hook and the fonts; never consumes the event.
  int OnDisplaySizeChanged(const EVENT_DATA_SIZE* data);

  // Moving and sizing with the pointer (x, y in layout units). Kinds: 1 layout-mode
  // drag, 2 title-region drag, 3 started by a script. Kinds 1 and 2 end at the next
  // button release, kind 3 when the script stops it; a frame hidden or destroyed
  // stops being moved. The start answers 1 when the frame could be re-anchored.
  int StartMovingOrSizing(CSimpleFrame* frame, int32_t kind, float x, float y, uint32_t point);
  // Sizing picks the point nearest to (x, y) by quarters of the frame.
  int StartMovingOrSizingAt(CSimpleFrame* frame, int32_t kind, float x, float y, bool sizing);
  int StartLayoutDrag(const CMouseEvent& e, int32_t kind, bool sizing);
  void UpdateMovingOrSizing(const CMouseEvent& e);
  void StopMovingOrSizing();
  // Called by a frame that is hidden or destroyed.
  void OnFrameGone(CSimpleFrame* frame);

  // The model drawn at the pointer; the root holds one reference.
  void SetCursorModel(HMODEL model);

  static const uint32_t kInputStrata = 7;
  static const uint32_t kNumKeys = 780;
  CSimpleEventQueue m_eventqueue[4][kInputStrata];
  CSimpleFrame* m_mouseFocus = nullptr;
  CSimpleFrame* m_keydownFrame[kNumKeys] = {};
  EVENT_DATA_MOUSE m_lastMouseEvent = {};
  uint32_t m_lastInputTick = 0;
  int32_t m_mouseDirty = 1;
  int32_t m_layoutMode = 0;
  CSimpleFrame* m_moveFrame = nullptr;
  int32_t m_moveKind = 0;
  uint32_t m_movePoint = 0;
  float m_moveLastX = 0.0f, m_moveLastY = 0.0f;
  CRect m_moveRect;
  // Set by the owner: the press hook answers nonzero when it took the press.
  int32_t (*m_mouseDownHook)(const CMouseEvent& e) = nullptr;
  void (*m_sizeHook)(const CSizeEvent& e) = nullptr;
  HMODEL m_cursorModel = nullptr;
  int32_t m_showCursorModel = 1;
  // Cleared while the interface is hidden (cinematics, camera modes): the frames
  // still update but are not drawn; the frame layer draws only what the world frame
  // set here, the world's view, which a cinematic's camera flies through.
  int32_t m_showFrames = 1;
  RENDERCALLBACK m_hiddenFramesRender = nullptr;
  void* m_hiddenFramesParam = nullptr;

  CFrameStrata* m_strata[8] = {};
  HLAYER m_frameLayer = nullptr;
  HLAYER m_cursorLayer = nullptr;
  TSGrowableArray<CSimpleFrame*> m_destroyList;
  CSimpleFrame* m_mouseCapture = nullptr;
};
