// The colour picker: the generated wheel and value images, the thumbs placed from
// hue, saturation and value, dragging on the wheel and the bar, the script methods.
#include "CSimpleColorSelect.h"

#include <cmath>
#include <cstring>

#include "CSimpleTexture.h"
#include "FrameScriptApi.h"
#include "FrameXML.h"
#include "Gx/GxApi/GxApi.h"
#include "SStr.h"
#include "Services/Texture/Texture.h"
#include "SimpleInputEvents.h"
#include "Texture/PixelFormat.h"
#include "WidgetScript.h"
#include "XMLTree.h"

const FrameScript_Class CSimpleColorSelect::s_class = {"ColorSelect", &CSimpleFrame::s_class};

namespace {

FrameScript_MethodTable s_classMethods;

// The shared images: made on first use, kept for the process.
CImVector* s_wheel = nullptr;
// The 8 by 8 image behind the value bar, shared by all pickers. It holds one picker's colour at a
// time and is repainted at the start of a texture update.
CImVector s_valueImage[64];

// At most one turn is taken off. That is enough for the hues made in this file from atan2 plus pi,
// which run from 0 to about 360.
CImVector Rgb(float h, float s, float v) {
  // A hue of 360 reads as 0; saturation 0 gives the grey of the value.
  C3Color c = NQuorrel::HSVtoRGB(h >= 360.0f ? h - 360.0f : h, s, v);
  return CImVector::FromC3Color(c);
}

// Paints a disc of radius 64 with hue as the angle, saturation as the distance from the centre and
// value fixed at 1. The centre is column 64, row 63, and y grows upwards.
void MakeWheel() {
  if (s_wheel) return;
  s_wheel = new CImVector[128 * 128];
  for (int i = 0; i < 128; ++i) {
    for (int j = 0; j < 128; ++j) {
      int x = j - 64, y = 63 - i;
      int d2 = x * x + y * y;
      CImVector& pixel = s_wheel[i * 128 + j];
      // 4096 is 64 squared: pixels beyond the radius are fully transparent, which makes the square
      // image look round.
      if (d2 > 4096) {
        pixel = CImVector(0, 0, 0, 0);
        continue;
      }
      // Adding pi moves atan2's range to 0 to 360 degrees and puts hue 0 on the left. At column 0,
      // row 63, x is -64 and y is 0, so the hue is 360, read as 0, and the saturation 64 / 64 = 1:
      // pure red. OnMouseMove and UpdateWheelThumb depend on the same convention.
      float hue = (std::atan2(float(y), float(x)) + 3.1415927f) * 57.29578f;
      pixel = Rgb(hue, std::sqrt(float(d2)) * 0.015625f, 1.0f);
      pixel.a = 255;
    }
  }
}

// Hands out a pointer to the shared wheel, so MakeWheel must have run before a texture uses this.
// The pitch is in bytes: 128 pixels of 4 bytes make 512.
void WheelFill(EGxTexCommand command, uint32_t width, uint32_t, uint32_t, uint32_t, void*, uint32_t& pitch,
               const void*& pixels) {
  if (command != GxTex_Latch) return;
  pitch = width * 4;
  pixels = s_wheel;
}

// The lock step paints the shared image in this picker's colour and the latch step hands it out.
// Repainting at each lock is what lets several pickers use one buffer.
void ValueFill(EGxTexCommand command, uint32_t width, uint32_t, uint32_t, uint32_t, void* user, uint32_t& pitch,
               const void*& pixels) {
  auto* frame = static_cast<CSimpleColorSelect*>(user);
  if (command == GxTex_Lock) {
    for (CImVector& pixel : s_valueImage) pixel = frame->m_valueColor;
  } else if (command == GxTex_Latch) {
    pitch = width * 4;
    pixels = s_valueImage;
  }
}

// Makes a square texture whose pixels come from the fill callback. Both callbacks count on the 4
// bytes per pixel of this format when they set the pitch.
HTEXTURE Generated(uint32_t size, void* user, GxTexCallback fill, const char* name) {
  CGxTexFlags flags(GxTex_Linear, 0, 0, 0, 0, 0, 1);
  return TextureCreateUnique(size, size, GxTex_Argb8888, PIXEL_ARGB8888, flags, user, fill, name, 0);
}

CSimpleColorSelect* This(lua_State* L) { return FrameScript_GetThis<CSimpleColorSelect>(L); }

// A missing or non-numeric argument reads as 0, so SetColorHSV(120) also sets saturation and value
// to 0, which is black.
double Arg(lua_State* L, int i) { return FrameScriptApi_IsNumber(L, i) ? FrameScriptApi_ToNumber(L, i) : 0.0; }

int SetColorHSV(lua_State* L) {
  This(L)->SetColorHSV(float(Arg(L, 2)), float(Arg(L, 3)), float(Arg(L, 4)));
  return 0;
}

int GetColorHSV(lua_State* L) {
  CSimpleColorSelect* frame = This(L);
  FrameScriptApi_PushNumber(L, frame->m_hue);
  FrameScriptApi_PushNumber(L, frame->m_saturation);
  FrameScriptApi_PushNumber(L, frame->m_value);
  return 3;
}

// The packed colour is split from its lowest byte up: 0xFF8040 passes 0x40, 0x80, 0xFF. Its alpha
// is dropped for a fixed 255.
int SetColorRGB(lua_State* L) {
  CSimpleColorSelect* frame = This(L);
  uint32_t argb = WidgetScript_ToColor(L, 2);
  frame->SetColorRGB(CImVector(uint8_t(argb), uint8_t(argb >> 8), uint8_t(argb >> 16), 255));
  return 0;
}

int GetColorRGB(lua_State* L) {
  float r, g, b;
  This(L)->GetColorRGB(&r, &g, &b);
  FrameScriptApi_PushNumber(L, r);
  FrameScriptApi_PushNumber(L, g);
  FrameScriptApi_PushNumber(L, b);
  return 3;
}

const FrameScript_Method kMethods[] = {
    {"SetColorHSV", SetColorHSV},
    {"GetColorHSV", GetColorHSV},
    {"SetColorRGB", SetColorRGB},
    {"GetColorRGB", GetColorRGB},
};

}  // namespace

