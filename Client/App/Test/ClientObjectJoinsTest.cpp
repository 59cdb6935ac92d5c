// The start-up joins the object classes to the interface, the spells, the player
// code and the panels, each table whole from its one function, and the panel tests
// join the panels as the program does: the player's corpse reaches the game UI and the minimap, a lock reads the
// spell book and the Spell rows, items reach the cursor, the loot and the casts; a
// player shows its owner line, a party member's object reaches the party and enables
// the member, the player's destruction releases the player module's state, the
// talents refresh and the spell code's cooldowns see the pet.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Base/CDataStore.h"
#include "CGlueMgr.h"
#include "CharacterPanelsTestJoins.h"
#include "ClientHooks.h"
#include "ClientInterfaceJoins.h"
#include "ClientInterfaceSupport.h"
#include "ClientObjectJoins.h"
#include "ClientObjectPlayerJoins.h"
#include "ClientPanelJoins.h"
#include "ClientServices/ClientServices.h"
#include "ClientServices/SupportInfo.h"
#include "ClientUnitOverlayJoins.h"
#include "ClientUnitTables.h"
#include "CommercePanelsTestJoins.h"
#include "CorpseClientHooks.h"
#include "CursorContents.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "GameObjectClientHooks.h"
#include "GameUICorpse.h"
#include "GameUIParty.h"
#include "GameUIPlayerState.h"
#include "GameUIServices.h"
#include "GuildPanelsTestJoins.h"
#include "ItemClientHooks.h"
#include "LootFrame.h"
#include "LootPanelTestJoins.h"
#include "MapFramesTestJoins.h"
#include "MinimapPOI.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "Os/OsTime.h"
#include "PartyPanelTestJoins.h"
#include "PetInfo.h"
#include "PetPanelsTestJoins.h"
#include "PlayerClientHooks.h"
#include "PlayerInventory.h"
#include "PlayerMelee.h"
#include "QuestPanelsTestJoins.h"
#include "ScriptEventRecorder.h"
#include "ScriptEvents.h"
#include "SpellBookFrame.h"
#include "SpellCast.h"
#include "SpellCooldowns.h"
#include "SpellMessageTestSupport.h"
#include "SpellPanelsTestJoins.h"
#include "SpellPlayerHooks.h"
#include "TalentInfo.h"
#include "TrainerPanelsTestJoins.h"
#include "UnitOverlayHooks.h"
#include "UnitTestTables.h"

