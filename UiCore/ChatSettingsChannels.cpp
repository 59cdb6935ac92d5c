/*
 * Joins the chat settings to the channel list by giving each a table of functions into the other.
 * Channel names found in the settings gather in s_savedChannels until SettingsRead hands them over
 * together.
 */
#include "ChatSettingsChannels.h"

#include "BTPLArray.h"
#include "ChatChannels.h"
#include "ChatWindows.h"
#include "GameUIHubFuncs.h"
#include "SMem.h"
#include "SStr.h"

namespace {

// The custom channels the settings name, collected until the settings are in.
TSGrowableArray<char*> s_savedChannels;

// The array owns a copy of each name, so the strings are freed before the count drops to 0.
void SavedChannelsClear() {
  for (uint32_t i = 0; i < s_savedChannels.Count(); ++i) SMEM_FREE(s_savedChannels[i]);
  s_savedChannels.SetCount(0);
}

void SavedChannelAdd(const char* name) { *s_savedChannels.New() = SSTR_DUP(name ? name : ""); }

void SettingsRead() {
  // The names are freed right after this call, so the receiver cannot keep the pointers.
  ChatChannelsSettingsRead(s_savedChannels.Ptr(), s_savedChannels.Count());
  SavedChannelsClear();
}

bool Slot(uint32_t index, int32_t* number, const char** name, int32_t* zoneChannelId, int32_t* state) {
  const ChatChannel* channel = index < ChatChannelCount() ? ChatChannelAt(index) : nullptr;
  // For an index past the last channel the outputs stay unset, so the caller must check the
  // result.
  if (!channel) return false;
  *number = channel->number;
  *name = channel->name;
  *zoneChannelId = channel->zoneChannelId;
  *state = channel->state;
  return true;
}

const char* ZoneName() { return GameUIHubFuncs().zoneName ? GameUIHubFuncs().zoneName() : nullptr; }

void WindowAddChannel(uint32_t window, const char* name, int32_t zoneChannelId) {
  // Windows count from 0 here but from 1 in ChatWindowGet, so 0 means window 1.
  if (ChatWindow* w = ChatWindowGet(window + 1)) ChatWindowAddChannel(w, name, zoneChannelId);
}

void WindowsRemoveChannel(const char* name) {
  for (uint32_t window = 1; window <= 10; ++window)
    if (ChatWindow* w = ChatWindowGet(window)) ChatWindowRemoveChannel(w, name);
}

}  // namespace

void ChatSettingsChannelsConnect() {
  const CHATSETTINGSCHANNELS settings = {ChatChannelsGetZoneMask,
                                         ChatChannelsSetZoneMask,
                                         Slot,
                                         SavedChannelsClear,
                                         SavedChannelAdd,
                                         SettingsRead,
                                         ChatChannelsSaveDone,
                                         ZoneName};
  ChatSettingsSetChannelHooks(&settings);
  const CHATCHANNELSETTINGSHOOKS channels = {WindowAddChannel, WindowsRemoveChannel, SaveChatSettings};
  ChatChannelsSetSettingsHooks(&channels);
}

void ChatSettingsChannelsDisconnect() {
  // Both tables are removed before the names are freed, so neither side can add to the list
  // afterwards through them.
  ChatChannelsSetSettingsHooks(nullptr);
  ChatSettingsSetChannelHooks(nullptr);
  SavedChannelsClear();
}
