/*
 * Turns attribute text and child elements of a parsed XML tree into numbers, enum values and
 * packed colours. Names go through small tables searched without regard to case. The value,
 * dimension and inset loaders share one path: clear the outputs, let ValueChild pick the first
 * child and its unit, then have ReadNumber fill in the attributes that are present. Problems go to
 * the caller's status as warnings.
 */
#include "FrameXMLValues.h"

#include "Base/ScreenUnits.h"
#include "Base/Status.h"
#include "SStr.h"
#include "XMLTree.h"

namespace {

struct NameRow {
  int32_t value;
  const char* name;
};

// The values number a 3 by 3 grid by rows from the top left: 3 * row + column. BOTTOM is row 2,
// column 1, so 7. Row order in these tables does not matter to Lookup, but the numbers do.
const NameRow kFramePoints[] = {{7, "BOTTOM"},   {6, "BOTTOMLEFT"}, {8, "BOTTOMRIGHT"}, {4, "CENTER"}, {1, "TOP"},
                                {2, "TOPRIGHT"}, {0, "TOPLEFT"},    {3, "LEFT"},        {5, "RIGHT"}};
const NameRow kDrawLayers[] = {{0, "BACKGROUND"}, {1, "BORDER"}, {2, "ARTWORK"}, {3, "OVERLAY"}, {4, "HIGHLIGHT"}};
const NameRow kBlendModes[] = {{0, "DISABLE"}, {2, "BLEND"}, {1, "ALPHAKEY"}, {3, "ADD"}};
// Each value is its own bit, horizontal ones in the low three and vertical ones in the next three,
// so one of each can be combined: LEFT with TOP is 1 | 8 = 9.
const NameRow kJustify[] = {{1, "LEFT"}, {2, "CENTER"}, {4, "RIGHT"}, {8, "TOP"}, {16, "MIDDLE"}, {32, "BOTTOM"}};
const NameRow kOrientations[] = {{0, "HORIZONTAL"}, {1, "VERTICAL"}};

// Writes out only on a match, so a caller's default survives null or unknown text.
template <size_t N>
bool Lookup(const NameRow (&rows)[N], const char* text, int32_t* out) {
  if (!text) return false;
  for (const NameRow& row : rows) {
    if (SStrCmpI(row.name, text, SSTR_UNBOUNDED) == 0) {
      *out = row.value;
      return true;
    }
  }
  return false;
}

// Reads the attribute into out when present and non-empty; absolute values convert.
void ReadNumber(const XMLNode* node, const char* name, bool absolute, float* out) {
  const char* text = node->GetAttributeByName(name);
  // Leaves the 0 the loader stored beforehand.
  if (!text || !*text) return;
  float value = SStrToFloat(text);
  *out = absolute ? FrameXML_AbsoluteToLayout(value) : value;
}

// The first child, checked to be "Abs<kind>" or "Rel<kind>"; sets *absolute.
const XMLNode* ValueChild(const XMLNode* node, const char* absTag, const char* relTag, bool* absolute,
                          CStatus* status) {
  // Only the first child counts; later ones are not looked at.
  const XMLNode* child = node->m_child;
  if (!child) {
    status->Add(1, "No child node in element: %s", node->m_name);
    return nullptr;
  }
  if (SStrCmpI(child->m_name, absTag, SSTR_UNBOUNDED) == 0) {
    *absolute = true;
  } else if (SStrCmpI(child->m_name, relTag, SSTR_UNBOUNDED) == 0) {
    *absolute = false;
  } else {
    status->Add(1, "Unknown child node in %s element: %s", node->m_name, child->m_name);
    return nullptr;
  }
  return child;
}

uint32_t ColorByte(float c) {
  // NaN and values at or below 0 give 0.
  if (!(c > 0.0f)) return 0;
  if (c >= 1.0f) return 255;
  // Adding 0.5 rounds to the nearest: 0.5 gives 127.5 + 0.5 = 128, or 0x80.
  return uint32_t(c * 255.0f + 0.5f);
}

}  // namespace

