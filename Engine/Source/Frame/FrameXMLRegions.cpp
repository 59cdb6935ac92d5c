// The regions of interface files: "Texture" and "FontString" elements, the
// "Layers" of a frame, and each region class's own XML steps. Problems are
// warnings in the status; loading goes on.
#include "Base/Status.h"
#include "CSimpleFontString.h"
#include "CSimpleFrame.h"
#include "CSimpleTexture.h"
#include "FrameScriptEvents.h"
#include "FrameXML.h"
#include "FrameXMLValues.h"
#include "SStr.h"
#include "XMLTree.h"

using NQuorrel::C2Vector;

namespace {

// A missing attribute and an empty one both come back as null, so callers need a single test, and
// text="" leaves the text untouched.
const char* Attr(const XMLNode* node, const char* name) {
  const char* v = node->GetAttributeByName(name);
  return v && *v ? v : nullptr;
}

// Takes the word apart from the low byte up: 0xFF102030 passes 0x30, 0x20, 0x10 and 0xFF, so blue
// comes first and alpha last.
CImVector FromArgb(uint32_t argb) {
  return CImVector(uint8_t(argb), uint8_t(argb >> 8), uint8_t(argb >> 16), uint8_t(argb >> 24));
}

// m_points holds null in the slots of points that are not set, so the array itself does not tell
// whether an anchor exists.
bool HasAnchor(const CLayoutFrame* frame) {
  for (const CFramePoint* p : frame->m_points) {
    if (p) return true;
  }
  return false;
}

// Without the attribute the region keeps the state it was made with; hidden="false" shows it
// explicitly. A region with no frame is left alone.
void ReadHidden(CSimpleRegion* region, const XMLNode* node) {
  const char* v = Attr(node, "hidden");
  if (!v || !region->m_frame) return;
  if (FrameXML_StringToBool(v)) {
    region->Hide();
  } else {
    region->Show();
  }
}

}  // namespace

// The children are read before the "file" attribute because TexCoords decides the wrap argument
// that SetTexture takes. In an element with both a Color child and a file, the colour is therefore
// applied first and the file after it.
void CSimpleTexture::LoadXML(const XMLNode* node, CStatus* status) {
  CLayoutFrame::LoadXML(node, status);
  ReadHidden(this, node);
  bool wrap = false;
  for (const XMLNode* child = node->m_child; child; child = child->m_next) {
    const char* tag = child->m_name;
    if (SStrCmpI(tag, "TexCoords", SSTR_UNBOUNDED) == 0) {
      // The defaults cover the whole image, and a side that is not given keeps its own: left="0.5"
      // alone selects 0.5 to 1 across and 0 to 1 down.
      float v[4] = {0.0f, 1.0f, 0.0f, 1.0f};
      const char* names[4] = {"left", "right", "top", "bottom"};
      for (uint32_t i = 0; i < 4; ++i) {
        if (const char* a = Attr(child, names[i])) v[i] = SStrToFloat(a);
        // A coordinate outside 0 to 1 needs the image to repeat, so right="2" turns wrap on. Once
        // on, it stays on for the rest of the element.
        if (v[i] < 0.0f || v[i] > 1.0f) wrap = true;
      }
      // The corner order is top left, bottom left, top right, bottom right.
      C2Vector coords[4] = {C2Vector(v[0], v[2]), C2Vector(v[0], v[3]), C2Vector(v[1], v[2]), C2Vector(v[1], v[3])};
      SetTexCoord(coords);
    } else if (SStrCmpI(tag, "Color", SSTR_UNBOUNDED) == 0) {
      uint32_t color = 0;
      if (FrameXML_LoadColor(child, &color, status)) SetColorTexture(FromArgb(color));
    } else if (SStrCmpI(tag, "Gradient", SSTR_UNBOUNDED) == 0) {
      int32_t orientation = 0;
      uint32_t minColor = 0, maxColor = 0;
      if (FrameXML_LoadGradient(child, &orientation, &minColor, &maxColor, status))
        SetGradient(uint32_t(orientation), FromArgb(minColor), FromArgb(maxColor));
    }
  }
  if (const char* file = Attr(node, "file")) {
    // Interface files name interface images only.
    if (FrameXML_IsInterfacePath(file)) {
      SetTexture(file, wrap);
    } else {
      status->Add(1, "Invalid texture path: %s", file);
    }
  }
  if (const char* mode = Attr(node, "alphaMode")) {
    int32_t blend = 0;
    // A mode that is not recognised leaves the blend mode as it was.
    if (FrameXML_StringToBlendMode(mode, &blend)) SetBlendMode(uint32_t(blend));
  }
}

