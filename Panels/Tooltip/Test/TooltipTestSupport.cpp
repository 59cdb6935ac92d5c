/*
 * Prepares a scripted tooltip for tests and records the events it fires. SetUp installs the
 * widgets, font, event names and script methods; a test then calls LoadTooltip, which writes the
 * XML, finds the tooltip and measures the font. A small frame named Spy appends event names to the
 * script global "seen", and TakeEvents reads and clears it.
 */
#include "TooltipTestSupport.h"

#include <fstream>
#include <iterator>

#include "CSimpleFontString.h"
#include "CSimpleTop.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "FrameWidgets.h"
#include "FrameXML.h"
#include "ScriptEvents.h"
#include "SimpleFrameRegistry.h"

void TooltipTest::SetUp() {
  FrameWidgets_Install();
  RegionTest::SetUp();
  std::ifstream font("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(font)), std::istreambuf_iterator<char>());
  // Stops the set-up when the font file is missing, since widths are measured with it later.
  ASSERT_FALSE(bytes.empty());
  Write("Fonts\\Mono.ttf", bytes);
  ScriptEventNames();
  FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
  FrameXMLRegisterFactory("GameTooltip", CGTooltip::Create);
  CGTooltip::RegisterScriptMethods();
}

// Undoes SetUp from the end: methods first, then the frames and interpreter, and the event names
// last.
void TooltipTest::TearDown() {
  // The tooltip goes with the frames; its methods with the interpreter.
  CGTooltip::UnregisterScriptMethods();
  RegionTest::TearDown();
  FrameScript_SetEventNames(nullptr, 0);
}

// Returns null when no frame named Tip exists or it is not a tooltip, so a caller should check the
// result.
CGTooltip* TooltipTest::LoadTooltip(uint32_t lines, bool statusBar) {
  std::string strings;
  for (uint32_t n = 1; n <= lines; ++n) {
    std::string anchor = n == 1 ? "<Anchor point=\"TOPLEFT\"/>"
                                : "<Anchor point=\"TOPLEFT\" relativeTo=\"$parentTextLeft" + std::to_string(n - 1) +
                                      "\" relativePoint=\"BOTTOMLEFT\"/>";
    for (const char* side : {"Left", "Right"}) {
      strings += std::string("<FontString name=\"$parentText") + side + std::to_string(n) +
                 "\" font=\"Fonts\\Mono.ttf\" hidden=\"true\"><FontHeight><AbsValue val=\"12\"/></FontHeight>" +
                 "<Anchors>" + (side[0] == 'L' ? anchor : "<Anchor point=\"RIGHT\"/>") + "</Anchors></FontString>";
    }
  }
  std::string bar = statusBar ? "<Frames><StatusBar name=\"$parentStatusBar\"/></Frames>" : "";
  Load(
      "<Frame name=\"UIParent\" setAllPoints=\"true\" hidden=\"false\"/>"
      "<Frame name=\"Owner\" parent=\"UIParent\"><Size><AbsDimension x=\"50\" y=\"50\"/></Size>"
      "<Anchors><Anchor point=\"CENTER\"/></Anchors></Frame>"
      "<Frame name=\"Spy\"><Scripts><OnLoad>this:RegisterEvent(\"CLEAR_TOOLTIP\")</OnLoad>"
      "<OnEvent>seen = (seen or \"\") .. event .. \";\"</OnEvent></Scripts></Frame>"
      "<GameTooltip name=\"Tip\" parent=\"UIParent\" hidden=\"true\"><Layers><Layer level=\"ARTWORK\">" +
      strings + "</Layer></Layers>" + bar + "</GameTooltip>");
  CSimpleFrame* frame = SimpleFrameRegistry_FindFrame("Tip", 0);
  m_tip = frame && frame->IsScriptClass(&CGTooltip::s_class) ? static_cast<CGTooltip*>(frame) : nullptr;
  // Ten characters are measured and divided by 10 to get one advance. Without lines there is
  // nothing to measure, and m_advance keeps its value.
  if (m_tip && m_tip->m_maxLines) {
    CSimpleFontString* probe = m_tip->m_leftStrings[0];
    m_advance = probe->GetTextWidth("xxxxxxxxxx", 10) / 10.0f;
  }
  // Drops events fired while loading, so the first TakeEvents of a test returns only its own.
  TakeEvents();
  return m_tip;
}

std::string TooltipTest::TakeEvents() {
  std::string seen = Global("seen");
  Run("seen = nil");
  // An unset global reads as the word "nil", which here means that no event was fired.
  return seen == "nil" ? "" : seen;
}
