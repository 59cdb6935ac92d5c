// Texture regions: the texture held, coordinates, positions and the batch entry.
#include "CSimpleTexture.h"

#include <cmath>

#include "Base/ScreenUnits.h"
#include "Base/Status.h"
#include "CRenderBatch.h"
#include "CSimpleFrame.h"
#include "SMem.h"
#include "SStr.h"
#include "Services/SysMsg/SysMsg.h"
#include "Services/Texture/Texture.h"
#include "SimpleFrameRegistry.h"

using NQuorrel::C2Vector;
using NQuorrel::C3Vector;

const FrameScript_Class CSimpleTexture::s_class = {"Texture", &FrameScript_Object::s_class};
FrameScript_MethodTable CSimpleTexture::s_methods;
EGxTexFilter CSimpleTexture::s_filter = GxTex_Linear;

namespace {

// The tolerance is absolute, twice the float epsilon, which suits coordinates around 0 to 1.
bool Near(float a, float b) { return std::fabs(a - b) < 2.3841858e-7f; }

}  // namespace

// The base constructor may already have shown the region, but AddToBatch passes it over until a
// texture is set.
CSimpleTexture::CSimpleTexture(CSimpleFrame* frame, uint32_t drawlayer, bool show)
    : CSimpleRegion(frame, drawlayer, show) {
  SetTexCoord(CRect{0.0f, 0.0f, 1.0f, 1.0f});
}

// The texture and the name go first, while the region still belongs to its frame; the base
// destructor then hides it and leaves the frame.
CSimpleTexture::~CSimpleTexture() {
  SetTexture(nullptr, false);
  ClearName();
}

int CSimpleTexture::FindScriptMethod(lua_State* L, const char* name) {
  return FrameScript_PushObjectMethod(L, name, &s_methods);
}

// The old name is given up before the new one is tried, so a failure leaves the texture nameless.
// Both registries are told before the string is freed, and the removal uses the context the name
// was added with.
bool CSimpleTexture::SetName(const char* name, uint32_t context) {
  if (m_name) {
    UnregisterScriptObject(m_name);
    SimpleFrameRegistry_RemoveTexture(m_name, m_nameContext);
    SMemFree(m_name, __FILE__, __LINE__, 0);
    m_name = nullptr;
  }
  if (!name || !*name) return false;
  if (!SimpleFrameRegistry_AddTexture(name, this, context)) return false;
  m_name = SStrDup(name, __FILE__, __LINE__);
  m_nameContext = context;
  RegisterScriptObject(m_name);
  return true;
}

void CSimpleTexture::ReleaseTexture() {
  if (m_texture) HandleRelease(m_texture);
  m_texture = nullptr;
}

bool CSimpleTexture::SetTexture(const char* file, bool wrap) {
  // Keeping the texture also keeps the flags it was created with; wrap and s_filter take effect
  // only when a file is loaded.
  if (m_texture && file && TextureIsFile(m_texture, file)) return true;
  ReleaseTexture();
  if (file && *file) {
    CGxTexFlags flags(s_filter, wrap, wrap, 0, 0, 0, 1);
    CStatus status;
    m_texture = TextureCreate(file, flags, &status, 0);
    SysMsgAddStatus(status, SYSMSG_CAT_UI);
  }
  OnRegionChanged();
  return true;
}

bool CSimpleTexture::SetTextureHandle(HTEXTURE handle) {
  // Besides saving work, this keeps the release below from dropping what may be the last reference
  // to the very handle being set.
  if (handle && handle == m_texture) return true;
  ReleaseTexture();
  if (!handle) {
    m_texture = TextureCreateSolid(CImVector(0x00, 0xFF, 0x00, 0xFF));
    OnRegionChanged();
    return false;
  }
  m_texture = HandleAddRef(handle);
  OnRegionChanged();
  return true;
}

void CSimpleTexture::SetColorTexture(const CImVector& color) {
  ReleaseTexture();
  m_texture = TextureCreateSolid(color);
  BRASK_VALIDATE(m_texture, "m_texture");
  OnRegionChanged();
}

// The mode is copied into the batch entry, unlike the arrays the entry points to, so a change
// needs the layer rebuilt.
void CSimpleTexture::SetBlendMode(uint32_t mode) {
  m_blendMode = mode;
  OnRegionChanged();
}

void CSimpleTexture::SetTexCoord(const CRect& rect) {
  C2Vector coords[4] = {C2Vector(rect.minx, rect.miny), C2Vector(rect.minx, rect.maxy), C2Vector(rect.maxx, rect.miny),
                        C2Vector(rect.maxx, rect.maxy)};
  SetTexCoord(coords);
}

