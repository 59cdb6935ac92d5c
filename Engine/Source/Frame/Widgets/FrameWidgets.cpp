#include "FrameWidgets.h"

#include "CSimpleEditBox.h"
#include "CSimpleFrame.h"
#include "FrameXML.h"

namespace {

template <class T>
CSimpleFrame* Create(CSimpleFrame* parent) {
  return new T(parent);
}

// In the order of the interface's tag list.
void RegisterFactories() { FrameXMLRegisterFactory("EditBox", Create<CSimpleEditBox>); }

void RegisterClasses() { CSimpleEditBox::RegisterScriptMethods(); }

void UnregisterClasses() { CSimpleEditBox::UnregisterScriptMethods(); }

}  // namespace

void FrameWidgets_Install() {
  FrameXML_SetWidgetFactories(RegisterFactories);
  FrameScript_SetWidgetClasses(RegisterClasses, UnregisterClasses);
}
