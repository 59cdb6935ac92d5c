// The status bar: range and value, the fill fraction and the bar texture cropped
// to it once per update. Ranges from scripts and XML are checked before use.
#include "CSimpleStatusBar.h"

#include <cmath>

#include "Base/Status.h"
#include "FrameScriptApi.h"
#include "FrameXMLValues.h"
#include "SStr.h"
#include "WidgetRegions.h"
#include "WidgetScript.h"
#include "XMLTree.h"

const FrameScript_Class CSimpleStatusBar::s_class = {"StatusBar", &CSimpleFrame::s_class};

namespace {

// Filled by RegisterScriptMethods and read by FindScriptMethod, so scripts find the bar's methods
// only between registering and unregistering.
FrameScript_MethodTable s_classMethods;

CSimpleStatusBar* This(lua_State* L) { return FrameScript_GetThis<CSimpleStatusBar>(L); }

int SetMinMaxValues(lua_State* L) {
  CSimpleStatusBar* bar = This(L);
  const char* usage = "Usage: SetMinMaxValues(min, max)";
  double min = WidgetScript_Number(L, 2, usage);
  double max = WidgetScript_Number(L, 3, usage);
  // A refused range leaves the bar as it was and reaches the script as an error with the usage
  // text, for example SetMinMaxValues(5, 1).
  if (!bar->SetMinMaxValues(float(min), float(max))) FrameScriptApi_Error(L, "%s", usage);
  return 0;
}

int GetMinMaxValues(lua_State* L) {
  CSimpleStatusBar* bar = This(L);
  FrameScriptApi_PushNumber(L, bar->m_min);
  FrameScriptApi_PushNumber(L, bar->m_max);
  return 2;
}

int SetValue(lua_State* L) {
  CSimpleStatusBar* bar = This(L);
  // The call is virtual, so a derived bar's override runs. Before a range is set the number is
  // dropped without a script error.
  bar->SetValue(float(WidgetScript_Number(L, 2, "Usage: SetValue(value)")));
  return 0;
}

int GetValue(lua_State* L) {
  FrameScriptApi_PushNumber(L, This(L)->m_value);
  return 1;
}

int SetStatusBarColor(lua_State* L) {
  CSimpleStatusBar* bar = This(L);
  bar->SetStatusBarColor(WidgetScript_ToColor(L, 2));
  return 0;
}

const FrameScript_Method kMethods[] = {
    {"SetMinMaxValues", SetMinMaxValues},
    {"GetMinMaxValues", GetMinMaxValues},
    {"SetValue", SetValue},
    {"GetValue", GetValue},
    {"SetStatusBarColor", SetStatusBarColor},
};

// An empty attribute counts as a missing one, so callers test a single null pointer.
const char* Attr(const XMLNode* node, const char* name) {
  const char* v = node->GetAttributeByName(name);
  return v && *v ? v : nullptr;
}

}  // namespace

CSimpleStatusBar::CSimpleStatusBar(CSimpleFrame* parent) : CSimpleFrame(parent) {}

CSimpleStatusBar::~CSimpleStatusBar() {
  // The bar owns its texture, and setting null deletes it; the layer is not used on that path.
  SetStatusBarTexture(nullptr, WIDGET_LAYER_ARTWORK);
  FrameScript_Object::SetScriptHandler(m_onValueChanged, nullptr, nullptr);
}

void CSimpleStatusBar::RegisterScriptMethods() {
  FrameScript_RegisterObjectMethods(kMethods, sizeof(kMethods) / sizeof(kMethods[0]), &s_classMethods);
}

void CSimpleStatusBar::UnregisterScriptMethods() { FrameScript_UnregisterObjectMethods(&s_classMethods); }

int CSimpleStatusBar::FindScriptMethod(lua_State* L, const char* name) {
  // The bar's own table is asked first, and the frame's methods are searched only when it has no
  // match.
  return FrameScript_PushObjectMethod(L, name, &s_classMethods) || CSimpleFrame::FindScriptMethod(L, name);
}

bool CSimpleStatusBar::SetMinMaxValues(float min, float max) {
  // Equal ends are accepted: the bar then has one possible value and a fill fraction of 0.
  if (!std::isfinite(min) || !std::isfinite(max) || min > max) return false;
  m_min = min;
  m_max = max;
  m_barFlags |= BAR_UPDATE_COORDS | BAR_RANGE;
  if (m_barFlags & BAR_VALUE) {
    // The value is clamped to the new range and OnValueChanged runs even if it stays.
    m_barFlags &= uint8_t(~BAR_VALUE);
    // With a value of 80 and a new range of 0 to 50, this stores 50 and hands 50 to the handler.
    // Clearing BAR_VALUE first is what gets an unchanged value past the equality test.
    SetValue(m_value);
  }
  return true;
}

