// The program's installer against the tables it fills: after start-up every entry
// that has a provider in this build is set and every other one is null (the
// missing module's documented answer), and the installed entries answer through
// the object mirror, the name cache and the friend list as the game runs.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "AreaList.h"
#include "AreaListHooks.h"
#include "Base/CDataStore.h"
#include "ClientHooks.h"
#include "ClientServices/ClientServices.h"
#include "ClientServices/SupportInfo.h"
#include "ClientWorld.h"
#include "ClientWorldTestSupport.h"
#include "ConsoleText.h"
#include "DBCacheNet.h"
#include "FriendList/FriendList.h"
#include "GameObjectMapObj.h"
#include "GameUIModules.h"
#include "GameUIServices.h"
#include "MapDoodadDef.h"
#include "Movement.h"
#include "Net/NetClient.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "Os/W32/OsSound.h"
#include "PlayerClientHooks.h"
#include "ScriptActionHooks.h"
#include "Sound/SoundInterface.h"
#include "Sound/SoundInterfaceDoodad.h"
#include "SpellPlayerHooks.h"
#include "Trade.h"
#include "UnitClientHooks.h"
#include "UnitOverlayHooks.h"
#include "UpdateBuilder.h"
#include "WorldEntryDouble.h"

namespace {

// A table's entries as set (true) or null, in declaration order.
template <class T>
std::vector<bool> Entries(const T& table) {
  static_assert(sizeof(T) % sizeof(void (*)()) == 0, "a table holds only function pointers");
  std::vector<bool> set;
  const auto* entries = reinterpret_cast<void (*const*)()>(&table);
  for (size_t i = 0; i < sizeof(T) / sizeof(void (*)()); ++i) set.push_back(entries[i] != nullptr);
  return set;
}

// The entries of a table the program fills, by offset; all others must be null.
template <class T>
std::vector<bool> Expected(const std::set<size_t>& offsets) {
  std::vector<bool> set(sizeof(T) / sizeof(void (*)()), false);
  for (size_t offset : offsets) set[offset / sizeof(void (*)())] = true;
  return set;
}

struct TableCase {
  const char* name;
  std::vector<bool> seen, expected;
};

std::vector<bool> ScriptActionsExpected() {
  return std::vector<bool>(sizeof(SCRIPTACTIONHOOKS) / sizeof(void (*)()), true);
}

std::vector<TableCase> Tables() {
  return {
      {"NETCLIENTHOOKS", Entries(NetClientHooks()), Expected<NETCLIENTHOOKS>({offsetof(NETCLIENTHOOKS, disconnected)})},
      {"OSSOUNDHOOKS", Entries(OsSoundHooks()), Expected<OSSOUNDHOOKS>({offsetof(OSSOUNDHOOKS, objectPosition)})},
      {"CLIENTSERVICESHOOKS", Entries(*ClientServicesHooks()),
       Expected<CLIENTSERVICESHOOKS>(
           {offsetof(CLIENTSERVICESHOOKS, logLine), offsetof(CLIENTSERVICESHOOKS, loginStatus),
            offsetof(CLIENTSERVICESHOOKS, queueUpdate), offsetof(CLIENTSERVICESHOOKS, queueReset),
            offsetof(CLIENTSERVICESHOOKS, getText), offsetof(CLIENTSERVICESHOOKS, leaveWorld),
            offsetof(CLIENTSERVICESHOOKS, transferData), offsetof(CLIENTSERVICESHOOKS, logoutAnswer)})},
      {"SUPPORTINFOHOOKS", Entries(SupportInfoHooks()),
       Expected<SUPPORTINFOHOOKS>({offsetof(SUPPORTINFOHOOKS, getPlayer), offsetof(SUPPORTINFOHOOKS, raceName),
                                   offsetof(SUPPORTINFOHOOKS, className), offsetof(SUPPORTINFOHOOKS, mapName),
                                   offsetof(SUPPORTINFOHOOKS, spellName),
                                   // the hub's zone texts
                                   offsetof(SUPPORTINFOHOOKS, zoneText), offsetof(SUPPORTINFOHOOKS, subzoneText)})},
      {"FRIENDLISTHOOKS", Entries(FriendListHooks()),
       Expected<FRIENDLISTHOOKS>({offsetof(FRIENDLISTHOOKS, displayGameError), offsetof(FRIENDLISTHOOKS, tutorialFlag),
                                  offsetof(FRIENDLISTHOOKS, addChatMessage)})},
      {"OBJECTCLIENTHOOKS", Entries(ObjectClientHooks()),
       Expected<OBJECTCLIENTHOOKS>({// ---- The party frame: a new active player leaves the party's slots
                                    offsetof(OBJECTCLIENTHOOKS, partyActivePlayerChanged),
                                    // ---- The objects' joins: the interface's alive or dead state
                                    offsetof(OBJECTCLIENTHOOKS, updatePlayerAliveState)})},
      {"PLAYERCLIENTHOOKS", Entries(PlayerClientHooks()),
       Expected<PLAYERCLIENTHOOKS>(
           {offsetof(PLAYERCLIENTHOOKS, registerActiveFieldHandlers),
            offsetof(PLAYERCLIENTHOOKS, unregisterActiveFieldHandlers), offsetof(PLAYERCLIENTHOOKS, stopMirrorTimers),
            offsetof(PLAYERCLIENTHOOKS, gameUIEnterWorld), offsetof(PLAYERCLIENTHOOKS, gameUILeaveWorld),
            offsetof(PLAYERCLIENTHOOKS, gameUIUpdatePlayerAliveState), offsetof(PLAYERCLIENTHOOKS, applyStoredSpells),
            offsetof(PLAYERCLIENTHOOKS, restoreActionButtons), offsetof(PLAYERCLIENTHOOKS, setGhostPresentation),
            offsetof(PLAYERCLIENTHOOKS, loadingScreenDisable), offsetof(PLAYERCLIENTHOOKS, loadingScreenSetSeeThrough),
            offsetof(PLAYERCLIENTHOOKS, nameRenderOwn), offsetof(PLAYERCLIENTHOOKS, playerVisible),
            offsetof(PLAYERCLIENTHOOKS, sendIdleEmote),
            // the error speech of the player's race and sex
            offsetof(PLAYERCLIENTHOOKS, chooseVoice),
            // the guild shown on players
            offsetof(PLAYERCLIENTHOOKS, guildName), offsetof(PLAYERCLIENTHOOKS, updateGuildDisplay),
            offsetof(PLAYERCLIENTHOOKS, guildCancelCallbacks),
            // the spell log's delayed misses
            offsetof(PLAYERCLIENTHOOKS, processDeferredSpellMisses),
            // the cinematic the player code waits with
            offsetof(PLAYERCLIENTHOOKS, startPendingCinematic),
            // skills and languages
            offsetof(PLAYERCLIENTHOOKS, weaponSkillSpell), offsetof(PLAYERCLIENTHOOKS, defenseSkillSpell),
            offsetof(PLAYERCLIENTHOOKS, languageSpell),
            // the active player's attack and held item times, released on destruction
            offsetof(PLAYERCLIENTHOOKS, stopAttackTimers), offsetof(PLAYERCLIENTHOOKS, clearItemExpirations),
            // ---- The objects' joins: the owner line, the party frames, the talents
            offsetof(PLAYERCLIENTHOOKS, ownerText), offsetof(PLAYERCLIENTHOOKS, partyMemberPresence),
            offsetof(PLAYERCLIENTHOOKS, refreshTalents)})},
      {"UNITCLIENTHOOKS", Entries(UnitClientHooks()),
       Expected<UNITCLIENTHOOKS>(
           {offsetof(UNITCLIENTHOOKS, scriptEventsWatchUnit), offsetof(UNITCLIENTHOOKS, triggerTutorial),
            offsetof(UNITCLIENTHOOKS, signalUnitEvent), offsetof(UNITCLIENTHOOKS, activeMoverCleared),
            offsetof(UNITCLIENTHOOKS, displayGameError),
            // ---- The party frame: party membership
            offsetof(UNITCLIENTHOOKS, partyIsMemberOrSelf),
            // ---- The character window and reputation: war and standing
            offsetof(UNITCLIENTHOOKS, reputationIsAtWar), offsetof(UNITCLIENTHOOKS, reputationGetStanding),
            // the world frame's fading models
            offsetof(UNITCLIENTHOOKS, worldFrameAddFadeOutObject),
            // the player's control
            offsetof(UNITCLIENTHOOKS, gameUISetPlayerHasControl), offsetof(UNITCLIENTHOOKS, gameUIRefreshUnitFrame),
            offsetof(UNITCLIENTHOOKS, gameUIUnlockAllItems),
            // the unit effects
            offsetof(UNITCLIENTHOOKS, unitEffectPlayKind), offsetof(UNITCLIENTHOOKS, unitEffectRemoveKind),
            offsetof(UNITCLIENTHOOKS, unitEffectsRemoveAll), offsetof(UNITCLIENTHOOKS, unitEffectsRemoveSpell),
            // the floating names' points
            offsetof(UNITCLIENTHOOKS, nameRecordSetAnchor),
            // the object sounds
            offsetof(UNITCLIENTHOOKS, playSheathSound), offsetof(UNITCLIENTHOOKS, playFootstep),
            // the hub's target, the spell and melee code, the player's attack
            offsetof(UNITCLIENTHOOKS, gameUIGetTarget), offsetof(UNITCLIENTHOOKS, gameUISetTarget),
            offsetof(UNITCLIENTHOOKS, gameUIClearTargetIfGuid), offsetof(UNITCLIENTHOOKS, spellCastSpell),
            offsetof(UNITCLIENTHOOKS, spellStartItemSpell), offsetof(UNITCLIENTHOOKS, spellTargetingPending),
            offsetof(UNITCLIENTHOOKS, spellCancelCurrent), offsetof(UNITCLIENTHOOKS, spellCancelAutoRepeat),
            offsetof(UNITCLIENTHOOKS, spellVisualCastStop), offsetof(UNITCLIENTHOOKS, unitCombatStopMelee),
            offsetof(UNITCLIENTHOOKS, unitCombatEndVisuals), offsetof(UNITCLIENTHOOKS, playerOnPlayerDeath),
            offsetof(UNITCLIENTHOOKS, spellGetTargetingUnit),
            // the right click's deferred interaction and looting
            offsetof(UNITCLIENTHOOKS, interactWithUnit), offsetof(UNITCLIENTHOOKS, lootUnit),
            offsetof(UNITCLIENTHOOKS, playerMaybeUpdateControlledUnit), offsetof(UNITCLIENTHOOKS, unitCombatEvent),
            offsetof(UNITCLIENTHOOKS, playerIsAttacking), offsetof(UNITCLIENTHOOKS, playerStopAttack),
            offsetof(UNITCLIENTHOOKS, playerOnStandStateChanged),
            // the input control's mover
            offsetof(UNITCLIENTHOOKS, inputSyncMover), offsetof(UNITCLIENTHOOKS, inputReleaseMover),
            // the portraits
            offsetof(UNITCLIENTHOOKS, portraitMarkDirty),
            // the unit sounds
            offsetof(UNITCLIENTHOOKS, playUnitSound), offsetof(UNITCLIENTHOOKS, playModelDataSound),
            offsetof(UNITCLIENTHOOKS, soundMaterial), offsetof(UNITCLIENTHOOKS, stopSounds),
            offsetof(UNITCLIENTHOOKS, restartSounds), offsetof(UNITCLIENTHOOKS, unitStopSounds),
            offsetof(UNITCLIENTHOOKS, unitClearDeathSounds), offsetof(UNITCLIENTHOOKS, playFootstepSound),
            offsetof(UNITCLIENTHOOKS, playFootstepDust), offsetof(UNITCLIENTHOOKS, playWaterSplash),
            offsetof(UNITCLIENTHOOKS, moveLoopingSounds), offsetof(UNITCLIENTHOOKS, playerTreadEvent),
            // the units' joins: the player's level-up, the loading screen, interface strings in
            // chat, the breath puffs and the footstep effects
            offsetof(UNITCLIENTHOOKS, playerOnLevelUp), offsetof(UNITCLIENTHOOKS, loadingScreenShown),
            offsetof(UNITCLIENTHOOKS, loadingScreenHide), offsetof(UNITCLIENTHOOKS, chatAddGlobalString),
            offsetof(UNITCLIENTHOOKS, playBreathEffect), offsetof(UNITCLIENTHOOKS, playFootstepSplash),
            offsetof(UNITCLIENTHOOKS, playFootstepEffect)})},
      // The units' floating names, strings, game errors, weapon trails and bowstrings.
      {"UNITOVERLAYHOOKS", Entries(UnitOverlayHooks()),
       Expected<UNITOVERLAYHOOKS>(
           {offsetof(UNITOVERLAYHOOKS, nameRecordCreate), offsetof(UNITOVERLAYHOOKS, nameRecordRelease),
            offsetof(UNITOVERLAYHOOKS, nameRecordSetTextDirty), offsetof(UNITOVERLAYHOOKS, nameRecordAddWorldText),
            offsetof(UNITOVERLAYHOOKS, nameRenderMode),
            // the windows of NPCs, through their modules' slots
            offsetof(UNITOVERLAYHOOKS, npcWindowUnit), offsetof(UNITOVERLAYHOOKS, npcWindowClose),
            offsetof(UNITOVERLAYHOOKS, displayGameErrorArgs), offsetof(UNITOVERLAYHOOKS, weaponTrailCreate),
            offsetof(UNITOVERLAYHOOKS, weaponTrailDestroy), offsetof(UNITOVERLAYHOOKS, weaponTrailStart),
            offsetof(UNITOVERLAYHOOKS, weaponTrailStop), offsetof(UNITOVERLAYHOOKS, drawBowstringLines),
            offsetof(UNITOVERLAYHOOKS, drawBowstringQuads),
            // a kill's experience line
            offsetof(UNITOVERLAYHOOKS, combatLogExperience), offsetof(UNITOVERLAYHOOKS, controlledUnit),
            // the right click's attack, the pet's order and skinning
            offsetof(UNITOVERLAYHOOKS, startAttack), offsetof(UNITOVERLAYHOOKS, petAction),
            offsetof(UNITOVERLAYHOOKS, skinningSpell), offsetof(UNITOVERLAYHOOKS, spellEffectPointsMin),
            // the name plates in the world frame
            offsetof(UNITOVERLAYHOOKS, cameraTarget), offsetof(UNITOVERLAYHOOKS, worldToScreen),
            offsetof(UNITOVERLAYHOOKS, namePlateLayoutDirty), offsetof(UNITOVERLAYHOOKS, namePlateCreate),
            offsetof(UNITOVERLAYHOOKS, namePlateFill), offsetof(UNITOVERLAYHOOKS, namePlateShow),
            offsetof(UNITOVERLAYHOOKS, namePlateRefreshLevel), offsetof(UNITOVERLAYHOOKS, namePlateFlash),
            offsetof(UNITOVERLAYHOOKS, namePlatePlace), offsetof(UNITOVERLAYHOOKS, namePlateSetMouseEnabled)})},
      {"TRANSPORTCLIENTHOOKS", Entries(TransportClientHooks()),
       Expected<TRANSPORTCLIENTHOOKS>(
           {offsetof(TRANSPORTCLIENTHOOKS, crossingBegin), offsetof(TRANSPORTCLIENTHOOKS, crossingEnd),
            // the camera riding along
            offsetof(TRANSPORTCLIENTHOOKS, cameraTarget), offsetof(TRANSPORTCLIENTHOOKS, cameraSetTransport)})},
      {"SOUNDWORLDHOOKS", Entries(SoundWorldHooks()),
       Expected<SOUNDWORLDHOOKS>(
           {// the voice's announcement, a kit's loop at a unit
            offsetof(SOUNDWORLDHOOKS, sendVocalCategory), offsetof(SOUNDWORLDHOOKS, unitPlayEmitterSound)})},
      // The spell code's calls into the player module, from start-up on.
      {"SPELLPLAYERHOOKS", Entries(SpellPlayerHooks()),
       Expected<SPELLPLAYERHOOKS>(
           {offsetof(SPELLPLAYERHOOKS, combatLogSpellFailed), offsetof(SPELLPLAYERHOOKS, playerAttackTarget),
            offsetof(SPELLPLAYERHOOKS, playerIsAttacking), offsetof(SPELLPLAYERHOOKS, playerStartAttack),
            offsetof(SPELLPLAYERHOOKS, playerStopAttack), offsetof(SPELLPLAYERHOOKS, unitStartRangedReadyAnim),
            offsetof(SPELLPLAYERHOOKS, unitClearRangedReadyAnim),
            offsetof(SPELLPLAYERHOOKS, playerUpdateControlledUnit), offsetof(SPELLPLAYERHOOKS, tradeTargetItem),
            // ---- The units' joins: the pet panel's pet
            offsetof(SPELLPLAYERHOOKS, petGuid)})},
      {"GAMEUIWORLDHOOKS", Entries(GameUIWorld()),
       Expected<GAMEUIWORLDHOOKS>(
           {offsetof(GAMEUIWORLDHOOKS, nameOf),
            // the hub's target, the player's attack, the spell code
            offsetof(GAMEUIWORLDHOOKS, targetGuid), offsetof(GAMEUIWORLDHOOKS, mouseoverGuid),
            offsetof(GAMEUIWORLDHOOKS, playerIsAttacking), offsetof(GAMEUIWORLDHOOKS, playerStartAttack),
            offsetof(GAMEUIWORLDHOOKS, playerStopAttack), offsetof(GAMEUIWORLDHOOKS, playerAttackTarget),
            offsetof(GAMEUIWORLDHOOKS, spellIsTargetingActive), offsetof(GAMEUIWORLDHOOKS, spellCastAtUnit),
            // the hub's targets, NPC interaction and world clicks
            offsetof(GAMEUIWORLDHOOKS, npcGuid), offsetof(GAMEUIWORLDHOOKS, partyMemberGuid),
            offsetof(GAMEUIWORLDHOOKS, spellTargetPoint), offsetof(GAMEUIWORLDHOOKS, spellTargetingRightPress),
            // the hub's corpse and spell
            // ---- The objects' joins: the minimap's corpse marker
            offsetof(GAMEUIWORLDHOOKS, minimapSetCorpse), offsetof(GAMEUIWORLDHOOKS, spellCurrentCastId),
            offsetof(GAMEUIWORLDHOOKS, spellCancelCurrent),
            // trades and the item use waiting for its target
            offsetof(GAMEUIWORLDHOOKS, tradePartner), offsetof(GAMEUIWORLDHOOKS, playerInitiateTrade),
            offsetof(GAMEUIWORLDHOOKS, tradeSendCancel), offsetof(GAMEUIWORLDHOOKS, playerHasPendingItemUse),
            offsetof(GAMEUIWORLDHOOKS, playerCancelPendingItemUse),
            // the trade's untraded item as a spell's target
            offsetof(GAMEUIWORLDHOOKS, tradeTargetItemEnchantment), offsetof(GAMEUIWORLDHOOKS, spellTargetTradeItem),
            // the panels' loot window
            offsetof(GAMEUIWORLDHOOKS, lootGuid), offsetof(GAMEUIWORLDHOOKS, lootClose),
            // trades and the item use waiting for its target
            offsetof(GAMEUIWORLDHOOKS, tradePartner), offsetof(GAMEUIWORLDHOOKS, playerInitiateTrade),
            offsetof(GAMEUIWORLDHOOKS, tradeSendCancel), offsetof(GAMEUIWORLDHOOKS, playerHasPendingItemUse),
            offsetof(GAMEUIWORLDHOOKS, playerCancelPendingItemUse),
            // the panels' windows
            offsetof(GAMEUIWORLDHOOKS, lootGuid), offsetof(GAMEUIWORLDHOOKS, lootClose),
            offsetof(GAMEUIWORLDHOOKS, lootOpen), offsetof(GAMEUIWORLDHOOKS, lootClearSlot),
            offsetof(GAMEUIWORLDHOOKS, lootIsEmpty),
            // ---- Outgoing chat and channels: the player's languages and emotes, the
            // panels' target tokens and drunk speech
            offsetof(GAMEUIWORLDHOOKS, playerSendTextEmote), offsetof(GAMEUIWORLDHOOKS, chatExpandTokens),
            offsetof(GAMEUIWORLDHOOKS, slurDrunkText),
            // ---- The world map and the taxi map: the map follows the zone
            offsetof(GAMEUIWORLDHOOKS, worldMapFollowZone),
            // ---- Skills, talents, the pet and the stable: a stable place's family
            offsetof(GAMEUIWORLDHOOKS, stableSlotFamily),
            // ---- The bags, bank, merchant and trade: the cursor's item dropped on the partner
            offsetof(GAMEUIWORLDHOOKS, tradeAddCursorItem),
            // the mirror's and the player's answers
            offsetof(GAMEUIWORLDHOOKS, cursorItemTradeError), offsetof(GAMEUIWORLDHOOKS, cinematicCameraStart),
            offsetof(GAMEUIWORLDHOOKS, cinematicCameraEnd), offsetof(GAMEUIWORLDHOOKS, cinematicWaiting)})},
      // The player's-action script functions, the spell book's stuck spell among them.
      {"SCRIPTACTIONHOOKS", Entries(ScriptActions()), ScriptActionsExpected()},
  };
}

// The tables of the modules' own providers (the caches' network link, the mirror's
// answers to the movement code, the console window's fonts).
std::vector<TableCase> ProviderTables() {
  return {
      {"DBCACHEHOOKS", Entries(DBCacheHooks()),
       Expected<DBCACHEHOOKS>({offsetof(DBCACHEHOOKS, sendMessage), offsetof(DBCACHEHOOKS, setMessageHandler),
                               offsetof(DBCACHEHOOKS, clearMessageHandler)})},
      {"MOVEMENTHOOKS", Entries(MovementHooks()),
       Expected<MOVEMENTHOOKS>({offsetof(MOVEMENTHOOKS, logLine), offsetof(MOVEMENTHOOKS, bogusPosition),
                                offsetof(MOVEMENTHOOKS, transportFrame), offsetof(MOVEMENTHOOKS, advanceTransports),
                                offsetof(MOVEMENTHOOKS, isPlayerControlled), offsetof(MOVEMENTHOOKS, isActiveMover),
                                offsetof(MOVEMENTHOOKS, objectPosition), offsetof(MOVEMENTHOOKS, preload),
                                offsetof(MOVEMENTHOOKS, nearWaterSurface), offsetof(MOVEMENTHOOKS, isGhost),
                                // the unit's side
                                offsetof(MOVEMENTHOOKS, reportEvent), offsetof(MOVEMENTHOOKS, flagsChanged),
                                offsetof(MOVEMENTHOOKS, landed), offsetof(MOVEMENTHOOKS, moverEvent),
                                offsetof(MOVEMENTHOOKS, afterUpdate),
                                // transports
                                offsetof(MOVEMENTHOOKS, transportAttach), offsetof(MOVEMENTHOOKS, pointInsideTransport),
                                offsetof(MOVEMENTHOOKS, cameraFollow)})},
      {"CONSOLETEXTHOOKS", Entries(ConsoleTextHooks()),
       Expected<CONSOLETEXTHOOKS>(
           {offsetof(CONSOLETEXTHOOKS, createString), offsetof(CONSOLETEXTHOOKS, destroyString)})},
  };
}

// A map loader that loads nothing, so entry needs no map files.
bool LoadNothing(uint32_t) { return true; }

class ClientHooks : public WorldTestBase {
protected:
  void SetUp() override {
    WorldTestBase::SetUp();
    ClientHooksInstall();
  }
  void TearDown() override {
    ClientHooksRemove();
    WorldTestBase::TearDown();
  }
};

const float kPlace[3] = {1.0f, 2.0f, 3.0f};

}  // namespace