// Reads the layout and visibility, then the attributes, then the Color and Shadow children. A font
// without a usable height ends the method early, so the spacing, text, justification and colours
// of that element are not read.
void CSimpleFontString::LoadXML(const XMLNode* node, CStatus* status) {
  CLayoutFrame::LoadXML(node, status);
  ReadHidden(this, node);
  if (const char* font = Attr(node, "font")) {
    float height = 0.0f;
    if (const XMLNode* h = node->GetChildByName("FontHeight")) FrameXML_LoadValue(h, &height, status);
    // Height stays 0 when FontHeight is absent. The negated test also catches a NaN, which "height
    // <= 0" would let through.
    if (!(height > 0.0f)) {
      status->Add(1, "Missing font height in %s element", node->m_name);
      return;
    }
    uint32_t flags = 0;
    if (const char* outline = Attr(node, "outline")) {
      if (SStrCmpI(outline, "NORMAL", SSTR_UNBOUNDED) == 0) flags = 1;
      // THICK is the NORMAL bit plus 4, so 5; with monochrome it becomes 7. Another outline word
      // leaves the flags at 0.
      if (SStrCmpI(outline, "THICK", SSTR_UNBOUNDED) == 0) flags = 5;
    }
    if (Attr(node, "monochrome")) flags |= 2;
    SetFont(font, height, flags);
  }
  if (const char* v = Attr(node, "spacing")) SetSpacing(FrameXML_AbsoluteToLayout(SStrToFloat(v)));
  if (const char* v = Attr(node, "bytes")) SetByteCapacity(SStrToInt(v));
  if (const char* v = Attr(node, "text")) {
    // A text that names no global string is shown as it is.
    const char* localised = FrameScript_FindText(v);
    SetText(localised && *localised ? localised : v);
  }
  int32_t justify = 0;
  if (const char* v = Attr(node, "justifyV")) {
    if (FrameXML_StringToJustify(v, &justify)) SetJustifyV(uint32_t(justify));
  }
  if (const char* v = Attr(node, "justifyH")) {
    if (FrameXML_StringToJustify(v, &justify)) SetJustifyH(uint32_t(justify));
  }
  if (const char* v = Attr(node, "wraponspaces")) {
    bool on = FrameXML_StringToBool(v);
    // The whole flag word is passed with one bit changed, so the other bits, such as the
    // horizontal justification, keep their values.
    SetFlags(on ? m_flags | FLAG_WRAP_ON_SPACES : m_flags & ~uint32_t(FLAG_WRAP_ON_SPACES));
  }
  for (const XMLNode* child = node->m_child; child; child = child->m_next) {
    const char* tag = child->m_name;
    if (SStrCmpI(tag, "Color", SSTR_UNBOUNDED) == 0) {
      uint32_t color = 0;
      if (FrameXML_LoadColor(child, &color, status)) SetVertexColor(FromArgb(color));
    } else if (SStrCmpI(tag, "Shadow", SSTR_UNBOUNDED) == 0) {
      // A Shadow element without children still sets a shadow: opaque black, 0.001 to the right
      // and 0.001 down. Color and Offset each replace their own part.
      uint32_t color = 0xFF000000u;
      if (const XMLNode* c = child->GetChildByName("Color")) FrameXML_LoadColor(c, &color, status);
      float x = 0.001f, y = -0.001f;
      if (const XMLNode* o = child->GetChildByName("Offset")) FrameXML_LoadDimension(o, &x, &y, status);
      SetShadow(FromArgb(color), C2Vector(x, y));
    }
  }
}

