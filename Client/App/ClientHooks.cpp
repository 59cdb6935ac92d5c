#include "ClientHooks.h"

#include <type_traits>

#include "AreaListHooks.h"
#include "CGlueMgr.h"
#include "ClientArchives.h"
#include "ClientInterfaceJoins.h"
#include "ClientInterfaceSupport.h"
#include "ClientNamePlates.h"
#include "ClientObjectHooks.h"
#include "ClientObjectJoins.h"
#include "ClientObjectPlayerJoins.h"
#include "ClientPanelJoins.h"
#include "ClientScriptActionHooks.h"
#include "ClientServices/ClientCacheLink.h"
#include "ClientServices/ClientServices.h"
#include "ClientServices/SupportInfo.h"
#include "ClientShaderFiles.h"
#include "ClientSpellHooks.h"
#include "ClientUnitOverlayJoins.h"
#include "ClientUnitTables.h"
#include "ClientWorld.h"
#include "ClntMovement.h"
#include "ConsoleText.h"
#include "ConsoleWindow.h"
#include "DBCacheNet.h"
#include "Evt/EvtInput.h"
#include "Evt/EvtInputOs.h"
#include "FriendList/FriendList.h"
#include "GameUIFriendListHooks.h"
#include "GameUIHubInstall.h"
#include "GameUIScriptInstall.h"
#include "GameUIZone.h"
#include "Gx/CGxDevice/CGxDevice.h"
#include "Movement.h"
#include "Net/NetClient.h"
#include "ObjectSoundPosition.h"
#include "Os/W32/OsSound.h"
#include "SmartRectsInstall.h"
#include "TooltipInstall.h"
#include "UIMacros.h"
#include "UnitSoundUnitHooks.h"
#include "WorldFrameHooks.h"
#include "WorldFramePickRender.h"
#include "WorldQuery.h"
#include "WorldSceneCalls.h"
#include "WorldView.h"
// The panel libraries.
#include "BattlePanelsInstall.h"
#include "CharacterPanelsInstall.h"
#include "CommercePanelsInstall.h"
#include "GuildPanelsInstall.h"
#include "LootPanelInstall.h"
#include "MapFramesInstall.h"
#include "PartyPanelInstall.h"
#include "PetPanelsInstall.h"
#include "QuestPanelsInstall.h"
#include "SpellPanelsInstall.h"
#include "TrainerPanelsInstall.h"

