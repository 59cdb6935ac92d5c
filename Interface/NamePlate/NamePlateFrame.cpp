/*
 * Builds a unit's plate and keeps its look in step with the unit, the target and the mouse. The
 * constructor makes the regions once; SetUnit then binds a unit, colours and lays out the plate,
 * and ends in UpdateLevelDisplay, which chooses between number, skull and sheep. The plate
 * remembers the unit by GUID, not by pointer, so RunOnUpdate looks the object up anew and copes
 * with one that has gone. The flash timer and the glow's visibility together decide the name's
 * colour, and the update and mouse handlers both go by them.
 */
#include "NamePlateFrame.h"

#include <cstdio>

#include "CSimpleFontString.h"
#include "CSimpleTexture.h"
#include "FrameScript/FrameScriptEvents.h"
#include "GameUITarget.h"
#include "GameUIWorldClick.h"
#include "Gx/CGxDevice/CGxTypes.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "SErr.h"
#include "SimpleHealthBar.h"
#include "UnitReaction.h"

namespace {

using NQuorrel::CImVector;

// CImVector is (b, g, r, a).
const CImVector kHostile(0, 0, 255, 255);
const CImVector kPlayer(255, 0, 0, 255);
const CImVector kFriendly(0, 255, 0, 255);
// Full green and red make yellow. Besides the bar of a neutral unit, this colours the name while
// the mouse is over the plate.
const CImVector kNeutral(0, 255, 255, 255);
const CImVector kLevel(255, 255, 255, 255);
const CImVector kWhite(255, 255, 255, 255);
const CImVector kShadow(0, 0, 0, 255);
const NQuorrel::C2Vector kShadowOffset(0.001f, -0.001f);

constexpr float kNameHeight = 0.01f;
constexpr float kLevelHeight = 0.009f;
constexpr float kIconSize = 0.01f;
// A hostile unit this many levels above the player shows the skull.
constexpr int32_t kSkullLevels = 15;
constexpr uint32_t kUnitFlagLevelPlus = 0x40;
// Left and right buttons, on release.
constexpr uint32_t kClickMask = 0x500;

// Packs the colour as 0xAARRGGBB, the form the health bar is given: kPlayer becomes 0xFF0000FF and
// kFriendly 0xFF00FF00.
uint32_t Argb(const CImVector& c) {
  return uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
}

// Null while the active player has no object, so callers need a path that works without a
// reaction.
CGPlayer_C* ActivePlayer() {
  CGObject_C* object = ClntObjMgrFindObject(ClntObjMgrGetActivePlayer());
  return object && object->IsA(TYPEMASK_PLAYER) ? static_cast<CGPlayer_C*>(object) : nullptr;
}

int32_t Reaction(const CGUnit_C* unit, const CGPlayer_C* player) {
  return UnitGetReaction(unit->m_guid, player->m_guid);
}

CSimpleTexture* NewTexture(CSimpleFrame* frame, uint32_t layer, bool shown, const char* file, uint32_t blend) {
  auto* texture = new CSimpleTexture(frame, layer, shown);
  texture->SetTexture(file, false);
  texture->SetBlendMode(blend);
  return texture;
}

CSimpleFontString* NewText(CSimpleFrame* frame, float height, const CImVector& color) {
  auto* text = new CSimpleFontString(frame, DRAWLAYER_OVERLAY, true);
  text->SetFont(FrameScript_GetText("NAMEPLATE_FONT", -1, 0), height, 0);
  text->SetVertexColor(color);
  text->SetShadow(kShadow, kShadowOffset);
  return text;
}

}  // namespace