TEST_F(ClientHooks, EveryEntryWithAProviderIsSetAndTheOthersAreNull) {
  for (const TableCase& table : Tables()) EXPECT_EQ(table.seen, table.expected) << table.name;
}

TEST_F(ClientHooks, EveryProvidersEntryIsSetAndRemovedAgain) {
  for (const TableCase& table : ProviderTables()) EXPECT_EQ(table.seen, table.expected) << table.name;
  ClientHooksRemove();
  for (const TableCase& table : ProviderTables())
    EXPECT_EQ(table.seen, std::vector<bool>(table.seen.size(), false)) << table.name;
  ClientHooksInstall();
}

TEST_F(ClientHooks, TheWorldsEntriesAnswerThroughTheObjectMirrorAsTheGameRuns) {
  // Before the world: no mirror, so no player and no object.
  NQuorrel::C3Vector position;
  EXPECT_EQ(ClntObjMgrGetActivePlayerIfPresent(), 0u);
  EXPECT_FALSE(OsSoundHooks().objectPosition(1, 0, &position, 0));
  WORLDENTRYDOUBLE world = {};
  world.loadMap = LoadNothing;
  WorldEntryDoubleSet(&world);
  ASSERT_TRUE(ClientEnterWorld(1, kPlace));
  ASSERT_NE(ClntObjMgrGetCurrent(), nullptr);
  // In it: the game UI reaches a mirror with no player yet.
  EXPECT_EQ(ClntObjMgrGetActivePlayerIfPresent(), 0u);
  EXPECT_EQ(GameUIObject(0x7), nullptr);
  float place[3];
  float facing = 0.0f;
  EXPECT_FALSE(ClientWorldObjectPlace(0x7, place, &facing));
  ClientLeaveWorld(true, true, false);
  // After it the tables stay, and answer "nothing there" again.
  EXPECT_EQ(ClntObjMgrGetCurrent(), nullptr);
  EXPECT_EQ(ClntObjMgrGetActivePlayerIfPresent(), 0u);
}

