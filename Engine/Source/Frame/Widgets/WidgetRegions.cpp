/*
 * Gives the widgets plain functions over textures and font strings, most of them a single
 * forwarded call. A region is created from XML or from a file, attached to a frame in a draw
 * layer, and then shown, placed and coloured; showing or hiding has no effect while the region has
 * no frame. Colours arrive as packed words and are unpacked on the way to the region. The loader
 * for text children does more: it builds a temporary font string to read its attributes and
 * collects the insets beside it.
 */
#include "WidgetRegions.h"

#include "CSimpleFontString.h"
#include "CSimpleFrame.h"
#include "CSimpleTexture.h"
#include "FrameXML.h"
#include "FrameXMLValues.h"
#include "Gx/CGxDevice/CGxTypes.h"
#include "SStr.h"
#include "XMLTree.h"

namespace {

// The constructor is given the bytes from the lowest up, that is blue, green, red, alpha:
// 0xFF800000 is passed as 0, 0, 0x80, 0xFF. The casts keep the low eight bits of each shifted
// word.
CImVector Colour(uint32_t argb) {
  return CImVector(uint8_t(argb), uint8_t(argb >> 8), uint8_t(argb >> 16), uint8_t(argb >> 24));
}

}  // namespace

CSimpleTexture* WidgetRegion_CreateTexture(const XMLNode* node, CSimpleFrame* frame, CStatus* status) {
  return FrameXML_CreateTexture(node, frame, status);
}

CSimpleTexture* WidgetRegion_CreateTextureFile(const char* file) {
  // The texture starts without a frame, so the caller has to attach it before WidgetRegion_Show
  // can do anything.
  CSimpleTexture* texture = new CSimpleTexture(nullptr, DRAWLAYER_ARTWORK, true);
  texture->SetTexture(file, false);
  // Success is judged by the texture the region now holds, not by the return value of SetTexture.
  // A region without one is deleted here, so the caller gets either a usable region or null and
  // nothing to clean up.
  if (texture->m_texture) return texture;
  delete texture;
  return nullptr;
}

bool WidgetRegion_SetTextureFile(CSimpleTexture* texture, const char* file) { return texture->SetTexture(file, false); }

void WidgetRegion_DeleteTexture(CSimpleTexture* texture) { delete texture; }

// The layer turns unsigned here, so a negative number would become a very large one; pass one of
// the WIDGET_LAYER values.
void WidgetRegion_Attach(CSimpleTexture* texture, CSimpleFrame* frame, int32_t drawLayer, bool show) {
  texture->SetFrame(frame, uint32_t(drawLayer), show);
}

void WidgetRegion_Show(CSimpleTexture* texture, bool show) {
  // A request made before the texture has a frame is dropped and not remembered; the show argument
  // of WidgetRegion_Attach decides the state at that point.
  if (!texture->m_frame) return;
  if (show) {
    texture->Show();
  } else {
    texture->Hide();
  }
}

void WidgetRegion_ClearAllPoints(CSimpleTexture* texture) { texture->ClearAllPoints(true); }

void WidgetRegion_SetAllPoints(CSimpleTexture* texture, CLayoutFrame* relative) {
  texture->SetAllPoints(relative, true);
}

void WidgetRegion_SetPoint(CSimpleTexture* texture, uint32_t point, CLayoutFrame* relative, uint32_t relativePoint,
                           float x, float y) {
  texture->SetPoint(point, relative, relativePoint, x, y, true);
}

// Both results are written without a check, so neither pointer may be null.
void WidgetRegion_GetSize(CSimpleTexture* texture, float* width, float* height) {
  *width = texture->GetWidth();
  *height = texture->GetHeight();
}

void WidgetRegion_SetCropToTexCoords(CSimpleTexture* texture) { texture->m_cropToTexCoords = 1; }

// The arguments come as an x pair and then a y pair, unlike a corner by corner order. The left
// quarter of an image is 0, 0.25, 0, 1.
void WidgetRegion_SetTexCoord(CSimpleTexture* texture, float minX, float maxX, float minY, float maxY) {
  CRect rect;
  rect.minx = minX;
  rect.maxx = maxX;
  rect.miny = minY;
  rect.maxy = maxY;
  texture->SetTexCoord(rect);
}