// The wheel and the bar are worked by mouse, so the picker turns its mouse events on itself.
CSimpleColorSelect::CSimpleColorSelect(CSimpleFrame* parent) : CSimpleFrame(parent) {
  EnableEvent(SIMPLE_EVENT_MOUSE, -1);
}

// With null each setter deletes its texture and returns at once, so no thumb is moved and no
// handler runs during destruction.
CSimpleColorSelect::~CSimpleColorSelect() {
  SetColorWheelTexture(nullptr);
  SetColorWheelThumbTexture(nullptr);
  SetColorValueTexture(nullptr);
  SetColorValueThumbTexture(nullptr);
  FrameScript_Object::SetScriptHandler(m_onColorSelect, nullptr, nullptr);
}

void CSimpleColorSelect::RegisterScriptMethods() {
  FrameScript_RegisterObjectMethods(kMethods, sizeof(kMethods) / sizeof(kMethods[0]), &s_classMethods);
}

void CSimpleColorSelect::UnregisterScriptMethods() { FrameScript_UnregisterObjectMethods(&s_classMethods); }

int CSimpleColorSelect::FindScriptMethod(lua_State* L, const char* name) {
  return FrameScript_PushObjectMethod(L, name, &s_classMethods) || CSimpleFrame::FindScriptMethod(L, name);
}

// The picker owns the texture and deletes the one it held; null just clears the slot. The same
// holds for the three setters below.
void CSimpleColorSelect::SetColorWheelTexture(CSimpleTexture* texture) {
  delete m_wheelTexture;
  m_wheelTexture = texture;
  if (!texture) return;
  MakeWheel();
  // The generated wheel replaces any image the element named.
  HTEXTURE handle = Generated(128, this, WheelFill, "WheelTexture");
  texture->SetTextureHandle(handle);
  // Gives up the local reference now that the texture has been handed the handle.
  HandleRelease(handle);
  texture->SetFrame(this, DRAWLAYER_ARTWORK, true);
}

// Points set by the element are cleared, leaving the position to UpdateWheelThumb. That does
// nothing without a wheel, so a thumb given before its wheel is placed at the next UpdateColor.
void CSimpleColorSelect::SetColorWheelThumbTexture(CSimpleTexture* texture) {
  delete m_wheelThumb;
  m_wheelThumb = texture;
  if (!texture) return;
  texture->SetFrame(this, DRAWLAYER_OVERLAY, true);
  texture->ClearAllPoints(true);
  UpdateWheelThumb();
}