TEST_F(ClientHooks, AUnitsWindowIsItsModulesWindow) {
  static int s_closed = 0;
  s_closed = 0;
  const GAMEUIMODULEHOOKS kept = GameUIModule(GAMEUIMODULE_GOSSIP);
  const GAMEUIMODULEHOOKS keptBank = GameUIModule(GAMEUIMODULE_BANK);
  const GAMEUIMODULEHOOKS gossip = {nullptr,           nullptr, nullptr, nullptr, [] { return uint64_t(0x55); },
                                    [] { ++s_closed; }};
  GameUISetModule(GAMEUIMODULE_GOSSIP, &gossip);
  GameUISetModule(GAMEUIMODULE_BANK, nullptr);
  const UNITOVERLAYHOOKS& units = UnitOverlayHooks();
  EXPECT_EQ(units.npcWindowUnit(UNITNPCWINDOW_GOSSIP), 0x55u);
  units.npcWindowClose(UNITNPCWINDOW_GOSSIP);
  EXPECT_EQ(s_closed, 1);
  // A window no module fills belongs to no unit and closes nothing.
  EXPECT_EQ(units.npcWindowUnit(UNITNPCWINDOW_BANK), 0u);
  units.npcWindowClose(UNITNPCWINDOW_BANK);
  EXPECT_EQ(s_closed, 1);
  GameUISetModule(GAMEUIMODULE_GOSSIP, &kept);
  GameUISetModule(GAMEUIMODULE_BANK, &keptBank);
}

