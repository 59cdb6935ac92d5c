// The minimap frame: its class, its script methods, zoom, pings and its stay in the
// world. The drawing is MinimapFrameRender.cpp, what lies on the terrain
// MinimapFrameBlips.cpp.
#include "MinimapFrame.h"

#include <cmath>

#include "Base/CDataStore.h"
#include "Base/ScreenUnits.h"
#include "Base/Status.h"
#include "CSimpleFontString.h"
#include "CSimpleTop.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "GameUIParty.h"
#include "GameUIServices.h"
#include "Gx/GxApi/GxApi.h"
#include "MinimapFrameBlips.h"
#include "MinimapFrameInternal.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "SStr.h"
#include "ScriptEventIds.h"
#include "Services/SysMsg/SysMsg.h"
#include "Services/Texture/Texture.h"
#include "SimpleFrameRegistry.h"
#include "SimpleInputEvents.h"

const FrameScript_Class CGMinimapFrame::s_class = {"Minimap", &CSimpleFrame::s_class};
// The frame created last; MinimapFrameLeaveWorld reaches the frame through it.
CGMinimapFrame* CGMinimapFrame::s_current = nullptr;

// The map's state lies outside the frame, so pings, textures and tiles can be handled by functions
// that have no frame at hand, and it outlives any one frame.
MINIMAPFRAMEMODULE g_minimapFrame;
MINIMAPTILE g_minimapTiles[MINIMAP_MAX_TILES];

namespace {

constexpr uint32_t kRenderTargetSize = 256;

// Empty until CGMinimapFrameRegisterScriptMethods fills it; FindScriptMethod looks names up here.
FrameScript_MethodTable s_minimapMethods;

int GetZoomLevels(lua_State* L) {
  FrameScript_GetThis<CGMinimapFrame>(L);
  FrameScriptApi_PushNumber(L, double(MinimapGetZoomLevels()));
  return 1;
}

int GetZoom(lua_State* L) {
  FrameScript_GetThis<CGMinimapFrame>(L);
  FrameScriptApi_PushNumber(L, double(MinimapGetZoom()));
  return 1;
}

// A negative level reaches the core as a large unsigned one, which it clamps to the
// closest zoom.
int SetZoom(lua_State* L) {
  FrameScript_GetThis<CGMinimapFrame>(L);
  if (!FrameScriptApi_IsNumber(L, 2)) FrameScriptApi_Error(L, "Usage: SetZoom(level)");
  // The number is brought into the range of an int before the cast, so -1 arrives as 4294967295.
  MinimapSetZoom(uint32_t(FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 2))));
  return 0;
}

// Pings the place at an offset from the map's centre, given by the script as x to the right and y
// up. Without two numbers, or while the frame has no area to divide by, the offset stays 0 and the
// ping lands on the player.
int PingLocation(lua_State* L) {
  CGMinimapFrame* frame = FrameScript_GetThis<CGMinimapFrame>(L);
  CGObject_C* player = MinimapFrameActivePlayer();
  if (!player) return 0;
  float north = 0.0f;
  float west = 0.0f;
  NQuorrel::CRect rect;
  if (FrameScriptApi_IsNumber(L, 2) && FrameScriptApi_IsNumber(L, 3) && frame->GetRect(&rect) &&
      rect.maxx > rect.minx && rect.maxy > rect.miny) {
    const float a = ScreenGetAspectCompensation() * 1024.0f;
    // World y grows to the west, which is left on the map, so the x offset changes sign. On a
    // square frame half a side comes out as one radius.
    const float dx = -ScreenNormToDiagonalX(float(FrameScriptApi_ToNumber(L, 2)) / a);
    const float dy = ScreenNormToDiagonalX(float(FrameScriptApi_ToNumber(L, 3)) / a);
    const float diameter = 2.0f * MinimapFrameRadius();
    north = dy / (rect.maxx - rect.minx) * diameter;
    west = dx / (rect.maxy - rect.miny) * diameter;
    // A script's infinite or undefined offset pings the player's own spot.
    if (!std::isfinite(north) || !std::isfinite(west)) north = west = 0.0f;
  }
  const NQuorrel::C3Vector at = player->GetPosition();
  const float x = at.x + north;
  const float y = at.y + west;
  if (!PartyGetMemberGuid(0)) {
    // Alone: nobody to tell, the ping shows at once.
    MinimapFrameAddPing(ClntObjMgrGetActivePlayer(), x, y);
    return 0;
  }
  // In a party the ping is only sent from here; it is not added to this client's own map on this
  // path.
  CDataStore msg;
  msg.Put32(uint32_t(MSG_MINIMAP_PING));
  msg.PutFloat(x);
  msg.PutFloat(y);
  msg.Finalize();
  GameUISend(&msg);
  return 0;
}

