// The widget classes of the interface (buttons, edit boxes, sliders, status bars,
// scroll frames, ...): their XML tags and their script method tables.
#pragma once

// Hooks the widgets into the frame system: FrameXMLRegisterBuiltins then registers
// their tags and FrameScript_RegisterFrameClasses their method tables. Once, before
// either runs.
void FrameWidgets_Install();
