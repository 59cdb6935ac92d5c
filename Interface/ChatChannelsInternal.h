// What the channel units share: the chat types of channel lines, table lookups,
// the zone the hub reports and the channel commands' sender.
#pragma once

#include <cstdint>

#include "ChatChannels.h"

struct AreaTableRec;
struct ChatChannelsRec;

const uint32_t kChatGuild = 2;
const uint32_t kChatOfficer = 3;
const uint32_t kChatChannelJoin = 14;
const uint32_t kChatChannelLeave = 15;
const uint32_t kChatChannelList = 16;
const uint32_t kChatChannelNotice = 17;
const uint32_t kChatChannelNoticeUser = 18;
const uint32_t kChatAfk = 19;
const uint32_t kChatDnd = 20;

// The current locale's text of a localised column (eight strings); never null.
const char* ChatLocalized(const char* const* column);
// The hub's current area id.
int32_t ChatZoneAreaId();
// Whether the area allows the ChatChannels row (area may be null).
bool ChatChannelAllowed(const ChatChannelsRec* row, const AreaTableRec* area);
// The row's name format printed with the zone name.
void ChatChannelZoneName(const ChatChannelsRec* row, const char* zone, char* out, uint32_t size);
// The first row (table order) whose short name is name, or null.
const ChatChannelsRec* ChatChannelRowByShortName(const char* name);
// The next confirmed join or leave saves the chat settings.
void ChatChannelsAskSave();
// Sends opcode with one or two zero-terminated strings (second may be null).
void ChatChannelSend(uint32_t opcode, const char* first, const char* second);
// Every slot's waiting listing is offered to ChatChannelPrintMembers.
void ChatChannelsOfferListings();
// The waiting notices are discarded.
void ChatChannelNoticesShutdown();
