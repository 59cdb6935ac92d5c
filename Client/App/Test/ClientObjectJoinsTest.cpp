// The start-up joins the object classes to the interface, the spells and the player
// code, each table whole from its one function but for the panels' entries: the
// player's corpse reaches the game UI and the minimap, a lock reads the
// spell book and the Spell rows, items reach the cursor, the loot and the casts; a
// player shows its owner line, a party member's object reaches the party, the
// player's destruction releases the player module's state, the talents refresh and
// the spell code's cooldowns see the pet.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "ClientHooks.h"
#include "ClientInterfaceJoins.h"
#include "ClientInterfaceSupport.h"
#include "ClientObjectJoins.h"
#include "ClientObjectPlayerJoins.h"
#include "ClientServices/SupportInfo.h"
#include "ClientUnitOverlayJoins.h"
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
#include "ItemClientHooks.h"
#include "LootFrame.h"
#include "MinimapPOI.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "Os/OsTime.h"
#include "PetInfo.h"
#include "PlayerClientHooks.h"
#include "PlayerInventory.h"
#include "PlayerMelee.h"
#include "ScriptEvents.h"
#include "SpellBookFrame.h"
#include "SpellCast.h"
#include "SpellCooldowns.h"
#include "SpellMessageTestSupport.h"
#include "SpellPlayerHooks.h"
#include "TalentInfo.h"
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
  std::set<size_t> later;  // offsets of the entries the start-up writes after the table's function (the panels')
};

// Each table the start-up installs is its one function's, but for the entries the
// panels' installs (and the two calls kept beside the interface's table) write.
TEST_F(ClientObjectJoinsTest, EachInstalledTableIsItsFunctionsWholeTable) {
  const std::vector<WholeTable> tables = {
      {"OBJECTCLIENTHOOKS",
       Entries(ClientObjectClientHooks()),
       Entries(ObjectClientHooks()),
       {offsetof(OBJECTCLIENTHOOKS, partyActivePlayerChanged)}},
      {"GAMEOBJECTCLIENTHOOKS",
       Entries(ClientGameObjectClientHooks()),
       Entries(GameObjectClientHooks()),
       {offsetof(GAMEOBJECTCLIENTHOOKS, itemTextSetObject), offsetof(GAMEOBJECTCLIENTHOOKS, itemTextGetObject),
        offsetof(GAMEOBJECTCLIENTHOOKS, mailOpenMailbox)}},
      {"ITEMCLIENTHOOKS",
       Entries(ClientItemClientHooks()),
       Entries(ItemClientHooks()),
       {offsetof(ITEMCLIENTHOOKS, tradeSkillUpdateList), offsetof(ITEMCLIENTHOOKS, craftUpdateList),
        offsetof(ITEMCLIENTHOOKS, actionBarUpdateItemCount), offsetof(ITEMCLIENTHOOKS, questLogUpdateItemCount),
        offsetof(ITEMCLIENTHOOKS, containerFrameUpdateItem), offsetof(ITEMCLIENTHOOKS, containerFrameUpdateBag),
        offsetof(ITEMCLIENTHOOKS, containerFrameUpdateCooldowns), offsetof(ITEMCLIENTHOOKS, tradeFrameClearItem),
        offsetof(ITEMCLIENTHOOKS, tradeFrameRefreshItem), offsetof(ITEMCLIENTHOOKS, paperDollUpdateItem),
        offsetof(ITEMCLIENTHOOKS, bankerGUID), offsetof(ITEMCLIENTHOOKS, itemTextGetObject),
        offsetof(ITEMCLIENTHOOKS, itemTextSetObject)}},
      {"PLAYERCLIENTHOOKS", Entries(ClientPlayerClientHooks()), Entries(PlayerClientHooks()), {}},
      {"GAMEUIWORLDHOOKS",
       Entries(ClientGameUIWorldHooks()),
       Entries(GameUIWorld()),
       {offsetof(GAMEUIWORLDHOOKS, tradeAddCursorItem), offsetof(GAMEUIWORLDHOOKS, stableSlotFamily),
        offsetof(GAMEUIWORLDHOOKS, lootGuid), offsetof(GAMEUIWORLDHOOKS, lootClose),
        offsetof(GAMEUIWORLDHOOKS, lootOpen), offsetof(GAMEUIWORLDHOOKS, lootClearSlot),
        offsetof(GAMEUIWORLDHOOKS, lootIsEmpty), offsetof(GAMEUIWORLDHOOKS, worldMapFollowZone),
        offsetof(GAMEUIWORLDHOOKS, chatExpandTokens), offsetof(GAMEUIWORLDHOOKS, slurDrunkText)}},
      {"SUPPORTINFOHOOKS", Entries(ClientSupportInfoHooks()), Entries(SupportInfoHooks()), {}},
      {"UNITOVERLAYHOOKS", Entries(ClientUnitOverlayHooks()), Entries(UnitOverlayHooks()), {}},
  };
  for (const WholeTable& table : tables) {
    for (size_t i = 0; i < table.built.size(); ++i) {
      if (table.later.count(i * sizeof(void (*)()))) {
        EXPECT_EQ(table.built[i], nullptr) << table.name << " entry " << i;
        EXPECT_NE(table.installed[i], nullptr) << table.name << " entry " << i;
      } else {
        EXPECT_EQ(table.built[i], table.installed[i]) << table.name << " entry " << i;
      }
    }
  }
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
