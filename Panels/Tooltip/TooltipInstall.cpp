/*
 * Connects the tooltip to the game UI through a table of hooks and a slot for script methods, and
 * empties both on removal. The fade, owner and build hooks look the game tooltip up on each call
 * and do nothing while there is none, so they hold no pointer that could outlive the interface.
 */
#include "TooltipInstall.h"

#include "FrameXML.h"
#include "GameUI.h"
#include "GameUIScriptModules.h"
#include "GameUITooltipHooks.h"
#include "SimpleFrameRegistry.h"
#include "Tooltip.h"

namespace {

void RegisterFrameTypes() { FrameXMLRegisterFactory("GameTooltip", CGTooltip::Create); }

void FadeOut() {
  if (CGTooltip* tooltip = TooltipGetGameTooltip()) tooltip->FadeOut();
}

void SetOwnerAtCursor() {
  CGTooltip* tooltip = TooltipGetGameTooltip();
  CSimpleFrame* parent = SimpleFrameRegistry_FindFrame("UIParent", 0);
  if (tooltip && parent) tooltip->SetOwner(parent, ANCHOR_CURSOR, 0.0f);
}

void BuildObject(uint64_t guid) {
  if (CGTooltip* tooltip = TooltipGetGameTooltip()) tooltip->BuildObject(guid);
}

void BuildCorpse(uint64_t guid) {
  if (CGTooltip* tooltip = TooltipGetGameTooltip()) tooltip->BuildCorpse(guid);
}

}  // namespace

CGTooltip* TooltipGetGameTooltip() {
  CSimpleFrame* frame = GameUIGetGameTooltip();
  // The class check must come before the cast: a frame of another type yields null, which the
  // hooks treat as no tooltip.
  return frame && frame->IsScriptClass(&CGTooltip::s_class) ? static_cast<CGTooltip*>(frame) : nullptr;
}

void TooltipInstall() {
  // The table is filled by position. BuildObject and BuildCorpse have the same signature, so
  // swapping them would still compile and send corpses to the object builder.
  const GAMEUITOOLTIPHOOKS hooks = {RegisterFrameTypes, FadeOut, SetOwnerAtCursor, BuildObject, BuildCorpse,
                                    GetItemQualityColorCode,
                                    // ---- The character window and reputation
                                    BuildItemLink,
                                    // ---- The trainer's service lines
                                    TooltipDescribeSpellEffect, TooltipDescribeSpellAura,
                                    TooltipDescribeEnchantmentEffect, TooltipDescribeSpellTargets};
  GameUITooltipSetHooks(&hooks);
  const GAMEUISCRIPTMODULEFUNCS methods = {CGTooltip::RegisterScriptMethods, CGTooltip::UnregisterScriptMethods};
  GameUIScriptSetModule(GAMEUISCRIPT_TOOLTIP_METHODS, &methods);
}

void TooltipRemove() {
  GameUITooltipSetHooks(nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_TOOLTIP_METHODS, nullptr);
}
