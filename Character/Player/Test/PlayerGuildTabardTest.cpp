// The guild's emblem on a worn tabard: only a display flagged for it takes the
// emblem, only on a player with a character component, at once or when the guild's
// record arrives.
#include <gtest/gtest.h>

#include "CharacterComponent.h"
#include "ClientDBRead.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "DBGuildRecord.h"
#include "KdbcWriter.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "PlayerGuild.h"
#include "PlayerWords.h"

namespace {

const uint64_t kPlayer = 0x0000000000000042ull;
const uint32_t kGuild = 7;
const uint32_t kPlayerWord = 6 + 158;
const int32_t kEmblemTabard = 20, kPlainTabard = 21;

// ItemDisplayInfo rows: the id and the flags column (9), nothing else.
void LoadTabardDisplays() {
  KdbcWriter items(ItemDisplayInfoRec::kColumnKinds);
  for (int32_t id : {kEmblemTabard, kPlainTabard}) {
    items.Row();
    for (size_t c = 0; c < items.Kinds().size(); ++c) {
      if (items.Kinds()[c] == 's')
        items.Str("");
      else
        items.I32(c == 0 ? id : c == 9 && id == kEmblemTabard ? 1 : 0);
    }
  }
  KdbcWriter::Bytes bytes = items.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(g_itemDisplayInfoDB.LoadFrom(&file));
}

}  // namespace

TEST(PlayerGuildTabardTest, OnlyAnEmblemDisplayOnAComponentTakesTheEmblem) {
  LoadTabardDisplays();
  NetClient client;
  objtest::EnterWorld(&client);
  objtest::DispatchUpdate(
      &client, {testupdate::Create(kPlayer, 4, testupdate::Move(), {{kPlayerWord + PLAYER_GUILDID, kGuild}}, 0x1)});
  auto* player = static_cast<CGPlayer_C*>(ClntObjMgrFindObject(kPlayer));
  ASSERT_NE(player, nullptr);
  GuildStats_C record = {};
  record.m_guildId = kGuild;
  record.m_emblemStyle = 3, record.m_emblemColor = 11, record.m_borderStyle = 2;
  record.m_borderColor = 15, record.m_backgroundColor = 5;
  g_guildCache.AddRecord(&record, int32_t(kGuild));
  // Without a component there is nothing to wear it, nor a preview to end.
  EXPECT_FALSE(PlayerApplyTabardEmblem(player, uint32_t(kEmblemTabard)));
  EXPECT_FALSE(PlayerRestoreTabard(player));
  player->m_component = CharacterComponentAlloc();
  EXPECT_FALSE(PlayerApplyTabardEmblem(player, uint32_t(kPlainTabard)));
  EXPECT_EQ(player->m_component->m_itemSlots[COMPONENT_SLOT_TABARD], nullptr);
  player->m_component->m_dirtySections = 0;
  EXPECT_TRUE(PlayerApplyTabardEmblem(player, uint32_t(kEmblemTabard)));
  EXPECT_NE(player->m_component->m_itemSlots[COMPONENT_SLOT_TABARD], nullptr);
  EXPECT_EQ(player->m_component->m_dirtySections, (1u << 3) | (1u << 4));
  // An emblem not yet known follows when the guild's record arrives.
  g_guildCache.RemoveRecord(int32_t(kGuild));
  player->m_component->m_dirtySections = 0;
  EXPECT_FALSE(PlayerApplyTabardEmblem(player, uint32_t(kEmblemTabard)));
  EXPECT_EQ(player->m_component->m_dirtySections, 0u);
  g_guildCache.AddRecord(&record, int32_t(kGuild));
  EXPECT_EQ(player->m_component->m_dirtySections, (1u << 3) | (1u << 4));
  g_guildCache.RemoveRecord(int32_t(kGuild));
  objtest::LeaveWorld();
}