void CSimpleTexture::SetTexCoord(const C2Vector coords[4]) {
  for (uint32_t i = 0; i < 4; ++i) m_texCoord[i] = coords[i];
  // The batch reads the coordinates in place; only a cropped quad moves.
  CRect r;
  // Without a laid-out rectangle there is nothing to move yet; OnRectChanged will apply the stored
  // coordinates later.
  if (m_cropToTexCoords && GetRect(&r)) UpdatePositions(r);
}

CGxTex* CSimpleTexture::GetTextureObject() { return m_texture ? TextureGetGxTex(m_texture, 1, nullptr) : nullptr; }

bool CSimpleTexture::CropRect(CRect* rect) const {
  const C2Vector* t = m_texCoord;
  if (!Near(t[0].x, t[1].x) || !Near(t[2].x, t[3].x) || !Near(t[0].y, t[2].y) || !Near(t[1].y, t[3].y)) return false;
  CRect r = *rect;
  float w = r.maxx - r.minx, h = r.maxy - r.miny;
  // CRect lists miny, minx, maxy, maxx. Layout y grows upward while v grows downward, so v is
  // subtracted from the top: in a rectangle 100 wide and 50 high at the origin, u 0 to 0.5 and v 0
  // to 0.25 give x 0 to 50 and y 37.5 to 50.
  CRect out{r.maxy - h * t[1].y, r.minx + w * t[0].x, r.maxy - h * t[0].y, r.minx + w * t[2].x};
  // Written as negations so that a NaN edge fails as well. Equal edges pass and give an empty
  // quad.
  if (!(out.minx <= out.maxx) || !(out.miny <= out.maxy)) return false;
  *rect = out;
  return true;
}

// Corners follow the same vertex order as m_texCoord and m_colors. On a failed crop all four meet
// at the rectangle's bottom-left point.
void CSimpleTexture::UpdatePositions(const CRect& rect) {
  CRect r = rect;
  // Coordinates a crop cannot follow (not axis-aligned, or backwards) draw nothing.
  if (m_cropToTexCoords && !CropRect(&r)) r = CRect{rect.miny, rect.minx, rect.miny, rect.minx};
  m_position[0] = C3Vector(r.minx, r.maxy, 0.0f);
  m_position[1] = C3Vector(r.minx, r.miny, 0.0f);
  m_position[2] = C3Vector(r.maxx, r.maxy, 0.0f);
  m_position[3] = C3Vector(r.maxx, r.miny, 0.0f);
}

// Cropping touches only the drawn corners; the layout base receives the whole rectangle.
void CSimpleTexture::OnRectChanged(const CRect& newRect) {
  CLayoutFrame::OnRectChanged(newRect);
  UpdatePositions(newRect);
}

void CSimpleTexture::GetImageSize(uint32_t* width, uint32_t* height) {
  *width = *height = 0;
  if (!m_texture) return;
  TextureGetSize(m_texture, width, height);
  if (*width && *height) return;
  // Images read when the device first asks for pixels know their size only on
  // their device texture.
  if (CGxTex* gxTex = GetTextureObject()) {
    *width = gxTex->m_width;
    *height = gxTex->m_height;
  }
}

// A width of 0 means none was set, and the image's pixels stand in. The conversion equals that of
// script sizes, so a 64-pixel image measures the same as a script width of 64.
float CSimpleTexture::GetWidth() {
  float w = CLayoutFrame::GetWidth();
  if (w != 0.0f || !m_texture) return w;
  uint32_t pw = 0, ph = 0;
  GetImageSize(&pw, &ph);
  return ScreenNormToDiagonalX(float(pw) / (ScreenGetAspectCompensation() * 1024.0f));
}

// The horizontal conversion is used here too, which keeps both axes in one unit and a square image
// square.
float CSimpleTexture::GetHeight() {
  float h = CLayoutFrame::GetHeight();
  if (h != 0.0f || !m_texture) return h;
  uint32_t pw = 0, ph = 0;
  GetImageSize(&pw, &ph);
  return ScreenNormToDiagonalX(float(ph) / (ScreenGetAspectCompensation() * 1024.0f));
}

CLayoutFrame* CSimpleTexture::GetLayoutFrameByName(const char* name) {
  char expanded[1024];
  ExpandParentName(name, expanded, sizeof(expanded));
  return CLayoutFrame::GetLayoutFrameByName(expanded);
}

// The entry points into this object, so the arrays must stay put while the batch uses them.
// Resizing m_colors can move them, which is why a changed colour count sends a notice. The last
// field is 4 only for one colour per corner; a single colour or none passes 0.
void CSimpleTexture::AddToBatch(CRenderBatch* batch) {
  if (!m_texture) return;
  CGxTex* gxTex = GetTextureObject();
  if (!gxTex) return;
  uint32_t n = m_colors.Count();
  CSimpleBatchedTexture entry = {gxTex,           m_position, m_texCoord, m_blendMode, n ? m_colors.Ptr() : nullptr,
                                 n == 4 ? 4u : 0u};
  batch->AddTexture(entry);
}