// The offset of the ping from the player in fractions of the diameter, right and up.
void PingOffset(const CGObject_C* player, float* x, float* y) {
  // The inverse of the conversion in PingLocation. With a radius of 100, a ping 50 north of the
  // player gives y = 50 / 200 = 0.25, and the map's edge lies at 0.5.
  const NQuorrel::C3Vector at = player->GetPosition();
  const float diameter = 2.0f * MinimapFrameRadius();
  *x = (at.y - g_minimapFrame.pingY) / diameter;
  *y = (g_minimapFrame.pingX - at.x) / diameter;
}

// The ping is kept as a world position and its offset worked out on each call, so the answer
// changes as the player walks or zooms. Without a player both numbers are 0.
int GetPingPosition(lua_State* L) {
  FrameScript_GetThis<CGMinimapFrame>(L);
  float x = 0.0f;
  float y = 0.0f;
  if (const CGObject_C* player = MinimapFrameActivePlayer()) PingOffset(player, &x, &y);
  FrameScriptApi_PushNumber(L, double(x));
  FrameScriptApi_PushNumber(L, double(y));
  return 2;
}

const FrameScript_Method kMethods[] = {
    {"GetZoomLevels", GetZoomLevels},     {"GetZoom", GetZoom}, {"SetZoom", SetZoom}, {"PingLocation", PingLocation},
    {"GetPingPosition", GetPingPosition},
};

void RenderCallback(void* param) {
  if (param) static_cast<CGMinimapFrame*>(param)->RenderMinimap();
}

// A texture the map cannot do without: a missing one leaves the map undrawn and
// says so, rather than ending the program.
HTEXTURE CreateTexture(const char* file) {
  // Without a device (a program that draws nothing) there is no picture to make.
  if (!g_theGxDevicePtr) return nullptr;
  CGxTexFlags flags(GxTex_LinearMipNearest, 0, 0, 0, 0, 0, 1);
  CStatus status;
  HTEXTURE texture = TextureCreate(file, flags, &status, 0);
  if (!texture) SysMsgPrintf(2, 4, "The minimap's texture %s is missing", file);
  return texture;
}

// Clearing the handle lets the same texture slot be released again without effect, which
// MinimapFrameLeaveWorld relies on when it runs twice.
void ReleaseTexture(HTEXTURE* texture) {
  if (*texture) HandleRelease(*texture);
  *texture = nullptr;
}

void CreateRenderTarget() {
  if (!g_theGxDevicePtr) return;
  const CGxCaps& caps = GxCaps();
  // 0 stands for no usable format. The format with alpha is preferred, the 16-bit one is the
  // fallback, and with neither the creation is not tried.
  uint32_t format = 0;
  if (caps.m_rttFormat[GxTex_Argb8888])
    format = GxTex_Argb8888;
  else if (caps.m_rttFormat[GxTex_Rgb565])
    format = GxTex_Rgb565;
  CGxTex* target = nullptr;
  if (!format || !GxTexCreate(kRenderTargetSize, kRenderTargetSize, format, CGxTexFlags(GxTex_Linear, 0, 0, 0, 0, 1, 1),
                              nullptr, TextureNoFill, &target)) {
    // Outdoors still draws; indoors the map stays empty.
    SysMsgPrintf(2, 4, "The minimap has no render target: it stays empty indoors");
    return;
  }
  g_minimapFrame.renderTarget = target;
}

}  // namespace

