/*
 * Holds the tooltip's column of lines and runs its life: binding to the layout, anchoring to an
 * owner, showing, following the cursor and fading. PostLoadXML has to bind the font strings first,
 * because AddLine drops everything while m_maxLines is zero. After that SetOwner clears the lines,
 * AddLine fills them, and Show sizes and displays the result. Hide and the destructor both pass
 * through SetOwner with no owner, which ends the pending item callback and the unit watch.
 * RunOnUpdate moves a cursor tooltip and counts down the fade that FadeOut starts.
 */
#include "Tooltip.h"

#include "BTPLArray.h"
#include "Base/ScreenUnits.h"
#include "CSimpleFontString.h"
#include "CSimpleStatusBar.h"
#include "CSimpleTop.h"
#include "DBCacheInstances.h"
#include "FrameScriptEvents.h"
#include "SErr.h"
#include "SStr.h"
#include "ScriptEventIds.h"
#include "SimpleFrameRegistry.h"
#include "TooltipInternal.h"

const FrameScript_Class CGTooltip::s_class = {"GameTooltip", &CSimpleFrame::s_class};

namespace {

// Every tooltip in existence (a handful: the interface's and the scripts' own).
TSGrowableArray<const CGTooltip*> s_liveTooltips;
// FadeAlpha keeps the first of these two seconds opaque: 1.5 seconds left gives 255, 0.5 gives
// 127.
constexpr float kFadeSeconds = 2.0f;

// Opaque while more than a second is left, then linearly to nothing.
uint8_t FadeAlpha(float left) { return uint8_t((left < 1.0f ? left : 1.0f) * 255.0f); }

// Looked up by name at each call, so no pointer outlives the frame. The result may be null, which
// Anchor and RunOnUpdate both check.
CLayoutFrame* UIParent() {
  CSimpleFrame* frame = SimpleFrameRegistry_FindFrame("UIParent", 0);
  return frame ? static_cast<CLayoutFrame*>(frame) : nullptr;
}

// Anchors point of the tooltip to relativePoint of relative, unless that would make
// a cycle (a script may hand any frame as owner, even a child of the tooltip).
void Anchor(CGTooltip* tooltip, uint32_t point, CLayoutFrame* relative, uint32_t relativePoint, float x, float y) {
  if (!relative || !tooltip->CanAnchorTo(relative)) return;
  tooltip->SetPoint(point, relative, relativePoint, x, y, true);
}

}  // namespace

CGTooltip::CGTooltip(CSimpleFrame* parent) : CSimpleFrame(parent) { *s_liveTooltips.New() = this; }

CGTooltip::~CGTooltip() {
  for (uint32_t i = 0; i < s_liveTooltips.Count(); ++i) {
    if (s_liveTooltips[i] != this) continue;
    // The last entry fills the gap, so {A, B, C} without A becomes {C, B}. The list is only
    // searched, so its order does not matter.
    s_liveTooltips[i] = s_liveTooltips[s_liveTooltips.Count() - 1];
    s_liveTooltips.SetCount(s_liveTooltips.Count() - 1);
    break;
  }
  // The item callback carries this pointer, so it has to be cancelled before the object goes.
  SetOwner(nullptr, ANCHOR_LEFT, 0.0f);
  m_wrapLines.SetCount(0);
  m_rightStrings.SetCount(0);
  m_leftStrings.SetCount(0);
}

// Compares addresses and never follows the pointer, so the address of a destroyed tooltip may be
// passed. Null gives false.
bool TooltipIsLive(const CGTooltip* tooltip) {
  for (uint32_t i = 0; tooltip && i < s_liveTooltips.Count(); ++i)
    if (s_liveTooltips[i] == tooltip) return true;
  return false;
}

CSimpleFrame* CGTooltip::Create(CSimpleFrame* parent) { return new CGTooltip(parent); }

void CGTooltip::PostLoadXML(const XMLNode* node, CStatus* status) {
  CSimpleFrame::PostLoadXML(node, status);
  const char* name = GetName() ? GetName() : "";
  char left[32];
  char right[32];
  uint32_t count = 0;
  // Lines count from 1 and end at the first number that lacks either side: eight left strings with
  // seven right ones make seven lines.
  for (;; ++count) {
    SStrPrintf(left, sizeof(left), "%sTextLeft%d", name, int(count + 1));
    SStrPrintf(right, sizeof(right), "%sTextRight%d", name, int(count + 1));
    if (!SimpleFrameRegistry_FindFontString(left, 0) || !SimpleFrameRegistry_FindFontString(right, 0)) break;
  }
  m_maxLines = count;
  m_numLines = 0;
  m_leftStrings.SetCount(count);
  m_rightStrings.SetCount(count);
  m_wrapLines.SetCount(count);
  for (uint32_t i = 0; i < count; ++i) {
    SStrPrintf(left, sizeof(left), "%sTextLeft%d", name, int(i + 1));
    SStrPrintf(right, sizeof(right), "%sTextRight%d", name, int(i + 1));
    m_leftStrings[i] = SimpleFrameRegistry_FindFontString(left, 0);
    m_rightStrings[i] = SimpleFrameRegistry_FindFontString(right, 0);
    m_wrapLines[i] = 0;
  }
  char bar[64];
  SStrPrintf(bar, sizeof(bar), "%sStatusBar", name);
  CSimpleFrame* frame = SimpleFrameRegistry_FindFrame(bar, 0);
  // Any frame could bear this name, so its class is checked before the cast.
  m_statusBar =
      frame && frame->IsScriptClass(&CSimpleStatusBar::s_class) ? static_cast<CSimpleStatusBar*>(frame) : nullptr;
}