namespace {

// One join of a lower module to the providers above it: how the start-up makes it and
// how the shut-down undoes it.
struct JOIN {
  void (*install)();
  void (*remove)();
};

// A join named by its two halves, each row in one form:
// - a library's own install and remove steps, run as they are;
// - a setter of one callback and the function it is given, removed by setting null;
// - a setter of a table and its provider, which hands the table whole (by value, or a
//   pointer to one it keeps), removed by setting null.
template <auto First, auto Second>
void JoinInstall() {
  if constexpr (std::is_invocable_v<decltype(First)>) {
    First();
  } else if constexpr (std::is_invocable_v<decltype(First), decltype(Second)>) {
    First(Second);
  } else if constexpr (std::is_pointer_v<decltype(Second())>) {
    First(Second());
  } else {
    const auto table = Second();
    First(&table);
  }
}

template <auto First, auto Second>
void JoinRemove() {
  if constexpr (std::is_invocable_v<decltype(First)>) {
    Second();
  } else {
    First(nullptr);
  }
}

template <auto First, auto Second>
constexpr JOIN Join() {
  return {JoinInstall<First, Second>, JoinRemove<First, Second>};
}

// Every join of the program, made in this order and undone in the reverse one. An
// entry a provider leaves null is named, with what its null does, in the exceptions
// file (Test/hook_table_exceptions.txt).
const JOIN kJoins[] = {
    // The input, the connection, the sound layer and the services.
    Join<EvtInputSetHooks, EvtInputOsHooks>(),
    Join<NetClientSetHooks, GlueNetClientHooks>(),
    Join<OsSoundSetHooks, ObjectSoundHooks>(),
    Join<ClientServicesSetHooks, GlueServicesHooks>(),
    Join<SupportInfoSetHooks, ClientSupportInfoHooks>(),
    Join<FriendListSetHooks, GameUIFriendListHooks>(),
    // The object mirror's calls up into the interface, the world view, the spells and
    // the player code; the spell code's into the player module, the player module's
    // into the panels.
    Join<ObjectClientSetHooks, ClientObjectClientHooks>(),
    Join<ClientObjectWorldHooksInstall, ClientObjectWorldHooksRemove>(),
    Join<GameObjectClientSetHooks, ClientGameObjectClientHooks>(),
    Join<ItemClientSetHooks, ClientItemClientHooks>(),
    Join<UnitSpellSetHooks, ClientUnitSpellHooks>(),
    Join<UnitCombatSetHooks, UnitSoundCombatHooks>(),
    Join<PlayerClientSetHooks, ClientPlayerClientHooks>(),
    Join<SpellSetPlayerHooks, ClientSpellPlayerHooks>(),
    Join<UnitClientSetHooks, ClientUnitClientHooks>(),
    Join<PlayerSetPanelHooks, ClientPlayerPanelHooks>(),
    // The sound layer's calls up into the units; the game UI's up into its hub, the spells,
    // the character code and the panels; the world's zone texts to the hub.
    Join<SoundWorldSetHooks, ClientSoundWorldHooks>(),
    Join<ClientWorldInstallSoundHooks, ClientWorldRemoveSoundHooks>(),
    Join<GameUIWorldSetHooks, ClientGameUIWorldHooks>(),
    Join<GameUICharacterSetHooks, ClientGameUICharacterHooks>(),
    Join<WorldSetGameUIHooks, GameUIZoneWorldHooks>(),
    // The interface modules, each library's own joins.
    Join<GameUIHubInstall, GameUIHubRemove>(),
    Join<GameUIScriptInstall, GameUIScriptRemove>(),
    Join<ClientScriptActionHooksInstall, ClientScriptActionHooksRemove>(),
    Join<TooltipInstall, TooltipRemove>(),
    Join<UIMacrosSetIconArchive, ClientListInterfaceArchive>(),
    Join<UIMacrosInstall, UIMacrosRemove>(),
    Join<SmartScreenRectsInstall, SmartScreenRectsRemove>(),
    Join<QuestPanelsInstall, QuestPanelsRemove>(),
    Join<PartyPanelInstall, PartyPanelRemove>(),
    Join<LootPanelInstall, LootPanelRemove>(),
    Join<SpellPanelsInstall, SpellPanelsRemove>(),
    Join<MapFramesInstall, MapFramesRemove>(),
    Join<CharacterPanelsInstall, CharacterPanelsRemove>(),
    Join<CommercePanelsInstall, CommercePanelsRemove>(),
    Join<TrainerPanelsInstall, TrainerPanelsRemove>(),
    Join<PetPanelsInstall, PetPanelsRemove>(),
    Join<GuildPanelsInstall, GuildPanelsRemove>(),
    Join<BattlePanelsInstall, BattlePanelsRemove>(),
    // The world view: the spells' presentation, the world's calls up into the view, the
    // name plates and the units' overlays.
    Join<ClientSpellHooksInstall, ClientSpellHooksRemove>(),
    Join<WorldViewInstall, WorldViewRemove>(),
    Join<WorldMapObjSetHooks, WorldViewMapObjHooks>(),
    Join<WorldQuerySetEntityQuery, WorldViewEntityQuery>(),
    Join<WorldFrameSetHooks, WorldViewFrameHooks>(),
    Join<ClientNamePlatesInstall, ClientNamePlatesRemove>(),
    Join<UnitOverlaySetHooks, ClientUnitOverlayHooks>(),
    // The record caches' link to the connection, the movement code's to the mirror, the
    // console text's fonts and the device's shader files.
    Join<DBCacheSetHooks, ClientServicesCacheHooks>(),
    Join<MovementSetHooks, ClntMovementHooks>(),
    Join<ConsoleTextSetHooks, ConsoleWindowTextHooks>(),
    Join<GxShaderSetFileReader, ClientReadShaderFile>(),
    // The corpse's calls into the interface.
    Join<ClientObjectJoinsInstall, ClientObjectJoinsRemove>(),
};

}  // namespace

void ClientHooksInstall() {
  for (const JOIN& join : kJoins) join.install();
}

void ClientHooksRemove() {
  for (size_t i = sizeof(kJoins) / sizeof(kJoins[0]); i-- > 0;) kJoins[i].remove();
}
