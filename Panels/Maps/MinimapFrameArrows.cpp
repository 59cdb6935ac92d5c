// The minimap's arrows: three on the rim towards distant points of interest, five
// towards party members and the pet beyond four fifths of the radius, and the
// player's own arrow in the middle, turned with the player's facing.
//
// The model frame draws with its origin at its rectangle's centre; the places
// below are measured from the arrow frame's lower-left corner and moved by half
// the frame's size when stored.
#include <cmath>

#include "Base/Status.h"
#include "CSimpleModel.h"
#include "MinimapFrame.h"
#include "MinimapFrameInternal.h"
#include "MinimapPOI.h"
#include "Model/Render/ModelRender.h"
#include "ObjectClasses.h"
#include "Quorrel/CRect.h"
#include "Services/SysMsg/SysMsg.h"
#include "XMLTree.h"

static_assert(MINIMAP_PARTY_ARROWS == MINIMAP_PARTY_BLIPS, "one party arrow per party record");
static_assert(MINIMAP_DISTANT_ARROWS == NUM_DISTANTPOI, "one rim arrow per distant point");

namespace {

constexpr const char* kDefaultArrowModel = "Interface\\Minimap\\Rotating-MinimapArrow.mdx";
constexpr const char* kDefaultPlayerModel = "Interface\\Minimap\\MinimapArrow.mdx";
constexpr float kArrowSize = 0.1f;
constexpr float kArrowOffset = 0.003f;
constexpr float kPlayerArrowOffset = 0.001f;
constexpr float kArrowModelScale = 0.4f;
constexpr uint32_t kPartyAnimation = 0;
constexpr uint32_t kDistantAnimation = 3;
// The hover box from the model's place: this wide and high, lifted a little.
constexpr float kHoverSize = 0.015f;
constexpr float kHoverLift = 0.001f;

// The core's distant points, kept between paints (it refreshes only the angles of
// an unchanged set, in place).
TSFixedArray<MINIMAPDIRECTION> s_directions;

const char* Attr(const XMLNode* node, const char* name, const char* fallback) {
  const char* v = node ? node->GetAttributeByName(name) : nullptr;
  return v && *v ? v : fallback;
}

CSimpleModel* NewArrow(CGMinimapFrame* frame, float offset) {
  CSimpleModel* arrow = new CSimpleModel(frame);
  arrow->SetPoint(FRAMEPOINT_CENTER, frame, FRAMEPOINT_CENTER, offset, offset, true);
  return arrow;
}

// Shown or hidden as a script would: a hidden arrow stays hidden when the map shows.
void SetShown(CSimpleFrame* frame, bool shown) {
  frame->m_shown = shown ? 1 : 0;
  if (shown)
    frame->Show();
  else
    frame->Hide();
}

// Places the model at (x, y) from the frame's lower-left corner.
void PlaceModel(CSimpleModel* arrow, float x, float y) {
  arrow->m_position = NQuorrel::C3Vector(x - arrow->GetWidth() * 0.5f, y - arrow->GetHeight() * 0.5f, 0.0f);
}

NQuorrel::C2Vector ModelCorner(CSimpleModel* arrow) {
  return NQuorrel::C2Vector(arrow->m_position.x + arrow->GetWidth() * 0.5f,
                            arrow->m_position.y + arrow->GetHeight() * 0.5f);
}

void TurnArrow(CSimpleModel* arrow, float angle) {
  const NQuorrel::C2Vector at = MinimapArrowPosition(angle);
  PlaceModel(arrow, at.x, at.y);
  arrow->m_facing = angle;
}

// A hidden arrow that held the tooltip takes it along, unless a point or blip has
// it now.
void HideArrow(CGMinimapFrame* frame, CSimpleModel* arrow, bool hovered) {
  SetShown(arrow, false);
  if (hovered && !g_minimapFrame.tooltipHeld) frame->HideTooltip();
}

bool InHoverBox(CSimpleModel* arrow, const NQuorrel::CRect& rect, float scale, float mx, float my) {
  const NQuorrel::C2Vector at = ModelCorner(arrow);
  const float x = rect.minx + at.x * scale;
  const float y = rect.miny + at.y * scale + kHoverLift;
  return mx >= x && mx <= x + kHoverSize && my >= y && my <= y + kHoverSize;
}

}  // namespace

NQuorrel::C2Vector MinimapArrowPosition(float angle) {
  return NQuorrel::C2Vector(0.048f - 0.0456f * std::sin(angle), 0.048f + 0.0456f * std::cos(angle));
}

uint32_t MinimapArrowAnimation(int32_t levelOffset) {
  if (levelOffset == 2) return 1;
  if (levelOffset == -2) return 3;
  return 2;
}

void MinimapFrameResetArrows() {
  s_directions.SetCount(0);
  g_minimapFrame.tooltipHeld = false;
  g_minimapFrame.hoveredDistant = g_minimapFrame.hoveredParty = -1;
}

