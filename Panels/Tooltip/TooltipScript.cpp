// The tooltip's script methods: the table, and the methods on the tooltip itself
// (owner, lines, text, fading, padding, money width). The methods that fill it are in
// TooltipScriptContent.cpp and TooltipScriptWindows.cpp.
#include "Base/ScreenUnits.h"
#include "CSimpleRegion.h"
#include "FrameScriptApi.h"
#include "SStr.h"
#include "TooltipScriptInternal.h"

namespace {

// SetPadding(padding): reference pixels; a non-number counts as 0.
int SetPadding(lua_State* L) {
  CGTooltip* tooltip = FrameScript_GetThis<CGTooltip>(L);
  double value = FrameScriptApi_IsNumber(L, 2) ? FrameScriptApi_ToNumber(L, 2) : 0.0;
  // Reference pixels are divided by 1024 and by the aspect compensation before the conversion: at
  // a compensation of 1, a padding of 16 becomes 0.015625.
  tooltip->SetPadding(ScreenNormToDiagonalX(float(value) / (ScreenGetAspectCompensation() * 1024.0f)));
  return 0;
}

// IsOwned(frame): 1 when frame owns the tooltip.
int IsOwned(lua_State* L) {
  CGTooltip* tooltip = FrameScript_GetThis<CGTooltip>(L);
  CSimpleFrame* frame = TooltipScriptFrameArg(L, 2);
  // Both pointers are tested first, so a missing frame does not match a tooltip without an owner.
  bool owned = frame && tooltip->m_owner && tooltip->m_owner == static_cast<CLayoutFrame*>(frame);
  FrameScriptApi_PushFlag(L, owned);
  return 1;
}

// SetOwner(owner [, anchor [, offset]]): hidden first; the tooltip stays empty and
// hidden until content is added and shown.
int SetOwner(lua_State* L) {
  CGTooltip* tooltip = FrameScript_GetThis<CGTooltip>(L);
  // Hiding comes before the argument check, so a call with a bad owner still leaves the tooltip
  // hidden. The flag is cleared along with it, as the counterpart of TooltipScriptShow.
  tooltip->m_shown = 0;
  tooltip->Hide();
  CSimpleFrame* owner = TooltipScriptFrameArg(L, 2);
  // Anything but a frame cannot own a tooltip.
  if (!owner) FrameScriptApi_Error(L, "Usage: SetOwner(frame [, \"anchor\" [, offset]])");
  // An argument that is not strictly a string gives ANCHOR_LEFT, and a missing offset counts as 0.
  TOOLTIP_ANCHOR anchor =
      FrameScriptApi_IsStrictString(L, 3) ? CGTooltip::AnchorFromString(FrameScriptApi_ToString(L, 3)) : ANCHOR_LEFT;
  float offset = FrameScriptApi_IsNumber(L, 4) ? float(FrameScriptApi_ToNumber(L, 4)) : 0.0f;
  tooltip->SetOwner(owner, anchor, offset);
  return 0;
}

int ClearLines(lua_State* L) {
  FrameScript_GetThis<CGTooltip>(L)->ClearLines();
  return 0;
}

// AddLine([left] [, right] [, r, g, b [, a]] [, r, g, b [, a]]): never resizes.
int AddLine(lua_State* L) {
  CGTooltip* tooltip = FrameScript_GetThis<CGTooltip>(L);
  int index = 2;
  const char* left = nullptr;
  const char* right = nullptr;
  // index moves on only past a text that was read, so the colours are looked for right after the
  // last text: with two texts they start at argument 4.
  if (FrameScriptApi_IsString(L, index)) left = FrameScriptApi_ToString(L, index++);
  if (FrameScriptApi_IsString(L, index)) right = FrameScriptApi_ToString(L, index++);
  CImVector leftColor = TOOLTIP_COLOR_NORMAL;
  CImVector rightColor = TOOLTIP_COLOR_NORMAL;
  // The first call returns the index behind its own colour, which is where the second one starts.
  // A colour that is not given leaves the normal colour in place.
  index = TooltipScriptColorArgs(L, index, &leftColor);
  TooltipScriptColorArgs(L, index, &rightColor);
  tooltip->AddLine(left, right, &leftColor, &rightColor, false);
  return 0;
}

// SetText(text [, r, g, b [, a]]): one line, shown.
int SetText(lua_State* L) {
  CGTooltip* tooltip = FrameScript_GetThis<CGTooltip>(L);
  if (!FrameScriptApi_IsString(L, 2)) FrameScriptApi_Error(L, "Usage: SetText(\"text\" [, color])");
  const char* text = FrameScriptApi_ToString(L, 2);
  CImVector color = TOOLTIP_COLOR_NORMAL;
  TooltipScriptColorArgs(L, 3, &color);
  // Clearing first makes the new text the only line, and showing comes last, once that line is in
  // place.
  tooltip->ClearLines();
  tooltip->AddColoredLine(text, &color, false);
  TooltipScriptShow(tooltip);
  return 0;
}

int AppendText(lua_State* L) {
  CGTooltip* tooltip = FrameScript_GetThis<CGTooltip>(L);
  if (!FrameScriptApi_IsString(L, 2)) FrameScriptApi_Error(L, "Usage: AppendText(\"text\")");
  // Unlike SetText, this neither clears the lines nor calls TooltipScriptShow.
  tooltip->AppendText(FrameScriptApi_ToString(L, 2));
  return 0;
}

int FadeOut(lua_State* L) {
  FrameScript_GetThis<CGTooltip>(L)->FadeOut();
  return 0;
}

int NumLines(lua_State* L) {
  CGTooltip* tooltip = FrameScript_GetThis<CGTooltip>(L);
  FrameScriptApi_PushNumber(L, tooltip->m_numLines);
  // The return value is the number of results pushed for the script, here the one line count.
  return 1;
}

// SetMoneyWidth(width): reference pixels, converted when sizing.
int SetMoneyWidth(lua_State* L) {
  CGTooltip* tooltip = FrameScript_GetThis<CGTooltip>(L);
  if (!FrameScriptApi_IsNumber(L, 2)) FrameScriptApi_Error(L, "Usage: SetMoneyWidth(width)");
  tooltip->m_moneyWidth = float(FrameScriptApi_ToNumber(L, 2));
  return 0;
}

}  // namespace

