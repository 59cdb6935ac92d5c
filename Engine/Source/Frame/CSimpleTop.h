// The root of the frame tree: the screen's rectangle, every live frame, the
// frames released and waiting to be deleted, and the update that deletes them,
// lays out and runs OnUpdate.
#pragma once

#include "BTPLArray.h"
#include "CLayoutFrame.h"

class CSimpleFrame;

class CSimpleTop : public CLayoutFrame {
public:
  static CSimpleTop* s_instance;

  // One root at a time; its rectangle is the whole screen.
  CSimpleTop();
  // Deletes every frame it holds.
  ~CSimpleTop() override;

  void RegisterFrame(CSimpleFrame* frame);
  void UnregisterFrame(CSimpleFrame* frame);
  void QueueFrameDelete(CSimpleFrame* frame);
  // Deletes the released frames, runs layout passes until nothing resolves, runs
  // OnUpdate of every visible frame, and lays out again.
  void Update(float elapsed);
  static void LayoutUntilSettled();

  TSGrowableArray<CSimpleFrame*> m_frames;
  TSGrowableArray<CSimpleFrame*> m_destroyList;
};