CGNamePlateFrame::CGNamePlateFrame(CSimpleFrame* parent) : CSimpleButton(parent) {
  CSimpleTexture* border =
      NewTexture(this, DRAWLAYER_ARTWORK, true, "Interface\\Tooltips\\Nameplate-Border", GxBlend_Alpha);
  border->SetAllPoints(this, true);

  m_healthBar = new CGSimpleHealthBar(this);
  m_healthBar->SetStatusBarTextureFile("Interface\\TargetingFrame\\UI-TargetingFrame-BarFill", DRAWLAYER_ARTWORK);
  // Below the plate, so that the border covers the bar.
  m_healthBar->SetFrameLevel(m_level - 1, false);

  // Created hidden; OnEnter and OnLeave switch it, and RunOnUpdate reads its shown state as "the
  // mouse is over the plate".
  m_glow = NewTexture(this, DRAWLAYER_HIGHLIGHT, false, "Interface\\Tooltips\\Nameplate-Glow", GxBlend_Add);
  m_glow->SetAllPoints(this, true);

  m_nameText = NewText(this, kNameHeight, kWhite);
  m_nameText->SetPoint(FRAMEPOINT_BOTTOM, this, FRAMEPOINT_CENTER, 0.0f, 0.0f, true);
  m_levelText = NewText(this, kLevelHeight, kLevel);

  m_skull =
      NewTexture(this, DRAWLAYER_OVERLAY, false, "Interface\\TargetingFrame\\UI-TargetingFrame-Skull", GxBlend_Alpha);
  m_sheep =
      NewTexture(this, DRAWLAYER_OVERLAY, false, "Interface\\TargetingFrame\\UI-TargetingFrame-Sheep", GxBlend_Alpha);
  // Both icons hang on the centre of the level text, so they take its place wherever SetUnit puts
  // it and need no layout of their own.
  for (CSimpleTexture* icon : {m_skull, m_sheep}) {
    icon->SetWidth(kIconSize);
    icon->SetHeight(kIconSize);
    icon->SetPoint(FRAMEPOINT_CENTER, m_levelText, FRAMEPOINT_CENTER, 0.0f, 0.0f, true);
  }
  SetClickRegistration(kClickMask);
}

// The regions and the health bar go with the frame, the link with its base.
CGNamePlateFrame::~CGNamePlateFrame() = default;

void CGNamePlateFrame::SetUnit(CGUnit_C* unit) {
  BRASK_VALIDATE(unit, "unit");
  m_unitGUID = unit->m_guid;
  m_nameText->SetText(unit->GetUnitName());
  m_healthBar->SetUnit(unit);
  // The plain number is written first because UpdateLevelDisplay leaves the text alone when there
  // is no active player; otherwise it rewrites it, with a "+" where the unit's flag asks for one.
  char level[16];
  snprintf(level, sizeof(level), "%d", int32_t(unit->m_obj[UNIT_FIELD_LEVEL]));
  m_levelText->SetText(level);

  bool isPlayer = unit->IsA(TYPEMASK_PLAYER);
  if (CGPlayer_C* player = ActivePlayer()) {
    int32_t reaction = Reaction(unit, player);
    // Hostility is tested before the player type: a hostile player gets red, any other player
    // blue. Of the remaining units only an exactly friendly one is green, the rest yellow.
    if (reaction <= REACTION_HOSTILE)
      m_barColor = kHostile;
    else if (isPlayer)
      m_barColor = kPlayer;
    else
      m_barColor = reaction == REACTION_FRIENDLY ? kFriendly : kNeutral;
  } else {
    m_barColor = isPlayer ? kPlayer : kNeutral;
  }
  m_healthBar->SetStatusBarColor(Argb(m_barColor));

  SetWidth(kWidth);
  SetHeight(kHeight);
  // Offsets are fractions of the plate's size. The bar runs from 0.0031 to 0.0835 of the 0.1
  // width, and the level is centred at 0.0908, to the right of the bar.
  m_healthBar->SetPoint(FRAMEPOINT_BOTTOMLEFT, this, FRAMEPOINT_BOTTOMLEFT, kWidth * 0.031f, kHeight * 0.125f, true);
  m_healthBar->SetWidth(kWidth * 0.804f);
  m_healthBar->SetHeight(kHeight * 0.281f);
  m_levelText->SetPoint(FRAMEPOINT_CENTER, this, FRAMEPOINT_BOTTOMRIGHT, kWidth * -0.092f, kHeight * 0.284f, true);
  m_glow->SetAllPoints(this, true);
  UpdateLevelDisplay(true, unit);
}

