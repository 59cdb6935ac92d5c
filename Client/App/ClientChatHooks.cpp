/*
 * Sends the active player's text emotes for the game UI, dropping those without a player or an
 * emote table row.
 */
#include "ClientChatHooks.h"

#include "DBClient.h"
#include "GameUIServices.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"

namespace {

// Without a current object manager the player is not looked up.
CGPlayer_C* Player() { return ClntObjMgrGetCurrent() ? ClntObjMgrGetActivePlayerObject() : nullptr; }

void SendTextEmote(uint32_t emote, uint64_t target) {
  CGPlayer_C* player = Player();
  const EmotesTextRec* row = g_emotesTextDB.GetRecord(int32_t(emote));
  if (player && row) player->SendTextEmote(row, target);
}

}  // namespace

void ClientChatUiHooks(GAMEUIWORLDHOOKS* ui) { ui->playerSendTextEmote = SendTextEmote; }
