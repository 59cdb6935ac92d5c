// The guild on players' tabards: the tabard vendor's frame, the emblem of the
// player's guild on an equipped tabard and the preview's end.
#include "CGItem_C.h"
#include "CharacterComponent.h"
#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "PlayerEvents.h"
#include "PlayerGuild.h"
#include "PlayerGuildInternal.h"
#include "PlayerPanelHooks.h"
#include "PlayerWords.h"
#include "ScriptEvents.h"

namespace {

constexpr uint32_t kTabardSlot = 18;
constexpr uint32_t kInventoryTypeTabard = 19;
// ItemDisplayInfo's flags column: bit 0, the display carries a guild emblem.
constexpr int32_t kDisplayFlagEmblem = 0x1;

// The tabard frame's least state: the vendor whose frame is open.
uint64_t s_tabardVendor = 0;

// The equipped tabard's display with the emblem of the player's guild, or nothing.
bool ApplyEquippedTabard(CGPlayer_C* player) {
  const CGBag_C* inventory = player->GetBag();
  if (!inventory || inventory->NumSlots() <= kTabardSlot) return false;
  CGItem_C* item = inventory->GetItemInSlot(int32_t(kTabardSlot));
  if (!item || item->GetInventoryType() != kInventoryTypeTabard || !item->GetDisplayID()) return false;
  return PlayerApplyTabardEmblem(player, item->GetDisplayID());
}

}  // namespace

int32_t PlayerOnTabardVendorActivate(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  uint64_t vendor = 0;
  msg->Get64(vendor);
  if (GuildMessageRefused(msgId, msg)) return 1;
  if (PlayerPanelHooks().tabardCreationFrameOpen) {
    PlayerPanelHooks().tabardCreationFrameOpen(vendor);
    return 1;
  }
  s_tabardVendor = vendor;
  // The preview wears the tabard being designed.
  if (CGPlayer_C* player = GuildActivePlayer()) {
    if (CharacterComponent* component = player->GetComponent()) {
      component->m_tabardShown = 1;
      component->m_geosetsDirty = 1;
    }
  }
  FrameScript_SignalEvent(EVENT_OPEN_TABARD_FRAME);
  return 1;
}

uint64_t PlayerGetTabardVendor() {
  if (PlayerPanelHooks().tabardCreationFrameGetVendor) return PlayerPanelHooks().tabardCreationFrameGetVendor();
  return s_tabardVendor;
}

int32_t PlayerOnGuildEmblemRecord(uint32_t guildId, const uint64_t* playerGuid, uintptr_t, int32_t found) {
  if (!found || !guildId || !playerGuid || !GuildCachedRecord(guildId)) return 1;
  CGPlayer_C* player = GuildPlayerByGuid(*playerGuid);
  if (!player) return 1;
  PlayerApplyGuildEmblem(player, guildId);
  return 1;
}

bool PlayerRefreshGuildDisplay(CGPlayer_C* player) {
  player->MarkPlayerNameDirty();
  FrameScript_SignalEvent(EVENT_TABARD_CANSAVE_CHANGED);
  ScriptEventsSignalUnitEvent(player->m_guid, EVENT_PLAYER_GUILD_UPDATE);
  return ApplyEquippedTabard(player);
}

bool PlayerApplyTabardEmblem(CGPlayer_C* player, uint32_t displayId) {
  const ItemDisplayInfoRec* record = g_itemDisplayInfoDB.GetRecord(int32_t(displayId));
  if (!player->m_component || !record || !(record->m_col9 & kDisplayFlagEmblem)) return false;
  CharacterComponentSetItemDisplay(player->m_component, kTabardSlot, int32_t(displayId));
  return PlayerApplyGuildEmblem(player, player->m_playerData[PLAYER_GUILDID]);
}

bool PlayerApplyGuildEmblem(CGPlayer_C* player, uint32_t guildId) {
  if (!player->m_component || !guildId) return false;
  // One waiting request per player, however often the display is refreshed.
  uint64_t guid = player->m_guid;
  g_guildCache.CancelCallback(int32_t(guildId), PlayerOnGuildEmblemRecord, uintptr_t(guid));
  const GuildStats_C* record =
      g_guildCache.GetRecord(int32_t(guildId), &guid, PlayerOnGuildEmblemRecord, uintptr_t(guid));
  if (!record || record->m_emblemStyle == -1 || record->m_emblemColor == -1 || record->m_borderStyle == -1 ||
      record->m_borderColor == -1 || record->m_backgroundColor == -1)
    return false;
  CharacterComponentSetTabardTextures(player->m_component, record->m_emblemStyle, record->m_emblemColor,
                                      record->m_borderStyle, record->m_borderColor, record->m_backgroundColor);
  return true;
}

// The tabard frame closes from the interface's scripts: a player without a
// component has no preview to take away.
bool PlayerRestoreTabard(CGPlayer_C* player) {
  if (!player->m_component) return false;
  CharacterComponentHideTabard(player->m_component);
  return ApplyEquippedTabard(player);
}
