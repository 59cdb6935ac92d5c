/*
 * Holds the one live world frame in s_currentWorldFrame and passes its update, layer and most
 * input events straight to CSimpleFrame. The constructor sets the pointer and the destructor
 * clears it, so the old frame has to be deleted before another is created.
 */
#include "WorldFrame.h"

#include <cstring>

#include "Base/Base.h"

CGWorldFrame* CGWorldFrame::s_currentWorldFrame = nullptr;

CGWorldFrame::CGWorldFrame(CSimpleFrame* parent) : CSimpleFrame(parent) {
  BRASK_ASSERT(!s_currentWorldFrame && "Error, why is there more than one world frame being created?");
  s_currentWorldFrame = this;
  std::memset(m_heldKeys, 0, sizeof(m_heldKeys));
}

CGWorldFrame::~CGWorldFrame() { s_currentWorldFrame = nullptr; }

// RegisterFrameTypes hands this function to FrameXML as the factory of "WorldFrame", so its
// signature has to fit that registration.
CSimpleFrame* CGWorldFrame::CreateWorldFrame(CSimpleFrame* parent) { return new CGWorldFrame(parent); }

void CGWorldFrame::RunOnUpdate(float elapsed) { CSimpleFrame::RunOnUpdate(elapsed); }
bool CGWorldFrame::OnMouseMove(const CMouseEvent& e) { return CSimpleFrame::OnMouseMove(e); }
void CGWorldFrame::BuildLayerBatch(CRenderBatch* batch, uint32_t layer) { CSimpleFrame::BuildLayerBatch(batch, layer); }
void CGWorldFrame::OnLeave(bool cancelDrag) { CSimpleFrame::OnLeave(cancelDrag); }
bool CGWorldFrame::OnKeyDown(const CKeyEvent& e) { return CSimpleFrame::OnKeyDown(e); }
bool CGWorldFrame::OnKeyUp(const CKeyEvent& e) { return CSimpleFrame::OnKeyUp(e); }
bool CGWorldFrame::OnMouseDown(const CMouseEvent& e) { return CSimpleFrame::OnMouseDown(e); }
bool CGWorldFrame::OnMouseUp(const CMouseEvent& e) { return CSimpleFrame::OnMouseUp(e); }
bool CGWorldFrame::OnMouseWheel(const CMouseEvent& e) { return CSimpleFrame::OnMouseWheel(e); }
// Relative motion is reported as handled here and does not go on to CSimpleFrame, unlike the
// handlers above.
bool CGWorldFrame::OnMouseMoveRelative(const CMouseEvent&) { return true; }