bool FrameXML_StringToFramePoint(const char* text, int32_t* out) { return Lookup(kFramePoints, text, out); }
bool FrameXML_StringToDrawLayer(const char* text, int32_t* out) { return Lookup(kDrawLayers, text, out); }
bool FrameXML_StringToBlendMode(const char* text, int32_t* out) { return Lookup(kBlendModes, text, out); }
bool FrameXML_StringToJustify(const char* text, int32_t* out) { return Lookup(kJustify, text, out); }
bool FrameXML_StringToOrientation(const char* text, int32_t* out) { return Lookup(kOrientations, text, out); }

bool FrameXML_StringToBool(const char* text) {
  if (!text) return false;
  // Only the leading integer matters: "5x" and "-2" are true, while "yes" reads as 0 and is false.
  return SStrCmpI(text, "true", SSTR_UNBOUNDED) == 0 || SStrToInt(text) != 0;
}

float FrameXML_AbsoluteToLayout(float value) {
  // Depends on the screen aspect at the time of the call; a value converted earlier does not
  // follow a later change. At 4:3, 1024 gives 0.8.
  return ScreenNormToDiagonalX(value / (ScreenGetAspectCompensation() * 1024.0f));
}

bool FrameXML_LoadValue(const XMLNode* node, float* out, CStatus* status) {
  *out = 0.0f;
  bool absolute = false;
  const XMLNode* child = ValueChild(node, "AbsValue", "RelValue", &absolute, status);
  if (!child) return false;
  // A missing attribute is no failure: the result is 0 and the call still returns true.
  ReadNumber(child, "val", absolute, out);
  return true;
}

bool FrameXML_LoadDimension(const XMLNode* node, float* x, float* y, CStatus* status) {
  *x = *y = 0.0f;
  bool absolute = false;
  const XMLNode* child = ValueChild(node, "AbsDimension", "RelDimension", &absolute, status);
  if (!child) return false;
  ReadNumber(child, "x", absolute, x);
  // The vertical value uses the same scale as the horizontal one, which keeps pixels square: at
  // 4:3, 768 gives 768 / 1024 * 0.8 = 0.6.
  ReadNumber(child, "y", absolute, y);
  return true;
}

bool FrameXML_LoadInset(const XMLNode* node, float* left, float* right, float* top, float* bottom, CStatus* status) {
  *left = *right = *top = *bottom = 0.0f;
  bool absolute = false;
  const XMLNode* child = ValueChild(node, "AbsInset", "RelInset", &absolute, status);
  if (!child) return false;
  ReadNumber(child, "left", absolute, left);
  ReadNumber(child, "right", absolute, right);
  ReadNumber(child, "top", absolute, top);
  ReadNumber(child, "bottom", absolute, bottom);
  return true;
}

bool FrameXML_LoadColor(const XMLNode* node, uint32_t* out, CStatus* status) {
  // Kept in r, g, b, a order, but alpha goes into the top byte when packed. An element with no
  // attributes is opaque black, 0xFF000000.
  float c[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  const char* names[4] = {"r", "g", "b", "a"};
  for (int i = 0; i < 4; ++i) {
    const char* text = node->GetAttributeByName(names[i]);
    if (text && *text) c[i] = SStrToFloat(text);
  }
  *out = ColorByte(c[3]) << 24 | ColorByte(c[0]) << 16 | ColorByte(c[1]) << 8 | ColorByte(c[2]);
  return true;
}

bool FrameXML_LoadGradient(const XMLNode* node, int32_t* orientation, uint32_t* minColor, uint32_t* maxColor,
                           CStatus* status) {
  *orientation = 0;
  const char* text = node->GetAttributeByName("orientation");
  // An unknown name only warns; the orientation stays 0, horizontal.
  if (text && *text && !FrameXML_StringToOrientation(text, orientation)) {
    status->Add(1, "Unknown orientation %s in element %s", text, node->m_name);
  }
  // A colour whose child is absent is not written, so the caller must set both beforehand. When a
  // child is repeated the last one wins, and other tags are skipped without a warning.
  for (const XMLNode* child = node->m_child; child; child = child->m_next) {
    if (SStrCmpI(child->m_name, "MinColor", SSTR_UNBOUNDED) == 0) {
      FrameXML_LoadColor(child, minColor, status);
    } else if (SStrCmpI(child->m_name, "MaxColor", SSTR_UNBOUNDED) == 0) {
      FrameXML_LoadColor(child, maxColor, status);
    }
  }
  return true;
}
