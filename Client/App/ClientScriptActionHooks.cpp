/*
 * Puts the player's script actions behind one table of functions, set at install and cleared at
 * removal. Actions that need the player object go through small wrappers that look it up at the
 * moment of the call and do nothing when there is none. The others are plain functions, or lambdas
 * that fill in fixed arguments.
 */
#include "ClientScriptActionHooks.h"

#include "ClientWorld.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "Player.h"
#include "PlayerInventory.h"
#include "PlayerMelee.h"
#include "PlayerRequests.h"
#include "ScriptActionHooks.h"
#include "SpellBookFrame.h"
#include "SpellCast.h"
#include "Trade.h"

namespace {

// Looked up anew on each call and never stored, so no wrapper holds a pointer to a player object
// that has since gone.
CGPlayer_C* ActivePlayer() { return ClntObjMgrGetActivePlayerObject(); }

void AutoEquip(bool skip) {
  if (CGPlayer_C* p = ActivePlayer()) PlayerAutoEquipCursorItem(p, skip);
}

void Place(uint64_t item, uint64_t source, uint32_t sourceSlot, uint32_t dstSlot, bool skip) {
  // The destination container is the player's own GUID, so dstSlot counts in the player's slots,
  // while the source may be another container.
  if (CGPlayer_C* p = ActivePlayer()) PlayerPlaceCursorItem(p, item, source, sourceSlot, p->GetGUID(), dstSlot, skip);
}

void ResolvePending(uint32_t index, bool accept) {
  if (CGPlayer_C* p = ActivePlayer()) PlayerResolveItemSwap(p, index, accept);
}

void ToggleSheath() {
  if (CGPlayer_C* p = ActivePlayer()) PlayerToggleSheath(p);
}

void UseSoulstone() {
  if (CGPlayer_C* p = ActivePlayer()) PlayerUseSoulstone(p);
}

}  // namespace

void ClientScriptActionHooksInstall() {
  SCRIPTACTIONHOOKS a = {};
  a.autoEquipCursorItem = AutoEquip;
  a.placeCursorItem = Place;
  a.resolvePendingEquip = ResolvePending;
  a.replaceTradeEnchant = [] { SpellTargetTradeItem(); };
  a.toggleSheath = ToggleSheath;
  a.stuckSpell = SpellBookGetUnstuckSpell;
  // Scripts name just the spell: no item object and a target GUID of 0 are passed.
  a.castSpell = [](uint32_t spell) { SpellCastSpell(spell, nullptr, 0); };
  a.tradeInitiate = [](uint64_t guid) { TradeSendInitiate(guid, false); };
  a.tradeSendBegin = TradeSendBegin;
  a.tradeSendCancel = TradeSendCancel;
  a.resurrectOffer = PlayerGetResurrectOffer;
  a.resurrectHasSickness = PlayerResurrectHasSickness;
  a.clearResurrectOffer = PlayerClearResurrectOffer;
  a.useSoulstone = UseSoulstone;
  a.spiritHealer = PlayerGetSpiritHealer;
  a.worldLoaded = ClientIsInWorld;
  ScriptActionSetHooks(&a);
}

// Null takes the whole table away at once.
void ClientScriptActionHooksRemove() { ScriptActionSetHooks(nullptr); }
