// The start-up joins the object classes to the interface, the spells and the player
// code: the player's corpse reaches the game UI and the minimap, a lock reads the
// spell book and the Spell rows, items reach the cursor, the loot and the casts.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ClientDBRead.h"
#include "ClientHooks.h"
#include "CorpseClientHooks.h"
#include "CursorContents.h"
#include "DBClient.h"
#include "GameObjectClientHooks.h"
#include "GameUICorpse.h"
#include "GameUIPlayerState.h"
#include "GameUIServices.h"
#include "ItemClientHooks.h"
#include "LootFrame.h"
#include "MinimapPOI.h"
#include "ObjectClientServices.h"
#include "SpellBookFrame.h"
#include "SpellCast.h"
#include "TestClientDB.h"

namespace {

const uint32_t kOpener = 900;

// Spell 900: effect 0 opens lock type 1 with 99 + 1 points, effect 1 is empty.
void LoadSpells() {
  dbtest::KdbcWriter spells(SpellRec::kColumnKinds);
  spells.Row();
  const std::map<size_t, int32_t> values = {{0, int32_t(kOpener)}, {56, 33}, {62, 1}, {71, 99}, {98, 1}};
  for (size_t c = 0; c < spells.Kinds().size(); ++c) {
    if (spells.Kinds()[c] == 's')
      spells.Str("");
    else
      spells.I32(values.count(c) ? values.at(c) : 0);
  }
  dbtest::Bytes bytes = spells.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(g_spellDB.LoadFrom(&file));
}

class ClientObjectJoinsTest : public ::testing::Test {
protected:
  void SetUp() override { ClientHooksInstall(); }
  void TearDown() override { ClientHooksRemove(); }
};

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

}  // namespace
