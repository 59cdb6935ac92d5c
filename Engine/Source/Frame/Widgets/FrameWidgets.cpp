#include "FrameWidgets.h"

#include "CSimpleButton.h"
#include "CSimpleCheckbox.h"
#include "CSimpleEditBox.h"
#include "CSimpleFrame.h"
#include "CSimpleScrollFrame.h"
#include "CSimpleSlider.h"
#include "CSimpleStatusBar.h"
#include "FrameXML.h"

namespace {

template <class T>
CSimpleFrame* Create(CSimpleFrame* parent) {
  return new T(parent);
}

// In the order of the interface's tag list.
void RegisterFactories() {
  FrameXMLRegisterFactory("Button", Create<CSimpleButton>);
  FrameXMLRegisterFactory("CheckButton", Create<CSimpleCheckbox>);
  FrameXMLRegisterFactory("EditBox", Create<CSimpleEditBox>);
  FrameXMLRegisterFactory("ScrollFrame", Create<CSimpleScrollFrame>);
  FrameXMLRegisterFactory("Slider", Create<CSimpleSlider>);
  FrameXMLRegisterFactory("StatusBar", Create<CSimpleStatusBar>);
}

void RegisterClasses() {
  CSimpleButton::RegisterScriptMethods();
  CSimpleCheckbox::RegisterScriptMethods();
  CSimpleEditBox::RegisterScriptMethods();
  CSimpleScrollFrame::RegisterScriptMethods();
  CSimpleSlider::RegisterScriptMethods();
  CSimpleStatusBar::RegisterScriptMethods();
}

void UnregisterClasses() {
  CSimpleButton::UnregisterScriptMethods();
  CSimpleCheckbox::UnregisterScriptMethods();
  CSimpleEditBox::UnregisterScriptMethods();
  CSimpleScrollFrame::UnregisterScriptMethods();
  CSimpleSlider::UnregisterScriptMethods();
  CSimpleStatusBar::UnregisterScriptMethods();
}

}  // namespace

void FrameWidgets_Install() {
  FrameXML_SetWidgetFactories(RegisterFactories);
  FrameScript_SetWidgetClasses(RegisterClasses, UnregisterClasses);
}