// The alpha byte is passed on with the colour, so a word such as 0x00FF0000 hands over an alpha of
// 0, not an opaque red.
void WidgetRegion_SetVertexColor(CSimpleTexture* texture, uint32_t color) { texture->SetVertexColor(Colour(color)); }

void WidgetRegion_SetBlendModeAdd(CSimpleTexture* texture) { texture->SetBlendMode(GxBlend_Add); }

// The number can be handed back as the blendMode of the highlight functions, which cast it to
// unsigned again.
int32_t WidgetRegion_GetBlendMode(CSimpleTexture* texture) { return int32_t(texture->m_blendMode); }

CSimpleFontString* WidgetRegion_CreateFontString(const XMLNode* node, CSimpleFrame* frame, CStatus* status) {
  return FrameXML_CreateFontString(node, frame, status);
}

void WidgetRegion_DeleteFontString(CSimpleFontString* text) { delete text; }

void WidgetRegion_AttachFontString(CSimpleFontString* text, CSimpleFrame* frame, int32_t drawLayer, bool show) {
  text->SetFrame(frame, uint32_t(drawLayer), show);
}

void WidgetRegion_ShowFontString(CSimpleFontString* text, bool show) {
  // As with textures, showing or hiding a string that has no frame does nothing.
  if (!text->m_frame) return;
  if (show) {
    text->Show();
  } else {
    text->Hide();
  }
}

bool WidgetRegion_IsFontStringShown(CSimpleFontString* text) { return text->m_shown != 0; }

void WidgetRegion_SetFontStringText(CSimpleFontString* text, const char* string) { text->SetText(string); }

const char* WidgetRegion_GetFontStringText(CSimpleFontString* text) {
  const char* string = text->GetText();
  // The pointer is tested before its first character is read, so a null from GetText also ends as
  // null and callers have one case to check.
  return string && *string ? string : nullptr;
}

void WidgetRegion_SetFontStringOffset(CSimpleFontString* text, float x, float y) { text->SetTextOffset(x, y); }

void WidgetRegion_SetFontStringColor(CSimpleFontString* text, uint32_t color) { text->SetVertexColor(Colour(color)); }

float WidgetRegion_GetFontStringWidth(CSimpleFontString* text) { return text->GetStringWidth(); }

float WidgetRegion_GetFontStringHeight(CSimpleFontString* text) { return text->GetTextHeight(); }

bool WidgetRegion_SetHighlightTexture(CSimpleFrame* frame, CSimpleTexture* texture, int32_t blendMode) {
  return frame->SetHighlightTexture(texture, uint32_t(blendMode));
}

bool WidgetRegion_SetHighlightTextureFile(CSimpleFrame* frame, const char* file, int32_t blendMode) {
  return frame->SetHighlightTexture(file, uint32_t(blendMode));
}

// Walks the direct children in document order and ignores other elements. The caller's insets stay
// as they were unless a TextInsets gives values, so they can be preset with defaults.
bool WidgetRegion_LoadTextChildren(const XMLNode* node, CSimpleFrame* frame, CSimpleFontStringAttributes& attributes,
                                   float insets[4], CStatus* status) {
  // This tracks the insets alone: a node with just a FontString fills the attributes and still
  // returns false.
  bool found = false;
  for (const XMLNode* child = node->m_child; child; child = child->m_next) {
    if (SStrCmpI(child->m_name, "FontString", SSTR_UNBOUNDED) == 0) {
      if (CSimpleFontString* text = FrameXML_CreateFontString(child, frame, status)) {
        // The attributes must be captured before the delete, since the string exists just to be
        // read.
        attributes.Capture(text);
        delete text;
      }
    } else if (SStrCmpI(child->m_name, "TextInsets", SSTR_UNBOUNDED) == 0) {
      float l, r, t, b;
      // The values go into locals first, so an element that yields none leaves the insets of an
      // earlier one in place. The locals are unset until the call succeeds and must not be read
      // otherwise.
      if (FrameXML_LoadInset(child, &l, &r, &t, &b, status)) {
        insets[0] = l, insets[1] = r, insets[2] = t, insets[3] = b;
        found = true;
      }
    }
  }
  return found;
}