void CSimpleStatusBar::SetValue(float value) {
  if (!(m_barFlags & BAR_RANGE)) return;
  // Written as a negated comparison so that NaN, which fails every ordered comparison, becomes the
  // minimum. A plain value < m_min would let it through.
  if (!(value >= m_min)) value = m_min;
  if (value > m_max) value = m_max;
  // BAR_VALUE is tested too because m_value starts at 0: the first value after a range must count
  // as new even when it is 0.
  if ((m_barFlags & BAR_VALUE) && value == m_value) return;
  m_value = value;
  m_barFlags |= BAR_UPDATE_COORDS | BAR_VALUE;
  // Runs last, once the value and flags are stored, so a handler that calls GetValue reads the
  // new, clamped number.
  WidgetScript_RunValueHandler(m_onValueChanged, this, value);
}

float CSimpleStatusBar::GetFillFraction() {
  float span = m_max - m_min;
  // In a range of 20 to 120 a value of 45 gives 25 / 100 = 0.25. An empty span gives 0 rather than
  // a division by zero.
  return span > 0.0f ? (m_value - m_min) / span : 0.0f;
}

void CSimpleStatusBar::SetStatusBarColor(uint32_t color) {
  // The color goes straight to the texture and is not kept by the bar, so it has no effect before
  // a texture is set and does not carry over to a replacement.
  if (m_barTexture) WidgetRegion_SetVertexColor(m_barTexture, color);
}

void CSimpleStatusBar::SetStatusBarTexture(CSimpleTexture* texture, int32_t drawLayer) {
  // The old texture is deleted before the new one is attached, so the argument must not be the
  // texture already set.
  if (m_barTexture) WidgetRegion_DeleteTexture(m_barTexture);
  if (texture) {
    WidgetRegion_Attach(texture, this, drawLayer, true);
    WidgetRegion_SetCropToTexCoords(texture);
  }
  m_barTexture = texture;
  // A new texture has not been cropped yet, so the next update must do it even if the value stays
  // the same.
  m_barFlags |= BAR_UPDATE_COORDS;
}

bool CSimpleStatusBar::SetStatusBarTextureFile(const char* file, int32_t drawLayer) {
  if (m_barTexture) {
    // Only the image changes here: the texture keeps its place and layer, and drawLayer is not
    // used.
    WidgetRegion_SetTextureFile(m_barTexture, file);
    return true;
  }
  CSimpleTexture* texture = WidgetRegion_CreateTextureFile(file);
  if (!texture) return true;
  WidgetRegion_SetAllPoints(texture, this);
  SetStatusBarTexture(texture, drawLayer);
  return true;
}

void CSimpleStatusBar::RunOnUpdate(float elapsed) {
  CSimpleFrame::RunOnUpdate(elapsed);
  const uint8_t ready = BAR_UPDATE_COORDS | BAR_RANGE | BAR_VALUE;
  // Cropping waits until the range, the value and a pending change are all flagged. Several
  // changes between two updates therefore cost one crop, made from the last value.
  if ((m_barFlags & ready) != ready || !m_barTexture) return;
  // Only the right edge moves: a fraction of 0.25 shows the image from 0 to 0.25 across and at
  // full height.
  WidgetRegion_SetTexCoord(m_barTexture, 0.0f, GetFillFraction(), 0.0f, 1.0f);
  m_barFlags &= uint8_t(~BAR_UPDATE_COORDS);
}

void CSimpleStatusBar::LoadXML(const XMLNode* node, CStatus* status) {
  CSimpleFrame::LoadXML(node, status);
  int32_t layer = WIDGET_LAYER_ARTWORK;
  if (const char* v = Attr(node, "drawLayer")) {
    int32_t named = 0;
    // A layer name that is not recognised leaves the artwork layer in use.
    if (FrameXML_StringToDrawLayer(v, &named)) layer = named;
  }
  for (const XMLNode* child = node->m_child; child; child = child->m_next) {
    if (SStrCmpI(child->m_name, "BarTexture", SSTR_UNBOUNDED) == 0) {
      if (CSimpleTexture* texture = WidgetRegion_CreateTexture(child, this, status))
        SetStatusBarTexture(texture, layer);
    } else if (SStrCmpI(child->m_name, "BarColor", SSTR_UNBOUNDED) == 0) {
      uint32_t color = 0;
      if (FrameXML_LoadColor(child, &color, status)) SetStatusBarColor(color);
    }
  }
  const char* min = Attr(node, "minValue");
  const char* max = Attr(node, "maxValue");
  // Both ends are needed. With one missing, defaultValue is not read either, since SetValue
  // ignores numbers without a range.
  if (!min || !max) return;
  if (!SetMinMaxValues(SStrToFloat(min), SStrToFloat(max))) {
    status->Add(1, "StatusBar %s: invalid range %s to %s", m_name ? m_name : "(unnamed)", min, max);
    return;
  }
  // Must follow SetMinMaxValues, which opens the way for SetValue and supplies the limits it
  // clamps to.
  if (const char* v = Attr(node, "defaultValue")) SetValue(SStrToFloat(v));
}

void CSimpleStatusBar::LoadScripts(const XMLNode* node, CStatus* status) {
  CSimpleFrame::LoadScripts(node, status);
  for (const XMLNode* child = node->m_child; child; child = child->m_next)
    WidgetScript_LoadHandler(child, "OnValueChanged", "OnValueChanged", m_onValueChanged, m_name);
}
