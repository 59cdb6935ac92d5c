// The region operations the widgets use, in one place: textures made from XML or
// files, attached to a frame in a draw layer, anchored, sized, cropped and
// coloured; font strings shown, filled and measured; a frame's HIGHLIGHT layer.
// Colours are 0xAARRGGBB words. Regions are owned by whoever the widget Part says
// (the widget, or the frame it is attached to).
#pragma once

#include <cstdint>

#include "CLayoutFrame.h"

class CSimpleFrame;
class CSimpleTexture;
class CStatus;
class XMLNode;

// The frame's draw layers (as SIMPLEFRAME_DRAWLAYER), signed as the XML reader gives them.
enum : int32_t {
  WIDGET_LAYER_BACKGROUND = 0,
  WIDGET_LAYER_BORDER = 1,
  WIDGET_LAYER_ARTWORK = 2,
  WIDGET_LAYER_OVERLAY = 3,
  WIDGET_LAYER_HIGHLIGHT = 4
};

// A texture region built from its XML element for frame, or null.
CSimpleTexture* WidgetRegion_CreateTexture(const XMLNode* node, CSimpleFrame* frame, CStatus* status);
// A texture region with no frame showing the file, or null when it cannot be read.
CSimpleTexture* WidgetRegion_CreateTextureFile(const char* file);
bool WidgetRegion_SetTextureFile(CSimpleTexture* texture, const char* file);
void WidgetRegion_DeleteTexture(CSimpleTexture* texture);
void WidgetRegion_Attach(CSimpleTexture* texture, CSimpleFrame* frame, int32_t drawLayer, bool show);
void WidgetRegion_Show(CSimpleTexture* texture, bool show);
void WidgetRegion_ClearAllPoints(CSimpleTexture* texture);
void WidgetRegion_SetAllPoints(CSimpleTexture* texture, CLayoutFrame* relative);
// Anchors point of the texture to relativePoint of relative and lays it out at once.
void WidgetRegion_SetPoint(CSimpleTexture* texture, uint32_t point, CLayoutFrame* relative, uint32_t relativePoint,
                           float x, float y);
void WidgetRegion_GetSize(CSimpleTexture* texture, float* width, float* height);
void WidgetRegion_SetCropToTexCoords(CSimpleTexture* texture);
void WidgetRegion_SetTexCoord(CSimpleTexture* texture, float minX, float maxX, float minY, float maxY);
void WidgetRegion_SetVertexColor(CSimpleTexture* texture, uint32_t color);

class CSimpleFontString;
class CSimpleFontStringAttributes;

// Font strings: made from XML for frame (null without one), deleted, attached,
// shown, their text, offset, colour and measures (layout units).
CSimpleFontString* WidgetRegion_CreateFontString(const XMLNode* node, CSimpleFrame* frame, CStatus* status);
void WidgetRegion_DeleteFontString(CSimpleFontString* text);
void WidgetRegion_AttachFontString(CSimpleFontString* text, CSimpleFrame* frame, int32_t drawLayer, bool show);
void WidgetRegion_ShowFontString(CSimpleFontString* text, bool show);
bool WidgetRegion_IsFontStringShown(CSimpleFontString* text);
void WidgetRegion_SetFontStringText(CSimpleFontString* text, const char* string);
// The string, or null when empty.
const char* WidgetRegion_GetFontStringText(CSimpleFontString* text);
void WidgetRegion_SetFontStringOffset(CSimpleFontString* text, float x, float y);
void WidgetRegion_SetFontStringColor(CSimpleFontString* text, uint32_t color);
float WidgetRegion_GetFontStringWidth(CSimpleFontString* text);
float WidgetRegion_GetFontStringHeight(CSimpleFontString* text);
// The texture shown in a frame's HIGHLIGHT layer.
bool WidgetRegion_SetHighlightTexture(CSimpleFrame* frame, CSimpleTexture* texture, int32_t blendMode);
bool WidgetRegion_SetHighlightTextureFile(CSimpleFrame* frame, const char* file, int32_t blendMode);
int32_t WidgetRegion_GetBlendMode(CSimpleTexture* texture);
void WidgetRegion_SetBlendModeAdd(CSimpleTexture* texture);

// The text children of a frame that draws its own lines: a FontString child gives its
// attributes (the string itself is not kept), a TextInsets child the insets (left,
// right, top, bottom; the last one read). False when no insets were read.
bool WidgetRegion_LoadTextChildren(const XMLNode* node, CSimpleFrame* frame, CSimpleFontStringAttributes& attributes,
                                   float insets[4], CStatus* status);
