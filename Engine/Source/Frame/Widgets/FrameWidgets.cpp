/*
 * Connects the widget classes to the frame system through three callbacks: one ties XML tags to
 * factory functions, and a pair adds and removes the script method tables. Installing only hands
 * the callbacks over; the tags and tables are registered when the frame system runs them. The same
 * twelve classes appear in the three lists, so a new widget needs an entry in each.
 */
#include "FrameWidgets.h"

#include "CSimpleButton.h"
#include "CSimpleCheckbox.h"
#include "CSimpleColorSelect.h"
#include "CSimpleEditBox.h"
#include "CSimpleFrame.h"
#include "CSimpleHTML.h"
#include "CSimpleMessageFrame.h"
#include "CSimpleMessageScrollFrame.h"
#include "CSimpleModel.h"
#include "CSimpleMovieFrame.h"
#include "CSimpleScrollFrame.h"
#include "CSimpleSlider.h"
#include "CSimpleStatusBar.h"
#include "FrameXML.h"

namespace {

// Gives each class a plain function of the same signature, which can be registered as a factory. T
// needs a constructor that can be called with the parent alone.
template <class T>
CSimpleFrame* Create(CSimpleFrame* parent) {
  return new T(parent);
}

// Has its own function because it passes a second constructor argument, which Create does not.
CSimpleFrame* CreateScrollingMessageFrame(CSimpleFrame* parent) { return new CSimpleMessageScrollFrame(parent, 8); }

// In the order of the interface's tag list.
void RegisterFactories() {
  FrameXMLRegisterFactory("Button", Create<CSimpleButton>);
  FrameXMLRegisterFactory("CheckButton", Create<CSimpleCheckbox>);
  FrameXMLRegisterFactory("EditBox", Create<CSimpleEditBox>);
  FrameXMLRegisterFactory("MessageFrame", Create<CSimpleMessageFrame>);
  FrameXMLRegisterFactory("Model", Create<CSimpleModel>);
  FrameXMLRegisterFactory("ScrollFrame", Create<CSimpleScrollFrame>);
  FrameXMLRegisterFactory("ScrollingMessageFrame", CreateScrollingMessageFrame);
  FrameXMLRegisterFactory("Slider", Create<CSimpleSlider>);
  FrameXMLRegisterFactory("SimpleHTML", Create<CSimpleHTML>);
  FrameXMLRegisterFactory("StatusBar", Create<CSimpleStatusBar>);
  FrameXMLRegisterFactory("ColorSelect", Create<CSimpleColorSelect>);
  FrameXMLRegisterFactory("MovieFrame", Create<CSimpleMovieFrame>);
}

void RegisterClasses() {
  CSimpleButton::RegisterScriptMethods();
  CSimpleCheckbox::RegisterScriptMethods();
  CSimpleEditBox::RegisterScriptMethods();
  CSimpleMessageFrame::RegisterScriptMethods();
  CSimpleModel::RegisterScriptMethods();
  CSimpleScrollFrame::RegisterScriptMethods();
  CSimpleMessageScrollFrame::RegisterScriptMethods();
  CSimpleSlider::RegisterScriptMethods();
  CSimpleHTML::RegisterScriptMethods();
  CSimpleStatusBar::RegisterScriptMethods();
  CSimpleColorSelect::RegisterScriptMethods();
  CSimpleMovieFrame::RegisterScriptMethods();
}

// Mirrors RegisterClasses entry by entry: a class added there without a line here would keep its
// method table registered after the others are removed.
void UnregisterClasses() {
  CSimpleButton::UnregisterScriptMethods();
  CSimpleCheckbox::UnregisterScriptMethods();
  CSimpleEditBox::UnregisterScriptMethods();
  CSimpleMessageFrame::UnregisterScriptMethods();
  CSimpleModel::UnregisterScriptMethods();
  CSimpleScrollFrame::UnregisterScriptMethods();
  CSimpleMessageScrollFrame::UnregisterScriptMethods();
  CSimpleSlider::UnregisterScriptMethods();
  CSimpleHTML::UnregisterScriptMethods();
  CSimpleStatusBar::UnregisterScriptMethods();
  CSimpleColorSelect::UnregisterScriptMethods();
  CSimpleMovieFrame::UnregisterScriptMethods();
}

}  // namespace

void FrameWidgets_Install() {
  FrameXML_SetWidgetFactories(RegisterFactories);
  FrameScript_SetWidgetClasses(RegisterClasses, UnregisterClasses);
}