// A name that is already taken costs a warning only: the texture is still loaded and returned, but
// cannot be found under that name.
CSimpleTexture* FrameXML_CreateTexture(const XMLNode* node, CSimpleFrame* frame, CStatus* status) {
  CSimpleTexture* texture = new CSimpleTexture(frame, DRAWLAYER_ARTWORK, true);
  if (const char* name = Attr(node, "name")) {
    char expanded[1024];
    texture->ExpandParentName(name, expanded, sizeof(expanded));
    if (!texture->SetName(expanded, 0)) status->Add(1, "Texture named '%s' already registered", expanded);
  }
  texture->LoadXML(node, status);
  // This has to follow LoadXML, since only then is it known whether the element brought an anchor.
  // Without one the texture covers the frame.
  if (frame && !HasAnchor(texture)) texture->SetAllPoints(frame, true);
  return texture;
}

CSimpleFontString* FrameXML_CreateFontString(const XMLNode* node, CSimpleFrame* frame, CStatus* status) {
  CSimpleFontString* fontString = new CSimpleFontString(frame, DRAWLAYER_ARTWORK, true);
  if (const char* name = Attr(node, "name")) {
    char expanded[1024];
    fontString->ExpandParentName(name, expanded, sizeof(expanded));
    if (!fontString->SetName(expanded, 0)) status->Add(1, "FontString named '%s' already registered", expanded);
  }
  fontString->LoadXML(node, status);
  if (frame && !HasAnchor(fontString)) {
    // The default anchor follows the justification LoadXML has just set: bit 0x1 ties LEFT to
    // LEFT, 0x4 RIGHT to RIGHT, otherwise CENTER to CENTER. One point, unlike the texture's
    // SetAllPoints, leaves the string's size free of the frame's.
    uint32_t h = fontString->m_flags & CSimpleFontString::FLAG_JUSTIFY_H;
    uint32_t p = (h & 0x1) ? FRAMEPOINT_LEFT : (h & 0x4) ? FRAMEPOINT_RIGHT : FRAMEPOINT_CENTER;
    fontString->SetPoint(p, frame, p, 0.0f, 0.0f, true);
  }
  return fontString;
}

void CSimpleFrame::LoadLayers(const XMLNode* node, CStatus* status) {
  for (const XMLNode* layerNode = node->m_child; layerNode; layerNode = layerNode->m_next) {
    if (SStrCmpI(layerNode->m_name, "Layer", SSTR_UNBOUNDED) != 0) {
      status->Add(1, "Unknown child node in %s element: %s", node->m_name, layerNode->m_name);
      continue;
    }
    int32_t layer = DRAWLAYER_ARTWORK;
    const char* level = Attr(layerNode, "level");
    // ARTWORK is assigned again so that nothing a failed conversion may have left in layer is
    // used.
    if (!level || !FrameXML_StringToDrawLayer(level, &layer)) layer = DRAWLAYER_ARTWORK;
    for (const XMLNode* child = layerNode->m_child; child; child = child->m_next) {
      CSimpleRegion* region = nullptr;
      if (SStrCmpI(child->m_name, "Texture", SSTR_UNBOUNDED) == 0) {
        region = FrameXML_CreateTexture(child, this, status);
      } else if (SStrCmpI(child->m_name, "FontString", SSTR_UNBOUNDED) == 0) {
        region = FrameXML_CreateFontString(child, this, status);
      } else {
        status->Add(1, "Unknown child node in %s element: %s", "Layer", child->m_name);
        continue;
      }
      // The create functions put regions in ARTWORK; this moves them to the layer of the element.
      // Passing m_shown keeps a region with hidden="true" hidden through the move.
      region->SetFrame(this, uint32_t(layer), region->m_shown != 0);
    }
  }
}