TEST_F(ClientHooks, TheCachesReachTheWorldConnectionOnlyWhileTheServicesHoldOne) {
  static int s_param = 0;
  const DBCACHEMSGHANDLER handler = [](void*, NETMESSAGE, uint32_t, CDataStore*) { return 1; };
  ClientConnection* connection = ClientServices_GetCurrentConnection();
  ASSERT_NE(connection, nullptr);
  DBCacheSetMessageHandler(SMSG_NAME_QUERY_RESPONSE, handler, &s_param);
  EXPECT_EQ(connection->m_handlerParams[SMSG_NAME_QUERY_RESPONSE], &s_param);
  DBCacheClearMessageHandler(SMSG_NAME_QUERY_RESPONSE);
  EXPECT_EQ(connection->m_handlers[SMSG_NAME_QUERY_RESPONSE], nullptr);
  // Without the services the caches' queries and handlers go nowhere.
  ClientServices_Destroy();
  DBCacheSetMessageHandler(SMSG_NAME_QUERY_RESPONSE, handler, &s_param);
  DBCacheClearMessageHandler(SMSG_NAME_QUERY_RESPONSE);
  CDataStore query;
  query.Put32(uint32_t(CMSG_NAME_QUERY));
  query.Finalize();
  EXPECT_EQ(DBCacheSendMessage(&query), 0);
  ClientServices_Initialize(nullptr);
}

