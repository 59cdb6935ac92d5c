/*
 * Accepts the guild and tabard messages without looking at their contents: each message handler
 * hands its store to one shared helper, which marks it read to the end and returns 1. The record
 * callbacks return 1 without touching their arguments, and the player methods change nothing.
 */
#include "PlayerGuild.h"

#include "Base/CDataStore.h"
#include "ObjectClasses.h"

namespace {

// Setting the read position to the size leaves no unread bytes whatever the payload's length: 40
// bytes read up to 2 end at 40.
int32_t TakeWhole(CDataStore* msg) {
  msg->m_read = msg->m_size;
  return 1;
}

}  // namespace

int32_t PlayerOnGuildInvite(void*, NETMESSAGE, uint32_t, CDataStore* msg) { return TakeWhole(msg); }
int32_t PlayerOnGuildDecline(void*, NETMESSAGE, uint32_t, CDataStore* msg) { return TakeWhole(msg); }
int32_t PlayerOnGuildInfo(void*, NETMESSAGE, uint32_t, CDataStore* msg) { return TakeWhole(msg); }
int32_t PlayerOnGuildEvent(void*, NETMESSAGE, uint32_t, CDataStore* msg) { return TakeWhole(msg); }
int32_t PlayerOnGuildCommandResult(void*, NETMESSAGE, uint32_t, CDataStore* msg) { return TakeWhole(msg); }
int32_t PlayerOnSaveGuildEmblem(void*, NETMESSAGE, uint32_t, CDataStore* msg) { return TakeWhole(msg); }
int32_t PlayerOnTabardVendorActivate(void*, NETMESSAGE, uint32_t, CDataStore* msg) { return TakeWhole(msg); }
int32_t PlayerOnGuildEmblemRecord(uint32_t, const uint64_t*, uintptr_t, int32_t) { return 1; }
int32_t PlayerOnGuildRecord(uint32_t, const uint64_t*, uintptr_t, int32_t) { return 1; }

bool CGPlayer_C::UpdateGuildDisplay() { return false; }
void CGPlayer_C::SaveGuildEmblem(int32_t, int32_t, int32_t, int32_t, int32_t, uint64_t) {}
bool CGPlayer_C::RestoreTabard() { return false; }
bool CGPlayer_C::ApplyTabardEmblem(uint32_t) { return false; }
// The buffer is not written, not even a terminator, so its earlier contents stand.
bool CGPlayer_C::AppendGuildName(char*, uint32_t, bool) const { return false; }
