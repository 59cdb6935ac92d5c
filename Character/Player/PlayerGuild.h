// The guild's messages (invitations, refusals, guild information, events, command
// results), the tabard vendor's and the emblem's save, and the guild shown on
// player characters (the name after a player's name, the emblem on a tabard) from
// the guild cache's records. Main thread only.
#pragma once

#include <cstdint>

#include "Net/Opcodes.h"

class CDataStore;
class CGPlayer_C;

int32_t PlayerOnGuildInvite(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t PlayerOnGuildDecline(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t PlayerOnGuildInfo(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t PlayerOnGuildEvent(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t PlayerOnGuildCommandResult(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t PlayerOnSaveGuildEmblem(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t PlayerOnTabardVendorActivate(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);

// The player's guild as its name text shows it ("<name>"), null while the guild's
// record is asked for; the player's guild display refreshed.
const char* PlayerGuildNameText(uint32_t guildId, CGPlayer_C* player);
void PlayerUpdateGuildDisplay(CGPlayer_C* player);
// The vendor of the open tabard frame (0 for none).
uint64_t PlayerGetTabardVendor();

// Guild-cache callbacks (the user argument is the player's GUID): a player's
// emblem, or a guild's name, arrived; and a leaving player's requests withdrawn.
int32_t PlayerOnGuildEmblemRecord(uint32_t guildId, const uint64_t* playerGuid, uintptr_t userArg, int32_t found);
int32_t PlayerOnGuildRecord(uint32_t guildId, const uint64_t* playerGuid, uintptr_t userArg, int32_t found);
void PlayerGuildCancelCallbacks(uint32_t guildId, CGPlayer_C* player);

// The floating name, the guild events and the tabard's emblem refreshed; true
// when an emblem was put on the tabard.
bool PlayerRefreshGuildDisplay(CGPlayer_C* player);
// The tabard frame's save: checked, then sent to the vendor.
void PlayerSaveGuildEmblem(CGPlayer_C* player, int32_t emblemStyle, int32_t emblemColor, int32_t borderStyle,
                           int32_t borderColor, int32_t backgroundColor, uint64_t vendorGuid);
// The tabard frame closed: the preview goes, the worn tabard comes back.
bool PlayerRestoreTabard(CGPlayer_C* player);
// An equipped tabard of the display shown with the guild's emblem (true when the
// emblem is known at once; else it follows when the guild's record arrives).
bool PlayerApplyTabardEmblem(CGPlayer_C* player, uint32_t displayId);
// The emblem of the cached guild record put on the tabard; false without one.
bool PlayerApplyGuildEmblem(CGPlayer_C* player, uint32_t guildId);
// "<guild>" (after a new line with newLine) appended within chars; false while
// the guild's record is asked for.
bool PlayerAppendGuildName(const CGPlayer_C* player, char* buffer, uint32_t chars, bool newLine);