namespace {

const uint32_t kOpener = 900;

// Spell 900: effect 0 opens lock type 1 with 99 + 1 points, effect 1 is empty. A
// table loads once per process: every test that reads it loads it first.
void LoadSpells() { spelltest::LoadSpells({{int32_t(kOpener), {{56, 33}, {62, 1}, {71, 99}, {98, 1}}, ""}}); }

class ClientObjectJoinsTest : public ::testing::Test {
protected:
  void SetUp() override { ClientHooksInstall(); }
  void TearDown() override { ClientHooksRemove(); }
};

// A table's entries in declaration order.
template <class T>
std::vector<const void*> Entries(const T& table) {
  static_assert(sizeof(T) % sizeof(void (*)()) == 0, "a table holds only function pointers");
  const auto* entries = reinterpret_cast<void (*const*)()>(&table);
  std::vector<const void*> out;
  for (size_t i = 0; i < sizeof(T) / sizeof(void (*)()); ++i) out.push_back(reinterpret_cast<const void*>(entries[i]));
  return out;
}

struct WholeTable {
  const char* name;
  std::vector<const void*> built, installed;
};

// Each table the start-up installs is its one function's, entry for entry.
TEST_F(ClientObjectJoinsTest, EachInstalledTableIsItsFunctionsWholeTable) {
  const std::vector<WholeTable> tables = {
      {"OBJECTCLIENTHOOKS", Entries(ClientObjectClientHooks()), Entries(ObjectClientHooks())},
      {"GAMEOBJECTCLIENTHOOKS", Entries(ClientGameObjectClientHooks()), Entries(GameObjectClientHooks())},
      {"ITEMCLIENTHOOKS", Entries(ClientItemClientHooks()), Entries(ItemClientHooks())},
      {"UNITCLIENTHOOKS", Entries(ClientUnitClientHooks()), Entries(UnitClientHooks())},
      {"PLAYERCLIENTHOOKS", Entries(ClientPlayerClientHooks()), Entries(PlayerClientHooks())},
      {"PLAYERPANELHOOKS", Entries(ClientPlayerPanelHooks()), Entries(PlayerPanelHooks())},
      {"GAMEUIWORLDHOOKS", Entries(ClientGameUIWorldHooks()), Entries(GameUIWorld())},
      {"GAMEUICHARACTERHOOKS", Entries(ClientGameUICharacterHooks()), Entries(GameUICharacter())},
      {"SUPPORTINFOHOOKS", Entries(ClientSupportInfoHooks()), Entries(SupportInfoHooks())},
      {"UNITOVERLAYHOOKS", Entries(ClientUnitOverlayHooks()), Entries(UnitOverlayHooks())},
      {"CLIENTSERVICESHOOKS", Entries(*GlueServicesHooks()), Entries(*ClientServicesHooks())},
  };
  for (const WholeTable& table : tables)
    for (size_t i = 0; i < table.built.size(); ++i)
      EXPECT_EQ(table.built[i], table.installed[i]) << table.name << " entry " << i;
}

// The panel tests' joins (TestSupport/Panels) are the program's: every entry a
// panel's test install writes is the one the program's table names. Together the
// panels answer every entry of the player's panel table and the character window's.
TEST_F(ClientObjectJoinsTest, ThePanelTestsJoinThePanelsAsTheProgramDoes) {
  using Join = void (*)(PANELTESTTABLES&);
  const std::vector<std::pair<const char*, Join>> joins = {
      {"MapFrames", MapFramesTestJoin},
      {"QuestPanels", QuestPanelsTestJoin},
      {"GuildPanels", GuildPanelsTestJoin},
      {"SpellPanels", SpellPanelsTestJoin},
      {"PartyPanel", PartyPanelTestJoin},
      {"CommercePanels", CommercePanelsTestJoin},
      {"LootPanel", LootPanelTestJoin},
      {"TrainerPanels", TrainerPanelsTestJoin},
      {"CharacterPanels", CharacterPanelsTestJoin},
      {"PetPanels", PetPanelsTestJoin},
  };
  const std::vector<std::pair<const char*, std::vector<const void*>>> program = {
      {"PLAYERPANELHOOKS", Entries(ClientPlayerPanelHooks())},
      {"GAMEUIWORLDHOOKS", Entries(ClientGameUIWorldHooks())},
      {"ITEMCLIENTHOOKS", Entries(ClientItemClientHooks())},
      {"UNITCLIENTHOOKS", Entries(ClientUnitClientHooks())},
      {"OBJECTCLIENTHOOKS", Entries(ClientObjectClientHooks())},
      {"GAMEOBJECTCLIENTHOOKS", Entries(ClientGameObjectClientHooks())},
      {"GAMEUICHARACTERHOOKS", Entries(ClientGameUICharacterHooks())},
  };
  std::vector<std::vector<bool>> answered(program.size());
  for (size_t k = 0; k < program.size(); ++k) answered[k].assign(program[k].second.size(), false);
  for (const auto& join : joins) {
    PANELTESTTABLES t = {};
    join.second(t);
    const std::vector<std::vector<const void*>> written = {
        Entries(t.player),  Entries(t.world),       Entries(t.items),    Entries(t.units),
        Entries(t.objects), Entries(t.gameObjects), Entries(t.character)};
    size_t count = 0;
    for (size_t k = 0; k < program.size(); ++k)
      for (size_t i = 0; i < written[k].size(); ++i) {
        if (!written[k][i]) continue;
        ++count;
        answered[k][i] = true;
        EXPECT_EQ(written[k][i], program[k].second[i]) << join.first << " in " << program[k].first << " entry " << i;
      }
    EXPECT_GT(count, 0u) << join.first;
  }
  for (size_t k : {size_t(0), size_t(6)})
    for (size_t i = 0; i < answered[k].size(); ++i) EXPECT_TRUE(answered[k][i]) << program[k].first << " entry " << i;
}

TEST_F(ClientObjectJoinsTest, ThePlayersCorpseReachesTheGameUIAndTheMinimap) {
  CorpseForget();
  ASSERT_NE(CorpseClientInterfaceHooks().gameUISetPlayerCorpse, nullptr);
  CorpseClientInterfaceHooks().gameUISetPlayerCorpse(0xC0);
  EXPECT_EQ(CorpseGetGuid(), 0xC0u);
  CorpseClientInterfaceHooks().gameUISetPlayerCorpse(0);
  EXPECT_EQ(CorpseGetGuid(), 0u);
  EXPECT_EQ(GameUIWorld().minimapSetCorpse, &MinimapSetCorpsePOI);
  // The objects' refresh of the player's alive or dead state is the game UI's.
  EXPECT_EQ(ObjectClientHooks().updatePlayerAliveState, &GameUIUpdatePlayerAliveState);
}

TEST_F(ClientObjectJoinsTest, ALockReadsTheSpellBookAndTheSpellRows) {
  LoadSpells();
  const GAMEOBJECTCLIENTHOOKS& hooks = GameObjectClientHooks();
  ASSERT_NE(hooks.spellGetEffect, nullptr);
  uint32_t type = 0;
  int32_t misc = 0, points = 0;
  ASSERT_TRUE(hooks.spellGetEffect(kOpener, 0, &type, &misc, &points));
  EXPECT_EQ(type, 33u);
  EXPECT_EQ(misc, 1);
  EXPECT_EQ(points, 100);
  EXPECT_TRUE(hooks.spellGetEffect(kOpener, 1, &type, &misc, &points));
  EXPECT_EQ(type, 0u);
  EXPECT_FALSE(hooks.spellGetEffect(kOpener + 1, 0, &type, &misc, &points));  // no Spell row
  // The book by place: both books' 1,024 places, empty ones 0, then the end.
  ASSERT_NE(hooks.spellBookGetSpell, nullptr);
  uint32_t spell = 7;
  EXPECT_TRUE(hooks.spellBookGetSpell(0, &spell));
  EXPECT_EQ(spell, 0u);
  EXPECT_TRUE(hooks.spellBookGetSpell(2 * MAXIMUM_LEARNED_SPELLS - 1, &spell));
  EXPECT_FALSE(hooks.spellBookGetSpell(2 * MAXIMUM_LEARNED_SPELLS, &spell));
  EXPECT_NE(hooks.spellGetRange, nullptr);
  EXPECT_NE(hooks.spellCastSpell, nullptr);
  EXPECT_NE(hooks.spellCastAtObject, nullptr);
}

TEST_F(ClientObjectJoinsTest, ItemsReachTheCursorTheLootAndTheCasts) {
  const ITEMCLIENTHOOKS& items = ItemClientHooks();
  EXPECT_EQ(items.cursorGetItem, &CursorGetItemGuid);
  EXPECT_EQ(items.lootGetCurrent, &LootFrameGetGuid);
  EXPECT_EQ(items.spellCancelAura, &SpellCancelAura);
  for (const void* entry :
       {reinterpret_cast<const void*>(items.cursorClear), reinterpret_cast<const void*>(items.lootReleaseCurrent),
        reinterpret_cast<const void*>(items.spellCancelCurrent), reinterpret_cast<const void*>(items.spellCastSpell),
        reinterpret_cast<const void*>(items.questGiverQueryQuest),
        reinterpret_cast<const void*>(items.playerShowPetitionSignatures)})
    EXPECT_NE(entry, nullptr);
  // No cast, no targeting: no item is being cast.
  ASSERT_NE(items.spellGetCastItemGUID, nullptr);
  EXPECT_EQ(items.spellGetCastItemGUID(), 0u);
}

// The object tests' world with a creature and two players in it, made before the
// program's tables are installed (the update's own steps are not what is tested).
class ClientPlayerJoinsTest : public ::testing::Test {
protected:
  static constexpr uint64_t kOwner = 0xF130000000000200ull;
  static constexpr uint64_t kThrall = 0x21;  // a player the creature charms
  static constexpr uint64_t kMember = 0x22;  // a party member

