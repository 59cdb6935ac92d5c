// The slider: range, step and value, the thumb placed from the value, and pointer
// drags turned into values. Ranges and steps from scripts and XML are checked
// before use; a bad one changes nothing.
#include "CSimpleSlider.h"

#include <cmath>

#include "Base/Status.h"
#include "FrameScriptApi.h"
#include "FrameXMLValues.h"
#include "SStr.h"
#include "SimpleInputEvents.h"
#include "WidgetRegions.h"
#include "WidgetScript.h"
#include "XMLTree.h"

const FrameScript_Class CSimpleSlider::s_class = {"Slider", &CSimpleFrame::s_class};

namespace {

FrameScript_MethodTable s_classMethods;

CSimpleSlider* This(lua_State* L) { return FrameScript_GetThis<CSimpleSlider>(L); }

int SetMinMaxValues(lua_State* L) {
  CSimpleSlider* slider = This(L);
  const char* usage = "Usage: SetMinMaxValues(min, max)";
  // Both numbers are read before the range is changed, and a refused range leaves the old one in
  // force.
  double min = WidgetScript_Number(L, 2, usage);
  double max = WidgetScript_Number(L, 3, usage);
  if (!slider->SetMinMaxValues(float(min), float(max))) FrameScriptApi_Error(L, "%s", usage);
  return 0;
}

int GetMinMaxValues(lua_State* L) {
  CSimpleSlider* slider = This(L);
  FrameScriptApi_PushNumber(L, slider->m_minimum);
  FrameScriptApi_PushNumber(L, slider->GetMaximum());
  return 2;
}

int SetValue(lua_State* L) {
  CSimpleSlider* slider = This(L);
  slider->SetValue(float(WidgetScript_Number(L, 2, "Usage: SetValue(value)")));
  return 0;
}

int GetValue(lua_State* L) {
  FrameScriptApi_PushNumber(L, This(L)->m_value);
  return 1;
}

int SetValueStep(lua_State* L) {
  CSimpleSlider* slider = This(L);
  const char* usage = "Usage: SetValueStep(value)";
  if (!slider->SetValueStep(float(WidgetScript_Number(L, 2, usage)))) FrameScriptApi_Error(L, "%s", usage);
  return 0;
}

int GetValueStep(lua_State* L) {
  FrameScriptApi_PushNumber(L, This(L)->m_step);
  return 1;
}

const FrameScript_Method kMethods[] = {
    {"SetMinMaxValues", SetMinMaxValues},
    {"GetMinMaxValues", GetMinMaxValues},
    {"SetValue", SetValue},
    {"GetValue", GetValue},
    {"SetValueStep", SetValueStep},
    {"GetValueStep", GetValueStep},
};

// Treats an empty attribute like a missing one, so callers test for null alone.
const char* Attr(const XMLNode* node, const char* name) {
  const char* v = node->GetAttributeByName(name);
  return v && *v ? v : nullptr;
}

}  // namespace

// Dragging depends on mouse events, so they are enabled from the start.
CSimpleSlider::CSimpleSlider(CSimpleFrame* parent) : CSimpleFrame(parent) { EnableEvent(SIMPLE_EVENT_MOUSE, -1); }

CSimpleSlider::~CSimpleSlider() {
  // Deletes the thumb; the layer is not used when the texture is null.
  SetThumbTexture(nullptr, WIDGET_LAYER_OVERLAY);
  FrameScript_Object::SetScriptHandler(m_onValueChanged, nullptr, nullptr);
}

void CSimpleSlider::RegisterScriptMethods() {
  FrameScript_RegisterObjectMethods(kMethods, sizeof(kMethods) / sizeof(kMethods[0]), &s_classMethods);
}

void CSimpleSlider::UnregisterScriptMethods() { FrameScript_UnregisterObjectMethods(&s_classMethods); }

int CSimpleSlider::FindScriptMethod(lua_State* L, const char* name) {
  return FrameScript_PushObjectMethod(L, name, &s_classMethods) || CSimpleFrame::FindScriptMethod(L, name);
}

// NaN, infinity and min above max are refused before anything is stored. Equal ends are accepted
// and give a range of 0.
bool CSimpleSlider::SetMinMaxValues(float min, float max) {
  if (!std::isfinite(min) || !std::isfinite(max) || min > max) return false;
  m_sliderFlags |= SLIDER_PLACE_THUMB | SLIDER_RANGE;
  m_minimum = min;
  m_range = max - min;
  // A value already set is fitted to the new range, which can run the value handler: 80 in 0 to
  // 100 becomes 50 when the range changes to 0 to 50.
  if (m_sliderFlags & SLIDER_VALUE) SetValue(m_value);
  return true;
}

