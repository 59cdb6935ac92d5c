#include "ClientObjectJoins.h"

#include "ActionBarFrame.h"
#include "BankFrame.h"
#include "Camera/Camera.h"
#include "CommercePanelsInstall.h"
#include "ContainerFrame.h"
#include "CorpseClientHooks.h"
#include "CraftInfo.h"
#include "GameUICorpse.h"
#include "GameUIHubObjectHooks.h"
#include "GameUIPlayerState.h"
#include "GameUIWorldViewHooks.h"
#include "ItemTextFrame.h"
#include "LootFrame.h"
#include "MailInfo.h"
#include "PaperDollInfoFrame.h"
#include "PartyFrame.h"
#include "PlayerItemClientHooks.h"
#include "QuestLog.h"
#include "Sound/SoundInterface.h"
#include "Sound/SoundInterfaceDoodad.h"
#include "SpellBookUnitHooks.h"
#include "SpellObjectClientHooks.h"
#include "TradeFrame.h"
#include "TrainerPanelsInstall.h"

namespace {

// ---- Game objects: the world view's fades and sounds.

void FadeOutObject(uint64_t guid, uint8_t alpha) {
  if (GameUIWorldView().addFadeOutObject) GameUIWorldView().addFadeOutObject(guid, alpha);
}

void Play3DSound(uint32_t sound, const NQuorrel::C3Vector& position) {
  SoundInterfacePlay3DSound(int32_t(sound), position, -1, 1.0f);
}

// Looping sounds of game objects' models: doodad emitters.
uint32_t AddEmitter(uint32_t sound, const NQuorrel::C3Vector& position) {
  return SoundDoodadAddEmitter(int32_t(sound), position);
}

bool EmitterLooping(uint32_t sound, bool* looping) { return SoundInterfaceIsEmitterSound(int32_t(sound), looping); }

}  // namespace

OBJECTCLIENTHOOKS ClientObjectClientHooks() {
  OBJECTCLIENTHOOKS hooks = {};
  hooks.partyActivePlayerChanged = PartyRemoveMember;
  hooks.updatePlayerAliveState = GameUIUpdatePlayerAliveState;
  return hooks;
}

GAMEOBJECTCLIENTHOOKS ClientGameObjectClientHooks() {
  GAMEOBJECTCLIENTHOOKS hooks = {};
  // The hub's, the spell code's and the spell book's entries, from their own libraries.
  GameUIHubFillGameObjectHooks(&hooks);
  SpellFillGameObjectHooks(&hooks);
  SpellBookFillGameObjectHooks(&hooks);
  hooks.worldFrameAddFadeOutObject = FadeOutObject;
  hooks.play3DSound = Play3DSound;
  hooks.soundAddEmitter = AddEmitter;
  hooks.soundMoveEmitter = SoundDoodadMoveEmitter;
  hooks.soundRemoveEmitter = SoundDoodadRemoveEmitter;
  hooks.soundEntryGetLooping = EmitterLooping;
  // The camera's shakes of a spell effect's row.
  hooks.cameraShake = CameraActivePlayEffectShakes;
  hooks.itemTextSetObject = ItemTextSetObject;
  hooks.itemTextGetObject = ItemTextFrameGetObject;
  hooks.mailOpenMailbox = MailShowMailbox;
  return hooks;
}

ITEMCLIENTHOOKS ClientItemClientHooks() {
  ITEMCLIENTHOOKS hooks = {};
  // The hub's, the spell code's and the active player's entries, from their own
  // libraries.
  GameUIHubFillItemHooks(&hooks);
  SpellFillItemHooks(&hooks);
  PlayerFillItemHooks(&hooks);
  // The panels' lists and windows an item's change reaches; bags reach the bank's
  // slots only while its window is open.
  hooks.tradeSkillUpdateList = TradeSkillRebuildForItem;
  hooks.craftUpdateList = CraftUpdateList;
  hooks.actionBarUpdateItemCount = ActionBarUpdateItemCount;
  hooks.questLogUpdateItemCount = QuestLogOnItemCountChanged;
  hooks.containerFrameUpdateItem = ContainerFrameItemChanged;
  hooks.containerFrameUpdateBag = ContainerFrameSignalBagUpdate;
  hooks.containerFrameUpdateCooldowns = ContainerFrameUpdateCooldowns;
  hooks.tradeFrameClearItem = TradeFrameItemRemoved;
  hooks.tradeFrameRefreshItem = TradeFrameItemChanged;
  hooks.paperDollUpdateItem = PaperDollUpdateItem;
  hooks.bankerGUID = BankFrameGetNpc;
  hooks.lootGetCurrent = LootFrameGetGuid;
  hooks.itemTextGetObject = ItemTextFrameGetObject;
  hooks.itemTextSetObject = ItemTextShowItem;
  return hooks;
}

void ClientObjectJoinsInstall() {
  const CORPSEINTERFACEHOOKS corpse = {CorpseSetGuid};
  CorpseClientSetInterfaceHooks(&corpse);
}

void ClientObjectJoinsRemove() { CorpseClientSetInterfaceHooks(nullptr); }