// Null outside the world or when the player's object is not found, so callers test the result.
CGObject_C* MinimapFrameActivePlayer() {
  const uint64_t guid = ClntObjMgrGetActivePlayer();
  return guid ? ClntObjMgrObjectPtr(guid, __FILE__, __LINE__) : nullptr;
}

float MinimapFrameRadius() { return MinimapGetVisRadius(); }

float MinimapFrameScale(const CGMinimapFrame* frame) { return frame->m_layoutScale; }

CGMinimapFrame::CGMinimapFrame(CSimpleFrame* parent) : CSimpleFrame(parent) {
  s_current = this;
  EnableEvent(SIMPLE_EVENT_MOUSE, -1);
}

// A newer frame may have taken the pointer already, and the end of an older one must not clear it.
CGMinimapFrame::~CGMinimapFrame() {
  if (s_current == this) s_current = nullptr;
}

CSimpleFrame* CreateMinimapFrame(CSimpleFrame* parent) { return new CGMinimapFrame(parent); }

// The minimap's own methods are searched first, so a name that both classes have resolves to the
// minimap's.
int CGMinimapFrame::FindScriptMethod(lua_State* L, const char* name) {
  return FrameScript_PushObjectMethod(L, name, &s_minimapMethods) || CSimpleFrame::FindScriptMethod(L, name);
}

void CGMinimapFrame::PostLoadXML(const XMLNode* node, CStatus* status) {
  CSimpleFrame::PostLoadXML(node, status);
  CreateArrows(node);
  // The tooltip frame and its text are the layout's: without them the map shows no
  // names, which a layout may choose.
  char name[256];
  // The names are built from the frame's own: a frame named Minimap looks for MinimapTooltip and
  // MinimapTooltipText.
  SStrPrintf(name, sizeof(name), "%sTooltip", m_name ? m_name : "");
  m_tooltip = SimpleFrameRegistry_FindFrame(name, 0);
  SStrPrintf(name, sizeof(name), "%sTooltipText", m_name ? m_name : "");
  m_tooltipText = SimpleFrameRegistry_FindFontString(name, 0);
  // Both or neither: one without the other is dropped as well, so the rest of the class never
  // works with half a tooltip.
  if (!m_tooltip || !m_tooltipText) {
    SysMsgPrintf(2, 4, "The minimap %s has no tooltip frame or text", m_name ? m_name : "");
    m_tooltip = nullptr;
    m_tooltipText = nullptr;
    return;
  }
  // Read now, before ShowTooltip starts to recolour the text.
  m_tooltipColor = m_tooltipText->GetVertexColor();
}

void CGMinimapFrame::SetFrameScale(float scale, bool force) {
  CSimpleFrame::SetFrameScale(scale, force);
  // The pieces' sizes depend on the scale, so they have to be worked out again.
  g_minimapFrame.dirty = true;
}

void CGMinimapFrame::BuildLayerBatch(CRenderBatch* batch, uint32_t layer) {
  CSimpleFrame::BuildLayerBatch(batch, layer);
  // The map is drawn from a callback placed after whatever the base class put into the background
  // layer, so it lies beneath the frame's higher layers.
  if (layer == DRAWLAYER_BACKGROUND) batch->AddCallback(RenderCallback, this);
}

bool CGMinimapFrame::OnMouseMove(const CMouseEvent& e) {
  // The hover state is reset before the base class can decline the event, so neither way out keeps
  // a blip from the previous position. -1 means that none is pointed at.
  g_minimapFrame.tooltipHeld = false;
  g_minimapFrame.hoveredDistant = g_minimapFrame.hoveredParty = -1;
  if (!CSimpleFrame::OnMouseMove(e)) {
    HideTooltip();
    return false;
  }
  if (!MinimapFrameHover(this, e.x, e.y)) HideTooltip();
  return true;
}