void CSimpleColorSelect::SetColorValueTexture(CSimpleTexture* texture) {
  delete m_valueTexture;
  m_valueTexture = texture;
  if (!texture) return;
  HTEXTURE handle = Generated(8, this, ValueFill, "ValueTexture");
  texture->SetTextureHandle(handle);
  HandleRelease(handle);
  // The generated image is one flat colour; this gradient supplies the shades from black to full
  // brightness.
  texture->SetGradient(GRADIENT_VERTICAL, CImVector(0, 0, 0, 255), CImVector(255, 255, 255, 255));
  texture->SetFrame(this, DRAWLAYER_ARTWORK, true);
  UpdateValueTexture();
}

void CSimpleColorSelect::SetColorValueThumbTexture(CSimpleTexture* texture) {
  delete m_valueThumb;
  m_valueThumb = texture;
  if (!texture) return;
  texture->SetFrame(this, DRAWLAYER_OVERLAY, true);
  texture->ClearAllPoints(true);
  UpdateValueThumb();
}

// Stores the numbers without clamping them; only dragging limits saturation and value to 0 to 1.
void CSimpleColorSelect::SetColorHSV(float h, float s, float v) {
  m_hue = h;
  m_saturation = s;
  m_value = v;
  UpdateColor();
}

void CSimpleColorSelect::SetColorRGB(const CImVector& color) {
  // The C3Color fields carry hue, saturation and value here, in r, g and b. Pure red gives 0, 1
  // and 1.
  C3Color hsv = C3Color::FromCImVector(color).ToHSV();
  m_hue = hsv.r;
  m_saturation = hsv.g;
  m_value = hsv.b;
  UpdateColor();
}

// Passes through 8-bit channels, so each result is a whole number of 255ths and may differ
// slightly from what was set.
void CSimpleColorSelect::GetColorRGB(float* r, float* g, float* b) const {
  CImVector c = Rgb(m_hue, m_saturation, m_value);
  *r = c.r / 255.0f;
  *g = c.g / 255.0f;
  *b = c.b / 255.0f;
}

// Every colour change ends here, from scripts and from dragging alike. The handler runs last, when
// the bar and thumbs already match the colour. It also runs for colours set by script, so a
// handler that sets the colour enters this method again.
void CSimpleColorSelect::UpdateColor() {
  UpdateValueTexture();
  UpdateWheelThumb();
  UpdateValueThumb();
  if (!m_onColorSelect) return;
  float r, g, b;
  GetColorRGB(&r, &g, &b);
  FrameScript_Execute(m_onColorSelect, this, "%f%f%f", double(r), double(g), double(b));
}

void CSimpleColorSelect::UpdateValueTexture() {
  if (!m_valueTexture) return;
  // Taken at value 1, since the gradient does the darkening. It must be stored before the update
  // below, because ValueFill reads it.
  m_valueColor = Rgb(m_hue, m_saturation, 1.0f);
  if (CGxTex* tex = m_valueTexture->GetTextureObject()) GxTexUpdate(tex, 0, 0, 0, 0, 0);
}

// Reverses the wheel's mapping; the minus signs undo the half turn added to the hue. With a width
// of 128, hue 90 and saturation 0.5, r is 32 and the offset is (0, -32), straight below the
// centre. The width serves for both axes.
void CSimpleColorSelect::UpdateWheelThumb() {
  if (!m_wheelTexture || !m_wheelThumb) return;
  float r = m_wheelTexture->GetWidth() * m_saturation * 0.5f;
  float angle = m_hue * 0.017453292f;
  m_wheelThumb->SetPoint(FRAMEPOINT_CENTER, m_wheelTexture, FRAMEPOINT_CENTER, -r * std::cos(angle),
                         -r * std::sin(angle), true);
}

// Measured up from the bottom edge: value 0.25 on a bar 100 high puts the thumb 25 above it.
void CSimpleColorSelect::UpdateValueThumb() {
  if (!m_valueTexture || !m_valueThumb) return;
  m_valueThumb->SetPoint(FRAMEPOINT_CENTER, m_valueTexture, FRAMEPOINT_BOTTOM, 0.0f,
                         m_value * m_valueTexture->GetHeight(), true);
}

// Only a press inside a texture's rectangle starts a drag. The move handler is called at once, so
// a plain click picks a colour without any movement.
bool CSimpleColorSelect::OnMouseDown(const CMouseEvent& e) {
  if (m_wheelTexture && m_wheelTexture->IsPointInRect(e.x, e.y)) m_wheelDragging = 1;
  if (m_valueTexture && m_valueTexture->IsPointInRect(e.x, e.y)) m_valueDragging = 1;
  OnMouseMove(e);
  return CSimpleFrame::OnMouseDown(e);
}

