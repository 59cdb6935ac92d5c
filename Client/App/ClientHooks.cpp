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
#include "WorldMapObjCalls.h"
#include "WorldQuery.h"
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

// A table its provider hands whole (by value, or a pointer to one it keeps), installed
// by its setter and removed by setting null.
template <auto Set, auto Provided>
void InstallTable() {
  if constexpr (std::is_pointer_v<decltype(Provided())>) {
    Set(Provided());
  } else {
    const auto table = Provided();
    Set(&table);
  }
}

template <auto Set>
void RemoveTable() {
  Set(nullptr);
}

template <auto Set, auto Provided>
constexpr JOIN Table() {
  return {InstallTable<Set, Provided>, RemoveTable<Set>};
}

// Every join of the program, made in this order and undone in the reverse one. An
// entry a provider leaves null is named, with what its null does, in the exceptions
// file (Test/hook_table_exceptions.txt).
const JOIN kJoins[] = {
    // The input, the connection, the sound layer and the services.
    Table<EvtInputSetHooks, EvtInputOsHooks>(),
    Table<NetClientSetHooks, GlueNetClientHooks>(),
    Table<OsSoundSetHooks, ObjectSoundHooks>(),
    Table<ClientServicesSetHooks, GlueServicesHooks>(),
    Table<SupportInfoSetHooks, ClientSupportInfoHooks>(),
    Table<FriendListSetHooks, GameUIFriendListHooks>(),
    // The object mirror's calls up into the interface, the world view, the spells and
    // the player code; the spell code's into the player module, the player module's
    // into the panels.
    Table<ObjectClientSetHooks, ClientObjectClientHooks>(),
    {ClientObjectWorldHooksInstall, ClientObjectWorldHooksRemove},
    Table<GameObjectClientSetHooks, ClientGameObjectClientHooks>(),
    Table<ItemClientSetHooks, ClientItemClientHooks>(),
    Table<UnitSpellSetHooks, ClientUnitSpellHooks>(),
    Table<UnitCombatSetHooks, UnitSoundCombatHooks>(),
    Table<PlayerClientSetHooks, ClientPlayerClientHooks>(),
    Table<SpellSetPlayerHooks, ClientSpellPlayerHooks>(),
    Table<UnitClientSetHooks, ClientUnitClientHooks>(),
    Table<PlayerSetPanelHooks, ClientPlayerPanelHooks>(),
    // The sound layer's calls up into the units; the game UI's down into the world and
    // the character code; the world's zone texts to the hub.
    Table<SoundWorldSetHooks, ClientSoundWorldHooks>(),
    {ClientWorldInstallSoundHooks, ClientWorldRemoveSoundHooks},
    Table<GameUIWorldSetHooks, ClientGameUIWorldHooks>(),
    Table<GameUICharacterSetHooks, ClientGameUICharacterHooks>(),
    Table<WorldSetGameUIHooks, GameUIZoneWorldHooks>(),
    // The interface modules, each library's own joins.
    {GameUIHubInstall, GameUIHubRemove},
    {GameUIScriptInstall, GameUIScriptRemove},
    {ClientScriptActionHooksInstall, ClientScriptActionHooksRemove},
    {TooltipInstall, TooltipRemove},
    {[] { UIMacrosInstall(ClientListInterfaceArchive); }, UIMacrosRemove},
    {SmartScreenRectsInstall, SmartScreenRectsRemove},
    {QuestPanelsInstall, QuestPanelsRemove},
    {PartyPanelInstall, PartyPanelRemove},
    {LootPanelInstall, LootPanelRemove},
    {SpellPanelsInstall, SpellPanelsRemove},
    {MapFramesInstall, MapFramesRemove},
    {CharacterPanelsInstall, CharacterPanelsRemove},
    {CommercePanelsInstall, CommercePanelsRemove},
    {TrainerPanelsInstall, TrainerPanelsRemove},
    {PetPanelsInstall, PetPanelsRemove},
    {GuildPanelsInstall, GuildPanelsRemove},
    {BattlePanelsInstall, BattlePanelsRemove},
    // The world view: the spells' presentation, the world's calls up into the view, the
    // name plates and the units' overlays.
    {ClientSpellHooksInstall, ClientSpellHooksRemove},
    {WorldViewInstall, WorldViewRemove},
    Table<WorldMapObjSetHooks, WorldViewMapObjHooks>(),
    {[] { WorldQuerySetEntityQuery(WorldViewEntityQuery); }, [] { WorldQuerySetEntityQuery(nullptr); }},
    Table<WorldFrameSetHooks, WorldViewFrameHooks>(),
    {ClientNamePlatesInstall, ClientNamePlatesRemove},
    Table<UnitOverlaySetHooks, ClientUnitOverlayHooks>(),
    // The record caches' link to the connection, the movement code's to the mirror, the
    // console text's fonts and the device's shader files.
    Table<DBCacheSetHooks, ClientServicesCacheHooks>(),
    Table<MovementSetHooks, ClntMovementHooks>(),
    Table<ConsoleTextSetHooks, ConsoleWindowTextHooks>(),
    {[] { GxShaderSetFileReader(ClientReadShaderFile); }, [] { GxShaderSetFileReader(nullptr); }},
    // The corpse's calls into the interface.
    {ClientObjectJoinsInstall, ClientObjectJoinsRemove},
};

}  // namespace

void ClientHooksInstall() {
  for (const JOIN& join : kJoins) join.install();
}

void ClientHooksRemove() {
  for (size_t i = sizeof(kJoins) / sizeof(kJoins[0]); i-- > 0;) kJoins[i].remove();
}