CSimpleFrame* TooltipScriptFrameArg(lua_State* L, int index) {
  // The argument is checked against the frame class, which is what the cast relies on. Callers
  // must test the result for null.
  return static_cast<CSimpleFrame*>(FrameScript_GetObjectArg(L, index, &CSimpleFrame::s_class));
}

// Reads one optional colour and returns the index of the argument after it. If the first argument
// is not a number, color keeps what the caller put there and the index comes back unchanged. A
// number right after blue is taken as the alpha: from index 4, three numbers return 7 and four
// return 8.
int TooltipScriptColorArgs(lua_State* L, int index, CImVector* color) {
  if (!FrameScriptApi_IsNumber(L, index)) return index;
  // Once red is a number, a missing green or blue counts as 0, while a missing alpha counts as 1,
  // fully opaque.
  auto component = [L](int i) { return FrameScriptApi_IsNumber(L, i) ? FrameScriptApi_ToNumber(L, i) : 0.0; };
  color->r = CSimpleRegion_ColorByte(component(index));
  color->g = CSimpleRegion_ColorByte(component(index + 1));
  color->b = CSimpleRegion_ColorByte(component(index + 2));
  color->a =
      CSimpleRegion_ColorByte(FrameScriptApi_IsNumber(L, index + 3) ? FrameScriptApi_ToNumber(L, index + 3) : 1.0);
  return index + (FrameScriptApi_IsNumber(L, index + 3) ? 4 : 3);
}