// A step of 0 turns snapping off. Before a range exists the step is just stored.
bool CSimpleSlider::SetValueStep(float step) {
  if (!std::isfinite(step) || step < 0.0f) return false;
  m_step = step;
  // Setting the same range again sends the current value through SetValue, which snaps it to the
  // new step.
  if (m_sliderFlags & SLIDER_RANGE) SetMinMaxValues(m_minimum, m_minimum + m_range);
  return true;
}

// Ignored until a range has been set. The value is clamped, then snapped, and the handler runs if
// the result differs from the stored value.
void CSimpleSlider::SetValue(float x) {
  if (!(m_sliderFlags & SLIDER_RANGE)) return;
  float v = x;
  // Written with a negation so that NaN, which fails each comparison, ends at the minimum.
  if (!(v >= m_minimum)) v = m_minimum;
  if (v > m_minimum + m_range) v = m_minimum + m_range;
  if (m_step != 0.0f) {
    // Snapping after clamping may end up to half a step above the maximum.
    double d = double(v) - m_minimum;
    // Rounds to the nearest whole number of steps, counted from the minimum and not from 0. With
    // range 0 to 10 and step 4, 10 gives trunc(2.5 + 0.5) = 3 steps and thus 12.
    double n = std::trunc(d > 0.0 ? d / m_step + 0.5 : d / m_step - 0.5);
    v = float(m_minimum + n * m_step);
  }
  // Stops a handler that sets the same value from running itself again. The first value passes
  // even if it equals the initial m_value, because SLIDER_VALUE is not set yet.
  if ((m_sliderFlags & SLIDER_VALUE) && v == m_value) return;
  m_value = v;
  m_sliderFlags |= SLIDER_VALUE | SLIDER_PLACE_THUMB;
  WidgetScript_RunValueHandler(m_onValueChanged, this, v);
}

void CSimpleSlider::SetOrientation(uint32_t orientation) {
  m_orientation = orientation;
  // PlaceThumb anchors by the left edge in one orientation and by the top in the other, so the old
  // point has to go or both would hold the thumb.
  if (m_thumb) WidgetRegion_ClearAllPoints(m_thumb);
  m_sliderFlags |= SLIDER_PLACE_THUMB;
}

// The slider owns its thumb and deletes the old one first, so the texture passed in must not be
// the current thumb. Null removes the thumb.
void CSimpleSlider::SetThumbTexture(CSimpleTexture* texture, int32_t drawLayer) {
  if (m_thumb) WidgetRegion_DeleteTexture(m_thumb);
  if (texture) {
    WidgetRegion_Attach(texture, this, drawLayer, true);
    // Points the texture brought along are dropped, leaving its position to PlaceThumb.
    WidgetRegion_ClearAllPoints(texture);
  }
  m_thumb = texture;
  m_sliderFlags |= SLIDER_PLACE_THUMB;
}

// Without a thumb the size is 0, and a drag then covers the slider's whole length.
void CSimpleSlider::ThumbSize(float* width, float* height) const {
  *width = *height = 0.0f;
  if (m_thumb) WidgetRegion_GetSize(m_thumb, width, height);
}

// Placement waits for the update, so several changes in between cost one placement. The request
// stays pending until range, value and thumb are all there.
void CSimpleSlider::RunOnUpdate(float elapsed) {
  CSimpleFrame::RunOnUpdate(elapsed);
  if ((m_sliderFlags & (SLIDER_PLACE_THUMB | SLIDER_RANGE | SLIDER_VALUE)) !=
          (SLIDER_PLACE_THUMB | SLIDER_RANGE | SLIDER_VALUE) ||
      !m_thumb)
    return;
  PlaceThumb();
  // Cleared even if PlaceThumb gave up for want of a valid rectangle; OnRectChanged sets it again
  // when the rectangle changes.
  m_sliderFlags &= uint8_t(~SLIDER_PLACE_THUMB);
}

void CSimpleSlider::PlaceThumb() {
  float span = GetMaximum() - m_minimum;
  // With equal ends the span is 0, and the thumb stays at the start instead of dividing by it.
  float f = std::fabs(span) < 2.3841858e-7f ? 0.0f : (m_value - m_minimum) / span;
  float s = m_layoutScale;
  // A zero scale is never set by the frame system; nothing is placed then.
  if (s == 0.0f || !(m_flags & FLAG_RECT_VALID)) return;
  float w, h;
  ThumbSize(&w, &h);
  if (m_orientation == SLIDER_HORIZONTAL) {
    // The thumb travels the slider's length less its own, divided by the scale to get layout
    // units. For value 25 in 0 to 100, width 0.5, thumb 0.1 and scale 0.5, this is 0.25 * 0.4 /
    // 0.5 = 0.2.
    float x = f * ((m_rect.maxx - m_rect.minx) - w) / s;
    WidgetRegion_SetPoint(m_thumb, FRAMEPOINT_LEFT, this, FRAMEPOINT_LEFT, x, 0.0f);
  } else {
    // Negative because layout y runs upward: the minimum is at the top and larger values move the
    // thumb down.
    float y = -(f * ((m_rect.maxy - m_rect.miny) - h) / s);
    WidgetRegion_SetPoint(m_thumb, FRAMEPOINT_TOP, this, FRAMEPOINT_TOP, 0.0f, y);
  }
}

