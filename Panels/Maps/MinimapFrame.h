// The round map in the corner of the game screen (frame type "Minimap"): the land
// around the player drawn from the minimap core's tiles (outdoors through a circular
// mask, indoors from an off-screen image of the building's tiles), its zoom and
// pings for the party, with the points of interest, blips and their tooltips on top
// (MinimapFrameBlips). Only one minimap frame is live. Main thread only.
#pragma once

#include <cstdint>

#include "CSimpleFrame.h"
#include "Quorrel/C2Vector.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/CImVector.h"

class CSimpleFontString;
class CSimpleModel;

constexpr uint32_t MINIMAP_DISTANT_ARROWS = 3;
constexpr uint32_t MINIMAP_PARTY_ARROWS = 5;  // party members 1..4, then the pet

// One outdoor piece of terrain: a quadrant of the core's four-tile block cut to the
// circle's box. Vertices in the order (umin, vmax), (umax, vmax), (umin, vmin),
// (umax, vmin), positions in frame units from the frame's lower-left corner.
struct MINIMAPPIECE {
  NQuorrel::C3Vector positions[4];
  NQuorrel::C2Vector terrain[4];
  NQuorrel::C2Vector mask[4];
  uint32_t valid;
};

class CGMinimapFrame : public CSimpleFrame {
public:
  static const FrameScript_Class s_class;
  // The live frame (the last one made, cleared when it goes).
  static CGMinimapFrame* s_current;

  explicit CGMinimapFrame(CSimpleFrame* parent);
  ~CGMinimapFrame() override;
  const FrameScript_Class* GetScriptClass() const override { return &s_class; }
  int FindScriptMethod(lua_State* L, const char* name) override;
  void PostLoadXML(const XMLNode* node, CStatus* status) override;
  void SetFrameScale(float scale, bool force) override;
  void RunOnUpdate(float elapsed) override;
  bool OnMouseMove(const CMouseEvent& e) override;
  void BuildLayerBatch(CRenderBatch* batch, uint32_t layer) override;
  void OnLeave(bool cancelDrag) override;

  // One paint of the map, from the BACKGROUND layer's render callback.
  void RenderMinimap();
  // Shows text at the mouse (frame units) in the tooltip; false without a tooltip.
  bool ShowTooltip(const char* text, const NQuorrel::CImVector& color, float mx, float my);
  void HideTooltip();

  // The rim arrows and the player arrow (MinimapFrameArrows.cpp): made after loading
  // from the node's model attributes; shown, levelled and turned each paint; the
  // name of the arrow under the mouse (frame units), false for none.
  void CreateArrows(const XMLNode* node);
  void CenterPlayerArrow();
  void UpdateArrows();
  bool HoverArrows(float mx, float my);

  CSimpleFrame* m_tooltip = nullptr;
  CSimpleFontString* m_tooltipText = nullptr;
  NQuorrel::CImVector m_tooltipColor = NQuorrel::CImVector(0, 0, 0, 0);
  uint32_t m_lastBlipRefresh = 0;  // tick of the last blip refresh, 0 for never
  // Children, deleted with the frame; null until loaded.
  CSimpleModel* m_distantArrows[MINIMAP_DISTANT_ARROWS] = {};
  CSimpleModel* m_partyArrows[MINIMAP_PARTY_ARROWS] = {};
  CSimpleModel* m_playerArrow = nullptr;
  int32_t m_arrowLevel = 0;  // the minimap's level + 3
  bool m_playerArrowPlaced = false;
  float m_lastFacing = -10000.0f;
};

// The factory of the "Minimap" tag and the frame type's script methods.
CSimpleFrame* CreateMinimapFrame(CSimpleFrame* parent);
void CGMinimapFrameRegisterScriptMethods();
void CGMinimapFrameUnregisterScriptMethods();

// The module's stay in the world: the core, the textures and the render target.
void MinimapFrameEnterWorld();
void MinimapFrameLeaveWorld();

// A ping at world (x, y) by guid (the player or a party member): MINIMAP_PING.
void MinimapFrameAddPing(uint64_t guid, float x, float y);

// A world point (wx, wy) in frame units for the player at (px, py), radius R yards
// and layout scale S: north up, west left, R yards away on the rim.
NQuorrel::C2Vector MinimapWorldToFrame(float wx, float wy, float px, float py, float radius, float scale);

// The terrain's tint from the day's two minimap colours (first, second) and alpha.
NQuorrel::CImVector MinimapFrameTint(const NQuorrel::CImVector& first, const NQuorrel::CImVector& second,
                                     uint8_t alpha);

// The outdoor pieces for the player's texture-space centre and radius r (of the
// four-tile block) at layout scale S; returns how many are valid. A circle that
// reaches past the block (a map's edge) is cut to it; a negative r gives none.
uint32_t MinimapFrameRebuildQuads(const NQuorrel::C2Vector& centre, float r, float scale, MINIMAPPIECE pieces[4]);