// A map doodad's looping-sound event reaches the emitter table through the world's
// sound entries, and its release takes the position out again.
TEST_F(ClientHooks, ADoodadsLoopingSoundBecomesAnEmitter) {
  CMapDoodadDef doodad;
  doodad.m_position = NQuorrel::C3Vector(7, 8, 9);
  DoodadSoundEventCallback("$DSL41", NQuorrel::C3Vector(1, 1, 1), &doodad, 0);
  const uint32_t handle = uint32_t(reinterpret_cast<uintptr_t>(doodad.m_soundEmitter));
  EXPECT_EQ(SoundDoodadGetSoundId(handle), 41);
  WorldSoundHooks().SoundDoodadRemoveEmitter(doodad.m_soundEmitter);
  doodad.m_soundEmitter = nullptr;
  EXPECT_EQ(SoundDoodadGetSoundId(handle), 0);
}

TEST_F(ClientHooks, TheInterfacesUnitEntriesAnswerFromTheMirror) {
  WORLDENTRYDOUBLE world = {};
  world.loadMap = LoadNothing;
  WorldEntryDoubleSet(&world);
  ASSERT_TRUE(ClientEnterWorld(1, kPlace));
  const uint64_t kUnit = 0xF130000000000200ull;
  objtest::DispatchUpdate(ClientServices_GetCurrentConnection(),
                          {testupdate::Create(kUnit, 3, testupdate::Move(), {{UNIT_FIELD_HEALTH, 40}})});
  ASSERT_NE(ClntObjMgrFindObject(kUnit), nullptr);
  const GAMEUIWORLDHOOKS& ui = GameUIWorld();
  // Nothing on the cursor: no trade refusal.
  EXPECT_EQ(ui.cursorItemTradeError(), 0u);
  // A channel's end stops the cast its interruption left showing.
  CGUnit_C* unit = static_cast<CGUnit_C*>(ClntObjMgrFindObject(kUnit));
  unit->StartCastTimer(5, 1000);
  unit->EndChannel(5);
  EXPECT_EQ(unit->m_currentSpell, 5u);
  unit->EndChannel(0);
  EXPECT_EQ(unit->m_currentSpell, 0u);
  ClientLeaveWorld(true, true, false);
}

