// The title region of a frame: a rectangle (anchored to the frame by default) in
// which a press starts moving a movable frame. Owned by its frame.
#pragma once

#include "CLayoutFrame.h"

class CSimpleTitleRegion : public CLayoutFrame {
public:
  explicit CSimpleTitleRegion(CLayoutFrame* frame) : m_frame(frame) {}
  CLayoutFrame* GetLayoutParent() override { return m_frame; }

  CLayoutFrame* m_frame;
};