void CGMinimapFrame::OnLeave(bool cancelDrag) {
  HideTooltip();
  g_minimapFrame.tooltipHeld = false;
  g_minimapFrame.hoveredDistant = g_minimapFrame.hoveredParty = -1;
  CSimpleFrame::OnLeave(cancelDrag);
}

// Puts the tooltip's bottom centre at mx, my. False means the layout has no tooltip and nothing
// was shown.
bool CGMinimapFrame::ShowTooltip(const char* text, const NQuorrel::CImVector& color, float mx, float my) {
  if (!m_tooltip || !m_tooltipText) return false;
  const char* current = m_tooltipText->GetText();
  // While the mouse stays on the same names the text is not set again, and the width is measured
  // only after a change, with 0.015 added as margin.
  if (!current || SStrCmp(current, text, 0x7FFFFFFF) != 0) {
    m_tooltipText->SetText(text);
    m_tooltip->SetWidth(m_tooltipText->GetStringWidth() + 0.015f);
  }
  m_tooltipText->SetVertexColor(color);
  // The point is divided by the scale below, so a scale of 0 or less is replaced by 1.
  const float scale = MinimapFrameScale(this) > 0.0f ? MinimapFrameScale(this) : 1.0f;
  float x = mx;
  // The tooltip is centred on x, so half its width has to fit: one 0.1 wide stops 0.05 short of
  // the right edge.
  const float rightEdge = ScreenNormToDiagonalX(1.0f) - m_tooltip->GetWidth() * 0.5f;
  if (x > rightEdge) x = rightEdge;
  CSimpleFrame* uiParent = SimpleFrameRegistry_FindFrame("UIParent", 0);
  // The points of the last showing are dropped first, or the tooltip would stay tied to them as
  // well.
  m_tooltip->ClearAllPoints(false);
  if (uiParent)
    m_tooltip->SetPoint(FRAMEPOINT_BOTTOM, uiParent, FRAMEPOINT_BOTTOMLEFT, x / scale, my / scale, true);
  else
    m_tooltip->SetPointAbsolute(FRAMEPOINT_BOTTOM, x / scale, my / scale, true);
  // As a script shows it: the layout's tooltip starts hidden.
  m_tooltip->m_shown = 1;
  m_tooltip->Show();
  return true;
}

void CGMinimapFrame::HideTooltip() {
  if (!m_tooltip) return;
  m_tooltip->m_shown = 0;
  m_tooltip->Hide();
}

void CGMinimapFrameRegisterScriptMethods() {
  FrameScript_RegisterObjectMethods(kMethods, sizeof(kMethods) / sizeof(kMethods[0]), &s_minimapMethods);
}

void CGMinimapFrameUnregisterScriptMethods() { FrameScript_UnregisterObjectMethods(&s_minimapMethods); }

void MinimapFrameEnterWorld() {
  MINIMAPFRAMEMODULE& m = g_minimapFrame;
  // A repeated entry (an interface reload in the world) starts from nothing.
  if (m.inWorld) MinimapFrameLeaveWorld();
  m.inWorld = true;
  MinimapEnterWorld(int32_t(ClntObjMgrGetMapID()));
  m.maskTexture = CreateTexture("Textures\\MinimapMask");
  m.iconTexture = CreateTexture("Interface\\Minimap\\POIIcons");
  m.blipTexture = CreateTexture("Interface\\Minimap\\ObjectIcons");
  // The whole state is replaced, so the cell size has to be set after it.
  m.indoor = MINIMAPSTATE();
  m.indoor.cellSize = 10.0f;
  m.indoorRedraw = false;
  m.dirty = true;
  CreateRenderTarget();
  // The icon cells lie in four columns, each 32 of 128 texels wide and high, stored as left,
  // right, top, bottom. Cell 5 is column 1, row 1: 0.25 to 0.5 both ways.
  for (uint32_t n = 0; n < MINIMAP_ICON_CELLS; ++n) {
    const float c = float(n % 4);
    const float r = float(n / 4);
    m.cells[n][0] = 32.0f * c / 128.0f;
    m.cells[n][1] = (32.0f * c + 32.0f) / 128.0f;
    m.cells[n][2] = 32.0f * r / 128.0f;
    m.cells[n][3] = (32.0f * r + 32.0f) / 128.0f;
  }
  // Only flags and coordinates are reset here, with -1 for no tile. The textures were released by
  // MinimapFrameLeaveWorld, so entering must not skip that step when a world is still open.
  for (MINIMAPTILE& tile : g_minimapTiles) {
    tile.flags = 0;
    tile.tileX = tile.tileY = -1;
  }
}