void CGTooltip::ClearLines() {
  for (uint32_t i = 0; i < m_numLines; ++i) {
    // A width set on this string for one text must not carry over to the next. The texts
    // themselves are only hidden, so m_numLines decides which lines count.
    m_leftStrings[i]->SetWidth(0.0f);
    m_leftStrings[i]->Hide();
    m_rightStrings[i]->Hide();
    m_wrapLines[i] = 0;
  }
  m_numLines = 0;
  m_moneyWidth = 0.0f;
  FrameScript_SignalEvent(EVENT_CLEAR_TOOLTIP);
}

void CGTooltip::AddLine(const char* leftText, const char* rightText, const CImVector* leftColor,
                        const CImVector* rightColor, bool wrap) {
  bool hasLeft = leftText && *leftText;
  bool hasRight = rightText && *rightText;
  if (hasRight) wrap = false;
  // Past this test m_numLines is a valid index into all three arrays. A side without text stays
  // hidden, as ClearLines left it.
  if (m_numLines >= m_maxLines || (!hasLeft && !hasRight)) return;
  uint32_t slot = m_numLines;
  if (hasLeft) {
    m_leftStrings[slot]->SetVertexColor(leftColor ? *leftColor : TOOLTIP_COLOR_NORMAL);
    m_leftStrings[slot]->SetText(leftText);
    m_leftStrings[slot]->Show();
  }
  if (hasRight) {
    m_rightStrings[slot]->SetVertexColor(rightColor ? *rightColor : TOOLTIP_COLOR_NORMAL);
    m_rightStrings[slot]->SetText(rightText);
    m_rightStrings[slot]->Show();
  }
  m_wrapLines[slot] = wrap ? 1 : 0;
  m_numLines = slot + 1;
}

void CGTooltip::AddDefaultLine(const char* leftText, const char* rightText, bool wrap) {
  AddLine(leftText, rightText, &TOOLTIP_COLOR_NORMAL, &TOOLTIP_COLOR_NORMAL, wrap);
}

void CGTooltip::AddColoredLine(const char* text, const CImVector* color, bool wrap) {
  AddLine(text, nullptr, color, color, wrap);
}

void CGTooltip::AppendText(const char* text) {
  if (!m_numLines) return;
  CSimpleFontString* first = m_leftStrings[0];
  // The joined text is built apart from the string's own, which SetText is about to replace.
  char buffer[256];
  const char* current = first->GetText();
  SStrPrintf(buffer, sizeof(buffer), "%s%s", current ? current : "", text ? text : "");
  first->SetText(buffer);
  CalculateSize();
}

void CGTooltip::SetOwner(CLayoutFrame* owner, TOOLTIP_ANCHOR anchor, float offset) {
  // Comes first so that a record arriving later cannot rebuild the tooltip under its new owner.
  CancelItemCallback();
  BuildUnit(0);
  // Without an owner the anchor argument is neither checked nor stored: m_anchor, the points and
  // the lines stay as they were.
  if (owner) {
    BRASK_VALIDATE(anchor >= ANCHOR_LEFT && anchor < NUM_TOOLTIP_ANCHORS, "Unknown tooltip anchor point");
    m_anchor = anchor;
    if (anchor != ANCHOR_PRESERVE) ClearAllPoints(true);
    switch (anchor) {
      // The tooltip's bottom right corner meets the owner's top left one. In all four corner cases
      // offset moves the tooltip vertically only.
      case ANCHOR_LEFT: Anchor(this, FRAMEPOINT_BOTTOMRIGHT, owner, FRAMEPOINT_TOPLEFT, 0.0f, offset); break;
      case ANCHOR_RIGHT: Anchor(this, FRAMEPOINT_BOTTOMLEFT, owner, FRAMEPOINT_TOPRIGHT, 0.0f, offset); break;
      case ANCHOR_BOTTOMLEFT: Anchor(this, FRAMEPOINT_TOPRIGHT, owner, FRAMEPOINT_BOTTOMLEFT, 0.0f, offset); break;
      case ANCHOR_BOTTOMRIGHT: Anchor(this, FRAMEPOINT_TOPLEFT, owner, FRAMEPOINT_BOTTOMRIGHT, 0.0f, offset); break;
      // Only a starting place; RunOnUpdate moves this point to the mouse.
      case ANCHOR_CURSOR: Anchor(this, FRAMEPOINT_BOTTOM, UIParent(), FRAMEPOINT_BOTTOMLEFT, 0.0f, 0.0f); break;
      // ANCHOR_NONE ends with no points, leaving the placing to the caller, while ANCHOR_PRESERVE
      // keeps the old ones.
      default: break;
    }
    ClearLines();
  }
  SetFrameAlpha(255);
  m_fading = 0;
  m_owner = owner;
}