  void SetUp() override {
    LoadSpells();
    UnitTestLoadTables();
    objtest::EnterWorld(&m_client);
    ASSERT_TRUE(FrameScript_Initialize());
    ScriptEventNames();
    FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
    ASSERT_TRUE(FrameScript_ExecuteText("UNITNAME_TITLE_CHARM = 'Thrall of %s'", "test"));
    // The member is in the party before its object is seen.
    PartyAddMember(kMember, true);
    using namespace testupdate;
    Fields thrall = {{UNIT_FIELD_CHARMEDBY, uint32_t(kOwner)}, {UNIT_FIELD_CHARMEDBY + 1, uint32_t(kOwner >> 32)}};
    objtest::DispatchUpdate(&m_client,
                            {Create(kOwner, 3, Move(), {{UNIT_FIELD_HEALTH, 10}}), Create(kThrall, 4, Move(), thrall),
                             Create(kMember, 4, Move(), {{UNIT_FIELD_HEALTH, 37}})});
    ClientHooksInstall();
  }
  void TearDown() override {
    PartyMembersChanged();
    PetSetPet(0, 0);
    SpellClearAllHistory();
    ClientHooksRemove();
    objtest::LeaveWorld();
    FrameScript_Destroy();
  }
  static CGUnit_C* Unit(uint64_t guid) { return static_cast<CGUnit_C*>(ClntObjMgrFindObject(guid)); }

