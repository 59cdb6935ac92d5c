/*
 * Adapts the chat and game-error calls to the signatures of the list hooks and hands out one
 * static table; a null error argument becomes an empty string.
 */
#include "GameUIFriendListHooks.h"

#include "ChatFrame.h"
#include "FriendList/FriendList.h"
#include "GameErrors.h"
#include "Tutorials.h"

namespace {

void ShowGameError(uint32_t error, const char* argument) { DisplayGameError(error, argument ? argument : ""); }

void ChatLine(const char* text, uint32_t type) { AddChatMessage(text, type, nullptr, 0, nullptr, nullptr, nullptr); }

}  // namespace

const FRIENDLISTHOOKS* GameUIFriendListHooks() {
  static const FRIENDLISTHOOKS s_hooks = {ShowGameError, TutorialFlagAndSend, ChatLine};
  return &s_hooks;
}
