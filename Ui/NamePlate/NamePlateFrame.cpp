/*
 * A name plate that acts as a plain button: the update, enter, leave and click handlers pass their
 * arguments on to CSimpleButton, while SetUnit, UpdateLevelDisplay and Flash have no effect and
 * keep no unit.
 */
#include "NamePlateFrame.h"

#include "ObjectClasses.h"
#include "SimpleHealthBar.h"

CGNamePlateFrame::CGNamePlateFrame(CSimpleFrame* parent) : CSimpleButton(parent) {}

CGNamePlateFrame::~CGNamePlateFrame() = default;

void CGNamePlateFrame::SetUnit(CGUnit_C*) {}
void CGNamePlateFrame::UpdateLevelDisplay(bool, CGUnit_C*) {}
void CGNamePlateFrame::Flash() {}
void CGNamePlateFrame::RunOnUpdate(float elapsed) { CSimpleButton::RunOnUpdate(elapsed); }
void CGNamePlateFrame::OnEnter() { CSimpleButton::OnEnter(); }
void CGNamePlateFrame::OnLeave(bool cancelDrag) { CSimpleButton::OnLeave(cancelDrag); }
void CGNamePlateFrame::OnClick(uint32_t mouseButton, bool fromScript) {
  CSimpleButton::OnClick(mouseButton, fromScript);
}