// Script methods that show content go through here so that m_shown and the frame's visibility
// change together; the flag is set before Show runs.
void TooltipScriptShow(CGTooltip* tooltip) {
  tooltip->m_shown = 1;
  tooltip->Show();
}

// Not s_methods: in the class's member functions that name is the base frame's table,
// which would give every frame the tooltip's methods.
FrameScript_MethodTable s_tooltipMethods;

// The 36 rows, in the order they are registered.
const FrameScript_Method kMethods[] = {
    {"SetPadding", SetPadding},
    {"IsOwned", IsOwned},
    {"SetOwner", SetOwner},
    {"ClearLines", ClearLines},
    {"AddLine", AddLine},
    {"SetText", SetText},
    {"AppendText", AppendText},
    {"FadeOut", FadeOut},
    {"SetHyperlink", TooltipScript_SetHyperlink},
    {"SetAction", TooltipScript_SetAction},
    {"SetPlayerBuff", TooltipScript_SetPlayerBuff},
    {"SetSpell", TooltipScript_SetSpell},
    {"SetInventoryItem", TooltipScript_SetInventoryItem},
    {"SetLootItem", TooltipScript_SetLootItem},
    {"SetQuestItem", TooltipScript_SetQuestItem},
    {"SetQuestLogItem", TooltipScript_SetQuestLogItem},
    {"SetTrainerService", TooltipScript_SetTrainerService},
    {"SetTradeSkillItem", TooltipScript_SetTradeSkillItem},
    {"SetCraftItem", TooltipScript_SetCraftItem},
    {"SetCraftSpell", TooltipScript_SetCraftSpell},
    {"SetMerchantItem", TooltipScript_SetMerchantItem},
    {"SetTradePlayerItem", TooltipScript_SetTradePlayerItem},
    {"SetTradeTargetItem", TooltipScript_SetTradeTargetItem},
    {"SetBagItem", TooltipScript_SetBagItem},
    {"SetUnit", TooltipScript_SetUnit},
    {"SetUnitBuff", TooltipScript_SetUnitBuff},
    {"SetUnitDebuff", TooltipScript_SetUnitDebuff},
    {"SetTalent", TooltipScript_SetTalent},
    {"SetSendMailItem", TooltipScript_SetSendMailItem},
    {"SetInboxItem", TooltipScript_SetInboxItem},
    {"SetAuctionSellItem", TooltipScript_SetAuctionSellItem},
    {"SetAuctionItem", TooltipScript_SetAuctionItem},
    {"NumLines", NumLines},
    {"SetMoneyWidth", SetMoneyWidth},
    {"SetQuestRewardSpell", TooltipScript_SetQuestRewardSpell},
    {"SetQuestLogRewardSpell", TooltipScript_SetQuestLogRewardSpell},
};
// A row added or removed without changing TOOLTIP_SCRIPT_METHODS stops the build here.
static_assert(sizeof(kMethods) / sizeof(kMethods[0]) == TOOLTIP_SCRIPT_METHODS, "the method table");

// The tooltip's own table is searched first, so a name that is also in the base frame's table
// finds the tooltip's method. The base is asked only when the first search finds nothing.
int CGTooltip::FindScriptMethod(lua_State* L, const char* name) {
  return FrameScript_PushObjectMethod(L, name, &s_tooltipMethods) || CSimpleFrame::FindScriptMethod(L, name);
}

// Fills the table that FindScriptMethod searches, so the tooltip's own methods can be found only
// after this has run.
void CGTooltip::RegisterScriptMethods() {
  FrameScript_RegisterObjectMethods(kMethods, sizeof(kMethods) / sizeof(kMethods[0]), &s_tooltipMethods);
}

// Undoes the registration on the same table; afterwards the table must be registered again before
// scripts can use these methods.
void CGTooltip::UnregisterScriptMethods() { FrameScript_UnregisterObjectMethods(&s_tooltipMethods); }