bool CGTooltip::Show() {
  if (!m_owner || !m_numLines) {
    m_shown = 0;
    // Hide also drops the owner, so an owned but empty tooltip needs SetOwner again before it can
    // be shown.
    Hide();
    return false;
  }
  SetFrameAlpha(255);
  m_fading = 0;
  CalculateSize();
  return CSimpleFrame::Show();
}

bool CGTooltip::Hide() {
  SetOwner(nullptr, ANCHOR_LEFT, 0.0f);
  return CSimpleFrame::Hide();
}

void CGTooltip::FadeOut() {
  if (m_anchor == ANCHOR_CURSOR) {
    Hide();
    m_fading = 0;
    return;
  }
  // Only starts the countdown that RunOnUpdate carries on; another call starts the two seconds
  // afresh.
  m_fading = 1;
  m_fadeLeft = kFadeSeconds;
}

// Show and SetOwner both end a fade, so a rebuild saves the state beforehand and sets it back
// here. The fade goes on from the time left instead of starting over.
void CGTooltip::RestoreFade(const FadeState& state) {
  // A rebuild that hid the tooltip or dropped its owner leaves nothing to fade.
  if (!state.fading || !m_owner || !m_shown) return;
  m_fading = 1;
  m_fadeLeft = state.left;
  SetFrameAlpha(FadeAlpha(state.left));
}

void CGTooltip::RunOnUpdate(float elapsed) {
  CSimpleFrame::RunOnUpdate(elapsed);
  if (m_anchor == ANCHOR_CURSOR && CSimpleTop::s_instance) {
    const EVENT_DATA_MOUSE& mouse = CSimpleTop::s_instance->m_lastMouseEvent;
    float x = 0.0f;
    float y = 0.0f;
    ScreenNormToDiagonal(mouse.x, mouse.y, &x, &y);
    // Point offsets are in the tooltip's own scaled units, so the screen position is divided by
    // the scale: 0.4 at scale 0.8 becomes 0.5. A scale of zero or less counts as 1.
    float scale = m_layoutScale > 0.0f ? m_layoutScale : 1.0f;
    CLayoutFrame* parent = UIParent();
    if (parent && CanAnchorTo(parent)) {
      SetPoint(FRAMEPOINT_BOTTOM, parent, FRAMEPOINT_BOTTOMLEFT, x / scale, y / scale, true);
    }
  }
  if (m_fading) {
    // With 0.75 seconds left and 0.25 elapsed, 0.5 remain and the alpha is 127. At zero or below
    // the tooltip hides, and SetOwner, called by Hide, clears m_fading so this runs no more.
    float left = m_fadeLeft - elapsed;
    m_fadeLeft = left;
    if (left > 0.0f) {
      SetFrameAlpha(FadeAlpha(left));
    } else {
      SetFrameAlpha(255);
      m_shown = 0;
      Hide();
    }
  }
}

void CGTooltip::CancelItemCallback() {
  // The id, function and user value together pick out this tooltip's request. An id of zero means
  // no item was asked for.
  if (m_itemId) g_itemCache.CancelCallback(m_itemId, TooltipItemRecordArrived, uintptr_t(this));
}

// Resets the details to their initial values but leaves m_itemId, m_itemGUID and m_useItemDetails
// alone.
void CGTooltip::ClearItemDetails() {
  for (int32_t& enchant : m_itemEnchants) enchant = 0;
  m_itemCooldown = 0;
  m_itemProposedEnchant = 0;
  m_itemCreatorGUID = 0;
  m_itemGiftCreatorGUID = 0;
  m_itemPropertySeed = 0;
  m_itemRandomProperty = 0;
  m_itemCharges = -1;
  m_itemFlags = 0;
}

TOOLTIP_ANCHOR CGTooltip::AnchorFromString(const char* name) {
  // A new anchor needs a row here as well as a case in SetOwner; without the row its name falls
  // back to ANCHOR_LEFT.
  static const struct {
    const char* name;
    TOOLTIP_ANCHOR anchor;
  } kAnchors[] = {{"ANCHOR_LEFT", ANCHOR_LEFT},
                  {"ANCHOR_RIGHT", ANCHOR_RIGHT},
                  {"ANCHOR_BOTTOMRIGHT", ANCHOR_BOTTOMRIGHT},
                  {"ANCHOR_BOTTOMLEFT", ANCHOR_BOTTOMLEFT},
                  {"ANCHOR_CURSOR", ANCHOR_CURSOR},
                  {"ANCHOR_NONE", ANCHOR_NONE},
                  {"ANCHOR_PRESERVE", ANCHOR_PRESERVE}};
  if (!name) return ANCHOR_LEFT;
  for (const auto& row : kAnchors) {
    if (!SStrCmpI(name, row.name)) return row.anchor;
  }
  return ANCHOR_LEFT;
}