bool CSimpleColorSelect::OnMouseMove(const CMouseEvent& e) {
  bool changed = false;
  CRect r;
  if (m_wheelDragging && m_wheelTexture && m_wheelTexture->GetRect(&r)) {
    float cx = (r.minx + r.maxx) * 0.5f, cy = (r.miny + r.maxy) * 0.5f;
    // Scales the pointer so that the wheel's edges lie at -1 and 1. At the top right corner both
    // are 1: the hue is 45 + 180 = 225 and the length 1.41 is cut to 1. Outside the wheel the hue
    // therefore still follows the pointer at full saturation.
    float nx = (e.x - cx) / ((r.maxx - r.minx) * 0.5f), ny = (e.y - cy) / ((r.maxy - r.miny) * 0.5f);
    // A wheel without width or height divides by zero; hue and saturation then stay as they were.
    if (std::isfinite(nx) && std::isfinite(ny)) {
      m_hue = (std::atan2(ny, nx) + 3.1415927f) * 57.29578f;
      float s = std::sqrt(nx * nx + ny * ny);
      m_saturation = s > 1.0f ? 1.0f : s;
      changed = true;
    }
  }
  if (m_valueDragging && m_valueTexture && m_valueTexture->GetRect(&r)) {
    // For a bar from 100 to 200, a pointer at 150 gives 0.5 and one at 230 gives 1.3, which is
    // held at 1.
    float v = (e.y - r.miny) / (r.maxy - r.miny);
    // An empty bar gives NaN: the value stays as it was.
    if (std::isfinite(v)) {
      m_value = v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
      changed = true;
    }
  }
  // One update covers both drags, so the handler runs at most once per move, and not at all when
  // nothing was dragged.
  if (changed) UpdateColor();
  return CSimpleFrame::OnMouseMove(e);
}

// The release of any button ends both drags.
bool CSimpleColorSelect::OnMouseUp(const CMouseEvent& e) {
  m_wheelDragging = m_valueDragging = 0;
  return CSimpleFrame::OnMouseUp(e);
}

// Hiding ends the drags too, so that one cut short does not go on when the picker is shown again.
void CSimpleColorSelect::RunOnHide() {
  m_wheelDragging = m_valueDragging = 0;
  CSimpleFrame::RunOnHide();
}

// Each known tag selects a setter, and other tags are skipped. Children are handled in document
// order, and a repeated tag replaces the earlier texture. The setter is not called for a texture
// that could not be made, because null would delete the one in place.
void CSimpleColorSelect::LoadXML(const XMLNode* node, CStatus* status) {
  CSimpleFrame::LoadXML(node, status);
  for (const XMLNode* child = node->m_child; child; child = child->m_next) {
    const char* tag = child->m_name;
    void (CSimpleColorSelect::*setter)(CSimpleTexture*) = nullptr;
    if (SStrCmpI(tag, "ColorWheelTexture", SSTR_UNBOUNDED) == 0) setter = &CSimpleColorSelect::SetColorWheelTexture;
    if (SStrCmpI(tag, "ColorWheelThumbTexture", SSTR_UNBOUNDED) == 0)
      setter = &CSimpleColorSelect::SetColorWheelThumbTexture;
    if (SStrCmpI(tag, "ColorValueTexture", SSTR_UNBOUNDED) == 0) setter = &CSimpleColorSelect::SetColorValueTexture;
    if (SStrCmpI(tag, "ColorValueThumbTexture", SSTR_UNBOUNDED) == 0)
      setter = &CSimpleColorSelect::SetColorValueThumbTexture;
    if (!setter) continue;
    if (CSimpleTexture* texture = FrameXML_CreateTexture(child, this, status)) (this->*setter)(texture);
  }
}

// The frame's handlers load first, then each child is offered to the loader for m_onColorSelect,
// the handler UpdateColor runs.
void CSimpleColorSelect::LoadScripts(const XMLNode* node, CStatus* status) {
  CSimpleFrame::LoadScripts(node, status);
  for (const XMLNode* child = node->m_child; child; child = child->m_next)
    WidgetScript_LoadHandler(child, "OnColorSelect", "OnColorSelect", m_onColorSelect, m_name);
}
