// Readers of the values many interface elements share: names of anchor points,
// draw layers, blend modes, justification and orientation; booleans; absolute
// and relative values, dimensions and insets; colours and gradients. Problems are
// warnings (severity 1) in the status; the readers never stop loading.
#pragma once

#include <cstdint>

class CStatus;
class XMLNode;

bool FrameXML_StringToFramePoint(const char* text, int32_t* out);
bool FrameXML_StringToDrawLayer(const char* text, int32_t* out);
bool FrameXML_StringToBlendMode(const char* text, int32_t* out);
bool FrameXML_StringToJustify(const char* text, int32_t* out);
bool FrameXML_StringToOrientation(const char* text, int32_t* out);
// "true" in any case, or a non-zero leading integer.
bool FrameXML_StringToBool(const char* text);

// An absolute value (pixels of a screen 1,024 wide) in layout units.
float FrameXML_AbsoluteToLayout(float value);

// Outputs start at 0; the first child decides (Abs.../Rel...).
bool FrameXML_LoadValue(const XMLNode* node, float* out, CStatus* status);
bool FrameXML_LoadDimension(const XMLNode* node, float* x, float* y, CStatus* status);
bool FrameXML_LoadInset(const XMLNode* node, float* left, float* right, float* top, float* bottom, CStatus* status);
// r, g, b default to 0, a to 1, each clamped to 0..1; packed 0xAARRGGBB.
bool FrameXML_LoadColor(const XMLNode* node, uint32_t* out, CStatus* status);
bool FrameXML_LoadGradient(const XMLNode* node, int32_t* orientation, uint32_t* minColor, uint32_t* maxColor,
                           CStatus* status);