// Can run without a world: the map core is told only if it was entered, and the other steps find
// nothing left to release.
void MinimapFrameLeaveWorld() {
  MINIMAPFRAMEMODULE& m = g_minimapFrame;
  if (m.inWorld) MinimapLeaveWorld();
  m.inWorld = false;
  for (MINIMAPTILE& tile : g_minimapTiles) {
    ReleaseTexture(&tile.texture);
    tile.flags = 0;
    tile.tileX = tile.tileY = -1;
  }
  for (MINIMAPPIECE& piece : m.pieces) piece.valid = 0;
  ReleaseTexture(&m.maskTexture);
  ReleaseTexture(&m.iconTexture);
  ReleaseTexture(&m.blipTexture);
  if (m.renderTarget) GxTexDestroy(m.renderTarget);
  m.renderTarget = nullptr;
  MinimapFrameClearBlips();
  MinimapFrameResetArrows();
  // The frame can outlast the world, so the time of its last blip refresh must not carry over into
  // the next one.
  if (CGMinimapFrame::s_current) CGMinimapFrame::s_current->m_lastBlipRefresh = 0;
}

void MinimapFrameAddPing(uint64_t guid, float x, float y) {
  const CGObject_C* player = MinimapFrameActivePlayer();
  if (!player) return;
  // One ping is kept, and a new one replaces it. It has to be stored before PingOffset runs, which
  // reads it from the module.
  g_minimapFrame.pingX = x;
  g_minimapFrame.pingY = y;
  char token[16];
  // The sender's token for the event: the second party slot gives party2, and a guid that matches
  // no member stays player.
  SStrCopy(token, "player", sizeof(token));
  for (uint32_t i = 0; i < PARTY_MEMBERS; ++i) {
    const uint64_t member = PartyGetMemberGuid(i);
    // Empty party slots hold 0, so they are passed over before the comparison.
    if (member && member == guid) SStrPrintf(token, sizeof(token), "party%d", int32_t(i + 1));
  }
  float dx = 0.0f;
  float dy = 0.0f;
  PingOffset(player, &dx, &dy);
  FrameScript_SignalEventArgs(EVENT_MINIMAP_PING, "%s%f%f", token, double(dx), double(dy));
}

// From a world position to a point in the frame, measured from its lower left corner. The player
// at px, py lands in the centre, at 0.054 both ways for scale 1; a point one radius to the north
// lies at y = 0.108, the top edge, and one radius to the west at x = 0.
NQuorrel::C2Vector MinimapWorldToFrame(float wx, float wy, float px, float py, float radius, float scale) {
  const float k = 0.054f * scale;
  return NQuorrel::C2Vector(k - (wy - py) * k / radius, k + (wx - px) * k / radius);
}