bool CSimpleSlider::OnMouseDown(const CMouseEvent& e) {
  // Set before the call to OnMouseMove, which ignores the pointer otherwise; the value thus jumps
  // to the pointer on the press itself.
  m_sliderFlags |= SLIDER_DRAGGING;
  OnMouseMove(e);
  return CSimpleFrame::OnMouseDown(e);
}

// The reverse of PlaceThumb, with the pointer taken as the thumb's centre. On a slider from 0 to
// 0.5 with a thumb of 0.1, x = 0.15 gives (0.15 - 0.05) / 0.4 = 0.25. A pointer beyond the ends is
// left to SetValue's clamping.
bool CSimpleSlider::OnMouseMove(const CMouseEvent& e) {
  if (m_sliderFlags & SLIDER_DRAGGING) {
    float w, h;
    ThumbSize(&w, &h);
    float a;
    if (m_orientation == SLIDER_HORIZONTAL) {
      a = (e.x - (m_rect.minx + w * 0.5f)) / ((m_rect.maxx - m_rect.minx) - w);
    } else {
      a = ((m_rect.maxy - h * 0.5f) - e.y) / ((m_rect.maxy - m_rect.miny) - h);
    }
    // A thumb as long as the slider divides by 0: the value goes to an end (NaN: the minimum).
    SetValue(m_minimum + a * (GetMaximum() - m_minimum));
  }
  return CSimpleFrame::OnMouseMove(e);
}

bool CSimpleSlider::OnMouseUp(const CMouseEvent& e) {
  m_sliderFlags &= uint8_t(~SLIDER_DRAGGING);
  return CSimpleFrame::OnMouseUp(e);
}

void CSimpleSlider::RunOnHide() {
  // A slider hidden in mid-drag must not go on following the pointer when it is shown again.
  m_sliderFlags &= uint8_t(~SLIDER_DRAGGING);
  CSimpleFrame::RunOnHide();
}

void CSimpleSlider::OnRectChanged(const CRect& rect) {
  CSimpleFrame::OnRectChanged(rect);
  // The thumb's travel is computed from the rectangle, so it has to be placed anew.
  m_sliderFlags |= SLIDER_PLACE_THUMB;
}

void CSimpleSlider::LoadXML(const XMLNode* node, CStatus* status) {
  CSimpleFrame::LoadXML(node, status);
  // An unknown drawLayer name leaves this default in place without a message.
  int32_t layer = WIDGET_LAYER_OVERLAY;
  if (const char* v = Attr(node, "drawLayer")) {
    int32_t named = 0;
    if (FrameXML_StringToDrawLayer(v, &named)) layer = named;
  }
  for (const XMLNode* child = node->m_child; child; child = child->m_next) {
    if (SStrCmpI(child->m_name, "ThumbTexture", SSTR_UNBOUNDED) == 0) {
      // With several ThumbTexture elements the last one stays, as each call deletes the thumb
      // before it.
      if (CSimpleTexture* texture = WidgetRegion_CreateTexture(child, this, status)) SetThumbTexture(texture, layer);
    }
  }
  const char* min = Attr(node, "minValue");
  const char* max = Attr(node, "maxValue");
  // The order matters: SetValue does nothing without a range, and the step comes before the
  // default value so that the default is snapped. Step and default value are not read unless both
  // ends are given and valid.
  if (min && max) {
    if (!SetMinMaxValues(SStrToFloat(min), SStrToFloat(max))) {
      status->Add(1, "Slider %s: invalid range %s to %s", m_name ? m_name : "(unnamed)", min, max);
    } else {
      if (const char* v = Attr(node, "valueStep")) {
        if (!SetValueStep(SStrToFloat(v)))
          status->Add(1, "Slider %s: invalid value step %s", m_name ? m_name : "(unnamed)", v);
      }
      if (const char* v = Attr(node, "defaultValue")) SetValue(SStrToFloat(v));
    }
  }
  if (const char* v = Attr(node, "orientation")) {
    int32_t orientation = 0;
    // An unknown name is reported and the orientation stays as it was.
    if (FrameXML_StringToOrientation(v, &orientation)) {
      SetOrientation(uint32_t(orientation));
    } else {
      status->Add(1, "Unknown orientation %s in element %s", v, node->m_name);
    }
  }
}

void CSimpleSlider::LoadScripts(const XMLNode* node, CStatus* status) {
  CSimpleFrame::LoadScripts(node, status);
  for (const XMLNode* child = node->m_child; child; child = child->m_next)
    WidgetScript_LoadHandler(child, "OnValueChanged", "OnValueChanged", m_onValueChanged, m_name);
}