void CGNamePlateFrame::UpdateLevelDisplay(bool updateText, CGUnit_C* unit) {
  CGPlayer_C* player = ActivePlayer();
  // Without a player there is nothing to compare with, so text and icons stay as they were.
  if (!player || !unit) return;
  int32_t level = int32_t(unit->m_obj[UNIT_FIELD_LEVEL]);
  if (updateText) {
    char text[16];
    snprintf(text, sizeof(text), (unit->m_obj[UNIT_FIELD_FLAGS] & kUnitFlagLevelPlus) ? "%d+" : "%d", level);
    m_levelText->SetText(text);
  }
  int32_t reaction = Reaction(unit, player);
  // Tested before the skull rule, and only for hostile units; a trivial unit that is not hostile
  // shows its number.
  if (reaction <= REACTION_HOSTILE && CGPlayer_C::IsUnitTrivial(unit)) {
    m_levelText->Hide();
    m_skull->Hide();
    m_sheep->Show();
    return;
  }
  // For a level 60 player a hostile unit of level 74 still shows its number and one of level 75
  // the skull. A unit that is not hostile shows its number at any level.
  if (reaction > REACTION_HOSTILE || level < int32_t(player->m_obj[UNIT_FIELD_LEVEL]) + kSkullLevels) {
    m_levelText->Show();
    m_skull->Hide();
  } else {
    m_levelText->Hide();
    m_skull->Show();
  }
  // Each path sets all three regions, so nothing shown for an earlier level or unit stays visible.
  m_sheep->Hide();
}

void CGNamePlateFrame::Flash() {
  static const CImVector kFlashRed(0, 0, 255, 255);
  // A further hit during a flash restarts the full time; it does not add to it.
  m_flashTime = kFlashMs;
  m_nameText->SetVertexColor(kFlashRed);
}

void CGNamePlateFrame::RunOnUpdate(float elapsed) {
  // The timer starts at 0 and must fall below 0 to rest, so a new plate passes through here and
  // gets its normal colour. Milliseconds are truncated: a frame of 0.0165 s takes off 16.
  if (m_flashTime >= 0) {
    m_flashTime -= int32_t(elapsed * 1000.0f);
    // The mouse may have come or gone during the flash, so the colour to return to is chosen now,
    // from the glow.
    if (m_flashTime <= 0) m_nameText->SetVertexColor(m_glow->m_shown ? kNeutral : kWhite);
  }
  uint64_t target = GameUIGetTarget();
  // Full opacity needs a unit that still exists and either no target or this unit as target; with
  // another target the plate drops to alpha 127, about half.
  bool opaque = ClntObjMgrFindObject(m_unitGUID) && (!target || target == m_unitGUID);
  uint8_t alpha = opaque ? 255 : 127;
  if (alpha != m_alpha) SetFrameAlpha(alpha);
  CSimpleButton::RunOnUpdate(elapsed);
}

void CGNamePlateFrame::OnEnter() {
  GameUIUpdateMouseOver(m_unitGUID, GameUIGetMouseOver());
  m_glow->Show();
  // During a flash the red stays; RunOnUpdate sees the glow shown above and turns the name yellow
  // when the time is up.
  if (m_flashTime <= 0) m_nameText->SetVertexColor(kNeutral);
  CSimpleButton::OnEnter();
}

void CGNamePlateFrame::OnLeave(bool cancelDrag) {
  // GUID 0 reports that nothing is under the mouse any more.
  GameUIUpdateMouseOver(0, GameUIGetMouseOver());
  m_glow->Hide();
  // As in OnEnter, a running flash keeps its red, and the hidden glow makes RunOnUpdate end it in
  // white.
  if (m_flashTime < 1) m_nameText->SetVertexColor(kWhite);
  CSimpleButton::OnLeave(cancelDrag);
}

void CGNamePlateFrame::OnClick(uint32_t mouseButton, bool fromScript) {
  // A plate not yet bound has no unit to act on.
  if (m_unitGUID) GameUIClickWorldObject(m_unitGUID, mouseButton);
  CSimpleButton::OnClick(mouseButton, fromScript);
}