NQuorrel::CImVector MinimapFrameTint(const NQuorrel::CImVector& first, const NQuorrel::CImVector& second,
                                     uint8_t alpha) {
  // The weights add up to 256, so the shift gives a brightness from 0 to 255, and 96 more makes
  // sure that even black is lifted.
  int32_t lum = ((77 * int32_t(second.r) + 151 * int32_t(second.g) + 28 * int32_t(second.b)) >> 8) + 96;
  // White would reach 351, and a factor that large would push a lifted channel past 255 and wrap
  // it in the byte.
  if (lum > 255) lum = 255;
  auto channel = [lum](uint8_t p, uint8_t c) {
    // The second colour is moved towards white by its brightness, then the first goes three
    // quarters of the way to it. With a first channel of 255 and a black second colour, lum is 96,
    // lifted is 95 and the result is 255 - 120 = 135.
    const int32_t lifted = int32_t(c) + (((255 - int32_t(c)) * lum) >> 8);
    return uint8_t(int32_t(p) + (((lifted - int32_t(p)) * 192) >> 8));
  };
  // The constructor takes blue first, then green, red and alpha.
  return NQuorrel::CImVector(channel(first.b, second.b), channel(first.g, second.g), channel(first.r, second.r), alpha);
}

// Cuts the square of half side r around centre, in coordinates where the four-tile block runs from
// 0 to 1, into one piece for each tile it touches, and returns how many are valid. With centre
// 0.5, 0.5 and r 0.25 all four are; with centre 0.25, 0.25 only the first.
uint32_t MinimapFrameRebuildQuads(const NQuorrel::C2Vector& centre, float r, float scale, MINIMAPPIECE pieces[4]) {
  // Quadrant k of the four-tile block: u min, u max, v min, v max.
  static const float kQuadrants[MINIMAP_OUTDOOR_TILES][4] = {
      {0.0f, 0.5f, 0.0f, 0.5f}, {0.5f, 1.0f, 0.0f, 0.5f}, {0.5f, 1.0f, 0.5f, 1.0f}, {0.0f, 0.5f, 0.5f, 1.0f}};
  uint32_t count = 0;
  // Cleared before the early return, so a bad radius leaves no pieces from the last call.
  for (uint32_t k = 0; k < MINIMAP_OUTDOOR_TILES; ++k) pieces[k].valid = 0;
  // Written as a negation so that an undefined radius is turned away too, along with 0, which
  // would be divided by below.
  if (!(r > 0.0f)) return 0;
  const float boxU = centre.x - r;
  const float boxV = centre.y - r;
  const float f = 1.0f / (2.0f * r);
  // Twice the 0.054 of MinimapWorldToFrame; the two have to agree, or the blips drift off the
  // terrain.
  const float d = 0.108f * scale;
  for (uint32_t k = 0; k < MINIMAP_OUTDOOR_TILES; ++k) {
    const float* q = kQuadrants[k];
    const float umin = std::fmax(q[0], boxU);
    const float umax = std::fmin(q[1], centre.x + r);
    const float vmin = std::fmax(q[2], boxV);
    const float vmax = std::fmin(q[3], centre.y + r);
    // A square that only touches a tile's edge gives a piece without area, which is dropped.
    if (!(umax > umin && vmax > vmin)) continue;
    MINIMAPPIECE& piece = pieces[k];
    // Corners in the order lower left, lower right, upper left, upper right: v grows downwards, so
    // the larger v comes first.
    const float us[4] = {umin, umax, umin, umax};
    const float vs[4] = {vmax, vmax, vmin, vmin};
    for (uint32_t i = 0; i < 4; ++i) {
      // Positions and mask span the whole square, so the pieces join into one picture, while the
      // terrain coordinates run from 0 to 1 within each tile. For u from 0.25 to 0.5 in the first
      // tile, with the square starting at 0.25 and r 0.25, x runs from 0 to 0.054, terrain from
      // 0.5 to 1 and the mask from 0 to 0.5.
      piece.positions[i] = NQuorrel::C3Vector((us[i] - boxU) * f * d, d - (vs[i] - boxV) * f * d, 0.0f);
      piece.terrain[i] = NQuorrel::C2Vector(2.0f * (us[i] - q[0]), 2.0f * (vs[i] - q[2]));
      piece.mask[i] = NQuorrel::C2Vector((us[i] - boxU) * f, (vs[i] - boxV) * f);
    }
    piece.valid = 1;
    ++count;
  }
  return count;
}