  NetClient m_client;
};

TEST_F(ClientPlayerJoinsTest, ACharmedPlayerShowsItsOwnerLine) {
  ASSERT_NE(Unit(kThrall), nullptr);
  const char* owner = Unit(kOwner)->GetUnitName();
  char text[128];
  EXPECT_EQ(Unit(kThrall)->FormatNameText(0, 0x8, text, sizeof(text)), 1u);
  EXPECT_EQ(std::string(text), std::string("<Thrall of ") + (owner ? owner : "") + ">");
  // No owner, no line.
  EXPECT_EQ(Unit(kMember)->FormatNameText(0, 0x8, text, sizeof(text)), 0u);
  EXPECT_STREQ(text, "");
}

// A member's object that comes after the member takes the watch the party frames
// hear its unit events by; leaving, it leaves its last health with the party.
TEST_F(ClientPlayerJoinsTest, AMembersObjectComingAndGoingReachesTheParty) {
  CGUnit_C* member = Unit(kMember);
  ASSERT_NE(member, nullptr);
  ASSERT_EQ(member->m_uiWatchCount, 0u);
  const PLAYERCLIENTHOOKS& player = PlayerClientHooks();
  ASSERT_NE(player.partyMemberPresence, nullptr);
  player.partyMemberPresence(kMember, true);
  EXPECT_EQ(member->m_uiWatchCount, 1u);
  player.partyMemberPresence(kThrall, true);  // no member: no watch
  EXPECT_EQ(Unit(kThrall)->m_uiWatchCount, 0u);
  member->Disable();
  EXPECT_EQ(PartyGetMemberData(0)->health, 37u);
}

// A member the roster holds offline comes online with its object: the party frames
// hear PARTY_MEMBER_ENABLE for its slot, and its unit events through the watch.
TEST_F(ClientPlayerJoinsTest, AMembersObjectArrivingEnablesTheMember) {
  const uint64_t kLate = 0x23;
  PartyAddMember(kLate, false);
  ASSERT_EQ(PartyGetMemberGuid(1), kLate);
  ScriptEventRecorder events;
  events.Start({"PARTY_MEMBER_ENABLE"});
  objtest::DispatchUpdate(&m_client, {testupdate::Create(kLate, 4, testupdate::Move(), {{UNIT_FIELD_HEALTH, 5}})});
  EXPECT_EQ(events.Take(), "PARTY_MEMBER_ENABLE:2;");
  events.Stop();
  EXPECT_TRUE(PartyGetMemberData(1)->enabled);
  ASSERT_NE(Unit(kLate), nullptr);
  EXPECT_EQ(Unit(kLate)->m_uiWatchCount, 1u);
}

// What the active player's destruction releases is the player module's: its attack
// and the item times held for items not yet seen.
TEST_F(ClientPlayerJoinsTest, TheActivePlayersReleaseReachesThePlayerModule) {
  const PLAYERCLIENTHOOKS& player = PlayerClientHooks();
  EXPECT_EQ(player.stopAttackTimers, &PlayerMeleeLeaveWorld);
  PlayerFindOrAddItemExpiration(0x4000000000000099ull)->duration = 60;
  ASSERT_EQ(PlayerItemExpirationCount(), 1u);
  ASSERT_NE(player.clearItemExpirations, nullptr);
  player.clearItemExpirations();
  EXPECT_EQ(PlayerItemExpirationCount(), 0u);
}

TEST_F(ClientPlayerJoinsTest, TheTalentDisplayRefreshesFromTheKnownSpells) {
  EXPECT_EQ(PlayerClientHooks().refreshTalents, &TalentInfoUpdatePoints);
}

// A cooldown the server sends for the pet is the pet's.
TEST_F(ClientPlayerJoinsTest, ThePetsCooldownIsThePets) {
  const uint64_t pet = 0xF140000000000300ull;
  PetSetPet(pet, 0);
  ASSERT_NE(SpellPlayerHooks().petGuid, nullptr);
  EXPECT_EQ(SpellPlayerHooks().petGuid(), pet);
  CDataStore msg;
  msg.Put32(kOpener).Put64(pet).Put16(uint16_t(60000));
  msg.Finalize();
  SpellOnSpellCooldown(nullptr, SMSG_SPELL_COOLDOWN, OsGetTickCount(), &msg);
  uint32_t duration = 0;
  EXPECT_TRUE(SpellHistoryGetCooldown(SPELLHISTORY_PET, kOpener, 0, &duration, nullptr, nullptr));
  EXPECT_EQ(duration, 60000u);
  EXPECT_FALSE(SpellHistoryGetCooldown(SPELLHISTORY_PLAYER, kOpener, 0, &duration, nullptr, nullptr));
}

}  // namespace