void CGMinimapFrame::CreateArrows(const XMLNode* node) {
  // A repeated load keeps the arrows it made.
  if (m_playerArrow) return;
  const char* arrowFile = Attr(node, "minimapArrowModel", kDefaultArrowModel);
  CStatus status;
  HMODEL arrowModel = ModelCreate(arrowFile, nullptr, &status);
  // Without the model the arrows are there but show nothing: the map still works.
  if (!arrowModel) SysMsgPrintf(2, 4, "The minimap's arrow model %s is missing", arrowFile);
  m_arrowLevel = m_level + 3;
  auto make = [&](uint32_t animation) {
    CSimpleModel* arrow = NewArrow(this, kArrowOffset);
    arrow->SetWidth(kArrowSize);
    arrow->SetHeight(kArrowSize);
    arrow->m_scale = kArrowModelScale;
    SetShown(arrow, false);
    if (arrowModel) {
      HMODEL copy = ModelCopy(arrowModel, 0);
      arrow->SetModelHandle(copy);
      if (copy) HandleRelease(copy);
      arrow->SetSequence(int32_t(animation));
    }
    return arrow;
  };
  for (CSimpleModel*& arrow : m_partyArrows) {
    arrow = make(kPartyAnimation);
    arrow->SetFrameLevel(m_arrowLevel - 1, true);
  }
  for (CSimpleModel*& arrow : m_distantArrows) {
    arrow = make(kDistantAnimation);
    arrow->SetFrameLevel(m_arrowLevel, true);
  }
  if (arrowModel) HandleRelease(arrowModel);

  const char* playerFile = Attr(node, "minimapPlayerModel", kDefaultPlayerModel);
  m_playerArrow = NewArrow(this, kPlayerArrowOffset);
  m_playerArrow->SetModel(playerFile, &status);
  if (!m_playerArrow->m_model) {
    SysMsgPrintf(2, 4, "The minimap's player arrow model %s is missing", playerFile);
  } else if (m_playerArrow->m_modelFlags & CSimpleModel::MODEL_LOADED) {
    CenterPlayerArrow();
  }
}

void CGMinimapFrame::CenterPlayerArrow() {
  PlaceModel(m_playerArrow, m_playerArrow->GetWidth() * 0.5f, m_playerArrow->GetHeight() * 0.5f);
  m_playerArrowPlaced = true;
}

void CGMinimapFrame::RunOnUpdate(float elapsed) {
  CSimpleFrame::RunOnUpdate(elapsed);
  if (!m_playerArrow) return;
  if (m_playerArrow->m_model && !m_playerArrowPlaced && ModelIsLoaded(m_playerArrow->m_model, 0)) {
    // The frame's size comes from the model's box, known once it has loaded.
    if (!(m_playerArrow->m_modelFlags & CSimpleModel::MODEL_LOADED)) m_playerArrow->OnModelLoaded();
    CenterPlayerArrow();
  }
  // The arrow turns with the player; the map keeps north up.
  if (const CGObject_C* player = MinimapFrameActivePlayer()) {
    m_lastFacing = player->GetFacing();
    m_playerArrow->m_facing = m_lastFacing;
  }
}

void CGMinimapFrame::UpdateArrows() {
  MINIMAPFRAMEMODULE& m = g_minimapFrame;
  if (!m_playerArrow) return;
  if (MinimapGetDistantPOIs(&s_directions)) {
    for (uint32_t i = 0; i < MINIMAP_DISTANT_ARROWS; ++i) {
      CSimpleModel* arrow = m_distantArrows[i];
      if (i < s_directions.Count() && (!m.indoor.indoors || s_directions[i].special)) {
        // The core's level offset is the point's own index (-2 for a table's point).
        const int32_t offset = s_directions[i].customIndex;
        SetShown(arrow, true);
        arrow->SetFrameLevel(m_arrowLevel + offset, true);
        arrow->SetSequence(int32_t(MinimapArrowAnimation(offset)));
      } else {
        HideArrow(this, arrow, m.hoveredDistant == int32_t(i));
      }
    }
    m.hoveredDistant = -1;
  }
  MinimapUpdatePartyMembers(m.party);
  for (uint32_t i = 0; i < MINIMAP_PARTY_ARROWS; ++i) {
    if (m.party[i].arrow)
      SetShown(m_partyArrows[i], true);
    else
      HideArrow(this, m_partyArrows[i], m.hoveredParty == int32_t(i));
  }
  m.hoveredParty = -1;
  for (uint32_t i = s_directions.Count(); i-- > 0;) {
    if (i < MINIMAP_DISTANT_ARROWS) TurnArrow(m_distantArrows[i], s_directions[i].direction);
  }
  for (uint32_t i = 0; i < MINIMAP_PARTY_ARROWS; ++i) {
    if (m.party[i].arrow) TurnArrow(m_partyArrows[i], m.party[i].direction);
  }
}

bool CGMinimapFrame::HoverArrows(float mx, float my) {
  MINIMAPFRAMEMODULE& m = g_minimapFrame;
  NQuorrel::CRect rect;
  if (!m_playerArrow || !GetRect(&rect)) return false;
  const float scale = MinimapFrameScale(this);
  int32_t best = -1;
  for (uint32_t i = 0; i < MINIMAP_DISTANT_ARROWS && i < s_directions.Count(); ++i) {
    CSimpleModel* arrow = m_distantArrows[i];
    if (!arrow->m_shown || !s_directions[i].name[0] || !InHoverBox(arrow, rect, scale, mx, my)) continue;
    if (best < 0 || arrow->m_level > m_distantArrows[best]->m_level) best = int32_t(i);
  }
  for (uint32_t i = 0; i < MINIMAP_PARTY_ARROWS; ++i) {
    CSimpleModel* arrow = m_partyArrows[i];
    if (!arrow->m_shown || !m.party[i].name[0] || !InHoverBox(arrow, rect, scale, mx, my)) continue;
    if (best >= 0 && arrow->m_level <= m_distantArrows[best]->m_level) continue;
    m.hoveredParty = int32_t(i);
    return ShowTooltip(m.party[i].name, m_tooltipColor, mx, my);
  }
  if (best < 0) return false;
  m.hoveredDistant = best;
  return ShowTooltip(s_directions[uint32_t(best)].name, m_tooltipColor, mx, my);
}