// The trade's untraded slot as the spell code and the interface see it: the other
// player's item there and its permanent enchantment, from the trade messages.
TEST_F(ClientHooks, TheTradesUntradedItemAnswersFromTheTradeMessages) {
  ASSERT_NE(SpellPlayerHooks().tradeTargetItem, nullptr);
  ASSERT_NE(GameUIWorld().tradeTargetItemEnchantment, nullptr);
  EXPECT_EQ(SpellPlayerHooks().tradeTargetItem(), 0u);
  EXPECT_EQ(GameUIWorld().tradeTargetItemEnchantment(), 0u);
  TradeRegisterMessages();
  std::vector<uint8_t> begin;
  PutU32(begin, 1);
  PutU64(begin, 0x77);
  CDataStore status;
  MakeMessage(&status, begin);
  TradeOnTradeStatus(nullptr, SMSG_TRADE_STATUS, 0, &status);
  std::vector<uint8_t> offer = {1};
  for (uint32_t word : {2u, 0u, 0u}) PutU32(offer, word);  // serial, money, enchantment spell
  offer.push_back(6);
  for (uint32_t word : {2589u, 0u, 1u, 0u}) PutU32(offer, word);
  PutU64(offer, 0);
  PutU32(offer, 40);  // the permanent enchantment
  PutU64(offer, 0);
  for (uint32_t word : {0u, 0u, 0u}) PutU32(offer, word);
  CDataStore extended;
  MakeMessage(&extended, offer);
  TradeOnTradeStatusExtended(nullptr, SMSG_TRADE_STATUS_EXTENDED, 0, &extended);
  EXPECT_EQ(SpellPlayerHooks().tradeTargetItem(), 2589u);
  EXPECT_EQ(GameUIWorld().tradeTargetItemEnchantment(), 40u);
  // No spell waits for an item: the trade item is nobody's target.
  EXPECT_FALSE(GameUIWorld().spellTargetTradeItem());
  TradeUnregisterMessages();
}
